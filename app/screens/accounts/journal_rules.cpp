/*
 * Words, classifies and checks journal entries in free functions that change no shared state. For
 * a new entry, the field checks look at one value at a time, entryRefusal() then judges the lines
 * together, and entryBody() builds the JSON to send. The last two both pass over lines that fail
 * complete(), so a line left out of the balance is left out of the body as well.
 */
#include "screens/accounts/journal_rules.h"

#include "core/decimal.h"
#include "core/formatting.h"
#include "widgets/finance_kit.h"

namespace orv::accounts {

namespace {

// The amount of a line that counts: a parsed amount above 0, else none.
std::optional<double> positiveAmount(const QString& text)
{
    const std::optional<double> value = decimal::parse(text.trimmed());
    // Written as a negated comparison so that a NaN would be refused along with 0 and negative
    // amounts.
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

// A line with an account but no amount, or the reverse, is incomplete; it is skipped by the
// callers below, not reported.
bool complete(const EntryFormLine& line) { return !line.accountId.isEmpty() && positiveAmount(line.amountText); }

} // namespace

const std::vector<EntryStatusItem>& entryStatusItems()
{
    static const std::vector<EntryStatusItem> items{
        {QStringLiteral("All Entries"), QString()},
        {QStringLiteral("Posted"), QStringLiteral("posted")},
        {QStringLiteral("Voided"), QStringLiteral("voided")},
    };
    return items;
}

QString entryCountText(std::int64_t count) { return QString::number(count) + QStringLiteral(" entries"); }

QString entryEmptyText(const QString& filter)
{
    if (filter.isEmpty())
        return QStringLiteral("No journal entries yet.");
    return QStringLiteral("No ") + filter + QStringLiteral(" entries.");
}

QString entryDateText(const QString& entryDate)
{
    return format::asParsed(std::optional<QString>(entryDate), format::AsParsed::DayMonthYear);
}

QString entryMemoText(const QString& memo) { return memo.isEmpty() ? format::kMissing : memo; }

PillLook entryStatusLook(const QString& status)
{
    if (status == QLatin1String("posted"))
        return finance::roundPill(status, QColor(0xF0, 0xFD, 0xF4), QColor(0x16, 0x65, 0x34));
    return finance::roundPill(status, QColor(0xFE, 0xF2, 0xF2), finance::kRed);
}

bool isVoidable(const ApiJournalEntry& entry) { return entry.status == QLatin1String("posted"); }

QString lineAccountText(const ApiJournalEntryLine& line)
{
    if (line.glAccount)
        return line.glAccount->code + QStringLiteral(" — ") + line.glAccount->name;
    return line.glAccountId;
}

QString amountCellText(double amount) { return amount > 0 ? format::money(amount) : QString(); }

// Adds as doubles, unlike entryRefusal(), which balances in whole cents; no lines give 0 and 0.
EntryTotals entryTotals(const std::vector<ApiJournalEntryLine>& lines)
{
    EntryTotals t;
    for (const ApiJournalEntryLine& line : lines) {
        t.debit += line.debit;
        t.credit += line.credit;
    }
    return t;
}

std::optional<QString> entryDateError(const QString& date)
{
    return date.trimmed().isEmpty() ? std::optional<QString>(kRequired) : std::nullopt;
}

std::optional<QString> lineAccountError(const QString& accountId)
{
    return accountId.isEmpty() ? std::optional<QString>(kRequired) : std::nullopt;
}

std::optional<QString> lineAmountError(const QString& amountText)
{
    return positiveAmount(amountText) ? std::nullopt : std::optional<QString>(kInvalid);
}

std::optional<QString> entryRefusal(const std::vector<EntryFormLine>& lines)
{
    // Each amount read from its text straight into cents, so 15 whole digits balance exactly.
    std::optional<std::int64_t> debitCents = 0, creditCents = 0;
    int counted = 0;
    for (const EntryFormLine& line : lines) {
        if (!complete(line))
            continue;
        ++counted;
        std::optional<std::int64_t>& sum = line.debit ? debitCents : creditCents;
        const std::optional<std::int64_t> cents = decimal::parseCents(line.amountText);
        // An amount that cannot be read in cents, or a sum that overflows, empties its side, and
        // the side stays empty for the rest of the loop because sum is tested first.
        sum = sum && cents ? decimal::addCents(*sum, *cents) : std::nullopt;
    }
    // Tested before the sums, so an entry with a single huge line is told about the missing line,
    // not the size.
    if (counted < 2)
        return kTooFewLines;
    const std::optional<std::int64_t> difference =
        debitCents && creditCents ? decimal::addCents(*debitCents, -*creditCents) : std::nullopt;
    if (!difference)
        return kTotalsTooLarge;
    // One cent apart still passes: debits of 100.00 and credits of 99.99 are 10000 and 9999, a
    // difference of 1, while credits of 99.98 leave 2 and are refused.
    if (*difference > 1 || *difference < -1)
        return QStringLiteral("Entry is not balanced. Debits: ") + format::moneyCents(*debitCents) +
               QStringLiteral(", Credits: ") + format::moneyCents(*creditCents);
    return std::nullopt;
}

Json entryBody(const QString& entryDate, const QString& memo, const std::vector<EntryFormLine>& lines)
{
    Json out = Json::object();
    out["entry_date"] = entryDate.trimmed().toStdString();
    if (!memo.isEmpty())
        out["memo"] = memo.trimmed().toStdString();
    Json rows = Json::array();
    for (const EntryFormLine& line : lines) {
        if (!complete(line))
            continue;
        Json row = Json::object();
        row["gl_account_id"] = line.accountId.toStdString();
        // complete() has just shown the amount to be there, so the dereference holds. A credit of
        // 250 is written under "credit", with no "debit" key in the row.
        row[line.debit ? "debit" : "credit"] = *positiveAmount(line.amountText);
        if (!line.description.isEmpty())
            row["description"] = line.description.trimmed().toStdString();
        rows.push_back(std::move(row));
    }
    out["lines"] = std::move(rows);
    return out;
}

} // namespace orv::accounts
