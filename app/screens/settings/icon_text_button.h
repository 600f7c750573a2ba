#pragma once
// A flat text button in the primary green with a leading icon, as used in section headers and
// notice boxes. While busy, a small spinner takes the icon's place and the button is disabled.
#include "theme/icons.h"

#include <QPushButton>

class QLabel;

namespace orv {

class Spinner;

namespace settings {

class IconTextButton : public QPushButton {
    Q_OBJECT
public:
    IconTextButton(Icon icon, const QString& label, QWidget* parent = nullptr);

    QString label() const;
    bool isBusy() const { return m_busy; }
    // Busy: spinner instead of the icon, and disabled until no longer busy.
    void setBusy(bool busy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kIconPx = 18;

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    IconLabel* m_icon;
    Spinner* m_spinner;
    QLabel* m_label;
    bool m_busy = false;
};

} // namespace settings
} // namespace orv
