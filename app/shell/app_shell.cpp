#include "shell/app_shell.h"

#include "shell/branch_stack.h"
#include "shell/navigation.h"

#include <QVBoxLayout>

namespace orv {

AppShell::AppShell(Navigation& navigation, BranchStack* branches, QWidget* parent)
    : QWidget(parent), m_navigation(navigation), m_branches(branches), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("appShell"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_branches->setParent(this);
    m_column->addWidget(m_branches, 1);
}

} // namespace orv
