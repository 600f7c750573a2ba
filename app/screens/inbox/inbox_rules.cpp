/*
 * Turns inbox messages and the JSON that comes with them into the texts, colours and rows the
 * screen shows. The small readers (field, textOf, numberOf, textOrNumber) treat a missing, null or
 * wrongly typed value as absent, and the card builders then put a default in its place, so odd
 * data gives a plainer card and no exception. Nothing here keeps state, and the current time is
 * passed in by the caller.
 */
#include "screens/inbox/inbox_rules.h"

#include "core/formatting.h"
#include "core/word_case.h"

#include <QDate>

#include <cmath>

namespace orv::inbox {

namespace {

// Microseconds, the unit of toMicrosSinceEpoch and nowMicros: 60 seconds of 1,000,000 each.
constexpr std::int64_t kMinute = 60'000'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

QString clock12(const DateTime& t)
{
    // Hours 0 and 12 both show as 12: 0:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 13:05
    // gives "1:05 PM".
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString monthDay(const DateTime& t) { return format::monthAbbrev(t.month()) + QLatin1Char(' ') + QString::number(t.day()); }

QString weekday(const DateTime& t)
{
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt counts Monday as 1 and Sunday as 7, and gives 0 for an invalid date, which ends as an
    // empty text.
    const int day = QDate(t.year(), t.month(), t.day()).dayOfWeek();
    return day >= 1 && day <= 7 ? QString::fromLatin1(names[day - 1]) : QString();
}

const Json* field(const Json& data, const char* key)
{
    if (!data.is_object())
        return nullptr;
    const auto it = data.find(key);
    // The pointer leads into data, so it is good only while data lives unchanged.
    return it == data.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> textOf(const Json& data, const char* key)
{
    const Json* v = field(data, key);
    // The type is tested before get, which throws when asked for a string from another kind of
    // value.
    return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>())) : std::nullopt;
}

std::optional<double> numberOf(const Json& data, const char* key)
{
    const Json* v = field(data, key);
    return v && v->is_number() ? std::optional<double>(v->get<double>()) : std::nullopt;
}

// A text as it is, a number in the form it was sent in.
std::optional<QString> textOrNumber(const Json& data, const char* key)
{
    const Json* v = field(data, key);
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>());
    // dump() writes a whole number without decimals, so 1042 stays "1042"; going through a double
    // could change long numbers.
    if (v->is_number())
        return QString::fromStdString(v->dump());
    return std::nullopt;
}

// Cut toward zero; a value past the 64-bit range keeps its digits instead of overflowing.
QString whole(double value)
{
    const double cut = std::trunc(value);
    // The limit lies just under 2^63, about 9.223e18, beyond which the cast is undefined. NaN
    // fails the comparison too and so never reaches the cast.
    if (std::fabs(cut) < 9.2e18)
        return QString::number(static_cast<long long>(cut));
    return QString::number(cut, 'f', 0);
}

} // namespace

// The text gets coarser with age: 59 seconds give "Just now", 150 seconds "2m ago", 5 hours the
// clock time, 3 days the weekday and 7 days the month and day. A stamp ahead of nowMicros gives a
// negative age and also reads "Just now".
QString tileTime(const DateTime& created, std::int64_t nowMicros)
{
    const std::int64_t elapsed = nowMicros - created.toMicrosSinceEpoch();
    if (elapsed < kMinute)
        return QStringLiteral("Just now");
    if (elapsed < kHour)
        return QString::number(elapsed / kMinute) + QStringLiteral("m ago");
    if (elapsed < kDay)
        return clock12(created);
    // Whole days are compared, so 6 days and 23 hours still show the weekday. From 7 days on, the
    // same name would come round again and could be taken for today.
    if (elapsed / kDay > 6)
        return monthDay(created);
    return weekday(created);
}

QString stamp(const DateTime& created)
{
    // Gives the date, an en dash and the 12-hour time, with the year always written out.
    return monthDay(created) + QStringLiteral(", ") + QString::number(created.year()) + QStringLiteral(" \u2013 ") +
           clock12(created);
}

QString tileTime(const std::optional<DateTime>& created, std::int64_t nowMicros)
{
    return created ? tileTime(*created, nowMicros) : format::kMissing;
}

QString stamp(const std::optional<DateTime>& created) { return created ? stamp(*created) : format::kMissing; }

QString camel(const QString& key) { return format::capitalizedPieces(key, QLatin1Char('_')); }

TopicStyle topicStyle(const QString& topic)
{
    if (topic == QLatin1String("CUSTOMER_ORDER"))
        return {QStringLiteral("Customer Order"), QColor(0xEF, 0xF6, 0xFF), QColor(0x1D, 0x4E, 0xD8)};
    if (topic == QLatin1String("ORDER_STATUS_UPDATE"))
        return {QStringLiteral("Order Update"), QColor(0xF5, 0xF3, 0xFF), QColor(0x7C, 0x3A, 0xED)};
    if (topic == QLatin1String("KRA_NOTICE"))
        return {QStringLiteral("KRA Notice"), QColor(0xFF, 0xF7, 0xED), QColor(0xEA, 0x58, 0x0C)};
    if (topic == QLatin1String("LOW_STOCK"))
        return {QStringLiteral("Low Stock"), QColor(0xFE, 0xF2, 0xF2), QColor(0xDC, 0x26, 0x26)};
    // A topic with no style of its own is shown in green under its own name, its case kept:
    // "STOCK_COUNT" becomes "STOCK COUNT".
    QString label = topic;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    return {label, QColor(0xE7, 0xF6, 0xEE), QColor(0x12, 0x7A, 0x39)};
}

EntityCardKind entityCardKind(const std::optional<QString>& entityType)
{
    if (!entityType)
        return {QStringLiteral("Additional Data"), EntityBody::Generic};
    if (*entityType == QLatin1String("ORDER"))
        return {QStringLiteral("Order Details"), EntityBody::Order};
    if (*entityType == QLatin1String("PRODUCT"))
        return {QStringLiteral("Product Details"), EntityBody::Product};
    if (*entityType == QLatin1String("ETIMS_NOTICE"))
        return {QStringLiteral("eTIMS Notice"), EntityBody::Generic};
    // An unknown type serves as its own title over the generic rows, unlike a missing one, which
    // gets a fixed title.
    return {*entityType, EntityBody::Generic};
}

std::vector<std::pair<QString, QString>> genericRows(const Json& data)
{
    std::vector<std::pair<QString, QString>> rows;
    if (!data.is_object())
        return rows;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const Json& v = it.value();
        // Nulls and nested values get no row; texts, numbers and booleans remain.
        if (v.is_null() || v.is_object() || v.is_array())
            continue;
        const QString value = v.is_string() ? QString::fromStdString(v.get<std::string>())
                                            : QString::fromStdString(v.dump()); // 5, 5.0, true
        rows.emplace_back(camel(QString::fromStdString(it.key())), value);
    }
    return rows;
}

OrderSummary orderSummary(const Json& data)
{
    OrderSummary out;
    const auto number = textOrNumber(data, "order_number");
    // The order number comes first, then the sale number, then the missing mark; each may be a
    // text or a number.
    out.number = QStringLiteral("Order #") + number.value_or(textOrNumber(data, "sale_number").value_or(format::kMissing));
    out.status = textOf(data, "status").value_or(format::kMissing);
    if (const Json* items = field(data, "items"); items && items->is_array()) {
        for (const Json& item : *items) {
            if (!item.is_object())
                continue;
            // An item without a quantity counts as 1 and one without a subtotal as 0, so it still
            // gets a line. A quantity of 2.0 shows as "x2".
            out.items.push_back(OrderItemLine{
                textOf(item, "name").value_or(QString()),
                QStringLiteral("x") + whole(numberOf(item, "quantity").value_or(1)),
                format::kes(numberOf(item, "subtotal").value_or(0)),
            });
        }
    }
    // Read from the data and not added up from the items, so it does not depend on items skipped
    // above.
    out.total = QStringLiteral("Total: ") + format::kes(numberOf(data, "total").value_or(0));
    return out;
}

ProductSummary productSummary(const Json& data)
{
    ProductSummary out;
    out.name = textOf(data, "name").value_or(QString());
    out.sku = textOf(data, "sku").value_or(format::kMissing);
    out.stock = whole(numberOf(data, "stock").value_or(0)) + QStringLiteral(" units");
    // A missing minimum stays unset, whereas missing stock reads "0 units".
    if (const auto min = numberOf(data, "min_stock_level"))
        out.minStock = whole(*min) + QStringLiteral(" units");
    return out;
}

std::vector<ApiMessage> filtered(const std::vector<ApiMessage>& messages, const QString& search)
{
    if (search.isEmpty())
        return messages;
    std::vector<ApiMessage> out;
    for (const ApiMessage& m : messages)
        if (matches(m, search))
            out.push_back(m);
    return out;
}

// The message texts are lowered but search is not, so the caller must pass it in lower case:
// "Order" would find nothing, "order" finds "New Order".
bool matches(const ApiMessage& message, const QString& search)
{
    return search.isEmpty() || message.subject.toLower().contains(search) || message.sender.toLower().contains(search) ||
           message.body.toLower().contains(search);
}

} // namespace orv::inbox
