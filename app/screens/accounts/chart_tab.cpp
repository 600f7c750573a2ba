/*
 * Keeps three things in step on one page: a searched, paged list of account cards, a single
 * add/edit form above it, and the writes that change accounts. Replies travel from the page query
 * through m_paging to showCards, which joins in parent names from the full account list and the
 * open card from m_expanded, so a change to either goes through refresh() to be seen. A successful
 * save or delete ends in invalidateAccounts(), so the cards change by fetching again and not by
 * editing rows in place. m_session ties a running save to the opening of the form that started it.
 */
#include "screens/accounts/chart_tab.h"

#include "providers/app_state.h"
#include "screens/accounts/account_card.h"
#include "screens/accounts/accounts_form_slot.h"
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
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"

#include <QFrame>
#include <QHideEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

const QString kAccountsPath = QStringLiteral("/accounting/accounts");

// Every write changes the chart, the full list and the ledger pick-lists, in this order.
void invalidateAccounts()
{
    // An added, renamed or deleted account can move rows between pages and searches, so every page
    // goes stale, not just the one shown.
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
    m_strip = new SearchStrip(kChartSearchHint, kAddAccountLabel, [this] { openAdd(); }, SearchStrip::kDelayMs, this);
    m_strip->setObjectName(QStringLiteral("chartStrip"));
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
    m_form = new AccountForm;
    connect(m_form, &AccountForm::cancelRequested, this, &ChartTab::closeForm);
    connect(m_form, &AccountForm::saveRequested, this, &ChartTab::save);
    m_formSlot = new AccountsFormSlot(
        m_form, [this](const std::vector<ApiChartAccount>& all) { m_form->setAccounts(all); }, [this] { closeForm(); });
    m_formCard = new CardBox(m_formSlot, CardBox::kDefaultPadding, CardBox::kDefaultRadius, page);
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
    auto* pager = new Pager(Pager::Form::PageOf, content);
    pager->setObjectName(QStringLiteral("chartPager"));
    // m_paging is read when the signal fires, not here. It is created further down, so it has to
    // exist before a page request or a retry can arrive.
    connect(pager, &Pager::pageRequested, this, [this](std::int64_t p) { m_paging->setPage(p); });
    contentColumn->addWidget(pager);
    contentColumn->addStretch(1);

    auto* body = new ListStateView(content, page);
    body->setObjectName(QStringLiteral("chartState"));
    body->setFailureIcon(Icon::ErrorOutline, 40);
    body->setFailureTone(finance::kRed, theme::fontSizeCaption);
    body->setEmptyIcon(Icon::AccountTree);
    connect(body, &ListStateView::retryRequested, this, [this] { m_paging->retry(); });
    pageColumn->addWidget(body, 1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    // The reply's rows are passed on by pointer into r, so the result must not outlive the reply.
    ListPaging<ApiChartAccountsResponse, ApiChartAccount>::Look look{
        [](const ApiChartAccountsResponse& r) {
            return PagedReply<ApiChartAccount>{0, 0, &r.accounts, r.totalPages};
        },
        nullptr, chartEmptyText, nullptr};
    // The two numbers that come with the rows are not used; the cards need only the accounts
    // themselves.
    look.showRows = [this](const std::vector<ApiChartAccount>& shown, std::int64_t, std::int64_t) { showCards(shown); };
    // The cards need the full list for their parents' names; its failure is no blank list.
    look.missing = []() -> std::optional<ListNeed> {
        const auto& all = appState().allChartAccountsProvider.get();
        // The error is tested before the value, so a failed fetch counts as a failure even if an
        // older value is still held. No error and no value means the list is still to come, and
        // nullopt lets the cards be shown.
        if (all.hasError())
            return ListNeed{true, all.errorMessage()};
        if (!all.valueOrNull())
            return ListNeed{};
        return std::nullopt;
    };
    // Capturing this reference by reference binds the closure to the app state itself, so it stays
    // usable after the constructor returns.
    AppState& s = appState();
    m_paging = std::make_unique<ListPaging<ApiChartAccountsResponse, ApiChartAccount>>(
        [&s](std::int64_t p, const QString& search) { return s.chartOfAccountsFamily(PageSearch{int(p), search}); },
        [] {
            // The failure shown may be the full list's: fetch again whichever failed.
            if (appState().allChartAccountsProvider.get().hasError())
                appState().allChartAccountsProvider.invalidate();
            appState().chartOfAccountsFamily.invalidateAll();
        },
        std::move(look));

    // The watcher's callback refreshes through m_paging and m_formSlot, so both have to exist by
    // now. The slot is then refreshed by hand to show the list's present state without waiting for
    // a change.
    watchAll();
    m_paging->attach(ListParts{body, nullptr, pager, m_strip}, this);
    m_formSlot->refresh();
}

ChartTab::~ChartTab() = default;

// One change to the full list has two readers: the form slot, whose parent choices come from it,
// and the cards, which show parent names.
void ChartTab::watchAll()
{
    m_allWatch = appState().allChartAccountsProvider.subscribe([this] {
        m_formSlot->refresh();
        refresh();
    });
}

void ChartTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and
    // releases nothing. m_released keeps a second hide from releasing twice.
    if (event->spontaneous() || m_released)
        return;
    m_released = true;
    m_paging->release();
    // While the form is open the watch stays on, because its parent list would otherwise be
    // emptied under the user.
    if (!m_session.isOpen()) {
        m_allWatch.reset();
        m_form->setAccounts({}); // the closed form's parent list goes with the full list
    }
}

void ChartTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first show ends here, since the constructor has already subscribed and attached and
    // nothing has been released.
    if (!m_released)
        return;
    m_released = false;
    // The watch survives a hide with the form open, so it is renewed only if it was reset. It
    // comes before the slot's refresh and the paging's resume, which both depend on the full list.
    if (!m_allWatch.isActive())
        watchAll();
    m_formSlot->refresh();
    m_paging->resume();
}

void ChartTab::applySearch(const QString& text) { m_paging->applySearch(text); }

std::vector<ApiChartAccount> ChartTab::shownAccounts() const
{
    std::vector<ApiChartAccount> out;
    for (const AccountRow& row : m_cards->rows())
        out.push_back(row.account);
    return out;
}

AccountCard* ChartTab::expandedCard() const { return m_cards->expandedCard(); }

void ChartTab::refresh() { m_paging->refresh(); }

void ChartTab::showCards(const std::vector<ApiChartAccount>& shown)
{
    const std::vector<ApiChartAccount>* all = appState().allChartAccountsProvider.get().valueOrNull();
    // One look-up table for the page: a search of the full list per card grows with both.
    const QHash<QString, QString> names = all ? accountNamesById(*all) : QHash<QString, QString>();
    std::vector<AccountRow> rows;
    rows.reserve(shown.size());
    // The open card is matched by id, not by position, so it stays open when the page is fetched
    // again in another order. An id that is not on this page simply matches no row.
    for (const ApiChartAccount& a : shown)
        rows.push_back({a, parentName(a, names), m_expanded && *m_expanded == a.id});
    m_cards->setRows(std::move(rows));
}

// Holding a single id is what limits the list to one open card. With A open, toggling B leaves
// only B open, and toggling B again leaves none.
void ChartTab::toggle(const QString& id)
{
    if (m_expanded && *m_expanded == id)
        m_expanded.reset();
    else
        m_expanded = id;
    refresh();
}

ChartTab::SlotState ChartTab::slotState() const { return m_formSlot->state(); }

void ChartTab::openAdd()
{
    // Each opening is a new session: a save still running stays with the form it came from.
    m_session.open();
    // Opening without an account makes this an add: save() finds nothing in editing() and sends no
    // id, so send() posts a new account.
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
    // The form takes the account before refresh() replaces the rows, as the reference may come
    // from one of them.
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
    // save() does nothing while the saving flag is set, so a form cancelled in mid-save would
    // block the next one if the flag were left on.
    m_form->setSaving(false);
    m_form->setError({});
    m_formCard->hide();
    m_strip->addButton()->show();
}

void ChartTab::save()
{
    // Validation comes last, so it runs only for an open form with no save under way. The saving
    // test is what stops a second click from sending the account twice.
    if (!m_session.isOpen() || m_form->isSaving() || !m_form->validate())
        return;
    m_form->setSaving(true);
    m_form->setError({});
    const auto& editing = m_form->editing();
    // The id and body are taken now, so later edits to the form cannot change the request. The tab
    // and window go as weak pointers, because either may be gone when the reply arrives.
    send(QPointer<ChartTab>(this), QPointer<QWidget>(window()), m_session.current(),
         editing ? std::optional<QString>(editing->id) : std::nullopt, accountBody(m_form->input()));
}

// Reaches the tab only through its arguments and not through this, so it can finish after the tab
// is destroyed. With an id it updates that account; without one it creates an account.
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
    // The server has changed whether or not the tab is still there, so this does not depend on the
    // tab.
    if (!failure)
        invalidateAccounts();
    // Tested after the wait, since the form may have been closed or reopened meanwhile. If session
    // 4 sent the save and session 5 is now open, this is false and the newer form is left alone.
    const bool same = tab && tab->m_session.isCurrent(session);
    if (!failure) {
        if (same)
            tab->closeForm();
        // A save that lands while the tab is hidden, or after it has gone, still confirms.
        QWidget* where = tab ? static_cast<QWidget*>(tab.data()) : window.data();
        if (where)
            MessageBar::success(where, id ? kAccountUpdated : kAccountCreated);
        co_return;
    }
    const QString text = accountSaveFailureText(failure);
    // The error goes into the form only if it is still the opening that sent the save. Otherwise
    // it would appear over unrelated input, so it is shown on the window instead, or not at all if
    // the window is gone.
    if (same) {
        tab->m_form->setSaving(false);
        tab->m_form->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

// The account is taken by value because the card it came from may be rebuilt while the
// confirmation is open.
QCoro::Task<> ChartTab::deleteAccount(ApiChartAccount account)
{
    if (account.isSystem)
        co_return;
    QPointer<ChartTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Account");
    request.sentence = accountDeleteSentence(account);
    request.prefix = kAccountsPath;
    request.id = account.id;
    request.deletedMessage = accountDeletedText(account);
    request.serviceMessageAlone = true;
    auto deleting = deleteWithConfirmation(this, std::move(request), [] { invalidateAccounts(); });
    const bool deleted = co_await std::move(deleting);
    // The user may have opened another card during the wait, so only the deleted account's id is
    // cleared. An empty m_expanded compares unequal to any id.
    if (deleted && self && self->m_expanded == account.id) {
        self->m_expanded.reset();
        self->refresh();
    }
}

} // namespace orv::accounts
