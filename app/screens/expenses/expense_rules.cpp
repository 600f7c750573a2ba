/*
 * Holds the rules of the expense screens that need no widget: checking typed amounts, building
 * request bodies, converting dates, wording messages and summing expenses by type. The functions
 * keep no state and work only on their arguments. Amount text passes amountError() before it goes
 * into a body, and an edited date passes editDay() on its way into the form and editDate() on its
 * way out. For the summary, groupByType() supplies sorted totals, whose first entry is the largest
 * that barFraction() needs.
 */
#include "screens/expenses/expense_rules.h"

#include "core/decimal.h"
#include "core/formatting.h"
#include "services/api_exception.h"

#include <QDateTime>

#include <algorithm>

namespace orv::expenses {

// No value means the text is accepted. Blank text gives "Required"; text that doesn't parse, zero
// and negative amounts give the caller's own message.
std::optional<QString> amountError(const QString& text, const QString& invalidText)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Required");
    const auto value = decimal::parse(trimmed);
    if (!value || *value <= 0)
        return invalidText;
    return std::nullopt;
}

namespace {

// Text that doesn't parse becomes 0 without any error, so amountError() has to be consulted before
// a body is built.
double amountOf(const QString& text) { return decimal::parse(text.trimmed()).value_or(0); }

} // namespace

// The optional texts are left out of the body when empty, so a new expense carries only the keys
// that were filled in.
Json newExpenseBody(const QString& typeId, const QString& amountText, const QString& accountId,
                    const QString& merchant, const QString& description, const QString& date)
{
    Json body = Json::object();
    body["expense_type_id"] = typeId.toStdString();
    body["amount"] = amountOf(amountText);
    body["paid_from_account_id"] = accountId.toStdString();
    if (!merchant.isEmpty())
        body["merchant_name"] = merchant.trimmed().toStdString();
    if (!description.isEmpty())
        body["description"] = description.trimmed().toStdString();
    if (!date.isEmpty())
        body["expense_date"] = date.trimmed().toStdString();
    return body;
}

// Unlike newExpenseBody(), every key is sent even when empty, so a merchant or note the user has
// cleared goes out as an empty text instead of being left out. The date is not trimmed, which lets
// a stamp kept by editDate() go back exactly as received.
Json editBody(const QString& typeId, const QString& amountText, const QString& merchant,
              const QString& description, const QString& date)
{
    Json body = Json::object();
    body["expense_type_id"] = typeId.toStdString();
    body["amount"] = amountOf(amountText);
    body["merchant_name"] = merchant.trimmed().toStdString();
    body["description"] = description.trimmed().toStdString();
    body["expense_date"] = date.toStdString();
    return body;
}

// Takes the day as written, with no time zone shift: "2024-03-05T23:30:00Z" gives 5 March
// everywhere. Something after the tenth character is accepted only if it starts with T, t or a
// space, so "2024-03-051" gives no day. The length is tested first, which keeps at(10) in range.
std::optional<QDate> editDay(const QString& expenseDate)
{
    const bool dayThenTime = expenseDate.size() == 10 ||
                             (expenseDate.size() > 10 && QStringLiteral("Tt ").contains(expenseDate.at(10)));
    const QDate day = dayThenTime ? QDate::fromString(expenseDate.left(10), kDateFormat) : QDate();
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// If "2024-03-05T22:15:00Z" was received and the field still shows 5 March, the whole stamp is
// returned and its time survives. Moving to 6 March gives "2024-03-06", and clearing the field
// gives an empty text. A received date that can't be read matches an empty field, so it too is
// returned untouched.
QString editDate(const QString& received, const std::optional<QDate>& shown)
{
    if (shown == editDay(received))
        return received;
    return shown ? shown->toString(kDateFormat) : QString();
}

QString accountText(const ApiGLAccount& account) { return account.code + QStringLiteral(" — ") + account.name; }

QString accountText(const std::optional<ApiGLAccount>& account)
{
    return account ? accountText(*account) : QStringLiteral("—");
}

QString editAmountText(double amount) { return QString::number(amount, 'f', 2); }

QString datePart(const QString& dateTime)
{
    const qsizetype t = dateTime.indexOf(QLatin1Char('T'));
    return t < 0 ? dateTime : dateTime.left(t);
}

// Read as the journal list reads its dates, so one stamp shows the same day on both lists.
QString listDate(const QString& dateTime)
{
    return format::asParsed(std::optional<QString>(dateTime), format::AsParsed::DayMonthYear);
}

QString countText(std::int64_t count) { return QString::number(count) + QStringLiteral(" expenses"); }

QString emptyText(bool filtered)
{
    return filtered ? QStringLiteral("No expenses match the current filters.") : QStringLiteral("No expenses recorded yet.");
}

QString deleteQuestion(double amount)
{
    return QStringLiteral("Delete expense of ") + format::money(amount) + QStringLiteral("? This cannot be undone.");
}

QString typeNameError(const QString& name)
{
    return name.trimmed().isEmpty() ? QStringLiteral("Name is required") : QString();
}

Json typeBody(const QString& name, const QString& description)
{
    Json body = Json::object();
    body["name"] = name.trimmed().toStdString();
    body["description"] = description.trimmed().toStdString();
    return body;
}

QString typesEmptyText(const QString& search)
{
    if (search.isEmpty())
        return QStringLiteral("No expense types found.");
    return QStringLiteral("No results for \"") + search + QLatin1Char('"');
}

QString saveFailureText(const std::exception_ptr& failure, const QString& fallback)
{
    return apiMessageOr(failure, fallback);
}

QDate monthStart(QDate day) { return QDate(day.year(), day.month(), 1); }

// Groups by name, not by id, so two types with the same name share one row, and expenses without a
// type fall under "Uncategorized". Travel 40, Meals 25 and Travel 10 become Travel 50 and Meals
// 25.
std::vector<TypeTotal> groupByType(const std::vector<ApiExpense>& expenses)
{
    std::vector<TypeTotal> groups;
    for (const ApiExpense& e : expenses) {
        const QString name = e.expenseType ? e.expenseType->name : QStringLiteral("Uncategorized");
        auto it = std::find_if(groups.begin(), groups.end(), [&](const TypeTotal& g) { return g.name == name; });
        if (it == groups.end())
            groups.push_back({name, e.amount});
        else
            it->total += e.amount;
    }
    // The stable sort leaves types with equal totals in the order they were first met, so the same
    // list always gives the same rows.
    std::stable_sort(groups.begin(), groups.end(), [](const TypeTotal& a, const TypeTotal& b) { return a.total > b.total; });
    return groups;
}

double barFraction(double total, double largest)
{
    // Written as a negation so that NaN ends here too, along with zero and negative values, before
    // the division. Otherwise 30 of 120 gives 0.25, and a negative total is clamped to 0.
    if (!(largest > 0))
        return 0;
    return std::clamp(total / largest, 0.0, 1.0);
}

QString summaryLine(std::int64_t expenses, std::int64_t groups)
{
    return QString::number(expenses) + QStringLiteral(" expenses in ") + QString::number(groups) + QStringLiteral(" categories");
}

double totalOf(const std::vector<ApiExpense>& expenses)
{
    double total = 0;
    for (const ApiExpense& e : expenses)
        total += e.amount;
    return total;
}

QString cappedText(std::int64_t read, std::int64_t count)
{
    // Empty text tells showSummary() to hide the line. With 200 read of 450 the line names both
    // numbers.
    if (count <= read)
        return {};
    return QStringLiteral("Summary of the first ") + QString::number(read) + QStringLiteral(" of ") + QString::number(count) +
           QStringLiteral(" expenses.");
}

} // namespace orv::expenses
