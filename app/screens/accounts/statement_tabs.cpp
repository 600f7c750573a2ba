/*
 * Turns three server replies (trial balance, profit and loss, balance sheet) into widget trees and
 * keeps each tab showing the reply for its chosen dates. Picking a day rewrites the tab's stored
 * ISO string and calls watch(), which asks the matching provider family for that key, subscribes
 * and calls refresh(). refresh() goes through showState(), which shows an error, a freshly built
 * statement or the loading view. The builders are free functions that keep nothing between calls,
 * so each reply is drawn anew from its own figures and flags.
 */
#include "screens/accounts/statement_tabs.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/accounts/journal_rules.h"
#include "screens/accounts/statement_lines.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/elided_text.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/tinted_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::accounts {

namespace {

// Gives w a solid ground through its palette and returns it, so the call can wrap a new
// expression. Qt paints the Window colour of a plain child widget only when autoFillBackground is
// on; without that flag the colour would not show.
QWidget* tinted(QWidget* w, const QColor& ground)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ground);
    w->setPalette(p);
    return w;
}

QLabel* rightLabel(const QString& text, const QFont& font, const QColor& color)
{
    QLabel* l = plainLabel(text, font, color);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Copies the reply's rows, in their order, into the one row type sectionCard() takes. Row can be
// any type with code, name and amount; its other fields are dropped.
template <class Row>
std::vector<SectionLine> linesOf(const std::vector<Row>& rows)
{
    std::vector<SectionLine> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back({r.code, r.name, r.amount});
    return out;
}

// An empty vertical stack without margins or spacing, so the gaps in a statement are just those
// its builder adds with addSpacing().
QWidget* column(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    return w;
}

// The cast is unchecked: w must come from column(), which installs a QVBoxLayout. A widget with
// another kind of layout, or with none, must not be passed.
QVBoxLayout* layoutOf(QWidget* w) { return static_cast<QVBoxLayout*>(w->layout()); }

// Picks the view for the query's state. The error is tested first, so a state that holds both an
// error and a reply shows the error, and the loading view is left for a state with neither. An
// empty optional, as before the first watch(), changes nothing. build runs only when there is a
// reply and returns a new widget, which setStatement() puts in place of the former one.
template <class T, class Build>
void showState(StatementPage& page, const std::optional<Query<T>>& query, Build build)
{
    if (!query)
        return;
    const auto& value = query->get();
    if (value.hasError())
        page.showError(value.errorMessage());
    else if (const T* reply = value.valueOrNull())
        page.setStatement(build(*reply));
    else
        page.showLoading();
}

// Builds the card from top to bottom: tinted headings, then either the empty text or the lines
// with their totals, and last the balance line, which is shown in both cases.
QWidget* trialBalance(const ApiTrialBalance& tb)
{
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The type column keeps the widest of the five type pills on a narrow window, in every row
    // alike so the columns stay under their headings; the account name gives up the width.
    int typeMin = 0;
    for (const char* t : {"asset", "liability", "equity", "revenue", "expense"})
        typeMin = std::max(typeMin, TintedPill::sizeFor(finance::accountTypeLook(QString::fromLatin1(t))).width());
    // Returns its argument so it can sit inside the cell lists below. Heading and totals both use
    // it; a minimum set on just one of them would shift that row's columns on a narrow window.
    const auto typeCell = [typeMin](QWidget* w) {
        w->setMinimumWidth(typeMin);
        return w;
    };
    auto* head = tinted(new QWidget(inner), QColor(0xF8, 0xFA, 0xF9));
    // The ratios 1, 4, 1, 2 and 2 add up to 10, so 1000 px of cells gives the type column 100 px
    // and each amount 200 px. The cells are made without a parent; setLayout() makes them children
    // of the heading row.
    head->setLayout(ratioRow({{finance::columnHeading(QStringLiteral("CODE")), 1},
                              {finance::columnHeading(QStringLiteral("ACCOUNT")), 4},
                              {typeCell(finance::columnHeading(QStringLiteral("TYPE"))), 1},
                              {finance::columnHeading(QStringLiteral("DEBIT"), Qt::AlignRight), 2},
                              {finance::columnHeading(QStringLiteral("CREDIT"), Qt::AlignRight), 2}}));
    rows->addWidget(head);
    const QFont body = theme::font(theme::fontSizeCaption);
    // Without rows the totals row is left out too, so the zero or other totals of such a reply are
    // not shown.
    if (tb.rows.empty()) {
        QLabel* empty = plainLabel(QStringLiteral("No activity as of this date."), body, theme::textMuted, inner);
        empty->setObjectName(QStringLiteral("trialEmpty"));
        rows->addWidget(padded(empty, QMargins(16, 16, 16, 16), inner));
    } else {
        const QFont mono = theme::monoFont(12);
        std::vector<LineCells> lines;
        lines.reserve(tb.rows.size());
        // Each line needs five cells in the order of the headings: code, name, type pill, debit,
        // credit. A column added here must also be added to the headings and the totals.
        for (const ApiTrialBalanceRow& r : tb.rows)
            lines.push_back({LineCell::plain(r.code, mono, theme::textMuted), LineCell::plain(r.name, body, theme::onSurface),
                             LineCell::pilled(finance::accountTypeLook(r.accountType)),
                             LineCell::plain(amountCellText(r.debit), body, theme::onSurface, Qt::AlignRight),
                             LineCell::plain(amountCellText(r.credit), body, theme::onSurface, Qt::AlignRight)});
        auto* list = new StatementLines(head, std::move(lines), inner);
        list->setObjectName(QStringLiteral("trialLines"));
        list->setAccessibleName(QStringLiteral("Trial balance"));
        rows->addWidget(list);
        auto* totals = tinted(new QWidget(inner), QColor(0xF8, 0xFA, 0xF9));
        totals->setObjectName(QStringLiteral("trialTotals"));
        const QFont bold = theme::font(theme::fontSizeCaption, QFont::Bold);
        // Five cells like the lines above, so the totals stand under their columns.
        totals->setLayout(ratioRow({{plainLabel(QStringLiteral("TOTAL"), bold, theme::onSurface), 1},
                                    {new QWidget, 4},
                                    {typeCell(new QWidget), 1},
                                    {rightLabel(format::money(tb.totalDebit), bold, theme::onSurface), 2},
                                    {rightLabel(format::money(tb.totalCredit), bold, theme::onSurface), 2}}));
        rows->addWidget(totals);
    }
    // The verdict is the reply's own flag and is not worked out from totalDebit and totalCredit,
    // so no rounding rule is needed here.
    QWidget* balance = balanceLine(tb.isBalanced, QStringLiteral("Trial balance is balanced"),
                                   QStringLiteral("Warning: trial balance is NOT balanced"), inner);
    balance->setContentsMargins(16, 12, 16, 12);
    rows->addWidget(balance);
    return new CardBox(inner, 0);
}

// Stacks the revenue card, the expenses card and the net income card. The page is returned without
// a parent, and the widgets added to its layout become its children, so deleting the page deletes
// the whole statement.
QWidget* profitAndLoss(const ApiProfitAndLoss& pl)
{
    QWidget* page = column(nullptr);
    QVBoxLayout* c = layoutOf(page);
    c->addWidget(sectionHeader(QStringLiteral("Revenue")));
    // The look is filled by position: amount heading, empty text, total label, accent, background.
    // The sixth member, elideTotalLabel, is not given and stays false. Reordering SectionLook's
    // fields could swap texts or colours without a compile error.
    c->addWidget(sectionCard(linesOf(pl.revenue),
                             {QStringLiteral("AMOUNT"), QStringLiteral("No activity in this period."), QStringLiteral("Total Revenue"),
                              QColor(0x16, 0x65, 0x34), QColor(0xF0, 0xFD, 0xF4)},
                             pl.totalRevenue));
    c->addSpacing(20);
    c->addWidget(sectionHeader(QStringLiteral("Expenses")));
    c->addWidget(sectionCard(linesOf(pl.expenses),
                             {QStringLiteral("AMOUNT"), QStringLiteral("No activity in this period."),
                              QStringLiteral("Total Expenses"), kRose, QColor(0xFE, 0xF2, 0xF2)},
                             pl.totalExpenses));
    c->addSpacing(20);
    // Zero counts as a gain; a value that is not a number does not.
    const bool gain = pl.netIncome >= 0;
    // One flag drives the arrow and the colour of icon, label and amount, so they cannot disagree:
    // 0 gives a rising arrow in green, -250 a falling one in red.
    const QColor tone = gain ? kGreen : kRose;
    auto* net = new QWidget;
    net->setObjectName(QStringLiteral("netIncome"));
    auto* row = new QHBoxLayout(net);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconLabel(gain ? Icon::TrendingUp : kTrendingDown, 24, tone, net));
    row->addWidget(plainLabel(QStringLiteral("Net Income"), theme::font(16, QFont::ExtraBold), tone, net));
    row->addStretch(1);
    QLabel* amount = plainLabel(format::money(pl.netIncome), theme::font(20, QFont::ExtraBold), tone, net);
    amount->setObjectName(QStringLiteral("netIncomeAmount"));
    row->addWidget(amount);
    c->addWidget(new CardBox(net));
    return page;
}

// Builds three section cards and a summary card. The sections pass true as the last field of their
// look, which lets a long total label be elided, as the equity label may need to be since it
// carries the net income in brackets.
QWidget* balanceSheet(const ApiBalanceSheet& bs)
{
    QWidget* page = column(nullptr);
    QVBoxLayout* c = layoutOf(page);
    const QString empty = QStringLiteral("No balances as of this date.");
    const QString heading = QStringLiteral("BALANCE");
    c->addWidget(sectionHeader(QStringLiteral("Assets")));
    c->addWidget(sectionCard(linesOf(bs.assets),
                             {heading, empty, QStringLiteral("Total Assets"), QColor(0x1E, 0x40, 0xAF), QColor(0xEF, 0xF6, 0xFF), true},
                             bs.totalAssets));
    c->addSpacing(20);
    c->addWidget(sectionHeader(QStringLiteral("Liabilities")));
    c->addWidget(sectionCard(linesOf(bs.liabilities),
                             {heading, empty, QStringLiteral("Total Liabilities"), kRose, QColor(0xFE, 0xF2, 0xF2), true},
                             bs.totalLiabilities));
    c->addSpacing(20);
    c->addWidget(sectionHeader(QStringLiteral("Equity")));
    c->addWidget(sectionCard(linesOf(bs.equity),
                             {heading, empty,
                              QStringLiteral("Total Equity (incl. Net Income ") + format::money(bs.netIncome) + QStringLiteral(")"),
                              QColor(0x7C, 0x3A, 0xED), QColor(0xF5, 0xF3, 0xFF), true},
                             bs.totalEquity));
    c->addSpacing(20);
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("balanceSummary"));
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the balance line the spare width, which holds the totals column at
    // the right edge of the card.
    row->addWidget(balanceLine(bs.isBalanced, QStringLiteral("Balance sheet balances"),
                               QStringLiteral("Warning: balance sheet does not balance"), summary),
                   1);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    QLabel* assets = rightLabel(QStringLiteral("Total Assets: ") + format::money(bs.totalAssets),
                                theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::onSurface);
    assets->setObjectName(QStringLiteral("summaryAssets"));
    totals->addWidget(assets);
    // The combined figure is a field of its own in the reply, not the sum of the two section
    // totals shown above.
    QLabel* both = rightLabel(QStringLiteral("Total Liabilities + Equity: ") + format::money(bs.totalLiabilitiesAndEquity),
                              theme::font(theme::fontSizeSmall), theme::textMuted);
    both->setObjectName(QStringLiteral("summaryBoth"));
    totals->addWidget(both);
    row->addLayout(totals);
    c->addWidget(new CardBox(summary));
    return page;
}

} // namespace

// m_asOf is filled before the body runs because the closing watch() uses it as the key. The retry
// is also set before watch(), as the first refresh() may already have an error to show.
TrialBalanceTab::TrialBalanceTab(QWidget* parent) : StatementPage(parent), m_asOf(isoDay(todayLocal()))
{
    setObjectName(QStringLiteral("trialBalanceTab"));
    addDateField(QStringLiteral("asOfDate"), QStringLiteral("As of Date"), todayLocal(), [this](QDate d) {
        m_asOf = isoDay(d);
        watch();
    });
    // Only invalidates; it does not redraw. The tab relies on its subscription to hear of the new
    // state.
    setRetry([] { appState().trialBalanceFamily.invalidateAll(); });
    watch();
}

// Moves the tab to the entry for m_asOf. The new subscription is taken before m_watch gives up the
// old one, so choosing the same day again leaves no gap without a watcher. m_query must be set
// before the closing refresh(), which reads it and shows the entry's present state without waiting
// for a notification.
void TrialBalanceTab::watch()
{
    forgetRetry();
    Query<ApiTrialBalance> query = appState().trialBalanceFamily(m_asOf);
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_watch = std::move(next);
    refresh();
}

void TrialBalanceTab::refresh() { showState(*this, m_query, trialBalance); }

// Today is read once and both ends derive from it: on the 17th the range runs from the 1st to the
// 17th, and on the 1st both ends are the same day.
ProfitAndLossTab::ProfitAndLossTab(QWidget* parent) : StatementPage(parent)
{
    setObjectName(QStringLiteral("profitAndLossTab"));
    const QDate today = todayLocal();
    const QDate first(today.year(), today.month(), 1);
    m_start = isoDay(first);
    m_end = isoDay(today);
    // The range is the server's to judge: a start after the end is sent as chosen.
    addDateField(QStringLiteral("fromDate"), QStringLiteral("From Date"), first, [this](QDate d) {
        m_start = isoDay(d);
        watch();
    });
    addDateField(QStringLiteral("toDate"), QStringLiteral("To Date"), today, [this](QDate d) {
        m_end = isoDay(d);
        watch();
    });
    setRetry([] { appState().profitAndLossFamily.invalidateAll(); });
    watch();
}

// Both ends together form the key, so a change of either one selects another entry. The steps keep
// the order used for the trial balance: subscribe, store the query, replace the old subscription,
// refresh.
void ProfitAndLossTab::watch()
{
    forgetRetry();
    Query<ApiProfitAndLoss> query = appState().profitAndLossFamily(DateRange{m_start, m_end});
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_watch = std::move(next);
    refresh();
}

void ProfitAndLossTab::refresh() { showState(*this, m_query, profitAndLoss); }

// Has the same order of set-up as the trial balance tab: key, date field, retry, then the first
// watch().
BalanceSheetTab::BalanceSheetTab(QWidget* parent) : StatementPage(parent), m_asOf(isoDay(todayLocal()))
{
    setObjectName(QStringLiteral("balanceSheetTab"));
    addDateField(QStringLiteral("asOfDate"), QStringLiteral("As of Date"), todayLocal(), [this](QDate d) {
        m_asOf = isoDay(d);
        watch();
    });
    setRetry([] { appState().balanceSheetFamily.invalidateAll(); });
    watch();
}

// m_query and m_watch are replaced together, so that refresh() reads the same entry whose changes
// the tab is subscribed to.
void BalanceSheetTab::watch()
{
    forgetRetry();
    Query<ApiBalanceSheet> query = appState().balanceSheetFamily(m_asOf);
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_watch = std::move(next);
    refresh();
}

// Passes the builder as a plain function; showState() calls it only once a reply is there.
void BalanceSheetTab::refresh() { showState(*this, m_query, balanceSheet); }

} // namespace orv::accounts
