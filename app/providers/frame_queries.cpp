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

QCoro::Task<DashboardAnalytics> fetchDashboard(QString token)
{
    std::exception_ptr failure;
    try {
        const Json reply = co_await ApiClient::get(QStringLiteral("/dashboard-analytics"), std::move(token));
        // Read first: a reply that does not read must not replace the good cached copy.
        DashboardAnalytics figures = DashboardAnalytics::fromJson(reply);
        co_await DbService::cacheAnalytics(reply);
        co_return figures;
    } catch (...) {
        failure = std::current_exception();
    }
    const std::optional<Json> cached =
        co_await DbService::getCachedAnalytics(FrameQueries::kAnalyticsCacheMaxAgeMinutes);
    if (!cached)
        std::rethrow_exception(failure);
    co_return DashboardAnalytics::fromJson(*cached);
}

QCoro::Task<SalesListResponse> fetchSalesList(QString token, int page, QString search)
{
    ServerRequest request{QStringLiteral("/sales"), {}};
    request.add(kPage, page).add(kPageSize, QStringLiteral("20")).addIfNotEmpty(kSearch, search);
    std::exception_ptr failure;
    try {
        const Json reply = co_await ApiClient::get(request.path, std::move(token), request.params);
        SalesListResponse list = SalesListResponse::fromJson(reply);
        for (const ApiSale& sale : list.sales)
            co_await DbService::cacheSale(sale.toJson());
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    if (page != 1 || !search.isEmpty())
        std::rethrow_exception(failure);
    const std::vector<Json> cached = co_await DbService::getCachedSales();
    if (cached.empty())
        std::rethrow_exception(failure);
    SalesListResponse fallback;
    fallback.sales.reserve(cached.size());
    for (const Json& sale : cached)
        fallback.sales.push_back(ApiSale::fromJson(sale));
    // One page holding every cached sale.
    fallback.total = std::int64_t(fallback.sales.size());
    fallback.pageSize = fallback.total;
    co_return fallback;
}

} // namespace

FrameQueries::FrameQueries(AuthNotifier& auth, StateHolders& h)
    : dashboardProvider([&auth](QueryRef& ref) -> QCoro::Task<DashboardAnalytics> {
          return fetchDashboard(ref.watch(auth)->token);
      }),
      activitiesProvider(serverQuery<std::vector<ApiActivity>>(
          auth,
          ServerRequest{QStringLiteral("/activities"), {{kPer, QStringLiteral("8")}, {QStringLiteral("sort"), QStringLiteral("desc")}}},
          listUnder<ApiActivity>("activities"))),
      productsFamily(serverFamily<PageSearch, ProductsListResponse>(
          auth,
          [](const PageSearch& a) {
              ServerRequest r{QStringLiteral("/products"), {}};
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
          QString token = ref.watch(auth)->token;
          const int page = ref.watch(h.salesPageProvider);
          QString search = ref.watch(h.salesSearchProvider);
          return fetchSalesList(std::move(token), page, std::move(search));
      }),
      recentSalesProvider(serverQuery<std::vector<ApiSale>>(
          auth, ServerRequest{QStringLiteral("/sales"), {{kPage, QStringLiteral("1")}, {kPageSize, QStringLiteral("50")}}},
          fieldOf(&SalesListResponse::sales))),
      creditNotesListProvider(serverQuery<CreditNotesListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/credit-notes"), {}};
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
              const auto figures = ref.watch(dashboardProvider);
              const DashboardAnalytics* held = figures.valueOrNull();
              return held ? held->totalUnreadMessages : 0;
          },
          Lifetime::KeepAlive)
{
}

std::optional<QString> orgSettingValue(const std::vector<ApiOrgSetting>& settings, const QString& key)
{
    for (const auto& setting : settings)
        if (setting.key == key)
            return setting.valueText;
    return std::nullopt;
}

} // namespace orv
