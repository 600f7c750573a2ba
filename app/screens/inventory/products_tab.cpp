#include "screens/inventory/products_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/inventory/product_form.h"
#include "screens/inventory/products_rules.h"
#include "screens/inventory/stock_adjust_dialog.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/product_badges.h"
#include "widgets/search_strip.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int kPagerGap = 24; // left where the pager is left out
const QColor kPriceGreen{0x15, 0x80, 0x3D};
const QColor kAdjustBlue{0x25, 0x63, 0xEB};

std::vector<DocColumn> tableColumns()
{
    std::vector<DocColumn> out;
    for (const auto& c : products::columns())
        out.push_back(DocColumn{c.header, c.flex});
    return out;
}

DocRow rowOf(const ApiProduct& p)
{
    const products::CategoryCell category = products::categoryCell(p);
    const TaxBadge tax = TaxBadge::of(p);
    const StockBadge stock = StockBadge::of(p);
    DocCell price = DocCell::money(p.sellingPrice, true);
    price.color = kPriceGreen;
    DocCell sku = DocCell::mono(p.sku);
    sku.color = theme::textMuted;
    DocCell categoryCell = category.more.isEmpty() ? DocCell::plain(category.name) : DocCell::withPill(category.name, category.more);
    if (p.categories.empty())
        categoryCell.color = theme::textMuted;
    return {
        DocCell::titled(p.name, products::descriptionLine(p)),
        sku,
        categoryCell,
        DocCell::badge(tax.text, tax.variant),
        price,
        DocCell::badge(stock.text, stock.variant),
        DocCell::actions({{Icon::Tune, kAdjustBlue, QStringLiteral("Adjust Stock")},
                          {Icon::Edit, theme::textMuted, QStringLiteral("Edit")},
                          {Icon::Delete, theme::danger, QStringLiteral("Delete")}}),
    };
}

PagedList<ProductsListResponse, ApiProduct>::Look look()
{
    return {[](const ProductsListResponse& r) { return PagedReply<ApiProduct>{r.total, r.pageSize, &r.products}; },
            products::countText, products::emptyText, rowOf, true};
}

} // namespace

ProductsTab::ProductsTab(QWidget* parent) : QWidget(parent), m_paged(appState().productsFamily, look())
{
    setObjectName(QStringLiteral("productsTab"));
    setAccessibleName(QStringLiteral("Products"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_list = new QWidget(this);
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new SearchStrip(products::kSearchHint, products::kAddLabel, [this] { openForm(std::nullopt); },
                              SearchStrip::kDelayMs, m_list);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { applySearch(text); });
    column->addWidget(m_strip);

    auto* content = new QWidget(m_list);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 4, 20, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable(tableColumns(), content);
    m_table->setObjectName(QStringLiteral("productsTable"));
    m_table->setBadgeFontPx(12);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int icon) { onAction(row, icon); });
    contentColumn->addWidget(m_table, 1);
    m_pager = new Pager(content);
    m_pager->setEmptyHeight(kPagerGap);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) { setPage(page); });
    contentColumn->addWidget(m_pager);
    contentColumn->addSpacing(16);

    m_body = new ListStateView(content, m_list);
    m_body->setFailureIcon(Icon::CloudOff);
    m_body->setEmptyIcon(Icon::Inventory);
    m_body->setEmptyAction(new PrimaryButton(products::kAddLabel, Icon::Add, [this] { openForm(std::nullopt); }, true));
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().productsFamily.invalidateAll(); });
    column->addWidget(m_body, 1);
    m_stack->addWidget(m_list);

    m_paged.attach({m_strip, m_body, m_table, m_pager});
}

ProductsTab::~ProductsTab() = default;

void ProductsTab::setPage(std::int64_t page) { m_paged.setPage(page); }

void ProductsTab::applySearch(const QString& text) { m_paged.applySearch(text); }

void ProductsTab::onAction(int row, int icon)
{
    const auto& shown = m_paged.rows();
    if (row < 0 || std::size_t(row) >= shown.size())
        return;
    const ApiProduct product = shown[std::size_t(row)];
    switch (icon) {
    case AdjustStock:
        openStockDialog(product);
        break;
    case Edit:
        openForm(product);
        break;
    case Delete:
        deleteProduct(product);
        break;
    default:
        break;
    }
}

void ProductsTab::openForm(std::optional<ApiProduct> editing)
{
    if (m_form)
        return;
    m_editing = std::move(editing);
    m_paged.pause();
    // The refresh is not tied to this tab: a save that lands after the form closed still counts.
    m_form = new ProductFormPanel(
        m_editing, [] { appState().productsFamily.invalidateAll(); }, [this] { closeForm(); }, this);
    m_stack->addWidget(m_form);
    m_stack->setCurrentWidget(m_form);
    m_form->setFocus(Qt::OtherFocusReason);
}

void ProductsTab::closeForm()
{
    if (!m_form)
        return;
    QWidget* form = m_form;
    m_form = nullptr;
    m_editing.reset();
    m_stack->setCurrentWidget(m_list);
    m_stack->removeWidget(form);
    form->deleteLater();
    m_paged.resume();
}

void ProductsTab::openStockDialog(const ApiProduct& product)
{
    // Not tied to this tab: an accepted change refreshes the products even if the tab is gone.
    StockAdjustDialog::open(this, product, [] { appState().productsFamily.invalidateAll(); });
}

QCoro::Task<> ProductsTab::deleteProduct(ApiProduct product)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete ") + products::kKind;
    request.sentence = deleteSentence(product.name);
    request.prefix = QStringLiteral("/products");
    request.id = product.id;
    request.deletedMessage = products::kDeleted;
    request.serviceMessageAlone = true;
    // Kept in locals: temporaries inside a co_await expression are not safe with every compiler.
    std::function<void()> onDeleted = [] { appState().productsFamily.invalidateAll(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv
