#pragma once
// The expense types every expense is recorded against: twenty to a page under a search, and an
// inline form above them that adds or edits one. Each opening of the form is its own session: a
// reply for a form closed or replaced meanwhile still refreshes the lists and reports in the
// message bar.
#include "models/accounting_models.h"
#include "widgets/list_page.h"
#include "widgets/record_form.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLineEdit;

namespace orv {

class InlineFormCard;

namespace expenses {

class ExpenseTypesTab : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseTypesTab(QWidget* parent = nullptr);
    ~ExpenseTypesTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    void setPage(std::int64_t page);
    void applySearch(const QString& text);

    const std::vector<ApiExpenseType>& shownTypes() const { return m_list->rows(); }

    // The inline form; opening one while another is open fills it anew.
    bool isFormOpen() const { return m_record.isOpen(); }
    void openAdd();
    void openEdit(const ApiExpenseType& type);
    void closeForm();
    void save();
    // The form open now; a closed one lingers until deleted.
    InlineFormCard* form() const { return m_record.card(); }

    QCoro::Task<> deleteType(ApiExpenseType type);

    static constexpr int kActionsWidth = 90;

private:
    void openForm(std::optional<ApiExpenseType> editing);

    ListPage<ApiExpenseTypesResponse, ApiExpenseType>* m_list;
    RecordForm<ApiExpenseType> m_record;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QWidget* m_nameBox = nullptr;
};

} // namespace expenses
} // namespace orv
