#pragma once
// A server list shown a page at a time, and the one owner of its rules: the page and the applied
// key (a search, or a filter of the tab's own), the query of that key and the subscription to it,
// and how a reply reaches the widgets: a failure, loading, a step back from an empty page past the
// last (on the next turn), the count, then the rows or the empty text. Each tab keeps its texts
// and rows in a Look.
#include "providers/query_args.h"
#include "state/query_family.h"
#include "state/state_cell.h"
#include "state/subscription.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"

#include <QLabel>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// One reply as a page: the server's total, its page size and the rows of the page; or, where the
// server sends its page count instead, that count.
template <class Item>
struct PagedReply {
    std::int64_t total = 0;
    std::int64_t perPage = 0;
    const std::vector<Item>* rows = nullptr;
    std::optional<std::int64_t> pages = std::nullopt;
};

// Where a list's count stands.
enum class CountPlace {
    Strip,    // in the search strip, for every reply, an empty one too
    OverRows, // in a label over the rows, shown with them only
    Heading,  // in a heading label for every reply: the look's loadingCount while loading, its failedCount after a failure
};

// The widgets a reply reaches. Only the state is required: a list whose rows go to a view of its
// own (Look::showRows) has no table, one with its pager among its rows no pager.
struct ListParts {
    ListStateView* state = nullptr;
    DocTable* table = nullptr;
    Pager* pager = nullptr;
    SearchStrip* strip = nullptr;
    QLabel* count = nullptr;
    QLabel* noMatch = nullptr; // in place of the table when the row filter leaves nothing
};

// Something besides the reply that the rows are read against (a second list), while it is
// missing: still loading, or failed with its message.
struct ListNeed {
    bool failed = false;
    QString message;
};

template <class Response, class Item>
class ListPaging {
public:
    struct Look {
        std::function<PagedReply<Item>(const Response&)> reply;
        std::function<QString(std::int64_t total)> countText; // none: no count shows
        std::function<QString(const QString& search)> emptyText;
        std::function<DocRow(const Item&)> row;
        bool emptyInvites = false; // the empty text's button shows while no search is applied
        // The failure's text from the service's message; without, the message as it stands.
        std::function<QString(const QString& message)> errorText = {};
        CountPlace countPlace = CountPlace::Strip;
        QString failedCount = {}; // a heading count after a failure; empty clears it
        // A reload keeps showing the rows it replaces; false shows loading instead.
        bool rowsWhileReloading = true;
        // When given, whether the empty text's button shows now, in place of emptyInvites' rule.
        std::function<bool()> invitesNow = {};
        // A heading count while loading; empty clears it.
        QString loadingCount = QStringLiteral("Loading…");
        // When given, the rows of the server's page that show; the rest stay out of the table. A
        // step back still goes by the server's page alone.
        std::function<bool(const Item&)> keeps = {};
        // When given, the count from the rows shown and the server's total, in place of countText.
        std::function<QString(std::int64_t shown, std::int64_t total)> countOfShown = {};
        // A reload for another page or key than the one on screen shows loading, and the count
        // clears; a reload of the one on screen keeps it.
        bool newKeyWaits = false;
        // Where the key lives outside the list (in the application's state), the key as it is now.
        std::function<QString()> keyNow = {};
        // When given, the text in place of the table when the row filter leaves nothing of a server
        // page that has rows; the count and the pager stay.
        std::function<QString()> noMatchText = {};
        // When given, the rows shown go to a view of the tab's own instead of the table, with the
        // page and the page count.
        std::function<void(const std::vector<Item>& rows, std::int64_t page, std::int64_t pages)> showRows = {};
        // When given, what the rows still miss; while it is missing a page with rows shows its
        // loading or failure instead. An empty page needs nothing.
        std::function<std::optional<ListNeed>()> missing = {};
        // When given, called after each showing with the reply on screen, or null while none is.
        std::function<void(const Response*)> onShown = {};
    };

    using QueryOf = std::function<Query<Response>(std::int64_t page, const QString& key)>;

    // The queries of a family keyed by page and search.
    ListPaging(QueryFamily<PageSearch, Response>& family, Look look)
        : ListPaging([&family](std::int64_t page, const QString& key) { return family(PageSearch{int(page), key}); },
                     [&family] { family.invalidateAll(); }, std::move(look))
    {
    }

    // The tab's own query of a page and key; retry runs the shown one again unless given its own.
    ListPaging(QueryOf queryOf, std::function<void()> retry, Look look)
        : m_queryOf(std::move(queryOf)), m_retry(std::move(retry)), m_look(std::move(look))
    {
    }

    // One query that watches the page in `pageCell` itself; the page lives there, not here.
    ListPaging(Query<Response> query, StateCell<int>& pageCell, Look look)
        : m_queryOf([query](std::int64_t, const QString&) { return query; }), m_pageCell(&pageCell),
          m_look(std::move(look))
    {
    }

    // A page with more rows than this becomes table rows over several turns.
    static constexpr std::size_t kRowsPerTurn = 1000;

    ListPaging(const ListPaging&) = delete;
    ListPaging& operator=(const ListPaging&) = delete;

    std::int64_t page() const { return m_pageCell ? std::int64_t(m_pageCell->get()) : m_page; }
    const QString& search() const { return m_key; }
    // The rows of the page shown, in table order; none while loading or after a failure.
    const std::vector<Item>& rows() const { return m_rows; }
    // The item of a table row, or none for a row not shown.
    const Item* itemAt(int row) const
    {
        return row >= 0 && std::size_t(row) < m_rows.size() ? &m_rows[std::size_t(row)] : nullptr;
    }

    // Takes the widgets and starts watching; a step back runs while `owner` lives.
    void attach(const ListParts& parts, QObject* owner)
    {
        m_parts = parts;
        m_owner = owner;
        watch();
    }

    void setPage(std::int64_t page)
    {
        if (m_pageCell) {
            // The query watches the cell and runs again by itself.
            m_pageCell->set(int(page));
            return;
        }
        if (page == m_page)
            return;
        m_page = page;
        watch();
    }

    // A search (or the tab's key) goes back to page 1.
    void applySearch(const QString& text)
    {
        const bool changed = text != m_key || page() != 1;
        m_key = text;
        if (m_parts.strip)
            m_parts.strip->setAppliedSearch(text);
        if (m_pageCell) {
            m_pageCell->set(1);
            if (changed)
                watch();
            return;
        }
        m_page = 1;
        if (changed)
            watch();
    }

    // The tab's own part of the key (a filter) changed: back to page 1 with the query of the key as
    // it is now.
    void restart()
    {
        m_shown.reset(); // the rows on screen belong to the key before
        if (m_pageCell)
            m_pageCell->set(1);
        else
            m_page = 1;
        watch();
    }

    // Lets the query go while something else holds the tab; page and search changes wait for resume().
    void pause()
    {
        m_build.reset();
        m_paused = true;
        m_subscription = Subscription();
        m_query.reset();
    }

    void resume()
    {
        m_paused = false;
        watch();
    }

    // As pause(), and the rows go too (a page may hold thousands): for a list out of sight.
    // resume() fetches the page again.
    void release()
    {
        pause();
        m_shown.reset();
        std::vector<Item>().swap(m_rows);
        if (m_look.showRows)
            m_look.showRows(m_rows, page(), 0);
        else if (m_parts.table)
            m_parts.table->setRows({});
        if (m_parts.state)
            m_parts.state->showLoading();
    }

    // Fetches the list again (the failure's Retry).
    void retry()
    {
        if (m_retry)
            m_retry();
        else if (m_query)
            m_query->invalidate();
    }

    // Shows the query's state again, e.g. when the list comes back into view.
    void refresh()
    {
        if (!m_query || !m_parts.state)
            return;
        const auto& value = m_query->get();
        const Shown now{page(), key()};
        if (m_look.newKeyWaits && value.isLoading()) {
            // What is on screen for this page and key stays until its reload lands.
            if (m_shown == now)
                return;
            showLoading();
            return;
        }
        m_shown = now;
        m_build.reset(); // rows still being turned into table rows belong to what was there before
        if (value.hasError()) {
            showFailure(m_look.errorText ? m_look.errorText(value.errorMessage()) : value.errorMessage());
            return;
        }
        const Response* response = value.valueOrNull();
        if (!response || (value.isLoading() && !m_look.rowsWhileReloading)) {
            showLoading();
            return;
        }
        const PagedReply<Item> reply = m_look.reply(*response);
        const std::int64_t pages = reply.pages ? *reply.pages : pageCount(reply.total, reply.perPage);
        if (const auto back = pageAfterEmptyReply(page(), std::int64_t(reply.rows->size()), pages)) {
            // Not from inside the query's notification: the next turn asks for the page.
            QTimer::singleShot(0, m_owner, [this, target = *back] { setPage(target); });
            showLoading();
            return;
        }
        std::vector<Item> kept;
        for (const auto& item : *reply.rows)
            if (!m_look.keeps || m_look.keeps(item))
                kept.push_back(item);
        if (!kept.empty() && m_look.missing)
            if (const std::optional<ListNeed> need = m_look.missing()) {
                if (need->failed)
                    showFailure(need->message);
                else
                    showLoading();
                return;
            }
        if (!m_look.showRows && m_parts.table && kept.size() > kRowsPerTurn) {
            // A long page becomes table rows a slice a turn, so the window keeps painting; what
            // is on screen stays until the last slice is in.
            m_build = Build{std::move(kept), {}, reply.total, pages};
            m_build->rows.reserve(m_build->items.size());
            buildSlice(++m_buildGeneration);
            return;
        }
        m_rows = std::move(kept);
        if (m_look.showRows) {
            m_look.showRows(m_rows, page(), pages);
        } else if (m_parts.table) {
            std::vector<DocRow> rows;
            rows.reserve(m_rows.size());
            for (const auto& item : m_rows)
                rows.push_back(m_look.row(item));
            m_parts.table->setRows(std::move(rows));
        }
        if (m_parts.pager)
            m_parts.pager->setPages(page(), pages);
        const bool noMatch = m_rows.empty() && !reply.rows->empty() && m_look.noMatchText;
        if (m_parts.noMatch) {
            if (noMatch)
                m_parts.noMatch->setText(m_look.noMatchText());
            m_parts.noMatch->setVisible(noMatch);
            if (m_parts.table)
                m_parts.table->setVisible(!noMatch);
        }
        if (m_rows.empty() && !noMatch) {
            showCount(Phase::Empty, reply.total);
            const bool invites = m_look.invitesNow ? m_look.invitesNow() : m_look.emptyInvites && key().isEmpty();
            m_parts.state->showEmpty(m_look.emptyText(key()), invites);
            shown(response);
            return;
        }
        showCount(Phase::Rows, reply.total);
        m_parts.state->showContent();
        shown(response);
    }

private:
    enum class Phase { Loading, Failed, Empty, Rows };
    using Shown = std::pair<std::int64_t, QString>;

    QString key() const { return m_look.keyNow ? m_look.keyNow() : m_key; }

    // Turns the next slice of the page under way into table rows; the last one shows them.
    void buildSlice(std::uint64_t generation)
    {
        if (!m_build || generation != m_buildGeneration)
            return;
        Build& build = *m_build;
        const std::size_t end = std::min(build.items.size(), build.rows.size() + kRowsPerTurn);
        for (std::size_t i = build.rows.size(); i < end; ++i)
            build.rows.push_back(m_look.row(build.items[i]));
        if (build.rows.size() < build.items.size()) {
            QTimer::singleShot(0, m_owner, [this, generation] { buildSlice(generation); });
            return;
        }
        Build done = std::move(build);
        m_build.reset();
        m_rows = std::move(done.items);
        m_parts.table->setRows(std::move(done.rows));
        if (m_parts.pager)
            m_parts.pager->setPages(page(), done.pages);
        if (m_parts.noMatch) {
            m_parts.noMatch->hide();
            m_parts.table->show();
        }
        showCount(Phase::Rows, done.total);
        m_parts.state->showContent();
        shown(m_query ? m_query->get().valueOrNull() : nullptr);
    }

    void showLoading()
    {
        m_build.reset();
        m_shown.reset();
        showCount(Phase::Loading, 0);
        m_parts.state->showLoading();
        shown(nullptr);
    }

    void showFailure(const QString& text)
    {
        m_build.reset();
        m_rows.clear();
        showCount(Phase::Failed, 0);
        m_parts.state->showError(text);
        shown(nullptr);
    }

    void shown(const Response* response)
    {
        if (m_look.onShown)
            m_look.onShown(response);
    }

    QString countText(std::int64_t total) const
    {
        return m_look.countOfShown ? m_look.countOfShown(std::int64_t(m_rows.size()), total) : m_look.countText(total);
    }

    void watch()
    {
        if (m_paused || !m_parts.state)
            return;
        Query<Response> query = m_queryOf(page(), m_key);
        // The new key first, so a query shared with the old one is not dropped in between.
        Subscription next = query.subscribe([this] { refresh(); });
        m_query = query;
        m_subscription = std::move(next);
        refresh();
    }

    void showCount(Phase phase, std::int64_t total)
    {
        if (!m_look.countText && !m_look.countOfShown)
            return;
        const bool data = phase == Phase::Empty || phase == Phase::Rows;
        switch (m_look.countPlace) {
        case CountPlace::Strip:
            if (m_parts.strip)
                m_parts.strip->setCount(data ? std::optional<QString>(countText(total)) : std::nullopt);
            break;
        case CountPlace::OverRows:
            if (!m_parts.count)
                break;
            if (phase == Phase::Rows)
                m_parts.count->setText(countText(total));
            m_parts.count->setVisible(phase == Phase::Rows);
            break;
        case CountPlace::Heading:
            if (!m_parts.count)
                break;
            if (phase == Phase::Loading)
                m_parts.count->setText(m_look.loadingCount);
            else if (phase == Phase::Failed)
                m_parts.count->setText(m_look.failedCount);
            else
                m_parts.count->setText(countText(total));
            break;
        }
    }

    QueryOf m_queryOf;
    std::function<void()> m_retry;
    StateCell<int>* m_pageCell = nullptr;
    Look m_look;
    ListParts m_parts;
    QObject* m_owner = nullptr;
    std::int64_t m_page = 1;
    QString m_key;
    bool m_paused = false;
    std::vector<Item> m_rows;
    // A long page on its way into the table.
    struct Build {
        std::vector<Item> items;
        std::vector<DocRow> rows;
        std::int64_t total = 0;
        std::int64_t pages = 0;
    };
    std::optional<Build> m_build;
    std::uint64_t m_buildGeneration = 0;
    std::optional<Shown> m_shown; // the page and key of the rows on screen
    std::optional<Query<Response>> m_query;
    Subscription m_subscription;
};

} // namespace orv
