/*
 * Builds ledger and expense records from server JSON by naming a reading kind and a default for
 * each field. Envelopes and nested records recurse through list<T>() and nested<T>() into the
 * fromJson of their parts, so one bad row fails the whole reply. Readings cast to void keep
 * nothing; they run so that a wrong type, or a missing required key, still fails.
 */
#include "models/accounting_models.h"

#include "core/json_kinds.h"

namespace orv {

using namespace kinds;

namespace {

// count and stored page count of a ledger envelope; "page" is never looked at.
struct LedgerPaging {
    std::int64_t count;
    std::int64_t totalPages;
};

// With no "pagination" and 7 items this gives count 7 and 1 page, as per falls back to 20; a sent
// count of 45 gives 3 pages.
LedgerPaging readLedgerPaging(const Json& j, std::size_t itemCount)
{
    auto p = pagination(j, itemCount, 20, false);
    return {p.count, pagesTruncated(p.count, p.per)};
}

} // namespace

ApiChartAccount ApiChartAccount::fromJson(const Json& j)
{
    // The values are matched to members by position. Several neighbours are QString, so swapping
    // two lines, or reordering the struct, would still compile and fill the wrong fields.
    return ApiChartAccount{
        requiredText(j, "id"),
        text(j, "code"),
        text(j, "name"),
        text(j, "account_type"),
        flag(j, "is_system", false),
        flag(j, "is_active", true),
        text(j, "description"),
        optText(j, "parent_account_id"),
    };
}

ApiGLAccount ApiGLAccount::fromJson(const Json& j)
{
    ApiGLAccount a{
        requiredText(j, "id"),
        text(j, "code"),
        text(j, "name"),
        flag(j, "is_active", true),
    };
    (void)optText(j, "account_type");
    return a;
}

ApiJournalEntryLine ApiJournalEntryLine::fromJson(const Json& j)
{
    // An absent "gl_account" leaves the optional empty, but one that is present must carry its own
    // "id". The line's "id" is required below although it is not stored.
    ApiJournalEntryLine line{
        text(j, "gl_account_id"),
        nested<ApiChartAccount>(j, "gl_account"),
        number(j, "debit"),
        number(j, "credit"),
        text(j, "description"),
    };
    (void)requiredText(j, "id");
    return line;
}

ApiJournalEntry ApiJournalEntry::fromJson(const Json& j)
{
    // "entry_date" is read as plain text, so a malformed date does not fail here. Absent "lines"
    // give an entry with an empty list.
    ApiJournalEntry e{
        requiredText(j, "id"),
        text(j, "entry_date"),
        text(j, "memo"),
        text(j, "source_type"),
        text(j, "status"),
        list<ApiJournalEntryLine>(j, "lines"),
    };
    (void)optText(j, "source_id");
    (void)optText(j, "reversed_entry_id");
    (void)optText(j, "created_at");
    return e;
}

ApiTrialBalanceRow ApiTrialBalanceRow::fromJson(const Json& j)
{
    // No key is required in a row: an empty object reads as blank texts with zero debit and
    // credit.
    ApiTrialBalanceRow r{
        text(j, "code"),
        text(j, "name"),
        text(j, "account_type"),
        number(j, "debit"),
        number(j, "credit"),
    };
    (void)optText(j, "gl_account_id");
    return r;
}

ApiTrialBalance ApiTrialBalance::fromJson(const Json& j)
{
    // Totals and the balance flag are taken as sent, not worked out from the rows; an absent
    // "is_balanced" reads as not balanced.
    ApiTrialBalance t{
        list<ApiTrialBalanceRow>(j, "rows"),
        number(j, "total_debit"),
        number(j, "total_credit"),
        flag(j, "is_balanced", false),
    };
    (void)optText(j, "as_of");
    return t;
}

ApiPLSectionRow ApiPLSectionRow::fromJson(const Json& j)
{
    ApiPLSectionRow r{text(j, "code"), text(j, "name"), number(j, "amount")};
    (void)optText(j, "gl_account_id");
    return r;
}

ApiProfitAndLoss ApiProfitAndLoss::fromJson(const Json& j)
{
    // "net_income" is not derived either: total revenue 100 and total expenses 40 without it give
    // 0, not 60.
    ApiProfitAndLoss p{
        list<ApiPLSectionRow>(j, "revenue"),
        number(j, "total_revenue"),
        list<ApiPLSectionRow>(j, "expenses"),
        number(j, "total_expenses"),
        number(j, "net_income"),
    };
    (void)optText(j, "from");
    (void)optText(j, "to");
    return p;
}

ApiBalanceSheetRow ApiBalanceSheetRow::fromJson(const Json& j)
{
    // Same form as a profit-and-loss row.
    const ApiPLSectionRow r = ApiPLSectionRow::fromJson(j);
    // Going through the other row type also applies its type check of "gl_account_id".
    return ApiBalanceSheetRow{r.code, r.name, r.amount};
}

ApiBalanceSheet ApiBalanceSheet::fromJson(const Json& j)
{
    // "net_income" comes between the equity rows and "total_equity" because the struct declares it
    // there; the doubles around it would accept a wrong order silently.
    ApiBalanceSheet b{
        list<ApiBalanceSheetRow>(j, "assets"),
        number(j, "total_assets"),
        list<ApiBalanceSheetRow>(j, "liabilities"),
        number(j, "total_liabilities"),
        list<ApiBalanceSheetRow>(j, "equity"),
        number(j, "net_income"),
        number(j, "total_equity"),
        number(j, "total_liabilities_and_equity"),
        flag(j, "is_balanced", false),
    };
    (void)optText(j, "as_of");
    return b;
}

ApiExpenseTypeEmbed ApiExpenseTypeEmbed::fromJson(const Json& j)
{
    // Only the name is kept, yet an embedded type without an "id" fails the expense that holds it.
    ApiExpenseTypeEmbed e{text(j, "name")};
    (void)requiredText(j, "id");
    return e;
}

ApiExpenseAttachment ApiExpenseAttachment::fromJson(const Json& j)
{
    (void)requiredText(j, "id");
    (void)optText(j, "url");
    return {};
}

ApiExpense ApiExpense::fromJson(const Json& j)
{
    // "description" and "merchant_name" stay optional, so absent can be told from an empty string;
    // the text() fields turn absent into empty.
    ApiExpense e{
        requiredText(j, "id"),
        text(j, "expense_type_id"),
        nested<ApiExpenseTypeEmbed>(j, "expense_type"),
        number(j, "amount"),
        optText(j, "description"),
        optText(j, "merchant_name"),
        text(j, "expense_date"),
        nested<ApiGLAccount>(j, "paid_from_account"),
    };
    (void)nested<ApiExpenseAttachment>(j, "attachment");
    (void)optText(j, "paid_from_account_id");
    (void)optText(j, "created_at");
    return e;
}

ApiExpenseType ApiExpenseType::fromJson(const Json& j)
{
    // Here an absent "description" becomes an empty string, unlike in ApiExpense.
    ApiExpenseType t{requiredText(j, "id"), text(j, "name"), text(j, "description")};
    (void)optText(j, "created_at");
    return t;
}

ApiJournalEntriesResponse ApiJournalEntriesResponse::fromJson(const Json& j)
{
    // The list is read into a local first: its size is the fallback count, and must be taken
    // before the list is moved into the result.
    auto items = list<ApiJournalEntry>(j, "journal_entries");
    auto paging = readLedgerPaging(j, items.size());
    return {std::move(items), paging.count, paging.totalPages};
}

ApiExpensesResponse ApiExpensesResponse::fromJson(const Json& j)
{
    auto items = list<ApiExpense>(j, "expenses");
    auto paging = readLedgerPaging(j, items.size());
    return {std::move(items), paging.count, paging.totalPages};
}

ApiChartAccountsResponse ApiChartAccountsResponse::fromJson(const Json& j)
{
    auto items = list<ApiChartAccount>(j, "accounts");
    auto paging = readLedgerPaging(j, items.size());
    // The count serves only to work out the pages; this envelope does not keep it.
    return {std::move(items), paging.totalPages};
}

ApiExpenseTypesResponse ApiExpenseTypesResponse::fromJson(const Json& j)
{
    auto items = list<ApiExpenseType>(j, "expense_types");
    auto paging = readLedgerPaging(j, items.size());
    return {std::move(items), paging.totalPages};
}

} // namespace orv
