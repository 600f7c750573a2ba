#pragma once
// The card a sales document's creation form stands in: the title, the error banner (closable),
// the kind's own fields, "LINE ITEMS" over a line table (a heading row and LineRows, scrolling
// sideways when the card is narrower than its columns), a divider, then the notes beside the
// totals and the busy-guarded submit button. Each kind fills the fields and the lines.
#include "theme/icons.h"

#include <QFrame>
#include <QString>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class BusySlot;
class FormBanner;
class TapButton;
class LineRows;
class TotalsBlock;

namespace sales {

// One heading over the line columns: a stretching column (width 0, at least minWidth) or a
// fixed one.
struct LineHeading {
    QString text;
    int stretch = 0;
    int width = 0;
    int minWidth = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

// The object names of the shell's parts, per kind (the tests find them by these); an empty error
// name keeps the banner's own.
struct FormShellNames {
    QString form, error, linesArea, notes, totals, submit;
};

// A picked invoice in its pale green box: a receipt icon, the title over one grey line, and the
// action button at the right. The parts are named name, name + "Title" and name + "Line".
struct InvoiceBox {
    QFrame* box;
    QLabel* title;
    QLabel* line;
};
InvoiceBox invoiceBox(const QString& name, const QColor& titleColour, TapButton* action, QWidget* parent);

class DocumentFormShell : public QFrame {
    Q_OBJECT
public:
    DocumentFormShell(const QString& title, const FormShellNames& names, const std::vector<LineHeading>& headings,
                      const QString& submitText, Icon submitIcon, QWidget* parent = nullptr);

    // Where the kind's fields go, between the banner and the lines.
    QVBoxLayout* fields() const { return m_fields; }
    LineRows* rows() const { return m_rows; }
    QPlainTextEdit* notes() const { return m_notes; }
    TotalsBlock* totals() const { return m_totals; }
    BusySlot* submitSlot() const { return m_submit; }
    // An empty text hides the banner.
    void setError(const QString& text);

signals:
    void submitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLines();

    FormBanner* m_error;
    QVBoxLayout* m_fields;
    QScrollArea* m_linesArea = nullptr;
    LineRows* m_rows;
    QPlainTextEdit* m_notes;
    TotalsBlock* m_totals;
    BusySlot* m_submit;
};

} // namespace sales
} // namespace orv
