#pragma once
// Material icons drawn from the system's Material Icons font. Without the font every icon
// draws as nothing (blank space of the same size), never as a missing-glyph box.
#include "theme/icon_codes.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace orv {

namespace icons {

// The font file the icons come from.
QString defaultFontPath();
// Loads the icon font from path (once per path); false when it cannot be loaded, after which
// icons draw as nothing until a later load succeeds. Called implicitly with the default path.
bool loadFont(const QString& path = defaultFontPath());
// True when the icon font is loaded and has a glyph for icon.
bool available(Icon icon);

// The glyph as a square pixmap of size logical pixels, for device pixel ratio dpr.
// Transparent when the font is missing. Cached.
QPixmap pixmap(Icon icon, int size, const QColor& color, qreal dpr = 1.0);
QIcon icon(Icon icon, const QColor& color, int size = 24);
// Paints the glyph centred in rect (nothing when the font is missing).
void paint(QPainter& painter, const QRect& rect, Icon icon, const QColor& color, int size);

} // namespace icons

// A fixed-size square showing one icon in one colour.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    explicit IconLabel(Icon icon, int size = 24, const QColor& color = Qt::black, QWidget* parent = nullptr);

    Icon glyph() const { return m_icon; }
    int iconSize() const { return m_size; }
    QColor color() const { return m_color; }
    void setIcon(Icon icon);
    void setColor(const QColor& color);
    void setIconSize(int size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Icon m_icon;
    int m_size;
    QColor m_color;
};

} // namespace orv
