/*
 * Paints a product card by hand and turns a left click or an accessible press into a call of the
 * click callback. setProduct() stores the product and refreshes the cursor, tooltip and accessible
 * name, and paintEvent() reads the rest straight from m_product, so a reused tile changes product
 * with one call. The mouse handlers keep the pressed and hovered flags, which pick the card's
 * colours and decide whether a release counts as a click. Both ways of activating a tile copy the
 * product before calling out.
 */
#include "screens/pos/product_tile.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"
#include "widgets/labels.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace orv::pos {

namespace {

constexpr int kPad = 14;
constexpr int kIconBox = 40;

// Up to two lines of text in width, the second cut with an ellipsis.
QStringList twoLines(const QFont& font, const QString& text, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return {};
    }
    // The line breaks once it has a width, so its length must be read after this call.
    first.setLineWidth(width);
    const qsizetype restStart = first.textStart() + first.textLength();
    layout.endLayout();
    const QString line1 = text.mid(first.textStart(), first.textLength()).trimmed();
    // Nothing is left over: the text fits on one line and the caller advances by a single line
    // height.
    if (restStart >= text.size())
        return {line1};
    // The whole remainder goes into the second line, so the ellipsis appears exactly when that
    // remainder is too wide.
    return {line1, QFontMetrics(font).elidedText(text.mid(restStart).trimmed(), Qt::ElideRight, width)};
}

} // namespace

ProductTile::ProductTile(const ApiProduct& product, OnClick onClick, QWidget* parent)
    : QWidget(parent), m_product(product), m_onClick(std::move(onClick))
{
    setObjectName(QStringLiteral("productTile"));
    setAttribute(Qt::WA_Hover, false);
    // The accessible press bypasses the mouse handlers, so it repeats their checks for stock and
    // for an empty callback.
    accessibility::describe(this, QAccessible::Button, [this] {
        if (isDimmed() || !m_onClick)
            return;
        const ApiProduct chosen = m_product; // the callback may rebuild the grid
        m_onClick(chosen);
    });
    setProduct(product);
}

void ProductTile::setProduct(const ApiProduct& product)
{
    // Stored first, because isDimmed() and badge() below read m_product.
    m_product = product;
    setCursor(isDimmed() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(plainToolTip(product.name));
    setAccessibleName(product.name + QStringLiteral(", ") + format::money(product.sellingPrice) + QStringLiteral(", ") +
                      badge().text);
    update();
}

void ProductTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity holds for everything painted after it, so icon, texts and badge fade along with
    // the card.
    if (isDimmed())
        p.setOpacity(0.5);

    // Half a pixel of inset centres the 1 px border on whole pixels and keeps it inside the
    // widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_hovered && !isDimmed() ? theme::primary : theme::border, 1));
    p.setBrush(m_pressed && !isDimmed() ? theme::hoverFill : theme::surface);
    p.drawRoundedRect(card, theme::radiusCard, theme::radiusCard);

    const int innerW = width() - 2 * kPad;
    int y = kPad;

    // Icon square.
    const QRect iconBox(kPad, y, kIconBox, kIconBox);
    QColor tint = theme::primary;
    tint.setAlpha(28);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(iconBox, 8, 8);
    icons::paint(p, iconBox, Icon::Inventory, theme::primary, 22);
    y += kIconBox + 10;

    // Name, bold, at most two lines.
    const QFont nameFont = theme::font(theme::fontSizeBody, QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    p.setFont(nameFont);
    p.setPen(theme::onSurface);
    for (const QString& line : twoLines(nameFont, m_product.name, innerW)) {
        p.drawText(QRect(kPad, y, innerW, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += nameMetrics.height();
    }
    y += 4;

    // SKU in the monospaced face.
    const QFont skuFont = theme::monoFont(theme::fontSizeSmall);
    const QFontMetrics skuMetrics(skuFont);
    p.setFont(skuFont);
    p.setPen(theme::textMuted);
    p.drawText(QRect(kPad, y, innerW, skuMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               skuMetrics.elidedText(m_product.sku, Qt::ElideRight, innerW));
    y += skuMetrics.height() + 2;

    // First category.
    if (!m_product.categories.empty()) {
        // The muted pen set for the SKU still applies here.
        const QFont catFont = theme::font(theme::fontSizeSmall);
        const QFontMetrics catMetrics(catFont);
        p.setFont(catFont);
        p.drawText(QRect(kPad, y, innerW, catMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   catMetrics.elidedText(m_product.categories.front().name, Qt::ElideRight, innerW));
    }

    // Bottom row: price on the left, stock badge on the right.
    const StockBadge b = badge();
    const QFont badgeFont = theme::font(BadgeChip::kFontPx, QFont::DemiBold);
    const QFontMetrics badgeMetrics(badgeFont);
    const int badgeW = badgeMetrics.horizontalAdvance(b.text) + 2 * BadgeChip::kPadX;
    const int badgeH = badgeMetrics.height() + 2 * BadgeChip::kPadY;
    const int rowH = std::max(badgeH, 22);
    const int rowY = height() - kPad - rowH;
    const QRect badgeRect(width() - kPad - badgeW, rowY + (rowH - badgeH) / 2, badgeW, badgeH);
    const BadgeColors colors = badgeColors(b.variant);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.background);
    p.drawRoundedRect(badgeRect, theme::radiusChip, theme::radiusChip);
    p.setFont(badgeFont);
    p.setPen(colors.text);
    p.drawText(badgeRect, Qt::AlignCenter, b.text);

    // Narrow tiles take a smaller price before cutting it.
    const int priceW = badgeRect.left() - kPad - 6;
    const QString price = format::money(m_product.sellingPrice);
    QFont priceFont = theme::font(theme::fontSizeBody + 1, QFont::Bold);
    // Stops at the first size that fits. If none does, the smallest size tried stays in priceFont
    // and elidedText() below cuts the price.
    for (int px = theme::fontSizeBody + 1; px > theme::fontSizeSmall; --px) {
        priceFont = theme::font(px, QFont::Bold);
        if (QFontMetrics(priceFont).horizontalAdvance(price) <= priceW)
            break;
    }
    p.setFont(priceFont);
    p.setPen(theme::primary);
    p.drawText(QRect(kPad, rowY, priceW, rowH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(priceFont).elidedText(price, Qt::ElideRight, priceW));
}

void ProductTile::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, and m_pressed stays false, so the matching
    // release does nothing.
    if (event->button() != Qt::LeftButton || isDimmed()) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void ProductTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    update();
    // Letting go outside the tile cancels the click. Stock is checked again because setProduct()
    // may have changed the product since the press.
    if (rect().contains(event->position().toPoint()) && !isDimmed() && m_onClick) {
        const ApiProduct product = m_product; // the callback may rebuild the grid
        m_onClick(product);
    }
}

void ProductTile::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ProductTile::leaveEvent(QEvent*)
{
    m_hovered = false;
    // Dropping the press here means a release after the pointer has left no longer counts as a
    // click.
    m_pressed = false;
    update();
}

} // namespace orv::pos
