#pragma once
// The Quotations tab: the list one server page at a time under its status chips, the edit panel
// above it (status, validity date and notes), one quotation's detail in a dialog, and deleting
// after a question.
#include "models/sales_documents_models.h"
#include "state/subscription.h"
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
class DocTable;
class EditPanel;
class ListStateView;
class Pager;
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
    PrimaryButton* createButton() const { return m_createButton; }

    QLabel* countLabel() const { return m_count; }
    StatusChips* chips() const { return m_chips; }
    ListStateView* listState() const { return m_state; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    SuccessBanner* successBanner() const { return m_success; }
    EditPanel* editPanel() const { return m_edit; }
    QComboBox* editStatusBox() const { return m_editStatus; }
    DateField* editValidUntil() const { return m_editValidUntil; }
    QPlainTextEdit* editNotes() const { return m_editNotes; }
    SecondaryButton* cancelEditButton() const { return m_cancelEditButton; }
    const std::optional<ApiQuotation>& editing() const { return m_editing; }
    const std::vector<ApiQuotation>& shownQuotations() const { return m_quotations; }

private:
    QCoro::Task<> save(QString id, Json body, std::uint64_t session);
    void showList();
    void showHeaderButton();

    std::optional<ApiQuotation> m_editing;
    std::uint64_t m_editSession = 0;
    std::vector<ApiQuotation> m_quotations;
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
    ListStateView* m_state;
    DocTable* m_table;
    Pager* m_pager;
    Subscription m_listWatch;
};

} // namespace sales
} // namespace orv
