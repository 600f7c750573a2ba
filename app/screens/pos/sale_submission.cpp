#include "screens/pos/sale_submission.h"

#include "core/clock.h"
#include "providers/app_state.h"
#include "services/api_write.h"
#include "services/db_service.h"
#include "core/json.h"

#include <exception>
#include <memory>

namespace orv::pos {

QCoro::Task<SaleOutcome> submitSale(CheckoutRequest request, ReceiptService receipts)
{
    AppState& state = appState();
    // Who sold it is fixed when the sale goes out, whatever happens to the session meanwhile.
    const std::shared_ptr<const AuthState> auth = state.auth.state();
    const AuthNotifier::SessionCheck session = state.auth.sessionCheck();
    const Json body = saleBody(request);

    // A success whose body cannot be read is still a sale the server made, and posting the cart
    // again would make it twice; an error reply, readable or not, stays an error.
    std::optional<Json> reply;
    QCoro::Task<WriteReply> post = postWrite(QStringLiteral("/sales"), body, auth->token);
    WriteReply written = co_await std::move(post);
    if (written.readable)
        reply = std::move(written.body);

    // The server has the sale from here on: nothing below may report it as failed.
    SaleOutcome outcome;
    const Json sale = reply ? saleOf(*reply) : Json::object();
    outcome.receipt = receipt(sale, request, *auth, state.paymentMethodsProvider.get().valueOrNull(),
                                        clock::nowLocal());
    if (reply) {
        try {
            // Not into the cache of whoever signed in since: the sale belongs to the session that sent it.
            if (session.isCurrent()) {
                QCoro::Task<> cache = DbService::cacheSale(sale);
                co_await std::move(cache);
            }
        } catch (...) {
            // The cache only helps the sales list when offline.
        }
        try {
            QCoro::Task<QString> save = receipts.saveReceipt(outcome.receipt);
            outcome.savedPath = co_await std::move(save);
        } catch (const std::exception& e) {
            outcome.pdfError = pdfErrorMessage(e);
        } catch (...) {
            outcome.pdfError = QStringLiteral("PDF error: unknown failure");
        }
    } else {
        // Without the sale's number and tax data a receipt would mislead.
        outcome.replyUnreadable = true;
        outcome.pdfError = kUnreadableSaleReply;
    }

    state.posCartProvider.set(std::make_shared<const PosCart>(
        remainingAfterSale(state.posCartProvider.items(), request.lines)));
    state.posCustomerProvider.set(std::nullopt);
    state.posPaymentMethodIdProvider.set(std::nullopt);
    state.productsFamily.invalidateAll();
    co_return outcome;
}

} // namespace orv::pos
