#pragma once
// A box in colours its caller chooses (a notice in the colour of its kind, an icon tile, a
// highlighted row), painted: a fill, an optional 1 px edge and rounded corners, the top and the
// bottom pair each rounded or square.
#include <QColor>
#include <QFrame>

#include <optional>

namespace orv {

struct BoxLook {
    QColor fill = Qt::transparent;
    std::optional<QColor> edge = std::nullopt;
    int topRadius = 8;
    int bottomRadius = 8;

    bool operator==(const BoxLook&) const = default;
};

class TintedBox : public QFrame {
    Q_OBJECT
public:
    explicit TintedBox(BoxLook look = {}, QWidget* parent = nullptr);

    const BoxLook& look() const { return m_look; }
    void setLook(BoxLook look);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BoxLook m_look;
};

} // namespace orv
