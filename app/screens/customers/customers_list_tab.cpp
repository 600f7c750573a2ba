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

namespace orv {

using namespace customers;

CustomersListTab::CustomersListTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customersListTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_add = new PrimaryButton(QStringLiteral("Add Customer"), Icon::Add, [this] { showCustomerDialog(); }, true);
    m_add->setObjectName(QStringLiteral("addCustomerButton"));
    column->addWidget(headerBand(QStringLiteral("Customers"), QStringLiteral("Manage your customer database"), m_add,
                                 QStringLiteral("customersListHeading"), this));

    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search by name, email, phone…"));
    m_search->setObjectName(QStringLiteral("customersSearch"));
    m_clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear search"), [this] { m_search->clear(); });
    m_clear->setObjectName(QStringLiteral("customersSearchClear"));
    m_clear->hide();
    m_counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    m_counts->setObjectName(QStringLiteral("customersCounts"));
    column->addWidget(searchBand(m_search, m_clear, m_counts, this));

    // The box's own clear button waits like typing does: it empties the box, and the delay runs.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_search, &DebouncedSearchField::searchRequested, this, [](const QString& text) {
        AppState& s = appState();
        s.customersSearchProvider.set(text);
        s.customersPageProvider.set(1);
    });

    m_table = new DocTable(listColumns());
    m_table->setObjectName(QStringLiteral("customersTable"));
    m_table->setRowHover(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int icon) { onRowAction(row, icon); });
    m_pager = new Pager(Pager::Form::CentredPageOf);
    m_pager->setObjectName(QStringLiteral("customersPager"));
    connect(m_pager, &Pager::pageRequested, this, [](std::int64_t page) { appState().customersPageProvider.set(int(page)); });
    m_state = new ListStateView(tableWithPager(m_table, m_pager));
    m_state->setObjectName(QStringLiteral("customersState"));
    m_state->setFailureIcon(Icon::CloudOff);
    m_state->setEmptyIcon(Icon::People);
    auto* addFirst = plainLabel(kAddFirst, theme::font(theme::fontSizeCaption), theme::textMuted);
    addFirst->setObjectName(QStringLiteral("customersAddFirst"));
    m_state->setEmptyAction(addFirst);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().customersListProvider.invalidate(); });
    column->addWidget(bodyArea(m_state, this), 1);

    m_list = appState().customersListProvider.subscribe([this] { render(); });
    render();
}

CustomersListTab::Key CustomersListTab::currentKey() const
{
    const AppState& s = appState();
    return Key{s.customersPageProvider.get(), s.customersSearchProvider.get()};
}

void CustomersListTab::render()
{
    const auto& value = appState().customersListProvider.get();
    const Key key = currentKey();
    if (!customers::settleLoading(value.isLoading(), key, m_shownKey, m_state, m_counts))
        return;
    if (value.hasError()) {
        m_counts->clear();
        m_customers.clear();
        m_state->showError(value.errorMessage());
        return;
    }
    const ApiCustomerListResponse& reply = value.value();
    const std::int64_t pages = pageCount(reply.total, listPageSize(reply));
    if (const auto back = pageAfterEmptyReply(key.page, std::int64_t(reply.customers.size()), pages)) {
        appState().customersPageProvider.set(int(*back));
        return;
    }
    m_customers = reply.customers;
    m_counts->setText(countsLine(std::int64_t(m_customers.size()), reply.total));
    if (m_customers.empty()) {
        m_state->showEmpty(kNoCustomers, true);
        return;
    }
    m_table->setRows(listRows(m_customers));
    m_pager->setPages(key.page, pages);
    m_state->showContent();
}

void CustomersListTab::onRowAction(int row, int action)
{
    if (row < 0 || row >= int(m_customers.size()))
        return;
    const ApiCustomer customer = m_customers[std::size_t(row)];
    switch (action) {
    case ViewAction:
    case EditAction:
        showCustomerDialog(customer);
        break;
    case CredentialsAction:
        showLoginDialog(customer);
        break;
    case DeleteAction:
        deleteCustomer(customer);
        break;
    default:
        break;
    }
}

CustomerDialog* CustomersListTab::showCustomerDialog(std::optional<ApiCustomer> customer)
{
    return CustomerDialog::open(this, std::move(customer), [] { appState().customersListProvider.invalidate(); });
}

LoginCredentialsDialog* CustomersListTab::showLoginDialog(const ApiCustomer& customer)
{
    return LoginCredentialsDialog::open(this, customer);
}

QCoro::Task<> CustomersListTab::deleteCustomer(ApiCustomer customer)
{
    DeleteRequest request;
    request.title = kDeleteTitle;
    request.sentence = deleteQuestion(customer.name);
    request.prefix = kCustomersPath;
    request.id = customer.id;
    request.deletedMessage = deletedMessage(customer.name);
    request.serviceMessageAlone = true;
    QCoro::Task<bool> flow = deleteWithConfirmation(this, std::move(request), [] {
        AppState& s = appState();
        s.customersListProvider.invalidate();
        s.allCustomersProvider.invalidate();
    });
    co_await std::move(flow);
}

} // namespace orv
