/*
 * Shows the sales list and one sale's detail as two views of a stack, 0 for the list and 1 for the
 * detail. Search text and page number live in the app state and drive the list query, while the
 * status filter is a member that narrows the rows already loaded. Opening a detail pauses the list
 * before switching views, and going back switches first and then resumes it. Pause and resume must
 * stay paired, or the list would remain without its query.
 */
#include "screens/sales/invoices_tab.h"

#include "providers/app_state.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sale_detail_view.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/labels.h"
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

    auto* head = new QWidget(m_listView);
    auto* header = new QHBoxLayout(head);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = plainLabel(QStringLiteral("Invoices"), theme::font(theme::fontSizeTitle + 2, QFont::Bold),
                               theme::onSurface, head);
    heading->setObjectName(QStringLiteral("invoicesHeading"));
    titles->addWidget(heading);
    auto* count = plainLabel(QStringLiteral("Loading…"), theme::font(theme::fontSizeCaption), theme::textMuted, head);
    titles->addWidget(count);
    header->addLayout(titles, 1);

    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search invoices…"), head);
    m_search->setObjectName(QStringLiteral("invoicesSearch"));
    m_search->setFixedWidth(220);
    // The search in force, without starting the timer or changing the page.
    m_search->setTextSilently(appState().salesSearchProvider.get());
    // Connected after the stored search text is put in, so restoring it does not reach applySearch
    // and send the page back to 1.
    connect(m_search, &DebouncedSearchField::searchRequested, this, &InvoicesTab::applySearch);
    header->addWidget(m_search, 0, Qt::AlignVCenter);

    m_filter = new QComboBox(head);
    m_filter->setObjectName(QStringLiteral("invoicesStatusFilter"));
    m_filter->setAccessibleName(QStringLiteral("Status"));
    m_filter->setFixedWidth(148);
    // Each value travels as item data and is read back when the index changes. Filling the empty
    // box already moves its index from -1 to 0, so this must come before the connection below,
    // whose handler uses m_list.
    for (const StatusChoice& choice : invoiceStatusChoices())
        m_filter->addItem(choice.label, choice.value);
    header->addWidget(m_filter, 0, Qt::AlignVCenter);

    ListSetup setup;
    setup.name = QStringLiteral("invoices");
    setup.columns = invoiceColumns();
    // The list page receives the ready-made heading and its count label, which reads "Loading…"
    // until it is given a count.
    setup.header = head;
    setup.headingCount = count;
    setup.pagerForm = Pager::Form::PageOf;
    setup.contentMargins = {};
    setup.gapUnderPager = 0;
    setup.spacing = 16;
    // The reply is handed over as its total, its page size and a pointer to its sales, so the
    // pointer holds only as long as the reply does. The total is the server's figure: the status
    // filter does not lower it.
    ListPage<SalesListResponse, ApiSale>::Look look{
        [](const SalesListResponse& r) { return PagedReply<ApiSale>{r.total, r.pageSize, &r.sales}; },
        invoiceCountLine, [](const QString&) { return kEmpty; }, invoiceRow, false,
        [](const QString& message) { return QStringLiteral("Failed to load invoices: ") + message; }};
    look.failedCount = QStringLiteral("Error loading");
    look.rowsWhileReloading = false;
    // Reads m_statusFilter at the time of the call, so after a new choice a refresh of the list is
    // enough and no request has to be set up here.
    look.keeps = [this](const ApiSale& sale) { return hasStatus(sale, m_statusFilter); };
    AppState& s = appState();
    // The list query watches the page itself: a new page always arrives as a new list value, and
    // the page is read then, so a reply is never shown under another page's number. Only the eye
    // does something; the verified mark and the printer have no action.
    m_list = new ListPage<SalesListResponse, ApiSale>(
        std::move(setup), s.salesListProvider, s.salesPageProvider, std::move(look),
        {{Icon::Verified, QColor(0x25, 0x63, 0xEB), QStringLiteral("eTIMS"), nullptr},
         {Icon::Visibility, theme::textMuted, QStringLiteral("View"), [this](const ApiSale& sale) { viewInvoice(sale.id); }},
         {Icon::Print, theme::textMuted, QStringLiteral("Print"), nullptr}},
        m_listView);
    column->addWidget(m_list, 1);
    // An index below 0 means nothing is selected and gives an empty filter, which lets every
    // status through.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_statusFilter = index < 0 ? QString() : m_filter->itemData(index).toString();
        m_list->refresh();
    });
    // Added first, so it is index 0; the detail page below becomes index 1. viewInvoice,
    // backToList and isDetailOpen rely on that order.
    m_views->addWidget(m_listView);

    m_detail = new SaleDetailView(this);
    auto* detailPage = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(detailPage);
    detailColumn->setContentsMargins(24, 20, 24, 0);
    detailColumn->addWidget(m_detail);
    m_views->addWidget(detailPage);
    connect(m_detail, &SaleDetailView::backRequested, this, &InvoicesTab::backToList);
}

// The page goes back to 1 because a page number from the old search, say 7, may not exist in the
// new result.
void InvoicesTab::applySearch(const QString& text)
{
    appState().salesSearchProvider.set(text);
    appState().salesPageProvider.set(1);
}

std::vector<QString> InvoicesTab::shownIds() const
{
    std::vector<QString> ids;
    for (const ApiSale& sale : m_list->rows())
        ids.push_back(sale.id);
    return ids;
}

void InvoicesTab::viewInvoice(const QString& id)
{
    QPointer<InvoicesTab> self(this);
    // The zero timer lets the click on the row finish before the list it came from is paused. The
    // id is captured by value, since the caller passes a reference into a sale that may be gone by
    // then.
    QTimer::singleShot(0, this, [self, id] {
        // The tab can be hidden between the click and this call; the detail is then not opened and
        // the list keeps running.
        if (!self || !self->isVisible())
            return;
        // The list query is released while the detail is open; going back fetches the page anew.
        self->m_list->pause();
        self->m_views->setCurrentIndex(1);
        self->m_detail->open(id);
    });
}

void InvoicesTab::backToList()
{
    // Resuming starts the list query again, which viewInvoice had paused.
    m_views->setCurrentIndex(0);
    m_list->resume();
}

bool InvoicesTab::isDetailOpen() const { return m_views->currentIndex() == 1; }

} // namespace orv::sales
