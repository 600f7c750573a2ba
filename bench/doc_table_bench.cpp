// The list table with a thousand rows painted at 1280x720 (the rows made from the reply, the whole
// columns measured, the table fitted and painted), against a bare QTableView in the same run: over
// the same texts in item objects, and over a light model that hands out the texts as they are asked.
#include "theme/app_theme.h"
#include "widgets/doc_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QAbstractTableModel>
#include <QStandardItemModel>
#include <QTableView>

using namespace orv;

namespace {

constexpr int kRows = 1000;
const QSize kSize(1280, 720);

QString text(int row, int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("3 Mar 2026");
    case 1:
        return QStringLiteral("#") + QString::number(1000 + row);
    case 2:
        return QStringLiteral("Customer number ") + QString::number(row);
    case 3:
        return QStringLiteral("Ksh 1,") + QString::number(100 + row % 900) + QStringLiteral(".00");
    case 4:
        return row % 3 ? QStringLiteral("COMPLETED") : QStringLiteral("PENDING");
    default:
        return QString();
    }
}

std::vector<DocRow> docRows()
{
    std::vector<DocRow> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        rows.push_back({DocCell::plain(text(r, 0)), DocCell::mono(text(r, 1), true), DocCell::plain(text(r, 2)),
                        DocCell::plain(text(r, 3), true),
                        DocCell::badge(text(r, 4), r % 3 ? BadgeVariant::green : BadgeVariant::warn),
                        DocCell::actions({{Icon::Verified, QColor(0x25, 0x63, 0xEB), QStringLiteral("eTIMS")},
                                          {Icon::Visibility, theme::textMuted, QStringLiteral("View")},
                                          {Icon::Print, theme::textMuted, QStringLiteral("Print")}})});
    return rows;
}

void paintOnce(QWidget& w, QImage& target)
{
    QPainter p(&target);
    w.render(&p);
}

// A plain table view over model, rows as tall as the list table's.
void setUpBare(QTableView& view, QAbstractItemModel& model)
{
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(DocTable::kRowHeight);
    view.resize(kSize);
}

// Filling the table with the rows and painting it once.
void BM_DocTable1000Rows(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DocTable table({{QStringLiteral("Date"), 1.5},
                        {QStringLiteral("Invoice #"), 1.5},
                        {QStringLiteral("Customer"), 2.5},
                        {QStringLiteral("Amount"), 1.5},
                        {QStringLiteral("Status"), 1.2},
                        {QStringLiteral("Actions"), 1.5}});
        table.resize(kSize);
        table.setRows(docRows());
        paintOnce(table, target);
    }
}
BENCHMARK(BM_DocTable1000Rows)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_BareTableView1000Rows(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QStandardItemModel model(kRows, 6);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 6; ++c)
                model.setItem(r, c, new QStandardItem(text(r, c)));
        QTableView view;
        setUpBare(view, model);
        paintOnce(view, target);
    }
}
BENCHMARK(BM_BareTableView1000Rows)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The texts made when the view asks for them, as a light model of a reply would.
class LightModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(text(index.row(), index.column())) : QVariant();
    }
};

void BM_LightModelTableView1000Rows(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        LightModel model;
        QTableView view;
        setUpBare(view, model);
        paintOnce(view, target);
    }
}
BENCHMARK(BM_LightModelTableView1000Rows)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
