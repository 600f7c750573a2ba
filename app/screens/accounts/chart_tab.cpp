#include "screens/accounts/chart_tab.h"

#include "providers/app_state.h"
#include "screens/accounts/account_card.h"
#include "screens/accounts/account_form.h"
#include "screens/accounts/account_list.h"
#include "screens/accounts/chart_rules.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/delete_flow.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

const QString kAccountsPath = QStringLiteral("/accounting/accounts");

// Every write changes the chart, the full list and the ledger pick-lists, in this order.
void invalidateAccounts()
{
    appState().chartOfAccountsFamily.invalidateAll();
    appState().allChartAccountsProvider.invalidate();
    appState().glAccountsProvider.invalidate();
}

} // namespace

ChartTab::ChartTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartTab"));
    setAccessibleName(QStringLiteral("Chart of Accounts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new SearchStrip(chart::kSearchHint, chart::kAddLabel, [this] { openAdd(); }, SearchStrip::kDelayMs, this);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { applySearch(text); });
    m_strip->setMinimumHeight(m_strip->sizeHint().height()); // the row keeps its height while the button is hidden
    column->addWidget(m_strip);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 12, 20, 16);
    pageColumn->setSpacing(12);

    // The form slot: the form, a spinner while the full list loads, or its failure.
    auto* slot = new QWidget;
    m_slotStack = new QStackedLayout(slot);
    m_form = new AccountForm(slot);
    connect(m_form, &AccountForm::cancelRequested, this, &ChartTab::closeForm);
    connect(m_form, &AccountForm::saveRequested, this, &ChartTab::save);
    m_slotStack->addWidget(m_form);
    m_slotLoading = new QWidget(slot);
    auto* loading = new QVBoxLayout(m_slotLoading);
    loading->addWidget(new Spinner(Spinner::kSmallDiameter, m_slotLoading), 0, Qt::AlignCenter);
    m_slotStack->addWidget(m_slotLoading);
    m_slotError = new QWidget(slot);
    auto* failure = new QVBoxLayout(m_slotError);
    failure->setSpacing(8);
    m_accountsError = plainLabel(QString(), theme::font(theme::fontSizeCaption), finance::kRed, m_slotError);
    m_accountsError->setObjectName(QStringLiteral("accountsError"));
    m_accountsError->setWordWrap(true);
    failure->addWidget(m_accountsError);
    auto* failureActions = new QHBoxLayout;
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
    m_formCard = new CardBox(slot, CardBox::kDefaultPadding, CardBox::kDefaultRadius, page);
    m_formCard->hide();
    pageColumn->addWidget(m_formCard);

    auto* content = new QWidget(page);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0); // the gap under the last card parts it from the pager
    m_cards = new AccountList([this](const ApiChartAccount& a) { openEdit(a); },
                              [this](const ApiChartAccount& a) { deleteAccount(a); }, content);
    connect(m_cards, &AccountList::toggleRequested, this, [this](const QString& id) { toggle(id); });
    contentColumn->addWidget(m_cards);
    m_pager = new Pager(Pager::Form::PageOf, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t p) { setPage(p); });
    contentColumn->addWidget(m_pager);
    contentColumn->addStretch(1);

    m_body = new ListStateView(content, page);
    m_body->setFailureIcon(Icon::ErrorOutline, 40);
    m_body->setFailureTone(finance::kRed, theme::fontSizeCaption);
    m_body->setEmptyIcon(Icon::AccountTree);
    connect(m_body, &ListStateView::retryRequested, this, [] {
        // The failure shown may be the full list's: fetch again whichever failed.
        if (appState().allChartAccountsProvider.get().hasError())
            appState().allChartAccountsProvider.invalidate();
        appState().chartOfAccountsFamily.invalidateAll();
    });
    pageColumn->addWidget(m_body, 1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    m_allWatch = appState().allChartAccountsProvider.subscribe([this] {
        refreshFormSlot();
        refresh();
    });
    watch();
    refreshFormSlot();
}

ChartTab::~ChartTab() = default;

void ChartTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void ChartTab::applySearch(const QString& text)
{
    const bool changed = text != m_query || m_page != 1;
    m_query = text;
    m_page = 1;
    m_strip->setAppliedSearch(text);
    if (changed)
        watch();
}

void ChartTab::watch()
{
    Query<ApiChartAccountsResponse> query = appState().chartOfAccountsFamily(PageSearch{int(m_page), m_query});
    Subscription next = query.subscribe([this] { refresh(); });
    m_list = query;
    m_listWatch = std::move(next);
    refresh();
}

std::vector<ApiChartAccount> ChartTab::shownAccounts() const
{
    std::vector<ApiChartAccount> out;
    for (const AccountRow& row : m_cards->rows())
        out.push_back(row.account);
    return out;
}

AccountCard* ChartTab::expandedCard() const { return m_cards->expandedCard(); }

void ChartTab::refresh()
{
    if (!m_list)
        return;
    const auto& value = m_list->get();
    if (value.hasError()) {
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiChartAccountsResponse* reply = value.valueOrNull();
    if (!reply) {
        m_body->showLoading();
        return;
    }
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->accounts.size()), reply->totalPages)) {
        setPage(*back);
        return;
    }
    if (reply->accounts.empty()) {
        m_body->showEmpty(chart::emptyText(m_query));
        return;
    }
    // The cards need the full list for their parents' names; its failure is no blank list.
    const auto& all = appState().allChartAccountsProvider.get();
    if (all.hasError()) {
        m_body->showError(all.errorMessage());
        return;
    }
    const std::vector<ApiChartAccount>* accounts = all.valueOrNull();
    if (!accounts) {
        m_body->showLoading();
        return;
    }
    std::vector<AccountRow> rows;
    rows.reserve(reply->accounts.size());
    for (const ApiChartAccount& a : reply->accounts)
        rows.push_back({a, chart::parentName(a, *accounts), m_expanded && *m_expanded == a.id});
    m_cards->setRows(std::move(rows));
    m_pager->setPages(m_page, reply->totalPages);
    m_body->showContent();
}

void ChartTab::toggle(const QString& id)
{
    if (m_expanded && *m_expanded == id)
        m_expanded.reset();
    else
        m_expanded = id;
    refresh();
}

ChartTab::SlotState ChartTab::slotState() const
{
    QWidget* shown = m_slotStack->currentWidget();
    if (shown == m_form)
        return SlotState::Form;
    return shown == m_slotError ? SlotState::Error : SlotState::Loading;
}

QString ChartTab::accountsErrorText() const { return m_accountsError->text(); }

void ChartTab::refreshFormSlot()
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

void ChartTab::openAdd()
{
    // Each opening is a new session: a save still running stays with the form it came from.
    m_session.open();
    m_form->open(std::nullopt);
    m_formCard->show();
    m_strip->addButton()->hide();
    m_expanded.reset();
    refresh();
    m_form->codeField()->setFocus(Qt::OtherFocusReason);
}

void ChartTab::openEdit(const ApiChartAccount& account)
{
    m_session.open();
    m_form->open(account);
    m_formCard->show();
    m_strip->addButton()->hide();
    m_expanded.reset();
    refresh();
    m_form->nameField()->setFocus(Qt::OtherFocusReason);
}

void ChartTab::closeForm()
{
    m_session.close();
    m_form->setSaving(false);
    m_form->setError({});
    m_formCard->hide();
    m_strip->addButton()->show();
}

void ChartTab::save()
{
    if (!m_session.isOpen() || m_form->isSaving() || !m_form->validate())
        return;
    m_form->setSaving(true);
    m_form->setError({});
    const auto& editing = m_form->editing();
    send(QPointer<ChartTab>(this), QPointer<QWidget>(window()), m_session.current(),
         editing ? std::optional<QString>(editing->id) : std::nullopt, chart::body(m_form->input()));
}

QCoro::Task<> ChartTab::send(QPointer<ChartTab> tab, QPointer<QWidget> window, std::uint64_t session,
                             std::optional<QString> id, Json body)
{
    std::exception_ptr failure;
    try {
        const QString token = appState().auth.token();
        QCoro::Task<WriteReply> saving = id ? putWrite(pathWithId(kAccountsPath, *id), std::move(body), token)
                                            : postWrite(kAccountsPath, std::move(body), token);
        (void)co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        invalidateAccounts();
    const bool same = tab && tab->m_session.isCurrent(session);
    if (!failure) {
        if (same)
            tab->closeForm();
        if (tab && tab->isVisible())
            MessageBar::success(tab, id ? chart::kUpdated : chart::kCreated);
        co_return;
    }
    const QString text = chart::saveFailureText(failure);
    if (same) {
        tab->m_form->setSaving(false);
        tab->m_form->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

QCoro::Task<> ChartTab::deleteAccount(ApiChartAccount account)
{
    if (account.isSystem)
        co_return;
    QPointer<ChartTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Account");
    request.sentence = chart::deleteSentence(account);
    request.prefix = kAccountsPath;
    request.id = account.id;
    request.deletedMessage = chart::deletedText(account);
    request.serviceMessageAlone = true;
    auto deleting = deleteWithConfirmation(this, std::move(request), [] { invalidateAccounts(); });
    const bool deleted = co_await std::move(deleting);
    if (deleted && self && self->m_expanded == account.id) {
        self->m_expanded.reset();
        self->refresh();
    }
}

} // namespace orv::accounts
