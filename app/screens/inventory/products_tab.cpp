/*
 * Shows either the product list or the product form in one stacked layout. The helpers at the top
 * turn each product into table cells, and the constructor hands them to the list page together
 * with the add, stock, edit and delete actions. Opening the form pauses the list and closing it
 * resumes the list, so the two calls have to stay paired. Saving, adjusting stock and deleting
 * pass along the same refresh, which invalidates the shared products family.
 */
#include "screens/inventory/products_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/inventory/product_form.h"
#include "screens/inventory/products_rules.h"
#include "screens/inventory/stock_adjust_dialog.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/product_badges.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::inventory {

namespace {

constexpr int kPagerGap = 24; // left where the pager is left out
const QColor kPriceGreen{0x15, 0x80, 0x3D};
const QColor kAdjustBlue{0x25, 0x63, 0xEB};

// Copies the shared column table into the type the table widget takes, so headers and widths are
// kept in one place.
std::vector<DocColumn> tableColumns()
{
    std::vector<DocColumn> out;
    for (const auto& c : columns())
        out.push_back(DocColumn{c.header, c.flex});
    return out;
}

// Gives six cells for seven columns, in the order of columns(). The last one, Actions, has no cell
// here; its buttons are passed to the list page in the constructor.
DocRow rowOf(const ApiProduct& p)
{
    const CategoryCell category = categoryCell(p);
    const TaxBadge tax = TaxBadge::of(p);
    const StockBadge stock = StockBadge::of(p);
    DocCell price = DocCell::money(p.sellingPrice, true);
    price.color = kPriceGreen;
    DocCell sku = DocCell::mono(p.sku);
    sku.color = theme::textMuted;
    // From this line on the local variable hides the function of the same name, which is why the
    // function is called earlier, into category.
    DocCell categoryCell = category.more.isEmpty() ? DocCell::plain(category.name) : DocCell::withPill(category.name, category.more);
    if (p.categories.empty())
        categoryCell.color = theme::textMuted;
    return {
        DocCell::titled(p.name, descriptionLine(p)),
        sku,
        categoryCell,
        DocCell::badge(tax.text, tax.variant),
        price,
        DocCell::badge(stock.text, stock.variant),
    };
}

ListPage<ProductsListResponse, ApiProduct>::Look look()
{
    // The reply is described by a pointer to its own product vector, so the result must not
    // outlive the reply.
    return {[](const ProductsListResponse& r) { return PagedReply<ApiProduct>{r.total, r.pageSize, &r.products}; },
            productCountText, productEmptyText, rowOf, true};
}

} // namespace

ProductsTab::ProductsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productsTab"));
    setAccessibleName(QStringLiteral("Products"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    ListSetup setup;
    setup.name = QStringLiteral("products");
    setup.columns = tableColumns();
    setup.searchHint = kSearchHint;
    setup.addLabel = kAddLabel;
    setup.onAdd = [this] { openForm(std::nullopt); };
    setup.emptyIcon = Icon::Inventory;
    setup.failureIcon = Icon::CloudOff;
    m_list = new ListPage<ProductsListResponse, ApiProduct>(
        std::move(setup), appState().productsFamily, look(),
        {{Icon::Tune, kAdjustBlue, QStringLiteral("Adjust Stock"), [this](const ApiProduct& p) { openStockDialog(p); }},
         {Icon::Edit, theme::textMuted, QStringLiteral("Edit"), [this](const ApiProduct& p) { openForm(p); }},
         {Icon::Delete, theme::danger, QStringLiteral("Delete"), [this](const ApiProduct& p) { deleteProduct(p); }}},
        this);
    m_list->table()->setBadgeFontPx(12);
    m_list->pager()->setEmptyHeight(kPagerGap);
    m_stack->addWidget(m_list);
}

ProductsTab::~ProductsTab() = default;

void ProductsTab::setPage(std::int64_t page) { m_list->setPage(page); }

void ProductsTab::applySearch(const QString& text) { m_list->applySearch(text); }

void ProductsTab::openForm(std::optional<ApiProduct> editing)
{
    // A call while a form is open is ignored, so what has been typed and m_editing stay as they
    // are.
    if (m_form)
        return;
    m_editing = std::move(editing);
    m_list->pause();
    // The refresh is not tied to this tab: a save that lands after the form closed still counts.
    m_form = new ProductFormPanel(
        m_editing, [] { appState().productsFamily.invalidateAll(); }, [this] { closeForm(); }, this);
    m_stack->addWidget(m_form);
    // The list was added first and stays current when a widget is added, so the form must be
    // brought up explicitly.
    m_stack->setCurrentWidget(m_form);
    m_form->setFocus(Qt::OtherFocusReason);
}

void ProductsTab::closeForm()
{
    if (!m_form)
        return;
    QWidget* form = m_form;
    // Cleared before the rest, so isFormOpen() is already false and a repeated call returns at
    // once.
    m_form = nullptr;
    m_editing.reset();
    m_stack->setCurrentWidget(m_list);
    m_stack->removeWidget(form);
    // The form's own close callback leads here, so its code may still be on the call stack;
    // deleting it at once would pull the object from under it.
    form->deleteLater();
    m_list->resume();
}

void ProductsTab::openStockDialog(const ApiProduct& product)
{
    // Not tied to this tab: an accepted change refreshes the products even if the tab is gone.
    StockAdjustDialog::open(this, product, [] { appState().productsFamily.invalidateAll(); });
}

// The product is taken by value because the coroutine can outlast the caller's row while it waits
// for the dialog and the request.
QCoro::Task<> ProductsTab::deleteProduct(ApiProduct product)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete ") + kKind;
    request.sentence = deleteSentence(product.name);
    request.prefix = QStringLiteral("/products");
    request.id = product.id;
    request.deletedMessage = kDeleted;
    request.serviceMessageAlone = true;
    // Kept in locals: temporaries inside a co_await expression are not safe with every compiler.
    std::function<void()> onDeleted = [] { appState().productsFamily.invalidateAll(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv::inventory
