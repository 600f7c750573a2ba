#pragma once
// The QR code of a verification link: black square modules on a transparent ground in a square
// image with a quiet margin, inside a white box with a light-grey border. A link the encoder
// cannot take (an empty one included) shows the empty box.
#include <QImage>
#include <QWidget>

#include <optional>

namespace orv {

class QrImage : public QWidget {
    Q_OBJECT
public:
    explicit QrImage(const QString& link = {}, QWidget* parent = nullptr);

    void setLink(const QString& link);
    QString link() const { return m_link; }
    // Modules per side of the code shown, or none for the empty box.
    std::optional<int> modules() const;

    // The code alone: size x size pixels, margin pixels of quiet zone, transparent ground.
    // A null image when the link cannot be encoded.
    static QImage image(const QString& link, int size = kImageSize, int margin = kMargin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kImageSize = 130;
    static constexpr int kMargin = 10;
    static constexpr int kBorder = 2;
    static constexpr int kPadding = 6;
    static inline const QColor kBorderColor{0xE5, 0xE7, 0xEB};

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_link;
    QImage m_image;
    std::optional<int> m_modules;
};

} // namespace orv
