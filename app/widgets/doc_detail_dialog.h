#pragma once
// The read-only dialog of one document, over a light dim: a header band (the owner's icon,
// title and badge, then the close button at the right) and a body that scrolls once taller than
// the height the owner gives. A click beside the panel or Escape closes it.
#include "widgets/overlay_dialog.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class DocDetailDialog : public OverlayDialog {
    Q_OBJECT
public:
    DocDetailDialog(QWidget* context, int width, int maxBodyHeight);

    QHBoxLayout* headerLayout() const { return m_header; }
    QVBoxLayout* bodyLayout() const { return m_body; }
    int maxBodyHeight() const { return m_maxBody; }

    // Black at 26 %.
    static inline const QColor kLightDim{0, 0, 0, 66};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitBody();

    QHBoxLayout* m_header = nullptr;
    QVBoxLayout* m_body = nullptr;
    QScrollArea* m_area = nullptr; // events can arrive while the constructor still builds it
    int m_maxBody;
};

} // namespace orv
