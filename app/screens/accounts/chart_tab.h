#pragma once
// The chart of accounts: the accounts twenty to a page under a server-side search, one card per
// account (at most one expanded), and the form that adds or edits one above the list. The full
// account list is watched all the time: it names the parents and fills the form's parent list.
#include "core/json.h"
#include "models/accounting_models.h"
#include "state/query.h"
#include "state/subscription.h"
#include "widgets/form_session.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace orv {

class CardBox;
class ListStateView;
class Pager;
class SearchStrip;
class TextButton;

namespace accounts {

class AccountCard;
class AccountForm;
class AccountList;

class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent = nullptr);
    ~ChartTab() override;

    std::int64_t page() const { return m_page; }
    QString query() const { return m_query; }
    void setPage(std::int64_t page);
    void applySearch(const QString& text);

    void openAdd();
    void openEdit(const ApiChartAccount& account);
    void closeForm();
    void save();
    QCoro::Task<> deleteAccount(ApiChartAccount account);
    void toggle(const QString& id);

    bool isFormOpen() const { return m_session.isOpen(); }
    std::optional<QString> expandedId() const { return m_expanded; }
    enum class SlotState { Form, Loading, Error };
    SlotState slotState() const;

    SearchStrip* strip() const { return m_strip; }
    AccountForm* form() const { return m_form; }
    TextButton* accountsRetry() const { return m_accountsRetry; }
    TextButton* accountsCancel() const { return m_accountsCancel; }
    QString accountsErrorText() const;
    ListStateView* body() const { return m_body; }
    Pager* pager() const { return m_pager; }
    // The accounts of the page, in the order of their cards.
    std::vector<ApiChartAccount> shownAccounts() const;
    // The expanded card, or null.
    AccountCard* expandedCard() const;

private:
    void watch();
    void refresh();
    void refreshFormSlot();
    QCoro::Task<> send(QPointer<ChartTab> tab, QPointer<QWidget> window, std::uint64_t session, std::optional<QString> id,
                       Json body);

    std::int64_t m_page = 1;
    QString m_query;
    std::optional<QString> m_expanded;
    FormSession m_session;
    SearchStrip* m_strip;
    CardBox* m_formCard;
    QStackedLayout* m_slotStack;
    AccountForm* m_form;
    QWidget* m_slotLoading;
    QWidget* m_slotError;
    QLabel* m_accountsError;
    TextButton* m_accountsRetry;
    TextButton* m_accountsCancel;
    AccountList* m_cards;
    ListStateView* m_body;
    Pager* m_pager;
    std::optional<Query<ApiChartAccountsResponse>> m_list;
    Subscription m_listWatch;
    Subscription m_allWatch;
};

} // namespace accounts
} // namespace orv
