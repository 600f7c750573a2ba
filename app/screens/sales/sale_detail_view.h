#pragma once
// One sale opened from the invoice list: "Back to Invoices" over the loading circle, the
// failure ("Error: " + text, no cache fallback) or the detail cards. A reply applies only while
// its sale is still the one open, so a slow reply for an earlier sale never replaces a later one.
#include "models/sales_documents_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QStackedLayout;

namespace orv {

class Spinner;

namespace sales {

class SaleDetailView : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Shown };

    explicit SaleDetailView(QWidget* parent = nullptr);

    // Fetches and shows the sale; any earlier fetch is left to end unseen.
    void open(const QString& id);
    QString saleId() const { return m_id; }
    State state() const { return m_state; }
    QString errorText() const;
    const std::optional<ApiSale>& sale() const { return m_sale; }
    QWidget* backButton() const { return m_back; }
    QWidget* body() const { return m_body; }

    // Hands a verification link to the platform; only http and https links are opened.
    static void openVerificationLink(const QString& link);

signals:
    void backRequested();

private:
    QCoro::Task<> load(QString id, std::uint64_t generation);
    void showState(State state);

    QString m_id;
    std::uint64_t m_generation = 0;
    State m_state = State::Loading;
    std::optional<ApiSale> m_sale;
    QWidget* m_back;
    QStackedLayout* m_stack;
    Spinner* m_spinner;
    QLabel* m_error;
    QWidget* m_body = nullptr;
};

} // namespace sales
} // namespace orv
