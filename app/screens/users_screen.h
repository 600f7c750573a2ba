#pragma once
// The users screen: the team's users, or the signed-in user's own account.
#include <QWidget>

namespace orv {

class UsersScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMyAccountTab = 1;
    static inline const QString kTitle = QStringLiteral("Users");

    // Tab 1 shows "My Account"; any other value the list of users.
    explicit UsersScreen(int tab, QWidget* parent = nullptr);

    int tab() const { return m_tab; }
    QString title() const { return kTitle; }
    // "My Account" or "Users".
    QString tabTitle() const;

private:
    int m_tab;
};

} // namespace orv
