#pragma once
// The Credit Notes tab: the list one server page at a time, the edit panel above it (status and
// notes), deleting after a question, one credit note's detail in place of everything, and the
// creation form in place of the list.
#include "models/sales_documents_models.h"
#include "state/subscription.h"
#include "widgets/success_banner.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedLayout;

namespace orv {

class DocTable;
class EditPanel;
class ListStateView;
class Pager;
class PrimaryButton;
class SecondaryButton;
class StatusToggle;

namespace sales {

class CreditNoteDetailView;
class CreditNoteForm;

class CreditNotesTab : public QWidget {
    Q_OBJECT
public:
    explicit CreditNotesTab(QWidget* parent = nullptr);
    ~CreditNotesTab() override;


    enum class Mode { List, Create, Detail };
    Mode mode() const;

    // Opens a credit note's detail after the current frame, if the tab is still there.
    void viewCreditNote(const QString& id);
    void backToList();
    void startEdit(const ApiCreditNote& note);
    void cancelEdit();
    void submitEdit();
    void openCreate();
    void cancelCreate();
    QCoro::Task<> confirmDelete(ApiCreditNote note);

    QLabel* countLabel() const { return m_count; }
    ListStateView* listState() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    SuccessBanner* successBanner() const { return m_success; }
    EditPanel* editPanel() const { return m_edit; }
    StatusToggle* editStatus() const { return m_editStatus; }
    QPlainTextEdit* editNotes() const { return m_editNotes; }
    std::optional<ApiCreditNote> editing() const { return m_editing; }
    PrimaryButton* createButton() const { return m_createButton; }
    SecondaryButton* cancelButton() const { return m_cancelButton; }
    SecondaryButton* cancelEditButton() const { return m_cancelEditButton; }
    CreditNoteForm* form() const { return m_form; }
    CreditNoteDetailView* detail() const { return m_detail; }
    const std::vector<ApiCreditNote>& shownNotes() const { return m_notes; }

private:
    QCoro::Task<> save(QString id, Json body, std::uint64_t session);
    void watchList(bool on);
    void showList();
    void showHeaderButton();
    void created(CreditNoteForm* form, const QString& text, const std::optional<QString>& id);

    std::optional<ApiCreditNote> m_editing;
    std::uint64_t m_editSession = 0;
    std::vector<ApiCreditNote> m_notes;
    QStackedLayout* m_views;
    QStackedLayout* m_modes;
    QLabel* m_count;
    PrimaryButton* m_createButton;
    SecondaryButton* m_cancelButton;
    SecondaryButton* m_cancelEditButton;
    SuccessBanner* m_success;
    EditPanel* m_edit;
    StatusToggle* m_editStatus;
    QPlainTextEdit* m_editNotes;
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    QScrollArea* m_createArea;
    CreditNoteForm* m_form = nullptr;
    CreditNoteDetailView* m_detail;
    Subscription m_listWatch;
};

} // namespace sales
} // namespace orv
