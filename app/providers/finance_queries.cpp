/*
 * Pairs each accounting, expense and report query with a request and a reply reader, and binds
 * them to the AuthNotifier in one constructor. Queries without an argument get a fixed
 * ServerRequest or a function of QueryRef, while families get a function that turns their argument
 * into a request. The sales, financial and top products reports read their period from
 * StateHolders while the request is built, so callers do not pass it in. Optional filters are left
 * out of a request when empty, not sent blank.
 */
#include "providers/finance_queries.h"

#include "providers/server_query.h"
#include "services/api_path.h"

#include <algorithm>

namespace orv {

namespace {

const QString kPage = QStringLiteral("page");
const QString kPer = QStringLiteral("per");
const QString kSearch = QStringLiteral("search");
const QString kAsOf = QStringLiteral("as_of");
const QString kStartDate = QStringLiteral("start_date");
const QString kEndDate = QStringLiteral("end_date");
const QString kPeriod = QStringLiteral("period");
const QString kCashierId = QStringLiteral("cashier_id");

// Three queries use this path and differ in page size, search and reader, so a change here moves
// them all.
const QString kAccountsPath = QStringLiteral("/accounting/accounts");

// Builds the request function shared by the trial balance and the balance sheet. The closure owns
// the path and copies it into each request, so it can be called for many dates; an empty date
// gives a request without as_of.
std::function<ServerRequest(const QString&)> asOf(QString path)
{
    return [path = std::move(path)](const QString& date) {
        ServerRequest r{path, {}};
        r.addIfNotEmpty(kAsOf, date);
        return r;
    };
}

// Inactive accounts are dropped after the reply is read, and the rest keep the server's order. If
// 200 accounts arrive and 30 are inactive, 170 remain; no second page is fetched to fill the gap.
std::vector<ApiGLAccount> readActiveAccounts(const Json& reply)
{
    auto accounts = listUnder<ApiGLAccount>("accounts")(reply);
    std::erase_if(accounts, [](const ApiGLAccount& a) { return !a.isActive; });
    return accounts;
}

// "period" from the report period, then "cashier_id" when one is chosen.
std::function<ServerRequest(QueryRef&)> periodReport(QString path, StateHolders& h)
{
    // The path is held by value but h by reference, so the StateHolders must outlive every query
    // built with this function.
    return [path = std::move(path), &h](QueryRef& ref) {
        ServerRequest r{path, {}};
        // Watching the holders through ref ties the query to them, so the request follows the
        // period and cashier chosen at that time.
        r.add(kPeriod, ref.watch(h.reportPeriodProvider)).addIfSet(kCashierId, ref.watch(h.reportCashierIdProvider));
        return r;
    };
}

} // namespace

// Members are initialised in the order the struct declares them, whatever the order written here,
// so keep the two lists alike when adding a query. Some closures keep h by reference, so it must
// outlive this object.
FinanceQueries::FinanceQueries(AuthNotifier& auth, StateHolders& h)
    : journalEntriesFamily(serverFamily<PageStatus, ApiJournalEntriesResponse>(
          auth,
          [](const PageStatus& a) {
              ServerRequest r{QStringLiteral("/accounting/journal-entries"), {}};
              // For page 3 and status "draft" this gives page=3, per=20, status=draft; an empty
              // status drops the last one.
              r.add(kPage, a.page).add(kPer, QStringLiteral("20")).addIfNotEmpty(QStringLiteral("status"), a.status);
              return r;
          },
          wholeReply<ApiJournalEntriesResponse>())),
      journalEntryDetailFamily(serverFamily<QString, ApiJournalEntry>(
          auth,
          [](const QString& id) {
              // The id becomes part of the path, so the parameter list stays empty.
              return ServerRequest{pathWithId(QStringLiteral("/accounting/journal-entries"), id), {}};
          },
          wholeReply<ApiJournalEntry>())),
      chartOfAccountsFamily(serverFamily<PageSearch, ApiChartAccountsResponse>(
          auth,
          [](const PageSearch& a) {
              // Reads the same endpoint as the two fixed 200-entry queries that follow, but in
              // pages of 20, and keeps the whole reply instead of the bare account list.
              ServerRequest r{kAccountsPath, {}};
              r.add(kPage, a.page).add(kPer, QStringLiteral("20")).addIfNotEmpty(kSearch, a.search);
              return r;
          },
          wholeReply<ApiChartAccountsResponse>())),
      allChartAccountsProvider(serverQuery<std::vector<ApiChartAccount>>(
          auth, ServerRequest{kAccountsPath, {{kPage, QStringLiteral("1")}, {kPer, QStringLiteral("200")}}},
          fieldOf(&ApiChartAccountsResponse::accounts))),
      glAccountsProvider(serverQuery<std::vector<ApiGLAccount>>(
          auth, ServerRequest{kAccountsPath, {{kPage, QStringLiteral("1")}, {kPer, QStringLiteral("200")}}},
          readActiveAccounts)),
      trialBalanceFamily(serverFamily<QString, ApiTrialBalance>(
          auth, asOf(QStringLiteral("/accounting/trial-balance")), wholeReply<ApiTrialBalance>())),
      profitAndLossFamily(serverFamily<DateRange, ApiProfitAndLoss>(
          auth,
          [](const DateRange& a) {
              ServerRequest r{QStringLiteral("/accounting/profit-and-loss"), {}};
              // Each end of the range is tested on its own: a range with just a start date sends
              // start_date and no end_date.
              r.addIfNotEmpty(kStartDate, a.startDate).addIfNotEmpty(kEndDate, a.endDate);
              return r;
          },
          wholeReply<ApiProfitAndLoss>())),
      balanceSheetFamily(serverFamily<QString, ApiBalanceSheet>(
          auth, asOf(QStringLiteral("/accounting/balance-sheet")), wholeReply<ApiBalanceSheet>())),
      expensesFamily(serverFamily<ExpensesQuery, ApiExpensesResponse>(
          auth,
          [](const ExpensesQuery& a) {
              ServerRequest r{QStringLiteral("/expenses"), {}};
              // The three filters are independent of each other. Page 2 with only the search
              // "fuel" sends page=2, per=20, search=fuel and neither date.
              r.add(kPage, a.page)
                  .add(kPer, QStringLiteral("20"))
                  .addIfNotEmpty(kSearch, a.search)
                  .addIfNotEmpty(kStartDate, a.startDate)
                  .addIfNotEmpty(kEndDate, a.endDate);
              return r;
          },
          wholeReply<ApiExpensesResponse>())),
      expenseTypesAllProvider(serverQuery<std::vector<ApiExpenseType>>(
          auth, ServerRequest{QStringLiteral("/expense-types"), {{kPage, QStringLiteral("1")}, {kPer, QStringLiteral("100")}}},
          fieldOf(&ApiExpenseTypesResponse::expenseTypes))),
      expenseTypesFamily(serverFamily<PageSearch, ApiExpenseTypesResponse>(
          auth,
          [](const PageSearch& a) {
              ServerRequest r{QStringLiteral("/expense-types"), {}};
              r.add(kPage, a.page).add(kPer, QStringLiteral("20")).addIfNotEmpty(kSearch, a.search);
              return r;
          },
          wholeReply<ApiExpenseTypesResponse>())),
      salesReportProvider(serverQuery<ApiSalesReport>(auth, periodReport(QStringLiteral("/reports/sales"), h),
                                                      wholeReply<ApiSalesReport>())),
      inventoryReportProvider(serverQuery<ApiInventoryReport>(auth, ServerRequest{QStringLiteral("/reports/inventory"), {}},
                                                              wholeReply<ApiInventoryReport>())),
      financialReportProvider(serverQuery<ApiFinancialReport>(
          auth, periodReport(QStringLiteral("/reports/financial"), h), wholeReply<ApiFinancialReport>())),
      topProductsReportProvider(serverQuery<ApiTopProductsReport>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/reports/top-products"), {}};
              // This report does not watch the cashier, unlike the sales and financial ones, so
              // choosing another cashier leaves its request unchanged.
              r.add(kPeriod, ref.watch(h.reportPeriodProvider)).add(QStringLiteral("limit"), QStringLiteral("20"));
              return r;
          },
          wholeReply<ApiTopProductsReport>()))
{
}

} // namespace orv
