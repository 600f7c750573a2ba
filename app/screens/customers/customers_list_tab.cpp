/*
 * Shows the customer list with its header, search and row actions, and opens the dialogs that add,
 * edit, delete or give a login. Page and search are kept in the application's state, not in the
 * tab: the search field writes them there, and the list works from the providers. Changes to
 * customers come back the same way, through callbacks that invalidate the providers instead of
 * editing rows in place.
 */
#include "screens/customers/customers_list_tab.h"

#include "providers/app_state.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_rows.h"
#include "screens/customers/customer_rules.h"
#include "screens/customers/login_credentials_dialog.h"
#include "screens/customers/tab_parts.h"
#include "services/api_client.h"
#include "theme/app_theme.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/debounced_search_field.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::customers {

CustomersListTab::CustomersListTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customersListTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Called without a customer, which opens the dialog for a new one.
    m_add = new PrimaryButton(QStringLiteral("Add Customer"), Icon::Add, [this] { showCustomerDialog(); }, true);
    m_add->setObjectName(QStringLiteral("addCustomerButton"));
    column->addWidget(headerBand(QStringLiteral("Customers"), QStringLiteral("Manage your customer database"), m_add,
                                 QStringLiteral("customersListHeading"), this));

    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search by name, email, phone…"));
    m_search->setObjectName(QStringLiteral("customersSearch"));
    // This only empties the box; the search itself follows through searchRequested. The button's
    // visibility goes by the text in the box, so it shows from the first character typed, before
    // any search is applied.
    m_clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear search"), [this] { m_search->clear(); });
    m_clear->setObjectName(QStringLiteral("customersSearchClear"));
    m_clear->hide();
    auto* counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    column->addWidget(searchBand(m_search, m_clear, counts, this));

    // The box's own clear button waits like typing does: it empties the box, and the delay runs.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    // The page goes back to 1 with each search: someone on page 4 may search for a name that fills
    // a single page, and page 4 of that would be empty. The handler uses nothing of the tab, only
    // the shared state.
    connect(m_search, &DebouncedSearchField::searchRequested, this, [](const QString& text) {
        AppState& s = appState();
        s.customersSearchProvider.set(text);
        s.customersPageProvider.set(1);
    });

    ListSetup setup = tabListSetup(QStringLiteral("customers"), listColumns(), counts, Icon::People);
    ListPage<ApiCustomerListResponse, ApiCustomer>::Look look{
        [](const ApiCustomerListResponse& r) {
            // No page count is given here, unlike in the logins tab; the page size stands in for
            // it. A reply without a size counts as 50 a page, so a total of 120 makes 3 pages.
            return PagedReply<ApiCustomer>{r.total, listPageSize(r), &r.customers};
        },
        nullptr, [](const QString&) { return kNoCustomers; }, listRow};
    // This line needs both the rows shown and the total, so it goes here, and the look's slot for
    // a text made from the total alone is left null.
    look.countOfShown = countsLine;
    look.loadingCount = QString();
    look.invitesNow = [] { return true; };
    // The page and search live in the application's state; the query watches both.
    look.newKeyWaits = true;
    // Read from the state at each call, so the list sees the search in force and not the one from
    // when the tab was built.
    look.keyNow = [] { return appState().customersSearchProvider.get(); };
    AppState& s = appState();
    m_list = new ListPage<ApiCustomerListResponse, ApiCustomer>(
        std::move(setup), s.customersListProvider, s.customersPageProvider, std::move(look),
        listActions([this](const ApiCustomer& c) { showCustomerDialog(c); },
                    [this](const ApiCustomer& c) { showLoginDialog(c); },
                    [this](const ApiCustomer& c) { deleteCustomer(c); }));
    m_list->table()->setRowHover(true);
    useHeaderCells(m_list->table());
    auto* addFirst = plainLabel(kAddFirst, theme::font(theme::fontSizeCaption), theme::textMuted);
    addFirst->setObjectName(QStringLiteral("customersAddFirst"));
    // Joins the "No customers found." text when the list is empty, as a plain label and not a
    // button.
    m_list->state()->setEmptyAction(addFirst);
    column->addWidget(bodyArea(m_list, this), 1);
}

// With a customer it edits, with an empty optional it adds. The callback captures nothing, because
// a save can outlast the dialog; capturing the tab could leave it with a dangling pointer.
CustomerDialog* CustomersListTab::showCustomerDialog(std::optional<ApiCustomer> customer)
{
    return CustomerDialog::open(this, std::move(customer), [] { appState().customersListProvider.invalidate(); });
}

LoginCredentialsDialog* CustomersListTab::showLoginDialog(const ApiCustomer& customer)
{
    return LoginCredentialsDialog::open(this, customer);
}

// The customer is taken by value, since a coroutine keeps its own copy of such a parameter while a
// reference to a list row could dangle once it is suspended. The row action starts this and does
// not wait for it.
QCoro::Task<> CustomersListTab::deleteCustomer(ApiCustomer customer)
{
    DeleteRequest request;
    request.title = kDeleteTitle;
    request.sentence = deleteQuestion(customer.name);
    request.prefix = kCustomersPath;
    request.id = customer.id;
    request.deletedMessage = deletedMessage(customer.name);
    request.serviceMessageAlone = true;
    // The callback drops allCustomersProvider as well as this tab's list, so a deleted customer
    // does not linger in either. It captures nothing and so does not depend on the tab.
    QCoro::Task<bool> flow = deleteWithConfirmation(this, std::move(request), [] {
        AppState& s = appState();
        s.customersListProvider.invalidate();
        s.allCustomersProvider.invalidate();
    });
    // The result is not used here; awaiting the flow just keeps this coroutine going until it
    // ends.
    co_await std::move(flow);
}

} // namespace orv::customers
