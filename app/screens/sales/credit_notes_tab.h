#pragma once
// The Credit Notes tab: the list one server page at a time, the edit panel above it (status and
// notes), deleting after a question, one credit note's detail in place of everything, and the
// creation form in place of the list.
#include "models/sales_documents_models.h"
#include "widgets/list_page.h"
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

class EditPanel;
class PrimaryButton;
class SecondaryButton;
class StatusToggle;

namespace sales {

class CreditNoteDetailView;
class CreditNoteForm;
class DocumentModes;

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

    std::optional<ApiCreditNote> editing() const { return m_editing; }
    CreditNoteForm* form() const;
    CreditNoteDetailView* detail() const { return m_detail; }
    const std::vector<ApiCreditNote>& shownNotes() const { return m_list->rows(); }

private:
    std::optional<ApiCreditNote> m_editing;
    DocumentModes* m_doc;
    QStackedLayout* m_views;
    QLabel* m_count;
    StatusToggle* m_editStatus;
    QPlainTextEdit* m_editNotes;
    ListPage<CreditNotesListResponse, ApiCreditNote>* m_list;
    CreditNoteDetailView* m_detail;
};

} // namespace sales
} // namespace orv
