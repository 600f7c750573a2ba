/*
 * Shows a searchable, paged list of customers whose rows each offer one action, setting the login
 * credentials. A search reaches the list through applySearch, either from the search field's
 * signal or at once from the clear button. The list queries customerLoginsFamily and turns each
 * reply into rows, a total and a page count through the functions in its look.
 */
#include "screens/customers/customer_logins_tab.h"

#include "providers/app_state.h"
#include "screens/customers/customer_rows.h"
#include "screens/customers/customer_rules.h"
#include "screens/customers/login_credentials_dialog.h"
#include "screens/customers/tab_parts.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/labels.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv::customers {

CustomerLoginsTab::CustomerLoginsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerLoginsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search customers…"));
    m_search->setObjectName(QStringLiteral("loginsSearch"));
    // Clears at once and cancels a search still waiting in the box.
    m_clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear search"), [this] {
        m_search->setTextSilently(QString());
        applySearch(QString());
    });
    m_clear->setObjectName(QStringLiteral("loginsSearchClear"));
    m_clear->hide();
    // One label serves two places: it sits in the search band and is also handed to the list's
    // setup.
    auto* counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    column->addWidget(searchBand(m_search, m_clear, counts, this));
    connect(m_search, &DebouncedSearchField::searchRequested, this, &CustomerLoginsTab::applySearch);

    ListSetup setup = tabListSetup(QStringLiteral("logins"), loginColumns(), counts, Icon::Key);
    // The reply's rows are passed by pointer, so a PagedReply must not outlive the response it was
    // made from. A reply with pageSize 0 gets a page count of 1; with 50 the count is left open.
    ListPage<ApiCustomerListResponse, ApiCustomer>::Look look{
        [](const ApiCustomerListResponse& r) {
            // Without a page size the service sent everything: one page.
            return PagedReply<ApiCustomer>{r.total, r.pageSize, &r.customers,
                                           r.pageSize > 0 ? std::nullopt : std::optional<std::int64_t>(1)};
        },
        loginsCountLine, loginsEmptyText, loginRow};
    look.loadingCount = QString();
    look.newKeyWaits = true;
    m_list = new ListPage<ApiCustomerListResponse, ApiCustomer>(
        std::move(setup), appState().customerLoginsFamily, std::move(look),
        loginActions([this](const ApiCustomer& c) { openLoginDialog(c); }));
    m_list->table()->setRowHover(true);
    useHeaderCells(m_list->table());
    column->addWidget(bodyArea(m_list, this), 1);
}

// The clear button follows the applied search, not the typing: it appears when the search arrives
// and goes when an empty one does. Needs m_list, which the constructor creates after connecting
// the signal.
void CustomerLoginsTab::applySearch(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    m_list->applySearch(text);
}

// The list's row action ends here. No callback is passed on, so this call does not ask for a
// reload of the list.
LoginCredentialsDialog* CustomerLoginsTab::openLoginDialog(const ApiCustomer& customer)
{
    return LoginCredentialsDialog::open(this, customer);
}

} // namespace orv::customers
