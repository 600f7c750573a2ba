/*
 * Paints a button-like field for one optional day and opens a dialog where the day is chosen on a
 * calendar or typed. A press, Space or Enter leads to openPicker, which builds the dialog and
 * keeps the typed line and the calendar in step. The calendar's selected day is what counts: the
 * line writes into it when its text reads as an allowed day, and on acceptance the finish handler
 * takes the day from it, stores it through setDate and then emits dateChanged. Setters that change
 * what is shown also refresh the accessible name.
 */
#include "widgets/date_field.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"
#include "widgets/overlay_dialog.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

DateField::DateField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dateField"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(theme::fontSizeBody));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A button that opens the calendar, named by its label and the day it holds.
    accessibility::describe(this, QAccessible::Button, [this] { openPicker(); });
    sayText();
}

void DateField::setDate(std::optional<QDate> date)
{
    // An invalid QDate is treated as no day, so m_date is either empty or valid and text() can
    // format it without a check.
    if (date && !date->isValid())
        date.reset();
    m_date = date;
    sayText();
    update();
}

void DateField::setDisplayFormat(const QString& pattern)
{
    m_pattern = pattern;
    sayText();
    update();
}

void DateField::setHint(const QString& hint)
{
    m_hint = hint;
    sayText();
    update();
}

void DateField::setCaption(const QString& caption)
{
    // The caption is only spoken, never painted, so no update() is needed.
    m_caption = caption;
    sayText();
}

void DateField::sayText()
{
    // With caption "Due" and pattern "yyyy-MM-dd", 28 May 2026 is spoken as "Due: 2026-05-28";
    // without a day the hint takes its place.
    setAccessibleName(m_caption.isEmpty() ? text() : m_caption + QStringLiteral(": ") + text());
}

QString DateField::text() const
{
    if (!m_date)
        return m_hint;
    return m_pattern.isEmpty() ? format::date(*m_date) : m_date->toString(m_pattern);
}

// The 60 covers the 12 px left and 36 px right insets of paintEvent, with 12 px to spare.
QSize DateField::sizeHint() const { return {theme::textWidth(font(), QStringLiteral("28 May 2026")) + 60, 40}; }

std::optional<QDate> DateField::readTyped(const QString& text, const QString& pattern)
{
    const QString t = text.trimmed();
    // QDate reads these patterns alike on every machine (English month names, no locale).
    QStringList patterns{QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-M-d"), QStringLiteral("d MMM yyyy")};
    // The field's own pattern is tried first, so text that fits several forms is read the way the
    // field shows it. " 2026-5-8 " is trimmed and gives 8 May 2026; "2026-02-30" fits none and
    // gives nullopt.
    if (!pattern.isEmpty())
        patterns.prepend(pattern);
    for (const QString& p : patterns) {
        const QDate day = QDate::fromString(t, p);
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}

namespace {

// Sends the printable keys typed on the calendar to the typed line, which takes the focus; the
// calendar keeps its arrows, Enter and Escape.
class TypedKeys final : public QObject {
public:
    TypedKeys(QLineEdit* line, QObject* parent) : QObject(parent), m_line(line) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_line)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Arrows carry no text, and Enter, Escape and Backspace carry control characters, so they
        // stay with the calendar. Space counts as printable and goes to the line.
        if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
            return false;
        // The first key starts the line afresh.
        if (!m_line->hasFocus()) {
            m_line->setFocus(Qt::OtherFocusReason);
            m_line->selectAll();
        }
        // The line gets its own copy of the key, and returning true keeps the calendar from acting
        // on the original as well. Later keys reach the line directly, since it now has the focus.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(m_line, &copy);
        return true;
    }

private:
    QPointer<QLineEdit> m_line;
};

} // namespace

OverlayDialog* DateField::openPicker()
{
    // A second tap while the question is open gets the same dialog back instead of stacking
    // another.
    if (m_picker && !m_picker->isAnswered())
        return m_picker;
    const QDate today = QDate::currentDate();
    // Without an owner's bounds the range is today to 730 days ahead. The clamp below needs
    // earliest no later than latest; a held day from last week then opens at today.
    Bounds b = m_bounds ? m_bounds() : Bounds{today, today.addDays(730), m_date.value_or(today)};
    auto* dialog = new OverlayDialog(this);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setPanelWidth(360);
    auto* typed = new QLineEdit(dialog->panel());
    typed->setObjectName(QStringLiteral("datePickerTyped"));
    typed->setAccessibleName(QStringLiteral("Date"));
    typed->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    AppTheme::setFieldLook(typed, FieldLook::Form);
    dialog->panelLayout()->addWidget(typed);
    dialog->panelLayout()->addSpacing(8);
    auto* calendar = new QCalendarWidget(dialog->panel());
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Its own typing reads the machine's short date form ("2026-11-01" became 2000-01-01).
    calendar->setDateEditEnabled(false);
    calendar->setDateRange(b.earliest, b.latest);
    // A day outside the range (a date already past) opens at the nearest day the range allows.
    calendar->setSelectedDate(std::clamp(b.initial, b.earliest, b.latest));
    typed->setText(calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
    dialog->panelLayout()->addWidget(calendar);
    dialog->panelLayout()->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPointer<OverlayDialog> guard(dialog);
    auto* cancel = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [guard] { if (guard) guard->reject(); },
                                       dialog->panel());
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    buttons->addWidget(cancel);
    // The day typed when it reads and the calendar allows it, none otherwise.
    const auto typedDay = [pattern = m_pattern, typed, calendar]() -> std::optional<QDate> {
        const std::optional<QDate> day = readTyped(typed->text(), pattern);
        if (!day || *day < calendar->minimumDate() || *day > calendar->maximumDate())
            return std::nullopt;
        return day;
    };
    auto* ok = new PrimaryButton(QStringLiteral("OK"), Icon::Check, [guard, typedDay] {
        if (guard && typedDay())
            guard->accept();
    }, true, dialog->panel());
    ok->setObjectName(QStringLiteral("datePickerOk"));
    buttons->addWidget(ok);
    dialog->panelLayout()->addLayout(buttons);

    const auto showTyped = [typed, ok](bool readable) {
        ok->setEnabled(readable);
        // Repolishing makes the style look at the property again, and is done only when the state
        // flips. A property not yet set reads as false, which means valid.
        if (typed->property("fieldInvalid").toBool() != !readable) {
            typed->setProperty("fieldInvalid", !readable);
            typed->style()->unpolish(typed);
            typed->style()->polish(typed);
        }
    };
    // While the text does not read, as with "2026-06-", the calendar keeps its last day and OK is
    // disabled.
    connect(typed, &QLineEdit::textEdited, dialog, [typedDay, calendar, showTyped] {
        const std::optional<QDate> day = typedDay();
        if (day)
            calendar->setSelectedDate(*day);
        showTyped(day.has_value());
    });
    connect(typed, &QLineEdit::returnPressed, dialog, [guard, typedDay] {
        if (guard && typedDay())
            guard->accept();
    });
    connect(calendar, &QCalendarWidget::selectionChanged, dialog, [typed, calendar, typedDay, showTyped] {
        // A day typed selects itself; a day chosen on the calendar is written into the line.
        if (typedDay() != calendar->selectedDate()) {
            typed->setText(calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
            showTyped(true);
        }
    });
    connect(calendar, &QCalendarWidget::activated, dialog, [guard] { if (guard) guard->accept(); });
    if (auto* view = calendar->findChild<QAbstractItemView*>())
        view->installEventFilter(new TypedKeys(typed, dialog));
    QPointer<DateField> self(this);
    dialog->setOnFinished([self, calendar](bool accepted) {
        // The calendar is the dialog's child and still alive while it answers.
        if (!accepted || !self)
            return;
        const QDate picked = calendar->selectedDate();
        // Stored before the signal, so a slot that calls date() sees the new day. The signal is
        // sent even when the same day is picked again.
        self->setDate(picked);
        emit self->dateChanged(picked);
    });
    m_picker = dialog;
    dialog->open();
    // Focus goes to the calendar, so the arrows work at once and typed characters pass through
    // TypedKeys.
    calendar->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void DateField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px antialiased edge on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? theme::primary : theme::border, 1));
    p.setBrush(theme::surface);
    p.drawRoundedRect(r, theme::radiusButtonCompact, theme::radiusButtonCompact);
    // In a field 200 px wide the text has 152 px, from 12 to 164, and the icon's box runs from 166
    // to 190; longer text is fitted to that width.
    const QRect textRect = rect().adjusted(12, 0, -36, 0);
    p.setFont(font());
    p.setPen(m_date ? theme::onSurface : kHintColor);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(font(), text(), textRect.width()));
    icons::paint(p, QRect(width() - 34, 0, 24, height()), Icon::CalendarToday, theme::textMuted, 18);
}

void DateField::mousePressEvent(QMouseEvent*) { openPicker(); }

void DateField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        openPicker();
    else
        QWidget::keyPressEvent(event);
}

} // namespace orv
