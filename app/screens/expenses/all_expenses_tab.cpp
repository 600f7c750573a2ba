/*
 * Stacks a paged list of expenses and one reusable edit form in a single layout, of which one is
 * visible at a time. The list keeps its own page and search, while the two filter days are kept
 * here; an ExpensesQuery joins them for each request. A new day is stored first and the list
 * restarted afterwards, because the list's query callback reads the stored days. Editing fills the
 * form and brings it to the front, and closing it ends the form's session and brings the list
 * back. Deletes and successful updates both invalidate the whole expenses family, which is how the
 * list learns of them.
 */
#include "screens/expenses/all_expenses_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_edit_form.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/delete_flow.h"
#include "widgets/finance_kit.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::expenses {

namespace {

// Two 30 px icons, with room for the heading inside the cells' own padding.
constexpr int kActionsWidth = 90;

// The order here must match the cells of rowOf, which fills the first five columns. The sixth
// belongs to the edit and delete icons handed to the list in the constructor.
std::vector<DocColumn> listColumns()
{
    // The sample date and amount are only measured by widthFor and are not shown as data.
    return {
        // Dates and amounts stay whole on a narrow window; the names give up the width.
        {QStringLiteral("DATE"), 2, Qt::AlignLeft, 0, DocTable::widthFor(QStringLiteral("30 Sep 2026"))},
        {QStringLiteral("MERCHANT"), 3},
        {QStringLiteral("TYPE"), 3},
        {QStringLiteral("PAID FROM"), 3},
        {QStringLiteral("AMOUNT"), 2, Qt::AlignLeft, 0, DocTable::widthFor(QStringLiteral("Ksh 9,999.00"), true)},
        {QStringLiteral("ACTIONS"), 0, Qt::AlignCenter, kActionsWidth},
    };
}

// Gives five cells in the order of listColumns. A missing merchant or type becomes a dash, so the
// later cells keep their columns.
DocRow rowOf(const ApiExpense& e)
{
    DocCell amount = DocCell::money(e.amount, true);
    amount.color = theme::primary;
    return {
        DocCell::figure(listDate(e.expenseDate)),
        // A merchant cleared by an edit comes back empty: it shows like one never given.
        DocCell::plain(e.merchantName && !e.merchantName->isEmpty() ? *e.merchantName : QStringLiteral("—"), true),
        DocCell::plain(e.expenseType ? e.expenseType->name : QStringLiteral("—")),
        DocCell::plain(accountText(e.paidFromAccount)),
        amount,
    };
}

// A "From date" / "To date" field with its clear button, shown only while a day is set.
DateField* filterDate(const QString& hint, RowIconButton** clear, QHBoxLayout* row, QWidget* parent)
{
    auto* field = new DateField(parent);
    field->setDisplayFormat(kDateFormat);
    field->setHint(hint);
    field->setFixedWidth(AllExpensesTab::kDateWidth);
    // The bounds are a function and not fixed values, so today's local date is read when the field
    // calls it; a value taken at construction would go stale in a window left open past midnight.
    field->setBounds([] {
        return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), clock::nowLocal().toQDateTime().date()};
    });
    // The clear button goes back to the caller through the out parameter with an empty action; the
    // constructor connects its click, since it knows which day to clear.
    row->addWidget(field);
    *clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear"), {}, parent);
    (*clear)->hide();
    // It starts hidden because both days start empty; setFromDate and setToDate show and hide it
    // from then on.
    row->addWidget(*clear);
    return field;
}

} // namespace

AllExpensesTab::AllExpensesTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("allExpensesTab"));
    setAccessibleName(QStringLiteral("All Expenses"));
    m_modes = new QStackedLayout(this);
    m_listMode = new QWidget(this);
    auto* column = new QVBoxLayout(m_listMode);
    column->setContentsMargins(20, 14, 20, 12);

    ListSetup setup;
    setup.name = QStringLiteral("expenses");
    setup.columns = listColumns();
    setup.searchHint = QStringLiteral("Search by merchant or description…");
    setup.pagerForm = Pager::Form::CentredPageOf;
    setup.emptyIcon = Icon::ReceiptLong;
    setup.contentMargins = {};
    setup.gapUnderPager = 0;
    setup.spacing = 12;
    setup.tableInCard = true;
    ListPage<ApiExpensesResponse, ApiExpense>::Look look{
        [](const ApiExpensesResponse& r) { return PagedReply<ApiExpense>{r.count, 0, &r.expenses, r.totalPages}; },
        countText,
        [this](const QString& search) {
            // The empty text depends on whether anything narrows the list: with no search but a
            // from day set this passes true, and with all three empty it passes false.
            return emptyText(!search.isEmpty() || !m_fromDay.isEmpty() || !m_toDay.isEmpty());
        },
        rowOf};
    // The search is the list's key; the days join it in the query.
    m_list = new ListPage<ApiExpensesResponse, ApiExpense>(
        std::move(setup),
        [this](std::int64_t page, const QString& search) {
            // The days are read when the list asks, not when this callback is made, so changing a
            // day has no effect on the list until restart() is called.
            return appState().expensesFamily(ExpensesQuery{int(page), search, m_fromDay, m_toDay});
        },
        [] { appState().expensesFamily.invalidateAll(); }, std::move(look),
        {{Icon::Edit, theme::primary, QStringLiteral("Edit"), [this](const ApiExpense& e) { startEdit(e); }},
         {Icon::Delete, finance::kRed, QStringLiteral("Delete"), [this](const ApiExpense& e) { deleteExpense(e); }}},
        m_listMode);
    // The strip belongs to the list, so the date fields can only be built once the list exists.
    SearchStrip* strip = m_list->strip();
    auto* dates = new QWidget(strip);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(4);
    m_from = filterDate(QStringLiteral("From date"), &m_fromClear, dateRow, dates);
    dateRow->addSpacing(6);
    m_to = filterDate(QStringLiteral("To date"), &m_toClear, dateRow, dates);
    m_from->setObjectName(QStringLiteral("expensesFrom"));
    m_to->setObjectName(QStringLiteral("expensesTo"));
    m_fromClear->setObjectName(QStringLiteral("expensesFromClear"));
    m_toClear->setObjectName(QStringLiteral("expensesToClear"));
    // The day travels as the field's text, and that same text goes into the query. A change to
    // kDateFormat would therefore reach the request as well as the display.
    connect(m_from, &DateField::dateChanged, this, [this] { setFromDate(m_from->text()); });
    connect(m_to, &DateField::dateChanged, this, [this] { setToDate(m_to->text()); });
    connect(m_fromClear, &TapButton::clicked, this, [this] { setFromDate({}); });
    connect(m_toClear, &TapButton::clicked, this, [this] { setToDate({}); });
    strip->addTool(dates);

    DocTable* table = m_list->table();
    useListLook(table);
    table->setRowHover(true);
    ListStateView* state = m_list->state();
    state->setFailureIcon(Icon::ErrorOutline, 40);
    state->setFailureTone(finance::kRed, theme::fontSizeCaption);
    column->addWidget(m_list, 1);
    // The first widget added to a stacked layout becomes the current one, so the tab opens on the
    // list.
    m_modes->addWidget(m_listMode);

    m_edit = new ExpenseEditForm(this);
    connect(m_edit, &ExpenseEditForm::closeRequested, this, &AllExpensesTab::cancelEdit);
    // The form has already invalidated the expenses when it emits this, so only the swap back to
    // the list and the message remain.
    connect(m_edit, &ExpenseEditForm::saved, this, [this] {
        cancelEdit();
        MessageBar::success(this, kUpdated);
    });
    m_modes->addWidget(m_edit);
}

AllExpensesTab::~AllExpensesTab() = default;

std::int64_t AllExpensesTab::page() const { return m_list->page(); }

// Must be built from the same four values as the query in the constructor, or it would name a
// different entry from the one the list watches.
ExpensesQuery AllExpensesTab::key() const { return ExpensesQuery{int(m_list->page()), m_list->search(), m_fromDay, m_toDay}; }

const std::vector<ApiExpense>& AllExpensesTab::shownExpenses() const { return m_list->rows(); }

void AllExpensesTab::setPage(std::int64_t page) { m_list->setPage(page); }

void AllExpensesTab::setSearch(const QString& search) { m_list->applySearch(search); }

// An empty day means no lower limit and also empties the field. A day that is set is not written
// back to the field, because the field's own change signal is what brings it here.
void AllExpensesTab::setFromDate(const QString& day)
{
    m_fromDay = day;
    if (day.isEmpty())
        m_from->setDate(std::nullopt);
    m_fromClear->setVisible(!day.isEmpty());
    m_list->restart();
}

void AllExpensesTab::setToDate(const QString& day)
{
    m_toDay = day;
    if (day.isEmpty())
        m_to->setDate(std::nullopt);
    m_toClear->setVisible(!day.isEmpty());
    m_list->restart();
}

// The form is filled before it is shown, so the previous expense's values do not appear first.
void AllExpensesTab::startEdit(const ApiExpense& expense)
{
    m_edit->start(expense);
    m_modes->setCurrentWidget(m_edit);
}

// Serves Back, Cancel and a finished save alike. Ending the session first means that the reply to
// an update still running goes to the message bar and not into the hidden form.
void AllExpensesTab::cancelEdit()
{
    m_edit->finish();
    m_modes->setCurrentWidget(m_listMode);
}

bool AllExpensesTab::isEditing() const { return m_modes->currentWidget() == m_edit; }

void AllExpensesTab::deleteExpense(const ApiExpense& expense)
{
    DeleteRequest request{QStringLiteral("Delete Expense"), deleteQuestion(expense.amount), QStringLiteral("/expenses"),
                          expense.id, kDeleted, true};
    // All pages are invalidated, not just the one shown, because a delete shifts the rows behind
    // it: removing row 5 moves row 21 from the second page to the first. The callback captures
    // nothing, so it does not depend on this tab still existing.
    deleteWithConfirmation(this, std::move(request), [] { appState().expensesFamily.invalidateAll(); });
}

} // namespace orv::expenses
