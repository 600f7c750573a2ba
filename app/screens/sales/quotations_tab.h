#pragma once
// The Quotations tab: the list one server page at a time under its status chips, the edit panel
// above it (status, validity date and notes), one quotation's detail in a dialog, and deleting
// after a question.
#include "models/sales_documents_models.h"
#include "widgets/form_session.h"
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
class QScrollArea;
class QStackedLayout;

namespace orv {

class DateField;
class EditPanel;
class PrimaryButton;
class SecondaryButton;
class StatusChips;

namespace sales {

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
    QuotationForm* form() const { return m_form; }

    const std::optional<ApiQuotation>& editing() const { return m_editing; }
    const std::vector<ApiQuotation>& shownQuotations() const { return m_list->rows(); }

private:
    QCoro::Task<> save(QString id, Json body, std::uint64_t session);
    void showHeaderButton();

    std::optional<ApiQuotation> m_editing;
    FormSession m_editSession;
    QLabel* m_count;
    StatusChips* m_chips;
    SecondaryButton* m_cancelEditButton;
    SecondaryButton* m_cancelButton;
    PrimaryButton* m_createButton;
    QStackedLayout* m_modes;
    QScrollArea* m_createArea;
    QuotationForm* m_form = nullptr;
    SuccessBanner* m_success;
    EditPanel* m_edit;
    QComboBox* m_editStatus;
    DateField* m_editValidUntil;
    QPlainTextEdit* m_editNotes;
    ListPage<QuotationsListResponse, ApiQuotation>* m_list;
};

} // namespace sales
} // namespace orv
