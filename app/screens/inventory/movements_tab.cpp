#include "screens/inventory/movements_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/movements_rules.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"

#include <QVBoxLayout>

namespace orv {

namespace {

DocRow rowOf(const ApiStockMovement& m)
{
    return {
        DocCell::plain(m.productName, true),
        DocCell::plain(movements::fromText(m)),
        DocCell::plain(movements::toText(m)),
        DocCell::plain(QString::number(m.quantity)),
        DocCell::plain(movements::dateText(m.createdAt)),
    };
}

} // namespace

MovementsTab::MovementsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("movementsTab"));
    setAccessibleName(QStringLiteral("Stock Movements"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new SearchStrip(QStringLiteral("Search stock movements…"), QString(), {}, SearchStrip::kDelayMs, this);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { applySearch(text); });
    column->addWidget(m_strip);

    auto* content = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 4, 20, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable({{QStringLiteral("Product"), 3}, {QStringLiteral("From"), 2}, {QStringLiteral("To"), 2},
                            {QStringLiteral("Qty"), 1}, {QStringLiteral("Date"), 2}},
                           content);
    m_table->setObjectName(QStringLiteral("movementsTable"));
    contentColumn->addWidget(m_table, 1);
    m_pager = new Pager(Pager::Form::Centred, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) { setPage(page); });
    contentColumn->addWidget(m_pager);
    contentColumn->addSpacing(16);

    m_body = new ListStateView(content, this);
    m_body->setFailureIcon(Icon::CloudOff);
    m_body->setEmptyIcon(Icon::SwapHoriz);
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().stockMovementsFamily.invalidateAll(); });
    column->addWidget(m_body, 1);
    watch();
}

MovementsTab::~MovementsTab() = default;

void MovementsTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void MovementsTab::applySearch(const QString& text)
{
    const bool changed = text != m_search || m_page != 1;
    m_search = text;
    m_page = 1;
    m_strip->setAppliedSearch(text);
    if (changed)
        watch();
}

void MovementsTab::watch()
{
    Query<ApiStockMovementsResponse> query = appState().stockMovementsFamily(PageSearch{m_page, m_search});
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_subscription = std::move(next);
    refresh();
}

void MovementsTab::refresh()
{
    if (!m_query)
        return;
    const auto& value = m_query->get();
    if (value.hasError()) {
        m_rows.clear();
        m_strip->setCount(std::nullopt);
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiStockMovementsResponse* reply = value.valueOrNull();
    if (!reply) {
        m_strip->setCount(std::nullopt);
        m_body->showLoading();
        return;
    }
    const std::int64_t pages = pageCount(reply->count, reply->per);
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->stockMovements.size()), pages)) {
        setPage(*back);
        return;
    }
    m_strip->setCount(movements::countText(reply->count));
    m_rows = reply->stockMovements;
    if (m_rows.empty()) {
        m_body->showEmpty(movements::emptyText(m_search), false);
        return;
    }
    std::vector<DocRow> rows;
    rows.reserve(m_rows.size());
    for (const auto& m : m_rows)
        rows.push_back(rowOf(m));
    m_table->setRows(std::move(rows));
    m_pager->setPages(m_page, pages);
    m_body->showContent();
}

} // namespace orv
