#pragma once
// The window's own title bar, drawn in the dark chrome: the product mark and name, the menu
// captions (only "Help" acts: it opens the shortcuts overview), the sync pill with its pulsing
// dot, and the minimise, maximise/restore and close buttons. The bar is the window's drag area;
// a double click on it toggles between maximised and normal.
#include "state/subscription.h"
#include "theme/icons.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;

namespace orv {

class PulseClock;
class SyncPill;

// A caption of the title bar's menu row; lights up under the pointer.
class MenuCaption : public QAbstractButton {
    Q_OBJECT
public:
    MenuCaption(const QString& caption, std::function<void()> onTap, QWidget* parent = nullptr);
    bool hasAction() const { return bool(m_onTap); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// One of the three window buttons, 46 x 38; the close button lights up red.
class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    WindowButton(Icon icon, int iconSize, bool isClose, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {46, 38}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Icon m_icon;
    int m_iconSize;
    bool m_isClose;
    bool m_hovered = false;
};

class AppTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;
    static constexpr int kPulseMs = 2000;
    static constexpr qreal kPulseLow = 0.3;

    explicit AppTitleBar(QWidget* parent = nullptr);
    ~AppTitleBar() override;

    // The five captions, in order.
    const QList<MenuCaption*>& menuCaptions() const { return m_captions; }

    // The pill's text ("Online & Synced" or "Offline") and the dot's opacity now.
    QString syncText() const;
    qreal pulseOpacity() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applySync();
    static void toggleMaximized();

    QList<MenuCaption*> m_captions;
    SyncPill* m_pill;
    WindowButton* m_minimize;
    WindowButton* m_maximize;
    WindowButton* m_close;
    PulseClock* m_pulse;
    Subscription m_sync;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace orv
