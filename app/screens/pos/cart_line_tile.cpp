/*
 * Lays out one cart line and keeps its labels in step with a PosCartItem. The constructor builds
 * the labels and buttons once and ends in setItem, which is also how the owner shows a changed
 * line later. A press goes the other way: the button's callback reads the stored item and calls
 * one of the Actions, and the tile changes nothing itself. The labels move only when setItem is
 * called again.
 */
#include "screens/pos/cart_line_tile.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orv::pos {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Product names are data, so plain text keeps a name such as "<b>Tea</b>" from being rendered
    // as markup.
    setTextFormat(Qt::PlainText);
    // Ignored makes the layout disregard the text's own width, so a long name is cut instead of
    // widening the tile.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// Keeps the whole text apart from the shown one, because refit replaces QLabel's text with the cut
// version; the tooltip still gives the full name.
void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setToolTip(plainToolTip(text));
    refit();
}

QSize ElidedLabel::minimumSizeHint() const { return {20, QLabel::minimumSizeHint().height()}; }

// Each new width is cut again from the full text, so a label that grows gets its lost letters
// back.
void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }

StepButton::StepButton(Icon icon, Callback onTap, QWidget* parent) : TapButton(QString(), icon, std::move(onTap), parent)
{
}

void StepButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::border.darker(115), 1));
    p.setBrush(isHovered() ? theme::hoverFill : theme::surface);
    // The half-pixel inset puts the 1-pixel pen on pixel centres: in a 26-pixel box the edges run
    // at 0.5 and 25.5, which keeps the straight sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    icons::paint(p, rect(), glyph(), theme::textDarkGrey, 16);
}

namespace {

QLabel* plainLabel(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

class RemoveAction : public TapButton {
public:
    RemoveAction(Callback onTap, QWidget* parent) : TapButton(QString(), Icon::Close, std::move(onTap), parent)
    {
        setToolTip(QStringLiteral("Remove"));
        // The button has no text of its own, so assistive tools get the tooltip's word as its
        // name.
        setAccessibleName(toolTip());
    }
    QSize sizeHint() const override { return {26, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        icons::paint(p, rect(), Icon::Close, isHovered() ? theme::messageError.darker(120) : theme::messageError, 18);
    }
};

} // namespace

CartLineTile::CartLineTile(const PosCartItem& item, Actions actions, QWidget* parent)
    : QWidget(parent), m_item(item), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("cartLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("cartLineName"));
    m_name->setFont(theme::font(theme::fontSizeBody, QFont::DemiBold));
    left->addWidget(m_name);
    m_sku = plainLabel(theme::monoFont(theme::fontSizeSmall), theme::textMuted, this);
    left->addWidget(m_sku);
    m_unitPrice = plainLabel(theme::font(theme::fontSizeSmall), theme::textMuted, this);
    left->addWidget(m_unitPrice);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    m_lineTotal = plainLabel(theme::font(theme::fontSizeBody, QFont::Bold), theme::primary, this);
    m_lineTotal->setObjectName(QStringLiteral("cartLineTotal"));
    m_lineTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(m_lineTotal);
    auto* steppers = new QHBoxLayout;
    steppers->setSpacing(4);
    steppers->addStretch(1);
    // The lambda reads m_item at the press, not when the tile is built, so after setItem it counts
    // from the new quantity. At quantity 1 it asks for 0 and leaves the meaning of that to the
    // receiver.
    m_minus = new StepButton(Icon::Remove, [this] {
        if (m_actions.setQuantity)
            m_actions.setQuantity(m_item.product.id, m_item.quantity - 1);
    }, this);
    m_minus->setObjectName(QStringLiteral("cartLineMinus"));
    m_minus->setAccessibleName(QStringLiteral("One less"));
    steppers->addWidget(m_minus);
    m_quantity = plainLabel(theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, this);
    m_quantity->setObjectName(QStringLiteral("cartLineQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setMinimumWidth(30);
    steppers->addWidget(m_quantity);
    m_plus = new StepButton(Icon::Add, [this] {
        if (m_actions.setQuantity)
            m_actions.setQuantity(m_item.product.id, m_item.quantity + 1);
    }, this);
    m_plus->setObjectName(QStringLiteral("cartLinePlus"));
    m_plus->setAccessibleName(QStringLiteral("One more"));
    steppers->addWidget(m_plus);
    m_remove = new RemoveAction([this] {
        if (m_actions.remove)
            m_actions.remove(m_item.product.id);
    }, this);
    m_remove->setObjectName(QStringLiteral("cartLineRemove"));
    steppers->addWidget(m_remove);
    right->addLayout(steppers);
    row->addLayout(right, 0);

    // Runs last because it writes to labels that must all exist by now.
    setItem(item);
}

void CartLineTile::setItem(const PosCartItem& item)
{
    m_item = item;
    m_name->setFullText(item.product.name);
    m_sku->setText(item.product.sku);
    m_unitPrice->setText(format::money(item.product.sellingPrice));
    // Worked out here from price and quantity: 2.5 times 3 hands 7.5 to the formatter.
    m_lineTotal->setText(format::money(item.product.sellingPrice * double(item.quantity)));
    m_quantity->setText(QString::number(item.quantity));
}

void CartLineTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(theme::border);
    // Starts at the row's left margin of 16 and uses the bottom pixel row, y = 59 in a tile 60
    // high.
    p.drawLine(16, height() - 1, width() - 1, height() - 1);
}

QString CartLineTile::quantityText() const { return m_quantity->text(); }
QString CartLineTile::lineTotalText() const { return m_lineTotal->text(); }

} // namespace orv::pos
