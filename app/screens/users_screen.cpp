/*
 * Shows a top bar over a placeholder page that carries the title of the chosen tab.
 */
#include "screens/users_screen.h"

#include "screens/placeholder_page.h"
#include "shell/top_bar.h"

#include <QVBoxLayout>

namespace orv {

UsersScreen::UsersScreen(int tab, QWidget* parent) : QWidget(parent), m_tab(tab)
{
    setObjectName(QStringLiteral("usersScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AppTopBar(kTitle, this));
    // m_tab is already set by the initializer list, so tabTitle() can be used here; the stretch
    // gives the page the remaining height.
    layout->addWidget(new PlaceholderPage(tabTitle(), this), 1);
}

QString UsersScreen::tabTitle() const
{
    return m_tab == kMyAccountTab ? QStringLiteral("My Account") : QStringLiteral("Users");
}

} // namespace orv
