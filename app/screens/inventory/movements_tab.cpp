/*
 * Sets up a generic paged list over stockMovementsFamily and forwards page changes and searches to
 * it. look() tells the list how to read a reply and which texts to show, and rowOf() turns one
 * movement into its cells. Nothing here changes a movement, so there is no add button and no row
 * action.
 */
#include "screens/inventory/movements_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/movements_rules.h"

#include <QVBoxLayout>

namespace orv::inventory {

namespace {

// One cell for each column named in the constructor, in the same order; the two lists have to
// change together.
DocRow rowOf(const ApiStockMovement& m)
{
    return {
        DocCell::plain(m.productName, true),
        DocCell::plain(fromText(m)),
        DocCell::plain(toText(m)),
        DocCell::plain(QString::number(m.quantity)),
        DocCell::figure(movementDateText(m.createdAt)),
    };
}

ListPage<ApiStockMovementsResponse, ApiStockMovement>::Look look()
{
    return {[](const ApiStockMovementsResponse& r) {
                // Points into the response instead of copying its movements, so the result is
                // usable only while that response lives.
                return PagedReply<ApiStockMovement>{r.count, r.per, &r.stockMovements};
            },
            movementCountText, movementEmptyText, rowOf, false};
}

} // namespace

MovementsTab::MovementsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("movementsTab"));
    setAccessibleName(QStringLiteral("Stock Movements"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ListSetup setup;
    setup.name = QStringLiteral("movements");
    setup.columns = {{QStringLiteral("Product"), 3}, {QStringLiteral("From"), 2}, {QStringLiteral("To"), 2},
                    {QStringLiteral("Qty"), 1}, {QStringLiteral("Date"), 2}};
    setup.searchHint = QStringLiteral("Search stock movements…");
    setup.pagerForm = Pager::Form::Centred;
    setup.emptyIcon = Icon::SwapHoriz;
    setup.failureIcon = Icon::CloudOff;
    // The empty braces are the row actions. The setup is moved in, so it must be complete before
    // this call.
    m_list = new ListPage<ApiStockMovementsResponse, ApiStockMovement>(std::move(setup), appState().stockMovementsFamily,
                                                                        look(), {}, this);
    column->addWidget(m_list);
}

MovementsTab::~MovementsTab() = default;

void MovementsTab::setPage(std::int64_t page) { m_list->setPage(page); }

void MovementsTab::applySearch(const QString& text) { m_list->applySearch(text); }

} // namespace orv::inventory
