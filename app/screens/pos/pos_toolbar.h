#pragma once
// The point-of-sale toolbar: the barcode-mode switch, "Open in New Window" and "New Sale".
// It only reports presses; the screen decides what they do.
#include "widgets/tap_button.h"

#include <QWidget>

#include <functional>

namespace orv::pos {

// A pill with a scanner icon, "Barcode Mode  F3" and a status dot: green while on, grey while off.
class BarcodeModeSwitch : public TapButton {
    Q_OBJECT
public:
    BarcodeModeSwitch(Callback onTap, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static inline const QString kLabel = QStringLiteral("Barcode Mode  F3");

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_on = false;
};

class PosToolbar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> toggleBarcodeMode;
        std::function<void()> openInNewWindow;
        std::function<void()> newSale;
    };

    explicit PosToolbar(Actions actions, QWidget* parent = nullptr);

    void setBarcodeMode(bool on) { m_switch->setOn(on); }

private:
    BarcodeModeSwitch* m_switch;
    TapButton* m_newWindow;
    TapButton* m_newSale;
};

} // namespace orv::pos
