// The reports' display pieces as drawn: figure cards in their two sizes, the pale heading band of
// both kinds of table, the green share bar and the room between share lines.
#include "screens/reports/report_kit.h"

#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"
#include "widgets/widget_test_util.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace orv::reports {
namespace {

// The tests compare drawn pixels with this colour through a distance of at most 2, not for exact
// equality.
const QColor kPaleBand{0xF8, 0xFA, 0xFC};

class ReportKitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

// The child of w that is a fixed square, or null.
QWidget* fixedSquare(QWidget& w)
{
    // Equal minimum and maximum sizes mean that the widget cannot be resized. The width above zero
    // leaves out widgets fixed at nothing, and the first match in the order of findChildren is
    // returned.
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->minimumSize() == c->maximumSize() && c->minimumWidth() == c->minimumHeight() && c->minimumWidth() > 0)
            return c;
    return nullptr;
}

TEST_F(ReportKitTest, FigureCardsInTheirNormalAndCompactSizes)
{
    // Padding, square and label font shrink together in the compact card, while the corner radius
    // of 14 and the value text stay the same.
    const struct {
        bool compact;
        int padding;
        int box;
        int labelPx;
    } cases[] = {{false, 18, 44, 12}, {true, 14, 38, 11}};
    for (const auto& c : cases) {
        ReportStatCard card(QStringLiteral("Total Sales"), QStringLiteral("KES 1,234.50"), kPayments, kGreen, c.compact);
        EXPECT_EQ(card.isCompact(), c.compact);
        auto* box = card.findChild<CardBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->padding(), c.padding) << c.compact;
        EXPECT_EQ(box->radius(), 14);
        // The square is found by its shape, so another fixed square placed earlier in the card
        // would be measured instead.
        QWidget* tile = fixedSquare(card);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->width(), c.box) << c.compact;
        auto* label = card.findChild<ElidedText*>(QStringLiteral("statLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().pixelSize(), c.labelPx) << c.compact;
        EXPECT_EQ(card.value(), QStringLiteral("KES 1,234.50"));
    }
}

TEST_F(ReportKitTest, BothTablesHeadTheirColumnsOnThePaleBand)
{
    // The test owns the card that tableCard returns. The table gets its headings, a row count of 1
    // and a function that makes the texts of a row from its index.
    std::unique_ptr<CardBox> card(tableCard({{QStringLiteral("Date"), QStringLiteral("Total")}, 1, [](std::size_t) {
                                                 return QStringList{QStringLiteral("2026-12-15"), QStringLiteral("KES 5.00")};
                                             }}));
    card->resize(400, card->sizeHint().height());
    const QImage plain = test::render(*card);
    const QPoint table = card->child()->mapTo(card.get(), QPoint(0, 0));
    // Right of the last heading: the band, then the row below it on the white card.
    const int x = table.x() + card->child()->width() - 20;
    EXPECT_LE(test::colorDistance(plain.pixelColor(x, table.y() + TextTable::kHeaderHeight / 2), kPaleBand), 2);
    EXPECT_LE(test::colorDistance(plain.pixelColor(x, table.y() + TextTable::kHeaderHeight + TextTable::kRowHeight / 2), Qt::white), 2);

    DocTable list({{QStringLiteral("PRODUCT"), 3}, {QStringLiteral("STATUS"), 0, Qt::AlignLeft, 112}});
    useReportHeadings(&list);
    list.setFitToRows(true);
    list.setRows({{DocCell::plain(QStringLiteral("Milk")), DocCell::tinted(statusBadgeLook(QStringLiteral("LOW_STOCK")))}});
    list.resize(500, 200);
    list.show();
    // The header's section positions are read below, so the list has to be shown and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.view()->horizontalHeader();
    EXPECT_EQ(header->font().pixelSize(), 10);
    EXPECT_EQ(header->font().weight(), QFont::Bold);
    const QImage drawn = list.grab().toImage();
    // Samples 8 px inside the right end of the first column, past its short heading, and maps the
    // point from the header to the list, whose picture is examined.
    const QPoint inBand = header->mapTo(&list, QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) - 8,
                                                       header->height() / 2));
    EXPECT_LE(test::colorDistance(drawn.pixelColor(inBand), kPaleBand), 2);
}

TEST_F(ReportKitTest, ShareBarsAreGreenOnAPaleTrack)
{
    const BarLook look = shareBarLook();
    EXPECT_EQ(look.track, QColor(0xF1, 0xF5, 0xF9));
    EXPECT_EQ(look.fillFrom, QColor(0x22, 0xC5, 0x5E));
    EXPECT_EQ(look.fillTo, QColor(0x15, 0x80, 0x3D));
    EXPECT_EQ(look.height, 8);
    // A radius of 4 is half the height of 8, so the bar's ends are full half circles.
    EXPECT_EQ(look.radius, 4);
}

TEST_F(ReportKitTest, ShareLinesKeepTheRoomTheirCardGivesThem)
{
    const struct {
        QMargins padding;
        int gapAfter;
        int between; // from one bar's foot to the next block's name
    } cases[] = {{QMargins(20, 14, 20, 0), 14, 28}, {QMargins(16, 12, 16, 12), 0, 24}};
    // The expected room is the bottom padding, the gap and the top padding together: 0 + 14 + 14 =
    // 28 in the first case and 12 + 0 + 12 = 24 in the second.
    for (const auto& c : cases) {
        std::unique_ptr<CardBox> card(
            shareCard(fixedLines({{QStringLiteral("Cash"), QStringLiteral("3 transactions"), QStringLiteral("KES 5.00"), 0.5},
                                  {QStringLiteral("Card"), QStringLiteral("1 transactions"), QStringLiteral("KES 1.00"), 0.1}}),
                      c.padding, c.gapAfter));
        card->resize(500, card->sizeHint().height());
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        auto* list = card->findChild<ShareList*>(QStringLiteral("shareList"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), 2);
        // QRect's bottom is the last row of pixels inside the rectangle, so 1 is added to reach
        // the bar's lower edge. Without it the distance would come out 1 px too large.
        const int firstFoot = list->viewport()->mapTo(card.get(), list->barRect(0).bottomLeft()).y() + 1;
        const int secondTop = list->viewport()->mapTo(card.get(), list->nameRect(1).topLeft()).y();
        EXPECT_EQ(secondTop - firstFoot, c.between) << c.gapAfter;
        // Measured from the card's child and not from the card, so that only the left padding
        // passed in is left over.
        EXPECT_EQ(list->viewport()->mapTo(card.get(), list->nameRect(0).topLeft()).x() -
                      card->child()->mapTo(card.get(), QPoint(0, 0)).x(),
                  c.padding.left());
        EXPECT_EQ(list->barRect(0).height(), 8);
        EXPECT_TRUE(list->viewport()->findChildren<QWidget*>().isEmpty());
    }
}

TEST_F(ReportKitTest, AShareCardMakesTheTextsOfTheLinesItPaintsOnly)
{
    // A payment method list of ten thousand lines: arriving makes none, painting the window's
    // part makes the lines in it.
    auto made = std::make_shared<std::set<std::size_t>>();
    // The function records each index it is asked for. It shares ownership of the set, so copies
    // of it kept by the card write to the same one, and painting a line twice still counts once.
    ShareLines lines{10000, [made](std::size_t i) {
                         made->insert(i);
                         return ShareLine{QStringLiteral("Method %1").arg(i), QStringLiteral("%1 transactions").arg(i),
                                          QStringLiteral("KES %1.00").arg(i), 0.5};
                     }};
    // The card on a page that scrolls, as a report shows it.
    QScrollArea page;
    page.setWidgetResizable(true);
    // The scroll area takes ownership of the card. The list inside keeps its full height of 10000
    // lines, so it is the page that limits what is painted.
    page.setWidget(shareCard(lines, QMargins(20, 14, 20, 0), 14));
    EXPECT_TRUE(made->empty());
    page.resize(400, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* list = page.findChild<ShareList*>(QStringLiteral("shareList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 10000);
    EXPECT_EQ(list->height(), 10000 * list->lineHeight());
    // Showing the page may have painted already; clearing leaves only the indices that the grab
    // below asks for.
    made->clear();
    page.grab();
    ASSERT_FALSE(made->empty());
    EXPECT_EQ(*made->begin(), 0u);
    // None below the page's 600 px.
    EXPECT_LE(*made->rbegin(), std::size_t(600 / list->lineHeight() + 1));
}

TEST_F(ReportKitTest, ALongShareCardPaintsItsLinesWithoutAWidgetEach)
{
    std::vector<ShareLine> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back({QStringLiteral("Category %1").arg(i), QStringLiteral("%1 products").arg(i), QStringLiteral("KES %1.00").arg(i),
                         i / 2000.0});
    lines[1].name = QStringLiteral("A category whose name is far too long to be shown whole beside its figures in this card");
    std::unique_ptr<CardBox> card(shareCard(fixedLines(lines), QMargins(16, 12, 16, 12), 0));
    card->resize(400, 600);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
    auto* list = card->findChild<ShareList*>(QStringLiteral("shareList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 2000);
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(list->viewport()->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(list->height(), 2000 * list->lineHeight());
    // The lines are painted and have no labels of their own, so the model has to offer name,
    // detail and amount as one accessible text.
    EXPECT_EQ(list->model()->index(3, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Category 3, 3 products, KES 3.00"));
    EXPECT_EQ(list->fillWidth(1000), list->barRect(1000).width() / 2);
    EXPECT_EQ(list->fillWidth(0), 0);

    const QRect cut = list->nameRect(1);
    QHelpEvent tip(QEvent::ToolTip, cut.center(), list->viewport()->mapToGlobal(cut.center()));
    QCoreApplication::sendEvent(list->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), plainToolTip(lines[1].name));
}

} // namespace
} // namespace orv::reports
