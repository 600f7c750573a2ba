#pragma once
// One choice of the settings screen: a tab of the strip, or an entry of the Business side menu
// (with its icon and, for entries about this machine, a small blue "Desktop" badge). The chosen
// one has a light green ground and a green semi-bold label; it paints itself.
#include "theme/icons.h"

#include <QAbstractButton>
#include <QColor>

namespace orv {

class BadgeChip;

namespace settings {

class SettingsNavButton : public QAbstractButton {
    Q_OBJECT
public:
    // icon Icon::Blank for a tab; `badge` adds the "Desktop" badge.
    SettingsNavButton(const QString& label, Icon icon, bool badge, QWidget* parent = nullptr);

    Icon glyph() const { return m_icon; }
    // The chosen look's ground and label colour; the settings' own unless a screen gives its own.
    void setChosenColors(const QColor& ground, const QColor& ink);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static inline const QString kBadgeText = QStringLiteral("Desktop");

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont labelFont() const;
    int padX() const;

    Icon m_icon;
    BadgeChip* m_badge = nullptr;
    bool m_hovered = false;
    QColor m_chosenGround;
    QColor m_chosenInk;
};

} // namespace settings
} // namespace orv
