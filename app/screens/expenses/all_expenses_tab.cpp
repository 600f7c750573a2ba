#include "screens/expenses/all_expenses_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_edit_form.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_table.h"
#include "widgets/finance_kit.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::expenses {

namespace {

constexpr int kActionsColumn = 5;
// Two 30 px icons, with room for the heading inside the cells' own padding.
constexpr int kActionsWidth = 90;

std::vector<DocColumn> listColumns()
{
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
        DocCell::actions({RowIcon{Icon::Edit, theme::primary, QStringLiteral("Edit")},
                          RowIcon{Icon::Delete, finance::kRed, QStringLiteral("Delete")}}),
    };
}

// A "From date" / "To date" field with its clear button, shown only while a day is set.
DateField* filterDate(const QString& hint, RowIconButton** clear, QHBoxLayout* row, QWidget* parent)
{
    auto* field = new DateField(parent);
    field->setDisplayFormat(kDateFormat);
    field->setHint(hint);
    field->setFixedWidth(AllExpensesTab::kDateWidth);
    field->setBounds([] {
        return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), clock::nowLocal().toQDateTime().date()};
    });
    row->addWidget(field);
    *clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear"), {}, parent);
    (*clear)->hide();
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
    column->setSpacing(12);

    m_strip = new SearchStrip(QStringLiteral("Search by merchant or description…"), QString(), {}, SearchStrip::kDelayMs,
                              m_listMode);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { setSearch(text); });
    auto* dates = new QWidget(m_strip);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(4);
    m_from = filterDate(QStringLiteral("From date"), &m_fromClear, dateRow, dates);
    dateRow->addSpacing(6);
    m_to = filterDate(QStringLiteral("To date"), &m_toClear, dateRow, dates);
    m_from->setObjectName(QStringLiteral("expensesFrom"));
    m_to->setObjectName(QStringLiteral("expensesTo"));
    connect(m_from, &DateField::dateChanged, this, [this] { setFromDate(m_from->text()); });
    connect(m_to, &DateField::dateChanged, this, [this] { setToDate(m_to->text()); });
    connect(m_fromClear, &TapButton::clicked, this, [this] { setFromDate({}); });
    connect(m_toClear, &TapButton::clicked, this, [this] { setToDate({}); });
    m_strip->addTool(dates);
    column->addWidget(m_strip);

    auto* content = new QWidget(m_listMode);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable(listColumns());
    m_table->setObjectName(QStringLiteral("expensesTable"));
    useColumnHeadings(m_table);
    m_table->setRowHover(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int col, int icon) {
        if (col != kActionsColumn || row < 0 || row >= int(m_rows.size()))
            return;
        const ApiExpense expense = m_rows[std::size_t(row)];
        if (icon == 0)
            startEdit(expense);
        else
            deleteExpense(expense);
    });
    contentColumn->addWidget(new CardBox(m_table, 0), 1);
    m_pager = new Pager(Pager::Form::CentredPageOf, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) { setPage(page); });
    contentColumn->addWidget(m_pager);
    m_body = new ListStateView(content, m_listMode);
    m_body->setFailureIcon(Icon::ErrorOutline, 40);
    m_body->setFailureTone(finance::kRed, theme::fontSizeCaption);
    m_body->setEmptyIcon(Icon::ReceiptLong);
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().expensesFamily.invalidateAll(); });
    column->addWidget(m_body, 1);
    m_modes->addWidget(m_listMode);

    m_edit = new ExpenseEditForm(this);
    connect(m_edit, &ExpenseEditForm::closeRequested, this, &AllExpensesTab::cancelEdit);
    connect(m_edit, &ExpenseEditForm::saved, this, [this] {
        cancelEdit();
        MessageBar::success(this, kUpdated);
    });
    m_modes->addWidget(m_edit);
    watch();
}

AllExpensesTab::~AllExpensesTab() = default;

ExpensesQuery AllExpensesTab::key() const { return ExpensesQuery{int(m_page), m_searchText, m_fromDay, m_toDay}; }

void AllExpensesTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void AllExpensesTab::setSearch(const QString& search)
{
    m_searchText = search;
    m_strip->setAppliedSearch(search);
    m_page = 1;
    watch();
}

void AllExpensesTab::setFromDate(const QString& day)
{
    m_fromDay = day;
    if (day.isEmpty())
        m_from->setDate(std::nullopt);
    m_fromClear->setVisible(!day.isEmpty());
    m_page = 1;
    watch();
}

void AllExpensesTab::setToDate(const QString& day)
{
    m_toDay = day;
    if (day.isEmpty())
        m_to->setDate(std::nullopt);
    m_toClear->setVisible(!day.isEmpty());
    m_page = 1;
    watch();
}

void AllExpensesTab::watch()
{
    Query<ApiExpensesResponse> query = appState().expensesFamily(key());
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_listWatch = std::move(next);
    refresh();
}

void AllExpensesTab::refresh()
{
    if (!m_query)
        return;
    const auto& value = m_query->get();
    if (value.hasError()) {
        m_rows.clear();
        m_strip->setCount(std::nullopt);
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiExpensesResponse* reply = value.valueOrNull();
    if (!reply) {
        m_strip->setCount(std::nullopt);
        m_body->showLoading();
        return;
    }
    // A page past the last (rows deleted meanwhile) steps back instead of showing nothing.
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->expenses.size()), reply->totalPages)) {
        setPage(*back);
        return;
    }
    m_strip->setCount(countText(reply->count));
    m_rows = reply->expenses;
    if (m_rows.empty()) {
        const bool filtered = !m_searchText.isEmpty() || !m_fromDay.isEmpty() || !m_toDay.isEmpty();
        m_body->showEmpty(emptyText(filtered), false);
        return;
    }
    std::vector<DocRow> rows;
    rows.reserve(m_rows.size());
    for (const ApiExpense& e : m_rows)
        rows.push_back(rowOf(e));
    m_table->setRows(std::move(rows));
    m_pager->setPages(m_page, reply->totalPages);
    m_body->showContent();
}

void AllExpensesTab::startEdit(const ApiExpense& expense)
{
    m_edit->start(expense);
    m_modes->setCurrentWidget(m_edit);
}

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
    deleteWithConfirmation(this, std::move(request), [] { appState().expensesFamily.invalidateAll(); });
}

} // namespace orv::expenses
