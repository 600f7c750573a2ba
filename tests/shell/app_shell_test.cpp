// The shell's keyboard shortcuts: each bound key switches to its branch as it was left, keys
// that are not bound do nothing, and the bindings act from anywhere inside the shell.
#include "shell/app_shell.h"

#include "router.h"
#include "shell/branch_stack.h"
#include "shell/sidebar.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/shortcuts_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace orv::test {
namespace {

// Runs a real AppShell inside a Router whose login and branch screens are plain widgets, and sends
// keys to whichever widget has the focus, as a user would. SetUp signs in, builds the router and
// shows its view in an active host window; tests then go to a location, press a key and read back
// the router's branch or location. Each branch screen holds one text field, which gives the focus
// somewhere to be and shows whether a screen was kept or built anew.
class AppShellTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        serveDashboard(figures());
        startSignedIn();
        Router::Routes routes;
        routes.login = [](QWidget* parent) { return new QWidget(parent); };
        for (int i = 0; i < Router::kBranchCount; ++i) {
            // The index is captured by value because the factory is called later, when the loop
            // variable is gone.
            routes.branches[std::size_t(i)] = [i](const Location&) -> QWidget* {
                auto* screen = new QWidget;
                screen->setObjectName(QStringLiteral("branch%1").arg(i));
                auto* field = new QLineEdit(screen);
                field->setObjectName(QStringLiteral("field"));
                (new QVBoxLayout(screen))->addWidget(field);
                return screen;
            };
        }
        routes.shell = [](Navigation& n, BranchStack* b) { return new AppShell(n, b); };
        // The last argument tells the router whether somebody is signed in; startSignedIn has
        // already run, so the answer is yes from the start.
        router = std::make_unique<Router>(std::move(routes), appState().routerRefresh, [] { return AuthStorage::current() != nullptr; });
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        host->resize(1280, 720);
        host->show();
        host->activateWindow();
        // Focus and key presses depend on an active window; a fatal failure here makes gtest skip
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    void TearDown() override
    {
        // The layout made the host the parent of the router's view, so the view is destroyed here
        // while the router behind it still exists.
        host.reset();
        router.reset();
        UiTest::TearDown();
    }

    AppShell* shell() const { return router->shell(); }
    QWidget* focusTarget() const
    {
        QWidget* f = QApplication::focusWidget();
        // With nothing focused, the key goes to the shell itself.
        return f ? f : shell();
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(focusTarget(), Qt::Key(key), modifiers);
        // Lets whatever the key press queued run before the caller looks at the result.
        QCoreApplication::processEvents();
    }
    QLineEdit* field(int branch) const
    {
        // The branch is dereferenced unchecked; the tests go to a branch before asking for its
        // field.
        return router->branches()->branch(branch)->findChild<QLineEdit*>(QStringLiteral("field"));
    }

    ShortcutsDialog* visibleDialog() const
    {
        // Being a child of the host is not enough, as a dialog can be hidden without being
        // deleted.
        for (ShortcutsDialog* d : host->findChildren<ShortcutsDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> host;
};

TEST_F(AppShellTest, TakesTheFocusWhenFirstShown)
{
    ASSERT_NE(shell(), nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // isAncestorOf is false for the widget itself, hence the two conditions.
    EXPECT_TRUE(focused == shell() || shell()->isAncestorOf(focused));
}

TEST_F(AppShellTest, BoundKeysSwitchBranches)
{
    // Each digit selects the branch one lower, so Ctrl+3 gives index 2; F2 is a second key for
    // branch 1.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int branch;
    } cases[] = {
        {Qt::Key_3, Qt::ControlModifier, 2}, {Qt::Key_1, Qt::ControlModifier, 0}, {Qt::Key_2, Qt::ControlModifier, 1},
        {Qt::Key_4, Qt::ControlModifier, 3}, {Qt::Key_F2, Qt::NoModifier, 1},
    };
    for (const auto& c : cases) {
        // Starting again from the same place means a key that does nothing cannot pass on the
        // branch left by the case before.
        router->go(QStringLiteral("/settings"));
        press(c.key, c.modifiers);
        EXPECT_EQ(router->currentBranch(), c.branch) << c.key;
    }
}

TEST_F(AppShellTest, UnboundKeysDoNothing)
{
    router->go(QStringLiteral("/reports"));
    // Ctrl+5 lies just past the last bound digit, and the last three add one modifier to a key
    // that is bound without it.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_5, Qt::ControlModifier},
        {Qt::Key_K, Qt::ControlModifier},
        {Qt::Key_F3, Qt::NoModifier},
        {Qt::Key_F4, Qt::NoModifier},
        {Qt::Key_P, Qt::ControlModifier},
        {Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier}, // no other modifier may be held
        {Qt::Key_2, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_F2, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        press(c.key, c.modifiers);
        EXPECT_EQ(router->location(), QStringLiteral("/reports")) << c.key;
    }
    // Opening the dialog would leave the location alone, so the loop above could not notice it.
    EXPECT_EQ(visibleDialog(), nullptr);
}

TEST_F(AppShellTest, BranchesComeBackAsTheyWereLeft)
{
    router->go(QStringLiteral("/sales"));
    field(3)->setFocus();
    QTest::keyClicks(field(3), QStringLiteral("half-filled"));
    // Kept to compare by identity: a screen built again on return would be another widget with an
    // empty field.
    QWidget* sales = router->branches()->branch(3);

    press(Qt::Key_3, Qt::ControlModifier); // from inside the text field
    EXPECT_EQ(router->currentBranch(), 2);
    press(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(router->currentBranch(), 3);
    EXPECT_EQ(router->branches()->branch(3), sales);
    EXPECT_EQ(field(3)->text(), QStringLiteral("half-filled"));
}

TEST_F(AppShellTest, BranchSwitchOpensTheGroupOfItsModule)
{
    router->go(QStringLiteral("/sales"));
    AppSidebar* sidebar = test::named<AppSidebar>(shell(), "appSidebar");
    EXPECT_TRUE(sidebar->group(QStringLiteral("Sales"))->isExpanded());
    // Read before the switch, because choosing a sub-item writes this cell and a keyboard switch
    // must not.
    const QString section = appState().inventorySectionProvider.get();

    press(Qt::Key_3, Qt::ControlModifier);

    EXPECT_FALSE(sidebar->group(QStringLiteral("Sales"))->isExpanded());
    EXPECT_TRUE(sidebar->group(QStringLiteral("Inventory"))->isExpanded());
    EXPECT_EQ(appState().inventorySectionProvider.get(), section); // no section choice
}

TEST_F(AppShellTest, CtrlSlashOpensTheShortcutsFromAnyBranch)
{
    for (const char* location : {"/", "/pos", "/users"}) {
        router->go(QString::fromUtf8(location));
        press(Qt::Key_Slash, Qt::ControlModifier);
        ShortcutsDialog* dialog = visibleDialog();
        ASSERT_NE(dialog, nullptr) << location;
        // Deleted rather than closed, so that the next round cannot find this dialog and take it
        // for its own.
        delete dialog;
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // The dialog had the focus; the next press has to start from inside the shell again.
        shell()->setFocus();
    }
}

} // namespace
} // namespace orv::test
