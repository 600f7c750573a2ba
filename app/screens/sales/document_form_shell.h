#pragma once
// The card a sales document's creation form stands in: the title, the error banner (closable),
// the kind's own fields, "LINE ITEMS" over a line table (a heading row and LineRows, scrolling
// sideways when the card is narrower than its columns), a divider, then the notes beside the
// totals and the busy-guarded submit button. Each kind fills the fields and the lines.
#include "models/catalogue_models.h"
#include "theme/icons.h"
#include "widgets/id_combo_box.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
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

// The parts the sales forms share, inside the shell and in Make Sale.
// The submit button across its column, named name, in its busy slot: a small green circle in its
// place while the save runs.
BusySlot* busySubmit(const QString& text, Icon icon, const QString& name, std::function<void()> onPress,
                     QWidget* parent);
// The headings over the line columns, appended to row; each named name where one is given.
void addLineHeadings(QHBoxLayout* row, const std::vector<LineHeading>& headings, QWidget* parent,
                     const QString& name = {});
// The customer box's entries: noneLabel first, standing for no customer, where one is given.
std::vector<IdComboBox::Item> customerItems(const std::vector<ApiCustomer>& customers,
                                            const std::optional<QString>& noneLabel);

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
