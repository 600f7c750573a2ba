/*
 * Opens the shortcuts dialog from a child widget, checks what it shows and where it lies, and
 * closes it in three ways: Escape, a click beside the panel, and the close button. The tests get
 * the dialog from the fixture's open(), and sections() turns the panel's layout into plain data
 * that can be compared with the expected list. The closing tests hold the dialog in a QPointer and
 * deliver deferred deletions themselves, because the pointer becomes null only once the object is
 * really destroyed.
 */
#include "widgets/shortcuts_dialog.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace orv;

namespace {

class ShortcutsDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
    void SetUp() override
    {
        // The window must stay larger than the panel on both axes: the tests click at (3, 3) and
        // sample the pixel at (5, 5) as points outside it.
        window.resize(1100, 680);
        window.show();
    }
    void TearDown() override
    {
        // Removes a dialog that a test left open, as the first test does. findChildren returns a
        // separate list, so deleting while walking it does not disturb the loop.
        for (auto* d : window.findChildren<ShortcutsDialog*>())
            delete d;
    }

    // Passes the child, not the window, so that the checks on parent and geometry prove the dialog
    // finds its way up to the top-level window. Returns null when no dialog was made, so callers
    // assert on the result first.
    ShortcutsDialog* open()
    {
        ShortcutsDialog::show(&child);
        QCoreApplication::processEvents();
        return window.findChild<ShortcutsDialog*>();
    }

    QWidget window;
    // Declared after the window and so destroyed before it. It then takes itself out of the
    // window's children, and the window does not try to delete a member that is not on the heap.
    QWidget child{&window};
};

struct RowText {
    QString action;
    QStringList chips;
};

// Reads the panel's layout from top to bottom and tells headings from rows by object name; widgets
// with other names are passed over. A row joins the latest section, so a heading has to come
// before the first row, or out.back() would be called on an empty vector.
std::vector<std::pair<QString, std::vector<RowText>>> sections(ShortcutsDialog* d)
{
    std::vector<std::pair<QString, std::vector<RowText>>> out;
    // Children of the panel in layout order.
    auto* layout = d->panel()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        // Spacers and nested layouts have no widget.
        if (!w)
            continue;
        if (w->objectName() == QLatin1String("shortcutSection")) {
            out.push_back({static_cast<QLabel*>(w)->text(), {}});
        } else if (w->objectName() == QLatin1String("shortcutRow")) {
            RowText row;
            row.action = w->findChild<QLabel*>(QStringLiteral("shortcutAction"))->text();
            auto* rowLayout = w->layout();
            // Goes by layout position so that the chips keep their reading order, for example
            // Ctrl, Shift, N.
            for (int j = 0; j < rowLayout->count(); ++j)
                if (auto* chip = qobject_cast<QLabel*>(rowLayout->itemAt(j)->widget());
                    chip && chip->objectName() == QLatin1String("keyChip"))
                    row.chips << chip->text();
            out.back().second.push_back(row);
        }
    }
    return out;
}

} // namespace

TEST_F(ShortcutsDialogTest, ListsTheSectionsAndRowsInOrder)
{
    ShortcutsDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // Drawn inside the window, never as a window of its own.
    EXPECT_FALSE(d->isWindow());
    EXPECT_EQ(d->parentWidget(), &window);
    EXPECT_EQ(d->geometry(), window.rect());
    EXPECT_TRUE(OverlayDialog::isOpenOver(&window));
    EXPECT_EQ(d->panel()->width(), ShortcutsDialog::kPanelWidth);
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("shortcutsTitle"))->text(), QStringLiteral("Keyboard Shortcuts"));

    const QStringList empty{QString()};
    const std::vector<std::pair<QString, std::vector<RowText>>> expected = {
        {QStringLiteral("Navigation"),
         {{QStringLiteral("Go to Dashboard"), empty},
          {QStringLiteral("Go to POS"), empty},
          {QStringLiteral("Go to Inventory"), empty},
          {QStringLiteral("Go to Sales"), empty},
          {QStringLiteral("Search"), empty}}},
        {QStringLiteral("POS"),
         {{QStringLiteral("New Sale"), {QStringLiteral("F2")}},
          {QStringLiteral("Toggle Barcode Mode"), {QStringLiteral("F3")}},
          {QStringLiteral("Complete Sale"), {QStringLiteral("F4")}},
          {QStringLiteral("Print Receipt"), {QStringLiteral("Ctrl"), QStringLiteral("P")}},
          {QStringLiteral("Open POS in New Window"),
           {QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("N")}}}},
        {QStringLiteral("General"), {{QStringLiteral("Show Shortcuts"), {QStringLiteral("Ctrl"), QStringLiteral("/")}}}},
    };
    const auto actual = sections(d);
    // The sizes are asserted, not just expected, since the loops below index both lists with the
    // same numbers.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(actual[s].first, expected[s].first);
        ASSERT_EQ(actual[s].second.size(), expected[s].second.size()) << s;
        for (size_t r = 0; r < expected[s].second.size(); ++r) {
            EXPECT_EQ(actual[s].second[r].action, expected[s].second[r].action);
            EXPECT_EQ(actual[s].second[r].chips, expected[s].second[r].chips) << actual[s].second[r].action.toStdString();
        }
    }
    // Section titles are drawn in capitals; key chips in a monospaced face.
    auto* heading = d->findChild<QLabel*>(QStringLiteral("shortcutSection"));
    EXPECT_EQ(heading->font().capitalization(), QFont::AllUppercase);
    auto* chip = d->findChild<QLabel*>(QStringLiteral("keyChip"));
    EXPECT_EQ(chip->font().families().first(), QStringLiteral("Consolas"));
    EXPECT_TRUE(QFontInfo(chip->font()).fixedPitch());

    const QImage shot = d->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::saveShot(shot, QStringLiteral("shortcuts_dialog"));
    test::saveShot(d->panel()->grab().toImage(), QStringLiteral("shortcuts_panel"));
    // Dimmed around the white panel: the page shows through, darkened.
    const QColor outside = shot.pixelColor(5, 5);
    // The two bounds together mean dimmed but not black: under two thirds of the page's lightness,
    // yet above 40.
    EXPECT_LT(outside.lightness(), theme::pageBackground.lightness() * 2 / 3);
    EXPECT_GT(outside.lightness(), 40);
    // Four pixels below the panel's top edge, on its centre column, where its plain surface is
    // expected.
    EXPECT_EQ(shot.pixelColor(d->panel()->geometry().center().x(), d->panel()->geometry().top() + 4), theme::surface);
}

TEST_F(ShortcutsDialogTest, EscapeClosesAndDisposes)
{
    QPointer<ShortcutsDialog> d = open();
    ASSERT_TRUE(d);
    QTest::keyClick(d, Qt::Key_Escape);
    // deleteLater() waits for an event loop to take control, and the test body runs none, so the
    // deletion is delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

TEST_F(ShortcutsDialogTest, ClickOutsideClosesButInsideDoesNot)
{
    QPointer<ShortcutsDialog> d = open();
    ASSERT_TRUE(d);
    // Both clicks are sent to the dialog itself, so it has to tell inside from outside by the
    // position, not by which widget received the event. The dialog must survive this one for the
    // second click to mean anything.
    QTest::mouseClick(d, Qt::LeftButton, {}, d->panel()->geometry().center());
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

TEST_F(ShortcutsDialogTest, CloseButtonCloses)
{
    QPointer<ShortcutsDialog> d = open();
    ASSERT_TRUE(d);
    auto* close = d->findChild<QToolButton*>(QStringLiteral("shortcutsClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}
