/*
 * Fetches what the frame, the point of sale and the sales documents show. Most queries are a
 * request and a reply reader handed to serverQuery or serverFamily, but the dashboard and the
 * sales list run their own coroutines, which store good replies through DbService and read them
 * back when a fetch fails. The sales, credit note, quotation and delivery note lists take their
 * page and filters from StateHolders when they run. The unread count is not fetched; it is derived
 * from the dashboard query.
 */
#include "providers/frame_queries.h"

#include "providers/server_query.h"
#include "services/db_service.h"

#include <exception>
#include <utility>

namespace orv {

namespace {

const QString kPage = QStringLiteral("page");
const QString kPageSize = QStringLiteral("page_size");
const QString kPer = QStringLiteral("per");
const QString kSearch = QStringLiteral("search");
const QString kStatus = QStringLiteral("status");

// Each fetch knows the session it was sent under: a reply that lands after that session ended
// (signed out, or someone else signed in) writes nothing to the cache and reads nothing from it,
// so the previous organisation's figures and sales never come back.
QCoro::Task<DashboardAnalytics> fetchDashboard(AuthNotifier& auth, QString token)
{
    // Taken before the first co_await, so it stands for the session that supplied the token. Taken
    // after the reply, it would match whoever is signed in by then and the later checks would
    // prove nothing.
    const AuthNotifier::SessionCheck session = auth.sessionCheck();
    // The error is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and reading the cache has to be awaited.
    std::exception_ptr failure;
    try {
        auto fetching = ApiClient::getObject(QStringLiteral("/dashboard-analytics"), std::move(token));
        const std::optional<Json> object = co_await std::move(fetching);
        const Json reply = object.value_or(Json::object());
        // Read first: a reply that does not read must not replace the good cached copy; nor
        // may one that was no JSON object at all, though it reads as empty figures.
        DashboardAnalytics figures = DashboardAnalytics::fromJson(reply);
        // Only the cache write depends on this test; the figures are returned to the caller either
        // way.
        if (object && session.isCurrent()) {
            auto caching = DbService::cacheAnalytics(reply);
            co_await std::move(caching);
        }
        co_return figures;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked again because the session may have ended while the request was under way. The
    // original error is passed on and the cache is left unread.
    if (!session.isCurrent())
        std::rethrow_exception(failure);
    // The limit is 1440 minutes, which is 24 × 60, one day.
    auto reading = DbService::getCachedAnalytics(FrameQueries::kAnalyticsCacheMaxAgeMinutes);
    const std::optional<Json> cached = co_await std::move(reading);
    // Without a cached copy the fetch error is rethrown, so the watcher learns why the server call
    // failed and not merely that the cache was empty.
    if (!cached)
        std::rethrow_exception(failure);
    co_return DashboardAnalytics::fromJson(*cached);
}

// Fetches one page of 20 sales, caches what it read, and on failure turns to the cache for the
// plain first page. The token and search are taken by value because the coroutine can outlive the
// call that started it, and references to the caller's strings could dangle after a co_await.
QCoro::Task<SalesListResponse> fetchSalesList(AuthNotifier& auth, QString token, int page, QString search)
{
    const AuthNotifier::SessionCheck session = auth.sessionCheck();
    ServerRequest request{QStringLiteral("/sales"), {}};
    request.add(kPage, page).add(kPageSize, QStringLiteral("20")).addIfNotEmpty(kSearch, search);
    std::exception_ptr failure;
    try {
        auto fetching = ApiClient::get(request.path, std::move(token), request.params);
        const Json reply = co_await std::move(fetching);
        SalesListResponse list = SalesListResponse::fromJson(reply);
        // Any page or search result that was read goes to cacheSales, not just the plain first
        // page.
        if (session.isCurrent()) {
            // The rows are written from the parsed sales and not from the raw reply, so the cache
            // holds the form toJson produces, which ApiSale::fromJson reads back below.
            std::vector<Json> sales;
            sales.reserve(list.sales.size());
            for (const ApiSale& sale : list.sales) {
                Json cached = sale.toJson();
                // A sale sent without its time is cached without one, so it never comes back
                // with the time it happened to be read.
                if (sale.createdAtMissing)
                    cached.erase("created_at");
                sales.push_back(std::move(cached));
            }
            auto caching = DbService::cacheSales(std::move(sales));
            co_await std::move(caching);
        }
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    // The cache is given sales without the page or search they came from, so it can stand in only
    // for page 1 with no search. Page 2, or page 1 with the search "chair", rethrows the fetch
    // error.
    if (page != 1 || !search.isEmpty() || !session.isCurrent())
        std::rethrow_exception(failure);
    auto reading = DbService::getCachedSales();
    const std::vector<Json> cached = co_await std::move(reading);
    // An empty cache does not tell whether there are no sales or none were ever stored, so it
    // counts as a failure instead of showing an empty list.
    if (cached.empty())
        std::rethrow_exception(failure);
    SalesListResponse fallback;
    fallback.sales.reserve(cached.size());
    for (const Json& sale : cached)
        fallback.sales.push_back(ApiSale::fromJson(sale));
    // One page holding every cached sale.
    fallback.total = std::int64_t(fallback.sales.size());
    // With 37 cached sales, total and pageSize are both 37, which works out to one page even
    // though the server is asked for 20 at a time.
    fallback.pageSize = fallback.total;
    co_return fallback;
}

} // namespace

// The closures keep auth and h by reference, so both must outlive this object. The unread count
// captures this, so the object must also stay at its address: a copy or a move would leave the
// count watching the old dashboardProvider.
FrameQueries::FrameQueries(AuthNotifier& auth, StateHolders& h)
    : dashboardProvider([&auth](QueryRef& ref) -> QCoro::Task<DashboardAnalytics> {
          // The token is read before the coroutine starts, so ref is never used across a co_await.
          return fetchDashboard(auth, ref.watch(auth)->token);
      }),
      activitiesProvider(serverQuery<std::vector<ApiActivity>>(
          auth,
          ServerRequest{QStringLiteral("/activities"), {{kPer, QStringLiteral("8")}, {QStringLiteral("sort"), QStringLiteral("desc")}}},
          listUnder<ApiActivity>("activities"))),
      productsFamily(serverFamily<PageSearch, ProductsListResponse>(
          auth,
          [](const PageSearch& a) {
              ServerRequest r{QStringLiteral("/products"), {}};
              // This endpoint takes its size as page_size, while activities, credit notes,
              // quotations and delivery notes take per. The two keys are not interchangeable here,
              // so keep the one each request has.
              r.add(kPage, a.page).add(kPageSize, QStringLiteral("20")).addIfNotEmpty(kSearch, a.search);
              return r;
          },
          wholeReply<ProductsListResponse>())),
      allProductsProvider(serverQuery<std::vector<ApiProduct>>(
          auth, ServerRequest{QStringLiteral("/products"), {{kPage, QStringLiteral("1")}, {kPageSize, QStringLiteral("500")}}},
          fieldOf(&ProductsListResponse::products))),
      allCustomersProvider(serverQuery<std::vector<ApiCustomer>>(
          auth, ServerRequest{QStringLiteral("/customers"), {{kPageSize, QStringLiteral("200")}}},
          listUnder<ApiCustomer>("customers"))),
      paymentMethodsProvider(serverQuery<std::vector<ApiPaymentMethod>>(
          auth, ServerRequest{QStringLiteral("/payment-methods"), {{kPageSize, QStringLiteral("200")}}},
          listUnder<ApiPaymentMethod>("payment_methods"))),
      orgSettingsProvider(serverQuery<std::vector<ApiOrgSetting>>(
          auth, ServerRequest{QStringLiteral("/organization-settings"), {{kPageSize, QStringLiteral("100")}}},
          listUnder<ApiOrgSetting>("data"))),
      salesListProvider([&auth, &h](QueryRef& ref) -> QCoro::Task<SalesListResponse> {
          // All three values are read before the coroutine starts and handed over by value, so a
          // later change of page or search cannot alter a request already under way.
          QString token = ref.watch(auth)->token;
          const int page = ref.watch(h.salesPageProvider);
          QString search = ref.watch(h.salesSearchProvider);
          return fetchSalesList(auth, std::move(token), page, std::move(search));
      }),
      recentSalesProvider(serverQuery<std::vector<ApiSale>>(
          auth, ServerRequest{QStringLiteral("/sales"), {{kPage, QStringLiteral("1")}, {kPageSize, QStringLiteral("50")}}},
          fieldOf(&SalesListResponse::sales))),
      creditNotesListProvider(serverQuery<CreditNotesListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/credit-notes"), {}};
              // Page and search have holders of their own, so paging through credit notes does not
              // move the sales list.
              r.add(kPage, ref.watch(h.creditNotesPageProvider))
                  .add(kPer, QStringLiteral("20"))
                  .addIfNotEmpty(kSearch, ref.watch(h.creditNotesSearchProvider));
              return r;
          },
          wholeReply<CreditNotesListResponse>())),
      quotationsListProvider(serverQuery<QuotationsListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/quotations"), {}};
              // With no status chosen the request carries just page and per; a chosen one is added
              // as status.
              r.add(kPage, ref.watch(h.quotationsPageProvider))
                  .add(kPer, QStringLiteral("20"))
                  .addIfSet(kStatus, ref.watch(h.quotationsStatusFilterProvider));
              return r;
          },
          wholeReply<QuotationsListResponse>())),
      deliveryNotesListProvider(serverQuery<DeliveryNotesListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/delivery-notes"), {}};
              r.add(kPage, ref.watch(h.deliveryNotesPageProvider))
                  .add(kPer, QStringLiteral("20"))
                  .addIfSet(kStatus, ref.watch(h.deliveryNotesStatusFilterProvider));
              return r;
          },
          wholeReply<DeliveryNotesListResponse>())),
      unreadMessagesCountProvider(
          [this](WatchRef& ref) -> std::int64_t {
              // Kept in a local because held points into it; the pointer must stay valid until the
              // count has been read.
              const auto figures = ref.watch(dashboardProvider);
              const DashboardAnalytics* held = figures.valueOrNull();
              return held ? held->totalUnreadMessages : 0;
          },
          Lifetime::KeepAlive)
{
}

// The scan stops at the first match, so with duplicate keys the earlier setting wins, even if it
// has no value and a later one does.
std::optional<QString> orgSettingValue(const std::vector<ApiOrgSetting>& settings, const QString& key)
{
    for (const auto& setting : settings)
        if (setting.key == key)
            return setting.valueText;
    return std::nullopt;
}

} // namespace orv
