#include "screens/users/users_tab.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/users/member_dialog.h"
#include "screens/users/member_parts.h"
#include "screens/users/users_rules.h"
#include "theme/app_theme.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

using namespace users;

namespace {

const QColor kOwnRow{0xE7, 0xF6, 0xEE, 77}; // 30 %
constexpr int kRowAvatarPx = 34;

std::vector<DocColumn> columns()
{
    return {{QStringLiteral("User"), 2.5},
            {QStringLiteral("Email"), 2.5},
            {QStringLiteral("Phone"), 1.5},
            {QStringLiteral("Joined"), 1.8},
            {QStringLiteral("Actions"), 1.2}};
}

std::vector<DocRow> rowsOf(const std::vector<ApiUserFull>& members, const QString& signedInId)
{
    std::vector<DocRow> rows;
    rows.reserve(members.size());
    for (const ApiUserFull& m : members) {
        const bool own = !signedInId.isEmpty() && m.id == signedInId;
        DocRow row{
            DocCell::avatar(m.fullName(), m.initials(), kRowAvatarPx, avatarRadius(kRowAvatarPx), avatarFontPx(kRowAvatarPx),
                            own ? std::optional<PillLook>(youChipLook(10)) : std::nullopt),
            DocCell::plain(m.email),
            DocCell::plain(phoneText(m)),
            DocCell::figure(format::date(sentCreatedAt(m))),
            DocCell::actions({RowIcon{Icon::Visibility, theme::textMuted, QStringLiteral("View Details")}}),
        };
        if (own)
            for (DocCell& c : row)
                c.ground = kOwnRow;
        rows.push_back(std::move(row));
    }
    return rows;
}

QString signedInId() { return appState().auth.get()->user.id; }

} // namespace

UsersTab::UsersTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usersTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("usersScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("usersPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(36, 36, 36, 36);
    column->setSpacing(0);

    // Heading: the title and count at the left, the filter at the right.
    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = plainLabel(QStringLiteral("Team Members"), theme::font(22, QFont::ExtraBold), theme::onSurface, page);
    title->setObjectName(QStringLiteral("usersHeading"));
    titles->addWidget(title);
    m_count = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, page);
    m_count->setObjectName(QStringLiteral("usersCount"));
    titles->addWidget(m_count);
    heading->addLayout(titles, 1);
    m_search = new QLineEdit(page);
    m_search->setObjectName(QStringLiteral("usersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by name or email…"));
    m_search->setProperty("stripField", true);
    m_search->setFixedWidth(kSearchWidth);
    m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(icons::icon(Icon::Close, theme::textMuted, 16), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("usersSearchClear"));
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setVisible(false);
    heading->addWidget(m_search, 0, Qt::AlignVCenter);
    column->addLayout(heading);
    column->addSpacing(24);

    m_youSlot = new QWidget(page);
    m_youSlot->setObjectName(QStringLiteral("youSlot"));
    auto* you = new QVBoxLayout(m_youSlot);
    you->setContentsMargins(0, 0, 0, kYouGap);
    you->setSpacing(0);
    m_youCard = new YouCard(m_youSlot);
    you->addWidget(m_youCard);
    column->addWidget(m_youSlot);

    m_table = new DocTable(columns(), page);
    m_table->setObjectName(QStringLiteral("usersTable"));
    m_table->setFitToRows(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int) {
        if (row >= 0 && row < int(m_shown.size()))
            showMember(m_shown[std::size_t(row)]);
    });
    column->addWidget(m_table);
    m_noMatch = plainLabel(QString(), theme::font(15), theme::textMuted, page);
    m_noMatch->setObjectName(QStringLiteral("usersNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(0, 60, 0, 60);
    m_noMatch->hide();
    column->addWidget(m_noMatch);

    m_pagerRow = new QWidget(page);
    auto* pagerLayout = new QVBoxLayout(m_pagerRow);
    pagerLayout->setContentsMargins(0, 16 - 8, 0, 16); // the pager keeps 8 px above its buttons
    m_pager = new Pager(Pager::Form::PageOf, m_pagerRow);
    m_pager->setObjectName(QStringLiteral("usersPager"));
    m_pager->setEmptyHeight(0);
    pagerLayout->addWidget(m_pager);
    connect(m_pager, &Pager::pageRequested, this, [](std::int64_t p) { appState().usersPageProvider.set(int(p)); });
    column->addWidget(m_pagerRow);
    column->addStretch(1);
    scroll->setWidget(page);

    m_state = new ListStateView(scroll, this);
    m_state->setObjectName(QStringLiteral("usersState"));
    m_state->setFailureIcon(Icon::CloudOff);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().usersListProvider.invalidate(); });
    outer->addWidget(m_state);

    // The filter applies at once to the loaded page; the server is not asked again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        showPage();
    });
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);

    AppState& s = appState();
    m_list = s.usersListProvider.subscribe([this] { render(); });
    m_auth = s.auth.subscribe([this] { showPage(); });
    render();
}

void UsersTab::render()
{
    AppState& s = appState();
    const auto& value = s.usersListProvider.get();
    const int page = s.usersPageProvider.get();
    if (value.isLoading()) {
        // Another page shows the spinner; a refresh of the same one keeps what is shown.
        if (m_shownPage != page) {
            m_shownPage.reset();
            m_state->showLoading();
        }
        return;
    }
    m_shownPage = page;
    if (value.hasError()) {
        m_reply.reset();
        m_shown.clear();
        m_state->showError(value.errorMessage());
        return;
    }
    const UsersListResponse& reply = value.value();
    const std::int64_t pages = pageCount(reply.total, reply.per);
    if (const auto back = pageAfterEmptyReply(page, std::int64_t(reply.users.size()), pages)) {
        s.usersPageProvider.set(int(*back));
        return;
    }
    m_reply = reply;
    m_count->setText(memberCount(reply.total));
    m_pager->setPages(page, pages);
    m_pagerRow->setVisible(reply.per > 0 && pages > 1);
    showPage();
    m_state->showContent();
}

void UsersTab::showPage()
{
    if (!m_reply)
        return;
    const QString search = m_search->text();
    const QString id = signedInId();
    m_shown = filterMembers(m_reply->users, search);
    m_youSlot->setVisible(!id.isEmpty());
    m_youCard->setMember(signedInMember(m_reply->users, id));
    const bool none = m_shown.empty();
    m_table->setRows(rowsOf(m_shown, id));
    m_table->setVisible(!none);
    m_noMatch->setText(noMembersText(search));
    m_noMatch->setVisible(none);
}

MemberDialog* UsersTab::showMember(const ApiUserFull& member)
{
    return MemberDialog::open(this, member);
}

} // namespace orv
