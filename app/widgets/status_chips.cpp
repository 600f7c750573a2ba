/*
 * Paints a row of selectable chips and writes the user's choice into a filter cell and a page cell
 * that other code shares. Clicks, keys and the accessibility action meet in tap(), which writes
 * the cells and does not touch the fade itself. The filter subscription answers the change, notes
 * which chip was selected before and restarts the fade that paintEvent() reads. The selection is
 * never stored here: selectedIndex() derives it from the filter on each call.
 */
#include "widgets/status_chips.h"

#include "theme/app_theme.h"
#include "widgets/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

// Both cells are kept as references and stay with the caller, so they must outlive this widget.
StatusChips::StatusChips(std::vector<Chip> chips, StateCell<std::optional<QString>>& filter, StateCell<int>& page,
                         QWidget* parent)
    : QWidget(parent), m_chips(std::move(chips)), m_filter(filter), m_page(page)
{
    setObjectName(QStringLiteral("statusChips"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(theme::fontSizeCaption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    accessibility::describeParts(this, QAccessible::Grouping,
                                 {QAccessible::CheckBox, [this] { return int(m_chips.size()); },
                                  [this](int i) { return m_chips[std::size_t(i)].label; },
                                  [this](int i) { return chipRect(i); },
                                  [this](int i) { return selectedIndex() == i; }, [this](int i) { tap(i); }});
    m_fade.setDuration(kAnimationMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // Puts the idle fade at its end value of 1.0, so a chip already selected at construction is
    // painted filled without animating.
    m_fade.setCurrentTime(kAnimationMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // By the time the subscription runs, the filter holds the new value, so the earlier index has
    // to be carried along in the lambda.
    int last = selectedIndex();
    m_watch = m_filter.subscribe([this, last]() mutable {
        m_previous = last;
        last = selectedIndex();
        // start() does nothing on a running animation, so a change in mid-fade needs the stop to
        // begin again from 0.
        m_fade.stop();
        m_fade.start();
        update();
    });
}

int StatusChips::selectedIndex() const
{
    const std::optional<QString>& f = m_filter.get();
    if (!f)
        return -1;
    // A filter value that no chip carries also ends as -1; of chips with equal values the first
    // wins.
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        if (m_chips[i].value == *f)
            return int(i);
    return -1;
}

// The text is drawn centred, so the extra 28 pixels leave 14 on each side.
int StatusChips::chipWidth(int i) const { return theme::textWidth(font(), m_chips[std::size_t(i)].label) + 28; }

// Chips are laid from the left by their own widths: after chips 60 and 80 wide, the third starts
// at 60 + 8 + 80 + 8 = 156.
QRect StatusChips::chipRect(int i) const
{
    int x = 0;
    for (int k = 0; k < i; ++k)
        x += chipWidth(k) + kGap;
    return QRect(x, 0, chipWidth(i), height());
}

QSize StatusChips::sizeHint() const
{
    int w = 0;
    for (int i = 0; i < int(m_chips.size()); ++i)
        w += chipWidth(i) + (i ? kGap : 0);
    return {w, 32};
}

void StatusChips::tap(int i)
{
    // This also covers a key press on an empty row, where m_focus is 0 but there is no chip 0.
    if (i < 0 || i >= int(m_chips.size()))
        return;
    m_focus = i;
    const QString& value = m_chips[std::size_t(i)].value;
    // An empty optional compares unequal to any string, so with no filter set the tap selects.
    const bool selected = m_filter.get() == value;
    // The page goes first, so the list asks once for page 1 of the new filter.
    m_page.set(1);
    m_filter.set(selected ? std::nullopt : std::optional<QString>(value));
    update();
}

void StatusChips::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int selected = selectedIndex();
    const double t = m_fade.currentValue().toDouble();
    for (int i = 0; i < int(m_chips.size()); ++i) {
        const QRectF r = QRectF(chipRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        // The new chip fills as the old one empties: at t = 0.25 they stand at 0.25 and 0.75. When
        // the filter is cleared, selected is -1 and only the old chip animates.
        double fill = i == selected ? t : (i == m_previous && m_fade.state() == QAbstractAnimation::Running ? 1 - t : 0);
        const auto mix = [fill](const QColor& a, const QColor& b) {
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * fill),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * fill),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * fill));
        };
        p.setPen(QPen(mix(theme::border, kSelected), 1));
        p.setBrush(mix(theme::surface, kSelected));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(mix(theme::textMuted, QColor(Qt::white)));
        p.drawText(r, Qt::AlignCenter, m_chips[std::size_t(i)].label);
        // The dotted ring marks the keyboard position, which can differ from the selected chip.
        if (hasFocus() && i == m_focus) {
            p.setPen(QPen(theme::primary, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), r.height() / 2 - 2, r.height() / 2 - 2);
        }
    }
}

void StatusChips::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < int(m_chips.size()); ++i)
        if (chipRect(i).contains(event->position().toPoint())) {
            tap(i);
            return;
        }
}

void StatusChips::keyPressEvent(QKeyEvent* event)
{
    const int n = int(m_chips.size());
    // Arrows move only the ring; the filter waits for Space, Return or Enter. At either end of the
    // row the arrow falls through to QWidget, which leaves it to the parent.
    if (event->key() == Qt::Key_Left && m_focus > 0) {
        --m_focus;
        update();
    } else if (event->key() == Qt::Key_Right && m_focus + 1 < n) {
        ++m_focus;
        update();
    } else if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap(m_focus);
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace orv
