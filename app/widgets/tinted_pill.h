#pragma once
// A rounded label in colours its caller fixes (a type or status whose tints are part of the
// screen's look), unlike BadgeChip's five shared colour sets. Tables paint the same look through
// TintedPill::paint. The label is shown exactly as given.
#include "widgets/cell_types.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace orv {

class TintedPill : public QWidget {
    Q_OBJECT
public:
    explicit TintedPill(PillLook look, QWidget* parent = nullptr);

    const PillLook& look() const { return m_look; }
    void setLook(PillLook look);

    static QSize sizeFor(const PillLook& look);
    // The pill placed in area by alignment, cut to its width when it does not fit.
    static void paint(QPainter& p, const QRect& area, const PillLook& look,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QSize sizeHint() const override { return sizeFor(m_look); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kPadX = 8;
    static constexpr int kPadY = 3;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PillLook m_look;
};

} // namespace orv
