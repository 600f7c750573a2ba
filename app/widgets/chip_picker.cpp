/*
 * Shows a wrapping set of chips that can be toggled by mouse or keyboard. layoutFor() turns the
 * chips and a width into rectangles, kept in m_rects, which painting, hit testing and
 * accessibility all read. Input only emits toggled with the chip's id; the look changes when
 * setSelected() is called with the new ids. Whatever alters a chip's width has to go through
 * relayout(), or the rectangles go stale.
 */
#include "widgets/chip_picker.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

constexpr int kPadX = 12;
constexpr int kCheckPx = 16;
constexpr int kCheckGap = 6;
constexpr int kSwatchGap = 8;
constexpr int kRadius = 8;
const QColor kEdge{0xD5, 0xDB, 0xD7};
const QColor kSwatchEdge{0x00, 0x00, 0x00, 0x33};

QFont chipFont() { return theme::font(theme::fontSizeCaption, QFont::Medium); }

} // namespace

ChipPicker::ChipPicker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chipPicker"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFont(chipFont());
    // The chip under the keyboard shows its own ring; the whole wrap gets none.
    setProperty("orvFocusRing", false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(), since a narrower picker wraps onto more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    accessibility::describeParts(this, QAccessible::Grouping,
                                 {QAccessible::CheckBox, [this] { return int(m_chips.size()); },
                                  [this](int i) { return m_chips[std::size_t(i)].label; },
                                  [this](int i) { return chipRect(i); }, [this](int i) { return isChipSelected(i); },
                                  [this](int i) { emit toggled(m_chips[std::size_t(i)].id); }});
}

void ChipPicker::setChips(std::vector<Chip> chips)
{
    m_chips = std::move(chips);
    // Old indexes may now mean other chips: a press begun before the change no longer toggles
    // anything on release.
    m_hover = m_pressed = -1;
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order. With 3 chips left, a current index of 5 becomes 2.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_chips.size()) - 1));
    relayout();
}

void ChipPicker::setSelected(std::vector<QString> ids)
{
    // The comparison includes order, so the same ids in another order count as a change and are
    // laid out again.
    if (ids == m_selected)
        return;
    m_selected = std::move(ids);
    relayout(); // a chosen chip is wider by its check mark
}

bool ChipPicker::isChipSelected(int index) const
{
    if (index < 0 || index >= int(m_chips.size()))
        return false;
    const QString& id = m_chips[std::size_t(index)].id;
    return std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
}

QRect ChipPicker::chipRect(int index) const
{
    if (index < 0 || std::size_t(index) >= m_rects.size())
        return QRect();
    return m_rects[std::size_t(index)];
}

int ChipPicker::chipWidth(int index) const
{
    const Chip& chip = m_chips[std::size_t(index)];
    // A 50 px label takes 2 * 12 + 50 = 74 px; when selected, the check mark and its gap add 16 +
    // 6, making 96.
    int w = 2 * kPadX + theme::textWidth(font(), chip.label);
    if (isChipSelected(index))
        w += kCheckPx + kCheckGap;
    if (chip.swatch)
        w += kSwatch + kSwatchGap;
    return w;
}

std::vector<QRect> ChipPicker::layoutFor(int width) const
{
    std::vector<QRect> rects;
    rects.reserve(m_chips.size());
    int x = 0;
    int y = 0;
    // At least 1, so a chip's width stays positive before the widget has been given any.
    const int room = std::max(1, width);
    for (int i = 0; i < int(m_chips.size()); ++i) {
        const int w = std::min(chipWidth(i), room);
        // The test on x keeps the first chip of a row where it is, so no row is left empty. In 200
        // px, a chip 90 px wide at x = 120 would end at 210 and moves to the next row.
        if (x > 0 && x + w > room) {
            x = 0;
            y += kHeight + kGap;
        }
        rects.emplace_back(x, y, w, kHeight);
        x += w + kGap;
    }
    return rects;
}

int ChipPicker::heightForWidth(int width) const
{
    if (m_chips.empty())
        return 0;
    // QRect::bottom() is top + height - 1, hence the 1 added back. The last chip is on the lowest
    // row, so its bottom is that of the whole wrap.
    return layoutFor(width).back().bottom() + 1;
}

QSize ChipPicker::sizeHint() const
{
    // Hints at the height for the present width, but for no less than 200 px, so a picker not yet
    // laid out does not ask for a tall, narrow column.
    const int w = std::max(width(), 200);
    return {w, heightForWidth(w)};
}

QSize ChipPicker::minimumSizeHint() const { return {0, m_chips.empty() ? 0 : kHeight}; }

void ChipPicker::relayout()
{
    m_rects = layoutFor(width());
    updateGeometry();
    update();
}

void ChipPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int before = m_rects.empty() ? 0 : m_rects.back().bottom();
    m_rects = layoutFor(width());
    // The layout is told only when the wrapped height changed; resizes that keep the same rows
    // cause no further layout pass.
    if ((m_rects.empty() ? 0 : m_rects.back().bottom()) != before)
        updateGeometry();
}

int ChipPicker::chipAt(const QPoint& pos) const
{
    // A point in the gap between chips, or past the end of a row, gives -1.
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(pos))
            return int(i);
    return -1;
}

void ChipPicker::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QFontMetrics metrics(font());
    for (int i = 0; i < int(m_rects.size()); ++i) {
        const QRect r = m_rects[std::size_t(i)];
        if (!r.intersects(event->rect()))
            continue;
        const Chip& chip = m_chips[std::size_t(i)];
        const bool chosen = isChipSelected(i);
        const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor ground = chosen ? theme::selectedFill : theme::surface;
        if (i == m_hover)
            ground = chosen ? theme::selectedGround : theme::hoverFill;
        p.setPen(QPen(chosen ? theme::primary : kEdge, 1));
        p.setBrush(ground);
        p.drawRoundedRect(box, kRadius, kRadius);
        // The ring needs focus that came or was last used by keyboard, so clicking a chip does not
        // draw it.
        if (hasFocus() && m_keyboardFocus && i == m_current) {
            p.setPen(QPen(theme::primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        }

        int x = r.left() + kPadX;
        if (chosen) {
            icons::paint(p, QRect(x, r.center().y() - kCheckPx / 2, kCheckPx, kCheckPx), Icon::Check, theme::primary,
                         kCheckPx);
            x += kCheckPx + kCheckGap;
        }
        if (chip.swatch) {
            const QRectF dot(x + 0.5, r.center().y() - kSwatch / 2.0 + 0.5, kSwatch - 1, kSwatch - 1);
            p.setPen(QPen(kSwatchEdge, 1));
            p.setBrush(*chip.swatch);
            p.drawEllipse(dot);
            x += kSwatch + kSwatchGap;
        }
        p.setPen(chosen ? theme::primary : theme::textDarkGrey);
        // What is left after the padding, check mark and swatch. For a plain chip at left 0, 100
        // px wide, right() is 99 and x is 12, giving 99 - 12 - 12 + 1 = 76 px. A chip cut to the
        // room can go below zero, which max stops.
        const QRect textRect(x, r.top(), std::max(0, r.right() - kPadX - x + 1), r.height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   metrics.elidedText(chip.label, Qt::ElideRight, textRect.width()));
    }
}

void ChipPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = chipAt(event->position().toPoint());
    if (m_pressed >= 0) {
        m_current = m_pressed;
        m_keyboardFocus = false;
        update();
    }
}

void ChipPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and reset first, so every release ends the press. The chip toggles only if the button
    // comes up over the one it went down on; dragging off cancels.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && chipAt(event->position().toPoint()) == pressed)
        emit toggled(m_chips[std::size_t(pressed)].id);
}

void ChipPicker::mouseMoveEvent(QMouseEvent* event)
{
    const int over = chipAt(event->position().toPoint());
    // Repaints and sets the cursor only when the pointer crosses into another chip or a gap, not
    // on every move.
    if (over != m_hover) {
        m_hover = over;
        setCursor(over >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void ChipPicker::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hover >= 0) {
        m_hover = -1;
        update();
    }
}

void ChipPicker::keyPressEvent(QKeyEvent* event)
{
    const int n = int(m_chips.size());
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrows follow list order, not rows on screen: Up is the same as Left, and both ends stop
        // without wrapping round.
        m_current = std::max(0, m_current - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_current = std::min(n - 1, m_current + 1);
        break;
    case Qt::Key_Home:
        m_current = 0;
        break;
    case Qt::Key_End:
        m_current = n - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Set before the signal, so the ring is already due on this chip whatever the receiver
        // does. These keys return here, as the current chip does not move.
        m_keyboardFocus = true;
        update();
        emit toggled(m_chips[std::size_t(std::clamp(m_current, 0, n - 1))].id);
        return;
    default:
        // Other keys go to the base class, which leaves them for the parent, and do not turn the
        // ring on.
        QWidget::keyPressEvent(event);
        return;
    }
    m_keyboardFocus = true;
    update();
}

void ChipPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus by Tab or from code shows the ring; focus by a click does not.
    m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    update();
}

void ChipPicker::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints to remove the ring, which is drawn only while the picker has focus.
    update();
}

} // namespace orv
