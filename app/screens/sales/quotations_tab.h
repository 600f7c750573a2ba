#pragma once
// The Quotations tab: the list one server page at a time under its status chips, the edit panel
// above it (status, validity date and notes), one quotation's detail in a dialog, and deleting
// after a question.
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
class QPlainTextEdit;

namespace orv {

class DateField;
class EditPanel;
class PrimaryButton;
class SecondaryButton;
class StatusChips;

namespace sales {

class DocumentModes;
class QuotationForm;

class QuotationsTab : public QWidget {
    Q_OBJECT
public:
    explicit QuotationsTab(QWidget* parent = nullptr);
    ~QuotationsTab() override;


    void viewQuotation(const ApiQuotation& quotation);
    void startEdit(const ApiQuotation& quotation);
    void cancelEdit();
    void submitEdit();
    QCoro::Task<> confirmDelete(ApiQuotation quotation);
    // The status the edit panel will send.
    QString editStatus() const;
    void openCreate();
    void cancelCreate();
    QuotationForm* form() const;

    const std::optional<ApiQuotation>& editing() const { return m_editing; }
    const std::vector<ApiQuotation>& shownQuotations() const { return m_list->rows(); }

private:
    std::optional<ApiQuotation> m_editing;
    DocumentModes* m_doc;
    QLabel* m_count;
    StatusChips* m_chips;
    QComboBox* m_editStatus;
    DateField* m_editValidUntil;
    QPlainTextEdit* m_editNotes;
    ListPage<QuotationsListResponse, ApiQuotation>* m_list;
};

} // namespace sales
} // namespace orv
