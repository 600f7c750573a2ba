#pragma once
// The pieces of the inbox's message list: one tile per message (dot, sender, time, subject and
// topic badge on a ground that follows selection, hover and unread), the three filter tabs, and
// the topic badge's look.
#include "models/administration_models.h"
#include "widgets/tap_button.h"
#include "widgets/tinted_pill.h"

#include <QWidget>

namespace orv {

class HoverFill;

namespace inbox {

// The topic's label in bold 10 px on its ground, with a faint border in its text colour.
PillLook topicBadgeLook(const QString& topic);

class MessageTile : public QWidget {
    Q_OBJECT
public:
    MessageTile(ApiMessage message, bool selected, std::int64_t nowMicros, QWidget* parent = nullptr);

    const ApiMessage& message() const { return m_message; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The ground now aimed at: selected, hovered, unread, else white.
    QColor ground() const;
    QString timeText() const { return m_time; }

    static inline const QColor kSelected{0xE7, 0xF6, 0xEE};
    static inline const QColor kHovered{0xF8, 0xFA, 0xFC};
    static inline const QColor kUnread{0xFF, 0xFB, 0xF5};
    static constexpr int kFadeMs = 100;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateGround();

    ApiMessage m_message;
    QString m_time;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    HoverFill* m_fill = nullptr;
};

// "All", "Unread" or "Read": white on green when selected, else grey text without ground.
class FilterTab : public TapButton {
    Q_OBJECT
public:
    FilterTab(const QString& label, Callback onTap, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected = false;
    HoverFill* m_fill = nullptr;
};

} // namespace inbox
} // namespace orv
