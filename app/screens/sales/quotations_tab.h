#pragma once
// The Quotations tab: the list one server page at a time under its status chips, the edit panel
// above it (status, validity date and notes), one quotation's detail in a dialog, and deleting
// after a question.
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
class QPlainTextEdit;

namespace orv {

class DateField;
class EditPanel;
class PrimaryButton;
class SecondaryButton;
class StatusChips;

namespace sales {

class QuotationForm;

class QuotationsTab : public DocumentTabOf<QuotationsListResponse, ApiQuotation> {
    Q_OBJECT
public:
    explicit QuotationsTab(QWidget* parent = nullptr);
    ~QuotationsTab() override;

    void viewQuotation(const ApiQuotation& quotation);
    QuotationForm* form() const;

private:
    QWidget* makeForm() override;
    Json editBody() const override;
    QString fillEdit(const ApiQuotation& item) override;
    Question deleteQuestion(const ApiQuotation& item) const override;

    QLabel* m_count;
    StatusChips* m_chips;
    QComboBox* m_editStatus;
    DateField* m_editValidUntil;
    QPlainTextEdit* m_editNotes;
};

} // namespace sales
} // namespace orv
