#pragma once
// The "Tax" tab: the organisation's tax categories, read-only, with a details pane for the one
// clicked. The selection is the clicked record itself: a refresh of the list does not change it.
#include "models/catalogue_models.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace orv::settings {

class CardListView;
struct SettingsCardRow;

class TaxPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaxPanel(QWidget* parent = nullptr);

    const std::optional<ApiTaxCategory>& selected() const { return m_selected; }

    static inline const QString kTitle = QStringLiteral("Tax Categories");
    static inline const QString kLine = QStringLiteral("VAT and tax categories configured for your organization.");
    static inline const QString kEmpty = QStringLiteral("No tax categories found.");

private:
    void show();
    void toggle(const ApiTaxCategory& category);
    SettingsCardRow card(const ApiTaxCategory& category) const;

    CardListView* m_view;
    std::vector<ApiTaxCategory> m_shown;
    std::optional<ApiTaxCategory> m_selected;
    Subscription m_subscription;
};

} // namespace orv::settings
