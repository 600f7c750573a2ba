#pragma once
// The rules of the suppliers tab apart from its widgets: the count and empty lines, the row
// texts, and the supplier body sent to "/suppliers".
#include "core/json.h"
#include "models/inventory_models.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace orv::inventory {

inline const QString kSupplierFailed = QStringLiteral("Failed to save supplier.");

// "1 supplier", "N suppliers".
QString supplierCountText(std::int64_t count);
// "No results for "<search>"" while a search is applied, else "No suppliers yet.".
QString supplierEmptyText(const QString& appliedSearch);
// The value, or "—" when the supplier has none.
QString orDash(const std::optional<QString>& value);

struct SupplierInput {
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
Json supplierBody(const SupplierInput& input);

// The fields of the form for a supplier being edited (missing values empty).
SupplierInput inputOf(const ApiSupplier& supplier);

QString supplierFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory
