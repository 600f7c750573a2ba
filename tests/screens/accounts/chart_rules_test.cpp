// The chart's rules without widgets: type labels, parent names, the parent pick-list, the texts
// and the body of a create or an update.
#include "screens/accounts/chart_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Without a parent argument the account is top-level: parentAccountId stays unset, which is
// different from holding an empty string.
ApiChartAccount account(const char* id, const char* code, const char* name, std::optional<QString> parent = std::nullopt)
{
    ApiChartAccount a;
    a.id = QString::fromUtf8(id);
    a.code = QString::fromUtf8(code);
    a.name = QString::fromUtf8(name);
    a.parentAccountId = std::move(parent);
    return a;
}

TEST(ChartRules, TypeLabels)
{
    EXPECT_EQ(accounts::accountTypeLabel(QStringLiteral("liability")), QStringLiteral("Liability"));
    EXPECT_EQ(accounts::accountTypeLabel(QString()), QStringLiteral("—"));
    // Stops the test on a wrong size, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(accounts::accountTypes().size(), 5u);
    EXPECT_EQ(accounts::accountTypes().front(), QStringLiteral("asset"));
    EXPECT_EQ(accounts::accountTypes().back(), QStringLiteral("expense"));
}

TEST(ChartRules, ParentNamesComeFromTheFullList)
{
    const std::vector<ApiChartAccount> all{account("a1", "1000", "Cash"), account("a2", "1010", "Till", QStringLiteral("a1"))};
    // The three outcomes: no parent gives no name at all, a1 is found and gives "Cash", and a99 is
    // not in the list and gives a dash. A caller can thus tell a top-level account from one whose
    // parent is unknown.
    EXPECT_EQ(accounts::parentName(all[0], all), std::nullopt);
    EXPECT_EQ(accounts::parentName(all[1], all), QStringLiteral("Cash"));
    EXPECT_EQ(accounts::parentName(account("x", "9", "Far", QStringLiteral("a99")), all), QStringLiteral("—"));
}

TEST(ChartRules, TheParentListLeavesOutTheEditedAccountOnly)
{
    const std::vector<ApiChartAccount> all{account("a1", "1000", "Cash"), account("a2", "1010", "Till", QStringLiteral("a1"))};
    const auto forNew = accounts::parentItems(all, std::nullopt);
    // Two accounts plus the leading "No parent" item, whose empty id stands for the top level.
    // Editing a1 removes that account from the list and leaves two items.
    ASSERT_EQ(forNew.size(), 3u);
    EXPECT_EQ(forNew[0].label, QStringLiteral("No parent (top-level)"));
    EXPECT_TRUE(forNew[0].id.isEmpty());
    EXPECT_EQ(forNew[2].label, QStringLiteral("1010 — Till"));
    const auto forCash = accounts::parentItems(all, QStringLiteral("a1"));
    ASSERT_EQ(forCash.size(), 2u);
    EXPECT_EQ(forCash[1].id, QStringLiteral("a2")); // its own sub-account stays offered
}

TEST(ChartRules, Texts)
{
    EXPECT_EQ(accounts::chartEmptyText(QString()), QStringLiteral("No accounts found."));
    // The search text is neither trimmed nor treated as empty: two spaces are quoted as typed.
    // requiredError below does the opposite and takes a blank text as missing.
    EXPECT_EQ(accounts::chartEmptyText(QStringLiteral("  ")), QStringLiteral("No results for \"  \""));
    const ApiChartAccount a = account("a1", "1000", "Cash");
    EXPECT_EQ(accounts::accountDeleteSentence(a), QStringLiteral("Delete \"1000 — Cash\"? This cannot be undone."));
    EXPECT_EQ(accounts::accountDeletedText(a), QStringLiteral("Cash deleted"));
    EXPECT_EQ(accounts::requiredError(QStringLiteral("   ")), QStringLiteral("Required"));
    EXPECT_EQ(accounts::requiredError(QStringLiteral(" x ")), QString());
}

TEST(ChartRules, Bodies)
{
    // The inputs are listed as code, name, type, description, parent id and active flag. Code,
    // name and description are trimmed. An empty description is still sent, while an empty parent
    // id or an unset active flag leaves its key out. The second case shows that a type outside the
    // known five is passed on unchanged.
    const struct {
        accounts::AccountInput input;
        const char* expected;
    } cases[] = {
        {{QStringLiteral(" 1220 "), QStringLiteral(" Petty Cash "), QStringLiteral("asset"), QString(), QString(), std::nullopt},
         R"({"code":"1220","name":"Petty Cash","account_type":"asset","description":""})"},
        {{QStringLiteral("1220"), QStringLiteral("Petty"), QStringLiteral("odd"), QStringLiteral(" n "), QStringLiteral("a1"), false},
         R"({"code":"1220","name":"Petty","account_type":"odd","description":"n","parent_account_id":"a1","is_active":false})"},
        // No type to send back: the key stays out, so the server keeps what it has.
        {{QStringLiteral("1220"), QStringLiteral("Petty"), QString(), QString(), QString(), true},
         R"({"code":"1220","name":"Petty","description":"","is_active":true})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounts::accountBody(c.input).dump(), c.expected);
}

TEST(ChartRules, SaveFailures)
{
    // An ApiException carries a message meant to be shown, so "Code taken" comes through as it is.
    // The text of another exception, here "net", is replaced by a fixed sentence.
    EXPECT_EQ(accounts::accountSaveFailureText(std::make_exception_ptr(ApiException(QStringLiteral("Code taken")))),
              QStringLiteral("Code taken"));
    EXPECT_EQ(accounts::accountSaveFailureText(std::make_exception_ptr(std::runtime_error("net"))), QStringLiteral("Failed to save account."));
}

} // namespace
} // namespace orv::test
