#pragma once
// The rules of the expense tabs, apart from their widgets: the amount check, the bodies sent,
// the texts the list shows, and the summary's groups and bars.
#include "core/json.h"
#include "models/accounting_models.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace orv::expenses {

inline const QString kRecorded = QStringLiteral("Expense recorded");
inline const QString kRecordFailed = QStringLiteral("Failed to record expense.");
inline const QString kUpdated = QStringLiteral("Expense updated");
inline const QString kUpdateFailed = QStringLiteral("Failed to update expense.");
inline const QString kDeleted = QStringLiteral("Expense deleted");
inline const QString kPickType = QStringLiteral("Please select an expense type.");
inline const QString kPickAccount = QStringLiteral("Please select which account this expense was paid from.");
inline const QString kNewAmountInvalid = QStringLiteral("Enter a valid amount > 0");
inline const QString kEditAmountInvalid = QStringLiteral("Must be > 0");
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// "Required" for a text empty after trimming; invalidText when it is no strict decimal above 0.
std::optional<QString> amountError(const QString& text, const QString& invalidText);

// The new expense: type, amount and account always; merchant, description and date only when
// their text is not empty, then trimmed (so blanks alone send an empty text).
Json newExpenseBody(const QString& typeId, const QString& amountText, const QString& accountId,
                    const QString& merchant, const QString& description, const QString& date);
// An update sends all five keys, the texts trimmed (an empty text clears the value) and the date
// as given (see editDate). Never the account.
Json editBody(const QString& typeId, const QString& amountText, const QString& merchant,
              const QString& description, const QString& date);
// The day the edit form's date field starts with: the leading "yyyy-MM-dd" of the expense date
// when nothing or a time follows it ("2026-12-05 10:00:00", "2026-03-05T10:30:00Z"); none for an
// empty date or one in another form.
std::optional<QDate> editDay(const QString& expenseDate);
// The "expense_date" of an update: the server's text as it came while the field still shows the
// day it started with (none included), else the day shown as "yyyy-MM-dd".
QString editDate(const QString& received, const std::optional<QDate>& shown);

// "code — name"; "—" for none.
QString accountText(const std::optional<ApiGLAccount>& account);
QString accountText(const ApiGLAccount& account);
// The amount as the edit field starts: exactly two decimals.
QString editAmountText(double amount);
// The part of a date-time before the first "T".
QString datePart(const QString& dateTime);
// The list's date: "d MMM yyyy" of the stamp as read, a zoned one in UTC and never in local time
// (as the journal list); "—" when empty; unchanged when it does not read as a date-time.
QString listDate(const QString& dateTime);
QString countText(std::int64_t count);
QString emptyText(bool filtered);
QString deleteQuestion(double amount);

// Expense types.
inline const QString kTypeAdded = QStringLiteral("Expense type added");
inline const QString kTypeUpdated = QStringLiteral("Expense type updated");
inline const QString kTypeSaveFailed = QStringLiteral("Failed to save expense type.");
// "Name is required" for a name empty after trimming; empty when it will do.
QString typeNameError(const QString& name);
// Both keys always, trimmed: an empty description is how an edit removes it.
Json typeBody(const QString& name, const QString& description);
QString typesEmptyText(const QString& search);
// A refusal by the service gives its message, any other failure the fixed sentence.
QString saveFailureText(const std::exception_ptr& failure, const QString& fallback);

// The first of the month of day.
QDate monthStart(QDate day);

struct TypeTotal {
    QString name;
    double total = 0;
    bool operator==(const TypeTotal&) const = default;
};
// Sums by the embedded type's name ("Uncategorized" without a type), in first-seen order, then
// sorted by total, largest first; ties keep their order.
std::vector<TypeTotal> groupByType(const std::vector<ApiExpense>& expenses);
// The bar's share of the track: total ÷ largest in 0..1; 0 when largest is not above 0.
double barFraction(double total, double largest);

// "<n> expenses in <g> categories" (no singular forms).
QString summaryLine(std::int64_t expenses, std::int64_t groups);
// The sum of every amount, in the order given.
double totalOf(const std::vector<ApiExpense>& expenses);

// The summary reads at most this many pages of the period.
inline constexpr int kSummaryMaxPages = 50;
inline constexpr int kSummaryPageSize = 20;
// The grey line when the period holds more than the summary read; empty otherwise.
QString cappedText(std::int64_t read, std::int64_t count);

} // namespace orv::expenses
