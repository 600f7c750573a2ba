#pragma once
// The product mark: a small rounded green square with a white shopping cart. Shown by the title
// bar, the sidebar's header and the sign-in card.
#include <QImage>
#include <QWidget>

class QPainter;

namespace orv {

class ProductMark : public QWidget {
    Q_OBJECT
public:
    explicit ProductMark(int size, QWidget* parent = nullptr);

    // The mark alone, size × size pixels on a transparent ground (window and file icons).
    static QImage image(int size);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static void paint(QPainter& p, int size);

    int m_size;
};

} // namespace orv
