/*
 * Lays out an icon, a wrapping message and, if asked for, a close button on a rounded, tinted
 * ground. The kind is fixed at construction and picks the colours both there and at each paint.
 * Closing only emits closeRequested; the banner stays up until its owner hides it.
 */
#include "widgets/form_banner.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/tap_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orv {

namespace {

// A small cross in the banner's text colour, with its own painting in place of the TapButton's.
class CloseMark : public TapButton {
public:
    CloseMark(const QColor& color, Callback onTap, QWidget* parent)
        : TapButton(QStringLiteral("Close"), Icon::Close, std::move(onTap), parent), m_color(color)
    {
        setFixedSize(24, 24);
        setAccessibleName(QStringLiteral("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The hover ground is drawn first so that the cross lies on top. Its alpha of 0x12 is 18
        // of 255, about 7 % black, which lets the banner's colour through.
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 0x12));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        icons::paint(p, rect(), Icon::Close, m_color, 16);
    }

private:
    QColor m_color;
};

} // namespace

FormBanner::Colors FormBanner::colors(Kind kind)
{
    // The values follow the order of Colors: icon, text, background, border.
    if (kind == Kind::Success)
        return {QColor(0x16, 0xA3, 0x4A), QColor(0x15, 0x80, 0x3D), QColor(0xE7, 0xF6, 0xEE), QColor(0xBB, 0xF7, 0xD0)};
    return {QColor(0xE1, 0x1D, 0x48), QColor(0xE1, 0x1D, 0x48), QColor(0xFE, 0xF2, 0xF2), QColor(0xFE, 0xCA, 0xCA)};
}

FormBanner::FormBanner(Kind kind, const QString& text, bool closable, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Success ? QStringLiteral("successBanner") : QStringLiteral("errorBanner"));
    const Colors c = colors(kind);
    auto* row = new QHBoxLayout(this);
    // The right margin is halved beside a close button, whose 24 px square already leaves room
    // around its 16 px cross.
    row->setContentsMargins(12, 10, closable ? 6 : 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(kind == Kind::Success ? Icon::CheckCircle : Icon::ErrorOutline, 20, c.icon, this), 0,
                   Qt::AlignTop);
    m_label = plainLabel(text, theme::font(theme::fontSizeCaption, QFont::Medium), c.text, this);
    m_label->setObjectName(QStringLiteral("bannerText"));
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_label, 1);
    // Without a close button m_close stays null, and closeButton() returns that.
    if (closable) {
        m_close = new CloseMark(c.text, [this] { emit closeRequested(); }, this);
        m_close->setObjectName(QStringLiteral("bannerClose"));
        row->addWidget(m_close, 0, Qt::AlignTop);
    }
}

QString FormBanner::text() const { return m_label->text(); }

void FormBanner::setText(const QString& text) { m_label->setText(text); }

void FormBanner::paintEvent(QPaintEvent*)
{
    const Colors c = colors(m_kind);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.background);
    // A 1 px pen is centred on its path. Inset by half a pixel, the path of a 100 px wide banner
    // runs from 0.5 to 99.5, so the border fills whole pixels and isn't clipped at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace orv
