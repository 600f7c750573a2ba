#pragma once
// All expenses: twenty to a page under a search and a from/to day, each row with edit and
// delete. Editing swaps the list for the edit form; the list stays watched meanwhile, so it is
// current when the form closes.
#include "models/accounting_models.h"
#include "providers/query_args.h"
#include "widgets/list_page.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QStackedLayout;

namespace orv {

class DateField;
class RowIconButton;

namespace expenses {

class ExpenseEditForm;

class AllExpensesTab : public QWidget {
    Q_OBJECT
public:
    explicit AllExpensesTab(QWidget* parent = nullptr);
    ~AllExpensesTab() override;

    std::int64_t page() const;
    ExpensesQuery key() const;
    void setPage(std::int64_t page);
    void setSearch(const QString& search);
    void setFromDate(const QString& day);
    void setToDate(const QString& day);

    void startEdit(const ApiExpense& expense);
    void cancelEdit();
    bool isEditing() const;
    void deleteExpense(const ApiExpense& expense);

    const std::vector<ApiExpense>& shownExpenses() const;

    static constexpr int kDateWidth = 140;

private:
    QString m_fromDay;
    QString m_toDay;
    QStackedLayout* m_modes;
    QWidget* m_listMode;
    ListPage<ApiExpensesResponse, ApiExpense>* m_list;
    DateField* m_from;
    DateField* m_to;
    RowIconButton* m_fromClear;
    RowIconButton* m_toClear;
    ExpenseEditForm* m_edit;
};

} // namespace expenses
} // namespace orv
