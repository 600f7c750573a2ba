/*
 * Turns the stock dialog's raw field texts into a request body or a refusal, and supplies its menu
 * entries and messages; it touches no widgets and keeps no state beyond one constant table.
 */
#include "screens/inventory/stock_adjust_rules.h"

#include "core/decimal.h"
#include "services/api_exception.h"

namespace orv::inventory {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<AdjustType>& adjustTypes()
{
    static const std::vector<AdjustType> all{
        {kAddition, QStringLiteral("Addition (Add stock)")},
        {QStringLiteral("REMOVAL"), QStringLiteral("Removal (Remove stock)")},
        {kCorrection, QStringLiteral("Correction (Set exact value)")},
    };
    return all;
}

QString adjustTypeOrDefault(const QString& chosen) { return chosen.isEmpty() ? kAddition : chosen; }

QString adjustQuantityLabel(const QString& type)
{
    return type == kCorrection ? QStringLiteral("Set Stock To") : QStringLiteral("Quantity");
}

// An empty text passes, so this is no check for a usable quantity; adjustBody() makes that one.
bool isQuantityText(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::variant<Json, QString> adjustBody(const AdjustInput& input)
{
    // Digits only, so no sign or blanks; more than 15 digits is no quantity the client holds.
    const std::optional<std::int64_t> quantity = decimal::parseWhole(input.quantityText);
    // "0" is refused and "1" is the smallest accepted. The test comes before the body is started,
    // so a refusal never carries a half-filled one.
    if (!quantity || *quantity < 1)
        return kAdjustQuantityTooSmall;
    Json out = Json::object();
    out["product_id"] = input.productId.toStdString();
    out["adjustment_type"] = adjustTypeOrDefault(input.type).toStdString();
    out["quantity"] = *quantity;
    if (!input.notesText.isEmpty())
        out["notes"] = input.notesText.trimmed().toStdString();
    return out;
}

QString adjustFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kAdjustFailed);
}

} // namespace orv::inventory
