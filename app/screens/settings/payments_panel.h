#pragma once
// The "Payments" tab: the organisation's payment methods, read-only, with a details pane for
// the one clicked. The selection is the clicked record itself: a refresh does not change it.
#include "models/catalogue_models.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace orv::settings {

class CardListView;
struct SettingsCardRow;

class PaymentsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsPanel(QWidget* parent = nullptr);

    const std::optional<ApiPaymentMethod>& selected() const { return m_selected; }

    static inline const QString kTitle = QStringLiteral("Payment Methods");
    static inline const QString kLine = QStringLiteral("Configured payment methods for your organization.");
    static inline const QString kEmpty = QStringLiteral("No payment methods found.");

private:
    void show();
    void toggle(const ApiPaymentMethod& method);
    SettingsCardRow card(const ApiPaymentMethod& method) const;

    CardListView* m_view;
    std::vector<ApiPaymentMethod> m_shown;
    std::optional<ApiPaymentMethod> m_selected;
    Subscription m_subscription;
};

} // namespace orv::settings
