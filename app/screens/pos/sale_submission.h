#pragma once
// Sends one sale and settles the till afterwards, apart from any widget, so that a panel closed
// meanwhile cannot stop the cart from being settled.
#include "screens/pos/checkout.h"
#include "services/receipt_service.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orv {

struct SaleOutcome {
    ReceiptData receipt;
    std::optional<QString> savedPath;
    std::optional<QString> pdfError; // the full notice text, "PDF error: " + reason
};

// Posts the sale to "/sales" and throws what the post throws. Once the server has accepted the
// sale nothing fails any more: the sale is cached (a cache failure is ignored), its receipt is
// saved (a failure becomes the outcome's PDF error), the sold lines leave the cart, the
// customer and payment method go back to the organisation's defaults and the product queries
// load again.
QCoro::Task<SaleOutcome> submitSale(CheckoutRequest request, ReceiptService receipts);

} // namespace orv
