#pragma once
// The screens attached to the machine, in logical pixels.
#include <QRect>
#include <QString>

#include <vector>

namespace orv {

struct DisplayInfo {
    QString name;
    QRect geometry;          // the whole screen
    QRect availableGeometry; // without the task bars and panels of the desktop
    qreal devicePixelRatio = 1.0;
    bool isPrimary = false;

    bool operator==(const DisplayInfo&) const = default;
};

class DisplayInformation {
public:
    virtual ~DisplayInformation() = default;

    // Every screen, the primary one first; empty when there is no display.
    virtual std::vector<DisplayInfo> displays() const = 0;
};

} // namespace orv
