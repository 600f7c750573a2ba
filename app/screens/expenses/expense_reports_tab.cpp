/*
 * Turns a chosen period into a total, a count and one bar per expense type. A change of either
 * date, or a reset, stores the day texts and calls watch(), which drops the old pages and
 * subscribes to page 1 of the new period. Every reply leads to refresh(), which reads the state of
 * all pages afresh, adds or removes pages to match the total that page 1 reports, and picks one of
 * four views. Only when every wanted page has a value does showSummary() group the expenses and
 * update the rows, so a partial sum is never shown.
 */
#include "screens/expenses/expense_reports_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_form_kit.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/elided_text.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/loading_indicator.h"
#include "widgets/proportion_bar.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::expenses {

namespace {

const BarLook kBarLook{QColor(0xE5, 0xE7, 0xEB), theme::gradientTop, theme::gradientBottom, 8, 4};

QDate today() { return clock::nowLocal().toQDateTime().date(); }

// Unlike dateField() in the form kit, the third bound is today even when the field already holds a
// day. It is worked out on each call, not once when the field is built.
DateField* periodField(const QString& hint, QWidget* parent)
{
    auto* field = new DateField(parent);
    field->setDisplayFormat(kDateFormat);
    field->setHint(hint);
    field->setBounds([] { return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), today()}; });
    return field;
}

// Strict parse: a blank text or an impossible day such as 2024-02-30 empties the field.
void setDay(DateField* field, const QString& day)
{
    const QDate date = QDate::fromString(day, kDateFormat);
    field->setDate(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
}

} // namespace

ExpenseReportsTab::ExpenseReportsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseReportsTab"));
    setAccessibleName(QStringLiteral("Expense Reports"));
    const auto [scroll, page, column] = scrollingPage(this, QStringLiteral("expenseSummaryPage"), {24, 20, 24, 20}, 4);
    addPageHeading(column, QStringLiteral("Expense Summary"),
                   QStringLiteral("View expense totals by type for a selected period."), page);

    auto* period = new QWidget;
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->setSpacing(16);
    m_from = periodField(QStringLiteral("Start date"), period);
    m_from->setObjectName(QStringLiteral("summaryFrom"));
    m_to = periodField(QStringLiteral("End date (leave blank for today)"), period);
    m_to->setObjectName(QStringLiteral("summaryTo"));
    periodRow->addWidget(field(QStringLiteral("From Date"), m_from, period), 1, Qt::AlignBottom);
    periodRow->addWidget(field(QStringLiteral("To Date"), m_to, period), 1, Qt::AlignBottom);
    m_reset = new TextButton(QStringLiteral("Reset"), Icon::Refresh, theme::primary, [this] { reset(); }, period);
    m_reset->setObjectName(QStringLiteral("summaryReset"));
    // The row keeps its height and the fields their width whether or not the button shows.
    auto* resetPlace = new QWidget(period);
    auto* resetColumn = new QVBoxLayout(resetPlace);
    resetColumn->setContentsMargins(0, 0, 0, 0);
    resetColumn->addWidget(m_reset);
    // The width is taken from the button's size hint, which doesn't depend on whether the button
    // is visible, so hiding it leaves the same gap.
    resetPlace->setFixedWidth(m_reset->sizeHint().width());
    periodRow->addWidget(resetPlace, 0, Qt::AlignBottom);
    connect(m_from, &DateField::dateChanged, this, [this] { setFromDate(m_from->text()); });
    connect(m_to, &DateField::dateChanged, this, [this] { setToDate(m_to->text()); });
    column->addWidget(new CardBox(period, 20, kCardRadius, page));
    column->addSpacing(16);

    m_loading = new LoadingIndicator(page);
    m_loading->setMinimumHeight(160);
    column->addWidget(m_loading);
    m_failure = errorBanner(page);
    m_failure->setObjectName(QStringLiteral("summaryError"));
    column->addWidget(m_failure);

    m_empty = new QWidget(page);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 40, 0, 40);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(new IconLabel(Icon::BarChart, 48, theme::textMuted, m_empty), 0, Qt::AlignHCenter);
    QLabel* emptyText = plainLabel(QStringLiteral("No expenses in this period."), theme::font(theme::fontSizeBody),
                                   theme::textMuted, m_empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_empty);

    m_summary = new QWidget(page);
    auto* summaryColumn = new QVBoxLayout(m_summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(16);
    auto* totals = new QWidget;
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(6);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(plainLabel(QStringLiteral("Total Expenses"), theme::font(15, QFont::DemiBold), theme::onSurface, totals));
    totalRow->addStretch(1);
    m_total = plainLabel(QString(), theme::font(22, QFont::ExtraBold), theme::onSurface, totals);
    m_total->setObjectName(QStringLiteral("summaryTotal"));
    totalRow->addWidget(m_total);
    totalsColumn->addLayout(totalRow);
    m_count = plainLabel(QString(), theme::font(13), theme::textMuted, totals);
    m_count->setObjectName(QStringLiteral("summaryCount"));
    totalsColumn->addWidget(m_count);
    m_capped = plainLabel(QString(), theme::font(12), theme::textMuted, totals);
    m_capped->setObjectName(QStringLiteral("summaryCapped"));
    m_capped->setWordWrap(true);
    m_capped->hide();
    totalsColumn->addWidget(m_capped);
    summaryColumn->addWidget(new CardBox(totals, 20, kCardRadius, m_summary));

    auto* byType = new QWidget;
    // Kept as a member because showSummary() appends the type rows to it later. The heading added
    // below goes in first, so the rows always follow it.
    m_groupColumn = new QVBoxLayout(byType);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(16);
    m_groupColumn->addWidget(plainLabel(QStringLiteral("By Expense Type"), theme::font(15, QFont::Bold), theme::onSurface, byType));
    summaryColumn->addWidget(new CardBox(byType, 20, kCardRadius, m_summary));
    column->addWidget(m_summary);
    column->addStretch(1);
    scroll->setWidget(page);

    // The opening period: on 17 May the From field starts at 1 May and the To day stays empty.
    // This comes last in the constructor because watch() ends in showView(), which touches the
    // button, banner and panels created above.
    m_fromDay = monthStart(today()).toString(kDateFormat);
    setDay(m_from, m_fromDay);
    watch();
}

ExpenseReportsTab::~ExpenseReportsTab() = default;

void ExpenseReportsTab::setFromDate(const QString& day)
{
    m_fromDay = day;
    setDay(m_from, day);
    watch();
}

void ExpenseReportsTab::setToDate(const QString& day)
{
    m_toDay = day;
    setDay(m_to, day);
    watch();
}

// Clears both ends instead of going back to the month to date, so the query that follows carries
// two empty days and the Reset button disappears.
void ExpenseReportsTab::reset()
{
    m_fromDay.clear();
    m_toDay.clear();
    setDay(m_from, {});
    setDay(m_to, {});
    watch();
}

// Restarts the reading for the current day texts. It must run after m_fromDay and m_toDay are set,
// since addPage() builds its query from them. The Reset button shows when either day is set, which
// includes the opening period.
void ExpenseReportsTab::watch()
{
    m_reset->setVisible(!m_fromDay.isEmpty() || !m_toDay.isEmpty());
    // Page 1 first: the other pages follow once it tells how many there are.
    std::vector<PageWatch> old = std::move(m_pages);
    m_pages.clear();
    addPage();
    // The old subscriptions are released only after the new page 1 is subscribed. If both periods
    // lead to the same query, it therefore has a watcher throughout the switch.
    old.clear();
    refresh();
}

void ExpenseReportsTab::addPage()
{
    // Pages are numbered from 1 and added strictly in order, so the page at index i of m_pages is
    // page i + 1. With two pages held, the next one is page 3.
    const int page = int(m_pages.size()) + 1;
    Query<ApiExpensesResponse> query = appState().expensesFamily(ExpensesQuery{page, QString(), m_fromDay, m_toDay});
    Subscription next = query.subscribe([this] { refresh(); });
    m_pages.push_back(PageWatch{query, std::move(next)});
}

// Runs on each change of any watched page and decides the view from scratch, so it doesn't matter
// in which order the replies arrive. Page 1 is examined alone first, because without its
// totalPages the number of pages to wait for is unknown.
void ExpenseReportsTab::refresh()
{
    // The list is empty while watch() subscribes to page 1. A callback in that moment has nothing
    // to read, and watch() calls this method itself afterwards.
    if (m_pages.empty())
        return;
    const auto& first = m_pages.front().query.get();
    if (first.hasError()) {
        m_failure->setText(first.errorMessage());
        showView(View::Failed);
        return;
    }
    const ApiExpensesResponse* head = first.valueOrNull();
    if (!head) {
        showView(View::Loading);
        return;
    }
    // At least one page is always kept, even when the server reports 0 pages for an empty period,
    // so page 1 stays watched and m_pages.front() stays valid.
    const std::size_t wanted = std::size_t(std::clamp<std::int64_t>(head->totalPages, 1, kSummaryMaxPages));
    // The total can shrink when page 1 is read again. If it falls from 4 to 2, pages 3 and 4 are
    // dropped along with their subscriptions, and their expenses no longer count.
    if (m_pages.size() > wanted)
        m_pages.erase(m_pages.begin() + std::ptrdiff_t(wanted), m_pages.end());
    while (m_pages.size() < wanted)
        addPage();

    std::vector<ApiExpense> all;
    // The first page in order that has failed or has no value decides the view: while page 2 is
    // still loading, a failure of page 3 isn't reported yet. The error is tested before the value,
    // so a failed page is never added to the sum.
    for (const PageWatch& p : m_pages) {
        const auto& value = p.query.get();
        if (value.hasError()) {
            m_failure->setText(value.errorMessage());
            showView(View::Failed);
            return;
        }
        const ApiExpensesResponse* reply = value.valueOrNull();
        if (!reply) {
            showView(View::Loading);
            return;
        }
        all.insert(all.end(), reply->expenses.begin(), reply->expenses.end());
    }
    if (all.empty()) {
        showView(View::Empty);
        return;
    }
    // The count comes from page 1 and covers the whole period, while the list holds only what was
    // read. The last argument is true when the period has more pages than the cap allows.
    showSummary(all, head->count, head->totalPages > kSummaryMaxPages);
}

// The single place that switches panels: exactly one of the four is visible for each View value,
// and view() reports the same choice.
void ExpenseReportsTab::showView(View view)
{
    m_view = view;
    m_loading->setVisible(view == View::Loading);
    m_failure->setVisible(view == View::Failed);
    m_empty->setVisible(view == View::Empty);
    m_summary->setVisible(view == View::Summary);
}

// Expects at least one expense, which refresh() ensures by choosing the Empty view otherwise. That
// gives at least one group, so front() below has something to read.
void ExpenseReportsTab::showSummary(const std::vector<ApiExpense>& expenses, std::int64_t count, bool capped)
{
    m_groups = groupByType(expenses);
    m_total->setText(format::money(totalOf(expenses)));
    m_count->setText(summaryLine(std::int64_t(expenses.size()), std::int64_t(m_groups.size())));
    const QString cap = capped ? cappedText(std::int64_t(expenses.size()), count) : QString();
    m_capped->setText(cap);
    m_capped->setVisible(!cap.isEmpty());
    showView(View::Summary);

    // Rows are kept by position, so a bar still shown moves to its new width instead of jumping.
    while (m_rows.size() > m_groups.size()) {
        // Deleting the box also deletes the name, total and bar inside it and takes it out of the
        // column, so the row's other pointers must not be used afterwards.
        delete m_rows.back().box;
        m_rows.pop_back();
    }
    // Only the missing rows are built: going from 3 groups to 5 adds two and reuses the first
    // three. Their texts and bars are filled in below, together with the reused ones.
    while (m_rows.size() < m_groups.size()) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(8);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* name = new ElidedText(QString(), theme::font(14, QFont::DemiBold), theme::onSurface, box);
        line->addWidget(name, 1);
        QLabel* total = plainLabel(QString(), theme::font(14, QFont::Bold), theme::primary, box);
        line->addWidget(total);
        boxColumn->addLayout(line);
        auto* bar = new ProportionBar(kBarLook, box);
        boxColumn->addWidget(bar);
        m_groupColumn->addWidget(box);
        m_rows.push_back(GroupRow{box, name, total, bar});
    }
    // groupByType() sorts by falling total, so the first group is the yardstick. Totals of 300,
    // 150 and 75 give bars of 1, 0.5 and 0.25.
    const double largest = m_groups.front().total;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_rows[i].name->setText(m_groups[i].name);
        m_rows[i].total->setText(format::money(m_groups[i].total));
        m_rows[i].bar->setFraction(barFraction(m_groups[i].total, largest), kBarAnimationMs);
    }
}

ProportionBar* ExpenseReportsTab::bar(int group) const
{
    // Checked against m_groups, which has as many entries as m_rows once showSummary() returns.
    // Both keep the last summary while another view is showing, so a row can be found then too.
    return group >= 0 && std::size_t(group) < m_groups.size() ? m_rows[std::size_t(group)].bar : nullptr;
}

QString ExpenseReportsTab::groupName(int group) const
{
    return group >= 0 && std::size_t(group) < m_groups.size() ? m_rows[std::size_t(group)].name->text() : QString();
}

QString ExpenseReportsTab::groupTotal(int group) const
{
    return group >= 0 && std::size_t(group) < m_groups.size() ? m_rows[std::size_t(group)].total->text() : QString();
}

} // namespace orv::expenses
