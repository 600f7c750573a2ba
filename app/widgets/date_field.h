#pragma once
// A field holding one calendar day: "d MMM yyyy", or "Pick a date" in pale grey while none is
// set. A tap opens a month calendar in an in-window dialog, bounded by the owner's earliest,
// latest and initial days (asked for at each opening). Cancel changes nothing, and nothing here
// clears a date once set; a day picked after the field is gone is dropped.
// A day can be typed too, read as typed whatever the machine's regional settings: keys typed on
// the calendar go to a line above it that reads "yyyy-MM-dd" (or the field's own pattern, or
// "d MMM yyyy"). A day it reads within the bounds is selected, and Enter or OK takes it; any
// other text keeps the dialog open.
#include "widgets/overlay_dialog.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace orv {

class DateField : public QWidget {
    Q_OBJECT
public:
    struct Bounds {
        QDate earliest;
        QDate latest;
        QDate initial;
    };
    explicit DateField(QWidget* parent = nullptr);

    void setBounds(std::function<Bounds()> bounds) { m_bounds = std::move(bounds); }
    // Shows the day in pattern (QDate digits, e.g. "yyyy-MM-dd") instead of "d MMM yyyy", and
    // hint while no day is set.
    void setDisplayFormat(const QString& pattern);
    void setHint(const QString& hint);
    // The label a screen reader says before the day (the field's own label).
    void setCaption(const QString& caption);
    // Sets the day without emitting dateChanged.
    void setDate(std::optional<QDate> date);
    std::optional<QDate> date() const { return m_date; }
    QString text() const;

    // The day text reads as, in the forms the typed line takes (pattern first, when given); none
    // for any other text.
    static std::optional<QDate> readTyped(const QString& text, const QString& pattern = {});

    // Opens the calendar (the dialog "datePicker" over the window, its calendar
    // "datePickerCalendar"), or gives the one open.
    OverlayDialog* openPicker();

    QSize sizeHint() const override;

    static inline const QString kHint = QStringLiteral("Pick a date");
    static inline const QColor kHintColor{0x9C, 0xA3, 0xAF};

signals:
    void dateChanged(QDate date);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sayText();

    std::optional<QDate> m_date;
    QString m_caption;
    QString m_pattern;
    QString m_hint = kHint;
    std::function<Bounds()> m_bounds;
    QPointer<OverlayDialog> m_picker;
};

} // namespace orv
