#pragma once
// The rules of the suppliers tab apart from its widgets: the count and empty lines, the row
// texts, and the supplier body sent to "/suppliers".
#include "core/json.h"
#include "models/inventory_models.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace orv::suppliers {

inline const QString kFailed = QStringLiteral("Failed to save supplier.");

// "1 supplier", "N suppliers".
QString countText(std::int64_t count);
// "No results for "<search>"" while a search is applied, else "No suppliers yet.".
QString emptyText(const QString& appliedSearch);
// The value, or "—" when the supplier has none.
QString orDash(const std::optional<QString>& value);

struct Input {
    QString name; // as typed
    QString pinNumber;
    QString email;
    QString phoneNumber;
    QString notes;
};

// Only the name is checked: "Required" when it is blank, else empty.
QString nameError(const QString& name);

// "name" trimmed, always; then "pin_number", "email", "phone_number" and "notes", each trimmed
// and only when its field is not empty (a field of blanks sends ""), so an edit never clears one.
Json body(const Input& input);

// The fields of the form for a supplier being edited (missing values empty).
Input inputOf(const ApiSupplier& supplier);

QString failureText(const std::exception_ptr& failure);

} // namespace orv::suppliers
