#pragma once
// A row of status filter chips over a shared filter and page holder. There is no "all" chip: a tap
// on a chip filters by its value, a tap on the selected chip clears the filter, and every tap
// sends the list back to page 1. The chips follow the filter holder, so a change made elsewhere
// shows at once.
#include "state/state_cell.h"
#include "state/subscription.h"
#include "widgets/status_toggle.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

class StatusChips : public QWidget {
    Q_OBJECT
public:
    using Chip = StatusToggle::Segment;
    StatusChips(std::vector<Chip> chips, StateCell<std::optional<QString>>& filter, StateCell<int>& page,
                QWidget* parent = nullptr);

    const std::vector<Chip>& chips() const { return m_chips; }
    // The chip whose value is the filter, or -1.
    int selectedIndex() const;
    QRect chipRect(int i) const;
    void tap(int i);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static inline const QColor kSelected{0x15, 0x80, 0x3D};
    static constexpr int kAnimationMs = 140;
    static constexpr int kGap = 8;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int chipWidth(int i) const;

    std::vector<Chip> m_chips;
    StateCell<std::optional<QString>>& m_filter;
    StateCell<int>& m_page;
    int m_focus = 0;
    int m_previous = -1; // the chip losing its fill while the change animates
    QVariantAnimation m_fade;
    Subscription m_watch;
};

} // namespace orv
