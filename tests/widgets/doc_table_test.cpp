#include "widgets/doc_table.h"

#include "core/formatting.h"
#include "support/find_named.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QVariantAnimation>
#include <QToolTip>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace orv;

namespace {

class DocTableTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }

    static std::vector<DocColumn> columns()
    {
        return {{QStringLiteral("Date"), 1.5},
                {QStringLiteral("Invoice #"), 1.5},
                {QStringLiteral("Amount"), 2.0, Qt::AlignRight},
                {QStringLiteral("Status"), 1.0},
                {QStringLiteral("Actions"), 1.0}};
    }
    static DocRow row(int i)
    {
        return {DocCell::plain(QStringLiteral("3 Mar 2026")), DocCell::mono(QStringLiteral("#") + QString::number(i), true),
                DocCell::money(1250.5, true), DocCell::badge(QStringLiteral("CANCELED"), BadgeVariant::red),
                DocCell::actions({{Icon::Verified, QColor(0x25, 0x63, 0xEB), QStringLiteral("Verified")},
                                  {Icon::Visibility, theme::textMuted, QStringLiteral("View")}})};
    }
    // The tooltip of a cell as a tooltip shows it (text that looks like markup is rendered), or
    // empty when none shows.
    static QString tooltipShown(DocTable& table, int row, int column)
    {
        QToolTip::hideText(); // hides after a short delay
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QRect cell = table.view()->visualRect(table.model()->index(row, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), table.view()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(table.view()->viewport(), &help);
        if (!QToolTip::isVisible())
            return {};
        const QString tip = QToolTip::text();
        if (!Qt::mightBeRichText(tip))
            return tip;
        QTextDocument shown;
        shown.setHtml(tip);
        return shown.toPlainText();
    }
};

} // namespace

TEST_F(DocTableTest, ColumnsFollowTheirRatiosAndCellsTheirKinds)
{
    DocTable table(columns());
    QAbstractItemModelTester modelTester(table.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.resize(1000 + 2, 400); // wide enough that no whole column is raised
    table.setRows({row(1), row(2)});
    table.show();
    QCoreApplication::processEvents();
    const int width = table.view()->viewport()->width();
    EXPECT_NEAR(table.view()->columnWidth(0), width * 1.5 / 7.0, 1);
    EXPECT_NEAR(table.view()->columnWidth(2), width * 2.0 / 7.0, 1);
    int sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += table.view()->columnWidth(i);
    EXPECT_EQ(sum, width);
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Invoice #"));
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cellText(1, 1), QStringLiteral("#2"));
    EXPECT_EQ(table.cellText(0, 2), format::money(1250.5));
    EXPECT_EQ(table.cell(0, 3).kind, CellKind::Badge);

    const QImage shot = table.grab().toImage();
    test::saveShot(shot, QStringLiteral("doc_table"));
    // The red badge is painted in the status column of the first row.
    const QRect status = table.view()->visualRect(table.model()->index(0, 3)).translated(table.view()->viewport()->pos());
    const QImage cellImg = shot.copy(status.translated(table.view()->pos()));
    EXPECT_GT(test::countNear(cellImg, badgeColors(BadgeVariant::red).background, 4), 100);
}

TEST_F(DocTableTest, AShareBelowAColumnsMinimumIsRaisedAndTheOthersShareTheRest)
{
    // 600 px by ratios 3/1/1.5: 327, 109, 164. A minimum of 200 on the middle column holds, and
    // the two others split the remaining 400 as 3 to 1.5; a minimum already met changes nothing.
    struct Case {
        int minMiddle;
        int first, middle, last;
    };
    for (const Case c : {Case{200, 267, 200, 133}, Case{100, 327, 109, 164}}) {
        DocTable table({{QStringLiteral("Item"), 3.0},
                        {QStringLiteral("Qty"), 1.0, Qt::AlignLeft, 0, c.minMiddle},
                        {QStringLiteral("Total"), 1.5}});
        table.setRows({{DocCell::plain(QStringLiteral("a")), DocCell::plain(QStringLiteral("1")), DocCell::money(1)}});
        table.show();
        table.resize(table.width() - table.view()->viewport()->width() + 600, 300);
        QCoreApplication::processEvents();
        ASSERT_EQ(table.view()->viewport()->width(), 600);
        EXPECT_NEAR(table.view()->columnWidth(0), c.first, 1) << c.minMiddle;
        EXPECT_NEAR(table.view()->columnWidth(1), c.middle, 1) << c.minMiddle;
        EXPECT_NEAR(table.view()->columnWidth(2), c.last, 1) << c.minMiddle;
    }
}

TEST_F(DocTableTest, AHeadingWiderThanItsColumnEndsInAnEllipsis)
{
    DocTable table({{QStringLiteral("Item"), 2.0}, {QStringLiteral("PAID FROM ACCOUNT"), 1.0}});
    table.show();
    for (const int width : {300, 1200}) {
        table.resize(table.width() - table.view()->viewport()->width() + width, 200);
        QCoreApplication::processEvents();
        const QString shown = table.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("PAID FROM ACCOUNT"));
        if (width == 1200) {
            EXPECT_EQ(shown, QStringLiteral("PAID FROM ACCOUNT"));
            continue;
        }
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        const QFontMetrics heading(table.view()->horizontalHeader()->font());
        EXPECT_LE(heading.horizontalAdvance(shown), table.view()->columnWidth(1) - 2 * DocTable::kCellPadX);
    }
}

TEST_F(DocTableTest, ACutTextShowsWholeAsATooltipAndAWholeOneShowsNone)
{
    const QString longName = QStringLiteral("Brookside Whole Milk 500ml, carton of twelve");
    DocTable table({{QStringLiteral("Product"), 1.0}, {QStringLiteral("Category"), 1.0}});
    table.resize(320, 200);
    DocCell titled = DocCell::plain(QStringLiteral("Milk"));
    titled.subtitle = QStringLiteral("MLK-500-CARTON-OF-TWELVE-BOXES");
    table.setRows({{DocCell::plain(longName, true), DocCell::plain(QStringLiteral("Dairy"))}, {titled, DocCell::plain(QString())}});
    table.show();
    QCoreApplication::processEvents();
    const auto tipAt = [&](int row, int column) { return tooltipShown(table, row, column); };
    EXPECT_EQ(tipAt(0, 0), longName);
    EXPECT_EQ(tipAt(0, 1), QString());
    EXPECT_EQ(tipAt(1, 0), QStringLiteral("Milk\nMLK-500-CARTON-OF-TWELVE-BOXES"));
    EXPECT_EQ(tipAt(1, 1), QString());
    // Wide enough, the same name is whole and has no tooltip.
    table.resize(1400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(tipAt(0, 0), QString());
}

// A cut cell's tooltip shows the characters of its text, whatever they look like: markup in a
// name from the server is never rendered, in any module's table.
TEST_F(DocTableTest, ACutCellHoldingMarkupShowsItsCharactersInTheTooltip)
{
    const QString texts[] = {
        QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\"> Brookside Whole Milk 500ml"),
        QStringLiteral("<i>Kenchic</i> &amp; Sons &lt;Eggs&gt; trays of thirty, delivered"),
        QStringLiteral("<a href=\"https://example.com\">Supa Loaf</a> white bread 400g"),
    };
    DocTable table({{QStringLiteral("Product"), 1.0}, {QStringLiteral("Code"), 1.0}});
    table.resize(320, 260);
    std::vector<DocRow> rows;
    for (const QString& text : texts)
        rows.push_back({DocCell::plain(text), DocCell::mono(QStringLiteral("P1"))});
    DocCell titled = DocCell::titled(QStringLiteral("Milk"), QStringLiteral("<b>MLK</b>-500-CARTON-OF-TWELVE-BOXES"));
    rows.push_back({titled, DocCell::plain(QString())});
    table.setRows(std::move(rows));
    table.show();
    QCoreApplication::processEvents();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(tooltipShown(table, row, 0), texts[row]) << row;
    EXPECT_EQ(tooltipShown(table, 3, 0), QStringLiteral("Milk\n<b>MLK</b>-500-CARTON-OF-TWELVE-BOXES"));
}

TEST_F(DocTableTest, IconsReportTheirClicks)
{
    DocTable table(columns());
    QSignalSpy clicked(&table, &DocTable::iconClicked);
    table.resize(702, 300);
    table.setRows({row(1), row(2)});
    table.show();
    QCoreApplication::processEvents();
    const QRect eye = table.iconRect(1, 4, 1);
    ASSERT_TRUE(table.view()->viewport()->rect().contains(eye));
    QTest::mouseClick(table.view()->viewport(), Qt::LeftButton, {}, eye.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 4);
    EXPECT_EQ(clicked.at(0).at(2).toInt(), 1);
    // Beside the icons nothing is reported.
    QTest::mouseClick(table.view()->viewport(), Qt::LeftButton, {},
                      table.view()->visualRect(table.model()->index(1, 0)).center());
    EXPECT_EQ(clicked.count(), 1);
}

// A hovered row's tint comes in over a short fade and goes out the same way, so the rows do
// not flicker as the pointer crosses them.
TEST_F(DocTableTest, AHoveredRowFadesToItsTintAndBack)
{
    DocTable table(columns());
    table.setRowHover(true);
    table.resize(702, 300);
    table.setRows({row(1), row(2)});
    table.show();
    QCoreApplication::processEvents();
    QWidget* viewport = table.view()->viewport();
    const QRect second = table.view()->visualRect(table.model()->index(1, 0));
    // Left of the date text, above the row's rule.
    const QPoint spot(second.left() + 3, second.top() + 4);
    const auto ground = [&] { return viewport->grab().toImage().pixelColor(spot); };
    ASSERT_EQ(ground(), QColor(Qt::white));

    QTest::mouseMove(viewport, second.center());
    EXPECT_EQ(ground(), QColor(Qt::white)) << "the tint starts at once, with no fade";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ground() == DocTable::kHoverRow; }, 1000));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(ground(), DocTable::kHoverRow) << "the tint goes at once, with no fade";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ground() == QColor(Qt::white); }, 1000));
}

// The tint of an action icon fades in under the pointer, and the icon it left fades out.
TEST_F(DocTableTest, AHoveredActionIconFadesItsTintInAndTheOneLeftFadesOut)
{
    DocTable table(columns());
    table.resize(702, 300);
    table.setRows({row(1), row(2)});
    table.show();
    QCoreApplication::processEvents();
    QWidget* viewport = table.view()->viewport();
    const QRect first = table.iconRect(1, 4, 0);
    const QRect second = table.iconRect(1, 4, 1);
    // Beside each icon, inside its tint's rounded box.
    const auto red = [&](const QRect& box) {
        return viewport->grab().toImage().pixelColor(box.left() + 3, box.center().y()).red();
    };
    // The red of a box fully tinted with its icon's colour.
    const auto tinted = [&](int icon) {
        return int(std::lround(255 - (255 - table.cell(1, 4).icons[std::size_t(icon)].color.red()) * 26.0 / 255));
    };
    const int full = tinted(0);
    ASSERT_EQ(red(first), 255);

    QTest::mouseMove(viewport, first.center());
    EXPECT_EQ(red(first), 255) << "the tint starts at once, with no fade";
    auto* fade = test::named<QVariantAnimation>(&table, QStringLiteral("iconHoverFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 100);
    fade->setCurrentTime(50);
    EXPECT_LT(red(first), 255 - 3) << "half way the tint is partial";
    EXPECT_GT(red(first), full + 3) << "half way the tint is partial";
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }, 1000));
    EXPECT_NEAR(red(first), full, 2);
    EXPECT_EQ(red(second), 255);

    // To the next icon: the first goes out as the second comes in.
    QTest::mouseMove(viewport, second.center());
    EXPECT_NEAR(red(first), full, 2) << "the tint goes at once, with no fade";
    EXPECT_EQ(red(second), 255);
    fade->setCurrentTime(50);
    EXPECT_LT(red(first), 255 - 3);
    EXPECT_GT(red(first), full + 3);
    EXPECT_LT(red(second), 255 - 2);
    EXPECT_GT(red(second), tinted(1) + 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }, 1000));
    EXPECT_EQ(red(first), 255);
    EXPECT_NEAR(red(second), tinted(1), 2);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }, 1000));
    EXPECT_EQ(red(second), 255);
}

TEST_F(DocTableTest, ThousandRowsScrollInsideTheCardOrFitWhenAsked)
{
    DocTable table(columns());
    std::vector<DocRow> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(row(i));
    table.setRows(std::move(rows));
    table.resize(702, 500);
    table.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.height(), 500);
    EXPECT_GT(table.view()->verticalScrollBar()->maximum(), 0);

    DocTable fitted(columns());
    fitted.setFitToRows(true);
    fitted.setRows({row(1), row(2), row(3)});
    EXPECT_EQ(fitted.height(), DocTable::kHeaderHeight + 3 * DocTable::kRowHeight + 4);
}

TEST_F(DocTableTest, AValueRepeatedDownAWholeColumnIsMeasuredInTheFaceItIsShownIn)
{
    // Repeats of one text in one face are measured once; the same text in a wider face (bold, a
    // second line under a folded column) is measured again. Whatever row holds the widest, every
    // whole cell fits its column, and a width left and come back to gives the same columns.
    const QString big = QStringLiteral("Ksh 9,999,999.99");
    DocTable table({{QStringLiteral("Invoice #"), 1.0},
                    {QStringLiteral("Date"), 1.0, Qt::AlignLeft, 0, 0, false, 0},
                    {QStringLiteral("Customer"), 3.0},
                    {QStringLiteral("Amount"), 1.0, Qt::AlignRight},
                    {QStringLiteral("Status"), 1.0}});
    for (const int widest : {0, 149, 299}) {
        SCOPED_TRACE(widest);
        std::vector<DocRow> rows;
        for (int r = 0; r < 300; ++r) {
            const bool last = r == widest;
            rows.push_back({DocCell::mono(QStringLiteral("#") + QString::number(1000 + r), true),
                            DocCell::figure(last ? QStringLiteral("30 Sep 2026") : QStringLiteral("3 Mar 2026")),
                            DocCell::plain(QStringLiteral("Customer number ") + QString::number(r)),
                            DocCell::figure(big, last), // bold only in the widest row
                            DocCell::badge(last ? QStringLiteral("PARTIALLY PAID") : QStringLiteral("PAID"),
                                           BadgeVariant::green)});
        }
        table.setRows(std::move(rows));
        table.show();
        QTableView* view = table.view();
        std::vector<int> first;
        for (const int width : {1280, 900, 520, 1280}) {
            table.resize(table.width() - view->viewport()->width() + width, 400);
            QCoreApplication::processEvents();
            SCOPED_TRACE(width);
            for (int c = 0; c < 5; ++c)
                for (int r = 0; r < table.rowCount(); ++r)
                    if (table.cell(r, c).whole && !view->isColumnHidden(c))
                        ASSERT_GE(view->columnWidth(c), table.naturalWidth(r, c)) << "row " << r << " column " << c;
            std::vector<int> widths;
            for (int c = 0; c < 5; ++c)
                widths.push_back(view->isColumnHidden(c) ? -1 : view->columnWidth(c));
            if (first.empty())
                first = widths;
            else if (width == 1280)
                EXPECT_EQ(widths, first);
        }
        // The bold amount of the widest row is what its column holds, not the plain one's width.
        EXPECT_GE(view->columnWidth(3), DocTable::widthFor(big, true));
    }
}

TEST_F(DocTableTest, ARowEndingBeforeAColumnShowsItsSharedCell)
{
    // Cells in braces are moved into the row, not copied.
    DocCell icons = DocCell::actions({{Icon::Edit, theme::textMuted, QStringLiteral("Edit")}});
    const RowIcon* kept = icons.icons.data();
    const DocRow moved{DocCell::plain(QStringLiteral("a")), std::move(icons)};
    EXPECT_EQ(moved[1].icons.data(), kept);

    // One actions cell of three icons for every row that ends before it; a row with its own
    // keeps it, and a row ending earlier still shows blanks up to it.
    DocTable table(columns());
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.setSharedCell(4, DocCell::actions({{Icon::Edit, theme::textMuted, QStringLiteral("Edit")},
                                             {Icon::Print, theme::textMuted, QStringLiteral("Print")},
                                             {Icon::Delete, theme::danger, QStringLiteral("Delete")}}));
    std::vector<DocRow> rows;
    for (int i = 0; i < 50; ++i) {
        DocRow r = row(i);
        r.pop_back();
        rows.push_back(std::move(r));
    }
    rows.push_back(row(50));
    rows.push_back({DocCell::plain(QStringLiteral("4 Mar 2026"))});
    table.setRows(std::move(rows));
    table.resize(900, 400);
    table.show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(table.model()->hasOwnCell(0, 4));
    EXPECT_EQ(table.cell(0, 4).icons.size(), 3u);
    EXPECT_EQ(table.cell(49, 4).icons[2].name, QStringLiteral("Delete"));
    EXPECT_TRUE(table.model()->hasOwnCell(50, 4));
    EXPECT_EQ(table.cell(50, 4).icons.size(), 2u);
    EXPECT_TRUE(table.cell(51, 1).text.isEmpty());
    EXPECT_EQ(table.cell(51, 4).icons.size(), 3u);
    // The shared icons are measured like a row's own: the column holds all three.
    EXPECT_GE(table.view()->columnWidth(4), table.naturalWidth(0, 4));
    EXPECT_TRUE(table.view()->viewport()->rect().contains(table.iconRect(0, 4, 2)));
    EXPECT_EQ(table.model()->index(0, 4).data(Qt::DisplayRole).toString(), QString());
}

TEST_F(DocTableTest, FiguresStayWholeAndTextGivesWayAtEveryWidth)
{
    // A long name and a long note beside a date, a large amount, a status pill and row actions:
    // at every width the figures keep what they need and the text columns give way, then the
    // cells draw closer; the rows scroll sideways only once even that does not fit, and never
    // cut a figure.
    DocTable table({{QStringLiteral("Customer"), 2.5},
                    {QStringLiteral("Date"), 1.0},
                    {QStringLiteral("Notes"), 2.0},
                    {QStringLiteral("Amount"), 1.0, Qt::AlignRight},
                    {QStringLiteral("Status"), 1.0},
                    {QStringLiteral("Actions"), 1.0, Qt::AlignRight}});
    const QString name = QStringLiteral("Wanjiku Kamau General Supplies and Hardware Limited");
    table.setRows({{DocCell::plain(name), DocCell::figure(QStringLiteral("17 Dec 2026")),
                    DocCell::plain(QStringLiteral("Delivered to the back door of the Ksh shop on Moi Avenue")),
                    DocCell::money(145441, true), DocCell::badge(QStringLiteral("COMPLETED"), BadgeVariant::green),
                    DocCell::actions({{Icon::Verified, theme::textMuted, QStringLiteral("eTIMS")},
                                      {Icon::Visibility, theme::textMuted, QStringLiteral("View")},
                                      {Icon::Print, theme::textMuted, QStringLiteral("Print")}})},
                   {DocCell::plain(QStringLiteral("Otieno")), DocCell::figure(QStringLiteral("1 May 2026")),
                    DocCell::plain(QString()), DocCell::money(3875, true),
                    DocCell::badge(QStringLiteral("PENDING"), BadgeVariant::warn), DocCell::actions({})}});
    table.show();
    QTableView* view = table.view();
    // Far too narrow, every column stands at its least width: that sum is where scrolling starts.
    table.resize(table.width() - view->viewport()->width() + 200, 300);
    QCoreApplication::processEvents();
    int least = 0;
    for (int c = 0; c < 6; ++c)
        least += view->columnWidth(c);
    EXPECT_GT(least, 200);
    for (int width = 300; width <= 1400; width += 11) {
        table.resize(table.width() - view->viewport()->width() + width, 300);
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        int sum = 0;
        for (int c = 0; c < 6; ++c) {
            sum += view->columnWidth(c);
            for (int r = 0; r < 2; ++r)
                if (table.cell(r, c).whole)
                    EXPECT_GE(view->columnWidth(c), table.naturalWidth(r, c)) << "column " << c;
        }
        if (width >= least) {
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(sum, view->viewport()->width());
            EXPECT_GE(view->columnWidth(0), DocTable::kCompactLeastTextPx);
        } else {
            EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
        }
    }
    // The name cut at a narrow width shows whole as a plain tooltip.
    table.resize(table.width() - view->viewport()->width() + least, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(tooltipShown(table, 0, 0), name);
}
