/*
 * Opens dialogs that lie as child widgets over a host window, and checks how they dim the page,
 * hold the keyboard focus and report an answer. The fixture supplies a shown window with a focused
 * line edit, which stands for the page behind the overlay. Closing a dialog and destroying it are
 * separate steps, so tests that look for a vanished dialog flush the deferred deletions first.
 * Delete confirmations are answered in two ways, through a callback and through an awaited result.
 */
#include "widgets/confirm_delete_dialog.h"
#include "widgets/dialog_cover.h"
#include "widgets/overlay_dialog.h"
#include "widgets/shortcuts_dialog.h"
#include "widgets/text_button.h"

#include "support/async.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

using namespace orv;

namespace {

class OverlayDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
    void SetUp() override
    {
        window.resize(900, 600);
        pageField = new QLineEdit(&window);
        pageField->setGeometry(20, 20, 200, 36);
        window.show();
        pageField->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // findChildren returns a list of its own, so deleting dialogs during the loop does not
        // disturb it. A dialog left open by a failed check goes here, while the window and its
        // field still exist.
        for (auto* d : window.findChildren<OverlayDialog*>())
            delete d;
    }
    // deleteLater only posts an event, and a plain processEvents call can leave it pending. Naming
    // the event type delivers the pending deletions for every receiver at once.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget window;
    QLineEdit* pageField = nullptr;
};

} // namespace

TEST_F(OverlayDialogTest, ShortcutsDialogIsAChildOfTheWindowAndDimsThePage)
{
    EXPECT_FALSE(OverlayDialog::isOpenOver(&window));
    ShortcutsDialog::show(pageField);
    QCoreApplication::processEvents();
    auto* dialog = window.findChild<ShortcutsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_TRUE(OverlayDialog::isOpenOver(&window));
    // The question may be asked with the window or with a widget inside it; both lead to the same
    // overlay.
    EXPECT_TRUE(OverlayDialog::isOpenOver(pageField));

    // The whole window, grabbed as the screen shows it: the page is darker, the panel white.
    const QImage page = window.grab().toImage();
    // Five pixels from the bottom-left corner lies outside the centred panel, so this pixel shows
    // the page through the dimming.
    const QColor dimmed = page.pixelColor(5, window.height() - 5);
    EXPECT_LT(dimmed.lightness(), theme::pageBackground.lightness() * 2 / 3);
    // Goes up from the panel's centre to four pixels below its top edge: with a height of 400 that
    // is 196 pixels up. The dialog starts at the window's origin, so the point is used in the
    // window's grab without mapping.
    const QPoint panelTop = dialog->panel()->geometry().center() - QPoint(0, dialog->panel()->height() / 2 - 4);
    EXPECT_EQ(page.pixelColor(panelTop).rgb(), theme::surface.rgb());

    // A second request does not stack another overview.
    ShortcutsDialog::show(pageField);
    EXPECT_EQ(window.findChildren<ShortcutsDialog*>().size(), 1);
    dialog->reject();
    flushDeletes();
    EXPECT_FALSE(OverlayDialog::isOpenOver(&window));
}

TEST_F(OverlayDialogTest, TabStaysInsideAndFocusCannotLeave)
{
    ShortcutsDialog::show(pageField);
    QCoreApplication::processEvents();
    auto* dialog = window.findChild<ShortcutsDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* close = dialog->findChild<QToolButton*>(QStringLiteral("shortcutsClose"));
    ASSERT_NE(close, nullptr);
    // Ensures the dialog holds a widget that accepts focus by Tab.
    close->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 5; ++i) {
        // The focused widget is looked up again on each pass, because the previous Tab may have
        // moved the focus. Repeating it exercises wrapping round at the end of the chain as well
        // as a single step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog) << i;
    }
    pageField->setFocus();
    QCoreApplication::processEvents(); // the cover takes the focus back on the next turn
    EXPECT_NE(QApplication::focusWidget(), pageField);
    EXPECT_TRUE(DialogCover::covers(pageField));
    // Typing reaches nothing behind the overlay.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4006381333931"));
    EXPECT_EQ(pageField->text(), QString());
}

TEST_F(OverlayDialogTest, ConfirmDeleteAnswers)
{
    enum class Way { Delete, Cancel, Escape, ClickOutside, ClickPanel, WindowGone };
    struct Case {
        Way way;
        // No value means that the callback must not have run, which differs from an answer of
        // false.
        std::optional<bool> answer;
    };
    const Case cases[] = {{Way::Delete, true},        {Way::Cancel, false},
                          {Way::Escape, false},       {Way::ClickOutside, false},
                          {Way::ClickPanel, std::nullopt}, {Way::WindowGone, false}};
    for (const Case& c : cases) {
        // Each case gets its own host, since one of them destroys it.
        auto* host = new QWidget;
        host->resize(800, 500);
        host->show();
        std::optional<bool> answer;
        // The QPointer turns null when the dialog is destroyed, whether by its own closing or
        // along with the host.
        QPointer<ConfirmDeleteDialog> d = ConfirmDeleteDialog::ask(
            host, QStringLiteral("Delete Quotation"), QStringLiteral("Delete quotation #12? This cannot be undone."),
            [&answer](bool yes) { answer = yes; });
        ASSERT_TRUE(d);
        EXPECT_EQ(d->deleteButton()->label(), QStringLiteral("Delete"));
        EXPECT_EQ(d->deleteButton()->color(), ConfirmDeleteDialog::kDeleteRed);
        EXPECT_EQ(d->cancelButton()->label(), QStringLiteral("Cancel"));
        switch (c.way) {
        case Way::Delete:
            QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
            break;
        case Way::Cancel:
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(d->cancelButton(), Qt::Key_Escape); // from the focused button up to the dialog
            break;
        case Way::ClickOutside:
            // The panel is centred in the 800 x 500 dialog, so (4, 4) hits the dimmed area around
            // it, which counts as a refusal.
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4));
            break;
        case Way::ClickPanel:
            QTest::mouseClick(d, Qt::LeftButton, {}, d->panel()->geometry().topLeft() + QPoint(6, 6));
            break;
        case Way::WindowGone:
            // Destroying the host destroys the dialog too, and the callback still has to deliver
            // false, so code awaiting an answer is not left hanging.
            delete host;
            // Turns the delete at the end of the loop into a no-op for this case.
            host = nullptr;
            break;
        }
        // Compared before the deletions are flushed: the answer arrives during the click or key
        // press itself and does not wait for the dialog to be destroyed.
        EXPECT_EQ(answer, c.answer) << int(c.way);
        flushDeletes();
        if (c.answer)
            EXPECT_TRUE(d.isNull()) << int(c.way);
        // After the panel click the dialog is still open, so this delete triggers its callback.
        // That works because answer is declared in the same loop body and is still alive.
        delete host;
    }
}

TEST_F(OverlayDialogTest, ConfirmCanBeAwaited)
{
    // Must be armed before the wait begins, because the test cannot go on to press anything while
    // await is holding it. By the time the timer fires the dialog exists and can be found.
    QTimer::singleShot(20, [this] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        d->accept();
    });
    EXPECT_TRUE(test::await(ConfirmDeleteDialog::confirm(&window, QStringLiteral("Delete"), QStringLiteral("Sure?"))));
    // findChild returns one match, so the dialog accepted above has to be gone by now for this
    // reject to reach the new one.
    QTimer::singleShot(20, [this] { window.findChild<ConfirmDeleteDialog*>()->reject(); });
    EXPECT_FALSE(test::await(ConfirmDeleteDialog::confirm(&window, QStringLiteral("Delete"), QStringLiteral("Sure?"))));
}
