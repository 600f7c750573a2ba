/*
 * Turns form texts into request bodies, checks them, and builds the paths and sentences the
 * customer screens use. These functions hold no state and touch no widget. For a save, fieldsOf
 * supplies the starting texts, nameError checks the name, and customerBody and savePath give what
 * is sent and where.
 */
#include "screens/customers/customer_rules.h"

#include "core/formatting.h"
#include "services/api_path.h"

namespace orv::customers {

// A missing value and a stored empty text both become an empty text here, so the form cannot tell
// them apart afterwards.
CustomerFields fieldsOf(const std::optional<ApiCustomer>& customer)
{
    if (!customer)
        return {};
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    return CustomerFields{customer->name,         text(customer->email),     text(customer->phone),
                          text(customer->address), text(customer->taxNumber), text(customer->notes)};
}

Json customerBody(const CustomerFields& f)
{
    Json body = Json::object();
    body["name"] = toStd(f.name.trimmed());
    // The table points into the caller's fields instead of copying them, so it is good only within
    // this call.
    const std::pair<const char*, const QString*> optional[] = {
        {"email", &f.email}, {"phone", &f.phone}, {"address", &f.address}, {"tax_number", &f.taxNumber}, {"notes", &f.notes},
    };
    // Emptiness is tested before trimming. With the name " Ann ", a phone of two spaces and the
    // rest empty, the body is name "Ann" and phone "", with no other keys.
    for (const auto& [key, text] : optional)
        if (!text->isEmpty())
            body[key] = toStd(text->trimmed());
    return body;
}

// Trims as customerBody does, so a name that passes here is never sent empty.
std::optional<QString> nameError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return kNameRequired;
    return std::nullopt;
}

// The presence of a customer alone decides: an id of 7 gives "/customers/7", no customer gives
// "/customers".
QString savePath(const std::optional<ApiCustomer>& editing)
{
    return editing ? pathWithId(kCustomersPath, editing->id) : kCustomersPath;
}

QString deletePath(const ApiCustomer& customer) { return pathWithId(kCustomersPath, customer.id); }

QString cellText(const std::optional<QString>& value) { return value ? *value : format::kMissing; }

QString deleteQuestion(const QString& name)
{
    return QStringLiteral("Are you sure you want to delete \"") + name + QStringLiteral("\"? This cannot be undone.");
}

QString deletedMessage(const QString& name) { return name + QStringLiteral(" deleted"); }

QString addedMessage(const QString& name) { return name + QStringLiteral(" added"); }

// With 50 rows shown out of 120 the line reads "50 of 120 customers".
QString countsLine(std::int64_t rows, std::int64_t total)
{
    return QString::number(rows) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" customers");
}

QString loginsCountLine(std::int64_t total) { return QString::number(total) + QStringLiteral(" customers"); }

QString loginsEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return kNoCustomers;
    return QStringLiteral("No results for \"") + appliedSearch + QLatin1Char('"');
}

// The flag decides, not the number: a reply that states a size of 0 yields 0, not 50.
std::int64_t listPageSize(const ApiCustomerListResponse& reply)
{
    return reply.pageSizeGiven ? reply.pageSize : kListPageSize;
}

// Both fields are checked on every call, so two errors can come back together. The password gets
// at most one: empty is tested first, and "1234567" with its 7 characters is then too short.
CredentialErrors credentialErrors(const QString& email, const QString& password)
{
    CredentialErrors errors;
    if (email.trimmed().isEmpty())
        errors.email = kEmailRequired;
    if (password.isEmpty())
        errors.password = kPasswordRequired;
    else if (password.size() < kMinPasswordLength)
        errors.password = kPasswordTooShort;
    return errors;
}

// The password is not trimmed, so what is sent is the very text whose length credentialErrors
// measured.
Json credentialsBody(const QString& customerId, const QString& email, const QString& password)
{
    Json body = Json::object();
    body["customer_id"] = toStd(customerId);
    body["email"] = toStd(email.trimmed());
    body["password"] = toStd(password);
    return body;
}

} // namespace orv::customers
