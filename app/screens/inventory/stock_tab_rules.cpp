/*
 * Turns stock adjustments into the texts and colours a row shows, and the inline form's input into
 * either a request body or a refusal. It holds no state: each function works from its arguments
 * and fixed texts. The field message and the body builder read the quantity through the same
 * helper, so they agree on which numbers pass, although each words its refusal differently.
 */
#include "screens/inventory/stock_tab_rules.h"

#include "core/decimal.h"
#include "core/formatting.h"
#include "services/api_exception.h"

#include <QLocale>

namespace orv::inventory {

namespace {

// The strict reading, so a quantity past 15 whole digits is refused rather than rounded.
std::optional<double> positive(const QString& text)
{
    const std::optional<double> v = decimal::parse(text);
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused along with 0 and negative numbers.
    if (!v || !(*v > 0))
        return std::nullopt;
    return v;
}

} // namespace

PillLook typeLook(const QString& type)
{
    if (type == QLatin1String("ADDITION"))
        return {QStringLiteral("Addition"), QColor(0xDC, 0xFC, 0xE7), QColor(0x15, 0x80, 0x3D)};
    if (type == QLatin1String("REMOVAL"))
        return {QStringLiteral("Removal"), QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48)};
    // The fallback takes any type besides the two above, so an unknown type also shows as a
    // correction.
    return {QStringLiteral("Correction"), QColor(0xDB, 0xEA, 0xFE), QColor(0x25, 0x63, 0xEB)};
}

// The shortest digits that read back as the same double, so 0.1 shows as 0.1 and not as a long
// binary expansion.
QString quantityText(double quantity) { return QString::number(quantity, 'g', QLocale::FloatingPointShortest); }

QString stockDateText(const DateTime& at)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The range check comes before the index, so a month outside 1 to 12 leaves the name blank
    // instead of reading past the table.
    const QString month = at.month() >= 1 && at.month() <= 12 ? QString::fromLatin1(months[at.month() - 1]) : QString();
    // Hour and minute are padded to two digits: 5 March 2024 at 9:07 gives "Mar 5, 2024" above
    // "09:07".
    return QStringLiteral("%1 %2, %3\n%4:%5")
        .arg(month)
        .arg(at.day())
        .arg(at.year())
        .arg(at.hour(), 2, 10, QLatin1Char('0'))
        .arg(at.minute(), 2, 10, QLatin1Char('0'));
}

QString stockDateText(const std::optional<DateTime>& at) { return at ? stockDateText(*at) : format::kMissing; }

QString reasonNotes(const ApiStockAdjustment& a)
{
    QStringList parts;
    if (a.reason && !a.reason->isEmpty())
        parts << *a.reason;
    if (a.notes && !a.notes->isEmpty())
        parts << *a.notes;
    return parts.join(QStringLiteral(" — "));
}

QString stockCountText(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" adjustment") : QStringLiteral(" adjustments"));
}

QString stockEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return QStringLiteral("No stock adjustments yet.");
    return QStringLiteral("No results for \"") + appliedSearch + QLatin1Char('"');
}

QString stockQuantityLabel(const QString& type)
{
    return type == QLatin1String("CORRECTION") ? QStringLiteral("Set To *") : QStringLiteral("Quantity *");
}

QString quantityFieldError(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Required");
    if (!positive(text))
        return QStringLiteral("Must be > 0");
    return {};
}

std::variant<Json, QString> stockBody(const StockInput& input)
{
    // The product is checked first, so a form missing both product and quantity reports the
    // product.
    if (!input.productId || input.productId->isEmpty())
        return kSelectProduct;
    const std::optional<double> quantity = positive(input.quantityText);
    if (!quantity)
        return kStockQuantityTooSmall;
    Json out = Json::object();
    out["product_id"] = input.productId->toStdString();
    out["type"] = input.type.toStdString();
    out["quantity"] = *quantity; // a double: 5 travels as 5.0
    // The test looks at the text as typed and trimming follows, so a reason of two spaces is sent
    // as "" while an untouched field leaves the key out.
    if (!input.reason.isEmpty())
        out["reason"] = input.reason.trimmed().toStdString();
    if (!input.notes.isEmpty())
        out["notes"] = input.notes.trimmed().toStdString();
    return out;
}

QString stockFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kStockFailed);
}

} // namespace orv::inventory
