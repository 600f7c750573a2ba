#pragma once
// The rules of the journal entries tab without its widgets: the status filter, the list's texts,
// the entry's lines and totals, and the checks and body of a new entry.
#include "core/json.h"
#include "models/accounting_models.h"
#include "widgets/cell_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::accounts {

struct EntryStatusItem {
    QString label;
    QString value; // empty: every status
};
const std::vector<EntryStatusItem>& entryStatusItems();

QString entryCountText(std::int64_t count);
// "No voided entries." under a filter, else "No journal entries yet.".
QString entryEmptyText(const QString& filter);
// The entry date as the server wrote it in "d MMM yyyy"; a text that does not read as a date
// shows as received, an empty one as "—".
QString entryDateText(const QString& entryDate);
QString entryMemoText(const QString& memo);
// Green only for exactly "posted"; any other status red.
PillLook entryStatusLook(const QString& status);
bool isVoidable(const ApiJournalEntry& entry);

// "code — name" when the line carries its account, else the bare account id.
QString lineAccountText(const ApiJournalEntryLine& line);
// The amount in money format when above 0, else blank.
QString amountCellText(double amount);
struct EntryTotals {
    double debit = 0;
    double credit = 0;
};
EntryTotals entryTotals(const std::vector<ApiJournalEntryLine>& lines);

// One line of the new-entry form as typed.
struct EntryFormLine {
    QString accountId;
    bool debit = true;
    QString amountText;
    QString description;
};

inline const QString kRequired = QStringLiteral("Required");
inline const QString kInvalid = QStringLiteral("Invalid");
inline const QString kTooFewLines = QStringLiteral("At least 2 valid lines are required.");
inline const QString kTotalsTooLarge = QStringLiteral("The debits or credits add up to more than can be posted.");
inline const QString kEntryPostFailed = QStringLiteral("Failed to post journal entry.");
inline const QString kEntryPosted = QStringLiteral("Journal entry posted");
inline const QString kVoidFailedPrefix = QStringLiteral("Failed to void journal entry: ");
inline const QString kVoidTitle = QStringLiteral("Void Journal Entry");
inline const QString kVoidSentence = QStringLiteral(
    "This will post a reversing entry and mark this entry as voided. This cannot be undone.");

// The field checks: "Required" for an empty date or account, "Invalid" for an amount that is not
// a plain decimal above 0.
std::optional<QString> entryDateError(const QString& date);
std::optional<QString> lineAccountError(const QString& accountId);
std::optional<QString> lineAmountError(const QString& amountText);

// What stops a post whose fields pass: fewer than two complete lines, sums of cents that do not
// fit 64 bits, or debits and credits more than a cent apart (compared in whole cents, read
// exactly from the typed text).
std::optional<QString> entryRefusal(const std::vector<EntryFormLine>& lines);
// The body of POST "/accounting/journal-entries": the complete lines only, memo and
// descriptions trimmed and sent only when typed.
Json entryBody(const QString& entryDate, const QString& memo, const std::vector<EntryFormLine>& lines);

} // namespace orv::accounts
