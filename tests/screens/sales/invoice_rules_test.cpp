// The widget-free rules of the sales tabs: badge colours per kind of document, the invoice
// filter, and the detail's optional lines.
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"

#include "core/formatting.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::sales;

// Letter case does not matter, but the document does. "REFUNDED" is blue on an invoice and neutral
// on a credit note, and the one-L "CANCELED" is red on both of those yet neutral on a delivery
// note. Merging the four functions into one would break these cases.
TEST(SalesBadges, VariantsPerKindOfDocument)
{
    using F = BadgeVariant (*)(const QString&);
    // The function under test is part of the case, so one table covers the four kinds of document.
    struct Case {
        F variant;
        const char* status;
        BadgeVariant expected;
    };
    const Case cases[] = {
        {invoiceStatusVariant, "canceled", BadgeVariant::red},
        {invoiceStatusVariant, "CANCELLED", BadgeVariant::red},
        {invoiceStatusVariant, "Completed", BadgeVariant::green},
        {invoiceStatusVariant, "pending", BadgeVariant::warn},
        {invoiceStatusVariant, "REFUNDED", BadgeVariant::blue},
        {invoiceStatusVariant, "", BadgeVariant::neutral},
        {creditNoteStatusVariant, "REFUNDED", BadgeVariant::neutral},
        {creditNoteStatusVariant, "canceled", BadgeVariant::red},
        {quotationStatusVariant, "ACCEPTED", BadgeVariant::green},
        {quotationStatusVariant, "Expired", BadgeVariant::red},
        {quotationStatusVariant, "sent", BadgeVariant::blue},
        {quotationStatusVariant, "draft", BadgeVariant::warn},
        {deliveryNoteStatusVariant, "CANCELED", BadgeVariant::neutral},
        {deliveryNoteStatusVariant, "Cancelled", BadgeVariant::red},
        {deliveryNoteStatusVariant, "IN_TRANSIT", BadgeVariant::blue},
        {deliveryNoteStatusVariant, "", BadgeVariant::neutral},
    };
    // The status is printed on failure because the function pointer in the case tells the reader
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(c.variant(QString::fromLatin1(c.status)), c.expected) << c.status;
}

namespace {
// Fills in only the id and the status; amounts and optional fields keep the model's defaults until
// a test sets them.
ApiSale sale(const char* id, const char* status)
{
    ApiSale s;
    s.id = QString::fromLatin1(id);
    s.status = QString::fromLatin1(status);
    return s;
}
} // namespace

// Raising the case makes "cancelled" match "CANCELLED", but the spelling must still agree:
// "CANCELED" is not taken, although its badge is red as well.
TEST(InvoiceRules, TheStatusFilterComparesInUpperCase)
{
    const std::vector<ApiSale> page{sale("a", "CANCELED"), sale("b", "cancelled"), sale("c", "PENDING")};
    const auto cancelled = filterByStatus(page, QStringLiteral("CANCELLED"));
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].id, QStringLiteral("b"));
    // A null string means no filter and keeps all three sales, whereas a status that no sale has
    // gives an empty list.
    EXPECT_EQ(filterByStatus(page, QString()).size(), 3u);
    EXPECT_TRUE(filterByStatus(page, QStringLiteral("REFUNDED")).empty());
    EXPECT_EQ(invoiceStatusChoices().size(), 5u);
    EXPECT_EQ(invoiceStatusChoices()[3].label, QStringLiteral("Cancelled"));
    // The line prints the number it is given, so the caller decides whether that is the server's
    // total or the length of the page.
    EXPECT_EQ(invoiceCountLine(45), QStringLiteral("45 invoice(s)"));
}

// Compares the labels of a full and a bare record, which fixes both the order of the lines and
// which of them disappear.
TEST(InvoiceRules, OptionalDetailLinesInOneTable)
{
    ApiCustomer bare;
    bare.name = QStringLiteral("Grace Njeri");
    // Starts as a copy of the bare customer, so the two differ only in the optional fields set
    // below.
    ApiCustomer full = bare;
    full.phone = QStringLiteral("+254 733 444 555");
    full.email = QStringLiteral("grace@example.co.ke");
    full.address = QStringLiteral("Moi Avenue");
    full.taxNumber = QStringLiteral("P051");
    ApiSale withAll = sale("s", "COMPLETED");
    withAll.etimsReceiptSignature = QStringLiteral("SIG");
    withAll.etimsInternalData = QStringLiteral("INT");
    withAll.etimsVscuReceiptPublicationDate = QStringLiteral("2026-03-03");
    withAll.etimsSdcid = QStringLiteral("SDC");
    withAll.etimsMrcNumber = QStringLiteral("MRC");
    withAll.paymentMethodId = QStringLiteral("pm_cash");
    // The figures hang together: 100 - 5 = 95, and 100 tendered gives 5 back. Tax is not set here,
    // yet its row is expected in both payment cases.
    withAll.subtotal = 100;
    withAll.discount = 5;
    withAll.total = 95;
    withAll.amountTendered = 100;
    withAll.changeGiven = 5;
    ApiSale withNone = sale("t", "COMPLETED");
    withNone.total = 40;
    // A change of 0 is set, not absent, and still gives no "Change" row.
    withNone.changeGiven = 0;

    // The generic parameter lets one helper read the labels of whatever line type each function
    // returns, as long as it has a label.
    const auto labels = [](const auto& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << l.label;
        return out;
    };
    struct Case {
        const char* name;
        QStringList actual, expected;
    };
    const Case cases[] = {
        {"bare customer", labels(customerFields(bare)), {"Name"}},
        {"full customer", labels(customerFields(full)), {"Name", "Phone", "Email", "Address", "Tax Number"}},
        {"all eTIMS", labels(etimsFields(withAll)),
         {"Receipt Signature", "Internal Data", "Publication Date", "SDC ID", "MRC Number"}},
        {"no eTIMS", labels(etimsFields(withNone)), {}},
        {"full payment", labels(paymentRows(withAll)),
         {"Payment Method ID", "Subtotal", "Tax", "Discount", "Total", "Amount Tendered", "Change"}},
        {"bare payment", labels(paymentRows(withNone)), {"Subtotal", "Tax", "Total"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // The signature and the internal data are marked mono; the publication date, at index 2, is
    // not.
    EXPECT_TRUE(etimsFields(withAll)[0].mono);
    EXPECT_TRUE(etimsFields(withAll)[1].mono);
    EXPECT_FALSE(etimsFields(withAll)[2].mono);
    // Index 3 is the discount: it is held as a positive 5, and the minus sign is put in front when
    // the row is made.
    EXPECT_EQ(paymentRows(withAll)[3].value, QStringLiteral("-") + format::money(5));
}

// Covers the fallbacks of an item row, the closing total row, and the three answers the link can
// give.
TEST(InvoiceRules, ItemRowsAndTheVerificationLink)
{
    ApiSaleItem named;
    named.productId = QStringLiteral("prd_1");
    named.productName = QStringLiteral("Milk 500ml");
    named.productSku = QStringLiteral("DRY-MLK");
    named.quantity = 3;
    // Has neither name nor SKU, so the product id stands in for the name and the missing mark for
    // the SKU.
    ApiSaleItem unnamed;
    unnamed.productId = QStringLiteral("prd_9");
    unnamed.quantity = 2.5;
    // Two items give three rows, the last being the total. The 310 is passed in and shown as it
    // is: these items set no totals that could add up to it.
    const auto rows = itemRows({named, unnamed}, 310);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].text, QStringLiteral("Milk 500ml"));
    EXPECT_EQ(rows[0][2].text, QStringLiteral("3"));
    EXPECT_EQ(rows[1][0].text, QStringLiteral("prd_9"));
    EXPECT_EQ(rows[1][1].text, format::kMissing);
    // A whole quantity is written without decimals, 3 as "3", and a fractional one with two, 2.5
    // as "2.50".
    EXPECT_EQ(rows[1][2].text, QStringLiteral("2.50"));
    EXPECT_EQ(rows[2][4].text, QStringLiteral("Total:"));
    EXPECT_EQ(rows[2][5].text, format::money(310));

    // The older key is read by the model; an empty link stays a link (the empty QR box).
    const Json qrOnly = Json::parse(R"({"id":"s","sale_number":1,"total":1,"created_at":"2026-03-03T09:00:00Z",
        "etims_qr_url":"https://etims.example/q?x=1"})");
    EXPECT_EQ(verificationLink(ApiSale::fromJson(qrOnly)), QStringLiteral("https://etims.example/q?x=1"));
    const Json empty = Json::parse(R"({"id":"s","sale_number":1,"total":1,"created_at":"2026-03-03T09:00:00Z",
        "etims_verification_url":"", "etims_mrc_number":"MRC"})");
    // This is an optional that holds an empty string, which is not the same as no value: had the
    // link been nullopt, the comparison would fail.
    EXPECT_EQ(verificationLink(ApiSale::fromJson(empty)), QString());
    const Json none = Json::parse(R"({"id":"s","sale_number":1,"total":1,"created_at":"2026-03-03T09:00:00Z",
        "etims_mrc_number":"MRC"})");
    // With neither link key sent there is no link at all, even though another eTIMS field is
    // present.
    EXPECT_EQ(verificationLink(ApiSale::fromJson(none)), std::nullopt);
}
