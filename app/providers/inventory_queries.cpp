/*
 * Sets up the lookups and paged lists of stock and purchasing, each as a request with a reply
 * reader bound to the AuthNotifier. Lookups such as categories and unit codes are asked for in one
 * large page, while the browsing lists take their page and search as a family argument. Two
 * helpers build the common request shapes, and requests that do not fit them are written out in
 * place. No request depends on shared choices, so the constructor needs nothing but auth.
 */
#include "providers/inventory_queries.h"

#include "providers/server_query.h"

namespace orv {

namespace {

const QString kPage = QStringLiteral("page");
const QString kPageSize = QStringLiteral("page_size");
const QString kPer = QStringLiteral("per");
const QString kSearch = QStringLiteral("search");

// "page", "per" = size, then "search" only when given.
std::function<ServerRequest(const PageSearch&)> pagedSearch(QString path, QString per)
{
    // The closure owns both strings and copies them into each request, so it can be called for
    // many pages. With "/colors" and "15", page 2 and search "red" give page=2, per=15,
    // search=red.
    return [path = std::move(path), per = std::move(per)](const PageSearch& a) {
        ServerRequest r{path, {}};
        r.add(kPage, a.page).add(kPer, per).addIfNotEmpty(kSearch, a.search);
        return r;
    };
}

// Makes a request with one size parameter and no page number. The key is an argument because the
// endpoints differ: categories take page_size, the code lists take per.
ServerRequest sized(QString path, const QString& sizeKey, QString size)
{
    return ServerRequest{std::move(path), {{sizeKey, std::move(size)}}};
}

// The colours sit under "colors", or under "data" when that key is absent.
std::vector<ApiColor> readColors(const Json& reply)
{
    // Tested before any key is looked up, so a bare array or a null reply is reported as a type
    // error under the name "colors".
    if (!reply.is_object())
        kinds::typeError("colors", "object holding the list");
    // The keys are tried in order, so "colors" wins when both are present. The list is labelled
    // "colors" for error messages even when it was found under "data".
    return kinds::listValue<ApiColor>(kinds::findFirst(reply, {"colors", "data"}), "colors");
}

} // namespace

// Colours and suppliers each feed two members from one endpoint: a single request for 200 entries,
// and pages of 15 with a search. A change to either endpoint's path has to be made in both places.
InventoryQueries::InventoryQueries(AuthNotifier& auth)
    : categoriesProvider(serverQuery<std::vector<ApiCategory>>(
          auth, sized(QStringLiteral("/categories"), kPageSize, QStringLiteral("200")), listUnder<ApiCategory>("categories"))),
      allColorsProvider(serverQuery<std::vector<ApiColor>>(
          auth, sized(QStringLiteral("/colors"), kPageSize, QStringLiteral("200")), readColors)),
      colorsFamily(serverFamily<PageSearch, ApiColorsResponse>(
          auth, pagedSearch(QStringLiteral("/colors"), QStringLiteral("15")), wholeReply<ApiColorsResponse>())),
      taxCategoriesProvider(serverQuery<std::vector<ApiTaxCategory>>(
          auth, sized(QStringLiteral("/tax-categories"), kPageSize, QStringLiteral("200")),
          listUnder<ApiTaxCategory>("tax_categories"))),
      etimsClassificationCodesFamily(serverFamily<QString, std::vector<ApiEtimsClassificationCode>>(
          auth,
          [](const QString& search) {
              ServerRequest r{QStringLiteral("/etims-classification-codes"), {}};
              // The family's argument is the search text alone and no page is sent, so a code
              // beyond the first 20 is reached by narrowing the search.
              r.add(kPer, QStringLiteral("20")).addIfNotEmpty(kSearch, search);
              return r;
          },
          fieldOf(&ApiEtimsClassificationCodesResponse::codes))),
      quantityUnitCodesProvider(serverQuery<std::vector<ApiEtimsCode>>(
          auth, sized(QStringLiteral("/etims-codes/cd-cls/10"), kPer, QStringLiteral("100")),
          fieldOf(&ApiEtimsCodesResponse::codes))),
      packagingUnitCodesProvider(serverQuery<std::vector<ApiEtimsCode>>(
          auth, sized(QStringLiteral("/etims-codes/cd-cls/17"), kPer, QStringLiteral("100")),
          fieldOf(&ApiEtimsCodesResponse::codes))),
      originCountryCodesProvider(serverQuery<std::vector<ApiEtimsCode>>(
          auth, sized(QStringLiteral("/etims-codes/cd-cls/05"), kPer, QStringLiteral("300")),
          fieldOf(&ApiEtimsCodesResponse::codes))),
      stockMovementsFamily(serverFamily<PageSearch, ApiStockMovementsResponse>(
          auth, pagedSearch(QStringLiteral("/stock-movements"), QStringLiteral("15")),
          wholeReply<ApiStockMovementsResponse>())),
      stockAdjustmentsFamily(serverFamily<PageSearch, ApiStockAdjustmentsResponse>(
          auth, pagedSearch(QStringLiteral("/stock-adjustments"), QStringLiteral("20")),
          wholeReply<ApiStockAdjustmentsResponse>())),
      allSuppliersProvider(serverQuery<std::vector<ApiSupplier>>(
          auth, ServerRequest{QStringLiteral("/suppliers"), {{kPage, QStringLiteral("1")}, {kPer, QStringLiteral("200")}}},
          fieldOf(&ApiSuppliersResponse::suppliers))),
      suppliersFamily(serverFamily<PageSearch, ApiSuppliersResponse>(
          auth, pagedSearch(QStringLiteral("/suppliers"), QStringLiteral("15")), wholeReply<ApiSuppliersResponse>())),
      purchasesFamily(serverFamily<PageSearchStatus, ApiPurchasesResponse>(
          auth,
          [](const PageSearchStatus& a) {
              ServerRequest r{QStringLiteral("/purchases"), {}};
              // Written out because pagedSearch knows no status. Search and status are dropped
              // separately when empty, so page 1 with only a status sends page=1, per=15 and that
              // status.
              r.add(kPage, a.page)
                  .add(kPer, QStringLiteral("15"))
                  .addIfNotEmpty(kSearch, a.search)
                  .addIfNotEmpty(QStringLiteral("status"), a.status);
              return r;
          },
          wholeReply<ApiPurchasesResponse>()))
{
}

} // namespace orv
