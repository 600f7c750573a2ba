#pragma once
// A white figure card: title at the top left, an icon on a tinted rounded square at the top
// right, the large figure (formatted by the caller) and a short subtitle under it.
#include "theme/icons.h"

#include <QFrame>

class QLabel;

namespace orv {

class StatCard : public QFrame {
    Q_OBJECT
public:
    StatCard(const QString& title, const QString& value, const QString& subtitle, Icon icon,
             const QColor& iconBackground, const QColor& iconColor, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    QString subtitle() const;
    QColor iconBackground() const { return m_iconBackground; }

    static constexpr int kPadding = 20;
    static constexpr int kIconBox = 40;
    static constexpr int kIconPx = 22;
    static constexpr int kTitlePx = 13;
    static constexpr int kValuePx = 26;
    static constexpr int kSubtitlePx = 12;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_title;
    QLabel* m_value;
    QLabel* m_subtitle;
    QWidget* m_iconBox;
    IconLabel* m_icon;
    QColor m_iconBackground;
};

} // namespace orv
