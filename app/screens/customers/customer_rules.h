#pragma once
// The rules of the customers screen apart from any widget: the body both customer forms send,
// where it goes, the checks of the forms and of the login dialog, and the texts the list shows.
#include "core/json.h"
#include "models/catalogue_models.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orv::customers {

inline const QString kNameRequired = QStringLiteral("Name is required");
inline const QString kEmailRequired = QStringLiteral("Email is required");
inline const QString kPasswordRequired = QStringLiteral("Password is required");
inline const QString kPasswordTooShort = QStringLiteral("Minimum 8 characters");
inline const QString kSaveFailed = QStringLiteral("Failed to save customer.");
inline const QString kAddFailed = QStringLiteral("Failed to add customer.");
inline const QString kCredentialsFailed = QStringLiteral("Failed to set credentials.");
inline const QString kCredentialsSet = QStringLiteral("Login credentials set successfully.");
inline const QString kDeleteTitle = QStringLiteral("Delete Customer");
inline const QString kNoCustomers = QStringLiteral("No customers found.");
inline const QString kAddFirst = QStringLiteral("Add your first customer to get started.");

inline const QString kCustomersPath = QStringLiteral("/customers");
inline const QString kLoginRegistrationPath = QStringLiteral("/customers/login-registration");

// The list asks for this many customers a page.
inline constexpr std::int64_t kListPageSize = 50;
inline constexpr int kSearchDelayMs = 350;
inline constexpr int kMinPasswordLength = 8;

// The six texts of a customer form, as typed.
struct CustomerFields {
    QString name;
    QString email;
    QString phone;
    QString address;
    QString taxNumber;
    QString notes;
};

// The fields a form starts with: the customer's values, or empty texts for a new customer.
CustomerFields fieldsOf(const std::optional<ApiCustomer>& customer);

// The body of POST / PUT "/customers": "name" trimmed and always first, then each other field,
// trimmed, only when its text as typed is not empty (so blanks send an empty text and an
// emptied field is left as stored).
Json customerBody(const CustomerFields& fields);

// "Name is required" when the name is blank after trimming.
std::optional<QString> nameError(const QString& name);

// "/customers" for a new customer, else "/customers/<id>" with the id as one path segment
// (throws ApiException for an empty id).
QString savePath(const std::optional<ApiCustomer>& editing);
QString deletePath(const ApiCustomer& customer);

// A list cell: the value, "—" when the customer has none; an empty text stays empty.
QString cellText(const std::optional<QString>& value);

// `Are you sure you want to delete "<name>"? This cannot be undone.`
QString deleteQuestion(const QString& name);
QString deletedMessage(const QString& name);
// "<name> added", with the name as sent (trimmed).
QString addedMessage(const QString& name);

// "<rows> of <total> customers".
QString countsLine(std::int64_t rows, std::int64_t total);
// "<total> customers".
QString loginsCountLine(std::int64_t total);
// `No results for "<search>"` while a search is applied, else "No customers found.".
QString loginsEmptyText(const QString& appliedSearch);

// The page size the list counts pages by: the reply's, or the 50 it asked for when the reply
// has none.
std::int64_t listPageSize(const ApiCustomerListResponse& reply);

// The checks of the login dialog, both at once.
struct CredentialErrors {
    std::optional<QString> email;
    std::optional<QString> password;
    bool ok() const { return !email && !password; }
};
// E-mail: blank after trimming is missing. Password: empty is missing; fewer than 8 UTF-16
// units as typed is too short (blanks count).
CredentialErrors credentialErrors(const QString& email, const QString& password);

// The body of POST "/customers/login-registration": the id, the trimmed e-mail and the password
// exactly as typed.
Json credentialsBody(const QString& customerId, const QString& email, const QString& password);

} // namespace orv::customers
