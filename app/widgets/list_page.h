#pragma once
// The skeleton of a server list tab: its head (a search strip, a header of the tab's own, or
// none), an optional inline form slot, the count, the table inside the list states and the pager,
// named after one name the tab gives ("<name>Table", "<name>Pager", "<name>Count", "<name>State",
// "<name>Strip", "<name>FormSlot", "<name>NoMatch", "<name>Card" around a table in a card of its
// own, and "<name>Scroll" around "<name>Page" for a list that scrolls in a page). ListPage owns
// the list's paging and turns the table's action icons into calls with the row's item; a tab
// keeps only its columns, cells, actions and forms.
#include "theme/icons.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/list_paging.h"
#include "widgets/pager.h"
#include "widgets/row_action.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace orv {

class InlineFormSlot;
class ListStateView;
class SearchStrip;

struct ListSetup {
    QString name; // the stem of the object names
    std::vector<DocColumn> columns;
    // The head: a search strip while searchHint is set, with an add button when addLabel is;
    // else the tab's header widget, or nothing.
    QString searchHint;
    QString addLabel;
    std::function<void()> onAdd;
    QWidget* header = nullptr;
    // An inline form over the list: the form and the list then scroll together under the head.
    bool formSlot = false;
    // The head scrolls with the list, inside the scrolled page; contentMargins and spacing are
    // then the page's.
    bool headScrolls = false;
    // Out of sight the list lets its query and rows go, and fetches the page again when it shows.
    bool releasedWhileHidden = false;
    bool scrollsSideways = true; // false: the scrolled page always takes the tab's width
    // The count in a label over the rows, shown with them; without, in the strip.
    bool countOverRows = false;
    // A heading label of the tab's own that holds the count for every reply.
    QLabel* headingCount = nullptr;
    Pager::Form pagerForm = Pager::Form::PageOf;
    Icon emptyIcon = Icon::Blank;
    std::optional<Icon> failureIcon = std::nullopt;
    // Around the table and pager of a list that fills the tab, and the gap under the pager.
    QMargins contentMargins{20, 4, 20, 0};
    int gapUnderPager = 16;
    int spacing = 0; // between the parts above the list and the list
    bool tableInCard = false; // the table sits in a white card of its own
    int tableCardRadius = CardBox::kDefaultRadius;
    int gapOverPager = 0;
};

class ListPageBase : public QWidget {
    Q_OBJECT
public:
    SearchStrip* strip() const { return m_strip; }
    InlineFormSlot* formSlot() const { return m_formSlot; }
    QLabel* countLabel() const { return m_count; }
    // The text in place of the table when the row filter leaves nothing; null unless the look has one.
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    ListStateView* state() const { return m_state; }
    // The widget the form and the list scroll in; null for a list that fills the tab.
    int actionsColumn() const { return m_actionsColumn; }

    // Puts a widget (a banner, an edit panel) over the list, under the form slot; a stretch shares
    // the height with the list's.
    void addAbove(QWidget* widget, int stretch = 0);

protected:
    ListPageBase(ListSetup setup, bool emptyInvites, bool noMatch, QWidget* parent);

    CountPlace countPlace() const;
    ListParts parts() const;

    virtual void pageRequested(std::int64_t page) = 0;
    virtual void searchApplied(const QString& text) = 0;
    virtual void retryRequested() = 0;
    virtual void actionClicked(int row, int icon) = 0;
    virtual void released() = 0;
    virtual void resumed() = 0;

    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListSetup m_spec;
    bool m_released = false;
    int m_actionsColumn = -1;
    QVBoxLayout* m_listColumn = nullptr;
    SearchStrip* m_strip = nullptr;
    InlineFormSlot* m_formSlot = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_noMatch = nullptr;
    DocTable* m_table = nullptr;
    CardBox* m_tableCard = nullptr;
    Pager* m_pager = nullptr;
    ListStateView* m_state = nullptr;
    QWidget* m_scrollPage = nullptr;
};

template <class Response, class Item>
class ListPage : public ListPageBase {
public:
    using Paging = ListPaging<Response, Item>;
    using Look = typename Paging::Look;
    using Actions = std::vector<RowAction<Item>>;

    // A list over a family keyed by page and search.
    ListPage(ListSetup setup, QueryFamily<PageSearch, Response>& family, Look look, Actions actions = {},
             QWidget* parent = nullptr)
        : ListPageBase(std::move(setup), look.emptyInvites || bool(look.invitesNow), bool(look.noMatchText), parent),
          m_actions(std::move(actions)), m_paging(family, withActions(std::move(look)))
    {
        m_paging.attach(parts(), this);
    }

    // A list over the tab's own query of a page and search; retry runs the shown one again unless
    // given its own.
    ListPage(ListSetup setup, typename Paging::QueryOf queryOf, std::function<void()> retry, Look look,
             Actions actions = {}, QWidget* parent = nullptr)
        : ListPageBase(std::move(setup), look.emptyInvites || bool(look.invitesNow), bool(look.noMatchText), parent),
          m_actions(std::move(actions)), m_paging(std::move(queryOf), std::move(retry), withActions(std::move(look)))
    {
        m_paging.attach(parts(), this);
    }

    // A list over one query that watches the page held in `page`.
    ListPage(ListSetup setup, Query<Response> query, StateCell<int>& page, Look look, Actions actions = {},
             QWidget* parent = nullptr)
        : ListPageBase(std::move(setup), look.emptyInvites || bool(look.invitesNow), bool(look.noMatchText), parent),
          m_actions(std::move(actions)), m_paging(std::move(query), page, withActions(std::move(look)))
    {
        m_paging.attach(parts(), this);
    }

    Paging& paging() { return m_paging; }
    std::int64_t page() const { return m_paging.page(); }
    const QString& search() const { return m_paging.search(); }
    const std::vector<Item>& rows() const { return m_paging.rows(); }

    void setPage(std::int64_t page) { m_paging.setPage(page); }
    void applySearch(const QString& text) { m_paging.applySearch(text); }
    void pause() { m_paging.pause(); }
    void resume() { m_paging.resume(); }
    void restart() { m_paging.restart(); }
    void refresh() { m_paging.refresh(); }

    // The actions cell of an item: its actions that show for it, in order.
    DocCell actionsCell(const Item& item) const
    {
        std::vector<RowIcon> icons;
        for (const auto& action : shownActions(item))
            icons.push_back(RowIcon{action->icon, action->color, action->name});
        return DocCell::actions(std::move(icons));
    }

protected:
    void pageRequested(std::int64_t page) override { m_paging.setPage(page); }
    void searchApplied(const QString& text) override { m_paging.applySearch(text); }
    void retryRequested() override { m_paging.retry(); }
    void released() override { m_paging.release(); }
    void resumed() override { m_paging.resume(); }

    void actionClicked(int row, int icon) override
    {
        const Item* shown = m_paging.itemAt(row);
        if (!shown)
            return;
        // A copy: the handler may refresh the rows it came from.
        const Item item = *shown;
        const auto actions = shownActions(item);
        if (icon < 0 || std::size_t(icon) >= actions.size())
            return;
        const auto handler = actions[std::size_t(icon)]->handler;
        if (handler)
            handler(item);
    }

private:
    std::vector<const RowAction<Item>*> shownActions(const Item& item) const
    {
        std::vector<const RowAction<Item>*> out;
        for (const auto& action : m_actions)
            if (!action.shows || action.shows(item))
                out.push_back(&action);
        return out;
    }

    Look withActions(Look look)
    {
        look.countPlace = countPlace();
        if (m_actions.empty())
            return look;
        // Actions that show for every item make one cell, copied into each row.
        std::optional<DocCell> same;
        if (std::none_of(m_actions.begin(), m_actions.end(), [](const auto& a) { return bool(a.shows); })) {
            std::vector<RowIcon> icons;
            for (const auto& action : m_actions)
                icons.push_back(RowIcon{action.icon, action.color, action.name});
            same = DocCell::actions(std::move(icons));
            // Kept once in the table: a row that ends before the actions shows it.
            if (table())
                table()->setSharedCell(actionsColumn(), *same);
        }
        look.row = [row = std::move(look.row), same = std::move(same), this](const Item& item) {
            DocRow cells = row(item);
            // A row tinted whole stays tinted under its actions.
            const bool tinted = !cells.empty() && cells.front().ground &&
                                std::all_of(cells.begin(), cells.end(), [&](const DocCell& c) {
                                    return c.ground == cells.front().ground;
                                });
            if (same && !tinted && int(cells.size()) == actionsColumn() && table())
                return cells;
            DocCell actions = same ? *same : actionsCell(item);
            if (tinted)
                actions.ground = cells.front().ground;
            cells.push_back(std::move(actions));
            return cells;
        };
        return look;
    }

    Actions m_actions;
    Paging m_paging;
};

} // namespace orv
