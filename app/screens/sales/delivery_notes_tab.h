#pragma once
// The Delivery Notes tab: the list one server page at a time under its status chips, the edit
// panel above it (status, delivery date, shipping method, address and notes), one note in a
// dialog, deleting after a question, and the creation form in place of the list.
#include "models/sales_documents_models.h"
#include "widgets/list_page.h"
#include "widgets/success_banner.h"

#include <QCoro/QCoroTask>
#include <QWidget>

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
class DocumentModes;

class DeliveryNotesTab : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryNotesTab(QWidget* parent = nullptr);
    ~DeliveryNotesTab() override;


    void viewNote(const ApiDeliveryNote& note);
    void startEdit(const ApiDeliveryNote& note);
    void cancelEdit();
    void submitEdit();
    QCoro::Task<> confirmDelete(ApiDeliveryNote note);
    // The status the edit panel will send.
    QString editStatus() const;
    void openCreate();
    void cancelCreate();
    DeliveryNoteForm* form() const;

    const std::optional<ApiDeliveryNote>& editing() const { return m_editing; }
    const std::vector<ApiDeliveryNote>& shownNotes() const { return m_list->rows(); }

private:
    std::optional<ApiDeliveryNote> m_editing;
    DocumentModes* m_doc;
    ChipsHeader* m_header;
    QLabel* m_count;
    StatusChips* m_chips;
    QComboBox* m_editStatus;
    DateField* m_editDate;
    QLineEdit* m_editShipping;
    QLineEdit* m_editAddress;
    QPlainTextEdit* m_editNotes;
    ListPage<DeliveryNotesListResponse, ApiDeliveryNote>* m_list;
};


} // namespace sales
} // namespace orv
