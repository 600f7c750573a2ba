#pragma once
// The window layout around every signed-in screen: the title bar, the sidebar beside the
// current branch's screen, and the status bar. It holds the application's only keyboard
// shortcuts, which act wherever the focus is inside the shell.
#include <QKeySequence>
#include <QWidget>

#include <functional>

class QShortcut;
class QVBoxLayout;

namespace orv {

class BranchStack;
class Navigation;

class AppShell : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of branches.
    AppShell(Navigation& navigation, BranchStack* branches, QWidget* parent = nullptr);

    Navigation& navigation() const { return m_navigation; }
    const QList<QShortcut*>& shortcuts() const { return m_shortcuts; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void bind(const QKeySequence& keys, std::function<void()> action);

    Navigation& m_navigation;
    BranchStack* m_branches;
    QList<QShortcut*> m_shortcuts;
    bool m_focusTaken = false;
};

} // namespace orv
