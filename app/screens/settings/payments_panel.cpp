/*
 * Feeds the shared card-list panel with what is particular to payment methods: the provider, the
 * fixed texts, the function that turns a method into a row and the one that lists its details.
 */
#include "screens/settings/payments_panel.h"

#include "providers/app_state.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

namespace orv::settings {

namespace {

SettingsCardRow card(const ApiPaymentMethod& method, bool selected)
{
    SettingsCardRow row;
    row.id = method.id;
    row.name = method.name;
    // A method without a code line gets an empty string, so the row needs no special case.
    row.line = methodCodeLine(method).value_or(QString());
    // The card icon on a square tile, light green with the card.
    row.squareIcon = Icon::CreditCard;
    row.squareGround = selected ? theme::selectedGround : theme::hoverFill;
    row.squareInk = selected ? theme::primary : theme::textMuted;
    row.selected = selected;
    return row;
}

CardListKind<ApiPaymentMethod> paymentsKind()
{
    // Filled by position: the leading strings share one type, so swapping two would still compile.
    return {QStringLiteral("paymentsPanel"), QStringLiteral("Payment Methods"),
            QStringLiteral("Configured payment methods for your organization."),
            QStringLiteral("No payment methods found."), card, [](const ApiPaymentMethod& m) {
                return std::vector<DetailRow>{{QStringLiteral("Code"), methodDetailCode(m)},
                                              {QStringLiteral("Name"), m.name}};
            }};
}

} // namespace

PaymentsPanel::PaymentsPanel(QWidget* parent) : CardListPanel(appState().paymentMethodsProvider, paymentsKind(), parent) {}

} // namespace orv::settings
