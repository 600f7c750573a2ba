/*
 * Paints the barcode-mode pill by hand and lays out the toolbar around it. A press on the pill
 * only runs the callback; its look changes when setOn is called through
 * PosToolbar::setBarcodeMode, so the pill follows the mode and does not decide it. sizeHint and
 * paintEvent step through the same constants and font, and must be changed together or the text
 * and dot no longer fit.
 */
#include "screens/pos/pos_toolbar.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/secondary_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orv::pos {

namespace {
constexpr int kPadX = 14;
constexpr int kHeight = 38;
constexpr int kIcon = 18;
constexpr int kDot = 8;
constexpr int kGap = 8;
constexpr int kFontPx = 13;
} // namespace

BarcodeModeSwitch::BarcodeModeSwitch(Callback onTap, QWidget* parent)
    : TapButton(kLabel, Icon::QrCodeScanner, std::move(onTap), parent)
{
    setObjectName(QStringLiteral("barcodeModeSwitch"));
    // A press must not toggle a checked state of the button's own, since m_on is what the painting
    // goes by.
    setCheckable(false);
}

void BarcodeModeSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize BarcodeModeSwitch::sizeHint() const
{
    const int textW = theme::textWidth(theme::font(kFontPx, QFont::DemiBold), label());
    // Padding, icon, gap, text, gap, dot, padding: 14 + 18 + 8 + 8 + 8 + 14 = 70 pixels plus the
    // text width.
    return {kPadX + kIcon + kGap + textW + kGap + kDot + kPadX, kHeight};
}

void BarcodeModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_on ? theme::primary : theme::textMuted;
    QColor fill = m_on ? theme::primary : theme::fieldFill;
    // The primary colour is laid on thinly while the mode is on: alpha 26 of 255 is about 10
    // percent, and 40 under the pointer about 16 percent.
    if (m_on)
        fill.setAlpha(isHovered() ? 40 : 26);
    else if (isHovered())
        fill = theme::hoverFill;
    p.setPen(QPen(m_on ? theme::primary : theme::border, 1));
    p.setBrush(fill);
    // A pen one pixel wide is centred on its path, so pulling the box in by half a pixel keeps the
    // whole outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    int x = kPadX;
    icons::paint(p, QRect(x, (height() - kIcon) / 2, kIcon, kIcon), Icon::QrCodeScanner, accent, kIcon);
    x += kIcon + kGap;
    const QFont f = theme::font(kFontPx, QFont::DemiBold);
    const int textW = theme::textWidth(f, label());
    p.setFont(f);
    p.setPen(m_on ? theme::primary : theme::textDarkGrey);
    p.drawText(QRect(x, 0, textW, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    x += textW + kGap;
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? theme::gradientTop : QColor(0xB8, 0xC0, 0xBB));
    p.drawEllipse(QRectF(x, (height() - kDot) / 2.0, kDot, kDot));
}

PosToolbar::PosToolbar(Actions actions, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posToolbar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::surface);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(10);
    m_switch = new BarcodeModeSwitch(std::move(actions.toggleBarcodeMode), this);
    row->addWidget(m_switch);
    m_newWindow = new SecondaryButton(QStringLiteral("Open in New Window"), Icon::OpenInNew,
                                      std::move(actions.openInNewWindow), this);
    m_newWindow->setObjectName(QStringLiteral("openInNewWindowButton"));
    row->addWidget(m_newWindow);
    // The stretch takes up the spare width and so holds New Sale at the right edge, apart from the
    // other two.
    row->addStretch(1);
    m_newSale = new SecondaryButton(QStringLiteral("New Sale  F2"), Icon::Add, std::move(actions.newSale), this);
    m_newSale->setObjectName(QStringLiteral("newSaleButton"));
    row->addWidget(m_newSale);
}

} // namespace orv::pos
