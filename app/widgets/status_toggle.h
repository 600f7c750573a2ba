#pragma once
// A segmented toggle over status values ("COMPLETED" labelled "Completed", ...). A tap selects
// its segment; a value that is none of the segments shows no segment selected.
#include "widgets/cell_types.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace orv {

class StatusToggle : public QWidget {
    Q_OBJECT
public:
    using Segment = StatusSegment;
    explicit StatusToggle(std::vector<Segment> segments, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    // Sets the value without emitting valueChanged.
    void setValue(const QString& value);
    // The index of the selected segment, or -1.
    int selectedIndex() const;
    const std::vector<Segment>& segments() const { return m_segments; }
    // The area of segment i, for tests and clicks.
    QRect segmentRect(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static inline const QColor kSelected{0x15, 0x80, 0x3D};

signals:
    void valueChanged(const QString& value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    std::vector<Segment> m_segments;
    QString m_value;
};

} // namespace orv
