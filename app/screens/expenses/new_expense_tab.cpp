/*
 * Builds the form that records a new expense and posts it to the service. Two providers feed the
 * pick-lists: a change calls refreshTypes or refreshAccounts, which turn a stack to its list, its
 * loading bar or its error, and submit reads that page back to decide which checks apply. A valid
 * form goes from submit to send, which waits for the reply and then either moves to the list of
 * expenses or frees the form again. The code after that wait must allow for the tab being gone.
 */
#include "screens/expenses/new_expense_tab.h"

#include "core/clock.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_form_kit.h"
#include "screens/expenses/expense_rules.h"
#include "services/write_outcome.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/finance_kit.h"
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
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv::expenses {

// The pages are added in the order of PickState: the list is 0, the bar 1 and the error 2. stateOf
// and both refresh methods convert between the page index and the enum, so a changed order here
// needs the same change there. The error label is handed back through the second argument and
// belongs to the stack.
QStackedWidget* pickPlace(QWidget* list, QLabel** error, QWidget* parent)
{
    auto* stack = new QStackedWidget(parent);
    stack->addWidget(list);
    auto* bar = new QProgressBar(stack);
    bar->setObjectName(QStringLiteral("pickLoading"));
    // A range from 0 to 0 makes Qt draw a busy bar without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    // The stack gives a page its full height; the holder lets the bar keep its 4 pixels, centred
    // in that space.
    auto* barHolder = new QWidget(stack);
    auto* barColumn = new QVBoxLayout(barHolder);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->addWidget(bar, 0, Qt::AlignVCenter);
    stack->addWidget(barHolder);
    *error = plainLabel(QString(), theme::font(12), finance::kRed, stack);
    (*error)->setWordWrap(true);
    stack->addWidget(*error);
    // The height of the fields beside it, whichever page shows, so the bar does not stretch the row.
    list->setFixedHeight(kFieldHeight);
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->setFixedHeight(kFieldHeight);
    return stack;
}

namespace {

NewExpenseTab::PickState stateOf(const QStackedWidget* stack)
{
    // Holds only for a stack made by pickPlace, whose page numbers are the values of PickState.
    return NewExpenseTab::PickState(stack->currentIndex());
}

} // namespace

NewExpenseTab::NewExpenseTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newExpenseTab"));
    setAccessibleName(QStringLiteral("New Expense"));
    const auto [scroll, page, column] = scrollingPage(this, QStringLiteral("expensePage"), {24, 20, 24, 20}, 4);
    addPageHeading(column, QStringLiteral("Record New Expense"),
                   QStringLiteral("Fill in the details to record a business expense."), page);

    auto* form = new QWidget;
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    m_error = expenses::errorBanner(form);
    m_error->setObjectName(QStringLiteral("expenseFormError"));
    rows->addWidget(m_error);

    m_type = new IdComboBox(QStringLiteral("Select expense type"), form);
    m_type->setObjectName(QStringLiteral("expenseType"));
    AppTheme::setFieldLook(m_type, FieldLook::Finance);
    m_typeStack = pickPlace(m_type, &m_typeError, form);
    m_typeCell = field(QStringLiteral("Expense Type *"), m_typeStack, form);
    m_typeCell->setObjectName(QStringLiteral("expenseTypeCell"));
    // Choosing an entry takes away "Required" at once, without waiting for the next submit.
    connect(m_type, &IdComboBox::idChosen, this, [this] { setFieldError(m_typeCell, {}); });
    m_account = new IdComboBox(QStringLiteral("e.g. Cash, Bank"), form);
    m_account->setObjectName(QStringLiteral("paidFromAccount"));
    AppTheme::setFieldLook(m_account, FieldLook::Finance);
    m_accountStack = pickPlace(m_account, &m_accountError, form);
    m_accountCell = field(QStringLiteral("Paid From Account *"), m_accountStack, form);
    m_accountCell->setObjectName(QStringLiteral("paidFromAccountCell"));
    connect(m_account, &IdComboBox::idChosen, this, [this] { setFieldError(m_accountCell, {}); });
    rows->addLayout(halves(m_typeCell, m_accountCell));

    m_amount = line(QStringLiteral("0.00"), form);
    m_amount->setObjectName(QStringLiteral("expenseAmount"));
    m_amountCell = field(QStringLiteral("Amount *"), m_amount, form);
    m_amountCell->setObjectName(QStringLiteral("expenseAmountCell"));
    m_merchant = line(QStringLiteral("e.g. Naivas Supermarket"), form);
    m_merchant->setObjectName(QStringLiteral("expenseMerchant"));
    rows->addLayout(halves(m_amountCell, field(QStringLiteral("Merchant Name"), m_merchant, form)));

    m_date = expenses::dateField(form);
    m_date->setObjectName(QStringLiteral("expenseDate"));
    // Starts on today's local date, so a form whose date is left alone sends today.
    m_date->setDate(clock::nowLocal().toQDateTime().date());
    rows->addLayout(halves(field(QStringLiteral("Expense Date"), m_date, form), nullptr));

    m_description = noteField(form);
    m_description->setObjectName(QStringLiteral("expenseDescription"));
    rows->addWidget(field(QStringLiteral("Description"), m_description, form));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    // Cancel only sets the section to "all"; the tab does not close itself.
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey,
                              [] { appState().expensesSectionProvider.set(QStringLiteral("all")); }, form);
    m_cancel->setObjectName(QStringLiteral("cancelExpense"));
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    auto* save = new PrimaryButton(QStringLiteral("Record Expense"), Icon::Save, [this] { submit(); }, true, form);
    save->setObjectName(QStringLiteral("recordExpense"));
    m_save = new BusySlot(save, form);
    actions->addWidget(m_save, 0, Qt::AlignVCenter);
    rows->addLayout(actions);

    column->addWidget(new CardBox(form, 20, kCardRadius, page));
    column->addStretch(1);
    // The page is handed over after its layout is filled, as QScrollArea expects the layout to be
    // there before setWidget.
    scroll->setWidget(page);

    // The watches start only when all the widgets exist, because both callbacks write to them. The
    // two direct calls below show what the providers hold already, without waiting for a change.
    m_typesWatch = appState().expenseTypesAllProvider.subscribe([this] { refreshTypes(); });
    m_accountsWatch = appState().glAccountsProvider.subscribe([this] { refreshAccounts(); });
    refreshTypes();
    refreshAccounts();
}

NewExpenseTab::~NewExpenseTab() = default;

void NewExpenseTab::refreshTypes()
{
    const auto& value = appState().expenseTypesAllProvider.get();
    // The error is tested first, so it wins over a list read earlier. With no error, a value that
    // is there shows the list, and having neither shows the bar.
    if (value.hasError()) {
        m_typeError->setText(QStringLiteral("Error: ") + value.errorMessage());
        m_typeStack->setCurrentIndex(int(PickState::Error));
    } else if (const auto* types = value.valueOrNull()) {
        std::vector<IdComboBox::Item> items;
        for (const ApiExpenseType& t : *types)
            items.push_back({t.id, t.name});
        m_type->setItems(items);
        m_typeStack->setCurrentIndex(int(PickState::List));
    } else {
        m_typeStack->setCurrentIndex(int(PickState::Loading));
    }
}

// Follows the same three cases as refreshTypes. The entry shows the account's code and name, while
// the id is what gets sent.
void NewExpenseTab::refreshAccounts()
{
    const auto& value = appState().glAccountsProvider.get();
    if (value.hasError()) {
        m_accountError->setText(QStringLiteral("Error: ") + value.errorMessage());
        m_accountStack->setCurrentIndex(int(PickState::Error));
    } else if (const auto* accounts = value.valueOrNull()) {
        std::vector<IdComboBox::Item> items;
        for (const ApiGLAccount& a : *accounts)
            items.push_back({a.id, accountText(a)});
        m_account->setItems(items);
        m_accountStack->setCurrentIndex(int(PickState::List));
    } else {
        m_accountStack->setCurrentIndex(int(PickState::Loading));
    }
}

NewExpenseTab::PickState NewExpenseTab::typeState() const { return stateOf(m_typeStack); }
NewExpenseTab::PickState NewExpenseTab::accountState() const { return stateOf(m_accountStack); }
QString NewExpenseTab::typeErrorText() const { return m_typeError->text(); }
QString NewExpenseTab::accountErrorText() const { return m_accountError->text(); }
bool NewExpenseTab::isSaving() const { return m_save->isBusy(); }

void NewExpenseTab::setError(const QString& text)
{
    m_error->setText(text);
    // An empty text hides the banner, so setError({}) is the way to clear it.
    m_error->setVisible(!text.isEmpty());
}

// Cancel is locked together with the save button, so the tab cannot be left that way while the
// reply is pending. No separate flag is kept: isSaving asks the BusySlot.
void NewExpenseTab::setSaving(bool saving)
{
    if (saving)
        m_save->begin();
    else
        m_save->end();
    m_cancel->setEnabled(!saving);
}

void NewExpenseTab::submit()
{
    // Keeps a second call from posting the same expense twice.
    if (isSaving())
        return;
    // No choice becomes an empty id, which the checks below read as missing.
    const QString typeId = m_type->chosenId().value_or(QString());
    const QString accountId = m_account->chosenId().value_or(QString());
    // Every check runs before the result is used, so all faults are marked in one go: with no type
    // chosen and an amount of "0", both cells show an error.
    bool valid = true;
    // A pick-list that is not shown has no check; the banner below speaks for it.
    if (typeState() == PickState::List) {
        setFieldError(m_typeCell, typeId.isEmpty() ? QStringLiteral("Required") : QString());
        valid = !typeId.isEmpty();
    }
    if (accountState() == PickState::List) {
        setFieldError(m_accountCell, accountId.isEmpty() ? QStringLiteral("Required") : QString());
        valid = !accountId.isEmpty() && valid;
    }
    const auto amountProblem = amountError(m_amount->text(), kNewAmountInvalid);
    setFieldError(m_amountCell, amountProblem.value_or(QString()));
    valid = !amountProblem && valid;
    if (!valid)
        return;
    // Reached with an empty id only while the type list is loading or has failed, because a list
    // on show has already marked its cell and returned above.
    if (typeId.isEmpty()) {
        setError(kPickType);
        return;
    }
    // Tested after the type, so when both lists are unavailable the banner speaks of the type
    // first.
    if (accountId.isEmpty()) {
        setError(kPickAccount);
        return;
    }
    // Set before send starts, so the form is locked by the time the request goes out.
    setSaving(true);
    setError({});
    // A cleared date field gives an empty text, and newExpenseBody then leaves the date out.
    send(newExpenseBody(typeId, m_amount->text(), accountId, m_merchant->text(), m_description->toPlainText(),
                        m_date->date() ? m_date->text() : QString()));
}

QCoro::Task<> NewExpenseTab::send(Json body)
{
    // Both pointers are taken before the wait: once the tab is destroyed, its window can no longer
    // be asked for.
    QPointer<NewExpenseTab> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<WriteOutcome> posting =
        postOutcome(QStringLiteral("/expenses"), std::move(body), appState().auth.token(), kRecordFailed);
    const WriteOutcome outcome = co_await std::move(posting);
    if (outcome.done()) {
        // Runs whether or not the tab is still there, since the expense is recorded either way.
        appState().expensesFamily.invalidateAll();
        // The section change replaces this tab; the message goes to the window.
        if (self)
            appState().expensesSectionProvider.set(QStringLiteral("all"));
        // The tab may be destroyed by now, so only the window pointer and no member is used here.
        if (window)
            MessageBar::success(window, kRecorded);
        co_return;
    }
    const QString& text = outcome.failure;
    // While the tab lives, the failure goes to its banner and the form is freed with its entries
    // kept, ready for another try. Without the tab, the message bar of the window is the place
    // left to report it.
    if (self) {
        self->setSaving(false);
        self->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

} // namespace orv::expenses
