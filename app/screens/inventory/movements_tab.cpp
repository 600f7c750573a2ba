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
        DocCell::figure(movements::dateText(m.createdAt)),
    };
}

PagedList<ApiStockMovementsResponse, ApiStockMovement>::Look look()
{
    return {[](const ApiStockMovementsResponse& r) {
                return PagedReply<ApiStockMovement>{r.count, r.per, &r.stockMovements};
            },
            movements::countText, movements::emptyText, rowOf, false};
}

} // namespace

MovementsTab::MovementsTab(QWidget* parent) : QWidget(parent), m_paged(appState().stockMovementsFamily, look())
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
    m_paged.attach({m_strip, m_body, m_table, m_pager});
}

MovementsTab::~MovementsTab() = default;

void MovementsTab::setPage(std::int64_t page) { m_paged.setPage(page); }

void MovementsTab::applySearch(const QString& text) { m_paged.applySearch(text); }

} // namespace orv
