#pragma once
// A square of the green diagonal gradient with rounded corners, showing a short text (a first
// letter, initials) in bold white. An empty text shows the square alone. Lists that paint their
// rows themselves draw the same picture through paint().
#include <QFont>
#include <QWidget>

#include <optional>

class QPainter;

namespace orv {

class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    InitialsAvatar(const QString& text, int size, int radius, QWidget* parent = nullptr);

    // The first character of name in upper case (a whole surrogate pair); empty for an empty name.
    static QString letterOf(const QString& name);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int avatarSize() const { return m_size; }
    int radius() const { return m_radius; }

    // Draws the avatar into rect (a square) with its text centred, in font when given, else in
    // textFont of the square's size.
    static void paint(QPainter& painter, const QRect& rect, const QString& text, int radius,
                      const std::optional<QFont>& font = std::nullopt);
    // The text's font for an avatar of size pixels.
    static QFont textFont(int size);

    // The text in this font instead of textFont(size).
    void setTextFont(const QFont& font);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    int m_size;
    int m_radius;
    std::optional<QFont> m_font;
};

} // namespace orv
