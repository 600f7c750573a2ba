#pragma once
// The stock movements tab: read-only, the transfers of stock between eTIMS branches fifteen to a
// page with a debounced search, and the centred pager.
#include "models/inventory_models.h"
#include "widgets/paged_list.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

class DocTable;
class ListStateView;
class Pager;
class SearchStrip;

class MovementsTab : public QWidget {
    Q_OBJECT
public:
    explicit MovementsTab(QWidget* parent = nullptr);
    ~MovementsTab() override;

    std::int64_t page() const { return m_paged.page(); }
    QString appliedSearch() const { return m_paged.search(); }
    const std::vector<ApiStockMovement>& shownMovements() const { return m_paged.rows(); }

    SearchStrip* strip() const { return m_strip; }
    ListStateView* body() const { return m_body; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }

    void setPage(std::int64_t page);
    void applySearch(const QString& text);

private:
    PagedList<ApiStockMovementsResponse, ApiStockMovement> m_paged;
    SearchStrip* m_strip;
    ListStateView* m_body;
    DocTable* m_table;
    Pager* m_pager;
};

} // namespace orv
