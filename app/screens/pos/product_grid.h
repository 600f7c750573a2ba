#pragma once
// The product area of the point of sale in its states: loading, failed with "Retry", empty
// (with or without a search) and a scrolling grid of product tiles. Only the tiles in sight
// exist, reused as the grid scrolls and from one reply to the next.
#include "models/catalogue_models.h"
#include "screens/pos/product_tile.h"
#include "screens/pos/product_tile_view.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace orv {

class Spinner;
class IconLabel;

namespace pos {

class ProductGrid : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Failed, Empty, Products };

    ProductGrid(ProductTile::OnClick onProductClicked, std::function<void()> onRetry, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& errorText);
    // The products of the page in response order; `search` only words the empty state.
    void showProducts(const std::vector<ApiProduct>& products, const QString& search);

    State state() const { return m_state; }
    QString messageText() const; // the text of the failed or empty state
    // The tiles in sight, in product order.
    std::vector<ProductTile*> tiles() const;
    // Every product shown, in sight or not.
    const std::vector<ApiProduct>& products() const { return m_view->products(); }
    ProductTileView* view() const { return m_view; }

    static int columnsFor(int width) { return ProductTileView::columnsFor(width); }
    static int tileWidthFor(int width) { return ProductTileView::tileWidthFor(width); }

    static constexpr int kSpacing = ProductTileView::kSpacing;
    static constexpr int kMargin = ProductTileView::kMargin;

private:
    State m_state = State::Loading;
    QStackedWidget* m_stack;
    Spinner* m_spinner;
    QWidget* m_messagePage;
    IconLabel* m_messageIcon;
    QLabel* m_messageText;
    QWidget* m_retry;
    ProductTileView* m_view;
};

} // namespace pos
} // namespace orv
