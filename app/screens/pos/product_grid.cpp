#include "screens/pos/product_grid.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/secondary_button.h"
#include "widgets/spinner.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv {

ProductGrid::ProductGrid(ProductTile::OnClick onProductClicked, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_onProductClicked(std::move(onProductClicked))
{
    setObjectName(QStringLiteral("productGrid"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto* loadingPage = new QWidget(m_stack);
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    m_spinner = new Spinner(loadingPage);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loadingPage);

    m_messagePage = new QWidget(m_stack);
    auto* messageLayout = new QVBoxLayout(m_messagePage);
    messageLayout->addStretch(1);
    m_messageIcon = new IconLabel(Icon::Inventory, 48, theme::textMuted, m_messagePage);
    messageLayout->addWidget(m_messageIcon, 0, Qt::AlignHCenter);
    m_messageText = new QLabel(m_messagePage);
    m_messageText->setObjectName(QStringLiteral("gridMessage"));
    m_messageText->setTextFormat(Qt::PlainText);
    m_messageText->setWordWrap(true);
    m_messageText->setAlignment(Qt::AlignCenter);
    m_messageText->setFont(theme::font(theme::fontSizeBody));
    m_messageText->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::textMuted)));
    messageLayout->addWidget(m_messageText);
    m_retry = new SecondaryButton(QStringLiteral("Retry"), Icon::Refresh, std::move(onRetry), m_messagePage);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    messageLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageLayout->addStretch(1);
    m_stack->addWidget(m_messagePage);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("productCanvas"));
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    m_stack->addWidget(m_scroll);

    showLoading();
}

void ProductGrid::showLoading()
{
    m_state = State::Loading;
    m_stack->setCurrentIndex(0);
}

void ProductGrid::showError(const QString& errorText)
{
    m_state = State::Failed;
    m_messageIcon->setIcon(Icon::CloudOff);
    m_messageText->setText(QStringLiteral("Failed to load products: ") + errorText);
    m_retry->show();
    m_stack->setCurrentIndex(1);
}

void ProductGrid::showProducts(const std::vector<ApiProduct>& products, const QString& search)
{
    if (products.empty()) {
        m_state = State::Empty;
        m_messageIcon->setIcon(Icon::Inventory);
        m_messageText->setText(search.isEmpty() ? QStringLiteral("No products in catalogue yet")
                                                : QStringLiteral("No products match \"") + search + u'"');
        m_retry->hide();
        m_stack->setCurrentIndex(1);
        return;
    }
    m_state = State::Products;
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (i < m_tiles.size()) {
            m_tiles[i]->setProduct(products[i]);
        } else {
            m_tiles.push_back(new ProductTile(products[i], m_onProductClicked, m_canvas));
        }
        m_tiles[i]->show();
    }
    for (std::size_t i = products.size(); i < m_tiles.size(); ++i)
        m_tiles[i]->hide();
    m_shown = products.size();
    m_stack->setCurrentIndex(2);
    layoutTiles();
}

QString ProductGrid::messageText() const { return m_state == State::Products ? QString() : m_messageText->text(); }

std::vector<ProductTile*> ProductGrid::tiles() const
{
    return {m_tiles.begin(), m_tiles.begin() + std::ptrdiff_t(m_shown)};
}

int ProductGrid::columnsFor(int width)
{
    const int available = std::max(1, width - 2 * kMargin);
    const int byMax = int(std::ceil(double(available + kSpacing) / double(ProductTile::kMaxWidth + kSpacing)));
    const int byMin = (available + kSpacing) / (ProductTile::kMinWidth + kSpacing);
    return std::max(1, std::min(byMax, byMin));
}

int ProductGrid::tileWidthFor(int width)
{
    const int columns = columnsFor(width);
    const int available = std::max(1, width - 2 * kMargin);
    return std::clamp((available - kSpacing * (columns - 1)) / columns, 1, ProductTile::kMaxWidth);
}

bool ProductGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    return QWidget::eventFilter(watched, event);
}

void ProductGrid::layoutTiles()
{
    const int width = m_scroll->viewport()->width();
    const int columns = columnsFor(width);
    const int tileW = tileWidthFor(width);
    const int tileH = int(std::lround(tileW / ProductTile::kAspect));
    for (std::size_t i = 0; i < m_shown; ++i) {
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        m_tiles[i]->setGeometry(kMargin + column * (tileW + kSpacing), kMargin + row * (tileH + kSpacing), tileW,
                                tileH);
    }
    const int rows = (int(m_shown) + columns - 1) / columns;
    m_canvas->resize(width, 2 * kMargin + rows * tileH + std::max(0, rows - 1) * kSpacing);
}

} // namespace orv
