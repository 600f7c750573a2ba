#pragma once
// The rules of the stock dialog apart from its widgets: the three kinds of change, the label of
// the quantity field, the quantity check and its message, the body posted to "/stock" and the
// text a failure shows.
#include "core/json.h"

#include <QString>

#include <exception>
#include <variant>
#include <vector>

namespace orv::inventory {

struct AdjustType {
    QString value;    // sent as "adjustment_type"
    QString menuText; // shown in the drop-down
};

// In menu order: addition, removal, correction.
const std::vector<AdjustType>& adjustTypes();

inline const QString kAddition = QStringLiteral("ADDITION");
inline const QString kCorrection = QStringLiteral("CORRECTION");
inline const QString kDefaultQuantity = QStringLiteral("1");
inline const QString kAdjustQuantityTooSmall = QStringLiteral("Enter a quantity of at least 1.");
inline const QString kAdjustFailed = QStringLiteral("Failed to adjust stock.");

// A choice of nothing counts as an addition.
QString adjustTypeOrDefault(const QString& chosen);
// "Set Stock To" for a correction, "Quantity" otherwise.
QString adjustQuantityLabel(const QString& type);
// The field keeps digits only: every other character is refused as it is typed.
bool isQuantityText(const QString& text);

struct AdjustInput {
    QString productId;
    QString type;
    QString quantityText;
    QString notesText; // as in the field
};

// The body in the order the service reads it: "product_id", "adjustment_type", "quantity" (a JSON
// integer) and, only when the notes field is not empty, "notes" trimmed (blanks alone send "").
// The quantity must be a whole number of at least 1, a correction included; otherwise the
// refusal text comes back instead and nothing is to be sent.
std::variant<Json, QString> adjustBody(const AdjustInput& input);

// What the dialog shows for a failed post: the service's message, else kAdjustFailed.
QString adjustFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory
