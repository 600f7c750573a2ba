#include "theme/icons.h"

#include "core/shutdown.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QRawFont>

#include <optional>

namespace orv {

namespace icons {

namespace {

// The icons are drawn straight from their file. Going through the font database would match
// the family among the system's fonts too, where the same font also sits as WOFF2, which is
// decompressed on first use and costs the start-up more than all of the first window's paint.
struct FontState {
    bool attempted = false;
    std::optional<QRawFont> raw; // empty or invalid: no icon font
    QHash<int, QRawFont> sized;  // raw at each pixel size drawn so far
};

// The fonts belong to the application object's font database: they go in the shutdown, with
// the window, and the state itself is never destroyed by the exit handlers.
FontState& state()
{
    static auto* s = [] {
        auto* made = new FontState;
        shutdown::add(shutdown::Stage::Window, [] {
            FontState& ending = state();
            ending.attempted = true; // nothing is drawn, or loaded, after this
            ending.sized.clear();
            ending.raw.reset();
        });
        return made;
    }();
    return *s;
}

const QRawFont* rawFont()
{
    FontState& s = state();
    if (!s.attempted)
        loadFont();
    return s.raw && s.raw->isValid() ? &*s.raw : nullptr;
}

const QRawFont* rawFontAt(int pixelSize)
{
    const QRawFont* raw = rawFont();
    if (!raw)
        return nullptr;
    FontState& s = state();
    auto it = s.sized.find(pixelSize);
    if (it == s.sized.end()) {
        QRawFont copy = *raw;
        copy.setPixelSize(pixelSize);
        it = s.sized.insert(pixelSize, copy);
    }
    return &*it;
}

} // namespace

QString defaultFontPath()
{
    return QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

bool loadFont(const QString& path)
{
    FontState& s = state();
    s.attempted = true;
    s.sized.clear();
    s.raw.emplace(path, 24, QFont::PreferNoHinting);
    if (!s.raw->isValid())
        s.raw.reset();
    QPixmapCache::clear();
    return s.raw.has_value();
}

bool available(Icon icon)
{
    const QRawFont* raw = rawFont();
    return raw && icon != Icon::Blank && raw->supportsCharacter(QChar(char16_t(icon)));
}

void paint(QPainter& painter, const QRect& rect, Icon icon, const QColor& color, int size)
{
    if (icon == Icon::Blank || size <= 0)
        return;
    const QRawFont* raw = rawFontAt(size);
    if (!raw)
        return;
    const QList<quint32> glyphs = raw->glyphIndexesForString(QString(QChar(char16_t(icon))));
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return;
    const QList<QPointF> advances = raw->advancesForGlyphIndexes(glyphs);
    const qreal width = advances.isEmpty() ? 0 : advances.first().x();
    // Centred as a line of text would be: its advance across, its ascent and descent down.
    const qreal x = rect.left() + (rect.width() - width) / 2;
    const qreal baseline = rect.top() + (rect.height() - (raw->ascent() + raw->descent())) / 2 + raw->ascent();
    QGlyphRun run;
    run.setRawFont(*raw);
    run.setGlyphIndexes({glyphs.first()});
    run.setPositions({QPointF(0, 0)});
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.drawGlyphRun(QPointF(x, baseline), run);
    painter.restore();
}

QPixmap pixmap(Icon icon, int size, const QColor& color, qreal dpr)
{
    size = qMax(1, size);
    const QString key = QStringLiteral("orv-icon:%1:%2:%3:%4")
                            .arg(quint32(icon), 0, 16)
                            .arg(size)
                            .arg(color.rgba(), 0, 16)
                            .arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    const int px = qMax(1, qRound(size * dpr));
    pm = QPixmap(px, px);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        paint(p, QRect(0, 0, size, size), icon, color, size);
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon icon(Icon glyph, const QColor& color, int size)
{
    QIcon result;
    result.addPixmap(pixmap(glyph, size, color, 1.0));
    result.addPixmap(pixmap(glyph, size, color, 2.0));
    return result;
}

} // namespace icons

IconLabel::IconLabel(Icon icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconLabel::setIcon(Icon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void IconLabel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IconLabel::setIconSize(int size)
{
    if (size == m_size)
        return;
    m_size = size;
    updateGeometry();
    update();
}

QSize IconLabel::sizeHint() const { return {m_size, m_size}; }

void IconLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    icons::paint(p, rect(), m_icon, m_color, m_size);
}

} // namespace orv
