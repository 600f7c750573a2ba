/*
 * Turns accounts into the texts and pick-list entries the widgets show, and the form's input into
 * the JSON body to send. The functions keep no state and depend only on their arguments. A
 * parent's name can be found by scanning the list, which suits a single account, or through a hash
 * built once for many; both give the same answer.
 */
#include "screens/accounts/chart_rules.h"

#include "services/api_exception.h"

#include <QStringList>

namespace orv::accounts {

const std::vector<QString>& accountTypes()
{
    static const std::vector<QString> types{QStringLiteral("asset"), QStringLiteral("liability"), QStringLiteral("equity"),
                                            QStringLiteral("revenue"), QStringLiteral("expense")};
    return types;
}

// Only the first letter changes: "asset" becomes "Asset", and the rest stays as it came.
QString accountTypeLabel(const QString& type)
{
    if (type.isEmpty())
        return kDash;
    return type.left(1).toUpper() + type.mid(1);
}

QString cardAccessibleText(const ApiChartAccount& account, bool expanded)
{
    // Trimming drops the stray space when the code or the name is empty. A collapsed, inactive
    // asset reads "1220 Petty Cash, Inactive, Asset, collapsed".
    QStringList parts{QStringList{account.code, account.name}.join(QLatin1Char(' ')).trimmed()};
    if (account.isSystem)
        parts << QStringLiteral("System");
    if (!account.isActive)
        parts << QStringLiteral("Inactive");
    parts << accountTypeLabel(account.accountType) << (expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    return parts.join(QStringLiteral(", "));
}

// No value means the account has no parent; the dash means it names one that the list does not
// contain. If an id occurs twice, the first account wins.
std::optional<QString> parentName(const ApiChartAccount& account, const std::vector<ApiChartAccount>& all)
{
    if (!account.parentAccountId)
        return std::nullopt;
    for (const ApiChartAccount& a : all)
        if (a.id == *account.parentAccountId)
            return a.name;
    return kDash;
}

QHash<QString, QString> accountNamesById(const std::vector<ApiChartAccount>& all)
{
    QHash<QString, QString> names;
    names.reserve(qsizetype(all.size()));
    // The first account of an id names it, as a search from the front would.
    for (const ApiChartAccount& a : all)
        if (!names.contains(a.id))
            names.insert(a.id, a.name);
    return names;
}

std::optional<QString> parentName(const ApiChartAccount& account, const QHash<QString, QString>& names)
{
    if (!account.parentAccountId)
        return std::nullopt;
    const auto it = names.constFind(*account.parentAccountId);
    return it == names.cend() ? kDash : *it;
}

// The leading entry has an empty id, which is what AccountForm looks up for an account without a
// parent. Three accounts give four entries, or three when one of them is being edited.
std::vector<ParentItem> parentItems(const std::vector<ApiChartAccount>& all, const std::optional<QString>& editedId)
{
    std::vector<ParentItem> items{{QString(), kNoParentAccount}};
    items.reserve(all.size() + 1);
    for (const ApiChartAccount& a : all)
        if (!editedId || a.id != *editedId)
            items.push_back({a.id, a.code + QStringLiteral(" — ") + a.name});
    return items;
}

QString chartEmptyText(const QString& query)
{
    if (query.isEmpty())
        return QStringLiteral("No accounts found.");
    return QStringLiteral("No results for \"") + query + QStringLiteral("\"");
}

QString accountDeleteSentence(const ApiChartAccount& account)
{
    return QStringLiteral("Delete \"") + account.code + QStringLiteral(" — ") + account.name +
           QStringLiteral("\"? This cannot be undone.");
}

QString accountDeletedText(const ApiChartAccount& account) { return account.name + QStringLiteral(" deleted"); }

// Trims as accountBody() does, so a text of spaces counts as blank here and a field that passes is
// not sent empty.
QString requiredError(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("Required") : QString(); }

Json accountBody(const AccountInput& input)
{
    Json j = Json::object();
    j["code"] = input.code.trimmed().toStdString();
    j["name"] = input.name.trimmed().toStdString();
    if (!input.accountType.isEmpty())
        j["account_type"] = input.accountType.toStdString();
    j["description"] = input.description.trimmed().toStdString();
    // Without a parent the key is left out; no null or empty string is sent.
    if (!input.parentId.isEmpty())
        j["parent_account_id"] = input.parentId.toStdString();
    // Tests whether a status is present, not whether it is true, so an account set to inactive
    // still sends false.
    if (input.isActive)
        j["is_active"] = *input.isActive;
    return j;
}

QString accountSaveFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kAccountSaveFailed);
}

} // namespace orv::accounts
