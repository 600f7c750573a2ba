/*
 * Builds the card for a creation form once, in the constructor, from top to bottom; a form then
 * fills it through fields(), rows(), notes() and totals(). The shell checks and sends nothing
 * itself: a press on submit only emits submitRequested. An event filter on the line area and its
 * table calls fitLines, which keeps the area as tall as its rows. The free functions build parts
 * that also work without a shell.
 */
#include "screens/sales/document_form_shell.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/tap_button.h"
#include "widgets/primary_button.h"
#include "widgets/totals_block.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orv::sales {

// Both labels start empty and are filled by the caller through the returned pointers. The box
// takes over action, which must not be null, and everything in it is deleted with the box.
InvoiceBox invoiceBox(const QString& name, const QColor& titleColour, TapButton* action, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("orvRole", QStringLiteral("chosenBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(new IconLabel(Icon::ReceiptLong, 22, theme::primary, box), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel* title = plainLabel(QString(), theme::font(theme::fontSizeBody, QFont::Bold), titleColour, box);
    title->setObjectName(name + QStringLiteral("Title"));
    text->addWidget(title);
    QLabel* line = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::textMuted, box);
    line->setObjectName(name + QStringLiteral("Line"));
    text->addWidget(line);
    row->addLayout(text, 1);
    action->setParent(box);
    row->addWidget(action, 0, Qt::AlignVCenter);
    return {box, title, line};
}

// Returns the slot and not the button, because the busy state is begun and ended on the slot.
BusySlot* busySubmit(const QString& text, Icon icon, const QString& name, std::function<void()> onPress,
                     QWidget* parent)
{
    auto* button = new PrimaryButton(text, icon, std::move(onPress), false);
    button->setObjectName(name);
    // Expanding sideways lets the button fill its column, while its height stays at the size hint.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return new BusySlot(button, parent);
}

void addLineHeadings(QHBoxLayout* row, const std::vector<LineHeading>& headings, QWidget* parent, const QString& name)
{
    for (const LineHeading& h : headings) {
        QLabel* label = plainLabel(h.text, theme::font(theme::fontSizeSmall, QFont::DemiBold), theme::textMuted, parent);
        // The headings of one call share this name, so a lookup by it has to expect several
        // labels.
        if (!name.isEmpty())
            label->setObjectName(name);
        label->setAlignment(h.align | Qt::AlignVCenter);
        // A fixed width wins over a minimum: width 90 with minWidth 60 gives exactly 90. Width 0
        // with minWidth 160 starts at 160 and grows by its stretch; with both 0 only the label's
        // own size and the stretch count.
        if (h.width > 0)
            label->setFixedWidth(h.width);
        else if (h.minWidth > 0)
            label->setMinimumWidth(h.minWidth);
        row->addWidget(label, h.stretch);
    }
}

// The entry for no customer carries an empty id, so code reading the choice must take an empty id
// as none. Customers follow in the order given, neither sorted nor filtered.
std::vector<IdComboBox::Item> customerItems(const std::vector<ApiCustomer>& customers,
                                            const std::optional<QString>& noneLabel)
{
    std::vector<IdComboBox::Item> items;
    if (noneLabel)
        items.push_back({QString(), *noneLabel});
    for (const ApiCustomer& c : customers)
        items.push_back({c.id, c.name});
    return items;
}

DocumentFormShell::DocumentFormShell(const QString& title, const FormShellNames& names,
                                     const std::vector<LineHeading>& headings, const QString& submitText,
                                     Icon submitIcon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(names.form);
    setProperty("orvRole", QStringLiteral("formCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    column->addWidget(plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, this));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), true, this);
    if (!names.error.isEmpty())
        m_error->setObjectName(names.error);
    m_error->hide();
    // Closing goes through setError, so the text is cleared along with the banner being hidden.
    connect(m_error, &FormBanner::closeRequested, this, [this] { setError({}); });
    column->addWidget(m_error);
    m_fields = new QVBoxLayout;
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(14);
    column->addLayout(m_fields);

    column->addWidget(plainLabel(QStringLiteral("LINE ITEMS"), theme::font(theme::fontSizeSmall, QFont::DemiBold),
                                 theme::textMuted, this));
    // The line table scrolls sideways on its own when the card is narrower than its columns.
    m_linesArea = new QScrollArea(this);
    m_linesArea->setObjectName(names.linesArea);
    m_linesArea->setWidgetResizable(true);
    m_linesArea->setFrameShape(QFrame::NoFrame);
    // No vertical bar is needed, since fitLines gives the area the table's full height.
    m_linesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* table = new QWidget(m_linesArea);
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(8);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(LineRows::kSpacing);
    addLineHeadings(headingRow, headings, table);
    // Keeps the space over the remove buttons free of headings, so the stretching ones don't run
    // past their columns. It reads the row's spacing, so setSpacing has to come first.
    headingRow->addSpacing(LineRows::kRemoveSlotWidth - headingRow->spacing());
    tableColumn->addLayout(headingRow);
    m_rows = new LineRows(Icon::RemoveCircleOutline, table);
    tableColumn->addWidget(m_rows);
    // The table must have its layout before it is handed over, or the scroll area would not show
    // it properly.
    m_linesArea->setWidget(table);
    // setWidget switches the table's background filling on, so both are switched off after it;
    // done earlier, the table's setting would be lost and the card would not show through.
    m_linesArea->viewport()->setAutoFillBackground(false);
    table->setAutoFillBackground(false);
    // Both are watched: the table gets a layout request when its rows change, and the area a
    // resize when the card's width changes, which can bring or remove the sideways bar.
    table->installEventFilter(this);
    m_linesArea->installEventFilter(this);
    column->addWidget(m_linesArea);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("divider"));
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(20);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(names.notes);
    m_notes->setPlaceholderText(QStringLiteral("Notes (optional)"));
    // Tab moves to the next field instead of typing a tab character.
    m_notes->setTabChangesFocus(true);
    // Four text lines and a fixed extra: a line spacing of 17 gives 17 * 4 + 22 = 90 pixels.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 4 + 22);
    AppTheme::setFieldLook(m_notes, FieldLook::Form);
    bottom->addWidget(m_notes, 1, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(14);
    m_totals = new TotalsBlock(this);
    m_totals->setObjectName(names.totals);
    side->addWidget(m_totals);
    m_submit = busySubmit(submitText, submitIcon, names.submit, [this] { emit submitRequested(); }, this);
    side->addWidget(m_submit);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(280);
    bottom->addWidget(sideBox, 0, Qt::AlignTop);
    column->addLayout(bottom);
    // Takes up spare height at the bottom, which would otherwise be spread among the parts above.
    column->addStretch(1);
}

void DocumentFormShell::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Only observes: the event always goes on to the base class and is not swallowed here. By the time
// a Resize arrives, the area's width() is already the new one.
bool DocumentFormShell::eventFilter(QObject* watched, QEvent* event)
{
    if (m_linesArea && (watched == m_linesArea || watched == m_linesArea->widget()) &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        fitLines();
    return QFrame::eventFilter(watched, event);
}

// Setting the height can cause another Resize and so another call, but the result depends on the
// width and the table alone, so it settles at the same value.
void DocumentFormShell::fitLines()
{
    QWidget* table = m_linesArea->widget();
    // With a table at least 620 wide in an area of 560, a table height of 120 and a bar of 14 give
    // 134. In an area of 700 the bar counts 0 and the height is 120.
    const bool sideways = table->minimumSizeHint().width() > m_linesArea->width();
    const int bar = sideways ? m_linesArea->horizontalScrollBar()->sizeHint().height() : 0;
    m_linesArea->setFixedHeight(table->sizeHint().height() + bar);
}

} // namespace orv::sales
