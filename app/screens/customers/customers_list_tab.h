#pragma once
// The customer list: a server-paged, searchable table of the organisation's customers with
// actions to view or edit one, give it a login and delete it. Its page and search live in the
// application's state, so they outlive the tab; the search box starts empty each time.
#include "models/catalogue_models.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace orv {

class CustomerDialog;
class DebouncedSearchField;
class DocTable;
class ListStateView;
class LoginCredentialsDialog;
class Pager;
class PrimaryButton;
class TapButton;

class CustomersListTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomersListTab(QWidget* parent = nullptr);

    DebouncedSearchField* searchField() const { return m_search; }
    TapButton* clearButton() const { return m_clear; }
    QLabel* countsLabel() const { return m_counts; }
    ListStateView* stateView() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    PrimaryButton* addButton() const { return m_add; }
    const std::vector<ApiCustomer>& shownCustomers() const { return m_customers; }

    CustomerDialog* showCustomerDialog(std::optional<ApiCustomer> customer = std::nullopt);
    LoginCredentialsDialog* showLoginDialog(const ApiCustomer& customer);
    QCoro::Task<> deleteCustomer(ApiCustomer customer);

private:
    struct Key {
        int page = 1;
        QString search;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;
    void render();
    void onRowAction(int row, int action);

    DebouncedSearchField* m_search;
    TapButton* m_clear;
    QLabel* m_counts;
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    PrimaryButton* m_add;
    std::vector<ApiCustomer> m_customers;
    std::optional<Key> m_shownKey; // the page and search of what is on screen
    Subscription m_list;
};

} // namespace orv
