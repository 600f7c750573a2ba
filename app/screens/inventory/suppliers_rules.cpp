/*
 * Supplies the texts of the suppliers list and converts between a supplier record and the form's
 * fields. An edit goes through both conversions: the record fills the fields, and the fields later
 * become the request body. Nothing is kept between calls.
 */
#include "screens/inventory/suppliers_rules.h"

#include "core/formatting.h"
#include "services/api_exception.h"

namespace orv::inventory {

QString supplierCountText(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" supplier") : QStringLiteral(" suppliers"));
}

QString supplierEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return QStringLiteral("No suppliers yet.");
    return QStringLiteral("No results for \"") + appliedSearch + QLatin1Char('"');
}

QString orDash(const std::optional<QString>& value) { return value ? *value : format::kMissing; }

QString nameError(const QString& name) { return name.trimmed().isEmpty() ? QStringLiteral("Required") : QString(); }

Json supplierBody(const SupplierInput& input)
{
    Json j = Json::object();
    j["name"] = input.name.trimmed().toStdString();
    // Captures the body by reference and adds to it in place; an empty field leaves its key out
    // entirely.
    const auto optional = [&j](const char* key, const QString& text) {
        if (!text.isEmpty())
            j[key] = text.trimmed().toStdString();
    };
    optional("pin_number", input.pinNumber);
    optional("email", input.email);
    optional("phone_number", input.phoneNumber);
    optional("notes", input.notes);
    return j;
}

SupplierInput inputOf(const ApiSupplier& s)
{
    // Filled by position, so the order must follow the fields of SupplierInput. All five are
    // strings, and a swapped pair would still compile.
    return {s.name, s.pinNumber.value_or(QString()), s.email.value_or(QString()), s.phoneNumber.value_or(QString()),
            s.notes.value_or(QString())};
}

QString supplierFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kSupplierFailed);
}

} // namespace orv::inventory
