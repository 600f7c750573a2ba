#include "screens/expenses/expense_types_tab.h"

#include "providers/app_state.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/finance_kit.h"
#include "widgets/form_field.h"
#include "widgets/inline_form_card.h"
#include "widgets/inline_form_slot.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
#include "widgets/message_bar.h"
#include "widgets/text_button.h"

#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::expenses {

namespace {


DocRow rowOf(const ApiExpenseType& t)
{
    return {
        DocCell::plain(t.name, true),
        DocCell::plain(t.description.isEmpty() ? QStringLiteral("—") : t.description),
    };
}

// The list here and the type pick-lists of the expense forms.
void invalidateTypes()
{
    appState().expenseTypesFamily.invalidateAll();
    appState().expenseTypesAllProvider.invalidate();
}

ListPage<ApiExpenseTypesResponse, ApiExpenseType>::Look look()
{
    // The service sends its page count, not a total; the list shows no count.
    return {[](const ApiExpenseTypesResponse& r) {
                return PagedReply<ApiExpenseType>{0, 0, &r.expenseTypes, r.totalPages};
            },
            nullptr, typesEmptyText, rowOf, false, [](const QString& message) { return QStringLiteral("Error: ") + message; }};
}

} // namespace

ExpenseTypesTab::ExpenseTypesTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseTypesTab"));
    setAccessibleName(QStringLiteral("Expense Types"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ListSetup setup;
    setup.name = QStringLiteral("expenseTypes");
    setup.columns = {{QStringLiteral("NAME"), 3},
                    {QStringLiteral("DESCRIPTION"), 4},
                    {QStringLiteral("ACTIONS"), 0, Qt::AlignCenter, kActionsWidth}};
    setup.searchHint = QStringLiteral("Search expense types…");
    setup.addLabel = QStringLiteral("Add Type");
    setup.onAdd = [this] { openAdd(); };
    // The form and the list scroll together, so an open form never squeezes the rows away.
    setup.formSlot = true;
    setup.scrollsSideways = false;
    setup.pagerForm = Pager::Form::CentredPageOf;
    setup.emptyIcon = Icon::Label;
    setup.failureIcon = Icon::Blank;
    m_list = new ListPage<ApiExpenseTypesResponse, ApiExpenseType>(
        std::move(setup), appState().expenseTypesFamily, look(),
        {{Icon::Edit, theme::primary, QStringLiteral("Edit"), [this](const ApiExpenseType& t) { openEdit(t); }},
         {Icon::Delete, finance::kRed, QStringLiteral("Delete"), [this](const ApiExpenseType& t) { deleteType(t); }}},
        this);
    useColumnHeadings(m_list->table());
    m_list->table()->setFitToRows(true);
    m_list->table()->setRowHover(true);
    ListStateView* state = m_list->state();
    state->setFailureTone(finance::kRed, theme::fontSizeBody);
    // The search and the form stay usable; there is nothing else to offer.
    state->setRetryOffered(false);
    state->setMinimumHeight(180);
    column->addWidget(m_list);
}

ExpenseTypesTab::~ExpenseTypesTab() = default;

void ExpenseTypesTab::setPage(std::int64_t page) { m_list->setPage(page); }

void ExpenseTypesTab::applySearch(const QString& text) { m_list->applySearch(text); }

void ExpenseTypesTab::openAdd() { openForm(std::nullopt); }

void ExpenseTypesTab::openEdit(const ApiExpenseType& type) { openForm(type); }

void ExpenseTypesTab::openForm(std::optional<ApiExpenseType> editing)
{
    closeForm();
    m_editing = std::move(editing);
    const bool edit = m_editing.has_value();
    m_form = new InlineFormCard(edit ? Icon::Edit : Icon::Label,
                                edit ? QStringLiteral("Edit Expense Type") : QStringLiteral("New Expense Type"),
                                edit ? QStringLiteral("Update") : QStringLiteral("Add"), Icon::Check, m_list->formSlot());
    m_form->setObjectName(QStringLiteral("expenseTypeForm"));
    // The buttons at the foot are the form's only way out; both wait while a save runs.
    m_form->headerCancel()->hide();
    connect(m_form, &InlineFormCard::cancelRequested, this, &ExpenseTypesTab::closeForm);
    connect(m_form, &InlineFormCard::saveRequested, this, &ExpenseTypesTab::save);

    m_name = line(QStringLiteral("e.g. Office Rent and Utilities"), m_form);
    m_name->setObjectName(QStringLiteral("expenseTypeName"));
    m_description = line(QStringLiteral("Optional description"), m_form);
    m_description->setObjectName(QStringLiteral("expenseTypeDescription"));
    if (edit) {
        m_name->setText(m_editing->name);
        m_description->setText(m_editing->description);
    }
    m_nameBox = field(QStringLiteral("Name *"), m_name, m_form);
    m_nameBox->setObjectName(QStringLiteral("expenseTypeNameBox"));
    m_form->body()->addLayout(halves(m_nameBox, field(QStringLiteral("Description"), m_description, m_form)));
    connect(m_name, &QLineEdit::returnPressed, this, &ExpenseTypesTab::save);
    connect(m_description, &QLineEdit::returnPressed, this, &ExpenseTypesTab::save);

    m_list->formSlot()->open(m_form);
    m_name->setFocus(Qt::OtherFocusReason);
}

void ExpenseTypesTab::closeForm()
{
    if (!m_list->formSlot()->close())
        return;
    m_form = nullptr;
    m_editing.reset();
    m_name = m_description = nullptr;
    m_nameBox = nullptr;
}

void ExpenseTypesTab::save()
{
    if (!m_form || m_form->isSaving())
        return;
    const QString nameCheck = typeNameError(m_name->text());
    setFieldError(m_nameBox, nameCheck);
    if (!nameCheck.isEmpty())
        return;
    Json body = typeBody(m_name->text(), m_description->text());
    if (!m_form->begin())
        return;
    m_form->setError(QString());
    send(QPointer<ExpenseTypesTab>(this), QPointer<QWidget>(window()), m_list->formSlot()->session(),
         m_editing ? std::optional<QString>(m_editing->id) : std::nullopt, std::move(body));
}

QCoro::Task<> ExpenseTypesTab::send(QPointer<ExpenseTypesTab> tab, QPointer<QWidget> window, std::uint64_t session,
                                    std::optional<QString> id, Json body)
{
    std::exception_ptr failure;
    try {
        const QString token = appState().auth.token();
        if (id) {
            QCoro::Task<WriteReply> putting = putWrite(pathWithId(QStringLiteral("/expense-types"), *id), std::move(body), token);
            co_await std::move(putting);
        } else {
            QCoro::Task<WriteReply> posting = postWrite(QStringLiteral("/expense-types"), std::move(body), token);
            co_await std::move(posting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const bool same = tab && tab->m_list->formSlot()->isCurrent(session);
    if (!failure) {
        invalidateTypes();
        if (same)
            tab->closeForm();
        if (window)
            MessageBar::success(window, id ? kTypeUpdated : kTypeAdded);
        co_return;
    }
    const QString text = saveFailureText(failure, kTypeSaveFailed);
    if (same) {
        tab->m_form->end();
        tab->m_form->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

QCoro::Task<> ExpenseTypesTab::deleteType(ApiExpenseType type)
{
    QPointer<ExpenseTypesTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Expense Type");
    request.sentence = deleteSentence(type.name);
    request.prefix = QStringLiteral("/expense-types");
    request.id = type.id;
    request.deletedMessage = type.name + QStringLiteral(" deleted");
    request.serviceMessageAlone = true;
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), [] { invalidateTypes(); });
    const bool deleted = co_await std::move(deleting);
    // A form still holding the type just deleted has nothing left to update.
    if (deleted && self && self->m_form && self->m_editing && self->m_editing->id == type.id)
        self->closeForm();
}

} // namespace orv::expenses
