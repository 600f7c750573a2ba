/*
 * Declares one query object for each view of the finance endpoints, all built together by the
 * constructor. A plain Query has a single result, while a QueryFamily has one for each argument,
 * such as a page with its search. The report queries refer back to the StateHolders passed in, so
 * those must outlive this struct.
 */
#pragma once
// The cached queries of accounting, expenses and reports.
#include "models/api_models.h"
#include "providers/auth_provider.h"
#include "providers/query_args.h"
#include "providers/state_holders.h"
#include "state/query.h"
#include "state/query_family.h"

#include <QString>

#include <vector>

namespace orv {

struct FinanceQueries {
    FinanceQueries(AuthNotifier& auth, StateHolders& holders);

    QueryFamily<PageStatus, ApiJournalEntriesResponse> journalEntriesFamily;
    QueryFamily<QString, ApiJournalEntry> journalEntryDetailFamily; // by entry id
    QueryFamily<PageSearch, ApiChartAccountsResponse> chartOfAccountsFamily;
    // Same endpoint as chartOfAccountsFamily, asked for as a single page of 200 and reduced to the
    // account list.
    Query<std::vector<ApiChartAccount>> allChartAccountsProvider;
    Query<std::vector<ApiGLAccount>> glAccountsProvider; // active accounts only
    QueryFamily<QString, ApiTrialBalance> trialBalanceFamily; // by as-of date
    QueryFamily<DateRange, ApiProfitAndLoss> profitAndLossFamily;
    QueryFamily<QString, ApiBalanceSheet> balanceSheetFamily; // by as-of date
    QueryFamily<ExpensesQuery, ApiExpensesResponse> expensesFamily;
    Query<std::vector<ApiExpenseType>> expenseTypesAllProvider;
    QueryFamily<PageSearch, ApiExpenseTypesResponse> expenseTypesFamily;
    Query<ApiSalesReport> salesReportProvider;
    // Follows neither the report period nor the cashier: its request has no parameters.
    Query<ApiInventoryReport> inventoryReportProvider;
    Query<ApiFinancialReport> financialReportProvider;
    Query<ApiTopProductsReport> topProductsReportProvider;
};

} // namespace orv
