#include "widgets/date_field.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/overlay_dialog.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

DateField::DateField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dateField"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(theme::fontSizeBody));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_hint);
}

void DateField::setDate(std::optional<QDate> date)
{
    if (date && !date->isValid())
        date.reset();
    m_date = date;
    setAccessibleName(text());
    update();
}

void DateField::setDisplayFormat(const QString& pattern)
{
    m_pattern = pattern;
    setAccessibleName(text());
    update();
}

void DateField::setHint(const QString& hint)
{
    m_hint = hint;
    setAccessibleName(text());
    update();
}

QString DateField::text() const
{
    if (!m_date)
        return m_hint;
    return m_pattern.isEmpty() ? format::date(*m_date) : m_date->toString(m_pattern);
}

QSize DateField::sizeHint() const { return {theme::textWidth(font(), QStringLiteral("28 May 2026")) + 60, 40}; }

QCalendarWidget* DateField::calendar() const
{
    return m_picker ? m_picker->findChild<QCalendarWidget*>() : nullptr;
}

OverlayDialog* DateField::openPicker()
{
    if (m_picker && !m_picker->isAnswered())
        return m_picker;
    const QDate today = QDate::currentDate();
    Bounds b = m_bounds ? m_bounds() : Bounds{today, today.addDays(730), m_date.value_or(today)};
    auto* dialog = new OverlayDialog(this);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setPanelWidth(360);
    auto* calendar = new QCalendarWidget(dialog->panel());
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(b.earliest, b.latest);
    // A day outside the range (a date already past) opens at the nearest day the range allows.
    calendar->setSelectedDate(std::clamp(b.initial, b.earliest, b.latest));
    dialog->panelLayout()->addWidget(calendar);
    dialog->panelLayout()->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPointer<OverlayDialog> guard(dialog);
    auto* cancel = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [guard] { if (guard) guard->reject(); },
                                       dialog->panel());
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    buttons->addWidget(cancel);
    auto* ok = new PrimaryButton(QStringLiteral("OK"), Icon::Check, [guard] { if (guard) guard->accept(); }, true,
                                 dialog->panel());
    ok->setObjectName(QStringLiteral("datePickerOk"));
    buttons->addWidget(ok);
    dialog->panelLayout()->addLayout(buttons);
    connect(calendar, &QCalendarWidget::activated, dialog, [guard] { if (guard) guard->accept(); });
    QPointer<DateField> self(this);
    dialog->setOnFinished([self, calendar](bool accepted) {
        // The calendar is the dialog's child and still alive while it answers.
        if (!accepted || !self)
            return;
        const QDate picked = calendar->selectedDate();
        self->setDate(picked);
        emit self->dateChanged(picked);
    });
    m_picker = dialog;
    dialog->open();
    calendar->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void DateField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? theme::primary : theme::border, 1));
    p.setBrush(theme::surface);
    p.drawRoundedRect(r, theme::radiusButtonCompact, theme::radiusButtonCompact);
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
