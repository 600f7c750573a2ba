/*
 * Shows one journal entry in full and lets the user void it if its state allows. The content comes
 * from a detail query: each change runs refresh(), which builds a spinner, an error or the detail
 * view and swaps it in whole. The label, table and button pointers belong to the current view
 * only, so they are null when it lacks that part. voidEntry() asks first, marks the button busy
 * and posts, then either closes the dialog or frees the button and reports the error.
 */
#include "screens/accounts/journal_entry_dialog.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/accounts/journal_rules.h"
#include "services/api_exception.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

const QColor kVoidTop{0xF4, 0x3F, 0x5E};

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("divider"));
    return line;
}

// A box of fixed height holding one centred widget.
QWidget* centredBox(QWidget* inner, int height, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedHeight(height);
    auto* column = new QVBoxLayout(box);
    column->addWidget(inner, 0, Qt::AlignCenter);
    return box;
}

// Room for "Ksh 9,999,999.99" in both amount columns of a 680 px dialog.
constexpr int kShares[] = {7, 5, 5, 5};

// Ignoring the text's own width leaves the stretch shares alone to divide the row, so a long
// amount cannot push the totals out of line with the table. With shares 7, 5, 5 and 5, a row 660
// wide splits into 210, 150, 150 and 150. The padding matches the table's cells so that the
// figures line up too.
QLabel* totalCell(QLabel* label)
{
    label->setContentsMargins(DocTable::kCellPadX, 0, DocTable::kCellPadX, 0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The table takes its shares from kShares, as the totals row does; changing them in one place only
// would part the totals from their columns.
const std::vector<DocColumn>& lineColumns()
{
    static const std::vector<DocColumn> columns{
        {QStringLiteral("ACCOUNT"), kShares[0]},
        {QStringLiteral("DEBIT"), kShares[1], Qt::AlignRight},
        {QStringLiteral("CREDIT"), kShares[2], Qt::AlignRight},
        {QStringLiteral("DESCRIPTION"), kShares[3]},
    };
    return columns;
}

} // namespace

JournalEntryDialog::JournalEntryDialog(QWidget* context, ApiJournalEntry entry)
    : DocDetailDialog(context, kWidth, 460), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("journalEntryDialog"));
    headerLayout()->insertWidget(0, plainLabel(QStringLiteral("Journal Entry"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                               theme::onSurface, panel()));
    // The content is drawn from this query, not from the entry passed in, which serves for its id.
    m_query = appState().journalEntryDetailFamily(m_entry.id);
    m_watch = m_query->subscribe([this] { refresh(); });
    // Called by hand so that the dialog opens with a spinner, or with the detail at once if it is
    // already held.
    refresh();
}

JournalEntryDialog::~JournalEntryDialog() = default;

// A failure counts as finished, so this is true only while there is neither an error nor a value.
bool JournalEntryDialog::isLoadingDetail() const
{
    const auto& value = m_query->get();
    return !value.hasError() && !value.hasValue();
}

// This and the two totals below read labels of the current view. refresh() clears the pointers, so
// the text is empty whenever that label is not on screen.
QString JournalEntryDialog::errorText() const { return m_error ? m_error->text() : QString(); }

QString JournalEntryDialog::debitTotalText() const { return m_debitTotal ? m_debitTotal->text() : QString(); }

QString JournalEntryDialog::creditTotalText() const { return m_creditTotal ? m_creditTotal->text() : QString(); }

// Reads the facts back from the widgets by object name, joining label and value with nothing
// between. The detail view gives three, for date, status and source, and a fourth if the entry has
// a memo; a spinner or an error gives none.
QStringList JournalEntryDialog::facts() const
{
    QStringList out;
    if (!m_content)
        return out;
    for (QWidget* line : m_content->findChildren<QWidget*>(QStringLiteral("keyValueLine"))) {
        auto* key = line->findChild<QLabel*>(QStringLiteral("kvLabel"));
        auto* value = line->findChild<QLabel*>(QStringLiteral("kvValue"));
        out << key->text() + value->text();
    }
    return out;
}

void JournalEntryDialog::refresh()
{
    const auto& value = m_query->get();
    QWidget* next = nullptr;
    // These point into the view about to be replaced, so they are cleared before a new one is
    // built. detailView() sets them again, and m_void stays null if the entry cannot be voided.
    m_lines = nullptr;
    m_void = nullptr;
    m_debitTotal = m_creditTotal = m_error = nullptr;
    if (value.hasError()) {
        m_error = plainLabel(QStringLiteral("Error: ") + value.errorMessage(), theme::font(theme::fontSizeCaption),
                             finance::kRed);
        m_error->setWordWrap(true);
        m_error->setAlignment(Qt::AlignCenter);
        next = centredBox(m_error, 120, nullptr);
    } else if (const ApiJournalEntry* detail = value.valueOrNull()) {
        next = detailView(*detail);
    } else {
        next = centredBox(new Spinner(Spinner::kDefaultDiameter), 200, nullptr);
    }
    if (m_content) {
        bodyLayout()->removeWidget(m_content);
        m_content->hide();
        // Deletion waits for the event loop, because a refresh may be running inside a call from
        // one of the old view's own widgets. Hiding it first keeps the two views from showing
        // together.
        m_content->deleteLater();
    }
    m_content = next;
    next->setParent(bodyLayout()->parentWidget());
    bodyLayout()->addWidget(next);
    // setParent() leaves a widget hidden, so the new view has to be shown explicitly.
    next->show();
}

QWidget* JournalEntryDialog::detailView(const ApiJournalEntry& e)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(24);
    facts->addWidget(finance::keyValueLine(QStringLiteral("Date"), entryDateText(e.entryDate), view));
    facts->addWidget(finance::keyValueLine(QStringLiteral("Status"), e.status.toUpper(), view));
    facts->addWidget(finance::keyValueLine(QStringLiteral("Source"), e.sourceType, view));
    facts->addStretch(1);
    column->addLayout(facts);
    // An empty memo gets no line at all. A long one wraps, so that it does not widen the dialog.
    if (!e.memo.isEmpty()) {
        QWidget* memo = finance::keyValueLine(QStringLiteral("Memo"), e.memo, view);
        if (auto* value = memo->findChild<QLabel*>(QStringLiteral("kvValue")))
            value->setWordWrap(true);
        column->addWidget(memo);
    }

    column->addWidget(divider(view));
    m_lines = new DocTable(lineColumns(), view);
    m_lines->setObjectName(QStringLiteral("journalLines"));
    m_lines->setFitToRows(true);
    std::vector<DocRow> rows;
    for (const ApiJournalEntryLine& line : e.lines)
        rows.push_back({DocCell::plain(lineAccountText(line)), DocCell::plain(amountCellText(line.debit)),
                        DocCell::plain(amountCellText(line.credit)), DocCell::muted(line.description)});
    m_lines->setRows(std::move(rows));
    column->addWidget(m_lines);

    // The totals under their columns, added up here from the lines shown.
    const EntryTotals sums = entryTotals(e.lines);
    auto* totals = new QHBoxLayout;
    totals->setContentsMargins(1, 0, 1, 0); // the table's edge
    totals->setSpacing(0);
    totals->addWidget(totalCell(plainLabel(QStringLiteral("Totals"), theme::font(theme::fontSizeCaption, QFont::Bold),
                                           theme::textMuted, view)),
                      kShares[0]);
    m_debitTotal = totalCell(plainLabel(format::money(sums.debit), theme::font(theme::fontSizeCaption, QFont::Bold),
                                        theme::onSurface, view));
    m_debitTotal->setObjectName(QStringLiteral("debitTotal"));
    m_debitTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(m_debitTotal, kShares[1]);
    m_creditTotal = totalCell(plainLabel(format::money(sums.credit), theme::font(theme::fontSizeCaption, QFont::Bold),
                                         theme::onSurface, view));
    m_creditTotal->setObjectName(QStringLiteral("creditTotal"));
    m_creditTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(m_creditTotal, kShares[2]);
    // Holds the place of the description column. Without it the three labels would share the full
    // width, and the amounts would drift right of their columns.
    totals->addStretch(kShares[3]);
    column->addLayout(totals);

    if (isVoidable(e)) {
        QPointer<JournalEntryDialog> self(this);
        // The button holds a weak pointer, so a click does nothing once the dialog is gone.
        auto* button = new PrimaryButton(QStringLiteral("Void Entry"), Icon::Block, [self] {
            if (self)
                self->voidEntry();
        }, true, view);
        button->setObjectName(QStringLiteral("voidJournalEntry"));
        button->setTone(kVoidTop, finance::kRed);
        m_void = new BusySlot(button, view);
        column->addWidget(m_void, 0, Qt::AlignRight);
    }
    return view;
}

QCoro::Task<> JournalEntryDialog::voidEntry()
{
    // No slot means the entry is not voidable or its detail is not on screen, and a busy slot
    // means a void is already being sent.
    if (!m_void || m_void->isBusy())
        co_return;
    QPointer<JournalEntryDialog> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<bool> asking = ConfirmDeleteDialog::confirm(this, kVoidTitle, kVoidSentence,
                                                            QStringLiteral("Void"));
    const bool yes = co_await std::move(asking);
    // Everything is checked again, because the dialog may have closed or its view been replaced
    // while the question was open. The order matters: each test guards the pointer used by the
    // next, and begin() comes last so that the slot turns busy only when the request will follow.
    if (!yes || !self || self->isAnswered() || !self->m_void || !self->m_void->begin())
        co_return;
    // A refresh during the request can replace the view and m_void with it. This pointer keeps to
    // the slot that was started, and becomes null if that slot is deleted.
    QPointer<BusySlot> slot(self->m_void);
    QString path;
    std::exception_ptr failure;
    bool refused = false;
    try {
        path = pathWithId(QStringLiteral("/accounting/journal-entries"), m_entry.id, QStringLiteral("/void"));
        QCoro::Task<WriteReply> voiding = postWrite(path, Json::object(), appState().auth.token());
        co_await std::move(voiding);
    } catch (const ApiException&) {
        // An API error is shown in its own words, while any other failure gets the general prefix
        // in front to say what did not work.
        failure = std::current_exception();
        refused = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // If the dialog was closed during the request, there is nothing left to close or to free, and
    // neither outcome is reported.
    if (!self || self->isAnswered())
        co_return;
    if (!failure) {
        // Accepting ends the dialog with the slot still busy, so the entry cannot be sent for
        // voiding again on the way out.
        self->accept();
        co_return;
    }
    // Frees the button before the message appears, so the user can try again.
    if (slot)
        slot->end();
    const QString text = refused ? errorMessage(failure) : kVoidFailedPrefix + errorMessage(failure);
    if (window)
        MessageBar::error(window, text);
}

} // namespace orv::accounts
