#include "screens/settings/payments_panel.h"

#include "providers/app_state.h"
#include "screens/settings/card_list_view.h"
#include "screens/settings/tax_payment_rules.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QVBoxLayout>

namespace orv::settings {

PaymentsPanel::PaymentsPanel(QWidget* parent) : QWidget(parent), m_view(new CardListView(kTitle, kLine, this))
{
    setObjectName(QStringLiteral("paymentsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &CardListView::retryRequested, this, [] { appState().paymentMethodsProvider.invalidate(); });
    connect(m_view, &CardListView::cardActivated, this, [this](int row) {
        if (row < 0 || row >= int(m_shown.size()))
            return;
        const ApiPaymentMethod record = m_shown[std::size_t(row)]; // a copy: the toggle replaces the list
        toggle(record);
    });
    connect(m_view, &CardListView::detailsClosed, this, [this] {
        m_selected.reset();
        show();
    });
    m_subscription = appState().paymentMethodsProvider.subscribe([this] { show(); });
    show();
}

void PaymentsPanel::show()
{
    const auto& value = appState().paymentMethodsProvider.get();
    if (const std::vector<ApiPaymentMethod>* list = value.valueOrNull()) {
        m_shown = *list;
        std::vector<SettingsCardRow> cards;
        cards.reserve(list->size());
        for (const ApiPaymentMethod& method : *list)
            cards.push_back(card(method));
        m_view->showCards(cards, kEmpty);
    } else if (value.hasError()) {
        m_view->showError(value.errorMessage());
        return;
    } else {
        m_view->showLoading();
        return;
    }
    if (m_selected)
        m_view->showDetails({{QStringLiteral("Code"), settings::methodDetailCode(*m_selected)},
                             {QStringLiteral("Name"), m_selected->name}});
    else
        m_view->showDetails({});
}

void PaymentsPanel::toggle(const ApiPaymentMethod& method)
{
    m_selected = settings::toggledSelection(m_selected, method);
    show();
}

SettingsCardRow PaymentsPanel::card(const ApiPaymentMethod& method) const
{
    const bool selected = settings::isSelected(m_selected, method);
    SettingsCardRow row;
    row.id = method.id;
    row.name = method.name;
    row.line = settings::methodCodeLine(method).value_or(QString());
    // The card icon on a square tile, light green with the card.
    row.squareIcon = Icon::CreditCard;
    row.squareGround = selected ? theme::selectedGround : theme::hoverFill;
    row.squareInk = selected ? theme::primary : theme::textMuted;
    row.selected = selected;
    return row;
}

} // namespace orv::settings
