#include "screens/sales/invoices_tab.h"

#include "providers/app_state.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sale_detail_view.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::sales {

InvoicesTab::InvoicesTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicesTab"));
    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);

    m_listView = new QWidget(this);
    auto* column = new QVBoxLayout(m_listView);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = plainLabel(QStringLiteral("Invoices"), theme::font(theme::fontSizeTitle + 2, QFont::Bold),
                               theme::onSurface, m_listView);
    heading->setObjectName(QStringLiteral("invoicesHeading"));
    titles->addWidget(heading);
    m_count = plainLabel(QStringLiteral("Loading…"), theme::font(theme::fontSizeCaption), theme::textMuted, m_listView);
    m_count->setObjectName(QStringLiteral("invoicesCount"));
    titles->addWidget(m_count);
    header->addLayout(titles, 1);

    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search invoices…"), m_listView);
    m_search->setObjectName(QStringLiteral("invoicesSearch"));
    m_search->setFixedWidth(220);
    // The search in force, without starting the timer or changing the page.
    m_search->setTextSilently(appState().salesSearchProvider.get());
    connect(m_search, &DebouncedSearchField::searchRequested, this, &InvoicesTab::applySearch);
    header->addWidget(m_search, 0, Qt::AlignVCenter);

    m_filter = new QComboBox(m_listView);
    m_filter->setObjectName(QStringLiteral("invoicesStatusFilter"));
    m_filter->setFixedWidth(148);
    for (const StatusChoice& choice : invoiceStatusChoices())
        m_filter->addItem(choice.label, choice.value);
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_statusFilter = index < 0 ? QString() : m_filter->itemData(index).toString();
        showList();
    });
    header->addWidget(m_filter, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* content = new QWidget(m_listView);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable(invoiceColumns(), content);
    m_table->setObjectName(QStringLiteral("invoicesTable"));
    contentColumn->addWidget(m_table, 1);
    m_pager = new Pager(content);
    contentColumn->addWidget(m_pager);
    connect(m_pager, &Pager::pageRequested, this, [](std::int64_t page) { appState().salesPageProvider.set(int(page)); });
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int column, int icon) {
        // Only the eye does something; the verified mark and the printer have no action.
        if (column == kActionsColumn && icon == kViewIcon && row >= 0 && row < int(m_shownIds.size()))
            viewInvoice(m_shownIds[std::size_t(row)]);
    });

    m_state = new ListStateView(content, m_listView);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().salesListProvider.invalidate(); });
    column->addWidget(m_state, 1);
    m_views->addWidget(m_listView);

    m_detail = new SaleDetailView(this);
    auto* detailPage = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(detailPage);
    detailColumn->setContentsMargins(24, 20, 24, 0);
    detailColumn->addWidget(m_detail);
    m_views->addWidget(detailPage);
    connect(m_detail, &SaleDetailView::backRequested, this, &InvoicesTab::backToList);

    watchList(true);
    showList();
}

void InvoicesTab::watchList(bool on)
{
    if (!on) {
        m_listWatch = {};
        return;
    }
    // The list query watches the page itself: a new page always arrives as a new list value, and
    // the page is read then, so a reply is never shown under another page's number.
    m_listWatch = appState().salesListProvider.subscribe([this] { showList(); });
}

void InvoicesTab::applySearch(const QString& text)
{
    appState().salesSearchProvider.set(text);
    appState().salesPageProvider.set(1);
}

void InvoicesTab::showList()
{
    if (isDetailOpen())
        return;
    AppState& state = appState();
    const AsyncValue<SalesListResponse>& value = state.salesListProvider.get();
    if (value.isLoading()) {
        m_count->setText(QStringLiteral("Loading…"));
        m_state->showLoading();
        return;
    }
    if (value.hasError()) {
        m_count->setText(QStringLiteral("Error loading"));
        m_state->showError(QStringLiteral("Failed to load invoices: ") + errorMessage(value.error()));
        return;
    }
    const SalesListResponse& reply = value.value();
    const std::int64_t page = state.salesPageProvider.get();
    const std::int64_t pages = pageCount(reply.total, reply.pageSize);
    // A page past the last (rows deleted meanwhile) steps back instead of showing nothing.
    if (const auto back = pageAfterEmptyReply(page, std::int64_t(reply.sales.size()), pages)) {
        QTimer::singleShot(0, this, [target = *back] { appState().salesPageProvider.set(int(target)); });
        m_state->showLoading();
        return;
    }
    m_count->setText(invoiceCountLine(reply.total));
    const std::vector<ApiSale> shown = filterByStatus(reply.sales, m_statusFilter);
    m_shownIds.clear();
    std::vector<DocRow> rows;
    rows.reserve(shown.size());
    for (const ApiSale& sale : shown) {
        m_shownIds.push_back(sale.id);
        rows.push_back(invoiceRow(sale));
    }
    m_table->setRows(std::move(rows));
    m_pager->setPages(page, pages);
    if (shown.empty())
        m_state->showEmpty(kEmpty);
    else
        m_state->showContent();
}

void InvoicesTab::viewInvoice(const QString& id)
{
    QPointer<InvoicesTab> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (!self || !self->isVisible())
            return;
        // The list query is released while the detail is open; going back fetches the page anew.
        self->watchList(false);
        self->m_views->setCurrentIndex(1);
        self->m_detail->open(id);
    });
}

void InvoicesTab::backToList()
{
    m_views->setCurrentIndex(0);
    watchList(true);
    showList();
}

bool InvoicesTab::isDetailOpen() const { return m_views->currentIndex() == 1; }

} // namespace orv::sales
