#pragma once
// The customer list: a server-paged, searchable table of the organisation's customers with
// actions to view or edit one, give it a login and delete it. Its page and search live in the
// application's state, so they outlive the tab; the search box starts empty each time.
#include "models/catalogue_models.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

class DebouncedSearchField;
class PrimaryButton;
class TapButton;

namespace customers {

class CustomerDialog;
class LoginCredentialsDialog;

class CustomersListTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomersListTab(QWidget* parent = nullptr);

    const std::vector<ApiCustomer>& shownCustomers() const { return m_list->rows(); }

    CustomerDialog* showCustomerDialog(std::optional<ApiCustomer> customer = std::nullopt);
    LoginCredentialsDialog* showLoginDialog(const ApiCustomer& customer);
    QCoro::Task<> deleteCustomer(ApiCustomer customer);

private:
    DebouncedSearchField* m_search;
    TapButton* m_clear;
    PrimaryButton* m_add;
    ListPage<ApiCustomerListResponse, ApiCustomer>* m_list;
};

} // namespace customers
} // namespace orv
