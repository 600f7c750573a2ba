#pragma once
// The inbox's rules apart from any widget: the tile's time against an injected now, the stamp
// of the open message, topic badges, the data card's title and rows, and the local search of the
// loaded page. Times are formatted from the fields as the server wrote them, in English.
#include "core/date_time.h"
#include "core/json.h"
#include "models/administration_models.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orv::inbox {

inline constexpr int kSearchDelayMs = 300;

// "Just now" (under a minute, or in the future), "<m>m ago" (under an hour), "h:mm AM" (under a
// day), the short weekday (one to six days), else "MMM d".
QString tileTime(const DateTime& created, std::int64_t nowMicros);
// "MMM d, yyyy – h:mm AM".
QString stamp(const DateTime& created);
// The same for a message that may have come without its time: "—" then.
QString tileTime(const std::optional<DateTime>& created, std::int64_t nowMicros);
QString stamp(const std::optional<DateTime>& created);

// "sale_id" reads "Sale Id": split at "_", each piece's first character upper-cased.
QString camel(const QString& key);

struct TopicStyle {
    QString label;
    QColor ground;
    QColor text;
    bool operator==(const TopicStyle&) const = default;
};
TopicStyle topicStyle(const QString& topic);

enum class EntityBody { Order, Product, Generic };
struct EntityCardKind {
    QString title;
    EntityBody body = EntityBody::Generic;
};
EntityCardKind entityCardKind(const std::optional<QString>& entityType);

// One label and value per plain entry, in the object's own order; null, object and list values
// are skipped, numbers keep the form they were sent in ("5", "5.0").
std::vector<std::pair<QString, QString>> genericRows(const Json& data);

struct OrderItemLine {
    QString name;
    QString quantity; // "x3"
    QString subtotal; // "KES 1,200.00"
};
struct OrderSummary {
    QString number; // "Order #1042", "Order #—"
    QString status; // "—" when missing
    std::vector<OrderItemLine> items;
    QString total; // "Total: KES 2,400.00"
};
OrderSummary orderSummary(const Json& data);

struct ProductSummary {
    QString name;
    QString sku;
    QString stock;                   // "12 units"
    std::optional<QString> minStock; // only when sent and not null
};
ProductSummary productSummary(const Json& data);

// The messages of the page whose subject, sender or body, lower-cased, contains search (already
// lower case); all of them for an empty search.
std::vector<ApiMessage> filtered(const std::vector<ApiMessage>& messages, const QString& search);
// Whether one message passes that search.
bool matches(const ApiMessage& message, const QString& search);

} // namespace orv::inbox
