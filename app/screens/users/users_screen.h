#pragma once
// The users screen: the team list, or the signed-in user's own account. The tab it opens on is
// read once, from its location; the two pills under the top bar change the tab, never the
// location.
#include <QWidget>

#include <array>

class QAbstractButton;
class QVBoxLayout;

namespace orv::users {

class UsersScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUsersTab = 0;
    static constexpr int kMyAccountTab = 1;
    static inline const QString kTitle = QStringLiteral("Users");
    static constexpr int kStripHeight = 48;

    // Tab 1 shows "My Account"; any other value the list of users, and a value other than 0 and
    // 1 chooses no pill.
    explicit UsersScreen(int tab, QWidget* parent = nullptr);

    int tab() const { return m_tab; }
    QString title() const { return kTitle; }
    // "My Account" or "Users".
    QString tabTitle() const;
    // The chosen pill, or -1.
    int selectedPill() const;
    QAbstractButton* pill(int index) const;
    QWidget* currentTab() const { return m_body; }

    // What a pill does: shows that tab (a new one unless it is already shown).
    void showTab(int tab);

private:
    void buildBody();

    int m_tab;
    std::array<QAbstractButton*, 2> m_pills{};
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
};

} // namespace orv::users
