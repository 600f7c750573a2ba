/*
 * Declares the queries for stock, suppliers and purchases. Plain Query members hold a bare list
 * fetched with a fixed request, while families fetch for each argument, and the paged ones keep
 * the whole reply.
 */
#pragma once
// The cached queries of inventory and purchasing.
#include "models/api_models.h"
#include "providers/auth_provider.h"
#include "providers/query_args.h"
#include "state/query.h"
#include "state/query_family.h"

#include <QString>

#include <vector>

namespace orv {

struct InventoryQueries {
    explicit InventoryQueries(AuthNotifier& auth);

    Query<std::vector<ApiCategory>> categoriesProvider;
    // Asks for 200 colours at once; colorsFamily reads the same endpoint in pages of 15.
    Query<std::vector<ApiColor>> allColorsProvider;
    QueryFamily<PageSearch, ApiColorsResponse> colorsFamily;
    Query<std::vector<ApiTaxCategory>> taxCategoriesProvider;
    QueryFamily<QString, std::vector<ApiEtimsClassificationCode>> etimsClassificationCodesFamily; // by search
    // These three code lists share one endpoint and differ in the class at the end of the path,
    // where 05 keeps its leading zero.
    Query<std::vector<ApiEtimsCode>> quantityUnitCodesProvider;  // code class 10
    Query<std::vector<ApiEtimsCode>> packagingUnitCodesProvider; // code class 17
    Query<std::vector<ApiEtimsCode>> originCountryCodesProvider; // code class 05
    QueryFamily<PageSearch, ApiStockMovementsResponse> stockMovementsFamily;
    QueryFamily<PageSearch, ApiStockAdjustmentsResponse> stockAdjustmentsFamily;
    Query<std::vector<ApiSupplier>> allSuppliersProvider;
    QueryFamily<PageSearch, ApiSuppliersResponse> suppliersFamily;
    QueryFamily<PageSearchStatus, ApiPurchasesResponse> purchasesFamily;
};

} // namespace orv
