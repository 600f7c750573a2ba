// The reports' display pieces as drawn: figure cards in their two sizes, the pale heading band of
// both kinds of table, the green share bar and the room between share blocks.
#include "screens/reports/report_kit.h"

#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/elided_text.h"
#include "widgets/widget_test_util.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orv::reports {
namespace {

const QColor kPaleBand{0xF8, 0xFA, 0xFC};

class ReportKitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

// The child of w that is a fixed square, or null.
QWidget* fixedSquare(QWidget& w)
{
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->minimumSize() == c->maximumSize() && c->minimumWidth() == c->minimumHeight() && c->minimumWidth() > 0)
            return c;
    return nullptr;
}

TEST_F(ReportKitTest, FigureCardsInTheirNormalAndCompactSizes)
{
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
    std::unique_ptr<CardBox> card(tableCard({{QStringLiteral("Date"), QStringLiteral("Total")},
                                             {{QStringLiteral("2026-12-15"), QStringLiteral("KES 5.00")}}}));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.view()->horizontalHeader();
    EXPECT_EQ(header->font().pixelSize(), 10);
    EXPECT_EQ(header->font().weight(), QFont::Bold);
    const QImage drawn = list.grab().toImage();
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
    EXPECT_EQ(look.radius, 4);
}

TEST_F(ReportKitTest, ShareBlocksKeepTheRoomTheirCardGivesThem)
{
    const struct {
        QMargins padding;
        int gapAfter;
        int between; // from one bar's foot to the next block's name
    } cases[] = {{QMargins(20, 14, 20, 0), 14, 28}, {QMargins(16, 12, 16, 12), 0, 24}};
    for (const auto& c : cases) {
        std::unique_ptr<CardBox> card(shareCard({{QStringLiteral("Cash"), QStringLiteral("3 transactions"), QStringLiteral("KES 5.00"), 0.5},
                                                 {QStringLiteral("Card"), QStringLiteral("1 transactions"), QStringLiteral("KES 1.00"), 0.1}},
                                                c.padding, c.gapAfter));
        card->resize(500, card->sizeHint().height());
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        const auto blocks = card->findChildren<ShareBlock*>();
        ASSERT_EQ(blocks.size(), 2);
        const int firstFoot = blocks[0]->mapTo(card.get(), QPoint(0, blocks[0]->height())).y();
        const int secondTop = blocks[1]->mapTo(card.get(), QPoint(0, 0)).y();
        EXPECT_EQ(secondTop - firstFoot, c.between) << c.gapAfter;
        EXPECT_EQ(blocks[0]->mapTo(card.get(), QPoint(0, 0)).x() - card->child()->mapTo(card.get(), QPoint(0, 0)).x(),
                  c.padding.left());
        EXPECT_EQ(blocks[0]->bar()->height(), 8);
    }
}

} // namespace
} // namespace orv::reports
