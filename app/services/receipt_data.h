#pragma once
// The content of one printed receipt, fixed when it is built: after a completed sale, or as
// the printers panel's sample.
#include "core/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

struct ReceiptLineItem {
    QString name;
    std::optional<QString> sku; // not printed
    double quantity = 0;
    double unitPrice = 0;
    double discount = 0; // not printed
    double tax = 0;      // not printed
    double total = 0;    // the line total
};

struct ReceiptData {
    std::int64_t saleNumber = 0;
    DateTime date; // local date and time
    std::optional<QString> cashierName;
    std::optional<QString> customerName;
    std::optional<QString> customerAddress;
    std::optional<QString> customerEmail;
    std::optional<QString> customerPhone;
    std::optional<QString> customerPin;
    std::vector<ReceiptLineItem> items;
    double subtotal = 0;
    double tax = 0; // not printed: the VAT row is fixed
    double total = 0;
    double amountTendered = 0;
    double change = 0;
    QString paymentMethod;
    QString orgName;
    std::optional<QString> orgAddress;
    std::optional<QString> orgEmail;
    std::optional<QString> orgPhone;
    std::optional<QString> orgPin;
    std::optional<QString> etimsReceiptNumber;
    std::optional<QString> etimsMrcNumber;
    std::optional<QString> etimsSdcId;
    std::optional<QString> etimsReceiptSignature;
    std::optional<QString> etimsInternalData;
    std::optional<QString> etimsVerificationUrl;
};

} // namespace orv
