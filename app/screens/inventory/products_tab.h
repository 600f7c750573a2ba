#pragma once
// The products tab: the catalogue twenty to a page with a debounced search, each product's SKU,
// categories, tax, price and stock, and its actions (adjust stock, edit, delete). Adding or
// editing replaces the whole tab with the product form; closing the form brings the list back
// on the same page and search.
#include "models/catalogue_models.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QStackedLayout;

namespace orv::inventory {

class ProductsTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductsTab(QWidget* parent = nullptr);
    ~ProductsTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    bool isFormOpen() const { return m_form != nullptr; }
    const std::optional<ApiProduct>& editing() const { return m_editing; }
    // The products of the page shown, in table order.
    const std::vector<ApiProduct>& shownProducts() const { return m_list->rows(); }

    QWidget* form() const { return m_form; }

    void setPage(std::int64_t page);
    void applySearch(const QString& text);
    void openForm(std::optional<ApiProduct> editing);
    void closeForm();
    void openStockDialog(const ApiProduct& product);
    QCoro::Task<> deleteProduct(ApiProduct product);

private:
    std::optional<ApiProduct> m_editing;

    QStackedLayout* m_stack;
    // Paused while the form holds the whole tab; the list comes back when it closes.
    ListPage<ProductsListResponse, ApiProduct>* m_list;
    QWidget* m_form = nullptr;
};

} // namespace orv::inventory
