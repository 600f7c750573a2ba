/*
 * Derives the texts of the tax and payment panels from single records, with no state kept between
 * calls.
 */
#include "screens/settings/tax_payment_rules.h"

#include "core/formatting.h"

namespace orv::settings {

bool isTaxed(const ApiTaxCategory& category) { return category.percentage > 0; }

QString rateText(const ApiTaxCategory& category)
{
    return format::wholeNumber(category.percentage) + QLatin1Char('%');
}

QString taxCardLine(const ApiTaxCategory& category) { return rateText(category) + QStringLiteral(" VAT"); }

QString taxChipText(const ApiTaxCategory& category)
{
    return isTaxed(category) ? rateText(category) : QStringLiteral("Exempt");
}

// Returning no value lets a caller leave the line out, while methodDetailCode() fills its row with
// a placeholder for the same missing or empty code.
std::optional<QString> methodCodeLine(const ApiPaymentMethod& method)
{
    if (!method.code || method.code->isEmpty())
        return std::nullopt;
    return QStringLiteral("Code: ") + *method.code;
}

QString methodDetailCode(const ApiPaymentMethod& method)
{
    return method.code && !method.code->isEmpty() ? *method.code : format::kMissing;
}

} // namespace orv::settings
