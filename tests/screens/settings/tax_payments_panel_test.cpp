// The Tax and Payments tabs: cards, chips, the details pane and a selection that keeps the
// clicked record through refreshes.
#include "screens/settings/card_list_view.h"
#include "screens/settings/payments_panel.h"
#include "screens/settings/tax_panel.h"
#include "settings_fixture.h"
#include "support/find_named.h"
#include "widgets/badge_chip.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "theme/icons.h"
#include "widgets/text_button.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// The cards are rows of a list model that the view paints, not widgets, so the helpers read them
// through the model's roles and click them by position. The title, the details pane and the
// loading state are ordinary widgets and are found by object name.
class TaxPaymentsPanelTest : public SettingsTest {
protected:
    // The Tax or Payments tab of a shown screen, once its list has loaded.
    settings::CardListView* openTab(const QString& tab)
    {
        settings::SettingsScreen* s = shownScreen();
        click(tabButton(s, tab));
        auto* view = s->currentPanel()->findChild<settings::CardListView*>();
        EXPECT_NE(view, nullptr);
        // Waits for the end of loading, not for success: a list that failed comes back in its
        // Error state, which the retry test relies on.
        EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(view, "listStateView")->state() != ListStateView::State::Loading; }));
        settle();
        return view;
    }

    static QListView* list(settings::CardListView* view) { return view->findChild<QListView*>(QStringLiteral("cardList")); }
    // The cards' rows in order.
    static std::vector<QModelIndex> cards(settings::CardListView* view)
    {
        std::vector<QModelIndex> rows;
        QAbstractItemModel* model = list(view)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.push_back(model->index(row, 0));
        return rows;
    }
    // Gives an invalid index when no card has the id. Reading a role from that yields false or an
    // empty text, so a test must check isValid() where a missing card could pass for an unselected
    // one.
    static QModelIndex cardOf(settings::CardListView* view, const QString& id)
    {
        for (const QModelIndex& c : cards(view))
            if (c.data(settings::CardListView::IdRole).toString() == id)
                return c;
        return {};
    }
    static bool isSelected(const QModelIndex& card) { return card.data(settings::CardListView::SelectedRole).toBool(); }
    static QString lineOf(const QModelIndex& card) { return card.data(settings::CardListView::LineRole).toString(); }
    static QString nameOf(const QModelIndex& card) { return card.data(Qt::DisplayRole).toString(); }
    // The details pane's rows, caption → value; empty while the pane is hidden.
    static std::vector<std::pair<QString, QString>> details(settings::CardListView* view)
    {
        std::vector<std::pair<QString, QString>> rows;
        // The rows may still exist while the pane is hidden, so visibility decides and not their
        // number.
        if (!test::named<QWidget>(view, "detailsPane")->isVisible())
            return rows;
        // The caption is read from a property of the row, the value from the label inside it.
        for (QWidget* row : test::named<QWidget>(view, "detailsPane")->findChildren<QWidget*>(QStringLiteral("detailRow")))
            rows.emplace_back(row->property("caption").toString(),
                              row->findChild<QLabel*>(QStringLiteral("detailValue"))->text());
        return rows;
    }
    // Presses the centre of the card as a mouse would, so a second call for the same id clears the
    // selection again.
    void clickCard(settings::CardListView* view, const QString& id)
    {
        const QModelIndex c = cardOf(view, id);
        // Without a valid index there is no rectangle to click; the id is printed to tell which
        // card was missing.
        ASSERT_TRUE(c.isValid()) << id.toStdString();
        QListView* l = list(view);
        // Must come before visualRect(): a card far down the list lies outside the viewport until
        // it is scrolled in, and the click would miss it.
        l->scrollTo(c);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(c).center());
        settle();
    }
};

// Takes the rounding and exemption rules through to the widgets. For 16.5 the card, the chip and
// the details all say 17%. For -5 the chip reads Exempt in the neutral colours, while the VAT Rate
// row still shows -5%.
TEST_F(TaxPaymentsPanelTest, TaxCardsChipsAndTheVatRateRow)
{
    server.on("GET", "/tax-categories",
              Reply::json(Json{{"tax_categories",
                                Json::array({Json{{"id", "t16"}, {"name", "Standard"}, {"code", "A"}, {"percentage", 16}},
                                             Json{{"id", "t164"}, {"name", "Odd"}, {"code", "F"}, {"percentage", 16.4}},
                                             Json{{"id", "t165"}, {"name", "Half"}, {"code", "G"}, {"percentage", 16.5}},
                                             Json{{"id", "t0"}, {"name", "Zero"}, {"code", "B"}, {"percentage", 0}},
                                             Json{{"id", "tneg"}, {"name", "Relief"}, {"code", "E"}, {"percentage", -5}}})}}));
    struct Case {
        QString id;
        QString line;
        QString chip;
        BadgeVariant variant;
        QString rate;
    };
    const Case cases[] = {
        {"t16", "16% VAT", "16%", BadgeVariant::warn, "16%"},
        {"t164", "16% VAT", "16%", BadgeVariant::warn, "16%"},
        {"t165", "17% VAT", "17%", BadgeVariant::warn, "17%"},
        {"t0", "0% VAT", "Exempt", BadgeVariant::neutral, "0%"},
        {"tneg", "-5% VAT", "Exempt", BadgeVariant::neutral, "-5%"},
    };
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    // Together with the lookup of every id below, the equal count rules out extra cards.
    ASSERT_EQ(cards(view).size(), std::size(cases));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("listTitle"))->text(), QStringLiteral("Tax Categories"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const QModelIndex card = cardOf(view, c.id);
        ASSERT_TRUE(card.isValid());
        EXPECT_EQ(lineOf(card), c.line);
        EXPECT_EQ(card.data(settings::CardListView::ChipRole).toString(), c.chip);
        // The model stores the variant as an int, hence the cast back.
        EXPECT_EQ(BadgeVariant(card.data(settings::CardListView::ChipVariantRole).toInt()), c.variant);
        // The badge takes the chip's colours.
        EXPECT_EQ(card.data(settings::CardListView::SquareGroundRole).value<QColor>(), badgeColors(c.variant).background);

        // No clearing between the cases: choosing another card replaces the selection, so the pane
        // stays open from the second card on.
        clickCard(view, c.id);
        const auto rows = details(view);
        // Stops the test here if rows are missing, since the next lines index them.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].first, QStringLiteral("Code"));
        EXPECT_EQ(rows[1].first, QStringLiteral("Name"));
        EXPECT_EQ(rows[2], (std::pair<QString, QString>{QStringLiteral("VAT Rate"), c.rate}));
        EXPECT_EQ(test::named<QWidget>(view, "detailsPane")->width(), 320);
    }
}

// The selection holds a copy of the clicked record and matches cards by id. After the refresh the
// card shows the new name and stays marked, while the pane goes on showing the name as it was when
// clicked.
TEST_F(TaxPaymentsPanelTest, SelectionTogglesAndSurvivesARefreshThatRenames)
{
    // Tells the first load from the refresh: only from the second request on is tc-a renamed, with
    // its id unchanged.
    int round = 0;
    server.on("GET", "/tax-categories", [&](const RecordedRequest&) {
        ++round;
        Json list = taxCategories();
        if (round > 1)
            list[0]["name"] = "Standard Rate (renamed)";
        return Reply::json(Json{{"tax_categories", list}});
    });
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    // Nothing is selected at the start, so the pane is hidden.
    EXPECT_TRUE(details(view).empty());

    clickCard(view, QStringLiteral("tc-a"));
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("tc-a"))));
    EXPECT_EQ(details(view)[1].second, QStringLiteral("Standard Rate"));

    // Makes the provider load the list again without a click, as a refresh from elsewhere would.
    appState().taxCategoriesProvider.invalidate();
    // The new name on the card proves that the refresh has arrived; checking earlier would only
    // test the old list.
    ASSERT_TRUE(spinUntil([&] {
        const QModelIndex c = cardOf(view, QStringLiteral("tc-a"));
        return c.isValid() && nameOf(c) == QStringLiteral("Standard Rate (renamed)");
    }));
    // Still chosen, by id; the pane keeps the record that was clicked.
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("tc-a"))));
    EXPECT_EQ(details(view)[1].second, QStringLiteral("Standard Rate"));

    // Another card replaces the selection; clicking it again clears it.
    clickCard(view, QStringLiteral("tc-b"));
    // Only one card can be selected, so choosing tc-b has to unmark tc-a.
    EXPECT_FALSE(isSelected(cardOf(view, QStringLiteral("tc-a"))));
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("tc-b"))));
    clickCard(view, QStringLiteral("tc-b"));
    EXPECT_FALSE(isSelected(cardOf(view, QStringLiteral("tc-b"))));
    EXPECT_TRUE(details(view).empty());

    // The pane's close icon clears it too.
    clickCard(view, QStringLiteral("tc-e"));
    // Closing the pane must clear the selection itself and not just hide the pane, which is why
    // the card is checked as well.
    QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("detailsClose")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(details(view).empty());
    EXPECT_FALSE(isSelected(cardOf(view, QStringLiteral("tc-e"))));
}

// The same missing code shows in two ways: the card leaves its line empty, while the details pane
// keeps the Code row and puts a dash in it. Payment methods have two rows there, without the VAT
// Rate row of the tax categories.
TEST_F(TaxPaymentsPanelTest, AMethodWithoutACodeHasNoCodeLineAndADashInTheDetails)
{
    settings::CardListView* view = openTab(QStringLiteral("Payments"));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("listTitle"))->text(), QStringLiteral("Payment Methods"));
    EXPECT_EQ(lineOf(cardOf(view, QStringLiteral("pm_cash"))), QStringLiteral("Code: CASH"));
    EXPECT_EQ(lineOf(cardOf(view, QStringLiteral("pm_voucher"))), QString());

    clickCard(view, QStringLiteral("pm_voucher"));
    EXPECT_EQ(details(view), (std::vector<std::pair<QString, QString>>{{"Code", "\u2014"}, {"Name", "Gift Voucher"}}));
    // Choosing the second card while the pane is open replaces both rows.
    clickCard(view, QStringLiteral("pm_cash"));
    EXPECT_EQ(details(view), (std::vector<std::pair<QString, QString>>{{"Code", "CASH"}, {"Name", "Cash"}}));

    // Shown again, the panel starts with no selection.
    click(tabButton(screen, QStringLiteral("Tax")));
    click(tabButton(screen, QStringLiteral("Payments")));
    // The tab switches destroyed the former panel together with its view, so the old pointer must
    // not be used any more.
    view = screen->currentPanel()->findChild<settings::CardListView*>();
    settle();
    EXPECT_TRUE(details(view).empty());
}

// An empty list is a loaded list: the state is Content, and the title and the line under it stay
// visible beside the sentence.
TEST_F(TaxPaymentsPanelTest, EmptyListsShowTheirSentenceUnderTheTitle)
{
    server.on("GET", "/tax-categories", Reply::json(Json{{"tax_categories", Json::array()}}));
    // The reply lacks the payment_methods key altogether, which must look the same as an empty
    // array.
    server.on("GET", "/payment-methods", Reply::json(Json::object()));
    for (const auto& [tab, sentence] : {std::pair<QString, QString>{"Tax", "No tax categories found."},
                                        std::pair<QString, QString>{"Payments", "No payment methods found."}}) {
        SCOPED_TRACE(tab.toStdString());
        settings::CardListView* view = openTab(tab);
        EXPECT_EQ(test::named<ListStateView>(view, "listStateView")->state(), ListStateView::State::Content);
        EXPECT_EQ(view->emptySentence(), sentence);
        EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("listTitle"))->isVisible());
        EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("listLine"))->isVisible());
        EXPECT_TRUE(cards(view).empty());
        // openTab() puts a new screen into the same window on the next round, so this one has to
        // go first. The QPointer becomes null, which leaves TearDown nothing to delete if the loop
        // ends here.
        delete screen;
        settle();
    }
}

// Moves the view from Error back to Content. The text comes from the server's message, and the
// retry button is the only thing that starts the second load.
TEST_F(TaxPaymentsPanelTest, AFailureShowsItsTextAndRetryLoadsAgain)
{
    server.on("GET", "/tax-categories", Reply::json(Json{{"message", "Tax service unavailable"}}, 503));
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    EXPECT_EQ(test::named<ListStateView>(view, "listStateView")->state(), ListStateView::State::Error);
    EXPECT_EQ(test::named<ListStateView>(view, "listStateView")->message(), QStringLiteral("Tax service unavailable"));
    EXPECT_EQ(test::named<IconLabel>(test::named<ListStateView>(view, "listStateView"), "listFailureIcon")->glyph(), Icon::CloudOff);
    EXPECT_TRUE(test::named<ListStateView>(view, "listStateView")->retryButton()->isVisible());
    // The rest of the screen stays usable.
    EXPECT_TRUE(tabButton(screen, QStringLiteral("Business"))->isEnabled());

    // Replaces the failing reply before the button is pressed, so the retry meets a working
    // service.
    server.on("GET", "/tax-categories", Reply::json(Json{{"tax_categories", taxCategories()}}));
    QTest::mouseClick(test::named<ListStateView>(view, "listStateView")->retryButton(), Qt::LeftButton);
    // The fixture's three categories mark the end of the new load; the failed one left no such
    // rows.
    ASSERT_TRUE(spinUntil([&] { return cards(view).size() == 3; }));
    EXPECT_EQ(test::named<ListStateView>(view, "listStateView")->state(), ListStateView::State::Content);
}

TEST_F(TaxPaymentsPanelTest, InTheContentAreaOfA900PixelWindowNothingClips)
{
    // 900 × 600 less the navigation sidebar, the title bar and the status bar.
    window.resize(644, 534);
    // Opened after the resize, so the panel is laid out in the small window from the start.
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    screen->setGeometry(window.rect());
    clickCard(view, QStringLiteral("tc-a"));
    ASSERT_TRUE(test::named<QWidget>(view, "detailsPane")->isVisible());

    // Hidden buttons are skipped, as a layout need not have given them a width.
    for (const char* name : {"settingsTab", "settingsMenuEntry"})
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>(QLatin1String(name)))
            if (b->isVisible())
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    // Given in the screen's coordinates, because the pane's own position is relative to its parent
    // and could not be compared with the screen's width.
    const QRect pane(test::named<QWidget>(view, "detailsPane")->mapTo(screen, QPoint(0, 0)), test::named<QWidget>(view, "detailsPane")->size());
    // QRect::right() is the last column inside the rectangle, one less than left plus width. A
    // screen 644 wide therefore allows at most 643.
    EXPECT_LE(pane.right(), screen->width() - 1);
    EXPECT_EQ(pane.width(), settings::CardListView::kDetailsWidth);
    // The cards keep a usable width beside the pane, room for the square, the whole chip and the
    // chevron inside them, and end before the pane.
    QListView* l = list(view);
    const QModelIndex card = cardOf(view, QStringLiteral("tc-a"));
    const QRect rect = l->visualRect(card);
    EXPECT_GE(rect.width(), 200);
    const QSize chip = BadgeChip::sizeFor(card.data(settings::CardListView::ChipRole).toString(), BadgeChip::kFontPx);
    // The fixed parts add up to 158 pixels, so this asks for more than the 200 above as soon as
    // the chip is wider than 42.
    EXPECT_GE(rect.width(), 4 + 13 + 40 + 10 + 40 + 10 + chip.width() + 10 + 20 + 11);
    // The card's rectangle is in viewport coordinates and is moved to the screen's, so that both
    // edges are measured from the same corner.
    EXPECT_LE(QRect(l->viewport()->mapTo(screen, rect.topLeft()), rect.size()).right(), pane.left() - 1);
}

// Guards two costs of a long list: a widget for each card, and a rebuilt model on each refresh,
// which would lose the view's place and current card.
TEST_F(TaxPaymentsPanelTest, ALongListPaintsItsCardsWithoutAWidgetEachAndARefreshKeepsTheModel)
{
    Json categories = Json::array();
    // Odd numbers get 16 percent and even ones 0, so t1 reads "16% VAT" with the chip "16%".
    for (int i = 0; i < 2000; ++i)
        categories.push_back(Json{{"id", "t" + std::to_string(i)}, {"name", "Category " + std::to_string(i)},
                            {"code", "C"}, {"percentage", i % 2 ? 16 : 0}});
    server.on("GET", "/tax-categories", Reply::json(Json{{"tax_categories", categories}}));
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    QListView* l = list(view);
    ASSERT_EQ(l->model()->rowCount(), 2000);
    // The bound is tiny beside 2000 rows, so cards with widgets of their own would break it at
    // once.
    EXPECT_LE(l->viewport()->findChildren<QWidget*>().size(), 2);
    // Kept to compare after the refresh; the same address means that the view was not given
    // another model.
    QAbstractItemModel* model = l->model();
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Counts from here on, so the first load does not matter and the refresh must manage without a
    // reset.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    // A card far down the list, clicked, chooses its record; the refresh after keeps model and rows.
    clickCard(view, QStringLiteral("t1500"));
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("t1500"))));
    EXPECT_EQ(details(view)[1].second, QStringLiteral("Category 1500"));
    appState().taxCategoriesProvider.invalidate();
    // The refresh brings the same names, so no card can show that it happened. The wait counts
    // requests instead, the first load being one, and settle() follows for the answer.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("GET", "/tax-categories") >= 2; }));
    settle();
    EXPECT_EQ(l->model(), model);
    EXPECT_EQ(resets.count(), 0);
    // The selection has to outlive the refresh for a row far down the list, too.
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("t1500"))));
    EXPECT_LE(l->viewport()->findChildren<QWidget*>().size(), 2);
    // A screen reader reads each card's texts.
    EXPECT_EQ(cardOf(view, QStringLiteral("t1")).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Category 1, 16% VAT, 16%"));
    EXPECT_EQ(l->accessibleName(), QStringLiteral("Tax Categories"));
}

// The arrow key moves the current card without choosing it. Space and Return both toggle the
// current card, just as a click does: Space selects tc-b and Return clears it.
TEST_F(TaxPaymentsPanelTest, TheKeyboardChoosesACardAndACutNameShowsWholeInItsTooltip)
{
    const QString longName = QStringLiteral("Standard Rate for goods and services supplied inside the country under the main act");
    Json categories = taxCategories();
    // Index 1 is tc-b, the card whose tooltip is asked for below; tc-a keeps its short name for
    // the comparison.
    categories[1]["name"] = longName.toStdString();
    server.on("GET", "/tax-categories", Reply::json(Json{{"tax_categories", categories}}));
    // The narrow window makes sure that the long name does not fit its card.
    window.resize(644, 534);
    settings::CardListView* view = openTab(QStringLiteral("Tax"));
    QListView* l = list(view);
    // Gives the list the keyboard focus before the keys are sent.
    l->setFocus();
    // Sets the starting point for the arrow key: Down leads from tc-a to tc-b.
    l->setCurrentIndex(cardOf(view, QStringLiteral("tc-a")));
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_Space);
    settle();
    EXPECT_TRUE(isSelected(cardOf(view, QStringLiteral("tc-b"))));
    QTest::keyClick(l, Qt::Key_Return);
    settle();
    EXPECT_FALSE(isSelected(cardOf(view, QStringLiteral("tc-b"))));

    const QRect cut = l->visualRect(cardOf(view, QStringLiteral("tc-b")));
    // Sent straight to the viewport, so the test need not hover and wait for the tooltip delay.
    // The event takes the position twice, in the viewport and on the whole desktop.
    QHelpEvent tip(QEvent::ToolTip, cut.center(), l->viewport()->mapToGlobal(cut.center()));
    QCoreApplication::sendEvent(l->viewport(), &tip);
    // The expected text goes through plainToolTip() as well, so the comparison does not depend on
    // how that function wraps a name.
    EXPECT_EQ(QToolTip::text(), plainToolTip(longName));
    const QRect whole = l->visualRect(cardOf(view, QStringLiteral("tc-a")));
    QHelpEvent none(QEvent::ToolTip, whole.center(), l->viewport()->mapToGlobal(whole.center()));
    QCoreApplication::sendEvent(l->viewport(), &none);
    // Qt takes a tooltip down after a short delay, so an empty text has to be waited for. A name
    // that fits its card gets no tooltip.
    EXPECT_TRUE(spinUntil([] { return QToolTip::text().isEmpty(); }));
}

} // namespace
} // namespace orv::test
