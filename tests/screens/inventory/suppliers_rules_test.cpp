// The suppliers tab's rules without widgets: the supplier body, the count, the empty lines and
// the dash for missing values.
#include "screens/inventory/suppliers_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

using namespace orv::inventory;

TEST(SuppliersRules, BodyKeepsTheNameAndOnlyTheFilledFields)
{
    // The braces fill SupplierInput in the order name, PIN, e-mail, phone, notes. Blanks are cut
    // at both ends, but a line break inside the notes stays.
    const struct {
        SupplierInput input;
        const char* body;
    } cases[] = {
        {{QStringLiteral("  Bidco Africa "), {}, {}, {}, {}}, R"({"name":"Bidco Africa"})"},
        {{QStringLiteral("Bidco"), QStringLiteral(" P051 "), QStringLiteral("a@b.ke"), QStringLiteral("+254 7"),
          QStringLiteral(" Tuesdays\nonly ")},
         R"({"name":"Bidco","pin_number":"P051","email":"a@b.ke","phone_number":"+254 7","notes":"Tuesdays\nonly"})"},
        // A field of blanks sends an empty text; an empty one sends nothing.
        {{QStringLiteral("Bidco"), QStringLiteral("   "), QString(), QStringLiteral(" "), QString()},
         R"({"name":"Bidco","pin_number":"","phone_number":""})"},
        // Not an e-mail, but nothing checks its form.
        {{QStringLiteral("Bidco"), {}, QStringLiteral("not-an-email"), {}, {}}, R"({"name":"Bidco","email":"not-an-email"})"},
    };
    // Whole texts are compared, so a key sent too many or in another place fails as well.
    for (const auto& c : cases)
        EXPECT_EQ(supplierBody(c.input).dump(), c.body);
}

TEST(SuppliersRules, OnlyTheNameIsRequired)
{
    EXPECT_EQ(nameError(QString()), QStringLiteral("Required"));
    // Blanks alone don't make a name, as the name is judged without its outer blanks; " A " passes
    // for the same reason.
    EXPECT_EQ(nameError(QStringLiteral("   ")), QStringLiteral("Required"));
    EXPECT_EQ(nameError(QStringLiteral(" A ")), QString());
}

TEST(SuppliersRules, CountEmptyLinesAndDashes)
{
    EXPECT_EQ(supplierCountText(1), QStringLiteral("1 supplier"));
    EXPECT_EQ(supplierCountText(0), QStringLiteral("0 suppliers"));
    EXPECT_EQ(supplierCountText(12), QStringLiteral("12 suppliers"));
    EXPECT_EQ(supplierEmptyText(QString()), QStringLiteral("No suppliers yet."));
    // Two blanks count as a search here: they are quoted as typed and don't lead to the "yet"
    // line.
    EXPECT_EQ(supplierEmptyText(QStringLiteral("  ")), QStringLiteral("No results for \"  \""));
    EXPECT_EQ(orDash(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(orDash(QStringLiteral("P051")), QStringLiteral("P051"));
}

// The unset PIN and notes arrive as empty texts, which supplierBody leaves out, so saving an edit
// without touching them sends no key for them.
TEST(SuppliersRules, EditStartsFromTheSupplierWithMissingValuesEmpty)
{
    ApiSupplier s;
    s.id = QStringLiteral("sup_1");
    s.name = QStringLiteral("Bidco");
    s.email = QStringLiteral("a@b.ke");
    const SupplierInput in = inputOf(s);
    EXPECT_EQ(in.name, QStringLiteral("Bidco"));
    EXPECT_EQ(in.email, QStringLiteral("a@b.ke"));
    EXPECT_TRUE(in.pinNumber.isEmpty());
    EXPECT_TRUE(in.notes.isEmpty());
}

// The text of an ApiException reaches the user as it is. Another exception's text, "boom" here, is
// replaced by a fixed sentence.
TEST(SuppliersRules, FailureTexts)
{
    EXPECT_EQ(supplierFailureText(std::make_exception_ptr(ApiException(QStringLiteral("Name taken")))), QStringLiteral("Name taken"));
    EXPECT_EQ(supplierFailureText(std::make_exception_ptr(std::runtime_error("boom"))), QStringLiteral("Failed to save supplier."));
}

} // namespace
} // namespace orv
