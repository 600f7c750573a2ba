/*
 * Builds the team list tab: a heading with a search field, the signed-in member's card and a paged
 * table fed from the application's providers. The list widget does the loading, while the
 * callbacks handed to it turn replies into rows, filter them and fill the card. Typing in the
 * search or a change of sign-in refreshes the list, and the callbacks then read the current search
 * text and signed-in id afresh. The widgets those callbacks use are therefore created before the
 * list, and the signals that refresh it are connected after.
 */
#include "screens/users/users_tab.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/users/member_dialog.h"
#include "screens/users/member_parts.h"
#include "screens/users/users_rules.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/pager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::users {

namespace {

// The alpha is 77 of 255, so what lies beneath the cell still shows through.
const QColor kOwnRow{0xE7, 0xF6, 0xEE, 77}; // 30 %
constexpr int kRowAvatarPx = 34;

// The order must match the cells built in rowOf, which fills the first four columns; the Actions
// column has no cell there.
std::vector<DocColumn> columns()
{
    // The avatar, the "You" chip and the least of a name: the signed-in member's name is never
    // cut down to its ellipsis.
    DocColumn user{QStringLiteral("User"), 2.5};
    user.minPx = kRowAvatarPx + 10 + DocTable::widthFor(youChipLook(10)) + 2 * DocTable::kCellPadX + DocTable::kLeastTextPx;
    return {user,
            {QStringLiteral("Email"), 2.5},
            {QStringLiteral("Phone"), 1.5},
            {QStringLiteral("Joined"), 1.8},
            {QStringLiteral("Actions"), 1.2}};
}

// Read from the state at each call rather than stored, so a refresh after a change of sign-in
// marks the right row.
QString signedInId() { return appState().auth.get()->user.id; }

DocRow rowOf(const ApiUserFull& m)
{
    const QString id = signedInId();
    // The empty test keeps a member without an id from being taken for the user when no id is
    // signed in.
    const bool own = !id.isEmpty() && m.id == id;
    DocRow row{
        DocCell::avatar(m.fullName(), m.initials(), kRowAvatarPx, avatarRadius(kRowAvatarPx), avatarFontPx(kRowAvatarPx),
                        own ? std::optional<PillLook>(youChipLook(10)) : std::nullopt),
        DocCell::plain(m.email),
        DocCell::plain(phoneText(m)),
        DocCell::figure(format::date(sentCreatedAt(m))),
    };
    // The tint is set cell by cell, so the loop has to cover the whole row.
    if (own)
        for (DocCell& c : row)
            c.ground = kOwnRow;
    return row;
}

} // namespace

UsersTab::UsersTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usersTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Heading: the title and count at the left, the filter at the right; it scrolls with the rows.
    auto* head = new QWidget;
    auto* heading = new QHBoxLayout(head);
    heading->setContentsMargins(0, 0, 0, 24);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = plainLabel(QStringLiteral("Team Members"), theme::font(22, QFont::ExtraBold), theme::onSurface, head);
    title->setObjectName(QStringLiteral("usersHeading"));
    titles->addWidget(title);
    // Starts empty and is handed to the list below as its heading count, with memberCount
    // supplying the wording.
    auto* count = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, head);
    titles->addWidget(count);
    heading->addLayout(titles, 1);
    m_search = new QLineEdit(head);
    m_search->setObjectName(QStringLiteral("usersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by name or email…"));
    // The placeholder disappears once text is typed; the accessible name keeps the field's purpose
    // available to assistive technology.
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setProperty("stripField", true);
    m_search->setFixedWidth(kSearchWidth);
    accessibility::setDecorative(
        m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition));
    QAction* clear = m_search->addAction(icons::icon(Icon::Close, theme::textMuted, 16), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("usersSearchClear"));
    clear->setToolTip(QStringLiteral("Clear search"));
    // Hidden because the field starts empty; the textChanged handler below shows it as soon as
    // there is text.
    clear->setVisible(false);
    heading->addWidget(m_search, 0, Qt::AlignVCenter);

    // The card and the gap after it, over the list; hidden when the signed-in id is empty.
    m_youSlot = new QWidget;
    m_youSlot->setObjectName(QStringLiteral("youSlot"));
    auto* you = new QVBoxLayout(m_youSlot);
    // The gap is a margin inside the slot, so hiding the slot removes the card and its gap
    // together.
    you->setContentsMargins(0, 0, 0, kYouGap);
    you->setSpacing(0);
    m_youCard = new YouCard(m_youSlot);
    you->addWidget(m_youCard);

    ListSetup setup;
    setup.name = QStringLiteral("users");
    setup.columns = columns();
    setup.header = head;
    setup.headScrolls = true;
    setup.releasedWhileHidden = true;
    setup.headingCount = count;
    setup.failureIcon = Icon::CloudOff;
    setup.contentMargins = {36, 36, 36, 36};
    setup.tableInCard = true;
    setup.tableCardRadius = kTableRadius;
    setup.gapOverPager = 16 - 8; // the pager keeps 8 px above its buttons
    setup.gapUnderPager = 16;
    // The reply adapter passes a pointer to the users inside the reply, not a copy, so it is valid
    // only as long as that reply.
    ListPage<UsersListResponse, ApiUserFull>::Look look{
        [](const UsersListResponse& r) { return PagedReply<ApiUserFull>{r.total, r.per, &r.users}; }, memberCount,
        [this](const QString&) { return noMembersText(m_search->text()); }, rowOf};
    look.loadingCount = QString();
    // A refresh of the page on screen keeps it; another page waits behind loading.
    look.newKeyWaits = true;
    // The filter applies at once to the loaded page; the server is not asked again.
    look.keeps = [this](const ApiUserFull& m) { return memberMatches(m, m_search->text()); };
    look.noMatchText = [this] { return noMembersText(m_search->text()); };
    // Without a reply the card and its slot are left as they were.
    look.onShown = [this](const UsersListResponse* reply) {
        if (!reply)
            return;
        const QString id = signedInId();
        m_youSlot->setVisible(!id.isEmpty());
        // Looks in the whole loaded page, so a search that filters out the user's own row does not
        // affect the card. If the user is on another page the result is none, yet the slot stays
        // visible because it depends on the id alone.
        m_youCard->setMember(signedInMember(reply->users, id));
    };
    AppState& s = appState();
    // The setup and look are moved from here and must not be used afterwards.
    m_list = new ListPage<UsersListResponse, ApiUserFull>(
        std::move(setup), s.usersListProvider, s.usersPageProvider, std::move(look),
        {{Icon::Visibility, theme::textMuted, QStringLiteral("View Details"),
          [this](const ApiUserFull& member) { showMember(member); }}},
        this);
    m_list->table()->setFitToRows(true);
    m_list->pager()->setEmptyHeight(0);

    m_list->addAbove(m_youSlot);
    outer->addWidget(m_list);

    // Connected after m_list is set, because the handler refreshes it. The signal also fires for
    // changes made by code, not just typing.
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        m_list->refresh();
    });
    // Clearing emits textChanged, so the handler above hides the icon and brings the full page
    // back.
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // The marked row and the card both depend on the signed-in id, so a change of sign-in has to
    // redraw them. The subscription is kept in a member, as the callback uses this tab.
    m_auth = s.auth.subscribe([this] { m_list->refresh(); });
}

// Run by the table's View Details action; the opened dialog is also returned to the caller.
MemberDialog* UsersTab::showMember(const ApiUserFull& member)
{
    return MemberDialog::open(this, member);
}

} // namespace orv::users
