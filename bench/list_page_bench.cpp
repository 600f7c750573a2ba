// A list page of a thousand rows at 1280x720 from the reply to the paint: the page stands empty,
// then its query answers with the rows, which are made, fitted and painted. Against it, a bare
// QTableView that stands empty until a light model takes the same reply and hands out its texts
// as they are asked. Both build their widgets before the clock runs. The third benchmark runs the
// two by turns, so that what the machine is doing meanwhile weighs on both alike, and reports the
// ratio of their times.
#include "state/query_family.h"
#include "theme/app_theme.h"
#include "widgets/doc_table.h"
#include "widgets/list_page.h"
#include "widgets/list_state_view.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <QCoro/QCoroTask>

#include <QElapsedTimer>

#include <memory>

using namespace orv;

namespace {

constexpr int kRows = 1000;
const QSize kSize(1280, 720);

struct Sale {
    QString date;
    QString number;
    QString customer;
    QString amount;
    QString status;
};

struct SalesPage {
    std::int64_t total = 0;
    std::vector<Sale> sales;
};

SalesPage reply()
{
    SalesPage page{kRows, {}};
    page.sales.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        page.sales.push_back({QStringLiteral("3 Mar 2026"), QStringLiteral("#") + QString::number(1000 + r),
                              QStringLiteral("Customer number ") + QString::number(r),
                              QStringLiteral("Ksh 1,") + QString::number(100 + r % 900) + QStringLiteral(".00"),
                              r % 3 ? QStringLiteral("COMPLETED") : QStringLiteral("PENDING")});
    return page;
}

using SalesList = ListPage<SalesPage, Sale>;

SalesList::Look look()
{
    return {[](const SalesPage& p) { return PagedReply<Sale>{p.total, kRows, &p.sales}; },
            [](std::int64_t total) { return QString::number(total) + QStringLiteral(" sales"); },
            [](const QString&) { return QStringLiteral("No sales yet"); },
            [](const Sale& s) {
                return DocRow{DocCell::plain(s.date), DocCell::mono(s.number, true), DocCell::plain(s.customer),
                              DocCell::plain(s.amount, true),
                              DocCell::badge(s.status, s.status == QStringLiteral("PENDING") ? BadgeVariant::warn
                                                                                              : BadgeVariant::green)};
            }};
}

ListSetup setup()
{
    ListSetup s;
    s.name = QStringLiteral("sales");
    s.columns = {{QStringLiteral("Date"), 1.5},     {QStringLiteral("Invoice #"), 1.5}, {QStringLiteral("Customer"), 2.5},
                 {QStringLiteral("Amount"), 1.5},   {QStringLiteral("Status"), 1.2},    {QStringLiteral("Actions"), 1.5}};
    s.searchHint = QStringLiteral("Search sales…");
    return s;
}

SalesList::Actions actions()
{
    return {{Icon::Visibility, theme::textMuted, QStringLiteral("View"), [](const Sale&) {}},
            {Icon::Print, theme::textMuted, QStringLiteral("Print"), [](const Sale&) {}}};
}

void paintOnce(QWidget& w, QImage& target)
{
    QPainter p(&target);
    w.render(&p);
}

class LightModel : public QAbstractTableModel {
public:
    void take(SalesPage page)
    {
        beginResetModel();
        m_page = std::move(page);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_page.sales.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Sale& s = m_page.sales[std::size_t(index.row())];
        switch (index.column()) {
        case 0:
            return s.date;
        case 1:
            return s.number;
        case 2:
            return s.customer;
        case 3:
            return s.amount;
        case 4:
            return s.status;
        default:
            return {};
        }
    }

private:
    SalesPage m_page;
};

// One list page from the reply to the paint; the seconds it took.
double listPageOnce(QImage& target)
{
    auto served = std::make_shared<SalesPage>();
    QueryFamily<PageSearch, SalesPage> family{
        [served](QueryRef&, const PageSearch&) -> QCoro::Task<SalesPage> { co_return *served; }};
    auto list = std::make_unique<SalesList>(setup(), family, look(), actions());
    list->resize(kSize);
    while (list->state()->state() != ListStateView::State::Empty)
        QCoreApplication::processEvents();
    paintOnce(*list, target);
    *served = reply();
    QElapsedTimer clock;
    clock.start();
    family.invalidateAll();
    while (list->table()->rowCount() < kRows)
        QCoreApplication::processEvents();
    paintOnce(*list, target);
    return double(clock.nsecsElapsed()) / 1e9;
}

// The bare view over the light model, from the same reply to the paint.
double lightViewOnce(QImage& target)
{
    auto model = std::make_unique<LightModel>();
    auto view = std::make_unique<QTableView>();
    view->setModel(model.get());
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(DocTable::kRowHeight);
    view->resize(kSize);
    paintOnce(*view, target);
    SalesPage page = reply();
    QElapsedTimer clock;
    clock.start();
    model->take(std::move(page));
    paintOnce(*view, target);
    return double(clock.nsecsElapsed()) / 1e9;
}

template <double (*once)(QImage&)>
void timed(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        state.SetIterationTime(once(target));
}

void BM_ListPage1000Rows(benchmark::State& state) { timed<listPageOnce>(state); }
BENCHMARK(BM_ListPage1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ListPageLightModelTableView1000Rows(benchmark::State& state) { timed<lightViewOnce>(state); }
BENCHMARK(BM_ListPageLightModelTableView1000Rows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Both by turns: the time is the list page's; "ratio" is its time over the light view's.
void BM_ListPageOverLightView1000Rows(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    double list = 0;
    double light = 0;
    for (auto _ : state) {
        const double one = listPageOnce(target);
        light += lightViewOnce(target);
        list += one;
        state.SetIterationTime(one);
    }
    state.counters["light_ms"] = benchmark::Counter(light * 1e3 / double(state.iterations()));
    state.counters["ratio"] = light > 0 ? list / light : 0;
}
BENCHMARK(BM_ListPageOverLightView1000Rows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
