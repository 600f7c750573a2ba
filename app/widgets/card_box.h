#pragma once
// A white card around one child: rounded corners, a 1 px light edge and a faint shadow one pixel
// down, painted (not a live effect), with the inner spacing the caller gives. Tables whose rows
// bring their own spacing pass zero.
#include <QColor>
#include <QMargins>
#include <QWidget>

class QPainter;

namespace orv {

class CardBox : public QWidget {
    Q_OBJECT
public:
    // Takes child (reparented) into the card.
    CardBox(QWidget* child, int padding = kDefaultPadding, int radius = kDefaultRadius, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    int radius() const { return m_radius; }
    int padding() const { return m_padding; }

    static constexpr int kDefaultRadius = 14;
    static constexpr int kDefaultPadding = 20;
    // Room below and beside the card for its shadow.
    static constexpr int kShadowRoom = 2;
    static inline const QColor kShadow{0x10, 0x4D, 0x2D, 0x0A};
    // The card's look in box (the shadow's room included): for widgets that are a card themselves.
    static void paintCard(QPainter& p, const QRect& box, int radius);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_child;
    int m_padding;
    int m_radius;
};

} // namespace orv
