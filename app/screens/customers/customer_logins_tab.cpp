#include "screens/customers/customer_logins_tab.h"

#include "providers/app_state.h"
#include "screens/customers/customer_rows.h"
#include "screens/customers/customer_rules.h"
#include "screens/customers/login_credentials_dialog.h"
#include "screens/customers/tab_parts.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

using namespace customers;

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
        setKey(PageSearch{1, QString()});
    });
    m_clear->setObjectName(QStringLiteral("loginsSearchClear"));
    m_clear->hide();
    m_counts = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted);
    m_counts->setObjectName(QStringLiteral("loginsCounts"));
    column->addWidget(searchBand(m_search, m_clear, m_counts, this));
    connect(m_search, &DebouncedSearchField::searchRequested, this,
            [this](const QString& text) { setKey(PageSearch{1, text}); });

    m_table = new DocTable(loginColumns());
    m_table->setObjectName(QStringLiteral("loginsTable"));
    m_table->setRowHover(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int) {
        if (row >= 0 && row < int(m_customers.size()))
            openLoginDialog(m_customers[std::size_t(row)]);
    });
    m_pager = new Pager(Pager::Form::CentredPageOf);
    m_pager->setObjectName(QStringLiteral("loginsPager"));
    connect(m_pager, &Pager::pageRequested, this,
            [this](std::int64_t page) { setKey(PageSearch{int(page), m_key.search}); });
    m_state = new ListStateView(tableWithPager(m_table, m_pager));
    m_state->setObjectName(QStringLiteral("loginsState"));
    m_state->setFailureIcon(Icon::CloudOff);
    m_state->setEmptyIcon(Icon::Key);
    connect(m_state, &ListStateView::retryRequested, this, [] { appState().customerLoginsFamily.invalidateAll(); });
    column->addWidget(bodyArea(m_state, this), 1);

    setKey(PageSearch{});
}

void CustomerLoginsTab::setKey(PageSearch key)
{
    if (m_list.isActive() && key == m_key)
        return;
    m_key = std::move(key);
    m_clear->setVisible(!m_key.search.isEmpty());
    m_list = appState().customerLoginsFamily(m_key).subscribe([this] { render(); });
    render();
}

void CustomerLoginsTab::render()
{
    const auto& value = appState().customerLoginsFamily(m_key).get();
    if (!customers::settleLoading(value.isLoading(), m_key, m_shownKey, m_state, m_counts))
        return;
    if (value.hasError()) {
        m_counts->clear();
        m_customers.clear();
        m_state->showError(value.errorMessage());
        return;
    }
    const ApiCustomerListResponse& reply = value.value();
    const std::int64_t pages = pageCount(reply.total, reply.pageSize);
    if (const auto back = pageAfterEmptyReply(m_key.page, std::int64_t(reply.customers.size()), pages)) {
        setKey(PageSearch{int(*back), m_key.search});
        return;
    }
    m_customers = reply.customers;
    m_counts->setText(loginsCountLine(reply.total));
    if (m_customers.empty()) {
        m_state->showEmpty(loginsEmptyText(m_key.search));
        return;
    }
    m_table->setRows(loginRows(m_customers));
    m_pager->setPages(m_key.page, reply.pageSize > 0 ? pages : 1);
    m_state->showContent();
}

LoginCredentialsDialog* CustomerLoginsTab::openLoginDialog(const ApiCustomer& customer)
{
    return LoginCredentialsDialog::open(this, customer);
}

} // namespace orv
