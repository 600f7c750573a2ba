/*
 * Edits one expense at a time in a form that is built once and refilled for each edit. start()
 * opens a session and loads the fields, submit() checks them and sends the update, and finish()
 * closes the session. The expense types come from a shared provider, and each change there
 * rebuilds the pick-list around the type id held here. The sending coroutine carries its own id,
 * body and session number, so it can outlast the edit or even the form. When the reply comes, the
 * session number decides whether it lands in the form or in the window's message bar.
 */
#include "screens/expenses/expense_edit_form.h"

#include "providers/app_state.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "screens/expenses/new_expense_tab.h"
#include "services/api_exception.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv::expenses {

ExpenseEditForm::ExpenseEditForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseEditForm"));
    const auto [scroll, page, column] = scrollingPage(this, QStringLiteral("expensePage"), {24, 16, 24, 20}, 14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    // The way back stays open while an update runs; its reply then reports in the message bar.
    m_back = new RowIconButton(Icon::ArrowBack, theme::onSurface, QStringLiteral("Back"), [this] { emit closeRequested(); }, page);
    m_back->setObjectName(QStringLiteral("expenseEditBack"));
    heading->addWidget(m_back);
    heading->addWidget(pageTitle(QStringLiteral("Edit Expense"), page));
    heading->addStretch(1);
    column->addLayout(heading);

    auto* form = new QWidget;
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    m_error = expenses::errorBanner(form);
    m_error->setObjectName(QStringLiteral("expenseEditError"));
    rows->addWidget(m_error);

    m_type = new IdComboBox(QString(), form);
    m_type->setObjectName(QStringLiteral("editExpenseType"));
    AppTheme::setFieldLook(m_type, FieldLook::Finance);
    // m_typeId is the value that gets sent; the combo box only reflects it. A choice must
    // therefore be stored here, or the next refreshTypes() would put the old one back.
    connect(m_type, &IdComboBox::idChosen, this, [this](const QString& id) {
        m_typeId = id;
        setFieldError(m_typeCell, {});
    });
    // The type field is a stack whose pages are picked by NewExpenseTab::PickState, so their order
    // has to agree with that enum.
    m_typeStack = pickPlace(m_type, &m_typeError, form);
    m_typeCell = field(QStringLiteral("Expense Type *"), m_typeStack, form);
    m_typeCell->setObjectName(QStringLiteral("editExpenseTypeCell"));
    m_amount = line(QStringLiteral("0.00"), form);
    m_amount->setObjectName(QStringLiteral("editExpenseAmount"));
    m_amountCell = field(QStringLiteral("Amount *"), m_amount, form);
    m_amountCell->setObjectName(QStringLiteral("editExpenseAmountCell"));
    rows->addLayout(halves(m_typeCell, m_amountCell));
    m_merchant = line(QStringLiteral("e.g. Naivas Supermarket"), form);
    m_merchant->setObjectName(QStringLiteral("editExpenseMerchant"));
    m_date = expenses::dateField(form);
    m_date->setObjectName(QStringLiteral("editExpenseDate"));
    rows->addLayout(halves(field(QStringLiteral("Merchant Name"), m_merchant, form),
                           field(QStringLiteral("Expense Date"), m_date, form)));

    // The account is a label and is not among the values passed to editBody, so an update cannot
    // carry a change to it.
    auto* account = new QWidget(form);
    auto* accountColumn = new QVBoxLayout(account);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(4);
    m_accountText = plainLabel(QString(), theme::font(13), theme::textDarkGrey, account);
    m_accountText->setObjectName(QStringLiteral("readOnlyBox"));
    // A grey box the height of the fields, so it reads as a field that cannot be typed into.
    m_accountText->setProperty("orvRole", QStringLiteral("paleBox"));
    m_accountText->setContentsMargins(12, 0, 12, 0);
    m_accountText->setFixedHeight(kFieldHeight);
    accountColumn->addWidget(m_accountText);
    accountColumn->addWidget(plainLabel(QStringLiteral("Not editable — void the journal entry under Accounts to correct it."),
                                        theme::font(11), theme::textMuted, account));
    rows->addWidget(field(QStringLiteral("Paid From Account"), account, form));
    m_description = noteField(form);
    m_description->setObjectName(QStringLiteral("editExpenseDescription"));
    rows->addWidget(field(QStringLiteral("Description"), m_description, form));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { emit closeRequested(); }, form);
    m_cancel->setObjectName(QStringLiteral("expenseEditCancel"));
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    auto* save = new PrimaryButton(QStringLiteral("Update Expense"), Icon::Save, [this] { submit(); }, true, form);
    save->setObjectName(QStringLiteral("updateExpense"));
    // The busy slot also holds the saving state: isSaving() asks it, and there is no separate flag
    // to keep in step.
    m_save = new BusySlot(save, form);
    actions->addWidget(m_save, 0, Qt::AlignVCenter);
    rows->addLayout(actions);
    column->addWidget(new CardBox(form, 20, kCardRadius, page));
    column->addStretch(1);
    scroll->setWidget(page);

    // Comes last because refreshTypes() uses the combo box and its stack. The direct call shows
    // what the provider already holds, without waiting for a change to be reported.
    m_typesWatch = appState().expenseTypesAllProvider.subscribe([this] { refreshTypes(); });
    refreshTypes();
}

bool ExpenseEditForm::typeListShown() const { return m_typeStack->currentIndex() == int(NewExpenseTab::PickState::List); }

// Runs at construction, on provider changes and from start(). It does not alter m_typeId, so a
// choice already made survives a reload of the types.
void ExpenseEditForm::refreshTypes()
{
    const auto& value = appState().expenseTypesAllProvider.get();
    // The error is tested before the value, so a failed reload shows its message even if older
    // types are still held.
    if (value.hasError()) {
        m_typeError->setText(value.errorMessage());
        m_typeStack->setCurrentIndex(int(NewExpenseTab::PickState::Error));
        return;
    }
    const auto* types = value.valueOrNull();
    if (!types) {
        m_typeStack->setCurrentIndex(int(NewExpenseTab::PickState::Loading));
        return;
    }
    std::vector<IdComboBox::Item> items;
    // An empty id counts as listed, so no blank entry is added for it. With types A and B and an
    // expense of type C, the flag stays false and C is appended as a third item.
    bool listed = m_typeId.isEmpty();
    for (const ApiExpenseType& t : *types) {
        items.push_back({t.id, t.name});
        listed = listed || t.id == m_typeId;
    }
    // A type past the pick-list keeps its id and shows under the name the expense carries.
    if (!listed)
        items.push_back({m_typeId, m_typeName.isEmpty() ? m_typeId : m_typeName});
    // The items go in before the choice, so that the chosen id is already among them.
    m_type->setItems(items);
    m_type->setChosenId(m_typeId.isEmpty() ? std::nullopt : std::optional<QString>(m_typeId));
    m_typeStack->setCurrentIndex(int(NewExpenseTab::PickState::List));
}

// Resets whatever an earlier edit may have left: the busy state, the banner and the field errors.
// The new session is opened first, so a late reply to the earlier edit is judged against it.
void ExpenseEditForm::start(const ApiExpense& expense)
{
    m_session.open();
    setSaving(false);
    setError({});
    m_id = expense.id;
    m_typeId = expense.expenseTypeId;
    m_typeName = expense.expenseType ? expense.expenseType->name : QString();
    m_amount->setText(editAmountText(expense.amount));
    m_merchant->setText(expense.merchantName.value_or(QString()));
    m_description->setPlainText(expense.description.value_or(QString()));
    // The date is also kept as it was received, because submit() hands editDate both this text and
    // the day now in the field.
    m_receivedDate = expense.expenseDate;
    m_date->setDate(editDay(m_receivedDate));
    m_accountText->setText(expenses::accountText(expense.paidFromAccount));
    setFieldError(m_typeCell, {});
    setFieldError(m_amountCell, {});
    // Must follow the assignments to m_typeId and m_typeName, which decide the selected item and
    // the name of a type missing from the list.
    refreshTypes();
}

// The fields keep their contents, as start() overwrites them. The busy state has to be cleared
// here because send() leaves the form alone once its session is no longer current.
void ExpenseEditForm::finish()
{
    m_session.close();
    setSaving(false);
}

bool ExpenseEditForm::isSaving() const { return m_save->isBusy(); }

void ExpenseEditForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void ExpenseEditForm::setSaving(bool saving)
{
    if (saving)
        m_save->begin();
    else
        m_save->end();
    m_cancel->setEnabled(!saving);
}

// Checks type and amount before returning, so both problems show at once and not one per attempt.
void ExpenseEditForm::submit()
{
    if (isSaving())
        return;
    bool valid = true;
    // While the types are loading or have failed there is nothing to pick from, so the check is
    // skipped and m_typeId is sent as it stands, normally the type the expense came with.
    if (typeListShown()) {
        setFieldError(m_typeCell, m_typeId.isEmpty() ? QStringLiteral("Required") : QString());
        valid = !m_typeId.isEmpty();
    }
    const auto amountProblem = amountError(m_amount->text(), kEditAmountInvalid);
    setFieldError(m_amountCell, amountProblem.value_or(QString()));
    if (!valid || amountProblem)
        return;
    // Has to come before send(), which runs straight away up to its first suspension. If it
    // finished at once, setting the busy state afterwards would leave the form stuck in it.
    setSaving(true);
    setError({});
    send(m_id,
         editBody(m_typeId, m_amount->text(), m_merchant->text(), m_description->toPlainText(),
                  editDate(m_receivedDate, m_date->date())),
         m_session.current());
}

// The parameters are taken by value because the coroutine goes on after submit() has returned;
// references to its temporaries would dangle.
QCoro::Task<> ExpenseEditForm::send(QString id, Json body, std::uint64_t session)
{
    // Both pointers are taken before the first suspension, while the form surely exists. They turn
    // null if their widget is deleted during the wait, and the window can still show a message
    // when the form is gone.
    QPointer<ExpenseEditForm> self(this);
    QPointer<QWidget> window(this->window());
    std::exception_ptr failure;
    bool refused = false;
    try {
        QCoro::Task<WriteReply> putting =
            putWrite(pathWithId(QStringLiteral("/expenses"), id), std::move(body), appState().auth.token());
        co_await std::move(putting);
    } catch (const ApiException&) {
        // The exception is kept and handled below, so success and failure share the session check.
        // Only an ApiException has its own message shown; other exceptions get the fixed
        // kUpdateFailed text.
        failure = std::current_exception();
        refused = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Done whether or not the form is still there, since the stored expense has changed either
    // way, and before saved() so the list is already invalidated when it returns to view.
    if (!failure)
        appState().expensesFamily.invalidateAll();
    // The session decides, not whether the tab is shown: a form left open on a hidden tab is
    // still the one the reply belongs to.
    const bool current = self && self->m_session.isCurrent(session);
    // A stale reply must not touch the busy state: if A is saved, the user goes back and saves B,
    // then A's reply arriving first would otherwise re-enable saving while B is still under way.
    if (current)
        self->setSaving(false);
    // The handler of saved() ends the session, so the form is not touched after the signal. If
    // both form and window are gone, no message is shown.
    if (!failure) {
        if (current)
            emit self->saved();
        else if (window)
            MessageBar::success(window, kUpdated);
        co_return;
    }
    // On failure the form stays open with what was typed, so the user can correct it and save
    // again.
    const QString text = refused ? errorMessage(failure) : kUpdateFailed;
    if (current)
        self->setError(text);
    else if (window)
        MessageBar::error(window, text);
}

} // namespace orv::expenses
