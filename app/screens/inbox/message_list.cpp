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

QCoro::Task<> markRead(QString id)
{
    AppState& state = appState();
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
    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search messages…"), this);
    m_search->setObjectName(QStringLiteral("inboxSearch"));
    m_search->setProperty("stripField", true);
    m_search->setProperty("dense", true);
    connect(m_search, &DebouncedSearchField::searchRequested, this, [this](const QString& text) {
        m_applied = text.toLower();
        showPage();
    });
    head->addWidget(m_search);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(4);
    for (const FilterChoice& f : kFilters) {
        const QString key = QString::fromLatin1(f.key);
        auto* tab = new FilterTab(QString::fromLatin1(f.label), [key] {
            // One turn: the list's query runs once for the new filter at page 1.
            AppState& s = appState();
            s.inboxFilterProvider.set(key);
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
    connect(m_tiles, &MessageTiles::messageTapped, this, [](const ApiMessage& m) { selectMessage(m); });
    m_state = new ListStateView(m_tiles, this);
    m_state->setObjectName(QStringLiteral("inboxState"));
    m_state->setFailureIcon(Icon::CloudOff, 36);
    m_state->setFailureTone(theme::textMuted, 12);
    m_state->setEmptyIcon(Icon::Inbox, 40);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().inboxMessagesProvider.invalidate(); });
    column->addWidget(m_state, 1);

    column->addWidget(new Rule(theme::border, this));
    m_refresh = new TextButton(QStringLiteral("Refresh"), Icon::Refresh, theme::textMuted,
                               [] { appState().inboxMessagesProvider.invalidate(); }, this);
    m_refresh->setObjectName(QStringLiteral("inboxRefresh"));
    m_refresh->setFont(theme::font(12));
    m_refresh->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(8, 4, 8, 4);
    footer->addWidget(m_refresh);
    column->addLayout(footer);

    AppState& s = appState();
    m_list = s.inboxMessagesProvider.subscribe([this] { render(); });
    m_filter = s.inboxFilterProvider.subscribe([this] {
        for (FilterTab* tab : m_tabs)
            tab->setSelected(tab->property("filterKey").toString() == appState().inboxFilterProvider.get());
    });
    m_selection = s.selectedMessageProvider.subscribe([this] { markSelected(); });
    for (FilterTab* tab : m_tabs)
        tab->setSelected(tab->property("filterKey").toString() == s.inboxFilterProvider.get());
    render();
}

void MessageList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kGround);
}

void MessageList::render()
{
    AppState& s = appState();
    const auto& value = s.inboxMessagesProvider.get();
    const std::pair<QString, int> key{s.inboxFilterProvider.get(), s.inboxPageProvider.get()};
    if (value.isLoading()) {
        // Another filter or page waits behind the indicator; a refresh keeps the list shown.
        if (m_shownKey != key) {
            m_shownKey.reset();
            m_reply.reset();
            m_state->showLoading();
        }
        return;
    }
    m_shownKey = key;
    if (value.hasError()) {
        m_reply.reset();
        m_state->showError(value.errorMessage());
        return;
    }
    const ApiMessagesResponse& reply = value.value();
    const std::int64_t pages = pageCount(reply.count, reply.per);
    if (const auto back = pageAfterEmptyReply(key.second, std::int64_t(reply.messages.size()), pages)) {
        s.inboxPageProvider.set(int(*back));
        return;
    }
    m_reply = reply;
    showPage();
}

void MessageList::showPage()
{
    if (!m_reply)
        return;
    const std::vector<ApiMessage> shown = filtered(m_reply->messages, m_applied);
    m_pager = nullptr;
    if (shown.empty()) {
        m_tiles->setTiles({}, nullptr);
        m_state->showEmpty(QStringLiteral("No messages"));
        return;
    }
    AppState& s = appState();
    const std::optional<ApiMessage>& selected = s.selectedMessageProvider.get();
    const std::int64_t now = clock::nowMicros();
    std::vector<TileRow> rows;
    rows.reserve(shown.size());
    for (const ApiMessage& m : shown)
        rows.push_back({m, tileTime(sentCreatedAt(m), now), selected && selected->id == m.id});
    QWidget* item = nullptr;
    const std::int64_t pages = pageCount(m_reply->count, m_reply->per);
    if (pages >= 2) {
        item = new QWidget;
        auto* itemLayout = new QVBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 8); // the pager keeps 8 px above its buttons
        m_pager = new Pager(Pager::Form::Centred, item);
        m_pager->setObjectName(QStringLiteral("inboxPager"));
        m_pager->setPages(s.inboxPageProvider.get(), pages);
        connect(m_pager, &Pager::pageRequested, this, [](std::int64_t p) { appState().inboxPageProvider.set(int(p)); });
        itemLayout->addWidget(m_pager);
    }
    m_tiles->setTiles(std::move(rows), item);
    m_state->showContent();
}

void MessageList::markSelected()
{
    const std::optional<ApiMessage>& selected = appState().selectedMessageProvider.get();
    m_tiles->setSelectedId(selected ? std::optional<QString>(selected->id) : std::nullopt);
}

} // namespace orv::inbox
