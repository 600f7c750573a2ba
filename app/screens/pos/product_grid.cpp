/*
 * Shows one of three pages in a stack: a spinner, a message or the product tiles. Each show method
 * sets m_state and the page index together, and messageText and tiles answer from m_state, so the
 * two must never drift apart. A failed load and an empty result share the message page and differ
 * in icon, text and the Retry button.
 */
#include "screens/pos/product_grid.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/secondary_button.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>


namespace orv::pos {

ProductGrid::ProductGrid(ProductTile::OnClick onProductClicked, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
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
    // The order of the addWidget calls fixes the indices the show methods use: 0 for the spinner,
    // 1 for the message, 2 for the tiles. A page inserted earlier would shift those after it.
    m_stack->addWidget(loadingPage);

    m_messagePage = new QWidget(m_stack);
    auto* messageLayout = new QVBoxLayout(m_messagePage);
    messageLayout->addStretch(1);
    m_messageIcon = new IconLabel(Icon::Inventory, 48, theme::textMuted, m_messagePage);
    messageLayout->addWidget(m_messageIcon, 0, Qt::AlignHCenter);
    m_messageText = new QLabel(m_messagePage);
    m_messageText->setObjectName(QStringLiteral("gridMessage"));
    // The message can contain the typed search or an error text; as plain text, any markup in them
    // is shown literally.
    m_messageText->setTextFormat(Qt::PlainText);
    m_messageText->setWordWrap(true);
    m_messageText->setAlignment(Qt::AlignCenter);
    m_messageText->setFont(theme::font(theme::fontSizeBody));
    setTextColour(m_messageText, theme::textMuted);
    messageLayout->addWidget(m_messageText);
    m_retry = new SecondaryButton(QStringLiteral("Retry"), Icon::Refresh, std::move(onRetry), m_messagePage);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    messageLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageLayout->addStretch(1);
    m_stack->addWidget(m_messagePage);

    m_view = new ProductTileView(std::move(onProductClicked), m_stack);
    m_stack->addWidget(m_view);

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
    // Shown explicitly because an earlier empty result may have hidden the button.
    m_retry->show();
    m_stack->setCurrentIndex(1);
}

void ProductGrid::showProducts(const std::vector<ApiProduct>& products, const QString& search)
{
    if (products.empty()) {
        m_state = State::Empty;
        m_messageIcon->setIcon(Icon::Inventory);
        // With no search the catalogue itself is empty; otherwise the search is quoted back, so
        // "tea" reads: No products match "tea".
        m_messageText->setText(search.isEmpty() ? QStringLiteral("No products in catalogue yet")
                                                : QStringLiteral("No products match \"") + search + u'"');
        m_retry->hide();
        m_stack->setCurrentIndex(1);
        return;
    }
    m_state = State::Products;
    m_stack->setCurrentIndex(2);
    m_view->setProducts(products);
}

QString ProductGrid::messageText() const { return m_state == State::Products ? QString() : m_messageText->text(); }

std::vector<ProductTile*> ProductGrid::tiles() const
{
    // The view is not cleared when the spinner or a message comes up, so it may still hold tiles
    // from before; they are reported only while products are shown.
    if (m_state != State::Products)
        return {};
    return m_view->tilesInUse();
}

} // namespace orv::pos
