#pragma once
// The general ledger (accounts, journal entries, trial balance, profit and loss, balance sheet)
// and expenses with their types. Unlike most records, these require their "id".
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

// An account of the chart of accounts; also the account nested in a journal line.
struct ApiChartAccount {
    QString id;
    QString code;
    QString name;
    QString accountType;
    bool isSystem = false;
    bool isActive = true;
    QString description;
    std::optional<QString> parentAccountId;

    static ApiChartAccount fromJson(const Json& j);

    bool operator==(const ApiChartAccount&) const = default;
};

// A ledger account as offered in pick lists.
struct ApiGLAccount {
    QString id;
    QString code;
    QString name;
    bool isActive = true;

    static ApiGLAccount fromJson(const Json& j);

    bool operator==(const ApiGLAccount&) const = default;
};

struct ApiJournalEntryLine {
    QString glAccountId;
    std::optional<ApiChartAccount> glAccount;
    double debit = 0;
    double credit = 0;
    QString description;

    static ApiJournalEntryLine fromJson(const Json& j);

    bool operator==(const ApiJournalEntryLine&) const = default;
};

struct ApiJournalEntry {
    QString id;
    QString entryDate; // kept as the server wrote it
    QString memo;
    QString sourceType;
    QString status;
    std::vector<ApiJournalEntryLine> lines;

    static ApiJournalEntry fromJson(const Json& j);

    bool operator==(const ApiJournalEntry&) const = default;
};

struct ApiTrialBalanceRow {
    QString code;
    QString name;
    QString accountType;
    double debit = 0;
    double credit = 0;

    static ApiTrialBalanceRow fromJson(const Json& j);

    bool operator==(const ApiTrialBalanceRow&) const = default;
};

struct ApiTrialBalance {
    std::vector<ApiTrialBalanceRow> rows;
    double totalDebit = 0;
    double totalCredit = 0;
    bool isBalanced = false;

    static ApiTrialBalance fromJson(const Json& j);

    bool operator==(const ApiTrialBalance&) const = default;
};

// A row of a profit-and-loss section.
struct ApiPLSectionRow {
    QString code;
    QString name;
    double amount = 0;

    static ApiPLSectionRow fromJson(const Json& j);

    bool operator==(const ApiPLSectionRow&) const = default;
};

struct ApiProfitAndLoss {
    std::vector<ApiPLSectionRow> revenue;
    double totalRevenue = 0;
    std::vector<ApiPLSectionRow> expenses;
    double totalExpenses = 0;
    double netIncome = 0;

    static ApiProfitAndLoss fromJson(const Json& j);

    bool operator==(const ApiProfitAndLoss&) const = default;
};

// A row of a balance-sheet section.
struct ApiBalanceSheetRow {
    QString code;
    QString name;
    double amount = 0;

    static ApiBalanceSheetRow fromJson(const Json& j);

    bool operator==(const ApiBalanceSheetRow&) const = default;
};

struct ApiBalanceSheet {
    std::vector<ApiBalanceSheetRow> assets;
    double totalAssets = 0;
    std::vector<ApiBalanceSheetRow> liabilities;
    double totalLiabilities = 0;
    std::vector<ApiBalanceSheetRow> equity;
    double netIncome = 0;
    double totalEquity = 0;
    double totalLiabilitiesAndEquity = 0;
    bool isBalanced = false;

    static ApiBalanceSheet fromJson(const Json& j);

    bool operator==(const ApiBalanceSheet&) const = default;
};

// The expense type as embedded in an expense.
struct ApiExpenseTypeEmbed {
    QString name;

    static ApiExpenseTypeEmbed fromJson(const Json& j);

    bool operator==(const ApiExpenseTypeEmbed&) const = default;
};

// An expense's attachment: checked while reading, nothing of it is kept.
struct ApiExpenseAttachment {
    static ApiExpenseAttachment fromJson(const Json& j);

    bool operator==(const ApiExpenseAttachment&) const = default;
};

struct ApiExpense {
    QString id;
    QString expenseTypeId;
    std::optional<ApiExpenseTypeEmbed> expenseType;
    double amount = 0;
    std::optional<QString> description;
    std::optional<QString> merchantName;
    QString expenseDate; // kept as the server wrote it
    std::optional<ApiGLAccount> paidFromAccount;

    static ApiExpense fromJson(const Json& j);

    bool operator==(const ApiExpense&) const = default;
};

struct ApiExpenseType {
    QString id;
    QString name;
    QString description;

    static ApiExpenseType fromJson(const Json& j);

    bool operator==(const ApiExpenseType&) const = default;
};

// The four ledger envelopes keep the page count worked out at reading:
// ceil(count / per), 0 for no items, 1 when per is below 1.
struct ApiJournalEntriesResponse {
    std::vector<ApiJournalEntry> journalEntries;
    std::int64_t count = 0;
    std::int64_t totalPages = 0;

    static ApiJournalEntriesResponse fromJson(const Json& j);

    bool operator==(const ApiJournalEntriesResponse&) const = default;
};

struct ApiExpensesResponse {
    std::vector<ApiExpense> expenses;
    std::int64_t count = 0;
    std::int64_t totalPages = 0;

    static ApiExpensesResponse fromJson(const Json& j);

    bool operator==(const ApiExpensesResponse&) const = default;
};

struct ApiChartAccountsResponse {
    std::vector<ApiChartAccount> accounts;
    std::int64_t totalPages = 0;

    static ApiChartAccountsResponse fromJson(const Json& j);

    bool operator==(const ApiChartAccountsResponse&) const = default;
};

struct ApiExpenseTypesResponse {
    std::vector<ApiExpenseType> expenseTypes;
    std::int64_t totalPages = 0;

    static ApiExpenseTypesResponse fromJson(const Json& j);

    bool operator==(const ApiExpenseTypesResponse&) const = default;
};

} // namespace orv
