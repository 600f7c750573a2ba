#pragma once
// The scrolling grid of product tiles. Only the rows in sight have tiles: a handful of widgets is
// reused as the grid scrolls, so a reply of any size lays out and paints as fast as one page.
#include "models/catalogue_models.h"
#include "screens/pos/product_tile.h"

#include <QAbstractScrollArea>

#include <vector>

namespace orv::pos {

class ProductTileView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ProductTileView(ProductTile::OnClick onClick, QWidget* parent = nullptr);

    // The products in response order; the scroll position stays where it was when it can.
    void setProducts(std::vector<ApiProduct> products);
    const std::vector<ApiProduct>& products() const { return m_products; }

    // The tiles in sight, in product order, and the index of the first one's product.
    std::vector<ProductTile*> tilesInUse() const;
    std::size_t firstShown() const { return m_first; }

    // Scrolls so the product at `index` is in sight.
    void scrollToProduct(std::size_t index);

    // Columns for a width: as many as fit tiles at most 220 px wide, but never so many that a
    // tile gets narrower than its content.
    static int columnsFor(int width);
    // The tile width for a width of the viewport.
    static int tileWidthFor(int width);
    // The whole grid's height for a viewport width: margins, rows and the gaps between them.
    static qint64 contentHeightFor(std::size_t count, int width);

    static constexpr int kSpacing = 14;
    static constexpr int kMargin = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void placeTiles();

    ProductTile::OnClick m_onClick;
    std::vector<ApiProduct> m_products;
    std::vector<ProductTile*> m_pool;  // the first m_inUse are in sight
    std::vector<std::size_t> m_showing; // per pooled tile, the index of the product it shows
    std::size_t m_inUse = 0;
    std::size_t m_first = 0;
    bool m_relayingOut = false;
    bool m_relayoutAgain = false;
};

} // namespace orv::pos
