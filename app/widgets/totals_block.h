#pragma once
// Label-value lines of a totals or payment block: the label grey at the left, the value
// semi-bold at the right (optionally coloured), a divider where asked, and a larger total line.
#include "widgets/cell_types.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;

namespace orv {

class TotalsBlock : public QWidget {
    Q_OBJECT
public:
    explicit TotalsBlock(QWidget* parent = nullptr);

    // Replaces every line (only the figures, when the lines are the same as before).
    void setRows(std::vector<TotalsRow> rows);
    const std::vector<TotalsRow>& rows() const { return m_rows; }
    // The value shown for label, or none when no line has it.
    std::optional<QString> valueOf(const QString& label) const;

    void setFontSize(int pixelSize) { m_fontPx = pixelSize; }

private:
    std::vector<TotalsRow> m_rows;
    std::vector<QLabel*> m_values; // one per row, in order
    QGridLayout* m_grid;
    int m_fontPx = 13;
};

} // namespace orv
