#include "screens/customers/customer_orders_tab.h"

#include "providers/app_state.h"
#include "screens/customers/order_rules.h"
#include "screens/customers/tab_parts.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

using namespace customers;

CustomerOrdersTab::CustomerOrdersTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerOrdersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_search = new DebouncedSearchField(kOrdersSearchDelayMs, QStringLiteral("Search orders…"));
    m_search->setObjectName(QStringLiteral("ordersSearch"));
    // Clears at once and cancels a search still waiting in the box.
    m_clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear search"), [this] {
        m_search->setTextSilently(QString());
        setKey(PageSearchStatus{1, QString(), m_key.status});
    });
    m_clear->setObjectName(QStringLiteral("ordersSearchClear"));
    m_clear->hide();
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("ordersStatusFilter"));
    m_status->setFixedWidth(190);
    for (const OrderStatusChoice& choice : orderStatusChoices())
        m_status->addItem(choice.label, choice.value);
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QString value = index < 0 ? QString() : m_status->itemData(index).toString();
        setKey(PageSearchStatus{1, m_key.search, value});
    });
    m_counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    m_counts->setObjectName(QStringLiteral("ordersCounts"));
    column->addWidget(searchBand(m_search, m_clear, m_counts, this, m_status));
    connect(m_search, &DebouncedSearchField::searchRequested, this,
            [this](const QString& text) { setKey(PageSearchStatus{1, text, m_key.status}); });

    // The status column is wide enough for every status a filter can bring, not only those shown.
    std::vector<DocColumn> columns = orderColumns();
    for (const auto& choice : orderStatusChoices())
        if (!choice.value.isEmpty())
            columns[kOrderStatusColumn].minPx = std::max(columns[kOrderStatusColumn].minPx, DocTable::widthFor(orderStatusLook(choice.value)));
    m_table = new DocTable(std::move(columns));
    m_table->setObjectName(QStringLiteral("ordersTable"));
    m_pager = new Pager(Pager::Form::CentredPageOf);
    m_pager->setObjectName(QStringLiteral("ordersPager"));
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) {
        setKey(PageSearchStatus{int(page), m_key.search, m_key.status});
    });
    m_state = new ListStateView(tableWithPager(m_table, m_pager));
    m_state->setObjectName(QStringLiteral("ordersState"));
    m_state->setFailureIcon(Icon::CloudOff);
    m_state->setEmptyIcon(Icon::ShoppingCart);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().orgOrdersFamily.invalidateAll(); });
    column->addWidget(bodyArea(m_state, this), 1);

    setKey(PageSearchStatus{});
}

void CustomerOrdersTab::setKey(PageSearchStatus key)
{
    if (m_list.isActive() && key == m_key)
        return;
    m_key = std::move(key);
    m_clear->setVisible(!m_key.search.isEmpty());
    m_list = appState().orgOrdersFamily(m_key).subscribe([this] { render(); });
    render();
}

void CustomerOrdersTab::render()
{
    const auto& value = appState().orgOrdersFamily(m_key).get();
    if (!customers::settleLoading(value.isLoading(), m_key, m_shownKey, m_state, m_counts))
        return;
    if (value.hasError()) {
        m_counts->clear();
        m_state->showError(value.errorMessage());
        return;
    }
    const ApiOrgOrdersResponse& reply = value.value();
    const std::int64_t pages = reply.per > 0 ? pageCount(reply.count, reply.per) : 1;
    if (const auto back = pageAfterEmptyReply(m_key.page, std::int64_t(reply.orders.size()), pages)) {
        setKey(PageSearchStatus{int(*back), m_key.search, m_key.status});
        return;
    }
    m_counts->setText(ordersCountLine(reply.count));
    if (reply.orders.empty()) {
        m_state->showEmpty(ordersEmptyText(m_key.search, m_key.status));
        return;
    }
    m_table->setRows(orderRows(reply.orders));
    m_pager->setPages(m_key.page, pages);
    m_state->showContent();
}

} // namespace orv
