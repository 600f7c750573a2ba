// Every cached server query: the path and raw query string the server receives, the
// conditional keys present and absent, and one field of the model it reads.
#include "provider_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

// One row of the table. The rows are brace lists filled in declaration order, and path and query
// have the same type, so swapping those two members would still compile while turning the meaning
// of the rows around.
struct QueryCase {
    // Goes to SCOPED_TRACE, so a failed check inside the shared loop names the row it came from.
    const char* name;
    // Runs on the freshly rebuilt root. A row that sets salesPageProvider to 3 here expects page=3
    // in its query string.
    std::function<void(AppState&)> setup;   // holders to set before the query starts
    // Returns text whatever the type of the field, so one expected column serves all rows. Numbers
    // pass through QString::number: a total of 41 is compared as "41".
    std::function<QString(AppState&)> read; // starts the query, returns one field of its model
    // Serves twice, as the route the server answers and as the path the recorded request must
    // have. Percent-encoding stays in place, so the entry id a/b is expected as a%2Fb.
    std::string path;                       // as received, without the API prefix
    // Compared as one string, so the order of the keys counts as well as their values. A key may
    // also stand without "=": an empty status set on the quotations holder is sent as a bare
    // "status", while an untouched holder sends no such key.
    std::string query;                      // raw, as received; empty means no "?" at all
    // Holds just the few fields a row needs, so the rows also rely on the models accepting replies
    // in which other fields are absent.
    Json reply;
    QString expected;
};

// For rows that keep the holders as a new root has them. Their expected strings therefore show the
// defaults, such as page=1 for the sales list and period=month for the financial report.
const auto none = [](AppState&) {};
// Does the work of ProviderTest::valueOf, which is protected and so out of reach for the lambdas
// in cases(), as they do not belong to the fixture.
template <class T>
T fetch(const Query<T>& q)
{
    // Asking for the future starts the query, and await blocks until it has settled. A failed
    // query comes out as an exception here, which both tests below depend on.
    return await(q.future());
}

// Builds a reply with a single element under the given key: list("products", {{"id", "p-1"}})
// gives {"products":[{"id":"p-1"}]}. Json::array is spelled out because a bare brace list of
// string-led pairs is read as an object.
Json list(const char* key, const Json& first) { return Json{{key, Json::array({first})}}; }
// Turns a literal into a QString for arguments and expected values alike. Where a row needs the
// null string, it writes QString() or {} instead.
QString s(const char* text) { return QString::fromUtf8(text); }

// SetUp runs once per test and not once per row, so the table test has to renew the root, the
// routes and the request log itself.
class QueriesTable : public ProviderTest {};

// Builds the rows when the test body asks for them, after SetUp. Several rows share a path and
// differ only in arguments or reply, which works because the caller serves one row at a time.
std::vector<QueryCase> cases()
{
    // Shared by the sales list and recent sales rows, which both read the id.
    const Json sale = {{"id", "s-1"}, {"sale_number", 31}};
    // The endpoints do not agree on the name of the page size: products and customers take
    // page_size, while credit notes and suppliers take per. The sizes differ too, even on one
    // path, as with 20 and 500 for products. The raw strings below pin down each choice.
    return {
        // Frame, point of sale and sales documents.
        {"activities", none, [](AppState& a) { return fetch(a.activitiesProvider).at(0).description; }, "/activities",
         "per=8&sort=desc", list("activities", {{"activity_type", "sale"}, {"description", "Sale #31"}}), s("Sale #31")},
        {"products page with search", none,
         [](AppState& a) { return fetch(a.productsFamily(PageSearch{2, s("tea")})).products.at(0).name; }, "/products",
         "page=2&page_size=20&search=tea", list("products", {{"id", "p-1"}, {"name", "Tea"}}), s("Tea")},
        {"products page without search", none,
         [](AppState& a) { return QString::number(fetch(a.productsFamily(PageSearch{1, {}})).total); }, "/products",
         "page=1&page_size=20", {{"products", Json::array()}, {"total", 41}}, s("41")},
        {"all products", none, [](AppState& a) { return fetch(a.allProductsProvider).at(0).sku; }, "/products",
         "page=1&page_size=500", list("products", {{"id", "p-1"}, {"sku", "SKU-9"}}), s("SKU-9")},
        {"all customers", none, [](AppState& a) { return fetch(a.allCustomersProvider).at(0).name; }, "/customers",
         "page_size=200", list("customers", {{"id", "c-1"}, {"name", "Wanjiru"}}), s("Wanjiru")},
        {"payment methods", none, [](AppState& a) { return fetch(a.paymentMethodsProvider).at(0).name; },
         "/payment-methods", "page_size=200", list("payment_methods", {{"id", "pm-1"}, {"name", "M-Pesa"}}), s("M-Pesa")},
        {"organisation settings", none, [](AppState& a) { return fetch(a.orgSettingsProvider).at(0).key; },
         "/organization-settings", "page_size=100", list("data", {{"id", "1"}, {"key", "paper_size"}}), s("paper_size")},
        {"sales list with search", [](AppState& a) { a.salesPageProvider.set(3); a.salesSearchProvider.set(s("INV")); },
         [](AppState& a) { return fetch(a.salesListProvider).sales.at(0).id; }, "/sales", "page=3&page_size=20&search=INV",
         list("sales", sale), s("s-1")},
        {"sales list without search", none, [](AppState& a) { return QString::number(fetch(a.salesListProvider).total); },
         "/sales", "page=1&page_size=20", {{"sales", Json::array()}, {"total", 7}}, s("7")},
        {"recent sales", none, [](AppState& a) { return fetch(a.recentSalesProvider).at(0).id; }, "/sales",
         "page=1&page_size=50", list("sales", sale), s("s-1")},
        {"credit notes never searched", [](AppState& a) { a.creditNotesPageProvider.set(2); },
         [](AppState& a) { return fetch(a.creditNotesListProvider).creditNotes.at(0).id; }, "/credit-notes",
         "page=2&per=20", list("credit_notes", {{"id", "cn-1"}}), s("cn-1")},
        {"credit notes searched when a text is set", [](AppState& a) { a.creditNotesSearchProvider.set(s("x")); },
         [](AppState& a) { return fetch(a.creditNotesListProvider).creditNotes.at(0).id; }, "/credit-notes",
         "page=1&per=20&search=x", list("credit_notes", {{"id", "cn-1"}}), s("cn-1")},
        {"quotations without status", [](AppState& a) { a.quotationsPageProvider.set(4); },
         [](AppState& a) { return fetch(a.quotationsListProvider).quotations.at(0).id; }, "/quotations", "page=4&per=20",
         list("quotations", {{"id", "q-1"}}), s("q-1")},
        {"quotations with status", [](AppState& a) { a.quotationsStatusFilterProvider.set(s("sent")); },
         [](AppState& a) { return fetch(a.quotationsListProvider).quotations.at(0).id; }, "/quotations",
         "page=1&per=20&status=sent", list("quotations", {{"id", "q-1"}}), s("q-1")},
        {"quotations with an empty status", [](AppState& a) { a.quotationsStatusFilterProvider.set(QString()); },
         [](AppState& a) { return fetch(a.quotationsListProvider).quotations.at(0).id; }, "/quotations",
         "page=1&per=20&status", list("quotations", {{"id", "q-1"}}), s("q-1")},
        {"delivery notes without status", none,
         [](AppState& a) { return fetch(a.deliveryNotesListProvider).deliveryNotes.at(0).id; }, "/delivery-notes",
         "page=1&per=20", list("delivery_notes", {{"id", "dn-1"}}), s("dn-1")},
        {"delivery notes with status",
         [](AppState& a) { a.deliveryNotesPageProvider.set(2); a.deliveryNotesStatusFilterProvider.set(s("delivered")); },
         [](AppState& a) { return fetch(a.deliveryNotesListProvider).deliveryNotes.at(0).id; }, "/delivery-notes",
         "page=2&per=20&status=delivered", list("delivery_notes", {{"id", "dn-1"}}), s("dn-1")},

        // Inventory and purchasing.
        {"categories", none, [](AppState& a) { return fetch(a.categoriesProvider).at(0).name; }, "/categories",
         "page_size=200", list("categories", {{"id", "k-1"}, {"name", "Drinks"}}), s("Drinks")},
        {"all colours under colors", none, [](AppState& a) { return fetch(a.allColorsProvider).at(0).name; }, "/colors",
         "page_size=200", list("colors", {{"id", "co-1"}, {"name", "Red"}}), s("Red")},
        {"all colours under data", none, [](AppState& a) { return fetch(a.allColorsProvider).at(0).name; }, "/colors",
         "page_size=200", list("data", {{"id", "co-2"}, {"name", "Blue"}}), s("Blue")},
        {"all colours absent", none, [](AppState& a) { return QString::number(fetch(a.allColorsProvider).size()); },
         "/colors", "page_size=200", Json::object(), s("0")},
        {"colours page", none,
         [](AppState& a) { return fetch(a.colorsFamily(PageSearch{2, s("re")})).colors.at(0).name; }, "/colors",
         "page=2&per=15&search=re", list("colors", {{"id", "co-1"}, {"name", "Red"}}), s("Red")},
        {"tax categories", none, [](AppState& a) { return fetch(a.taxCategoriesProvider).at(0).code; }, "/tax-categories",
         "page_size=200", list("tax_categories", {{"id", "t-1"}, {"code", "B"}}), s("B")},
        {"classification codes with search", none,
         [](AppState& a) { return fetch(a.etimsClassificationCodesFamily(s("milk"))).at(0).itemClsNm; },
         "/etims-classification-codes", "per=20&search=milk",
         list("etims_classification_codes", {{"id", "e-1"}, {"item_cls_nm", "Milk"}}), s("Milk")},
        {"classification codes without search", none,
         [](AppState& a) { return fetch(a.etimsClassificationCodesFamily(QString())).at(0).itemClsNm; },
         "/etims-classification-codes", "per=20", list("etims_classification_codes", {{"id", "e-1"}, {"item_cls_nm", "Milk"}}),
         s("Milk")},
        {"quantity units", none, [](AppState& a) { return fetch(a.quantityUnitCodesProvider).at(0).cdNm; },
         "/etims-codes/cd-cls/10", "per=100", list("etims_code_data", {{"id", "1"}, {"cd_nm", "Kilogram"}}), s("Kilogram")},
        {"packaging units", none, [](AppState& a) { return fetch(a.packagingUnitCodesProvider).at(0).cdNm; },
         "/etims-codes/cd-cls/17", "per=100", list("etims_code_data", {{"id", "1"}, {"cd_nm", "Box"}}), s("Box")},
        {"origin countries", none, [](AppState& a) { return fetch(a.originCountryCodesProvider).at(0).cdNm; },
         "/etims-codes/cd-cls/05", "per=300", list("etims_code_data", {{"id", "1"}, {"cd_nm", "Kenya"}}), s("Kenya")},
        {"stock movements", none,
         [](AppState& a) { return fetch(a.stockMovementsFamily(PageSearch{1, {}})).stockMovements.at(0).productName; },
         "/stock-movements", "page=1&per=15", list("stock_movements", {{"product_name", "Sugar"}}), s("Sugar")},
        {"stock adjustments", none,
         [](AppState& a) { return fetch(a.stockAdjustmentsFamily(PageSearch{3, s("x")})).adjustments.at(0).type; },
         "/stock-adjustments", "page=3&per=20&search=x", list("adjustments", {{"type", "increase"}}), s("increase")},
        {"all suppliers", none, [](AppState& a) { return fetch(a.allSuppliersProvider).at(0).name; }, "/suppliers",
         "page=1&per=200", list("suppliers", {{"id", "sp-1"}, {"name", "Bidco"}}), s("Bidco")},
        {"suppliers page", none,
         [](AppState& a) { return fetch(a.suppliersFamily(PageSearch{2, {}})).suppliers.at(0).name; }, "/suppliers",
         "page=2&per=15", list("suppliers", {{"id", "sp-1"}, {"name", "Bidco"}}), s("Bidco")},
        {"purchases with search and status", none,
         [](AppState& a) { return fetch(a.purchasesFamily(PageSearchStatus{1, s("bid"), s("received")})).purchases.at(0).id; },
         "/purchases", "page=1&per=15&search=bid&status=received", list("purchases", {{"id", "pu-1"}}), s("pu-1")},
        {"purchases with status only", none,
         [](AppState& a) { return fetch(a.purchasesFamily(PageSearchStatus{2, {}, s("draft")})).purchases.at(0).id; },
         "/purchases", "page=2&per=15&status=draft", list("purchases", {{"id", "pu-1"}}), s("pu-1")},

        // Finance.
        {"journal entries with status", none,
         [](AppState& a) { return fetch(a.journalEntriesFamily(PageStatus{1, s("posted")})).journalEntries.at(0).id; },
         "/accounting/journal-entries", "page=1&per=20&status=posted", list("journal_entries", {{"id", "je-1"}}), s("je-1")},
        {"journal entries without status", none,
         [](AppState& a) { return fetch(a.journalEntriesFamily(PageStatus{2, {}})).journalEntries.at(0).id; },
         "/accounting/journal-entries", "page=2&per=20", list("journal_entries", {{"id", "je-1"}}), s("je-1")},
        {"journal entry detail", none, [](AppState& a) { return fetch(a.journalEntryDetailFamily(s("42"))).memo; },
         "/accounting/journal-entries/42", "", {{"id", "42"}, {"memo", "Rent"}}, s("Rent")},
        {"journal entry id kept in one segment", none,
         [](AppState& a) { return fetch(a.journalEntryDetailFamily(s("a/b"))).memo; },
         "/accounting/journal-entries/a%2Fb", "", {{"id", "a/b"}, {"memo", "Odd"}}, s("Odd")},
        {"chart of accounts page", none,
         [](AppState& a) { return fetch(a.chartOfAccountsFamily(PageSearch{1, s("cash")})).accounts.at(0).id; },
         "/accounting/accounts", "page=1&per=20&search=cash", list("accounts", {{"id", "ac-1"}}), s("ac-1")},
        {"all chart accounts", none, [](AppState& a) { return fetch(a.allChartAccountsProvider).at(0).id; },
         "/accounting/accounts", "page=1&per=200", list("accounts", {{"id", "ac-1"}}), s("ac-1")},
        {"ledger accounts keep only the active", none,
         [](AppState& a) {
             // Joins the ids with a space after each, so one string shows both which accounts were
             // kept and their order. Of the three in the reply, a1 is inactive and dropped, a2 is
             // active and kept, and a3 has no is_active and counts as active.
             QString ids;
             // The list returned by fetch is a temporary, and the range-for keeps it alive until
             // the loop ends.
             for (const auto& acc : fetch(a.glAccountsProvider))
                 ids += acc.id + QLatin1Char(' ');
             // The space after the last id remains, which is why the expected text is "a2 a3 " and
             // not "a2 a3".
             return ids;
         },
         "/accounting/accounts", "page=1&per=200",
         {{"accounts", Json::array({{{"id", "a1"}, {"is_active", false}}, {{"id", "a2"}, {"is_active", true}}, {{"id", "a3"}}})}},
         s("a2 a3 ")},
        {"trial balance as of", none,
         [](AppState& a) { return QString::number(fetch(a.trialBalanceFamily(s("2024-06-30"))).totalDebit); },
         "/accounting/trial-balance", "as_of=2024-06-30", {{"total_debit", 1500}}, s("1500")},
        {"trial balance without date", none,
         [](AppState& a) { return QString::number(fetch(a.trialBalanceFamily(QString())).totalDebit); },
         "/accounting/trial-balance", "", {{"total_debit", 10}}, s("10")},
        {"profit and loss end date only", none,
         [](AppState& a) { return QString::number(fetch(a.profitAndLossFamily(DateRange{{}, s("2024-06-30")})).netIncome); },
         "/accounting/profit-and-loss", "end_date=2024-06-30", {{"net_income", 250}}, s("250")},
        {"profit and loss both dates", none,
         [](AppState& a) {
             // With both dates given, start_date comes before end_date. The row above leaves the
             // start empty and expects end_date alone, so each date is sent or left out
             // independently of the other.
             return QString::number(fetch(a.profitAndLossFamily(DateRange{s("2024-01-01"), s("2024-06-30")})).netIncome);
         },
         "/accounting/profit-and-loss", "start_date=2024-01-01&end_date=2024-06-30", {{"net_income", 99}}, s("99")},
        {"balance sheet", none,
         [](AppState& a) { return QString::number(fetch(a.balanceSheetFamily(s("2024-06-30"))).totalAssets); },
         "/accounting/balance-sheet", "as_of=2024-06-30", {{"total_assets", 800}}, s("800")},
        {"expenses with everything", none,
         [](AppState& a) {
             // The arguments are page, search, start and end, and the keys follow in the same
             // order. The next row leaves search and start empty, and both keys disappear without
             // leaving an empty value behind.
             return fetch(a.expensesFamily(ExpensesQuery{2, s("fuel"), s("2024-01-01"), s("2024-01-31")})).expenses.at(0).id;
         },
         "/expenses", "page=2&per=20&search=fuel&start_date=2024-01-01&end_date=2024-01-31",
         list("expenses", {{"id", "ex-1"}}), s("ex-1")},
        {"expenses with an end date only", none,
         [](AppState& a) { return fetch(a.expensesFamily(ExpensesQuery{1, {}, {}, s("2024-01-31")})).expenses.at(0).id; },
         "/expenses", "page=1&per=20&end_date=2024-01-31", list("expenses", {{"id", "ex-1"}}), s("ex-1")},
        {"all expense types", none, [](AppState& a) { return fetch(a.expenseTypesAllProvider).at(0).id; },
         "/expense-types", "page=1&per=100", list("expense_types", {{"id", "et-1"}}), s("et-1")},
        {"expense types page", none,
         [](AppState& a) { return fetch(a.expenseTypesFamily(PageSearch{2, s("tr")})).expenseTypes.at(0).id; },
         "/expense-types", "page=2&per=20&search=tr", list("expense_types", {{"id", "et-1"}}), s("et-1")},
        {"sales report", [](AppState& a) { a.reportPeriodProvider.set(s("week")); },
         [](AppState& a) { return QString::number(fetch(a.salesReportProvider).totalSales); }, "/reports/sales",
         "period=week", {{"summary", {{"total_sales", 5000}}}}, s("5000")},
        {"sales report for a cashier", [](AppState& a) { a.reportCashierIdProvider.set(s("u-3")); },
         [](AppState& a) { return QString::number(fetch(a.salesReportProvider).totalSales); }, "/reports/sales",
         "period=month&cashier_id=u-3", {{"summary", {{"total_sales", 70}}}}, s("70")},
        {"inventory report", none, [](AppState& a) { return QString::number(fetch(a.inventoryReportProvider).totalProducts); },
         "/reports/inventory", "", {{"summary", {{"total_products", 12}}}}, s("12")},
        {"financial report", none,
         [](AppState& a) { return QString::number(fetch(a.financialReportProvider).totalRevenue); }, "/reports/financial",
         "period=month", {{"summary", {{"total_revenue", 900}}}}, s("900")},
        {"top products report", [](AppState& a) { a.reportPeriodProvider.set(s("all")); },
         [](AppState& a) { return QString::number(fetch(a.topProductsReportProvider).totalProducts); },
         "/reports/top-products", "period=all&limit=20", {{"summary", {{"total_products", 3}}}}, s("3")},

        // Customers, users, inbox and settings.
        {"customers list", [](AppState& a) { a.customersPageProvider.set(2); a.customersSearchProvider.set(s("wan")); },
         [](AppState& a) { return fetch(a.customersListProvider).customers.at(0).name; }, "/customers",
         "page=2&page_size=50&search=wan", list("customers", {{"id", "c-1"}, {"name", "Wanjiru"}}), s("Wanjiru")},
        {"customer logins", none,
         [](AppState& a) { return fetch(a.customerLoginsFamily(PageSearch{1, {}})).customers.at(0).name; },
         "/customers/logins", "page=1&page_size=20", list("customers", {{"id", "c-1"}, {"name", "Otieno"}}), s("Otieno")},
        {"organisation orders", none,
         [](AppState& a) { return fetch(a.orgOrdersFamily(PageSearchStatus{1, s("o"), s("pending")})).orders.at(0).status; },
         "/org-orders", "page=1&page_size=20&search=o&status=pending", list("orders", {{"status", "pending"}}), s("pending")},
        {"users", [](AppState& a) { a.usersPageProvider.set(2); },
         [](AppState& a) { return QString::number(fetch(a.usersListProvider).per); }, "/users", "page=2&per=20",
         {{"users", Json::array()}, {"per", 25}}, s("25")},
        {"inbox all", none, [](AppState& a) { return fetch(a.inboxMessagesProvider).messages.at(0).subject; }, "/messages",
         "page=1&per=20", list("messages", {{"id", "m-1"}, {"subject", "Hello"}}), s("Hello")},
        {"inbox unread", [](AppState& a) { a.inboxFilterProvider.set(s("unread")); a.inboxPageProvider.set(3); },
         [](AppState& a) { return fetch(a.inboxMessagesProvider).messages.at(0).subject; }, "/messages/unread",
         "page=3&per=20", list("messages", {{"id", "m-1"}, {"subject", "New"}}), s("New")},
        {"inbox read", [](AppState& a) { a.inboxFilterProvider.set(s("read")); },
         [](AppState& a) { return fetch(a.inboxMessagesProvider).messages.at(0).subject; }, "/messages/read",
         "page=1&per=20", list("messages", {{"id", "m-1"}, {"subject", "Old"}}), s("Old")},
        {"organisation details", none, [](AppState& a) { return fetch(a.orgDetailsProvider).name; }, "/organizations/me",
         "", {{"id", "org-1"}, {"name", "Duka Ltd"}}, s("Duka Ltd")},
    };
}

// Takes each row through the same steps: new signed-in root, one route, holders, read, then checks
// of the model field and of the recorded request. The order matters, since a holder changed after
// the read could send a second request.
TEST_F(QueriesTable, EveryQuerySendsItsRequestAndReadsItsModel)
{
    // The vector is a temporary that lives as long as the loop, so c and the pointers and
    // functions in it stay valid for the whole row.
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // Rebuilds the root for each row, so neither holders nor settled queries carry over.
        // Without it the status "sent" of one quotations row would still be set in the next rows
        // that use the holder.
        startSignedIn(QStringLiteral("tok-1"));
        // Taken again in each round because startSignedIn has just reset the root, and a reference
        // from the round before would belong to the old one.
        auto& app = appState();
        // Leaves the server with this row's route alone. A query that asks for the wrong path then
        // cannot be answered by a route from an earlier row.
        server.clearRoutes();
        // Comes after the sign-in, so the count below covers only what this row's query sends.
        server.clearRequests();
        // Routes match on the path without the query string. A wrong query string is therefore
        // still answered and shows up as a plain mismatch in the comparison below.
        server.on("GET", c.path, Reply::json(c.reply));
        // Has to come before the read, so that the first and only request already carries the
        // values set here.
        c.setup(app);
        QString got;
        // An exception leaving the test body would end the test and leave the later rows
        // unchecked, so it is caught for each row.
        try {
            // Returns only once the reply has been read into the model, so the request is already
            // on record when it is inspected below.
            got = c.read(app);
        } catch (const std::exception& e) {
            // Records the failure without stopping the test. The request checks are then skipped
            // for this row and the loop moves on.
            ADD_FAILURE() << "query failed: " << e.what();
            continue;
        }
        EXPECT_EQ(got, c.expected);
        // Fetched after the read, when the log holds this row's traffic.
        const auto request = server.lastRequest();
        // Guards the dereferences below. Unlike the EXPECT checks it leaves the test at once, so
        // the remaining rows are not run.
        ASSERT_TRUE(request);
        // One read must cost one request. This would also catch a query that runs twice or another
        // one started along with it.
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(request->method, "GET");
        EXPECT_EQ(request->path, c.path);
        // Checked apart from the text, since a path with a bare "?" and one without any would both
        // give an empty query string. The inventory report is a row that expects none.
        EXPECT_EQ(request->hasQuery, !c.query.empty());
        EXPECT_EQ(request->query, c.query);
        // The token is the one startSignedIn stored, so this shows that it travels from the saved
        // session through the new root into the request.
        EXPECT_EQ(request->header("Authorization"), "Bearer tok-1");
    }
}

// Covers three kinds of failure: a reply of the wrong shape gives ReplyShapeError, a refusal by
// the server gives ApiException with its message, and an empty entry id gives ApiException without
// any request.
TEST_F(QueriesTable, ReadingFailuresBecomeTheQueryError)
{
    // One root is enough for the whole test, because each case reads a different query or family
    // argument and so cannot meet an earlier result.
    startSignedIn();
    auto& app = appState();
    struct Case {
        const char* name;
        std::string path;
        Json reply;
        // Returns nothing, since the cases are only about what is thrown.
        std::function<void(AppState&)> read;
    };
    // A key that is present with the wrong type is an error, unlike an absent one:
    // {"colors":"red"} fails here, while the table above expects an empty object to give a list of
    // size 0.
    const std::vector<Case> failing = {
        {"colours value not an array", "/colors", {{"colors", "red"}}, [](AppState& a) { (void)fetch(a.allColorsProvider); }},
        {"list element not an object", "/customers", {{"customers", Json::array({1})}},
         [](AppState& a) { (void)fetch(a.allCustomersProvider); }},
        {"list value an object", "/payment-methods", {{"payment_methods", {{"id", "pm-1"}}}},
         [](AppState& a) { (void)fetch(a.paymentMethodsProvider); }},
        {"ledger entry without id", "/accounting/journal-entries/7", {{"memo", "x"}},
         [](AppState& a) { (void)fetch(a.journalEntryDetailFamily(QStringLiteral("7"))); }},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        server.clearRoutes();
        server.on("GET", c.path, Reply::json(c.reply));
        // The shape error must come out of the query's future with its own type and not be turned
        // into an ApiException or an empty list.
        EXPECT_THROW(c.read(app), ReplyShapeError);
    }
    // The text in error_message is what the exception must carry, so the user-facing message comes
    // from the body and not from the status.
    server.on("GET", "/organizations/me", Reply::json({{"error_message", "Not allowed"}}, 403));
    // Written out instead of EXPECT_THROW because the message is checked as well as the type.
    try {
        (void)fetch(app.orgDetailsProvider);
        // Reached only when the read succeeds. Without it a query that swallowed the 403 would
        // pass unnoticed.
        ADD_FAILURE() << "expected a failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message(), "Not allowed");
    }
    // An empty entry id never reaches the server.
    server.clearRequests();
    EXPECT_THROW((void)fetch(app.journalEntryDetailFamily(QString())), ApiException);
    // The five reads above have left requests in the log, so zero means something only because the
    // log was cleared first.
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
