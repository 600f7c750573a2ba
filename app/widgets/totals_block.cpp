/*
 * Shows labelled figures in a two-column grid and avoids rebuilding it when only the figures
 * change. setRows() compares the new rows with the stored ones, then either updates the value
 * labels or recreates the whole grid. For this m_values must stay parallel to m_rows, one label
 * per row in the same order.
 */
#include "widgets/totals_block.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace orv {

TotalsBlock::TotalsBlock(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("totalsBlock"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    // The label column takes all spare width, which pushes the figures to the right edge.
    m_grid->setColumnStretch(0, 1);
}

namespace {
// Compares everything except the value, as any other difference needs new widgets.
bool sameShape(const std::vector<TotalsRow>& a, const std::vector<TotalsRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].label != b[i].label || a[i].valueColor != b[i].valueColor || a[i].dividerBefore != b[i].dividerBefore ||
            a[i].emphasised != b[i].emphasised)
            return false;
    return true;
}
} // namespace

void TotalsBlock::setRows(std::vector<TotalsRow> rows)
{
    // Live totals change only their figures: those are set in place, nothing is rebuilt.
    if (!m_values.empty() && sameShape(m_rows, rows)) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (m_rows[i].value != rows[i].value)
                m_values[i]->setText(rows[i].value);
        m_rows = std::move(rows);
        return;
    }
    // These pointers are emptied first because the loop below deletes the labels they refer to.
    m_values.clear();
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        // A layout item does not own its widget, so both have to be deleted.
        delete item->widget();
        delete item;
    }
    m_rows = std::move(rows);
    int line = 0;
    for (const TotalsRow& r : m_rows) {
        if (r.dividerBefore) {
            auto* rule = new QFrame(this);
            rule->setObjectName(QStringLiteral("totalsDivider"));
            rule->setFrameShape(QFrame::HLine);
            rule->setFixedHeight(1);
            QPalette pal = rule->palette();
            // A plain HLine frame is drawn in the WindowText colour, so that role sets the colour
            // of the rule.
            pal.setColor(QPalette::WindowText, theme::border);
            rule->setPalette(pal);
            m_grid->addWidget(rule, line++, 0, 1, 2);
        }
        const int size = r.emphasised ? m_fontPx + 3 : m_fontPx;
        auto* label = plainLabel(r.label, theme::font(size, r.emphasised ? QFont::Bold : QFont::Normal),
                                 r.emphasised ? theme::onSurface : theme::textMuted, this);
        label->setObjectName(QStringLiteral("totalsLabel"));
        auto* value = plainLabel(r.value, theme::font(size, r.emphasised ? QFont::Bold : QFont::DemiBold),
                                 r.valueColor.value_or(theme::onSurface), this);
        value->setObjectName(QStringLiteral("totalsValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(label, line, 0);
        m_grid->addWidget(value, line, 1);
        m_values.push_back(value);
        ++line;
    }
}

// The first row with the label wins; nullopt means no such row, which differs from a row whose
// value is empty.
std::optional<QString> TotalsBlock::valueOf(const QString& label) const
{
    for (const TotalsRow& r : m_rows)
        if (r.label == label)
            return r.value;
    return std::nullopt;
}

} // namespace orv
