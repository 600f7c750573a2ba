#pragma once
// The stock movements tab: read-only, the transfers of stock between eTIMS branches fifteen to a
// page with a debounced search, and the centred pager.
#include "models/inventory_models.h"
#include "widgets/list_page.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv::inventory {

class MovementsTab : public QWidget {
    Q_OBJECT
public:
    explicit MovementsTab(QWidget* parent = nullptr);
    ~MovementsTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    const std::vector<ApiStockMovement>& shownMovements() const { return m_list->rows(); }


    void setPage(std::int64_t page);
    void applySearch(const QString& text);

private:
    ListPage<ApiStockMovementsResponse, ApiStockMovement>* m_list;
};

} // namespace orv::inventory
