#pragma once
// The chart of accounts: the accounts twenty to a page under a server-side search, one card per
// account (at most one expanded), and the form that adds or edits one above the list. The full
// account list is watched all the time: it names the parents and fills the form's parent list.
#include "core/json.h"
#include "models/accounting_models.h"
#include "state/subscription.h"
#include "widgets/form_session.h"
#include "screens/accounts/accounts_form_slot.h"
#include "widgets/list_paging.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace orv {

class CardBox;
class SearchStrip;

namespace accounts {

class AccountCard;
class AccountForm;
class AccountList;

class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent = nullptr);
    ~ChartTab() override;

    // A search goes back to page 1.
    void applySearch(const QString& text);

    void openAdd();
    void openEdit(const ApiChartAccount& account);
    void closeForm();
    void save();
    QCoro::Task<> deleteAccount(ApiChartAccount account);
    void toggle(const QString& id);

    bool isFormOpen() const { return m_session.isOpen(); }
    std::optional<QString> expandedId() const { return m_expanded; }
    using SlotState = AccountsFormSlot::State;
    SlotState slotState() const;

    // The accounts of the page, in the order of their cards.
    std::vector<ApiChartAccount> shownAccounts() const;
    // The expanded card, or null.
    AccountCard* expandedCard() const;

protected:
    // Out of sight the page of cards and its query go (a page may hold thousands), and the full
    // list too unless the form needs it; back in sight they are fetched anew.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchAll();
    void refresh();
    void showCards(const std::vector<ApiChartAccount>& shown);
    QCoro::Task<> send(QPointer<ChartTab> tab, QPointer<QWidget> window, std::uint64_t session, std::optional<QString> id,
                       Json body);

    std::optional<QString> m_expanded;
    FormSession m_session;
    SearchStrip* m_strip;
    CardBox* m_formCard;
    AccountForm* m_form;
    AccountsFormSlot* m_formSlot;
    AccountList* m_cards;
    std::unique_ptr<ListPaging<ApiChartAccountsResponse, ApiChartAccount>> m_paging;
    Subscription m_allWatch;
    bool m_released = false;
};

} // namespace accounts
} // namespace orv
