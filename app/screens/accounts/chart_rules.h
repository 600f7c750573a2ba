#pragma once
// The rules of the chart of accounts without its widgets: the account types, parent names, the
// parent pick-list, the texts of the list and the body of a create or update.
#include "core/json.h"
#include "models/accounting_models.h"

#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace orv::accounts {

inline const QString kChartSearchHint = QStringLiteral("Search by name or code…");
inline const QString kAddAccountLabel = QStringLiteral("Add Account");
inline const QString kAccountSaveFailed = QStringLiteral("Failed to save account.");
inline const QString kAccountCreated = QStringLiteral("Account created");
inline const QString kAccountUpdated = QStringLiteral("Account updated");
inline const QString kSystemAccountLock = QStringLiteral("System account — code & type are fixed");
inline const QString kNoParentAccount = QStringLiteral("No parent (top-level)");
inline const QString kDash = QStringLiteral("—");

// In the order of the type drop-down.
const std::vector<QString>& accountTypes();
// The type with its first letter upper-cased; "—" for an empty type.
QString accountTypeLabel(const QString& type);

// What a screen reader says for an account's card: "code name", its chips, its type, and
// whether it is expanded.
QString cardAccessibleText(const ApiChartAccount& account, bool expanded);

// The name of the parent in the full list: none without a parent id, "—" when the id is not
// among the accounts.
std::optional<QString> parentName(const ApiChartAccount& account, const std::vector<ApiChartAccount>& all);
// The same, from the names of all accounts by id (accountNamesById), for a page read against one list.
QHash<QString, QString> accountNamesById(const std::vector<ApiChartAccount>& all);
std::optional<QString> parentName(const ApiChartAccount& account, const QHash<QString, QString>& names);

struct ParentItem {
    QString id; // empty: no parent
    QString label;
};
// "No parent (top-level)", then every account but the one edited as "code — name".
std::vector<ParentItem> parentItems(const std::vector<ApiChartAccount>& all, const std::optional<QString>& editedId);

// No results for "q" under a search, else "No accounts found.".
QString chartEmptyText(const QString& query);
QString accountDeleteSentence(const ApiChartAccount& account);
QString accountDeletedText(const ApiChartAccount& account);

struct AccountInput {
    QString code; // as typed
    QString name;
    QString accountType; // empty: not sent (an account that came without one keeps it so)
    QString description;
    QString parentId; // empty: no parent
    std::optional<bool> isActive; // only when editing
};
// "Required" for a blank (trimmed) text, else empty.
QString requiredError(const QString& text);
// Keys in the order the service reads them; "description" always, the parent only when chosen,
// the type only when there is one.
Json accountBody(const AccountInput& input);
// The service's message, else "Failed to save account.".
QString accountSaveFailureText(const std::exception_ptr& failure);

} // namespace orv::accounts
