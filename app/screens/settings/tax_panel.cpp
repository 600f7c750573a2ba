#include "screens/settings/tax_panel.h"

#include "providers/app_state.h"
#include "screens/settings/card_list_view.h"
#include "screens/settings/tax_payment_rules.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/badge_chip.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orv {

TaxPanel::TaxPanel(QWidget* parent) : QWidget(parent), m_view(new CardListView(kTitle, kLine, this))
{
    setObjectName(QStringLiteral("taxPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &CardListView::retryRequested, this, [] { appState().taxCategoriesProvider.invalidate(); });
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
        std::vector<QWidget*> cards;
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

QWidget* TaxPanel::card(const ApiTaxCategory& category)
{
    const bool taxed = settings::isTaxed(category);
    const BadgeVariant variant = taxed ? BadgeVariant::warn : BadgeVariant::neutral;
    const BadgeColors tint = badgeColors(variant);
    QPointer<TaxPanel> self(this);
    auto* card = new SettingsCard(settings::isSelected(m_selected, category), [self, category] {
        if (self)
            self->toggle(category);
    });
    card->setProperty("recordId", category.id);
    card->setAccessibleName(category.name);
    QHBoxLayout* row = SettingsCard::rowLayout(card);

    // The code in a square of the chip's colours.
    auto* code = new TintedSquare(category.code, Icon::Blank, tint.background, tint.text, card);
    code->setObjectName(QStringLiteral("taxCode"));
    row->addWidget(code);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new ElidedText(category.name, theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, card);
    name->setObjectName(QStringLiteral("cardName"));
    name->setToolTip(plainToolTip(name->text())); // the whole name when the card is too narrow for it
    text->addWidget(name);
    QLabel* line = plainLabel(settings::taxCardLine(category), theme::font(theme::fontSizeSmall), theme::textMuted, card);
    line->setObjectName(QStringLiteral("cardLine"));
    text->addWidget(line);
    row->addLayout(text, 1);

    auto* chip = new BadgeChip(settings::taxChipText(category), variant, card);
    chip->setObjectName(QStringLiteral("taxChip"));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addWidget(new IconLabel(Icon::ChevronRight, 20, theme::textMuted, card), 0, Qt::AlignVCenter);
    return card;
}

} // namespace orv
