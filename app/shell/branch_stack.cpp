/*
 * Keeps one slot per branch, null until the branch has a screen, beside the stack's own list of
 * pages. The stack orders pages by when they were added, so a branch index must go through the
 * slots and is not a page index.
 */
#include "shell/branch_stack.h"

namespace orv {

BranchStack::BranchStack(int branchCount, QWidget* parent)
    : QStackedWidget(parent), m_branches(std::size_t(std::max(0, branchCount)), nullptr)
{
    setObjectName(QStringLiteral("branchStack"));
}

void BranchStack::showBranch(int index, const std::function<QWidget*()>& build)
{
    if (index < 0 || index >= branchCount())
        return;
    QWidget*& screen = m_branches[std::size_t(index)];
    if (!screen) {
        screen = build();
        addWidget(screen);
    }
    m_current = index;
    setCurrentWidget(screen);
}

void BranchStack::rebuildBranch(int index, QWidget* screen)
{
    if (index < 0 || index >= branchCount() || !screen)
        return;
    QWidget*& slot = m_branches[std::size_t(index)];
    if (slot) {
        // removeWidget takes the page out of the stack without deleting it.
        removeWidget(slot);
        slot->hide();
        slot->deleteLater(); // the old screen may be the one asking
    }
    slot = screen;
    addWidget(screen);
    m_current = index;
    setCurrentWidget(screen);
}

QWidget* BranchStack::branch(int index) const
{
    return index >= 0 && index < branchCount() ? m_branches[std::size_t(index)] : nullptr;
}

} // namespace orv
