/*
 * Draws a button as a rounded gradient box inside a margin kept for its shadow, sizing and placing
 * its parts from one set of metrics. sizeHint adds up the room the parts need, while paintEvent
 * and placeSpinner both take the icon's position from content, so a spinner standing for the icon
 * lands exactly where it would be drawn. setBusy switches the state that paintEvent reads and
 * creates the spinner on first use.
 */
#include "widgets/primary_button.h"

#include "theme/app_theme.h"
#include "widgets/spinner.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {
// The values follow the declaration order of Metrics, so reordering its fields changes what these
// numbers mean.
const PrimaryButton::Metrics kNormal{14, 18, 20, 12, 8, theme::radiusButton};
const PrimaryButton::Metrics kCompact{13, 16, 14, 8, 6, theme::radiusButtonCompact};
} // namespace

PrimaryButton::PrimaryButton(const QString& label, Icon icon, Callback onTap, bool compact, QWidget* parent)
    : TapButton(label, icon, std::move(onTap), parent), m_compact(compact), m_top(theme::gradientTop),
      m_bottom(theme::gradientBottom), m_shadow(theme::primaryShadow)
{
    // sizeHint, content and paintEvent measure and draw with font(), so the widget itself must
    // carry the label font.
    setFont(labelFont());
    // The focus ring follows the green box, not the shadow around it.
    setProperty("orvFocusMargins", QVariant::fromValue(shadowMargins()));
    setProperty("orvFocusRadius", metrics(compact).radius);
}

void PrimaryButton::setTone(const QColor& top, const QColor& bottom)
{
    m_top = top;
    m_bottom = bottom;
    m_shadow = bottom;
    // The theme's alpha is kept, otherwise an opaque bottom colour would give a much heavier
    // shadow.
    m_shadow.setAlpha(theme::primaryShadow.alpha());
    update();
}

const PrimaryButton::Metrics& PrimaryButton::metrics(bool compact) { return compact ? kCompact : kNormal; }

QMargins PrimaryButton::shadowMargins() { return {4, 2, 4, 6}; }

QFont PrimaryButton::labelFont() const { return theme::font(metrics(m_compact).fontPx, QFont::Bold); }

QSize PrimaryButton::sizeHint() const
{
    const Metrics& m = metrics(m_compact);
    const QFontMetrics fm(font());
    const int textW = theme::textWidth(font(), text());
    // With a 60 px label the normal size needs 18 + 8 + 60 = 86, plus 40 of padding and 8 of
    // shadow margin: 134 wide. Without a label the gap goes too.
    const int contentW = m.iconPx + (text().isEmpty() ? 0 : m.gap + textW);
    const int contentH = qMax(m.iconPx, fm.height());
    const QMargins s = shadowMargins();
    return {contentW + 2 * m.padX + s.left() + s.right(), contentH + 2 * m.padY + s.top() + s.bottom()};
}

void PrimaryButton::paintEvent(QPaintEvent*)
{
    const Metrics& m = metrics(m_compact);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(shadowMargins());

    // Soft shadow: a few widening translucent layers, offset downwards.
    p.setPen(Qt::NoPen);
    // Widest first: the layers overlap more towards the box, so the shadow is strongest there. The
    // widest grows by 3.9 px, just inside the 4 px side margins.
    for (int i = 3; i >= 1; --i) {
        QColor c = m_shadow;
        c.setAlphaF(c.alphaF() * 0.35);
        p.setBrush(c);
        const qreal grow = i * 1.3;
        p.drawRoundedRect(box.adjusted(-grow, -grow + 2.5, grow, grow + 2.5), m.radius + grow, m.radius + grow);
    }

    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    p.setBrush(gradient);
    p.drawRoundedRect(box, m.radius, m.radius);

    // A press darkens the face and wins over the lightening of a hover.
    if (isTappable() && (isDown() || isHovered())) {
        p.setBrush(isDown() ? QColor(0, 0, 0, 28) : QColor(255, 255, 255, 26));
        p.drawRoundedRect(box, m.radius, m.radius);
    }

    // Icon then label, centred as a group; busy, the spinner stands for the one or the other.
    if (m_busy == Busy::SpinnerForLabel)
        return;
    const Content c = content();
    if (m_busy != Busy::SpinnerForIcon)
        icons::paint(p, c.icon, glyph(), theme::onPrimary, m.iconPx);
    if (!c.label.isEmpty()) {
        p.setPen(theme::onPrimary);
        p.setFont(font());
        p.drawText(c.labelBox, Qt::AlignLeft | Qt::AlignVCenter, c.label);
    }
}

PrimaryButton::Content PrimaryButton::content() const
{
    const Metrics& m = metrics(m_compact);
    const QRectF box = QRectF(rect()).marginsRemoved(shadowMargins());
    // This reverses the sum in sizeHint: at 134 wide the box is 126, which leaves 126 - 40 - 18 -
    // 8 = 60 for the label.
    const int available = int(box.width()) - 2 * m.padX - m.iconPx - m.gap;
    const QString shown = theme::fitText(font(), text(), available);
    const int textW = theme::textWidth(font(), shown);
    const int groupW = m.iconPx + (shown.isEmpty() ? 0 : m.gap + textW);
    const int x = int(box.left() + (box.width() - groupW) / 2.0);
    const int cy = int(box.center().y());
    return {QRect(x, cy - m.iconPx / 2, m.iconPx, m.iconPx), shown,
            QRect(x + m.iconPx + m.gap, int(box.top()), textW + 1, int(box.height()))};
}

void PrimaryButton::setBusy(Busy busy)
{
    if (busy == m_busy)
        return;
    // Must be set before placeSpinner runs, which picks the spot by it.
    m_busy = busy;
    if (busy != Busy::No && !m_spinner) {
        m_spinner = new Spinner(metrics(m_compact).iconPx, theme::onPrimary, this);
        m_spinner->setObjectName(QStringLiteral("busySpinner"));
        m_spinner->setStrokeWidth(2);
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_spinner) {
        m_spinner->setVisible(busy != Busy::No);
        placeSpinner();
    }
    // Out of reach while busy; the face stays as it is.
    setEnabled(busy == Busy::No);
    update();
}

void PrimaryButton::resizeEvent(QResizeEvent* event)
{
    TapButton::resizeEvent(event);
    placeSpinner();
}

void PrimaryButton::placeSpinner()
{
    // The spinner is in no layout, so it is placed by hand, on becoming busy and again on each
    // resize.
    if (!m_spinner || m_busy == Busy::No)
        return;
    const QSize size = m_spinner->sizeHint();
    QRect place(QPoint(0, 0), size);
    if (m_busy == Busy::SpinnerForIcon)
        place.moveCenter(content().icon.center());
    else
        place.moveCenter(rect().marginsRemoved(shadowMargins()).center());
    m_spinner->setGeometry(place);
}

} // namespace orv
