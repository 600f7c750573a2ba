#pragma once
// The online orders: a read-only, server-paged list of the orders customers placed, searched and
// filtered by status. Page, search and status belong to the tab and start afresh with it.
#include "models/administration_models.h"
#include "providers/query_args.h"
#include "widgets/list_page.h"

#include <QWidget>

class QComboBox;

namespace orv {

class DebouncedSearchField;
class TapButton;

namespace customers {

class CustomerOrdersTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomerOrdersTab(QWidget* parent = nullptr);

    PageSearchStatus key() const { return PageSearchStatus{int(m_list->page()), m_list->search(), m_statusValue}; }

private:
    void applySearch(const QString& text);

    DebouncedSearchField* m_search;
    TapButton* m_clear;
    QComboBox* m_status;
    QString m_statusValue; // the status filter in force; the search is the list's key
    ListPage<ApiOrgOrdersResponse, ApiOrgOrder>* m_list;
};

} // namespace customers
} // namespace orv
