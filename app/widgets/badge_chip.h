#pragma once
// A small rounded status label in one of five colour sets. The label is shown exactly as given.
#include "widgets/cell_types.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace orv {


struct BadgeColors {
    QColor background;
    QColor text;
};
BadgeColors badgeColors(BadgeVariant variant);

class BadgeChip : public QWidget {
    Q_OBJECT
public:
    BadgeChip(const QString& label, BadgeVariant variant, QWidget* parent = nullptr);
    BadgeChip(const QString& label, BadgeVariant variant, int fontPx, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    BadgeVariant variant() const { return m_variant; }
    void setLabel(const QString& label);
    void setVariant(BadgeVariant variant);
    int fontPx() const { return m_fontPx; }
    void setFontPx(int pixelSize);

    // The chip's look for label in font fontPx, placed in area by alignment (shared with tables).
    static QSize sizeFor(const QString& label, int fontPx);
    static void paint(QPainter& p, const QRect& area, const QString& label, BadgeVariant variant, int fontPx,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kFontPx = 11;
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 3;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static void paintBox(QPainter& p, const QRect& box, const QString& label, BadgeVariant variant, int fontPx);

    QString m_label;
    BadgeVariant m_variant;
    int m_fontPx = kFontPx;
};

} // namespace orv
