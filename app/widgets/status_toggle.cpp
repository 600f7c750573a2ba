/*
 * Draws equal-width segments and keeps one chosen value in m_value. Clicks, arrow keys and the
 * accessibility action go through choose(), which stores the value, repaints and emits
 * valueChanged, while setValue() changes it silently from code. The selected index is looked up
 * from m_value whenever it is needed, so value and highlight cannot drift apart.
 */
#include "widgets/status_toggle.h"

#include "theme/app_theme.h"
#include "widgets/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

StatusToggle::StatusToggle(std::vector<Segment> segments, QWidget* parent)
    : QWidget(parent), m_segments(std::move(segments))
{
    setObjectName(QStringLiteral("statusToggle"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(theme::fontSizeCaption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    accessibility::describeParts(this, QAccessible::Grouping,
                                 {QAccessible::RadioButton, [this] { return int(m_segments.size()); },
                                  [this](int i) { return m_segments[std::size_t(i)].label; },
                                  [this](int i) { return segmentRect(i); },
                                  [this](int i) { return selectedIndex() == i; }, [this](int i) { choose(i); }});
}

// Because nothing is emitted, an owner can write a value back from its valueChanged handler
// without starting a loop.
void StatusToggle::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

int StatusToggle::selectedIndex() const
{
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].value == m_value)
            return int(i);
    return -1;
}

// Both edges come from the same formula, so neighbours meet exactly and the rounding is spread
// out: 100 pixels over 3 segments gives edges 0, 33, 66 and 100, hence widths 33, 33 and 34. The
// minimum of 1 avoids dividing by zero when there are no segments.
QRect StatusToggle::segmentRect(int i) const
{
    const int n = std::max<int>(1, int(m_segments.size()));
    const int x0 = i * width() / n;
    const int x1 = (i + 1) * width() / n;
    return QRect(x0, 0, x1 - x0, height());
}

// Segments share the width equally, so each is sized for the longest label: with a widest label of
// 50 pixels, three segments ask for 3 * (50 + 28) = 234.
QSize StatusToggle::sizeHint() const
{
    int widest = 0;
    for (const Segment& s : m_segments)
        widest = std::max(widest, theme::textWidth(font(), s.label));
    return {int(m_segments.size()) * (widest + 28), 38};
}

void StatusToggle::choose(int index)
{
    // The Right key on the last segment arrives here with an index one past the end and is
    // dropped.
    if (index < 0 || index >= int(m_segments.size()))
        return;
    const QString chosen = m_segments[std::size_t(index)].value;
    if (chosen == m_value)
        return;
    // Stored before the signal goes out, so a handler that calls value() reads the new choice.
    m_value = chosen;
    update();
    emit valueChanged(m_value);
}

void StatusToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme::border, 1));
    p.setBrush(theme::surface);
    p.drawRoundedRect(outer, theme::radiusButtonCompact, theme::radiusButtonCompact);
    const int selected = selectedIndex();
    for (int i = 0; i < int(m_segments.size()); ++i) {
        const QRect r = segmentRect(i);
        if (i == selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(kSelected);
            // The fill sits 2 pixels inside the segment, and its radius shrinks by the same 2 to
            // keep the corners parallel to the frame.
            p.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), theme::radiusButtonCompact - 2,
                              theme::radiusButtonCompact - 2);
        }
        p.setPen(i == selected ? QColor(Qt::white) : theme::textMuted);
        p.setFont(font());
        // The 8 pixels held back keep a long label at least 4 pixels from each segment edge.
        p.drawText(r, Qt::AlignCenter, theme::fitText(font(), m_segments[std::size_t(i)].label, r.width() - 8));
    }
    // Drawn last and on the same outline, so the focus colour covers the plain border.
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outer, theme::radiusButtonCompact, theme::radiusButtonCompact);
    }
}

void StatusToggle::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < int(m_segments.size()); ++i)
        if (segmentRect(i).contains(event->position().toPoint()))
            choose(i);
}

void StatusToggle::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected either arrow picks segment 0. At the ends the arrows change nothing,
    // yet they are still consumed rather than passed to the parent.
    const int current = selectedIndex();
    if (event->key() == Qt::Key_Left)
        choose(current <= 0 ? 0 : current - 1);
    else if (event->key() == Qt::Key_Right)
        choose(current < 0 ? 0 : current + 1);
    else
        QWidget::keyPressEvent(event);
}

} // namespace orv
