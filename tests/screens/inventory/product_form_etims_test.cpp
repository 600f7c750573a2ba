// The eTIMS classification search of the product form: one query per pause in typing, a pick
// that typing clears at once, and a pick that neither clears itself nor searches for its label.
#include "product_form_fixture.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using inventory::EtimsCodeSearch;
using inventory::ProductFormPanel;

using F = ProductFormPanel::Field;

class EtimsSearchTest : public ProductFormTest {
protected:
    // Opens the form and waits for the first list of codes. Tests that count searches from here on
    // clear the recorded requests, or else that opening search is counted too.
    ProductFormPanel* openWithCodes()
    {
        ProductFormPanel* form = openForm();
        // Non-fatal because a fatal check cannot be used in a function that returns a value; after
        // a timeout the form is still returned and the test goes on.
        EXPECT_TRUE(spinUntil([&] { return etimsSearch(form)->isResultBoxShown(); }));
        return form;
    }
};

TEST_F(EtimsSearchTest, ATypingBurstSendsOneQueryForItsLastText)
{
    ProductFormPanel* form = openWithCodes();
    EtimsCodeSearch* search = etimsSearch(form);
    // Drops the opening search from the record, so the final comparison sees only what typing
    // caused.
    server.clearRequests();
    typeInto(field(search), QStringLiteral("mil"));
    // A gap shorter than the field's delay: the next key must restart the wait instead of letting
    // "mil" go out as a search of its own.
    spinFor(std::chrono::milliseconds(150));
    QTest::keyClick(field(search), Qt::Key_K);
    EXPECT_TRUE(field(search)->isPending());
    EXPECT_EQ(search->query(), QString()); // the query waits for the pause
    ASSERT_TRUE(spinUntil([&] { return search->query() == QStringLiteral("milk") && search->results().size() == 1; }));
    // Leaves time for a second, unwanted search to arrive before the recorded ones are compared.
    spinFor(std::chrono::milliseconds(500));
    EXPECT_EQ(codeSearches(), (std::vector<std::string>{"per=20&search=milk"}));
    EXPECT_EQ(search->results()[0].id, QStringLiteral("cls_01"));
}

TEST_F(EtimsSearchTest, TypingAfterAPickClearsItAtOnce)
{
    ProductFormPanel* form = openWithCodes();
    // The opening wait does not cover the category chips, and choosing a category fails if they
    // are not there yet.
    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    fillTexts(form);
    chooseAll(form);
    EtimsCodeSearch* search = etimsSearch(form);
    ASSERT_EQ(search->pickedId(), std::optional<QString>(QStringLiteral("cls_03")));
    // A single key is enough. The rest of the form is complete at this point, so the lost code is
    // the only reason left for the save to be refused.
    QTest::keyClick(field(search), Qt::Key_S);
    // Cleared before the search runs.
    EXPECT_FALSE(search->pickedId());
    EXPECT_TRUE(field(search)->isPending());
    saveButton(form)->click();
    EXPECT_EQ(form->bannerText(), QStringLiteral("Please select an eTIMS classification code."));
    // Gives a wrongly sent write a moment to reach the service; checking at once could pass too
    // early.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(writes().empty());
}

TEST_F(EtimsSearchTest, APickNeitherClearsItselfNorSearchesForItsLabel)
{
    ProductFormPanel* form = openWithCodes();
    EtimsCodeSearch* search = etimsSearch(form);
    typeInto(field(search), QStringLiteral("sugar"));
    ASSERT_TRUE(spinUntil([&] { return search->query() == QStringLiteral("sugar") && search->results().size() == 1; }));
    pickCode(form, QStringLiteral("cls_03"));
    EXPECT_EQ(search->pickedId(), std::optional<QString>(QStringLiteral("cls_03")));
    EXPECT_EQ(field(search)->text(), QStringLiteral("50161500 \u2014 Sugar and sweeteners"));
    EXPECT_FALSE(field(search)->isPending());
    // The pick empties the query, although the field now holds the label. That brings back all six
    // codes in place of the one that matched "sugar".
    EXPECT_EQ(search->query(), QString());
    // The box shows the first codes of the whole list again, the pick marked among them.
    ASSERT_TRUE(spinUntil([&] { return search->results().size() == 6; }));
    // Longer than the pause a typed search waits for, so a search started by the label would have
    // gone out by now.
    spinFor(std::chrono::milliseconds(600));
    EXPECT_EQ(search->pickedId(), std::optional<QString>(QStringLiteral("cls_03")));
    // The label begins with these digits, so finding them in a query would mean the label had been
    // searched for.
    for (const auto& q : codeSearches())
        EXPECT_EQ(q.find("50161500"), std::string::npos) << q;
    EXPECT_EQ(codeSearches().back(), "per=20");
}

TEST_F(EtimsSearchTest, APickCancelsTheSearchStillPending)
{
    ProductFormPanel* form = openWithCodes();
    EtimsCodeSearch* search = etimsSearch(form);
    server.clearRequests();
    typeInto(field(search), QStringLiteral("bre"));
    ASSERT_TRUE(field(search)->isPending());
    // Row 1 is the second row of the full list, "cls_02", because the search for "bre" has not run
    // and so has not narrowed the rows.
    search->pickRow(1);
    EXPECT_FALSE(field(search)->isPending());
    spinFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(codeSearches().empty());
    EXPECT_EQ(search->query(), QString());
    EXPECT_EQ(search->pickedId(), std::optional<QString>(QStringLiteral("cls_02")));
}

TEST_F(EtimsSearchTest, SearchingShowsOnlyWhileANonEmptyQueryLoadsWithNothingFound)
{
    // Only a search with text is held back, by 300 ms, which leaves a stretch in which the
    // searching note can be observed. The opening list still answers without delay.
    server.on("GET", "/etims-classification-codes", [](const RecordedRequest& r) {
        Reply reply = codesFor(param(r, "search"));
        return param(r, "search").empty() ? reply : std::move(reply).after(std::chrono::milliseconds(300));
    });
    // Built directly because the usual helper waits for the pick-lists, and the opening load could
    // be over before the next check looks at it.
    auto* form = showInWindow(new ProductFormPanel(std::nullopt, [] {}, [] {}));
    EtimsCodeSearch* search = etimsSearch(form);
    EXPECT_FALSE(search->isSearchingShown()); // the opening list loads without it
    ASSERT_TRUE(spinUntil([&] { return search->isResultBoxShown(); }));
    typeInto(field(search), QStringLiteral("zzz"));
    // The query changes when the request starts, so the checks that follow fall within the 300 ms
    // before the reply.
    ASSERT_TRUE(spinUntil([&] { return search->query() == QStringLiteral("zzz"); }));
    EXPECT_TRUE(search->isSearchingShown());
    EXPECT_FALSE(search->isResultBoxShown());
    ASSERT_TRUE(spinUntil([&] { return !search->isSearchingShown(); }));
    EXPECT_FALSE(search->isResultBoxShown()); // nothing found: nothing shows
}

TEST_F(EtimsSearchTest, AnEditedProductOpensWithItsCodePickedAndMarked)
{
    const ApiProduct p = ApiProduct::fromJson(Json::parse(R"({
        "id": "p9", "name": "Sugar", "sku": "SGR", "categories": [{"id": "c1", "name": "Dairy"}],
        "etims_classification_code_id": "cls_03",
        "etims_classification_code": {"id": "cls_03", "item_cls_cd": "50161500", "item_cls_nm": "Sugar and sweeteners"}
    })"));
    ProductFormPanel* form = openForm(p);
    EtimsCodeSearch* search = etimsSearch(form);
    EXPECT_EQ(field(search)->text(), QStringLiteral("50161500 \u2014 Sugar and sweeteners"));
    EXPECT_FALSE(field(search)->isPending());
    ASSERT_TRUE(spinUntil([&] { return search->isResultBoxShown(); }));
    EXPECT_EQ(search->pickedId(), std::optional<QString>(QStringLiteral("cls_03")));
    // One search without text: putting the label in the field on opening did not count as typing.
    EXPECT_EQ(codeSearches(), (std::vector<std::string>{"per=20"}));
    // Item 2 is the third code, "cls_03". The role after Qt::UserRole holds the mark of the picked
    // row, and item 0 shows that other rows do not carry it.
    EXPECT_TRUE(resultBox(search)->item(2)->data(Qt::UserRole + 1).toBool());
    EXPECT_FALSE(resultBox(search)->item(0)->data(Qt::UserRole + 1).toBool());
}

} // namespace
} // namespace orv::test
