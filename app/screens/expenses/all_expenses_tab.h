#pragma once
// All expenses: twenty to a page under a search and a from/to day, each row with edit and
// delete. Editing swaps the list for the edit form; the list stays watched meanwhile, so it is
// current when the form closes.
#include "models/accounting_models.h"
#include "providers/query_args.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QStackedLayout;

namespace orv {

class DateField;
class SearchStrip;
class DocTable;
class ListStateView;
class Pager;
class RowIconButton;

namespace expenses {

class ExpenseEditForm;

class AllExpensesTab : public QWidget {
    Q_OBJECT
public:
    explicit AllExpensesTab(QWidget* parent = nullptr);
    ~AllExpensesTab() override;

    std::int64_t page() const { return m_page; }
    ExpensesQuery key() const;
    void setPage(std::int64_t page);
    void setSearch(const QString& search);
    void setFromDate(const QString& day);
    void setToDate(const QString& day);

    void startEdit(const ApiExpense& expense);
    void cancelEdit();
    bool isEditing() const;
    void deleteExpense(const ApiExpense& expense);

    SearchStrip* strip() const { return m_strip; }
    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    RowIconButton* fromClear() const { return m_fromClear; }
    RowIconButton* toClear() const { return m_toClear; }
    ListStateView* body() const { return m_body; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }
    ExpenseEditForm* editForm() const { return m_edit; }
    const std::vector<ApiExpense>& shownExpenses() const { return m_rows; }

    static constexpr int kDateWidth = 140;

private:
    void watch();
    void refresh();

    std::int64_t m_page = 1;
    QString m_searchText;
    QString m_fromDay;
    QString m_toDay;
    std::vector<ApiExpense> m_rows;
    QStackedLayout* m_modes;
    QWidget* m_listMode;
    SearchStrip* m_strip;
    DateField* m_from;
    DateField* m_to;
    RowIconButton* m_fromClear;
    RowIconButton* m_toClear;
    ListStateView* m_body;
    DocTable* m_table;
    Pager* m_pager;
    ExpenseEditForm* m_edit;
    std::optional<Query<ApiExpensesResponse>> m_query;
    Subscription m_listWatch;
};

} // namespace expenses
} // namespace orv
