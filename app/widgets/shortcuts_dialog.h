#pragma once
// The read-only overview of keyboard shortcuts, an overlay over the current window with the
// page behind it dimmed. Escape, a click outside the panel or the close button closes it.
#include "widgets/overlay_dialog.h"

namespace orv {

class ShortcutsDialog : public OverlayDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* context);

    // Opens the dialog over context's window and returns at once.
    static void show(QWidget* context);
    using QWidget::show;

    static constexpr int kPanelWidth = 520;
};

} // namespace orv
