#pragma once
// Helpers for widget tests: theme set-up, pixel sampling and optional screenshots.
#include "theme/app_theme.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace orv::test {

inline void applyTheme() { AppTheme::light(*qApp); }

// Largest channel difference, alpha included.
inline int colorDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

inline QImage render(QWidget& w)
{
    w.ensurePolished();
    if (w.size().isEmpty() || !w.testAttribute(Qt::WA_Resized))
        w.resize(w.sizeHint());
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Number of pixels within tolerance of color.
inline int countNear(const QImage& img, const QColor& color, int tolerance)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (colorDistance(img.pixelColor(x, y), color) <= tolerance)
                ++n;
    return n;
}

// Pixels differing from the widget's fill at its centre row's left end: how much is drawn.
inline int inkPixels(const QImage& img, const QColor& fill, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (colorDistance(img.pixelColor(x, y), fill) > tolerance)
                ++n;
    return n;
}

// True when the widget at its size hint draws as much as with 40 px more room, i.e. nothing is
// cut off or elided at the size it asks for.
inline bool fitsAtSizeHint(QWidget& w, const QColor& fill)
{
    w.resize(w.sizeHint());
    const int tight = inkPixels(w.grab().toImage().convertToFormat(QImage::Format_ARGB32), fill);
    w.resize(w.sizeHint() + QSize(40, 0));
    const int roomy = inkPixels(w.grab().toImage().convertToFormat(QImage::Format_ARGB32), fill);
    w.resize(w.sizeHint());
    return tight == roomy;
}

// Saves a screenshot when ORVANTA_SHOTS_DIR is set (for looking at the controls by eye).
inline void saveShot(const QImage& img, const QString& name)
{
    const QByteArray dir = qgetenv("ORVANTA_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    img.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace orv::test
