#pragma once
// The pieces the three statements share: section headings, the section card of a profit and
// loss or balance-sheet section (one row builder for both), rows of columns in fixed ratios,
// the balance line, and the page every statement tab stands on (a filter card of date fields
// over the query's state). Amounts come from the server as they are; nothing is summed here.
#include "theme/icons.h"

#include <QColor>
#include <QDate>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orv {

class DateField;
class ListStateView;

namespace accounts {

inline const QColor kGreen{0x16, 0xA3, 0x4A};
inline const QColor kRose{0xE1, 0x1D, 0x48};
// Glyphs of the icon font that only the statements use.
inline constexpr Icon kWarning = Icon(0xE002);
inline constexpr Icon kTrendingDown = Icon(0xE8E3);

// The day as the statements send it: "yyyy-MM-dd".
QString isoDay(const QDate& day);
QDate todayLocal();

struct SectionLine {
    QString code;
    QString name;
    double amount = 0;
};

struct SectionLook {
    QString amountHeading; // "AMOUNT" or "BALANCE"
    QString emptyText;
    QString totalLabel;
    QColor accent;
    QColor background;
    bool elideTotalLabel = false;
};

QWidget* sectionHeader(const QString& text, QWidget* parent = nullptr);
// child with room around it.
QWidget* padded(QWidget* child, const QMargins& margins, QWidget* parent = nullptr);
// A zero-spacing card: the header band and one line per row (the amount always shown), or the
// empty text; always the footer with the total label and amount in the accent colour.
QWidget* sectionCard(const std::vector<SectionLine>& rows, const SectionLook& look, double total, QWidget* parent = nullptr);
// A row of cells whose widths keep the given ratios.
QHBoxLayout* ratioRow(const std::vector<std::pair<QWidget*, int>>& cells);
// A check in green with okText, or a warning in red with warnText.
QWidget* balanceLine(bool balanced, const QString& okText, const QString& warnText, QWidget* parent = nullptr);

// A statement tab: a scrolling page with the filter card, 20 px, then the query's state. The
// owner adds its date fields, watches its query and shows its statement.
class StatementPage : public QWidget {
    Q_OBJECT
public:
    explicit StatementPage(QWidget* parent = nullptr);

    // The statement shown under the filter card (replaces the one before).
    void setStatement(QWidget* statement);
    // Shows a state: the error view stays while a retry runs, until its reply.
    void showLoading();
    void showError(const QString& text);

protected:
    // A read-only date field (named name) under its caption in the filter card; picking a day
    // sets it and calls onPicked; a cancelled picker changes nothing.
    void addDateField(const QString& name, const QString& caption, const QDate& day, std::function<void(QDate)> onPicked);
    // The retry of the error view: invalidates the family.
    void setRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    // A new key: the next loading shows the indicator again.
    void forgetRetry() { m_retrying = false; }

private:
    QHBoxLayout* m_filters;
    ListStateView* m_body;
    QVBoxLayout* m_statementColumn;
    QWidget* m_statement = nullptr;
    std::function<void()> m_retry;
    bool m_retrying = false;
};

} // namespace accounts
} // namespace orv
