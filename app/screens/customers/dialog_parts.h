#pragma once
// Pieces both customer dialogs are made of: the tinted header band (icon, title, an optional
// line below it, a close button) and a body that asks for all the room its content needs and
// scrolls only when the window is lower than that.
#include "theme/icons.h"

#include <QColor>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QLabel;

namespace orv {

class TapButton;

namespace customers {

class DialogHeader : public QWidget {
    Q_OBJECT
public:
    DialogHeader(Icon icon, const QColor& accent, const QColor& ground, const QString& title, const QString& subtitle,
                 std::function<void()> onClose, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    TapButton* closeButton() const { return m_close; }

    static constexpr int kRadius = 16;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_ground;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    TapButton* m_close;
};

class DialogBody : public QScrollArea {
    Q_OBJECT
public:
    explicit DialogBody(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace customers
} // namespace orv
