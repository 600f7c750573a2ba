#pragma once
// The customers' logins: its own paged, searchable list of customers, each with a key that opens
// the credentials dialog. Page and search belong to the tab and start afresh with it.
#include "models/catalogue_models.h"
#include "providers/query_args.h"
#include "widgets/list_page.h"

#include <QWidget>

#include <vector>

namespace orv {

class DebouncedSearchField;
class TapButton;

namespace customers {

class LoginCredentialsDialog;

class CustomerLoginsTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomerLoginsTab(QWidget* parent = nullptr);

    PageSearch key() const { return PageSearch{int(m_list->page()), m_list->search()}; }
    const std::vector<ApiCustomer>& shownCustomers() const { return m_list->rows(); }

    LoginCredentialsDialog* openLoginDialog(const ApiCustomer& customer);

private:
    void applySearch(const QString& text);

    DebouncedSearchField* m_search;
    TapButton* m_clear;
    ListPage<ApiCustomerListResponse, ApiCustomer>* m_list;
};

} // namespace customers
} // namespace orv
