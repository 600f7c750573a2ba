// Every model reader through the reply reader: any text read as a reply of any endpoint ends in
// a record or in the reply-shape failure, never in a crash, a hang or another exception.
#include "fuzz_input.h"

#include "models/accounting_models.h"
#include "models/administration_models.h"
#include "models/catalogue_models.h"
#include "models/identity_models.h"
#include "models/inventory_models.h"
#include "models/reports_models.h"
#include "models/sales_documents_models.h"
#include "services/api_reply.h"

#include <optional>

using namespace orv;

namespace {

// Each input is parsed once as a successful JSON reply, and the resulting value is offered to
// every listed model in turn. readAs expands to one call per type, each with its own try block, so
// a model that refuses the reply does not keep the next from reading it. Only ReplyShapeError is
// caught, so another exception escapes and ends the run. A reply that also reads as a sale then
// goes through a write and read round trip.
template <class... Model>
void readAs(const Json& reply)
{
    (
        [&] {
            try {
                (void)Model::fromJson(reply);
            } catch (const ReplyShapeError&) {
            }
        }(),
        ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::bytes(data, size);
    // Declared outside the try block because the model readers below use it after the parse has
    // succeeded.
    Json reply;
    try {
        reply = api_reply::handle(200, QByteArray(input.data(), qsizetype(input.size())), QByteArray("application/json"));
    } catch (const ReplyShapeError&) {
        // A refused text is an expected answer and leaves no value for the models to read.
        return 0;
    }
    // The list is kept by hand: a model left out of it is not exercised here. The order does not
    // affect what each one reads, as they all get the same const value.
    readAs<ApiChartAccount, ApiGLAccount, ApiJournalEntryLine, ApiJournalEntry, ApiTrialBalanceRow,
           ApiTrialBalance, ApiPLSectionRow, ApiProfitAndLoss, ApiBalanceSheetRow, ApiBalanceSheet,
           ApiExpenseTypeEmbed, ApiExpenseAttachment, ApiExpense, ApiExpenseType,
           ApiJournalEntriesResponse, ApiExpensesResponse, ApiChartAccountsResponse,
           ApiExpenseTypesResponse, ApiUserFull, ApiOrgDetail, ApiOrgSetting, ApiMessage,
           ApiOrgOrderItem, ApiOrgOrder, UsersListResponse, ApiMessagesResponse,
           ApiOrgOrdersResponse, ApiCategory, ApiColor, ApiTaxCategory, ApiEtimsCode,
           ApiEtimsClassificationCode, ApiProduct, ApiCustomer, ApiPaymentMethod,
           ProductsListResponse, ApiCustomerListResponse, ApiColorsResponse, ApiEtimsCodesResponse,
           ApiEtimsClassificationCodesResponse, ApiUser, ApiOrganization, DashboardAnalytics,
           ApiActivity, ApiStockMovement, ApiStockAdjustment, ApiSupplier, ApiPurchaseItem,
           ApiPurchase, ApiStockMovementsResponse, ApiSuppliersResponse, ApiPurchasesResponse,
           ApiStockAdjustmentsResponse, ApiPaymentMethodStat, ApiSalesByDate, ApiTopProductStat,
           ApiSalesReport, ApiInventoryProduct, ApiInventoryReport, ApiDailyRevenue,
           ApiFinancialReport, ApiTopProductItem, ApiCategoryBreakdown, ApiTopProductsReport,
           ApiSaleItem, ApiSale, ApiCreditNote, ApiQuotationItem, ApiQuotation, ApiDeliveryNoteItem,
           ApiDeliveryNote, SalesListResponse, CreditNotesListResponse, QuotationsListResponse,
           DeliveryNotesListResponse>(reply);
    // A sale's own map, which the sales cache stores, reads back, at the same time.
    std::optional<ApiSale> sale;
    // readAs discards its records, so the sale is read again here. The optional stays empty when
    // the reply is no sale, which skips the round trip.
    try {
        sale = ApiSale::fromJson(reply);
    } catch (const ReplyShapeError&) {
    }
    if (sale) {
        // Here the same exception means the opposite of what it meant above: the sale was accepted
        // once, so a refusal of its own output is a broken promise.
        try {
            const ApiSale cached = ApiSale::fromJson(parseJson(dumpCompact(sale->toJson())));
            // Instants are compared in microseconds, so a creation time that came back as .123000
            // instead of .123456 is caught. The sale's other fields are not compared.
            if (cached.createdAt.toMicrosSinceEpoch() != sale->createdAt.toMicrosSinceEpoch())
                fuzz::broken("a cached sale reads back at another time", input);
        } catch (const ReplyShapeError&) {
            fuzz::broken("a cached sale does not read back", input);
        }
    }
    return 0;
}
