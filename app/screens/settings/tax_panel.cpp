#include "screens/settings/tax_panel.h"

#include "providers/app_state.h"
#include "screens/settings/card_list_view.h"
#include "screens/settings/tax_payment_rules.h"
#include "widgets/badge_chip.h"

#include <QVBoxLayout>

namespace orv::settings {

TaxPanel::TaxPanel(QWidget* parent) : QWidget(parent), m_view(new CardListView(kTitle, kLine, this))
{
    setObjectName(QStringLiteral("taxPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &CardListView::retryRequested, this, [] { appState().taxCategoriesProvider.invalidate(); });
    connect(m_view, &CardListView::cardActivated, this, [this](int row) {
        if (row < 0 || row >= int(m_shown.size()))
            return;
        const ApiTaxCategory record = m_shown[std::size_t(row)]; // a copy: the toggle replaces the list
        toggle(record);
    });
    connect(m_view, &CardListView::detailsClosed, this, [this] {
        m_selected.reset();
        show();
    });
    m_subscription = appState().taxCategoriesProvider.subscribe([this] { show(); });
    show();
}

void TaxPanel::show()
{
    const auto& value = appState().taxCategoriesProvider.get();
    if (const std::vector<ApiTaxCategory>* list = value.valueOrNull()) {
        m_shown = *list;
        std::vector<SettingsCardRow> cards;
        cards.reserve(list->size());
        for (const ApiTaxCategory& category : *list)
            cards.push_back(card(category));
        m_view->showCards(cards, kEmpty);
    } else if (value.hasError()) {
        m_view->showError(value.errorMessage());
        return;
    } else {
        m_view->showLoading();
        return;
    }
    if (m_selected)
        m_view->showDetails({{QStringLiteral("Code"), m_selected->code},
                             {QStringLiteral("Name"), m_selected->name},
                             {QStringLiteral("VAT Rate"), settings::rateText(*m_selected)}});
    else
        m_view->showDetails({});
}

void TaxPanel::toggle(const ApiTaxCategory& category)
{
    m_selected = settings::toggledSelection(m_selected, category);
    show();
}

SettingsCardRow TaxPanel::card(const ApiTaxCategory& category) const
{
    const bool taxed = settings::isTaxed(category);
    const BadgeVariant variant = taxed ? BadgeVariant::warn : BadgeVariant::neutral;
    const BadgeColors tint = badgeColors(variant);
    SettingsCardRow row;
    row.id = category.id;
    row.name = category.name;
    row.line = settings::taxCardLine(category);
    // The code in a square of the chip's colours.
    row.squareText = category.code;
    row.squareGround = tint.background;
    row.squareInk = tint.text;
    row.chip = settings::taxChipText(category);
    row.chipVariant = variant;
    row.selected = settings::isSelected(m_selected, category);
    return row;
}

} // namespace orv::settings
