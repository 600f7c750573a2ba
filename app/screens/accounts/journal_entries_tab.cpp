/*
 * Shows journal entries in a paged table filtered by status, with a form for a new entry that
 * opens above the table and a dialog for one entry's detail. The status travels in the list's
 * search text, so the filter box, setStatusFilter() and the query key all carry the same value.
 * The form lives in a scroll area whose height follows its contents through eventFilter() and
 * fitFormArea(). Closing the detail dialog invalidates the entry pages, which is how a voided
 * entry reaches the table.
 */
#include "screens/accounts/journal_entries_tab.h"

#include "providers/app_state.h"
#include "screens/accounts/accounts_form_slot.h"
#include "screens/accounts/journal_entry_dialog.h"
#include "screens/accounts/journal_rules.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "screens/accounts/new_entry_form.h"

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

// The heading "VIEW" with the cells' padding either side.
constexpr int kViewWidth = 68;

// The second figure is a column's share of the width, so the memo gets 4 parts of 10. VIEW has a
// share of 0 because its width is fixed.
std::vector<DocColumn> listColumns()
{
    return {
        // The date stays whole on a narrow window; the memo gives up the width.
        {QStringLiteral("DATE"), 2, Qt::AlignLeft, 0, DocTable::widthFor(QStringLiteral("30 Sep 2026"))},
        {QStringLiteral("MEMO"), 4},
        {QStringLiteral("SOURCE"), 2},
        {QStringLiteral("STATUS"), 2},
        {QStringLiteral("VIEW"), 0, Qt::AlignCenter, kViewWidth},
    };
}

// The cells must keep the order of listColumns(). There are four for five columns, because the
// VIEW column is filled by the row action handed to the list.
DocRow rowOf(const ApiJournalEntry& e)
{
    return {
        DocCell::figure(entryDateText(e.entryDate)),
        DocCell::plain(entryMemoText(e.memo)),
        DocCell::tinted(finance::journalSourceLook(e.sourceType)),
        DocCell::tinted(entryStatusLook(e.status)),
    };
}

ListPage<ApiJournalEntriesResponse, ApiJournalEntry>::Look look()
{
    ListPage<ApiJournalEntriesResponse, ApiJournalEntry>::Look look{
        [](const ApiJournalEntriesResponse& r) {
            // The rows are a pointer into the reply, so the result must not outlive r.
            return PagedReply<ApiJournalEntry>{r.count, 0, &r.journalEntries, r.totalPages};
        },
        entryCountText, entryEmptyText, rowOf};
    // The count clears while a page loads and after a failure.
    look.loadingCount = QString();
    return look;
}

} // namespace

JournalEntriesTab::JournalEntriesTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("journalEntriesTab"));
    setAccessibleName(QStringLiteral("Journal Entries"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 12);

    auto* tools = new QWidget(this);
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(12);
    m_statusBox = new QComboBox(tools);
    m_statusBox->setObjectName(QStringLiteral("journalStatusFilter"));
    m_statusBox->setAccessibleName(QStringLiteral("Status"));
    // The status value is kept as item data beside the label, so filtering and look-up do not
    // depend on the wording shown.
    for (const EntryStatusItem& item : entryStatusItems())
        m_statusBox->addItem(item.label, item.value);
    AppTheme::setFieldLook(m_statusBox, FieldLook::Finance);
    m_statusBox->setMinimumWidth(160);
    // activated fires only when the user picks an item. setStatusFilter() also moves the box from
    // code, and with currentIndexChanged that would call it a second time.
    connect(m_statusBox, &QComboBox::activated, this,
            [this](int i) { setStatusFilter(m_statusBox->itemData(i).toString()); });
    toolRow->addWidget(m_statusBox);
    toolRow->addStretch(1);
    auto* count = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, tools);
    toolRow->addWidget(count);
    m_newEntry = new PrimaryButton(QStringLiteral("New Entry"), Icon::Add, [this] { openNewForm(); }, true, tools);
    m_newEntry->setObjectName(QStringLiteral("newJournalEntry"));
    toolRow->addWidget(m_newEntry);

    ListSetup setup;
    setup.name = QStringLiteral("journal");
    setup.columns = listColumns();
    setup.header = tools;
    setup.headingCount = count;
    setup.pagerForm = Pager::Form::CentredPageOf;
    setup.emptyIcon = Icon::Description;
    setup.contentMargins = {};
    setup.gapUnderPager = 0;
    setup.spacing = 12;
    setup.tableInCard = true;
    // The status filter is the list's key.
    m_list = new ListPage<ApiJournalEntriesResponse, ApiJournalEntry>(
        std::move(setup),
        [](std::int64_t page, const QString& status) {
            // Page and status together form the key, so each pair has its own query. The second
            // argument is the list's search text, which is why statusFilter() reads search().
            return appState().journalEntriesFamily(PageStatus{int(page), status});
        },
        [] { appState().journalEntriesFamily.invalidateAll(); }, look(),
        {{Icon::OpenInNew, theme::primary, QStringLiteral("View Details"),
          [this](const ApiJournalEntry& e) { viewEntry(e); }}},
        this);
    m_list->table()->setRowHover(true);
    ListStateView* state = m_list->state();
    state->setFailureIcon(Icon::ErrorOutline, 40);
    state->setFailureTone(finance::kRed, theme::fontSizeCaption);
    state->setMinimumHeight(kListMinHeight);
    column->addWidget(m_list, 1);

    // The form slot: the form, a spinner while the accounts load, or their failure.
    m_form = new NewEntryForm;
    connect(m_form, &NewEntryForm::cancelRequested, this, &JournalEntriesTab::closeForm);
    connect(m_form, &NewEntryForm::posted, this, [this] {
        closeForm();
        MessageBar::success(this, kEntryPosted);
    });
    m_formSlot = new AccountsFormSlot(
        m_form, [this](const std::vector<ApiChartAccount>& all) { m_form->setAccounts(all); }, [this] { closeForm(); });

    m_formArea = new QScrollArea(this);
    m_formArea->setObjectName(QStringLiteral("journalFormArea"));
    m_formArea->setWidgetResizable(true);
    m_formArea->setFrameShape(QFrame::NoFrame);
    m_formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formCard = new CardBox(m_formSlot);
    // The card receives a layout request when its contents change size, and the filter turns that
    // into a new height for the form area.
    m_formCard->installEventFilter(this);
    m_formArea->setWidget(m_formCard);
    m_formArea->hide();
    // The form takes the height it needs first; the list keeps at least a few rows below it.
    m_list->addAbove(m_formArea, 10);

    // The callback uses m_formSlot, so the subscription comes after the slot is made. The refresh
    // that follows shows the list's present state without waiting for a change.
    m_accountsWatch = appState().allChartAccountsProvider.subscribe([this] { m_formSlot->refresh(); });
    m_formSlot->refresh();
}

JournalEntriesTab::~JournalEntriesTab() = default;

bool JournalEntriesTab::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the request before the card has dealt with it, so measuring here could give
    // the old size. The zero timer waits for the next turn of the event loop, and is dropped if
    // the tab is destroyed first. The event is passed on, so the card still lays itself out.
    if (watched == m_formCard && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { fitFormArea(); });
    return QWidget::eventFilter(watched, event);
}

void JournalEntriesTab::fitFormArea()
{
    // The card never squeezes its lines to the area's height; the area scrolls instead, and grows
    // no taller than the card.
    const int height = m_formCard->sizeHint().height();
    // The same figure is the card's minimum and the area's maximum. With a hint of 420, an area
    // given only 300 keeps the card at 420 and scrolls the remaining 120, while a tall window
    // leaves no blank space under the form.
    m_formCard->setMinimumHeight(height);
    m_formArea->setMaximumHeight(height);
}

void JournalEntriesTab::setPage(std::int64_t page) { m_list->setPage(page); }

void JournalEntriesTab::setStatusFilter(const QString& status)
{
    const int at = m_statusBox->findData(status);
    // findData gives -1 for a status the box does not list, and setting that index would clear the
    // box.
    if (at >= 0)
        m_statusBox->setCurrentIndex(at);
    m_list->applySearch(status);
}

void JournalEntriesTab::openNewForm()
{
    // The reset comes before the height is measured, as leftover input could make the form taller.
    // The area is fitted before it is shown, so it appears at its final height.
    m_form->reset();
    // The open state is a flag of its own because widget visibility is also false while the whole
    // tab is hidden.
    m_formOpen = true;
    m_newEntry->hide();
    fitFormArea();
    m_formArea->show();
    m_formSlot->refresh();
}

void JournalEntriesTab::closeForm()
{
    // What was typed stays until the next opening resets it.
    m_formOpen = false;
    m_formArea->hide();
    m_newEntry->show();
}

JournalEntriesTab::SlotState JournalEntriesTab::slotState() const { return m_formSlot->state(); }

JournalEntryDialog* JournalEntriesTab::viewEntry(const ApiJournalEntry& entry)
{
    // The dialog takes its own copy of the entry, so the list may replace its rows while the
    // dialog is up.
    auto* dialog = new JournalEntryDialog(this, entry);
    // However it closes, the list fetches again.
    dialog->setOnFinished([](bool) { appState().journalEntriesFamily.invalidateAll(); });
    // open() returns while the dialog is still showing, so the finish callback has to be set
    // before it, and the caller receives a dialog in use.
    dialog->open();
    return dialog;
}

} // namespace orv::accounts
