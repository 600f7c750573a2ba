/*
 * Turns each tax category into a card and a set of detail rows, and hands both recipes to the
 * card-list base class together with the provider of the categories. The rate texts come from the
 * shared tax rules, so card, chip and details cannot disagree on a rate.
 */
#include "screens/settings/tax_panel.h"

#include "providers/app_state.h"
#include "widgets/badge_chip.h"

namespace orv::settings {

namespace {

SettingsCardRow card(const ApiTaxCategory& category, bool selected)
{
    // One variant colours both the square and the chip: a rate of 16 gives warn, "16% VAT" and
    // "16%"; a rate of 0 gives neutral, "0% VAT" and "Exempt".
    const BadgeVariant variant = isTaxed(category) ? BadgeVariant::warn : BadgeVariant::neutral;
    const BadgeColors tint = badgeColors(variant);
    SettingsCardRow row;
    row.id = category.id;
    row.name = category.name;
    row.line = taxCardLine(category);
    // The code in a square of the chip's colours.
    row.squareText = category.code;
    row.squareGround = tint.background;
    row.squareInk = tint.text;
    row.chip = taxChipText(category);
    row.chipVariant = variant;
    row.selected = selected;
    return row;
}

CardListKind<ApiTaxCategory> taxKind()
{
    return {QStringLiteral("taxPanel"), QStringLiteral("Tax Categories"),
            QStringLiteral("VAT and tax categories configured for your organization."),
            QStringLiteral("No tax categories found."), card, [](const ApiTaxCategory& c) {
                return std::vector<DetailRow>{{QStringLiteral("Code"), c.code},
                                              {QStringLiteral("Name"), c.name},
                                              {QStringLiteral("VAT Rate"), rateText(c)}};
            }};
}

} // namespace

TaxPanel::TaxPanel(QWidget* parent) : CardListPanel(appState().taxCategoriesProvider, taxKind(), parent) {}

} // namespace orv::settings
