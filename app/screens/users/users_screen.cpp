/*
 * Stacks a top bar, a strip of two pills and one body widget, and swaps the body when a pill asks
 * for the other tab. m_tab holds the requested number as given, and both the pills and the body
 * are derived from it. Only one body is current at a time, and a replaced one is discarded, so
 * what it held in its own widgets starts afresh next time.
 */
#include "screens/users/users_screen.h"

#include "screens/settings/settings_nav_button.h"
#include "screens/users/my_account_tab.h"
#include "screens/users/users_tab.h"
#include "shell/top_bar.h"
#include "theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orv::users {

namespace {
// The chosen pill: dark green on a pale green ground, a shade apart from the settings' tabs.
const QColor kChosenGround{0xE7, 0xF6, 0xEE};
} // namespace

UsersScreen::UsersScreen(int tab, QWidget* parent) : QWidget(parent), m_tab(tab)
{
    setObjectName(QStringLiteral("usersScreen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(new AppTopBar(kTitle, this));

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("usersTabStrip"));
    strip->setProperty("orvRole", QStringLiteral("tabStrip"));
    strip->setFixedHeight(kStripHeight);
    auto* pills = new QHBoxLayout(strip);
    pills->setContentsMargins(24, 6, 24, 6);
    pills->setSpacing(4);
    const QString labels[] = {QStringLiteral("Users"), QStringLiteral("My Account")};
    for (int i = 0; i < 2; ++i) {
        auto* pill = new settings::SettingsNavButton(labels[i], Icon::Blank, false, strip);
        pill->setObjectName(QStringLiteral("usersPill"));
        pill->setChosenColors(kChosenGround, theme::secondary);
        // The index is captured by value, as the loop variable is gone when the click comes.
        connect(pill, &QAbstractButton::clicked, this, [this, i] { showTab(i); });
        m_pills[std::size_t(i)] = pill;
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    m_layout->addWidget(strip);
    // Comes last, because it sets the state of both pills and appends the body under the strip.
    buildBody();
}

QString UsersScreen::tabTitle() const
{
    return m_tab == kMyAccountTab ? QStringLiteral("My Account") : QStringLiteral("Users");
}

int UsersScreen::selectedPill() const
{
    // With a tab such as 5 neither pill is checked, and the loop falls through to -1.
    for (int i = 0; i < 2; ++i)
        if (m_pills[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

QAbstractButton* UsersScreen::pill(int index) const
{
    return index >= 0 && index < 2 ? m_pills[std::size_t(index)] : nullptr;
}

void UsersScreen::showTab(int tab)
{
    // Compares bodies, not numbers: going from 5 to 0 keeps the user list and only checks the
    // first pill.
    const bool sameBody = (tab == kMyAccountTab) == (m_tab == kMyAccountTab);
    m_tab = tab;
    if (sameBody && m_body) {
        // Needed even for the same tab, since a click can change a checkable button's own state.
        for (int i = 0; i < 2; ++i)
            m_pills[std::size_t(i)]->setChecked(i == m_tab);
        return;
    }
    buildBody();
}

void UsersScreen::buildBody()
{
    for (int i = 0; i < 2; ++i)
        m_pills[std::size_t(i)]->setChecked(i == m_tab);
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        // Deferred to the event loop, so a body with calls still on the stack is not destroyed
        // under them; hiding it first takes it off the screen at once.
        m_body->deleteLater();
    }
    if (m_tab == kMyAccountTab)
        m_body = new MyAccountTab(this);
    else
        m_body = new UsersTab(this);
    m_layout->addWidget(m_body, 1);
    m_body->show();
}

} // namespace orv::users
