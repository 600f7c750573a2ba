#pragma once
// The team list: one server page of members, the signed-in member's card above the table and
// their row marked, a filter over the loaded page and the pager. The page lives in the
// application's state, so it outlives the tab; the filter starts empty each time.
#include "models/administration_models.h"
#include "state/subscription.h"
#include "widgets/list_page.h"

#include <QWidget>

class QLineEdit;

namespace orv::users {

class MemberDialog;
class YouCard;

class UsersTab : public QWidget {
    Q_OBJECT
public:
    explicit UsersTab(QWidget* parent = nullptr);

    MemberDialog* showMember(const ApiUserFull& member);

    static constexpr int kSearchWidth = 280;
    static constexpr int kYouGap = 20;
    static constexpr int kTableRadius = 16;

private:
    QLineEdit* m_search;
    QWidget* m_youSlot;
    YouCard* m_youCard;
    ListPage<UsersListResponse, ApiUserFull>* m_list;
    Subscription m_auth;
};

} // namespace orv::users
