#pragma once
// The team list: one server page of members, the signed-in member's card above the table and
// their row marked, a filter over the loaded page and the pager. The page lives in the
// application's state, so it outlives the tab; the filter starts empty each time.
#include "models/administration_models.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;

namespace orv {

class DocTable;
class ListStateView;
class MemberDialog;
class Pager;

namespace users {
class YouCard;
}

class UsersTab : public QWidget {
    Q_OBJECT
public:
    explicit UsersTab(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QAction* clearAction() const { return m_clear; }
    QLabel* countLabel() const { return m_count; }
    ListStateView* stateView() const { return m_state; }
    // The card and the gap after it; hidden when the signed-in id is empty.
    QWidget* youSlot() const { return m_youSlot; }
    users::YouCard* youCard() const { return m_youCard; }
    DocTable* table() const { return m_table; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    Pager* pager() const { return m_pager; }
    QWidget* pagerRow() const { return m_pagerRow; }
    const std::vector<ApiUserFull>& shownMembers() const { return m_shown; }

    MemberDialog* showMember(const ApiUserFull& member);

    static constexpr int kSearchWidth = 280;
    static constexpr int kYouGap = 20;

private:
    void render();
    void showPage();

    QLineEdit* m_search;
    QAction* m_clear;
    QLabel* m_count;
    ListStateView* m_state;
    QWidget* m_youSlot = nullptr;
    users::YouCard* m_youCard = nullptr;
    DocTable* m_table;
    QLabel* m_noMatch;
    Pager* m_pager;
    QWidget* m_pagerRow;
    std::optional<UsersListResponse> m_reply;
    std::optional<int> m_shownPage;
    std::vector<ApiUserFull> m_shown;
    Subscription m_list;
    Subscription m_auth;
};

} // namespace orv
