#pragma once
// One product of the point-of-sale grid, painted in one widget so a page of tiles builds fast:
// an icon square, the name, the SKU, the first category, the price and the stock badge. An
// out-of-stock tile is drawn at half opacity and ignores clicks.
#include "models/catalogue_models.h"
#include "widgets/product_badges.h"

#include <QWidget>

#include <functional>

namespace orv::pos {

class ProductTile : public QWidget {
    Q_OBJECT
public:
    using OnClick = std::function<void(const ApiProduct&)>;

    ProductTile(const ApiProduct& product, OnClick onClick, QWidget* parent = nullptr);

    const ApiProduct& product() const { return m_product; }
    void setProduct(const ApiProduct& product);
    bool isDimmed() const { return m_product.isOutOfStock(); }
    StockBadge badge() const { return StockBadge::of(m_product); }

    static constexpr int kMaxWidth = 220;
    // Below this the name, SKU and price no longer fit one above the other.
    static constexpr int kMinWidth = 160;
    static constexpr double kAspect = 0.85; // width / height

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ApiProduct m_product;
    OnClick m_onClick;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace orv::pos
