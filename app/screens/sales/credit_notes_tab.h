#pragma once
// The Credit Notes tab: the document tab over the credit-note descriptor (the list, the edit panel
// of status and notes, the creation form), with one credit note's detail in place of everything.
#include "models/sales_documents_models.h"
#include "screens/sales/document_tab.h"

namespace orv::sales {

class CreditNoteDetailView;
class CreditNoteForm;

class CreditNotesTab : public DocumentTabOf<CreditNotesListResponse, ApiCreditNote, CreditNoteForm> {
    Q_OBJECT
public:
    explicit CreditNotesTab(QWidget* parent = nullptr);

    enum class Mode { List, Create, Detail };
    Mode mode() const;

    // Opens a credit note's detail after the current frame, if the tab is still there.
    void viewCreditNote(const QString& id);
    void backToList();

    CreditNoteDetailView* detail() const { return m_detail; }

private:
    CreditNoteDetailView* m_detail;
};

} // namespace orv::sales
