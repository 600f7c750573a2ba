#include "theme/icons.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QRawFont>

#include <optional>

namespace orv {

namespace icons {

namespace {

struct FontState {
    bool attempted = false;
    QString family;  // empty: no icon font
    QString path;    // the file of family
    std::optional<QRawFont> raw; // for glyph checks; read from path on the first check
    QHash<QString, QString> loadedPaths; // path -> family, so a path is added only once
};

FontState& state()
{
    static FontState s;
    return s;
}

const QString& family()
{
    FontState& s = state();
    if (!s.attempted)
        loadFont();
    return s.family;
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
    auto known = s.loadedPaths.constFind(path);
    QString fam;
    if (known != s.loadedPaths.constEnd()) {
        fam = *known;
    } else {
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        fam = families.isEmpty() ? QString() : families.first();
        if (!fam.isEmpty())
            s.loadedPaths.insert(path, fam);
    }
    s.family = fam;
    s.path = fam.isEmpty() ? QString() : path;
    // Only glyph checks need the raw font: painting goes through the font database.
    s.raw.reset();
    QPixmapCache::clear();
    return !fam.isEmpty();
}

bool available(Icon icon)
{
    if (family().isEmpty() || icon == Icon::Blank)
        return false;
    FontState& s = state();
    if (!s.raw)
        s.raw = QRawFont(s.path, 24);
    return s.raw->isValid() && s.raw->supportsCharacter(QChar(char16_t(icon)));
}

QFont font(int pixelSize)
{
    QFont f(family().isEmpty() ? QString() : family());
    f.setPixelSize(qMax(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void paint(QPainter& painter, const QRect& rect, Icon icon, const QColor& color, int size)
{
    if (family().isEmpty() || icon == Icon::Blank || size <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(char16_t(icon))));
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
