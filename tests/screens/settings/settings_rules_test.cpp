// The settings screen's rules apart from widgets: the tax and payment texts, the selection
// rule, and what the organisation and eTIMS saves send, as the loopback server receives it.
#include "providers/provider_fixture.h"
#include "screens/settings/org_forms.h"
#include "screens/settings/tax_payment_rules.h"

#include <gtest/gtest.h>

#include <ostream>

// The same function stands in settings_fixture.h. Both are inline, so within one program the two
// definitions must stay identical.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {
namespace {

using namespace settings;

// A form with only its name filled.
OrgFormFields withName(const QString& name)
{
    // The other fields keep their defaults, which is enough to pass the form's only refusal, a
    // blank name.
    OrgFormFields fields;
    fields.name = name;
    return fields;
}

// The defaults let a case vary the percentage alone; the code is A for each category built here.
ApiTaxCategory tax(double percentage, QString id = QStringLiteral("tc-1"), QString name = QStringLiteral("VAT"))
{
    return ApiTaxCategory{std::move(id), std::move(name), QStringLiteral("A"), percentage};
}

// Separates two rules that are easy to mix up. The line and the rate show the rounded percentage,
// while being taxed depends on the percentage before rounding. So 0.2 rounds to 0 yet counts as
// taxed, and its chip reads 0%, whereas 0 and -5 are exempt and their chips say so, although the
// rate text still gives 0% and -5%.
TEST(SettingsRules, TaxTexts)
{
    struct Case {
        double percentage;
        const char* line;
        const char* chip;
        bool taxed;
        const char* rate;
    };
    const Case cases[] = {
        {16, "16% VAT", "16%", true, "16%"},
        {16.4, "16% VAT", "16%", true, "16%"},
        {16.5, "17% VAT", "17%", true, "17%"}, // halves away from zero, as the products' labels
        {0, "0% VAT", "Exempt", false, "0%"},
        {-5, "-5% VAT", "Exempt", false, "-5%"},
        {-0.4, "0% VAT", "Exempt", false, "0%"}, // never "-0"
        {0.2, "0% VAT", "0%", true, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        const ApiTaxCategory category = tax(c.percentage);
        EXPECT_EQ(taxCardLine(category), QString::fromLatin1(c.line));
        EXPECT_EQ(taxChipText(category), QString::fromLatin1(c.chip));
        EXPECT_EQ(isTaxed(category), c.taxed);
        EXPECT_EQ(rateText(category), QString::fromLatin1(c.rate));
    }
    // The same rounding as the products' tax label.
    EXPECT_EQ(ApiProduct::fromJson(Json{{"tax_rate", 16.5}}).taxLabel(), taxCardLine(tax(16.5)));
}

// A missing code and an empty one must give the same result: no code line at all, which is an
// empty optional and not an empty text, and a dash in the details. The third case holds an
// optional that has a value, but that value is an empty QString.
TEST(SettingsRules, PaymentMethodCodes)
{
    struct Case {
        std::optional<QString> code;
        std::optional<QString> line;
        QString detail;
    };
    const Case cases[] = {
        {QStringLiteral("MPESA"), QStringLiteral("Code: MPESA"), QStringLiteral("MPESA")},
        {std::nullopt, std::nullopt, QStringLiteral("\u2014")},
        {QString(), std::nullopt, QStringLiteral("\u2014")},
    };
    for (const Case& c : cases) {
        const ApiPaymentMethod method{QStringLiteral("pm-1"), QStringLiteral("M-Pesa"), c.code};
        EXPECT_EQ(methodCodeLine(method), c.line);
        EXPECT_EQ(methodDetailCode(method), c.detail);
    }
}

// toggledSelection() takes the present selection and the clicked record and returns the new
// selection. It compares ids only, so a changed name neither breaks nor creates a match.
TEST(SettingsRules, SelectionTogglesByIdAndKeepsTheClickedRecord)
{
    std::optional<ApiTaxCategory> selected;
    selected = toggledSelection(selected, tax(16, "a", "Standard"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->name, QStringLiteral("Standard"));
    // The same id renamed by a refresh still counts as the selected record...
    EXPECT_TRUE(isSelected(selected, tax(16, "a", "Standard Rate")));
    // The name equals the selected one but the id differs, so this is another record.
    EXPECT_FALSE(isSelected(selected, tax(16, "b", "Standard")));
    // ... and clicking it clears the selection; another record replaces it.
    EXPECT_FALSE(toggledSelection(selected, tax(16, "a", "Standard Rate")));
    // The toggle before this one returned its result without changing the variable, so "a" is
    // still selected here and "b" takes its place.
    EXPECT_EQ(toggledSelection(selected, tax(0, "b", "Zero"))->id, QStringLiteral("b"));
}

// When both keys are present phone_number wins; phone is used only in its absence. Keys missing
// from the reply fill the form with empty texts.
TEST(SettingsRules, FillTakesPhoneNumberElsePhone)
{
    const ApiOrgDetail onlyPhone = ApiOrgDetail::fromJson(Json{{"name", "Duka"}, {"phone", "+254 700 1"}});
    EXPECT_EQ(orgFormFill(onlyPhone).phoneNumber, QStringLiteral("+254 700 1"));
    const ApiOrgDetail both =
        ApiOrgDetail::fromJson(Json{{"name", "Duka"}, {"phone", "+254 700 1"}, {"phone_number", "+254 700 2"}});
    EXPECT_EQ(orgFormFill(both).phoneNumber, QStringLiteral("+254 700 2"));
    const OrgFormFields bare = orgFormFill(ApiOrgDetail::fromJson(Json{{"name", "Duka"}}));
    EXPECT_EQ(bare.email, QString());
    EXPECT_EQ(bare.address, QString());
    EXPECT_EQ(bare.contactPerson, QString());
    const EtimsFormFields etims = etimsFormFill(ApiOrgDetail::fromJson(Json{{"name", "Duka"}, {"pin", "P1"}}));
    EXPECT_EQ(etims.pin, QStringLiteral("P1"));
    EXPECT_EQ(etims.branchId, QString());
    EXPECT_EQ(etims.deviceSerialNumber, QString());
}

// Calls the save functions directly, with no screen, and reads what the server recorded. Both PUT
// paths succeed by default; a test that needs a failure scripts the path again.
class SettingsSaveTest : public ProviderTest {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        server.on("PUT", "/organizations/me", Reply::json(Json{{"id", "org-1"}}));
        server.on("PUT", "/organizations/me/etims", Reply::json(Json{{"id", "org-1"}}));
        // A fixed token, so that a test can check the Authorization header word for word.
        startSignedIn(QStringLiteral("tok-9"));
    }

    // Walks the whole log and lets each match overwrite the one before, so the latest request
    // remains. The path must be equal, not just a prefix: asking for /organizations/me does not
    // return a PUT to /organizations/me/etims. Empty when nothing matches.
    std::optional<RecordedRequest> lastPut(const std::string& path) const
    {
        std::optional<RecordedRequest> found;
        for (const RecordedRequest& r : server.requests())
            if (r.method == "PUT" && r.path == path)
                found = r;
        return found;
    }
};

// Compares the body as raw text, because parsed JSON would not show the order of the keys.
// Whitespace goes from both ends of a value only: the line break inside the address stays, and the
// two spaces after Nairobi are dropped. The emptied email is sent as an empty text instead of
// being left out.
TEST_F(SettingsSaveTest, OrganisationBodyIsTrimmedInOrderWithEmptiesSent)
{
    OrgFormFields fields;
    fields.name = QStringLiteral("  Duka Ltd ");
    fields.email = QString(); // emptied by the user
    fields.phoneNumber = QStringLiteral(" +254 712 000 111");
    fields.address = QStringLiteral("Moi Avenue\nNairobi  ");
    fields.contactPerson = QStringLiteral("\tAmina ");
    const SaveOutcome outcome = await(saveOrgDetails(fields));
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.message, QStringLiteral("Organization details saved."));

    const auto put = lastPut("/organizations/me");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->header("Authorization"), "Bearer tok-9");
    // In a raw string the \n is a backslash and an n, which is how JSON writes the line break of
    // the address.
    EXPECT_EQ(put->body, R"({"name":"Duka Ltd","email":"","phone_number":"+254 712 000 111","address":"Moi Avenue\nNairobi",)"
                         R"("contact_person":"Amina"})");
}

// Follows a number through load, form and save: it arrives under phone, orgFormFill() puts it in
// phoneNumber, and the save writes it under phone_number only.
TEST_F(SettingsSaveTest, PhoneReadFromPhoneIsSentBackAsPhoneNumber)
{
    const ApiOrgDetail org = ApiOrgDetail::fromJson(Json{{"name", "Duka"}, {"phone", "0712 345 678"}});
    ASSERT_TRUE(await(saveOrgDetails(orgFormFill(org))).saved);
    const auto put = lastPut("/organizations/me");
    ASSERT_TRUE(put);
    const Json body = put->json();
    EXPECT_EQ(body["phone_number"], "0712 345 678");
    EXPECT_FALSE(body.contains("phone"));
}

// Unlike the organisation form, this one has no required field. Spaces alone are trimmed to an
// empty text, and all three keys are still sent.
TEST_F(SettingsSaveTest, EtimsWithEveryFieldEmptySendsThreeEmptyTexts)
{
    const SaveOutcome outcome = await(saveEtims(EtimsFormFields{QStringLiteral("  "), QString(), QString()}));
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.message, QStringLiteral("eTIMS settings saved."));
    const auto put = lastPut("/organizations/me/etims");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->body, R"({"pin":"","etims_branch_id":"","etims_device_serial_number":""})");
}

// The refusal comes from the form itself, before any request. Spaces, tabs and line breaks count
// as blank, and the save gives the same sentence as orgFormRefusal().
TEST_F(SettingsSaveTest, ABlankNameSendsNothing)
{
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("\t\n")}) {
        OrgFormFields fields;
        fields.name = name;
        fields.email = QStringLiteral("info@duka.co.ke");
        EXPECT_EQ(orgFormRefusal(fields), QStringLiteral("Organization name is required."));
        const SaveOutcome outcome = await(saveOrgDetails(fields));
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.message, QStringLiteral("Organization name is required."));
    }
    // Leaves time for a wrongly sent request to reach the server before the count is read.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requestCount(), 0);
    // The counterpart: a name with something left after trimming is not refused.
    EXPECT_FALSE(orgFormRefusal(withName(QStringLiteral(" x "))));
}

// A message in the server's error reply is passed on as it is. Without any reply each form falls
// back to a sentence of its own, and the two sentences differ.
TEST_F(SettingsSaveTest, FailuresGiveTheServerMessageElseTheFormsSentence)
{
    server.on("PUT", "/organizations/me", Reply::json(Json{{"message", "Email is already in use"}}, 422));
    server.on("PUT", "/organizations/me/etims", Reply::json(Json{{"message", "Invalid KRA PIN"}}, 400));
    SaveOutcome org = await(saveOrgDetails(withName(QStringLiteral("Duka"))));
    EXPECT_FALSE(org.saved);
    EXPECT_EQ(org.message, QStringLiteral("Email is already in use"));
    SaveOutcome etims = await(saveEtims(EtimsFormFields{}));
    EXPECT_FALSE(etims.saved);
    EXPECT_EQ(etims.message, QStringLiteral("Invalid KRA PIN"));

    // Not a server answer: the forms' own sentences.
    int closedPort = 0;
    {
        // Taken down at the end of this block, which leaves a port number where nothing listens,
        // so the next saves fail without an answer.
        TestServer gone;
        closedPort = gone.port();
    }
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
    org = await(saveOrgDetails(withName(QStringLiteral("Duka"))));
    EXPECT_EQ(org.message, QStringLiteral("Failed to save changes."));
    etims = await(saveEtims(EtimsFormFields{}));
    EXPECT_EQ(etims.message, QStringLiteral("Failed to save settings."));
}

TEST_F(SettingsSaveTest, ASuccessLoadsTheOrganisationAgain)
{
    // Counts the loads and also picks the reply: the first load gives Duka, each later one Duka
    // Bora, so the name tells which load the provider holds.
    int gets = 0;
    server.on("GET", "/organizations/me", [&](const RecordedRequest&) {
        ++gets;
        return Reply::json(Json{{"name", gets == 1 ? "Duka" : "Duka Bora"}});
    });
    // Held to the end of the test, so the provider has a listener when the save makes it load
    // again.
    Subscription watching = appState().orgDetailsProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([] { return appState().orgDetailsProvider.get().hasValue(); }));
    ASSERT_TRUE(await(saveEtims(EtimsFormFields{})).saved);
    // Waits for the new name and not merely for a value, since the first load already left one.
    ASSERT_TRUE(spinUntil([] {
        const auto* org = appState().orgDetailsProvider.get().valueOrNull();
        return org && org->name == QStringLiteral("Duka Bora");
    }));
    // Exactly one more load for the one successful save.
    EXPECT_EQ(gets, 2);

    // A failed save loads nothing.
    server.on("PUT", "/organizations/me", Reply::json(Json{{"message", "No"}}, 422));
    ASSERT_FALSE(await(saveOrgDetails(withName(QStringLiteral("Duka")))).saved);
    // Time for an unwanted load to show up; the count must stay at two.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(gets, 2);
}

} // namespace
} // namespace orv::test
