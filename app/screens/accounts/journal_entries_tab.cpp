#include "screens/accounts/journal_entries_tab.h"

#include "providers/app_state.h"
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
#include "widgets/spinner.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

constexpr int kViewColumn = 4;
// The heading "VIEW" with the cells' padding either side.
constexpr int kViewWidth = 68;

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

DocRow rowOf(const ApiJournalEntry& e)
{
    return {
        DocCell::figure(journal::dateText(e.entryDate)),
        DocCell::plain(journal::memoText(e.memo)),
        DocCell::tinted(finance::journalSourceLook(e.sourceType)),
        DocCell::tinted(journal::statusLook(e.status)),
        DocCell::actions({RowIcon{Icon::OpenInNew, theme::primary, QStringLiteral("View Details")}}),
    };
}

} // namespace

JournalEntriesTab::JournalEntriesTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("journalEntriesTab"));
    setAccessibleName(QStringLiteral("Journal Entries"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 12);
    column->setSpacing(12);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(12);
    m_statusBox = new QComboBox(this);
    m_statusBox->setObjectName(QStringLiteral("journalStatusFilter"));
    for (const journal::StatusItem& item : journal::statusItems())
        m_statusBox->addItem(item.label, item.value);
    AppTheme::setFieldLook(m_statusBox, FieldLook::Finance);
    m_statusBox->setMinimumWidth(160);
    connect(m_statusBox, &QComboBox::activated, this,
            [this](int i) { setStatusFilter(m_statusBox->itemData(i).toString()); });
    tools->addWidget(m_statusBox);
    tools->addStretch(1);
    m_count = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, this);
    m_count->setObjectName(QStringLiteral("journalCount"));
    tools->addWidget(m_count);
    m_newEntry = new PrimaryButton(QStringLiteral("New Entry"), Icon::Add, [this] { openNewForm(); }, true, this);
    m_newEntry->setObjectName(QStringLiteral("newJournalEntry"));
    tools->addWidget(m_newEntry);
    column->addLayout(tools);

    // The form slot: the form, a spinner while the accounts load, or their failure.
    m_formSlot = new QWidget;
    m_slotStack = new QStackedLayout(m_formSlot);
    m_form = new NewEntryForm(m_formSlot);
    connect(m_form, &NewEntryForm::cancelRequested, this, &JournalEntriesTab::closeForm);
    connect(m_form, &NewEntryForm::posted, this, [this] {
        closeForm();
        MessageBar::success(this, journal::kPosted);
    });
    m_slotStack->addWidget(m_form);
    m_slotLoading = new QWidget(m_formSlot);
    auto* loading = new QVBoxLayout(m_slotLoading);
    loading->addWidget(new Spinner(Spinner::kSmallDiameter, m_slotLoading), 0, Qt::AlignCenter);
    m_slotStack->addWidget(m_slotLoading);
    m_slotError = new QWidget(m_formSlot);
    auto* failure = new QVBoxLayout(m_slotError);
    failure->setSpacing(8);
    m_accountsError = plainLabel(QString(), theme::font(theme::fontSizeCaption), finance::kRed, m_slotError);
    m_accountsError->setObjectName(QStringLiteral("accountsError"));
    m_accountsError->setWordWrap(true);
    failure->addWidget(m_accountsError);
    auto* failureActions = new QHBoxLayout;
    // A failed account list is no dead end: try again, or put the form away.
    m_accountsRetry = new TextButton(QStringLiteral("Retry"), Icon::Refresh, theme::primary,
                                     [] { appState().allChartAccountsProvider.invalidate(); }, m_slotError);
    m_accountsRetry->setObjectName(QStringLiteral("accountsRetry"));
    failureActions->addWidget(m_accountsRetry);
    m_accountsCancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { closeForm(); },
                                      m_slotError);
    m_accountsCancel->setObjectName(QStringLiteral("accountsCancel"));
    failureActions->addWidget(m_accountsCancel);
    failureActions->addStretch(1);
    failure->addLayout(failureActions);
    m_slotStack->addWidget(m_slotError);

    m_formArea = new QScrollArea(this);
    m_formArea->setObjectName(QStringLiteral("journalFormArea"));
    m_formArea->setWidgetResizable(true);
    m_formArea->setFrameShape(QFrame::NoFrame);
    m_formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formCard = new CardBox(m_formSlot);
    m_formCard->installEventFilter(this);
    m_formArea->setWidget(m_formCard);
    m_formArea->hide();
    // The form takes the height it needs first; the list keeps at least a few rows below it.
    column->addWidget(m_formArea, 10);

    auto* content = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable(listColumns());
    m_table->setObjectName(QStringLiteral("journalTable"));
    m_table->setRowHover(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int col, int) {
        if (col == kViewColumn && row >= 0 && row < int(m_rows.size()))
            viewEntry(m_rows[std::size_t(row)]);
    });
    contentColumn->addWidget(new CardBox(m_table, 0), 1);
    m_pager = new Pager(Pager::Form::Centred, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) { setPage(page); });
    contentColumn->addWidget(m_pager);

    m_body = new ListStateView(content, this);
    m_body->setFailureIcon(Icon::ErrorOutline, 40);
    m_body->setFailureTone(finance::kRed, theme::fontSizeCaption);
    m_body->setEmptyIcon(Icon::Description);
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().journalEntriesFamily.invalidateAll(); });
    m_body->setMinimumHeight(kListMinHeight);
    column->addWidget(m_body, 1);

    m_accountsWatch = appState().allChartAccountsProvider.subscribe([this] { refreshFormSlot(); });
    watch();
    refreshFormSlot();
}

JournalEntriesTab::~JournalEntriesTab() = default;

bool JournalEntriesTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_formCard && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { fitFormArea(); });
    return QWidget::eventFilter(watched, event);
}

void JournalEntriesTab::fitFormArea()
{
    // The card never squeezes its lines to the area's height; the area scrolls instead, and grows
    // no taller than the card.
    const int height = m_formCard->sizeHint().height();
    m_formCard->setMinimumHeight(height);
    m_formArea->setMaximumHeight(height);
}

void JournalEntriesTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void JournalEntriesTab::setStatusFilter(const QString& status)
{
    const int at = m_statusBox->findData(status);
    if (at >= 0)
        m_statusBox->setCurrentIndex(at);
    if (status == m_status && m_page == 1)
        return;
    m_status = status;
    m_page = 1;
    watch();
}

void JournalEntriesTab::watch()
{
    Query<ApiJournalEntriesResponse> query = appState().journalEntriesFamily(PageStatus{int(m_page), m_status});
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_listWatch = std::move(next);
    refresh();
}

void JournalEntriesTab::refresh()
{
    if (!m_query)
        return;
    const auto& value = m_query->get();
    if (value.hasError()) {
        m_rows.clear();
        m_count->clear();
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiJournalEntriesResponse* reply = value.valueOrNull();
    if (!reply) {
        m_count->clear();
        m_body->showLoading();
        return;
    }
    // A page past the last (entries gone meanwhile) steps back instead of showing nothing.
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->journalEntries.size()), reply->totalPages)) {
        setPage(*back);
        return;
    }
    m_count->setText(journal::countText(reply->count));
    m_rows = reply->journalEntries;
    if (m_rows.empty()) {
        m_body->showEmpty(journal::emptyText(m_status), false);
        return;
    }
    std::vector<DocRow> rows;
    rows.reserve(m_rows.size());
    for (const ApiJournalEntry& e : m_rows)
        rows.push_back(rowOf(e));
    m_table->setRows(std::move(rows));
    m_pager->setPages(m_page, reply->totalPages);
    m_body->showContent();
}

void JournalEntriesTab::openNewForm()
{
    m_form->reset();
    m_formOpen = true;
    m_newEntry->hide();
    fitFormArea();
    m_formArea->show();
    refreshFormSlot();
}

void JournalEntriesTab::closeForm()
{
    // What was typed stays until the next opening resets it.
    m_formOpen = false;
    m_formArea->hide();
    m_newEntry->show();
}

JournalEntriesTab::SlotState JournalEntriesTab::slotState() const
{
    QWidget* shown = m_slotStack->currentWidget();
    if (shown == m_form)
        return SlotState::Form;
    return shown == m_slotError ? SlotState::Error : SlotState::Loading;
}

QString JournalEntriesTab::accountsErrorText() const { return m_accountsError->text(); }

void JournalEntriesTab::refreshFormSlot()
{
    const auto& value = appState().allChartAccountsProvider.get();
    if (value.hasError()) {
        m_accountsError->setText(QStringLiteral("Error loading accounts: ") + value.errorMessage());
        m_slotStack->setCurrentWidget(m_slotError);
        return;
    }
    if (const auto* accounts = value.valueOrNull()) {
        m_form->setAccounts(*accounts);
        m_slotStack->setCurrentWidget(m_form);
        return;
    }
    m_slotStack->setCurrentWidget(m_slotLoading);
}

JournalEntryDialog* JournalEntriesTab::viewEntry(const ApiJournalEntry& entry)
{
    auto* dialog = new JournalEntryDialog(this, entry);
    // However it closes, the list fetches again.
    dialog->setOnFinished([](bool) { appState().journalEntriesFamily.invalidateAll(); });
    dialog->open();
    return dialog;
}

} // namespace orv::accounts
