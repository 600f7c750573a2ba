#pragma once
// Sends one sale and settles the till afterwards, apart from any widget, so that a panel closed
// meanwhile cannot stop the cart from being settled.
#include "screens/pos/checkout.h"
#include "services/receipt_service.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orv::pos {

inline const QString kUnreadableSaleReply =
    QStringLiteral("The server recorded the sale but its reply could not be read; no receipt was saved.");

struct SaleOutcome {
    ReceiptData receipt;
    std::optional<QString> savedPath;
    std::optional<QString> pdfError; // the full notice text, "PDF error: " + reason
    // The server answered with success but its reply could not be read: the sale number is
    // unknown and no receipt was made.
    bool replyUnreadable = false;
};

// Posts the sale to "/sales" and throws what the post throws, except for a success whose reply
// cannot be read: the server has the sale then, so it settles like any other. Once the server has
// accepted the sale nothing fails any more: the sale is cached (a cache failure is ignored), its
// receipt is saved (a failure becomes the outcome's PDF error), the sold lines leave the cart, the
// customer and payment method go back to the organisation's defaults and the product queries
// load again.
QCoro::Task<SaleOutcome> submitSale(CheckoutRequest request, ReceiptService receipts);

} // namespace orv::pos
