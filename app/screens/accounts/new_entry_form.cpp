/*
 * Builds and runs the form for a new journal entry. EntryLineRow holds the fields of one line and
 * turns them into an EntryFormLine; NewEntryForm keeps a changing number of these rows and a copy
 * of the account list to fill new ones. submit() validates the fields, asks entryRefusal() about
 * the lines as a whole, and hands the finished body to send(), a coroutine that waits for the
 * server. Each reset() opens a new session, and send() compares the session it was given with the
 * current one to decide whether the reply may still touch the form.
 */
#include "screens/accounts/new_entry_form.h"

#include "core/clock.h"
#include "providers/app_state.h"
#include "services/write_outcome.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/date_field.h"
#include "widgets/finance_kit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

// The date is shown in this format and submit() sends the shown text, so a change here also
// changes the entry_date the server receives.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QDate today() { return clock::nowLocal().toQDateTime().date(); }

QLineEdit* financeLine(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    return field;
}

} // namespace

EntryLineRow::EntryLineRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("journalLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_account = new IdComboBox(QStringLiteral("Select account"), this);
    m_account->setObjectName(QStringLiteral("lineAccount"));
    m_account->setAccessibleName(QStringLiteral("Account"));
    m_account->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_accountCell = labelledField(nullptr, m_account, FieldLook::Finance, this);
    m_accountCell->setObjectName(QStringLiteral("lineAccountCell"));
    row->addWidget(m_accountCell, 4, Qt::AlignTop);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("lineType"));
    m_type->setAccessibleName(QStringLiteral("Debit or credit"));
    // The item data is the debit flag that line() reads back; the shown words play no part.
    m_type->addItem(QStringLiteral("Debit"), true);
    m_type->addItem(QStringLiteral("Credit"), false);
    AppTheme::setFieldLook(m_type, FieldLook::Finance);
    m_type->setFixedWidth(kTypeWidth);
    row->addWidget(m_type, 0, Qt::AlignTop);
    m_amount = financeLine(QStringLiteral("0.00"), this);
    m_amount->setObjectName(QStringLiteral("lineAmount"));
    m_amount->setAccessibleName(QStringLiteral("Amount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amountCell = labelledField(nullptr, m_amount, FieldLook::Finance, this);
    m_amountCell->setObjectName(QStringLiteral("lineAmountCell"));
    row->addWidget(m_amountCell, 2, Qt::AlignTop);
    m_description = financeLine(QStringLiteral("Optional"), this);
    m_description->setObjectName(QStringLiteral("lineDescription"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    AppTheme::setFieldLook(m_description, FieldLook::Finance);
    row->addWidget(m_description, 3, Qt::AlignTop);
    connect(m_account, &IdComboBox::idChosen, this, [this] { setFieldError(m_accountCell, {}); });
    connect(m_amount, &QLineEdit::textEdited, this, [this] { setFieldError(m_amountCell, {}); });
}

EntryFormLine EntryLineRow::line() const
{
    return {m_account->chosenId().value_or(QString()), m_type->currentData().toBool(), m_amount->text(),
            m_description->text()};
}

void EntryLineRow::setAccounts(const std::vector<ApiChartAccount>& accounts)
{
    std::vector<IdComboBox::Item> items;
    items.reserve(accounts.size());
    // Every account the server lists, inactive and system ones too: an entry may need them.
    for (const ApiChartAccount& a : accounts)
        items.push_back({a.id, a.code + QStringLiteral(" — ") + a.name});
    m_account->setItems(items);
}

// Both checks run before either result is used, so a line lacking both account and amount shows
// two messages at once.
bool EntryLineRow::validate()
{
    const EntryFormLine l = line();
    const auto account = lineAccountError(l.accountId);
    const auto amount = lineAmountError(l.amountText);
    setFieldError(m_accountCell, account.value_or(QString()));
    setFieldError(m_amountCell, amount.value_or(QString()));
    return !account && !amount;
}

NewEntryForm::NewEntryForm(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("newJournalEntryForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(plainLabel(QStringLiteral("New Journal Entry"), theme::font(16, QFont::Bold), theme::onSurface, this));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, this);
    m_error->setObjectName(QStringLiteral("journalFormError"));
    m_error->hide();
    column->addWidget(m_error);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    m_date = new DateField(this);
    m_date->setObjectName(QStringLiteral("entryDate"));
    m_date->setDisplayFormat(kDateFormat);
    m_date->setHint(QStringLiteral("YYYY-MM-DD"));
    // The calendar always opens at today, whatever the field holds.
    m_date->setBounds([] { return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), today()}; });
    m_dateCell = labelledField(finance::fieldCaption(QStringLiteral("Entry Date *")), m_date, FieldLook::Finance, this);
    connect(m_date, &DateField::dateChanged, this, [this] { setFieldError(m_dateCell, {}); });
    top->addWidget(m_dateCell, 1, Qt::AlignTop);
    m_memo = financeLine(QStringLiteral("e.g. Owner capital injection"), this);
    m_memo->setObjectName(QStringLiteral("entryMemo"));
    top->addWidget(labelledField(finance::fieldCaption(QStringLiteral("Memo")), m_memo, FieldLook::Finance, this), 2,
                   Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(plainLabel(QStringLiteral("Lines"), theme::font(theme::fontSizeBody, QFont::Bold), theme::onSurface, this));
    auto* headings = new QHBoxLayout;
    headings->setSpacing(8);
    // The stretches of 4, 2 and 3, the fixed type width and the spacing of 8 repeat those of
    // EntryLineRow; change both together or the headings drift off their columns.
    headings->addWidget(finance::columnHeading(QStringLiteral("ACCOUNT"), Qt::AlignLeft, this), 4);
    QLabel* type = finance::columnHeading(QStringLiteral("TYPE"), Qt::AlignLeft, this);
    type->setFixedWidth(EntryLineRow::kTypeWidth);
    headings->addWidget(type);
    headings->addWidget(finance::columnHeading(QStringLiteral("AMOUNT"), Qt::AlignLeft, this), 2);
    headings->addWidget(finance::columnHeading(QStringLiteral("DESCRIPTION"), Qt::AlignLeft, this), 3);
    headings->addSpacing(LineRows::kRemoveSlotWidth);
    column->addLayout(headings);

    m_rows = new LineRows(Icon::RemoveCircleOutline, this);
    m_rows->setMinimumRows(2); // an entry needs a debit and a credit
    m_rows->addButton()->setLabel(QStringLiteral("Add Line"));
    connect(m_rows, &LineRows::addRequested, this, &NewEntryForm::addLine);
    column->addWidget(m_rows);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { emit cancelRequested(); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelJournalEntry"));
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    auto* post = new PrimaryButton(QStringLiteral("Post Entry"), Icon::Check, [this] { submit(); }, true, this);
    post->setObjectName(QStringLiteral("postJournalEntry"));
    m_post = new BusySlot(post, this);
    actions->addWidget(m_post, 0, Qt::AlignVCenter);
    column->addLayout(actions);
    // Runs last because it uses the date, rows, banner and buttons made above; it also adds the
    // first two lines.
    reset();
}

NewEntryForm::~NewEntryForm() = default;

int NewEntryForm::lineCount() const { return m_rows->rowCount(); }

// The unchecked cast needs each row in m_rows to be an EntryLineRow, as those from addLine() are.
EntryLineRow* NewEntryForm::line(int i) const { return static_cast<EntryLineRow*>(m_rows->row(i)); }

bool NewEntryForm::isSaving() const { return m_post->isBusy(); }

void NewEntryForm::reset()
{
    // A new session: a post still running for the entry before stays with it.
    m_session.open();
    // A reply for the earlier session no longer ends the busy state, so it is ended here.
    setSaving(false);
    m_memo->clear();
    m_date->setDate(today());
    setFieldError(m_dateCell, {});
    m_rows->clear();
    addLine();
    addLine();
    setError({});
}

// The list is kept as well as handed to the present rows, since addLine() fills later rows from
// it.
void NewEntryForm::setAccounts(std::vector<ApiChartAccount> accounts)
{
    m_accounts = std::move(accounts);
    for (int i = 0; i < lineCount(); ++i)
        line(i)->setAccounts(m_accounts);
}

void NewEntryForm::addLine()
{
    auto* row = new EntryLineRow;
    row->setAccounts(m_accounts);
    m_rows->addRow(row);
}

void NewEntryForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// The busy slot is itself the saving flag that isSaving() reads. reset() passes false even when
// nothing is being sent, so end() also runs without a begin() before it.
void NewEntryForm::setSaving(bool saving)
{
    if (saving)
        m_post->begin();
    else
        m_post->end();
    m_cancel->setEnabled(!saving);
}

void NewEntryForm::submit()
{
    // Drops a second press while a post is under way, which would otherwise send the entry twice.
    if (isSaving())
        return;
    bool valid = true;
    // A field whose text does not give a date counts as empty, so it gets the same "Required"
    // message.
    const auto dateProblem = entryDateError(m_date->date() ? m_date->text() : QString());
    setFieldError(m_dateCell, dateProblem.value_or(QString()));
    valid = !dateProblem;
    std::vector<EntryFormLine> lines;
    for (int i = 0; i < lineCount(); ++i) {
        // validate() stands left of && so that it runs for each line even after one has failed,
        // and all the messages appear together.
        valid = line(i)->validate() && valid;
        lines.push_back(line(i)->line());
    }
    if (!valid)
        return;
    if (const auto refused = entryRefusal(lines)) {
        setError(*refused);
        return;
    }
    setSaving(true);
    setError({});
    // The task is not kept: a QCoro task starts at once and runs on after its handle is dropped.
    // The session number is taken now, so a later reset() makes the reply stale.
    send(entryBody(m_date->text(), m_memo->text(), lines), m_session.current());
}

QCoro::Task<> NewEntryForm::send(Json body, std::uint64_t session)
{
    // Both pointers are taken before the wait, as the form or its whole window may be destroyed
    // during it; they then read null, and this must not be used after the wait.
    QPointer<NewEntryForm> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<WriteOutcome> posting = postOutcome(QStringLiteral("/accounting/journal-entries"), std::move(body),
                                                    appState().auth.token(), kEntryPostFailed);
    const WriteOutcome outcome = co_await std::move(posting);
    // Outside the session check, because the entry exists on the server even when the form has
    // moved on or is gone.
    if (outcome.done())
        appState().journalEntriesFamily.invalidateAll();
    const bool current = self && self->m_session.isCurrent(session);
    // A stale reply must not end the busy state of a newer post: a reply to a first session that
    // arrives while a second one is posting leaves the button busy.
    if (current)
        self->setSaving(false);
    // A form still in its session reports by signal or banner, otherwise the window's message bar
    // does; with the window gone too, the outcome is not shown.
    if (outcome.done()) {
        // The busy state has ended by now and the form is not touched after the signal, so a
        // listener may reset it.
        if (current)
            emit self->posted();
        else if (window)
            MessageBar::success(window, kEntryPosted);
        co_return;
    }
    const QString& text = outcome.failure;
    if (current)
        self->setError(text);
    else if (window)
        MessageBar::error(window, text);
}

} // namespace orv::accounts
