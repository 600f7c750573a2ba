/*
 * Lays out a product list as a grid inside a scroll area, with a pool of tiles covering the rows
 * in sight. New products, a resize and a scroll all end in relayout(), which absorbs nested calls
 * and has placeTiles() set the scroll range, find the visible rows and bind pooled tiles to
 * product indexes. m_showing runs parallel to m_pool and spares a tile the update when it already
 * shows the right product. Placement and scrollToProduct() share the static size functions and so
 * agree on where a row lies.
 */
#include "screens/pos/product_tile_view.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace orv::pos {

namespace {

// Marks a pooled tile whose product must be compared again; no index into m_products reaches this
// value.
constexpr std::size_t kNoProduct = std::size_t(-1);

int tileHeightFor(int tileWidth) { return int(std::lround(tileWidth / ProductTile::kAspect)); }

} // namespace

ProductTileView::ProductTileView(ProductTile::OnClick onClick, QWidget* parent)
    : QAbstractScrollArea(parent), m_onClick(std::move(onClick))
{
    setObjectName(QStringLiteral("productTiles"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false); // the page's ground shows between the tiles
}

int ProductTileView::columnsFor(int width)
{
    const int available = std::max(1, width - 2 * kMargin);
    // byMax is the fewest columns that keep tiles within 220 px, byMin the most that keep them at
    // 160 px or more. A width of 1000 leaves 968: ceil(982 / 234) = 5 and 982 / 174 = 5, so five
    // columns.
    const int byMax = int(std::ceil(double(available + kSpacing) / double(ProductTile::kMaxWidth + kSpacing)));
    const int byMin = (available + kSpacing) / (ProductTile::kMinWidth + kSpacing);
    return std::max(1, std::min(byMax, byMin));
}

int ProductTileView::tileWidthFor(int width)
{
    const int columns = columnsFor(width);
    const int available = std::max(1, width - 2 * kMargin);
    // The clamp matters when the minimum width forces fewer columns: a width of 350 gives one
    // column with 318 px available, and the tile stays at 220.
    return std::clamp((available - kSpacing * (columns - 1)) / columns, 1, ProductTile::kMaxWidth);
}

qint64 ProductTileView::contentHeightFor(std::size_t count, int width)
{
    const auto columns = std::size_t(columnsFor(width));
    // Rounds up so a part-filled row counts: 11 products in 5 columns make 3 rows. No products
    // make 0 rows, and the height is the two margins.
    const auto rows = qint64((count + columns - 1) / columns);
    const qint64 tileH = tileHeightFor(tileWidthFor(width));
    return 2 * kMargin + rows * tileH + std::max<qint64>(0, rows - 1) * kSpacing;
}

void ProductTileView::setProducts(std::vector<ApiProduct> products)
{
    m_products = std::move(products);
    std::fill(m_showing.begin(), m_showing.end(), kNoProduct); // each tile checks its product again
    relayout();
}

std::vector<ProductTile*> ProductTileView::tilesInUse() const
{
    return {m_pool.begin(), m_pool.begin() + std::ptrdiff_t(m_inUse)};
}

void ProductTileView::scrollToProduct(std::size_t index)
{
    if (index >= m_products.size())
        return;
    const int width = viewport()->width();
    const auto row = qint64(index / std::size_t(columnsFor(width)));
    const qint64 pitch = tileHeightFor(tileWidthFor(width)) + kSpacing;
    const qint64 top = kMargin + row * pitch;
    QScrollBar* bar = verticalScrollBar();
    // Scrolls no further than needed, and not at all for a row fully in sight. With a pitch of
    // 228, row 2 spans 472 to 686; from offset 0 in a viewport 600 high the bar moves to 86.
    if (top < bar->value())
        bar->setValue(int(std::min<qint64>(top, INT_MAX)));
    else if (top + pitch - kSpacing > bar->value() + viewport()->height())
        bar->setValue(int(std::min<qint64>(top + pitch - kSpacing - viewport()->height(), INT_MAX)));
}

void ProductTileView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ProductTileView::scrollContentsBy(int, int)
{
    relayout(); // the tiles are placed for the new offset instead of being moved
}

void ProductTileView::relayout()
{
    // Setting the range can show or hide the scroll bar, which resizes the viewport at once and
    // asks for this again: the pass then runs once more for the new width.
    if (m_relayingOut) {
        m_relayoutAgain = true;
        return;
    }
    m_relayingOut = true;
    // The limit ends the case where showing the bar narrows the grid, the new layout hides it
    // again, and the two would alternate forever.
    for (int pass = 0; pass < 3; ++pass) {
        m_relayoutAgain = false;
        placeTiles();
        if (!m_relayoutAgain)
            break;
    }
    m_relayingOut = false;
}

void ProductTileView::placeTiles()
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int columns = columnsFor(width);
    const int tileW = tileWidthFor(width);
    const int tileH = tileHeightFor(tileW);
    const qint64 pitch = tileH + kSpacing;

    // A scroll bar range is an int: past that the last rows are out of reach, which takes some
    // 9 million products.
    const qint64 content = contentHeightFor(m_products.size(), width);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(std::clamp<qint64>(content - height, 0, INT_MAX)));
    bar->setPageStep(std::max(1, height));
    bar->setSingleStep(std::max(1, int(pitch / 4)));
    // Read after setRange(), which may have pulled the value back into a shorter range.
    const qint64 offset = bar->value();

    std::size_t first = 0;
    std::size_t count = 0;
    if (!m_products.empty() && height > 0) {
        // Part-visible rows count at both ends. With a pitch of 228, offset 500 and height 600,
        // the rows are 484 / 228 = 2 to 1084 / 228 = 4, which in 5 columns is indexes 10 to 24.
        const qint64 firstRow = std::max<qint64>(0, (offset - kMargin) / pitch);
        const qint64 lastRow = std::max<qint64>(firstRow, (offset + height - kMargin) / pitch);
        first = std::min(m_products.size(), std::size_t(firstRow) * std::size_t(columns));
        const std::size_t end =
            std::min(m_products.size(), std::size_t(lastRow + 1) * std::size_t(columns));
        count = end - first;
    }

    // The pool grows to the largest count needed so far and keeps its tiles, which the viewport
    // owns. A new tile is built with the product of its own slot, so the loop below need not set
    // it again.
    while (m_pool.size() < count) {
        m_pool.push_back(new ProductTile(m_products[first + m_pool.size()], m_onClick, viewport()));
        m_showing.push_back(first + m_pool.size() - 1);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t index = first + k;
        ProductTile* tile = m_pool[k];
        if (m_showing[k] != index) {
            // After setProducts() a tile whose product came back unchanged keeps its state and
            // skips the repaint.
            if (!(tile->product() == m_products[index]))
                tile->setProduct(m_products[index]);
            m_showing[k] = index;
        }
        const qint64 row = qint64(index) / columns;
        const int column = int(index % std::size_t(columns));
        // The offset is subtracted in 64 bits before the cast, so far-down rows still give small
        // coordinates.
        tile->setGeometry(kMargin + column * (tileW + kSpacing), int(kMargin + row * pitch - offset), tileW, tileH);
        tile->show();
    }
    for (std::size_t k = count; k < m_pool.size(); ++k)
        m_pool[k]->hide();
    m_inUse = count;
    m_first = first;
}

} // namespace orv::pos
