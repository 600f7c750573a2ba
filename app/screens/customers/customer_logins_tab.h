#pragma once
// The customers' logins: its own paged, searchable list of customers, each with a key that opens
// the credentials dialog. Page and search belong to the tab and start afresh with it.
#include "models/catalogue_models.h"
#include "providers/query_args.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace orv {

class DebouncedSearchField;
class DocTable;
class ListStateView;
class LoginCredentialsDialog;
class Pager;
class TapButton;

class CustomerLoginsTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomerLoginsTab(QWidget* parent = nullptr);

    DebouncedSearchField* searchField() const { return m_search; }
    TapButton* clearButton() const { return m_clear; }
    QLabel* countsLabel() const { return m_counts; }
    ListStateView* stateView() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    PageSearch key() const { return m_key; }
    const std::vector<ApiCustomer>& shownCustomers() const { return m_customers; }

    LoginCredentialsDialog* openLoginDialog(const ApiCustomer& customer);

private:
    void setKey(PageSearch key);
    void render();

    DebouncedSearchField* m_search;
    TapButton* m_clear;
    QLabel* m_counts;
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    PageSearch m_key;
    std::optional<PageSearch> m_shownKey;
    std::vector<ApiCustomer> m_customers;
    Subscription m_list;
};

} // namespace orv
