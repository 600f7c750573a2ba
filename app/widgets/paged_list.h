#pragma once
// A searched server list shown a page at a time: the page and the applied search, the query of
// that key and the subscription to it, and how its state reaches the widgets (failure, loading,
// a step back from a page past the last, the count, then the rows or the empty text). Each tab
// keeps its own texts and rows in a Look.
#include "providers/query_args.h"
#include "state/query_family.h"
#include "state/subscription.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"

#include <QLabel>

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

// The widgets the list shows in. With `count` the count stands in that label over the rows only;
// without, it stands in the strip for every reply, an empty one too.
struct PagedListView {
    SearchStrip* strip = nullptr;
    ListStateView* body = nullptr;
    DocTable* table = nullptr;
    Pager* pager = nullptr;
    QLabel* count = nullptr;
};

template <class Response, class Item>
class PagedList {
public:
    struct Look {
        std::function<PagedReply<Item>(const Response&)> reply;
        std::function<QString(std::int64_t total)> countText; // none: no count shows
        std::function<QString(const QString& search)> emptyText;
        std::function<DocRow(const Item&)> row;
        bool emptyInvites = false; // the empty text's button shows while no search is applied
        // The failure's text from the service's message; without, the message as it stands.
        std::function<QString(const QString& message)> errorText = {};
    };

    PagedList(QueryFamily<PageSearch, Response>& family, Look look) : m_family(family), m_look(std::move(look)) {}
    PagedList(const PagedList&) = delete;
    PagedList& operator=(const PagedList&) = delete;

    std::int64_t page() const { return m_page; }
    const QString& search() const { return m_search; }
    // The rows of the page shown, in table order.
    const std::vector<Item>& rows() const { return m_rows; }

    // Takes the widgets and starts watching.
    void attach(const PagedListView& view)
    {
        m_view = view;
        watch();
    }

    void setPage(std::int64_t page)
    {
        if (page == m_page)
            return;
        m_page = page;
        watch();
    }

    // A search goes back to page 1.
    void applySearch(const QString& text)
    {
        const bool changed = text != m_search || m_page != 1;
        m_search = text;
        m_page = 1;
        m_view.strip->setAppliedSearch(text);
        if (changed)
            watch();
    }

    // Lets the query go while something else holds the tab; page and search changes wait for resume().
    void pause()
    {
        m_paused = true;
        m_subscription = Subscription();
        m_query.reset();
    }

    void resume()
    {
        m_paused = false;
        watch();
    }

private:
    void watch()
    {
        if (m_paused || !m_view.body)
            return;
        Query<Response> query = m_family(PageSearch{int(m_page), m_search});
        // The new key first, so a query shared with the old one is not dropped in between.
        Subscription next = query.subscribe([this] { refresh(); });
        m_query = query;
        m_subscription = std::move(next);
        refresh();
    }

    void refresh()
    {
        if (!m_query)
            return;
        const auto& value = m_query->get();
        if (m_view.count)
            m_view.count->hide();
        if (value.hasError()) {
            m_rows.clear();
            setStripCount(std::nullopt);
            m_view.body->showError(m_look.errorText ? m_look.errorText(value.errorMessage()) : value.errorMessage());
            return;
        }
        const Response* response = value.valueOrNull();
        if (!response) {
            setStripCount(std::nullopt);
            m_view.body->showLoading();
            return;
        }
        const PagedReply<Item> reply = m_look.reply(*response);
        const std::int64_t pages = reply.pages ? *reply.pages : pageCount(reply.total, reply.perPage);
        if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply.rows->size()), pages)) {
            setPage(*back);
            return;
        }
        const std::optional<QString> count =
            m_look.countText ? std::optional<QString>(m_look.countText(reply.total)) : std::nullopt;
        setStripCount(count);
        m_rows = *reply.rows;
        if (m_rows.empty()) {
            m_view.body->showEmpty(m_look.emptyText(m_search), m_look.emptyInvites && m_search.isEmpty());
            return;
        }
        if (m_view.count && count) {
            m_view.count->setText(*count);
            m_view.count->show();
        }
        std::vector<DocRow> rows;
        rows.reserve(m_rows.size());
        for (const auto& item : m_rows)
            rows.push_back(m_look.row(item));
        m_view.table->setRows(std::move(rows));
        m_view.pager->setPages(m_page, pages);
        m_view.body->showContent();
    }

    void setStripCount(const std::optional<QString>& text)
    {
        if (!m_view.count && m_look.countText)
            m_view.strip->setCount(text);
    }

    QueryFamily<PageSearch, Response>& m_family;
    Look m_look;
    PagedListView m_view;
    std::int64_t m_page = 1;
    QString m_search;
    bool m_paused = false;
    std::vector<Item> m_rows;
    std::optional<Query<Response>> m_query;
    Subscription m_subscription;
};

} // namespace orv
