#pragma once
// The container of the shell's branches: each branch screen is built on its first visit and
// kept, with all its state, while another branch is shown. Only the current one is visible.
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace orv {

class BranchStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit BranchStack(int branchCount, QWidget* parent = nullptr);

    int branchCount() const { return int(m_branches.size()); }

    // Shows branch index, building it with build() when it has no screen yet.
    void showBranch(int index, const std::function<QWidget*()>& build);
    // Replaces the branch's screen with a new one (its old state goes) and shows it.
    void rebuildBranch(int index, QWidget* screen);

    // The branch's screen, or null when it was never visited.
    QWidget* branch(int index) const;
    int currentBranch() const { return m_current; }

private:
    std::vector<QWidget*> m_branches;
    int m_current = -1;
};

} // namespace orv
