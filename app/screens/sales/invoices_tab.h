#pragma once
// The Invoices tab: the organisation's sales page by page (search on the server, status filter on
// the loaded page only), and one sale's detail in place of the list.
#include "state/subscription.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QStackedLayout;

namespace orv {

class DebouncedSearchField;
class DocTable;
class ListStateView;
class Pager;
struct ApiSale;

namespace sales {

class SaleDetailView;

class InvoicesTab : public QWidget {
    Q_OBJECT
public:
    explicit InvoicesTab(QWidget* parent = nullptr);

    static constexpr int kSearchDelayMs = 400;
    // Narrower windows scroll the table sideways rather than cut dates and amounts.
    static inline const QString kEmpty = QStringLiteral("No invoices found.");

    // Opens a sale's detail after the current frame, if the tab is still there.
    void viewInvoice(const QString& id);
    void backToList();
    bool isDetailOpen() const;

    DebouncedSearchField* searchField() const { return m_search; }
    QComboBox* statusFilter() const { return m_filter; }
    QLabel* countLabel() const { return m_count; }
    ListStateView* listState() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    SaleDetailView* detail() const { return m_detail; }
    // The ids of the rows shown, top to bottom.
    const std::vector<QString>& shownIds() const { return m_shownIds; }

private:
    void watchList(bool on);
    void showList();
    void applySearch(const QString& text);

    QString m_statusFilter;
    std::vector<QString> m_shownIds;
    QStackedLayout* m_views;
    QWidget* m_listView;
    DebouncedSearchField* m_search;
    QComboBox* m_filter;
    QLabel* m_count;
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    SaleDetailView* m_detail;
    Subscription m_listWatch;
};

} // namespace sales
} // namespace orv
