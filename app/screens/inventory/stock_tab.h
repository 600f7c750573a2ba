#pragma once
// The stock tab: recorded stock adjustments twenty to a page with a debounced search, and an
// inline form above them that records an addition, a removal or a correction. The form and the
// list scroll together under a fixed tool row. Each opening of the form is its own session: a
// reply for a form closed meanwhile still refreshes the lists, and shows its failure in the red
// message bar instead of the banner.
#include "models/catalogue_models.h"
#include "models/inventory_models.h"
#include "state/query.h"
#include "state/subscription.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class FormBanner;
class IdComboBox;
class PrimaryButton;
class TextButton;

namespace inventory {

class StockTab : public QWidget {
    Q_OBJECT
public:
    explicit StockTab(QWidget* parent = nullptr);
    ~StockTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    void setPage(std::int64_t page);
    void applySearch(const QString& text);


    // The inline form, while open.
    bool isFormOpen() const { return m_form != nullptr; }
    void openForm();
    void closeForm();
    void submit();
    IdComboBox* productBox() const { return m_product; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* reasonField() const { return m_reason; }
    QLineEdit* notesField() const { return m_notes; }
    QWidget* productBoxField() const { return m_productBoxField; }
    QWidget* quantityBoxField() const { return m_quantityBoxField; }
    QString quantityLabel() const;
    QString formError() const;
    bool isSaving() const;
    TextButton* headerCancel() const { return m_headerCancel; }
    TextButton* bottomCancel() const { return m_bottomCancel; }
    PrimaryButton* recordButton() const { return m_record; }

private:
    void fillProducts();
    void setFormError(const QString& text);
    static QCoro::Task<> post(QPointer<StockTab> tab, QPointer<QWidget> window, std::uint64_t session, Json body);

    ListPage<ApiStockAdjustmentsResponse, ApiStockAdjustment>* m_list;
    Query<std::vector<ApiProduct>> m_products;
    Subscription m_productsSubscription;

    QWidget* m_form = nullptr;
    FormBanner* m_error = nullptr;
    IdComboBox* m_product = nullptr;
    QWidget* m_productBoxField = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_quantity = nullptr;
    QWidget* m_quantityBoxField = nullptr;
    QLabel* m_quantityLabel = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_notes = nullptr;
    TextButton* m_headerCancel = nullptr;
    TextButton* m_bottomCancel = nullptr;
    PrimaryButton* m_record = nullptr;
    BusySlot* m_recordSlot = nullptr;
};

} // namespace inventory
} // namespace orv
