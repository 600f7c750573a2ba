#pragma once
// The Credit Notes tab: the list one server page at a time, the edit panel above it (status and
// notes), deleting after a question, one credit note's detail in place of everything, and the
// creation form in place of the list.
#include "models/sales_documents_models.h"
#include "screens/sales/document_tab.h"
#include "widgets/list_page.h"
#include "widgets/success_banner.h"

#include <QCoro/QCoroTask>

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

class CreditNotesTab : public DocumentTabOf<CreditNotesListResponse, ApiCreditNote> {
    Q_OBJECT
public:
    explicit CreditNotesTab(QWidget* parent = nullptr);
    ~CreditNotesTab() override;

    enum class Mode { List, Create, Detail };
    Mode mode() const;

    // Opens a credit note's detail after the current frame, if the tab is still there.
    void viewCreditNote(const QString& id);
    void backToList();

    CreditNoteForm* form() const;
    CreditNoteDetailView* detail() const { return m_detail; }

private:
    QWidget* makeForm() override;
    Json editBody() const override;
    QString fillEdit(const ApiCreditNote& item) override;
    Question deleteQuestion(const ApiCreditNote& item) const override;

    QStackedLayout* m_views;
    QLabel* m_count;
    StatusToggle* m_editStatus;
    QPlainTextEdit* m_editNotes;
    CreditNoteDetailView* m_detail;
};

} // namespace sales
} // namespace orv
