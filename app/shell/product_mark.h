#pragma once
// The product mark: a small rounded green square with a white shopping cart. Shown by the title
// bar, the sidebar's header and the sign-in card.
#include <QWidget>

namespace orv {

class ProductMark : public QWidget {
    Q_OBJECT
public:
    explicit ProductMark(int size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_size;
};

} // namespace orv
