#pragma once
// Label-value lines of a totals or payment block: the label grey at the left, the value
// semi-bold at the right (optionally coloured), a divider where asked, and a larger total line.
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;

namespace orv {

struct TotalsRow {
    QString label;
    QString value;
    std::optional<QColor> valueColor = std::nullopt;
    bool dividerBefore = false;
    bool emphasised = false; // the grand total: larger and bold
};

class TotalsBlock : public QWidget {
    Q_OBJECT
public:
    explicit TotalsBlock(QWidget* parent = nullptr);

    // Replaces every line.
    void setRows(std::vector<TotalsRow> rows);
    const std::vector<TotalsRow>& rows() const { return m_rows; }
    // The value shown for label, or none when no line has it.
    std::optional<QString> valueOf(const QString& label) const;

    void setFontSize(int pixelSize) { m_fontPx = pixelSize; }

private:
    std::vector<TotalsRow> m_rows;
    QGridLayout* m_grid;
    int m_fontPx = 13;
};

} // namespace orv
