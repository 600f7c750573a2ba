#include "screens/settings/payments_panel.h"

#include "providers/app_state.h"
#include "screens/settings/card_list_view.h"
#include "screens/settings/tax_payment_rules.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orv {

PaymentsPanel::PaymentsPanel(QWidget* parent) : QWidget(parent), m_view(new CardListView(kTitle, kLine, this))
{
    setObjectName(QStringLiteral("paymentsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &CardListView::retryRequested, this, [] { appState().paymentMethodsProvider.invalidate(); });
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
        std::vector<QWidget*> cards;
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

QWidget* PaymentsPanel::card(const ApiPaymentMethod& method)
{
    const bool selected = settings::isSelected(m_selected, method);
    QPointer<PaymentsPanel> self(this);
    auto* card = new SettingsCard(selected, [self, method] {
        if (self)
            self->toggle(method);
    });
    card->setProperty("recordId", method.id);
    card->setAccessibleName(method.name);
    QHBoxLayout* row = SettingsCard::rowLayout(card);

    // The card icon on a square tile, light green with the card.
    auto* tile = new TintedSquare(QString(), Icon::CreditCard, selected ? theme::selectedGround : theme::hoverFill,
                                  selected ? theme::primary : theme::textMuted, card);
    tile->setObjectName(QStringLiteral("methodTile"));
    row->addWidget(tile);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new ElidedText(method.name, theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, card);
    name->setObjectName(QStringLiteral("cardName"));
    name->setToolTip(plainToolTip(name->text())); // the whole name when the card is too narrow for it
    text->addWidget(name);
    if (const std::optional<QString> code = settings::methodCodeLine(method)) {
        QLabel* line = plainLabel(*code, theme::font(theme::fontSizeSmall), theme::textMuted, card);
        line->setObjectName(QStringLiteral("cardLine"));
        text->addWidget(line);
    }
    row->addLayout(text, 1);
    row->addWidget(new IconLabel(Icon::ChevronRight, 20, theme::textMuted, card), 0, Qt::AlignVCenter);
    return card;
}

} // namespace orv
