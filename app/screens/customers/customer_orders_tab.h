#pragma once
// The online orders: a read-only, server-paged list of the orders customers placed, searched and
// filtered by status. Page, search and status belong to the tab and start afresh with it.
#include "models/administration_models.h"
#include "providers/query_args.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

namespace orv {

class DebouncedSearchField;
class DocTable;
class ListStateView;
class Pager;
class TapButton;

class CustomerOrdersTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomerOrdersTab(QWidget* parent = nullptr);

    DebouncedSearchField* searchField() const { return m_search; }
    TapButton* clearButton() const { return m_clear; }
    QComboBox* statusFilter() const { return m_status; }
    QLabel* countsLabel() const { return m_counts; }
    ListStateView* stateView() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    PageSearchStatus key() const { return m_key; }

private:
    void setKey(PageSearchStatus key);
    void render();

    DebouncedSearchField* m_search;
    TapButton* m_clear;
    QComboBox* m_status;
    QLabel* m_counts;
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    PageSearchStatus m_key;
    std::optional<PageSearchStatus> m_shownKey;
    Subscription m_list;
};

} // namespace orv
