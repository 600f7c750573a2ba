/*
 * Covers the arithmetic of paging first and then the strip that displays it. pageCount turns a
 * total and a page size into the count passed to Pager::setPages, and pageAfterEmptyReply picks
 * the page to fall back to when a reply has no rows. The widget tests set a page and a count, read
 * back the text and button states, and listen to pageRequested for clicks. The last test counts
 * painted pixels to tell plain icon buttons from bordered ones.
 */
#include "widgets/pager.h"

#include "support/find_named.h"
#include "widgets/tap_button.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace orv;

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
} // namespace

TEST(PageCount, Table)
{
    struct Case {
        std::int64_t total, size, pages;
    };
    // The count is a division rounded up: 45 rows at 20 give 3 pages. A size of zero or less puts
    // the rows on one page, and a total of zero or less gives no pages.
    const Case cases[] = {
        {20, 20, 1},     // total = size: one page
        {21, 20, 2},     // size + 1
        {45, 20, 3},
        {0, 20, 0},
        {7, 0, 1},       // size 0
        {7, -3, 1},
        {kMax, 1, kMax}, // no overflow at the top
        {kMax, 20, kMax / 20 + 1},
        {kMax, kMax, 1},
        {kMin, 20, 0},
        {-5, 20, 0},
        {1, kMax, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageCount(c.total, c.size), c.pages) << c.total << " / " << c.size;
}

TEST(PageAfterEmptyReply, StepsBackOnlyFromAnEmptyPagePastTheFirst)
{
    // One step back from page 4. The second argument is the number of rows received and the third
    // the known number of pages.
    EXPECT_EQ(pageAfterEmptyReply(4, 0, 41), 3);
    // A known count of 0 does not pull the result below page 1.
    EXPECT_EQ(pageAfterEmptyReply(2, 0, 0), 1);
    // One step back would be 49, still past the last of 41 pages, so it goes straight to 41.
    EXPECT_EQ(pageAfterEmptyReply(50, 0, 41), 41);
    // No value means stay put: page 1 has nothing before it, and in the next case the reply did
    // contain rows.
    EXPECT_EQ(pageAfterEmptyReply(1, 0, 41), std::nullopt);
    EXPECT_EQ(pageAfterEmptyReply(4, 3, 41), std::nullopt);
}

class PagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(PagerTest, OnePageIsAnEmptyStrip)
{
    Pager pager;
    pager.setPages(1, pageCount(20, 20));
    pager.resize(600, Pager::kStripHeight);
    pager.show();
    // isShown tells whether there are controls to display, not whether the widget is visible: show
    // was called just above and it is still false.
    EXPECT_FALSE(pager.isShown());
    EXPECT_TRUE(test::named<TapButton>(&pager, "pagerPrevious")->isHidden());
    EXPECT_EQ(pager.text(), QString());
    // The empty strip keeps its height, so a layout around it does not jump when a second page
    // appears.
    EXPECT_GE(pager.minimumHeight(), Pager::kStripHeight);
}

TEST_F(PagerTest, SizePlusOneShowsPageOneOfTwoWithOnlyNextEnabled)
{
    Pager pager;
    QSignalSpy requested(&pager, &Pager::pageRequested);
    pager.setPages(1, pageCount(21, 20));
    pager.resize(600, 44);
    pager.show();
    EXPECT_EQ(pager.text(), QStringLiteral("Page 1 of 2"));
    EXPECT_FALSE(test::named<TapButton>(&pager, "pagerPrevious")->isTappable());
    EXPECT_TRUE(test::named<TapButton>(&pager, "pagerNext")->isTappable());
    EXPECT_EQ(test::named<TapButton>(&pager, "pagerNext")->size(), QSize(Pager::kButtonSize, Pager::kButtonSize));
    QTest::mouseClick(test::named<TapButton>(&pager, "pagerPrevious"), Qt::LeftButton);
    // A click on the button that cannot be tapped must not emit anything, so the count of one
    // below belongs to the next button alone.
    EXPECT_EQ(requested.count(), 0);
    QTest::mouseClick(test::named<TapButton>(&pager, "pagerNext"), Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    // The signal carries the page to load, here 1 + 1 = 2, and not a direction.
    EXPECT_EQ(requested.at(0).at(0).value<std::int64_t>(), 2);

    pager.setPages(2, 2);
    EXPECT_TRUE(test::named<TapButton>(&pager, "pagerPrevious")->isTappable());
    EXPECT_FALSE(test::named<TapButton>(&pager, "pagerNext")->isTappable());
    // A disabled button is paler than an enabled one.
    const QImage off = test::named<TapButton>(&pager, "pagerNext")->grab().toImage();
    const QImage on = test::named<TapButton>(&pager, "pagerPrevious")->grab().toImage();
    // The same point near the left edge at mid height is read from both grabs, so the different
    // chevrons in the middle do not cause the difference.
    const QPoint corner(4, Pager::kButtonSize / 2);
    EXPECT_NE(off.pixelColor(corner), on.pixelColor(corner));
}

TEST_F(PagerTest, CentredFormsPutTheTextBetweenTheButtons)
{
    const std::pair<Pager::Form, QString> cases[] = {{Pager::Form::Centred, QStringLiteral("2 / 3")},
                                                     {Pager::Form::CentredPageOf, QStringLiteral("Page 2 of 3")}};
    for (const auto& [form, text] : cases) {
        Pager pager(form);
        pager.setPages(2, 3);
        pager.resize(600, 44);
        pager.show();
        // The layout has to place the buttons and the label before their edges can be compared.
        QTest::qWaitForWindowExposed(&pager);
        EXPECT_EQ(pager.text(), text);
        auto* label = pager.findChild<QLabel*>(QStringLiteral("pagerText"));
        ASSERT_NE(label, nullptr);
        EXPECT_LT(test::named<TapButton>(&pager, "pagerPrevious")->geometry().right(), label->geometry().left());
        EXPECT_LT(label->geometry().right(), test::named<TapButton>(&pager, "pagerNext")->geometry().left());
    }
}

namespace {

// Pixels of a button that differ from the ground around it, by where they lie: along its edge
// (a face or a border) or inside (the icon).
struct Ink {
    int edge = 0;
    int inside = 0;
};
Ink inkOf(QWidget* button)
{
    const QImage img = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = img.pixel(0, 0); // outside a square button's rounded corner too
    Ink ink;
    // Three logical pixels on each side, scaled to the grab: a ratio of 2 gives 6. A ratio below 1
    // truncates to 0, and the lower bound of 1 keeps an edge band even then.
    const int w = img.width(), h = img.height(), margin = std::max(1, int(img.devicePixelRatio()) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (img.pixel(x, y) == ground)
                continue;
            // A pixel within the margin of one side is enough to count as edge, so corners fall
            // there too and each differing pixel is counted once.
            const bool edge = x < margin || y < margin || x >= w - margin || y >= h - margin;
            (edge ? ink.edge : ink.inside)++;
        }
    return ink;
}

} // namespace

TEST_F(PagerTest, TheCentredFormsChevronsArePlainIconButtons)
{
    const struct {
        Pager::Form form;
        bool plain;
    } cases[] = {{Pager::Form::Centred, true}, {Pager::Form::PageOf, false}, {Pager::Form::CentredPageOf, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.form));
        QWidget ground;
        // Makes the widget paint its palette's Window colour, so the pager stands on plain white.
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, Qt::white);
        ground.setPalette(palette);
        // Owned by ground, which deletes it at the end of each pass.
        auto* pager = new Pager(c.form, &ground);
        pager->setPages(2, 3); // both chevrons enabled
        ground.resize(600, 60);
        pager->resize(600, 44);
        ground.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ground));
        for (const char* name : {"pagerPrevious", "pagerNext"}) {
            auto* button = test::named<TapButton>(pager, name);
            ASSERT_TRUE(button->isTappable());
            const Ink ink = inkOf(button);
            EXPECT_GT(ink.inside, 0) << name << ": the chevron shows";
            if (c.plain)
                EXPECT_EQ(ink.edge, 0) << name << ": no face and no border";
            else
                EXPECT_GT(ink.edge, 0) << name << ": the square button keeps its border";
        }
        if (c.form == Pager::Form::Centred)
            test::saveShot(ground.grab().toImage(), QStringLiteral("pager_centred_plain"));
    }
}
