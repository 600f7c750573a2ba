/*
 * Shows the online orders in a paged list that can be searched and filtered by status. The list
 * itself holds the page and the search, while the status lives in m_statusValue; the query
 * function joins the three each time it is called. A new search goes through applySearch, and a
 * new status is stored first and then restarts the list. The tab offers no row actions.
 */
#include "screens/customers/customer_orders_tab.h"

#include "providers/app_state.h"
#include "screens/customers/order_rules.h"
#include "screens/customers/tab_parts.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/labels.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::customers {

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
        applySearch(QString());
    });
    m_clear->setObjectName(QStringLiteral("ordersSearchClear"));
    m_clear->hide();
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("ordersStatusFilter"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setFixedWidth(190);
    // Each entry shows the label but carries the status value as its item data, which is what the
    // filter reads back.
    for (const OrderStatusChoice& choice : orderStatusChoices())
        m_status->addItem(choice.label, choice.value);
    // The activated signal comes from the user's choice, not from changes made in code, and also
    // when the same entry is picked again.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QString value = index < 0 ? QString() : m_status->itemData(index).toString();
        // Picking the status already in force does nothing on page 1, but on page 3, say, it still
        // restarts the list.
        if (value == m_statusValue && m_list->page() == 1)
            return;
        // Stored before the restart, because the query reads m_statusValue; the other way round,
        // the restarted list could ask with the old status.
        m_statusValue = value;
        m_list->restart();
    });
    auto* counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    column->addWidget(searchBand(m_search, m_clear, counts, this, m_status));
    connect(m_search, &DebouncedSearchField::searchRequested, this, &CustomerOrdersTab::applySearch);

    // The status column is wide enough for every status a filter can bring, not only those shown.
    std::vector<DocColumn> columns = orderColumns();
    // The minimum grows to the widest status: starting at 80 with looks of 95 and 110 pixels, it
    // ends at 110. The choice with an empty value is skipped, as it names no status. This must run
    // before the columns are moved into the setup.
    for (const auto& choice : orderStatusChoices())
        if (!choice.value.isEmpty())
            columns[kOrderStatusColumn].minPx =
                std::max(columns[kOrderStatusColumn].minPx, DocTable::widthFor(orderStatusLook(choice.value)));
    ListSetup setup = tabListSetup(QStringLiteral("orders"), std::move(columns), counts, Icon::ShoppingCart);
    // The rows are passed by pointer into the response, so the response must outlive the
    // PagedReply. The empty text reads m_statusValue when it is called, so it speaks of the filter
    // in force at that time.
    ListPage<ApiOrgOrdersResponse, ApiOrgOrder>::Look look{
        [](const ApiOrgOrdersResponse& r) {
            // Without a page size the service sent everything: one page.
            return PagedReply<ApiOrgOrder>{r.count, r.per, &r.orders,
                                           r.per > 0 ? std::nullopt : std::optional<std::int64_t>(1)};
        },
        ordersCountLine, [this](const QString& search) { return ordersEmptyText(search, m_statusValue); }, orderRow};
    look.loadingCount = QString();
    look.newKeyWaits = true;
    // The search is the list's key; the status joins it in the query.
    m_list = new ListPage<ApiOrgOrdersResponse, ApiOrgOrder>(
        std::move(setup),
        [this](std::int64_t page, const QString& search) {
            // The status is read at call time, not captured when the list is built, so a changed
            // filter takes effect with the next query.
            return appState().orgOrdersFamily(PageSearchStatus{int(page), search, m_statusValue});
        },
        [] { appState().orgOrdersFamily.invalidateAll(); }, std::move(look));
    useHeaderCells(m_list->table());
    column->addWidget(bodyArea(m_list, this), 1);
}

// Reached from the search field's signal and from the clear button. It leaves the status filter
// alone, so a search narrows the orders within the chosen status.
void CustomerOrdersTab::applySearch(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    m_list->applySearch(text);
}

} // namespace orv::customers
