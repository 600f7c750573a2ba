#pragma once
// The journal entries tab: the entries twenty to a page under a status filter, the new-entry
// form between the tool row and the list while it is open, and each entry's detail in a dialog.
// The account list is watched all the time, so the form has it at hand when it opens.
#include "models/accounting_models.h"
#include "screens/accounts/accounts_form_slot.h"
#include "state/subscription.h"
#include "widgets/list_page.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QComboBox;
class QScrollArea;

namespace orv {

class CardBox;
class PrimaryButton;

namespace accounts {

class JournalEntryDialog;
class NewEntryForm;

class JournalEntriesTab : public QWidget {
    Q_OBJECT
public:
    explicit JournalEntriesTab(QWidget* parent = nullptr);
    ~JournalEntriesTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString statusFilter() const { return m_list->search(); }
    void setPage(std::int64_t page);
    // Sets the filter and goes back to page 1.
    void setStatusFilter(const QString& status);

    void openNewForm();
    void closeForm();
    bool isFormOpen() const { return m_formOpen; }
    JournalEntryDialog* viewEntry(const ApiJournalEntry& entry);

    NewEntryForm* form() const { return m_form; }
    // What the form slot shows: the form, a spinner, or the account list's failure.
    using SlotState = AccountsFormSlot::State;
    SlotState slotState() const;
    const std::vector<ApiJournalEntry>& shownEntries() const { return m_list->rows(); }

    static constexpr int kListMinHeight = 130;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitFormArea();

    bool m_formOpen = false;
    ListPage<ApiJournalEntriesResponse, ApiJournalEntry>* m_list;
    QComboBox* m_statusBox;
    PrimaryButton* m_newEntry;
    QScrollArea* m_formArea;
    CardBox* m_formCard;
    NewEntryForm* m_form;
    AccountsFormSlot* m_formSlot;
    Subscription m_accountsWatch;
};

} // namespace accounts
} // namespace orv
