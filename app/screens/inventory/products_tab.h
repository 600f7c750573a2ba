#pragma once
// The products tab: the catalogue twenty to a page with a debounced search, each product's SKU,
// categories, tax, price and stock, and its actions (adjust stock, edit, delete). Adding or
// editing replaces the whole tab with the product form; closing the form brings the list back
// on the same page and search.
#include "models/catalogue_models.h"
#include "widgets/paged_list.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QStackedLayout;

namespace orv {

class DocTable;
class ListStateView;
class Pager;
class SearchStrip;

class ProductsTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductsTab(QWidget* parent = nullptr);
    ~ProductsTab() override;

    std::int64_t page() const { return m_paged.page(); }
    QString appliedSearch() const { return m_paged.search(); }
    bool isFormOpen() const { return m_form != nullptr; }
    const std::optional<ApiProduct>& editing() const { return m_editing; }
    // The products of the page shown, in table order.
    const std::vector<ApiProduct>& shownProducts() const { return m_paged.rows(); }

    SearchStrip* strip() const { return m_strip; }
    ListStateView* body() const { return m_body; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    QWidget* form() const { return m_form; }

    void setPage(std::int64_t page);
    void applySearch(const QString& text);
    void openForm(std::optional<ApiProduct> editing);
    void closeForm();
    void openStockDialog(const ApiProduct& product);
    QCoro::Task<> deleteProduct(ApiProduct product);

    // The table's action icons, left to right.
    enum Action { AdjustStock = 0, Edit = 1, Delete = 2 };
    static constexpr int kActionsColumn = 6;

private:
    void onAction(int row, int icon);

    // Paused while the form holds the whole tab; the list comes back when it closes.
    PagedList<ProductsListResponse, ApiProduct> m_paged;
    std::optional<ApiProduct> m_editing;

    QStackedLayout* m_stack;
    QWidget* m_list;
    SearchStrip* m_strip;
    ListStateView* m_body;
    DocTable* m_table;
    Pager* m_pager;
    QWidget* m_form = nullptr;
};

} // namespace orv
