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
    EXPECT_EQ(pageAfterEmptyReply(4, 0, 41), 3);
    EXPECT_EQ(pageAfterEmptyReply(2, 0, 0), 1);
    EXPECT_EQ(pageAfterEmptyReply(50, 0, 41), 41);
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
    EXPECT_FALSE(pager.isShown());
    EXPECT_TRUE(test::named<TapButton>(&pager, "pagerPrevious")->isHidden());
    EXPECT_EQ(pager.text(), QString());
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
    EXPECT_EQ(requested.count(), 0);
    QTest::mouseClick(test::named<TapButton>(&pager, "pagerNext"), Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).value<std::int64_t>(), 2);

    pager.setPages(2, 2);
    EXPECT_TRUE(test::named<TapButton>(&pager, "pagerPrevious")->isTappable());
    EXPECT_FALSE(test::named<TapButton>(&pager, "pagerNext")->isTappable());
    // A disabled button is paler than an enabled one.
    const QImage off = test::named<TapButton>(&pager, "pagerNext")->grab().toImage();
    const QImage on = test::named<TapButton>(&pager, "pagerPrevious")->grab().toImage();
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
        QTest::qWaitForWindowExposed(&pager);
        EXPECT_EQ(pager.text(), text);
        auto* label = pager.findChild<QLabel*>(QStringLiteral("pagerText"));
        ASSERT_NE(label, nullptr);
        EXPECT_LT(test::named<TapButton>(&pager, "pagerPrevious")->geometry().right(), label->geometry().left());
        EXPECT_LT(label->geometry().right(), test::named<TapButton>(&pager, "pagerNext")->geometry().left());
    }
}
