#pragma once
// The cached queries of the frame, the point of sale and the sales documents. All auto-dispose:
// alive while watched, fetched anew by the next watcher after the last one goes.
#include "models/api_models.h"
#include "providers/auth_provider.h"
#include "providers/query_args.h"
#include "providers/state_holders.h"
#include "state/derived.h"
#include "state/query.h"
#include "state/query_family.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

struct FrameQueries {
    FrameQueries(AuthNotifier& auth, StateHolders& holders);

    // Falls back to the cached reply of the last 24 hours when the server fails.
    Query<DashboardAnalytics> dashboardProvider;
    Query<std::vector<ApiActivity>> activitiesProvider;
    QueryFamily<PageSearch, ProductsListResponse> productsFamily;
    Query<std::vector<ApiProduct>> allProductsProvider;
    Query<std::vector<ApiCustomer>> allCustomersProvider;
    Query<std::vector<ApiPaymentMethod>> paymentMethodsProvider;
    Query<std::vector<ApiOrgSetting>> orgSettingsProvider;
    // Page 1 without a search falls back to the cached sales when the server fails.
    Query<SalesListResponse> salesListProvider;
    Query<std::vector<ApiSale>> recentSalesProvider;
    Query<CreditNotesListResponse> creditNotesListProvider;
    Query<QuotationsListResponse> quotationsListProvider;
    Query<DeliveryNotesListResponse> deliveryNotesListProvider;

    // The dashboard's unread message count; 0 while it holds no figures. Kept alive, so the
    // dashboard query stays alive once the frame has shown the count.
    Derived<std::int64_t> unreadMessagesCountProvider;

    static constexpr std::int64_t kAnalyticsCacheMaxAgeMinutes = 1440;
};

// The value of the first setting with that key; nothing when there is none or it has no value.
std::optional<QString> orgSettingValue(const std::vector<ApiOrgSetting>& settings, const QString& key);

} // namespace orv
