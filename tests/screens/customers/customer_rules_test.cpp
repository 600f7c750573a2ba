/*
 * Checks the functions behind the customer forms and lists by calling them directly, with no
 * window or server. Form values go in and come out as a JSON body, a request path or an error,
 * where an absent error means the value passes. Two table-driven suites cover the customer body
 * and the credentials check, and plain tests cover paths, texts and page sizes. The bodies are
 * compared as dumped text, so the order of the keys is checked too.
 */
#include "screens/customers/customer_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::customers;

namespace {

// The cases fill the fields by position: name, email, phone, address, tax number, notes. Trailing
// ones left out are empty.
struct BodyCase {
    const char* name;
    CustomerFields fields;
    const char* body; // compact, keys in the order sent
};

class CustomerBody : public testing::TestWithParam<BodyCase> {};

TEST_P(CustomerBody, TrimsAndOmits)
{
    const auto& c = GetParam();
    EXPECT_EQ(customerBody(c.fields).dump(), c.body) << c.name;
}

// A field other than the name is left out when it is empty before trimming; one that holds only
// blanks is sent as an empty text. The name is sent either way. Test names take the index, since
// googletest does not accept blanks or punctuation there; the readable name appears in a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerBody,
    testing::Values(
        BodyCase{"blank name still sent first, trimmed", {QStringLiteral("   ")}, R"({"name":""})"},
        BodyCase{"name trimmed", {QStringLiteral("  Ann  ")}, R"({"name":"Ann"})"},
        BodyCase{"emptied e-mail omitted",
                 {QStringLiteral("Ann"), QString(), QStringLiteral("0700")},
                 R"({"name":"Ann","phone":"0700"})"},
        BodyCase{"blanks sent as an empty text",
                 {QStringLiteral("Ann"), QStringLiteral("   "), QString(), QString(), QString(), QStringLiteral(" \t")},
                 R"({"name":"Ann","email":"","notes":""})"},
        BodyCase{"every key, in order, whatever order the fields were filled",
                 {QStringLiteral(" Otieno Ltd "), QStringLiteral(" a@b.ke "), QStringLiteral(" +254 700 "),
                  QStringLiteral(" Moi Ave "), QStringLiteral(" P051 "), QStringLiteral(" pays late ")},
                 R"({"name":"Otieno Ltd","email":"a@b.ke","phone":"+254 700","address":"Moi Ave","tax_number":"P051","notes":"pays late"})"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return "case" + std::to_string(info.index); });

TEST(CustomerRules, NameIsCheckedTrimmed)
{
    EXPECT_EQ(nameError(QStringLiteral(" \t ")), kNameRequired);
    EXPECT_EQ(nameError(QString()), kNameRequired);
    EXPECT_EQ(nameError(QStringLiteral(" A ")), std::nullopt);
}

TEST(CustomerRules, FieldsStartFromTheCustomer)
{
    ApiCustomer c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Grace");
    c.email = QStringLiteral("g@x.ke");
    // A null text inside the optional is not the same input as the unset phone, yet both must give
    // an empty field.
    c.notes = QString();
    const CustomerFields f = fieldsOf(c);
    EXPECT_EQ(f.name, QStringLiteral("Grace"));
    EXPECT_EQ(f.email, QStringLiteral("g@x.ke"));
    EXPECT_TRUE(f.phone.isEmpty());
    EXPECT_TRUE(f.notes.isEmpty());
    EXPECT_TRUE(fieldsOf(std::nullopt).name.isEmpty());
}

TEST(CustomerRules, PostForNewPutForEditWithTheIdAsOneSegment)
{
    EXPECT_EQ(savePath(std::nullopt), QStringLiteral("/customers"));
    ApiCustomer c;
    // The slash would add a path segment and the question mark would start a query, so both are
    // percent-encoded.
    c.id = QStringLiteral("cus/7?x");
    EXPECT_EQ(savePath(c), QStringLiteral("/customers/cus%2F7%3Fx"));
    EXPECT_EQ(deletePath(c), QStringLiteral("/customers/cus%2F7%3Fx"));
    // Without an id there is no single customer to address, so both functions throw and give no
    // path.
    c.id.clear();
    EXPECT_THROW(savePath(c), ApiException);
    EXPECT_THROW(deletePath(c), ApiException);
}

TEST(CustomerRules, ListTexts)
{
    // A missing value shows a dash, while one that is present but empty stays blank.
    EXPECT_EQ(cellText(std::nullopt), QStringLiteral("\u2014"));
    EXPECT_EQ(cellText(QString()), QString());
    EXPECT_EQ(cellText(QStringLiteral("0722")), QStringLiteral("0722"));
    EXPECT_EQ(deleteQuestion(QStringLiteral("Ann")),
              QStringLiteral("Are you sure you want to delete \"Ann\"? This cannot be undone."));
    EXPECT_EQ(deletedMessage(QStringLiteral("Ann")), QStringLiteral("Ann deleted"));
    EXPECT_EQ(addedMessage(QStringLiteral("Ann")), QStringLiteral("Ann added"));
    EXPECT_EQ(countsLine(3, 3), QStringLiteral("3 of 3 customers"));
    EXPECT_EQ(loginsCountLine(61), QStringLiteral("61 customers"));
    EXPECT_EQ(loginsEmptyText(QString()), QStringLiteral("No customers found."));
    EXPECT_EQ(loginsEmptyText(QStringLiteral(" zz")), QStringLiteral("No results for \" zz\""));
}

TEST(CustomerRules, PagesCountByTheAskedSizeWhenTheReplyHasNone)
{
    ApiCustomerListResponse withSize = ApiCustomerListResponse::fromJson(Json::parse(R"({"customers":[],"total":120,"page_size":25})"));
    EXPECT_EQ(listPageSize(withSize), 25);
    ApiCustomerListResponse without = ApiCustomerListResponse::fromJson(Json::parse(R"({"customers":[],"total":120})"));
    EXPECT_EQ(without.pageSize, 20); // the envelope's own default stays for other lists
    // The parsed size reads 20 although the reply named none, so listPageSize cannot go by that
    // value alone. With 120 customers, 50 to a page gives 3 pages where 20 would give 6.
    EXPECT_EQ(listPageSize(without), 50);
    ApiCustomerListResponse nullSize = ApiCustomerListResponse::fromJson(Json::parse(R"({"total":1,"page_size":null})"));
    EXPECT_EQ(listPageSize(nullSize), 50);
}

struct CredentialCase {
    const char* name;
    QString email;
    QString password;
    std::optional<QString> emailError;
    std::optional<QString> passwordError;
};

class Credentials : public testing::TestWithParam<CredentialCase> {};

TEST_P(Credentials, BothFieldsAreCheckedAtOnce)
{
    const auto& c = GetParam();
    const CredentialErrors e = credentialErrors(c.email, c.password);
    EXPECT_EQ(e.email, c.emailError) << c.name;
    EXPECT_EQ(e.password, c.passwordError) << c.name;
    EXPECT_EQ(e.ok(), !c.emailError && !c.passwordError) << c.name;
}

// The e-mail is trimmed before the check and the password is not. A four-byte UTF-8 character
// takes two UTF-16 units, so the four in the fourth case count as 8 and pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, Credentials,
    testing::Values(
        CredentialCase{"both missing", QStringLiteral("  "), QString(), kEmailRequired, kPasswordRequired},
        CredentialCase{"eight blanks pass", QStringLiteral("a@b.ke"), QStringLiteral("        "), std::nullopt, std::nullopt},
        CredentialCase{"seven characters fail", QStringLiteral("a@b.ke"), QStringLiteral("abcdefg"), std::nullopt,
                       kPasswordTooShort},
        CredentialCase{"counted in UTF-16 units as typed", QStringLiteral("a@b.ke"),
                       QString::fromUtf8("\xF0\x9F\x94\x91\xF0\x9F\x94\x91\xF0\x9F\x94\x91\xF0\x9F\x94\x91"),
                       std::nullopt, std::nullopt},
        CredentialCase{"the address's form is not checked", QStringLiteral("not-an-address"), QStringLiteral("12345678"),
                       std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<CredentialCase>& info) { return "case" + std::to_string(info.index); });

TEST(CustomerRules, CredentialsBodyTrimsTheEmailOnly)
{
    // The id goes into the body as it is, with its slash, unlike in the paths; blanks in a
    // password are part of it.
    EXPECT_EQ(credentialsBody(QStringLiteral("c/1"), QStringLiteral("  a@b.ke "), QStringLiteral(" pass word ")).dump(),
              R"({"customer_id":"c/1","email":"a@b.ke","password":" pass word "})");
}

} // namespace
