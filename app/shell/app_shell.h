#pragma once
// The window layout around every signed-in screen. It is given the navigation (current
// location, going to a location, switching branches) and the branch container, and shows
// the current branch.
#include <QWidget>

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
    BranchStack* branches() const { return m_branches; }

protected:
    // The column that holds the branch container (title bar, sidebar and status bar go around it).
    QVBoxLayout* column() const { return m_column; }

private:
    Navigation& m_navigation;
    BranchStack* m_branches;
    QVBoxLayout* m_column;
};

} // namespace orv
