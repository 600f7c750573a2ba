// The list of painted rows: a click released on the row it was pressed on activates it, the
// keyboard activates the current row, a fitted list is as tall as its rows, and a cut text shows
// whole in its tooltip.
#include "widgets/row_list_view.h"

#include "widget_test_util.h"
#include "widgets/labels.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;

namespace {

// Row n starts n * (kRow + kGap) pixels down, so row 1 has its top at 34. The fitted height counts
// a gap after the last row too: 10 rows take 340 pixels plus the frame.
constexpr int kRow = 30;
constexpr int kGap = 4;

// Rows of kRow pixels; a text wider than its row is cut.
class TextDelegate : public RowDelegate {
public:
    explicit TextDelegate(QObject* parent) : RowDelegate(kGap, parent) {}
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    // Gives back the whole text when it is wider than the row and an empty string when it fits.
    // The tooltip test needs both answers: row 1 is cut in the 160 pixel wide view, "Row 2" is
    // not.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const QString text = index.data().toString();
        return QFontMetrics(QFont()).horizontalAdvance(text) > rowRect.width() ? text : QString();
    }

protected:
    int rowHeight(const QModelIndex&) const override { return kRow; }
};

class RowListViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }

    void SetUp() override
    {
        QStringList rows;
        for (int i = 0; i < 2000; ++i)
            rows << QStringLiteral("Row %1").arg(i);
        rows[1] = QStringLiteral("A row whose text is far wider than the narrow list it stands in");
        model = std::make_unique<QStringListModel>(rows);
        view = std::make_unique<RowListView>();
        // The view does not take ownership of a delegate, so the delegate is made its child and
        // goes with it.
        view->setItemDelegate(new TextDelegate(view.get()));
        view->setModel(model.get());
        view->resize(160, 200);
        view->show();
        // Row rectangles and mouse positions are used right after this. A failure here is fatal in
        // SetUp, so the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The point is in viewport coordinates, so events using it go to view->viewport(), not to the
    // view.
    QPoint centreOf(int row) const { return view->visualRect(model->index(row)).center(); }

    // Declared before the view so that it is destroyed after it; the view never outlives its
    // model.
    std::unique_ptr<QStringListModel> model;
    std::unique_ptr<RowListView> view;
};

} // namespace

TEST_F(RowListViewTest, AClickOnARowActivatesItAndADragToAnotherDoesNot)
{
    QSignalSpy activated(view.get(), &RowListView::rowActivated);
    EXPECT_TRUE(view->viewport()->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(view->visualRect(model->index(1)).top(), kRow + kGap);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(2));
    ASSERT_EQ(activated.count(), 1);
    // takeFirst() empties the spy, so the zero count below covers just the drag and the right
    // click.
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 2);

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOf(3));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centreOf(3));
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(RowListViewTest, ReturnEnterAndSpaceActivateTheCurrentRow)
{
    QSignalSpy activated(view.get(), &RowListView::rowActivated);
    view->setFocus();
    view->setCurrentIndex(model->index(4));
    // Down moves the current row from 4 to 5, which is why all three activations report 5.
    QTest::keyClick(view.get(), Qt::Key_Down);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(view.get(), key);
    ASSERT_EQ(activated.count(), 3);
    for (const QList<QVariant>& args : activated)
        EXPECT_EQ(args.at(0).toInt(), 5);
}

TEST_F(RowListViewTest, AFittedListIsAsTallAsItsRows)
{
    view->setFitToRows(true);
    // Lets pending layout work run before the height is read; the same holds after each model
    // change below.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->height(), 2000 * (kRow + kGap) + 2 * view->frameWidth());
    // Removes rows 10 to 1999 and leaves ten.
    model->removeRows(10, 1990);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->height(), 10 * (kRow + kGap) + 2 * view->frameWidth());
    model->insertRows(3, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->height(), 15 * (kRow + kGap) + 2 * view->frameWidth());
    // With no rows left, the height is the frame alone.
    model->removeRows(0, 15);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->height(), 2 * view->frameWidth());
}

TEST_F(RowListViewTest, ACutTextShowsWholeInItsTooltip)
{
    QHelpEvent tip(QEvent::ToolTip, centreOf(1), view->viewport()->mapToGlobal(centreOf(1)));
    QCoreApplication::sendEvent(view->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), plainToolTip(QStringLiteral("A row whose text is far wider than the narrow list it stands in")));
    QHelpEvent none(QEvent::ToolTip, centreOf(2), view->viewport()->mapToGlobal(centreOf(2)));
    QCoreApplication::sendEvent(view->viewport(), &none);
    // A tooltip is hidden after a short delay, so the test polls instead of reading the text once.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }));
}
