#pragma once
// The product area of the point of sale in its states: loading, failed with "Retry", empty
// (with or without a search) and a scrolling grid of product tiles. Tiles are reused from one
// page to the next, so a reload rebuilds little.
#include "models/catalogue_models.h"
#include "screens/pos/product_tile.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace orv {

class Spinner;
class IconLabel;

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
    std::vector<ProductTile*> tiles() const;

    // Columns for a width: as many as fit tiles at most 220 px wide, but never so many that a
    // tile gets narrower than its content.
    static int columnsFor(int width);
    // The tile width for a width of the scroll area.
    static int tileWidthFor(int width);

    static constexpr int kSpacing = 14;
    static constexpr int kMargin = 16;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTiles();

    ProductTile::OnClick m_onProductClicked;
    State m_state = State::Loading;
    QStackedWidget* m_stack;
    Spinner* m_spinner;
    QWidget* m_messagePage;
    IconLabel* m_messageIcon;
    QLabel* m_messageText;
    QWidget* m_retry;
    QScrollArea* m_scroll;
    QWidget* m_canvas;
    std::vector<ProductTile*> m_tiles; // the first m_shown are in use
    std::size_t m_shown = 0;
};

} // namespace orv
