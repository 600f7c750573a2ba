/*
 * Shows one page of messages, narrowed by filter tabs and a search. Filter and page live in
 * application state and drive the query; the reply goes through ListPaging, which applies the
 * search and hands the remaining messages to showTiles(). A tap goes to selectMessage(), which
 * sets the shared selection and, for an unread message, sends the read mark and then reloads the
 * list. The highlight comes back through markSelected(), so it follows the selection wherever it
 * was set.
 */
#include "screens/inbox/message_list.h"

#include "core/clock.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/inbox/inbox_rules.h"
#include "screens/inbox/message_tile.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <QCoro/QCoroTask>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orv::inbox {

namespace {

// key is stored in the filter state and compared to find the selected tab; label is just the text
// shown.
struct FilterChoice {
    const char* key;
    const char* label;
};
constexpr FilterChoice kFilters[] = {{"all", "All"}, {"unread", "Unread"}, {"read", "Read"}};

// A 1 px line in the list's rule colour.
class Rule : public QWidget {
public:
    explicit Rule(const QColor& color, QWidget* parent = nullptr) : QWidget(parent), m_color(color)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// id is taken by value because the coroutine can outlive the call, and a reference to the caller's
// message might be gone after the wait.
QCoro::Task<> markRead(QString id)
{
    AppState& state = appState();
    // Taken before the wait and checked after it, so a reply that arrives when this session is no
    // longer current does not reload the list.
    const AuthNotifier::SessionCheck session = state.auth.sessionCheck();
    try {
        QCoro::Task<WriteReply> call =
            putWrite(pathWithId(QStringLiteral("/messages"), id, QStringLiteral("/read")), Json::object(), state.auth.token());
        (void)co_await std::move(call);
    } catch (...) {
        // Left unread; the next selection tries again.
        co_return;
    }
    if (session.isCurrent())
        appState().inboxMessagesProvider.invalidate();
}

} // namespace

void selectMessage(const ApiMessage& message)
{
    // Set first, so the message opens without waiting for the server; the read mark is not
    // awaited.
    appState().selectedMessageProvider.set(message);
    if (!message.readAt)
        markRead(message.id);
}

MessageList::MessageList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("messageList"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QVBoxLayout;
    head->setContentsMargins(12, 12, 12, 0);
    head->setSpacing(10);
    auto* search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search messages…"), this);
    search->setObjectName(QStringLiteral("inboxSearch"));
    search->setProperty("stripField", true);
    search->setProperty("dense", true);
    connect(search, &DebouncedSearchField::searchRequested, this, [this](const QString& text) {
        // matches() expects lower case. m_paging is created later in this constructor, before any
        // typing can reach this slot.
        m_applied = text.toLower();
        m_paging->refresh();
    });
    head->addWidget(search);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(4);
    for (const FilterChoice& f : kFilters) {
        const QString key = QString::fromLatin1(f.key);
        auto* tab = new FilterTab(QString::fromLatin1(f.label), [key] {
            // One turn: the list's query runs once for the new filter at page 1.
            AppState& s = appState();
            s.inboxFilterProvider.set(key);
            // The old page number may not exist under the new filter: page 4 of All can lie past
            // the end of Unread.
            s.inboxPageProvider.set(1);
        }, this);
        tab->setProperty("filterKey", key);
        m_tabs.push_back(tab);
        filters->addWidget(tab, 1);
    }
    head->addLayout(filters);
    column->addLayout(head);
    column->addSpacing(6);
    column->addWidget(new Rule(theme::border, this));

    m_tiles = new MessageTiles;
    m_tiles->setObjectName(QStringLiteral("inboxTiles"));
    connect(m_tiles, &MessageTiles::messageTapped, this, [](const ApiMessage& m) { selectMessage(m); });
    auto* state = new ListStateView(m_tiles, this);
    state->setObjectName(QStringLiteral("inboxState"));
    state->setFailureIcon(Icon::CloudOff, 36);
    state->setFailureTone(theme::textMuted, 12);
    state->setEmptyIcon(Icon::Inbox, 40);
    column->addWidget(state, 1);

    column->addWidget(new Rule(theme::border, this));
    auto* refresh = new TextButton(QStringLiteral("Refresh"), Icon::Refresh, theme::textMuted,
                                   [] { appState().inboxMessagesProvider.invalidate(); }, this);
    refresh->setObjectName(QStringLiteral("inboxRefresh"));
    refresh->setFont(theme::font(12));
    refresh->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(8, 4, 8, 4);
    footer->addWidget(refresh);
    column->addLayout(footer);

    AppState& s = appState();
    ListPaging<ApiMessagesResponse, ApiMessage>::Look look{
        [](const ApiMessagesResponse& r) { return PagedReply<ApiMessage>{r.count, r.per, &r.messages}; }, nullptr,
        [](const QString&) { return QStringLiteral("No messages"); }, nullptr};
    // The search keeps tiles of the loaded page only; the server is not asked again.
    look.keeps = [this](const ApiMessage& m) { return matches(m, m_applied); };
    look.showRows = [this](const std::vector<ApiMessage>& shown, std::int64_t page, std::int64_t pages) {
        showTiles(shown, page, pages);
    };
    // Another filter or page waits behind loading; a refresh keeps the list shown.
    look.newKeyWaits = true;
    look.keyNow = [] { return appState().inboxFilterProvider.get(); };
    m_paging = std::make_unique<ListPaging<ApiMessagesResponse, ApiMessage>>(s.inboxMessagesProvider, s.inboxPageProvider,
                                                                            std::move(look));
    connect(state, &ListStateView::retryRequested, this, [this] { m_paging->retry(); });

    m_filter = s.inboxFilterProvider.subscribe([this] {
        for (FilterTab* tab : m_tabs)
            tab->setSelected(tab->property("filterKey").toString() == appState().inboxFilterProvider.get());
    });
    m_selection = s.selectedMessageProvider.subscribe([this] { markSelected(); });
    // Sets the tabs for the filter already in force; the subscription is for later changes.
    for (FilterTab* tab : m_tabs)
        tab->setSelected(tab->property("filterKey").toString() == s.inboxFilterProvider.get());
    // Comes last because showTiles() needs m_tiles once rows arrive.
    m_paging->attach(ListParts{state}, this);
}

// Destroying m_paging needs the complete ListPaging type, which is known here.
MessageList::~MessageList() = default;

void MessageList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kGround);
}

void MessageList::showTiles(const std::vector<ApiMessage>& shown, std::int64_t page, std::int64_t pages)
{
    // m_shownKey is left as it was, so clearing a search that matched nothing returns to the same
    // list, not a new one.
    if (shown.empty()) {
        m_tiles->setTiles({}, nullptr);
        return;
    }
    const std::optional<ApiMessage>& selected = appState().selectedMessageProvider.get();
    // Read once, so that all tiles are timed from the same moment.
    const std::int64_t now = clock::nowMicros();
    std::vector<TileRow> rows;
    rows.reserve(shown.size());
    // Matched by id, since a reloaded message can differ from the selected copy, for instance in
    // readAt.
    for (const ApiMessage& m : shown)
        rows.push_back({m, tileTime(sentCreatedAt(m), now), selected && selected->id == m.id});
    // The pager is the item after the last tile.
    QWidget* item = nullptr;
    // A single page needs no pager, and item stays null.
    if (pages >= 2) {
        item = new QWidget;
        auto* itemLayout = new QVBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 8); // the pager keeps 8 px above its buttons
        auto* pager = new Pager(Pager::Form::Centred, item);
        pager->setObjectName(QStringLiteral("inboxPager"));
        pager->setPages(page, pages);
        connect(pager, &Pager::pageRequested, this, [this](std::int64_t p) { m_paging->setPage(p); });
        itemLayout->addWidget(pager);
    }
    m_tiles->setTiles(std::move(rows), item);
    // Another filter or page is another list: it opens at its top. The same list fetched again
    // (a message read, Refresh) or searched keeps its place.
    const QString shownKey = appState().inboxFilterProvider.get() + QLatin1Char('/') + QString::number(page);
    if (shownKey != m_shownKey)
        m_tiles->scrollToTop();
    m_shownKey = shownKey;
}

void MessageList::markSelected()
{
    const std::optional<ApiMessage>& selected = appState().selectedMessageProvider.get();
    // Only the id is passed, or nullopt without a selection, so the rows are not built again here.
    m_tiles->setSelectedId(selected ? std::optional<QString>(selected->id) : std::nullopt);
}

} // namespace orv::inbox
