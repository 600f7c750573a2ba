#pragma once
// The display pieces of the reports: figure cards in two sizes, section titles, plain cards,
// tables of texts under a pale heading band, share lines over a green bar, and the stock status
// pill. Every text is drawn as plain text.
#include "screens/reports/report_rules.h"
#include "theme/icons.h"
#include "widgets/proportion_bar.h"
#include "widgets/row_list_view.h"
#include "widgets/tinted_pill.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace orv {

class CardBox;
class DocTable;
class ElidedText;

namespace reports {

// Glyphs of the icon font that only the reports use.
inline constexpr Icon kPayments = Icon(0xEF63);
inline constexpr Icon kWarningIcon = Icon(0xE002);
inline constexpr Icon kRemoveShoppingCart = Icon(0xE928);
inline constexpr Icon kPercent = Icon(0xEB58);
inline constexpr Icon kSummarize = Icon(0xF071);
inline constexpr Icon kQuantityLimits = Icon(0xE1D1);

inline const QColor kGreen{0x16, 0xA3, 0x4A};
inline const QColor kBlue{0x25, 0x63, 0xEB};
inline const QColor kViolet{0x7C, 0x3A, 0xED};
inline const QColor kAmber{0xB4, 0x53, 0x09};
inline const QColor kRose{0xE1, 0x1D, 0x48};
inline const QColor kDeepGreen{0x15, 0x80, 0x3D};
inline const QColor kHeadingGrey{0x8B, 0x97, 0x8F};
inline const QColor kBand{0xF8, 0xFA, 0xFC};

class FigureText;

// A figure card: a tinted icon square, the label above the value. Compact is the smaller size.
class ReportStatCard : public QWidget {
    Q_OBJECT
public:
    ReportStatCard(const QString& label, const QString& value, Icon icon, const QColor& accent, bool compact = false,
                   QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    bool isCompact() const { return m_compact; }
    // The width that shows the label and value whole.
    int neededWidth() const;

private:
    ElidedText* m_label;
    FigureText* m_value;
    bool m_compact;
};

struct StatSpec {
    QString label;
    QString value;
    Icon icon;
    QColor accent;
};
// Cards side by side in equal widths, 16 px apart; when the row is too narrow to show every
// figure whole, two rows of half as many (or one card a row).
class StatGrid : public QWidget {
    Q_OBJECT
public:
    StatGrid(const std::vector<StatSpec>& cards, bool compact, QWidget* parent = nullptr);
    int columns() const { return m_columns; }
    const std::vector<ReportStatCard*>& cards() const { return m_cards; }

    static constexpr int kGap = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    void arrange(int columns);

    std::vector<ReportStatCard*> m_cards;
    int m_columns = 0;
};
QWidget* statRow(const std::vector<StatSpec>& cards, bool compact = false);

// A section heading: 16 px extra bold.
QLabel* sectionTitle(const QString& text);
// A white card around content, without inner spacing.
CardBox* plainCard(QWidget* content);

// Texts in equal columns under a band of column headings, one ruled line per row; painted in one
// widget, so a long table costs only the lines on screen.
class TextTable : public QWidget {
    Q_OBJECT
public:
    explicit TextTable(TextTableData data, QWidget* parent = nullptr);

    const QStringList& headers() const { return m_data.headers; }
    int rowCount() const { return int(m_data.count); }
    QString cellText(int row, int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowHeight = 44;
    static constexpr int kPadX = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextTableData m_data;
    QFont m_head;
    QFont m_body;
};

// A TextTable on a card.
CardBox* tableCard(TextTableData data);

// The green share bar.
ProportionBar* shareBar(double fraction);
BarLook shareBarLook();

// The lines of a share card, painted from a model, every line shown: name, detail and amount on
// a line, the bar 6 px below; the name takes the free width and shows whole in its tooltip when
// cut. padding is the room around each line, gapAfter the space below it.
class ShareList : public RowListView {
    Q_OBJECT
public:
    // What the model gives besides the name (Qt::DisplayRole).
    enum Role { DetailRole = Qt::UserRole, AmountRole, FractionRole };

    ShareList(ShareLines lines, QMargins padding, int gapAfter, QWidget* parent = nullptr);

    // The line of a row, made now.
    ShareLine line(int row) const { return m_lines.line(std::size_t(row)); }
    // Where a line's name and bar are painted, in viewport coordinates.
    QRect nameRect(int row) const;
    QRect barRect(int row) const;
    int fillWidth(int row) const;
    // Where the parts of a line go in its item rectangle.
    struct Parts {
        QRect name;
        QRect detail;
        QRect amount;
        QRect bar;
    };
    Parts partsOf(const QRect& item, const ShareLine& line) const;
    int lineHeight() const;

private:
    ShareLines m_lines;
    QMargins m_padding;
    int m_gapAfter;
};

// A card of share lines; padding is the room around each line, gapAfter the space below it.
CardBox* shareCard(ShareLines lines, QMargins padding, int gapAfter);

// Gives a list table the reports' column headings: 10 px bold grey with a little letter spacing.
void useReportHeadings(DocTable* table);

// The stock status pill: 10 px bold text, a 1 px edge in the text colour, 5 px corners.
PillLook statusBadgeLook(const QString& status);

} // namespace reports
} // namespace orv
