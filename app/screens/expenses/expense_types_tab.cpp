/*
 * Shows the expense types as a searchable, paged list and adds, edits or deletes them. Add and
 * edit both go through openForm, which builds the card and hands it with the record to m_record;
 * save checks the name and lets m_record send the body. Saving and deleting both pass on
 * invalidateTypes, so the list and the pick-lists are read again after a change. The field
 * pointers belong to the card that is open, so closeForm clears them and save looks for a card
 * before it reads them.
 */
#include "screens/expenses/expense_types_tab.h"

#include "providers/app_state.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/finance_kit.h"
#include "widgets/form_field.h"
#include "widgets/inline_form_card.h"
#include "widgets/inline_form_slot.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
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
    // The whole family goes, not just the page on screen, because a new or renamed type can shift
    // rows on other pages and in other searches.
    appState().expenseTypesFamily.invalidateAll();
    appState().expenseTypesAllProvider.invalidate();
}

ListPage<ApiExpenseTypesResponse, ApiExpenseType>::Look look()
{
    // The service sends its page count, not a total; the list shows no count.
    return {[](const ApiExpenseTypesResponse& r) {
                // The rows are handed on by address, so the reply r has to outlive the use made of
                // them.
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
    // The list comes before the settings below because table(), state() and formSlot() are all
    // reached through it. The row actions capture this, and the list has this tab as its parent.
    m_list = new ListPage<ApiExpenseTypesResponse, ApiExpenseType>(
        std::move(setup), appState().expenseTypesFamily, look(),
        {{Icon::Edit, theme::primary, QStringLiteral("Edit"), [this](const ApiExpenseType& t) { openEdit(t); }},
         {Icon::Delete, finance::kRed, QStringLiteral("Delete"), [this](const ApiExpenseType& t) { deleteType(t); }}},
        this);
    useListLook(m_list->table());
    m_list->table()->setFitToRows(true);
    m_list->table()->setRowHover(true);
    ListStateView* state = m_list->state();
    state->setFailureTone(finance::kRed, theme::fontSizeBody);
    // The search and the form stay usable; there is nothing else to offer.
    state->setRetryOffered(false);
    state->setMinimumHeight(180);
    // Attached once the list exists, since the slot the forms open in is the list's own. The
    // callback lets m_record close the form through closeForm, so the field pointers are cleared
    // on that way too.
    m_record.attach(m_list->formSlot(), this, [this] { closeForm(); });
    column->addWidget(m_list);
}

ExpenseTypesTab::~ExpenseTypesTab() = default;

void ExpenseTypesTab::setPage(std::int64_t page) { m_list->setPage(page); }

void ExpenseTypesTab::applySearch(const QString& text) { m_list->applySearch(text); }

void ExpenseTypesTab::openAdd() { openForm(std::nullopt); }

void ExpenseTypesTab::openEdit(const ApiExpenseType& type) { openForm(type); }

void ExpenseTypesTab::openForm(std::optional<ApiExpenseType> editing)
{
    // Ends the session of a form still open before the field pointers below are set anew. The
    // record came in by value, so closing the old form cannot change it.
    closeForm();
    const bool edit = editing.has_value();
    auto* form = new InlineFormCard(edit ? Icon::Edit : Icon::Label,
                                    edit ? QStringLiteral("Edit Expense Type") : QStringLiteral("New Expense Type"),
                                    edit ? QStringLiteral("Update") : QStringLiteral("Add"), Icon::Check, m_list->formSlot());
    form->setObjectName(QStringLiteral("expenseTypeForm"));
    // The buttons at the foot are the form's only way out; both wait while a save runs.
    form->headerCancel()->hide();
    connect(form, &InlineFormCard::cancelRequested, this, &ExpenseTypesTab::closeForm);
    connect(form, &InlineFormCard::saveRequested, this, &ExpenseTypesTab::save);

    m_name = line(QStringLiteral("e.g. Office Rent and Utilities"), form);
    m_name->setObjectName(QStringLiteral("expenseTypeName"));
    m_description = line(QStringLiteral("Optional description"), form);
    m_description->setObjectName(QStringLiteral("expenseTypeDescription"));
    // A new type leaves both fields empty, so their hints show.
    if (edit) {
        m_name->setText(editing->name);
        m_description->setText(editing->description);
    }
    m_nameBox = field(QStringLiteral("Name *"), m_name, form);
    m_nameBox->setObjectName(QStringLiteral("expenseTypeNameBox"));
    form->body()->addLayout(halves(m_nameBox, field(QStringLiteral("Description"), m_description, form)));
    // Return in either field saves just as the button does, so save can be called again while a
    // save is running.
    connect(m_name, &QLineEdit::returnPressed, this, &ExpenseTypesTab::save);
    connect(m_description, &QLineEdit::returnPressed, this, &ExpenseTypesTab::save);

    // The record is moved away here, so whatever needs editing has to stand above this line.
    m_record.open(form, std::move(editing));
    m_name->setFocus(Qt::OtherFocusReason);
}

void ExpenseTypesTab::closeForm()
{
    // Does nothing more when no form was open. Otherwise the card is on its way out and its fields
    // with it, so no pointer to them may stay behind.
    if (!m_record.close())
        return;
    m_name = m_description = nullptr;
    m_nameBox = nullptr;
}

void ExpenseTypesTab::save()
{
    // With no form open m_name is null, so this test must come before the fields are read. It also
    // stops a second Return from sending the same type twice.
    InlineFormCard* form = m_record.card();
    if (!form || form->isSaving())
        return;
    const QString nameCheck = typeNameError(m_name->text());
    // Called for a good name too: the empty text takes away the error of an earlier try.
    setFieldError(m_nameBox, nameCheck);
    if (!nameCheck.isEmpty())
        return;
    Json body = typeBody(m_name->text(), m_description->text());
    // Nothing is sent when the card refuses to begin.
    if (!form->begin())
        return;
    form->setError(QString());
    // The message is chosen now, while m_record still tells an edit from an addition; the form may
    // be closed or replaced before the reply comes.
    m_record.save(QStringLiteral("/expense-types"), std::move(body), {invalidateTypes, m_record.editing() ? kTypeUpdated : kTypeAdded},
                  [](const std::exception_ptr& failure) { return saveFailureText(failure, kTypeSaveFailed); });
}

// Takes the type by value because its id is read after the wait, when the refreshed list may no
// longer hold the row it came from.
QCoro::Task<> ExpenseTypesTab::deleteType(ApiExpenseType type)
{
    // The tab can be destroyed while the question or the request is pending, so self is tested
    // before a member is touched.
    QPointer<ExpenseTypesTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Expense Type");
    request.sentence = deleteSentence(type.name);
    request.prefix = QStringLiteral("/expense-types");
    request.id = type.id;
    request.deletedMessage = type.name + QStringLiteral(" deleted");
    request.serviceMessageAlone = true;
    // The refresh captures nothing of the tab, so it can run after the tab is gone.
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), [] { invalidateTypes(); });
    const bool deleted = co_await std::move(deleting);
    // A form still holding the type just deleted has nothing left to update.
    if (deleted && self && self->m_record.editingId() == type.id)
        self->closeForm();
}

} // namespace orv::expenses
