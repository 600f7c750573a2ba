#pragma once
// The Delivery Notes tab: the list one server page at a time under its status chips, the edit
// panel above it (status, delivery date, shipping method, address and notes), one note in a
// dialog, deleting after a question, and the creation form in place of the list.
#include "models/sales_documents_models.h"
#include "screens/sales/document_tab.h"
#include "widgets/list_page.h"
#include "widgets/success_banner.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class ChipsHeader;
class DateField;
class EditPanel;
class PrimaryButton;
class SecondaryButton;
class StatusChips;

namespace sales {

class DeliveryNoteForm;

class DeliveryNotesTab : public DocumentTabOf<DeliveryNotesListResponse, ApiDeliveryNote> {
    Q_OBJECT
public:
    explicit DeliveryNotesTab(QWidget* parent = nullptr);
    ~DeliveryNotesTab() override;

    void viewNote(const ApiDeliveryNote& note);
    DeliveryNoteForm* form() const;

private:
    QWidget* makeForm() override;
    Json editBody() const override;
    QString fillEdit(const ApiDeliveryNote& item) override;
    Question deleteQuestion(const ApiDeliveryNote& item) const override;

    ChipsHeader* m_header;
    QLabel* m_count;
    StatusChips* m_chips;
    QComboBox* m_editStatus;
    DateField* m_editDate;
    QLineEdit* m_editShipping;
    QLineEdit* m_editAddress;
    QPlainTextEdit* m_editNotes;
};

} // namespace sales
} // namespace orv
