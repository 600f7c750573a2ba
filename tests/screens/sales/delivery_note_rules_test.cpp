// Delivery notes without widgets: the status labels and badges, the list and dialog cells, the
// edit bodies with the day as received, the lines copied from an invoice, the checks in their
// order and the exact creation body. The whole file runs three hours ahead of UTC.
#include "screens/sales/delivery_note_rules.h"

#include "core/formatting.h"
#include "widgets/badge_chip.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace orv;
using namespace orv::sales;

namespace {

// Before the test main starts Qt, so every local conversion sees this zone.
const bool kZoneSet = [] {
    // The variable has to be set before tzset(), which reads it and applies the zone to the C
    // library's local time.
    qputenv("TZ", "Africa/Nairobi");
    tzset();
    return true;
}();

// Parses a minimal pending note from JSON, so the tests go through fromJson() as a server reply
// would. Keys in `extra` replace the defaults or add to them, and a nested value is replaced
// whole, not merged.
ApiDeliveryNote note(const Json& extra = Json::object())
{
    Json j{{"id", "dn_1"}, {"delivery_note_number", 41}, {"subtotal", 100.0}, {"total", 100.0}, {"status", "pending"},
           {"created_at", "2026-03-01T09:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return ApiDeliveryNote::fromJson(j);
}

// The same for an invoice, with its items as a separate argument. The default total of 0 does not
// follow from the items, so a test that compares totals must pass its own.
ApiSale invoice(const Json& items, const Json& extra = Json::object())
{
    Json j{{"id", "sal_9"}, {"sale_number", 1009}, {"total", 0.0}, {"status", "COMPLETED"},
           {"created_at", "2026-03-01T09:00:00Z"}, {"items", items}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return ApiSale::fromJson(j);
}

// Fills a line with raw texts, as typed in the form. Product, item code and unit keep their
// defaults, so such a line still has the unit "PCS".
DnLine typed(const char* name, const char* qty, const char* price, const char* discount, const char* tax)
{
    DnLine l;
    l.name = QString::fromUtf8(name);
    l.qtyText = QString::fromUtf8(qty);
    l.priceText = QString::fromUtf8(price);
    l.discountText = QString::fromUtf8(discount);
    l.taxText = QString::fromUtf8(tax);
    return l;
}

} // namespace

TEST(DeliveryNoteRules, LabelsAreLookedUpExactlyAndVariantsInLowerCase)
{
    ASSERT_TRUE(kZoneSet);
    struct Case {
        const char* status;
        const char* label;
        BadgeVariant variant;
    };
    // "IN_TRANSIT" shows the split: its label finds no exact match and is shown as received, yet
    // its lower-case form still gives blue. "CANCELED" with one L matches neither way and falls
    // back to neutral. "returned" has a label but no colour of its own.
    for (const Case& c : {Case{"in_transit", "In Transit", BadgeVariant::blue},
                          Case{"IN_TRANSIT", "IN_TRANSIT", BadgeVariant::blue},
                          Case{"returned", "Returned", BadgeVariant::neutral}, Case{"", "", BadgeVariant::neutral},
                          Case{"Cancelled", "Cancelled", BadgeVariant::red},
                          Case{"CANCELED", "CANCELED", BadgeVariant::neutral},
                          Case{"pending", "Pending", BadgeVariant::warn},
                          Case{"delivered", "Delivered", BadgeVariant::green}}) {
        // Goes through the whole list row, whose sixth cell holds the status, so label and variant
        // are tested as the table gets them.
        const DocRow row = deliveryNoteRow(note(Json{{"status", c.status}}));
        EXPECT_EQ(row[5].text, QString::fromUtf8(c.label)) << c.status;
        EXPECT_EQ(row[5].variant, c.variant) << c.status;
    }
    std::vector<QString> chips;
    for (const auto& s : deliveryNoteStatuses())
        chips.push_back(s.value + QLatin1Char('=') + s.label);
    // "returned" is missing here although it has a label above: it can be displayed but is not one
    // of the listed statuses.
    EXPECT_EQ(chips, (std::vector<QString>{"pending=Pending", "in_transit=In Transit", "delivered=Delivered",
                                            "cancelled=Cancelled"}));
}

TEST(DeliveryNoteRules, ListAndDialogCells)
{
    // A note without delivery date or customer gets a dash for the first and the word "Customer"
    // for the second, never an empty cell.
    const DocRow bare = deliveryNoteRow(note());
    EXPECT_EQ(bare[0].text, QStringLiteral("#41"));
    EXPECT_EQ(bare[2].text, QStringLiteral("\u2014"));
    EXPECT_EQ(bare[3].text, QStringLiteral("Customer"));
    EXPECT_EQ(bare[4].text, format::money(100.0));

    // 22:00 UTC is the next day in Nairobi in the list; the edit panel holds the received day.
    const ApiDeliveryNote late = note(Json{{"delivery_date", "2026-06-01T22:00:00Z"}});
    // Nairobi is three hours ahead, so 22:00 on 1 June becomes 01:00 on 2 June.
    EXPECT_EQ(deliveryNoteRow(late)[2].text, QStringLiteral("2 Jun 2026"));
    EXPECT_EQ(heldDay(late.deliveryDate), QDate(2026, 6, 1));

    // The first item has only a name and a quantity, to show the dashes for code and unit; the
    // second fills every optional field.
    const ApiDeliveryNote lined = note(Json{{"items", Json::array({Json{{"product_name", "Milk"}, {"quantity", 3}},
                                                                   Json{{"product_name", "Rice"}, {"quantity", 2.5},
                                                                        {"item_code", "RC-1"}, {"unit", "KG"},
                                                                        {"description", "Bagged"}}})}});
    const std::vector<DocRow> items = deliveryNoteItemRows(lined.items);
    EXPECT_EQ(items[0][1].text, QStringLiteral("\u2014"));
    EXPECT_EQ(items[0][2].text, QStringLiteral("3"));
    EXPECT_EQ(items[0][3].text, QStringLiteral("\u2014"));
    EXPECT_EQ(items[1][0].subtitle, QStringLiteral("Bagged"));
    EXPECT_EQ(items[1][1].text, QStringLiteral("RC-1"));
    EXPECT_EQ(items[1][2].text, QStringLiteral("2.50"));
    EXPECT_EQ(items[1][3].text, QStringLiteral("KG"));

    std::vector<QString> labels;
    for (const TotalsRow& r : deliveryNoteTotalsRows(note(Json{{"discount", 0.0}, {"tax", 0.0}})))
        labels.push_back(r.label);
    // Discount and tax of zero get no row, which leaves only these two.
    EXPECT_EQ(labels, (std::vector<QString>{"Subtotal", "Total"}));
}

TEST(DeliveryNoteRules, EditBodies)
{
    struct Case {
        const char* name;
        std::optional<QDate> date;
        const char* shipping;
        const char* address;
        const char* notes;
        const char* body;
    };
    // Texts are trimmed, and what is then empty is left out: " Van " is sent as "Van", while three
    // spaces send no shipping method. A missing date drops its key as well, so the last case sends
    // the status alone.
    for (const Case& c :
         {Case{"everything", QDate(2026, 6, 1), " Van ", "Mombasa Rd", "Gate B",
               R"({"status":"returned","delivery_date":"2026-06-01","shipping_method":"Van","delivery_address":"Mombasa Rd","notes":"Gate B"})"},
          Case{"emptied shipping method", std::nullopt, "   ", "Mombasa Rd", "", R"({"status":"returned","delivery_address":"Mombasa Rd"})"},
          Case{"no date and nothing typed", std::nullopt, "", "", "", R"({"status":"returned"})"}}) {
        // dump() is compared as text, so the order of the keys is part of the check.
        EXPECT_EQ(deliveryNoteEditBody(QStringLiteral("returned"), c.date, QString::fromUtf8(c.shipping), QString::fromUtf8(c.address),
                               QString::fromUtf8(c.notes))
                      .dump(),
                  c.body)
            << c.name;
    }
}

TEST(DeliveryNoteRules, InvoiceLinesAreCopiedWithTheirFormats)
{
    // The second item has an empty product id and no product object, to show what a line becomes
    // when there is nothing to copy.
    const ApiSale sale = invoice(Json::array(
        {Json{{"product_id", "p1"}, {"product", {{"name", "Milk"}, {"sku", "MLK-1"}}}, {"quantity", 2},
              {"unit_price", 55.5}, {"discount", 1}, {"tax", 7.6552}},
         Json{{"product_id", ""}, {"quantity", 1.5}, {"unit_price", 10}, {"discount", 0}, {"tax", 0}}}));
    const std::vector<DnLine> lines = linesFrom(sale);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].productId, QStringLiteral("p1"));
    EXPECT_EQ(lines[0].name, QStringLiteral("Milk"));
    EXPECT_EQ(lines[0].itemCodeText, QStringLiteral("MLK-1"));
    EXPECT_EQ(lines[0].qtyText, QStringLiteral("2"));
    EXPECT_EQ(lines[0].unit, QStringLiteral("PCS"));
    EXPECT_EQ(lines[0].priceText, QStringLiteral("55.50"));
    EXPECT_EQ(lines[0].discountText, QStringLiteral("1.00"));
    EXPECT_EQ(lines[0].taxText, QStringLiteral("7.66"));
    // An empty id turns into no id, so later code has a single way to ask whether the line comes
    // from a product.
    EXPECT_EQ(lines[1].productId, std::nullopt);
    EXPECT_TRUE(lines[1].name.isEmpty());
    EXPECT_EQ(lines[1].itemCode(), std::nullopt);
    EXPECT_EQ(lines[1].qtyText, QStringLiteral("1.50"));
    EXPECT_EQ(deliveryNoteNotesFor(sale), QStringLiteral("Delivery for Invoice #1009"));

    const std::vector<DnLine> none = linesFrom(invoice(Json::array()));
    // An invoice without items still gives one blank line with quantity 1, so the form is not left
    // without a row.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].name.isEmpty());
    EXPECT_EQ(none[0].qtyText, QStringLiteral("1"));
}

TEST(DeliveryNoteRules, TheChecksRunInTheirOrder)
{
    DeliveryNoteDraft f;
    // This line breaks several rules at once: no customer, a name of spaces only and a quantity of
    // 0. Each step mends one of them, and the refusal that follows shows which check comes next.
    f.lines = {typed("  ", "0", "1", "0", "0")};
    EXPECT_EQ(deliveryNoteCreateRefusal(f), kDeliveryNoteNoCustomer);
    f.customerId = QStringLiteral("c1");
    EXPECT_EQ(deliveryNoteCreateRefusal(f), kDeliveryNoteNoName);
    f.lines[0].name = QStringLiteral("Milk");
    EXPECT_EQ(deliveryNoteCreateRefusal(f), kDeliveryNoteBadQuantity);
    f.lines[0].qtyText.clear(); // counts as 1
    EXPECT_EQ(deliveryNoteCreateRefusal(f), std::nullopt);
    f.lines.clear();
    // The customer is still set, so an empty list of lines is refused on its own account.
    EXPECT_EQ(deliveryNoteCreateRefusal(f), kDeliveryNoteNoItems);
}

TEST(DeliveryNoteRules, The206AnchorBodyExactly)
{
    DeliveryNoteDraft f;
    f.customerId = QStringLiteral("c1");
    f.lines = {typed("Widget", "2", "100", "10", "16")};
    // 2 x 100 is 200, less the discount of 10 is 190, plus the tax of 16 is 206. Both discount and
    // tax are amounts for the whole line, not percentages or sums per unit.
    EXPECT_EQ(f.lines[0].lineTotal(), 206.0);
    // The subtotal is taken before discount and tax. With no product chosen and nothing else
    // typed, the optional keys are absent, but the default unit is sent.
    EXPECT_EQ(deliveryNoteCreateBody(f).dump(),
              R"({"customer_id":"c1","subtotal":200.0,"tax":16.0,"discount":10.0,"total":206.0,"items":[{"product_name":"Widget",)"
              R"("quantity":2.0,"unit":"PCS","unit_price":100.0,"discount":10.0,"tax":16.0,"total":206.0}]})");
    std::vector<QString> labels;
    for (const TotalsRow& r : quotationTotalsRows(deliveryNoteTotals(f.lines)))
        labels.push_back(r.label + QLatin1Char('=') + r.value);
    // The discount is shown as a positive amount behind a real minus sign (U+2212) and a space,
    // not a hyphen.
    EXPECT_EQ(labels, (std::vector<QString>{"Subtotal=" + format::money(200.0),
                                            "Discount=\u2212 " + format::money(10.0), "Tax=" + format::money(16.0),
                                            "Total=" + format::money(206.0)}));
}

TEST(DeliveryNoteRules, OptionalKeysOfTheBodyAndItsLines)
{
    ApiProduct product;
    product.id = QStringLiteral("p7");
    product.name = QStringLiteral("Bulk Salt");
    product.sellingPrice = 45.0;
    product.taxRate = 16.0; // not used: tax is typed
    DnLine l;
    // Takes id, name and price from the product. The price becomes text with two decimals, as if
    // it had been typed.
    l.setProduct(product);
    l.unit = QStringLiteral("  ");
    l.description = QStringLiteral(" bag ");
    EXPECT_EQ(l.priceText, QStringLiteral("45.00"));
    EXPECT_EQ(l.taxText, QStringLiteral("0"));
    DeliveryNoteDraft f;
    f.customerId = QStringLiteral("c1");
    f.invoiceId = QStringLiteral("sal_9");
    f.deliveryDate = QDate(2026, 7, 4);
    f.shippingMethod = QStringLiteral(" Van ");
    f.deliveryAddress = QStringLiteral(" ");
    f.notes = QStringLiteral(" Gate B ");
    // The draft holds a copy of the line, so the swap() further down does not change it.
    f.lines = {l};
    // The blank unit and the blank address disappear, and the other texts lose their outer spaces.
    // The untouched quantity counts as 1, so the total is 45.
    EXPECT_EQ(deliveryNoteCreateBody(f).dump(),
              R"({"customer_id":"c1","invoice_id":"sal_9","delivery_date":"2026-07-04","shipping_method":"Van",)"
              R"("subtotal":45.0,"tax":0.0,"discount":0.0,"total":45.0,"notes":"Gate B","items":[{"product_id":"p7",)"
              R"("product_name":"Bulk Salt","description":"bag","quantity":1.0,"unit_price":45.0,"discount":0.0,"tax":0.0,"total":45.0}]})");
    // Undoes the choice of product: id, name, code and price are reset, while the typed
    // description stays, outer spaces included.
    l.swap();
    EXPECT_EQ(l.productId, std::nullopt);
    EXPECT_TRUE(l.name.isEmpty());
    EXPECT_TRUE(l.itemCodeText.isEmpty());
    EXPECT_EQ(l.priceText, QStringLiteral("0"));
    EXPECT_EQ(l.description, QStringLiteral(" bag "));
}

TEST(DeliveryNoteRules, VatInsideTheInvoicePricesIsAddedOnTopOfItsTotal)
{
    // As Make Sale records it: prices hold the VAT, the items carry the VAT taken out of them.
    const ApiSale sale = invoice(Json::array({Json{{"product_id", "p1"}, {"quantity", 2}, {"unit_price", 116.0},
                                                   {"discount", 0.0}, {"tax", 32.0}, {"total", 232.0}}}),
                                 Json{{"total", 232.0}, {"tax", 32.0}});
    // The copied line has 2 x 116 = 232 before tax, and its tax of 32 is then added like a typed
    // one, which gives 264. The item's own total of 232 plays no part in the sum.
    const QuotTotals t = deliveryNoteTotals(linesFrom(sale));
    EXPECT_EQ(t.total, sale.total + sale.tax);
    EXPECT_EQ(t.total, 264.0);
}
