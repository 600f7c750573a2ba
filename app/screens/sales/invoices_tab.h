#pragma once
// The Invoices tab: the organisation's sales page by page (search on the server, status filter on
// the loaded page only), and one sale's detail in place of the list.
#include "models/sales_documents_models.h"
#include "widgets/list_page.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QStackedLayout;

namespace orv {

class DebouncedSearchField;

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

    SaleDetailView* detail() const { return m_detail; }
    // The ids of the rows shown, top to bottom.
    std::vector<QString> shownIds() const;

private:
    void applySearch(const QString& text);

    QString m_statusFilter; // kept on the loaded page only
    QStackedLayout* m_views;
    QWidget* m_listView;
    DebouncedSearchField* m_search;
    QComboBox* m_filter;
    ListPage<SalesListResponse, ApiSale>* m_list;
    SaleDetailView* m_detail;
};

} // namespace sales
} // namespace orv
