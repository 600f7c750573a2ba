#pragma once
// A small rounded status label in one of five colour sets. The label is shown exactly as given.
#include <QColor>
#include <QWidget>

namespace orv {

enum class BadgeVariant { green, blue, red, warn, neutral };

struct BadgeColors {
    QColor background;
    QColor text;
};
BadgeColors badgeColors(BadgeVariant variant);

class BadgeChip : public QWidget {
    Q_OBJECT
public:
    BadgeChip(const QString& label, BadgeVariant variant, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    BadgeVariant variant() const { return m_variant; }
    void setLabel(const QString& label);
    void setVariant(BadgeVariant variant);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kFontPx = 11;
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 3;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_label;
    BadgeVariant m_variant;
};

} // namespace orv
