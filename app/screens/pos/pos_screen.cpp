/*
 * Builds the till screen and joins its parts. Typed text waits on a debounce timer before
 * applySearch selects a products query; watchProducts subscribes to that query, and refreshGrid
 * draws its state now and at each notification. Tile clicks and scans both end in addProduct,
 * which puts the product into the shared cart, but a scan is first matched against the page shown
 * and then looked up on the server. Barcode mode is kept in the app state: the toolbar switch
 * flips the provider there, and the subscription brings the widgets into line.
 */
#include "screens/pos/pos_screen.h"

#include "providers/app_state.h"
#include "screens/pos/barcode_listener.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_toolbar.h"
#include "screens/pos/product_grid.h"
#include "shell/top_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::pos {

namespace {
constexpr int kAddFailedMs = 2000;
constexpr int kAddedMs = 1000;
constexpr int kNewWindowMs = 2000;
} // namespace

// The result points into the given vector, so it holds only while that vector lives unchanged. The
// first product in list order wins, even if it matches by SKU and a later one by barcode.
const ApiProduct* findByCode(const std::vector<ApiProduct>& products, const QString& code)
{
    for (const auto& p : products)
        if ((p.barcode && *p.barcode == code) || p.sku == code)
            return &p;
    return nullptr;
}

PosScreen::PosScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posScreen"));
    // Scans need a focused control inside the screen; the screen itself takes that role.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::pageBackground);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new AppTopBar(kTitle, this);
    column->addWidget(m_topBar);

    AppState& s = appState();
    m_toolbar = new PosToolbar(
        {[] { appState().barcodeModeProvider.set(!appState().barcodeModeProvider.get()); },
         [this] { MessageBar::show(this, kNewWindowMessage, MessageKind::Info, kNewWindowMs); },
         [] {
             // Dropping the picked customer and payment method along with the lines makes the next
             // sale start from the organisation's defaults again.
             AppState& st = appState();
             st.posCartProvider.clear();
             st.posCustomerProvider.set(std::nullopt);
             st.posPaymentMethodIdProvider.set(std::nullopt);
         }},
        this);
    column->addWidget(m_toolbar);
    auto* toolbarLine = new QFrame(this);
    toolbarLine->setFixedHeight(1);
    toolbarLine->setProperty("orvRole", QStringLiteral("rule"));
    column->addWidget(toolbarLine);

    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("scannerBanner"));
    m_banner->setProperty("orvRole", QStringLiteral("scannerBanner"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(20, 8, 20, 8);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(new IconLabel(Icon::QrCodeScanner, 18, theme::primary, m_banner));
    auto* bannerText = plainLabel(kScannerReady, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::primary, m_banner);
    bannerRow->addWidget(bannerText, 1);
    column->addWidget(m_banner);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 14, 0, 0);
    left->setSpacing(0);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->setPlaceholderText(kSearchHint);
    m_search->setAccessibleName(m_search->placeholderText());
    accessibility::setDecorative(
        m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition));
    m_clearSearch = m_search->addAction(icons::icon(Icon::Close, theme::textMuted, 16), QLineEdit::TrailingPosition);
    m_clearSearch->setToolTip(QStringLiteral("Clear search"));
    m_clearSearch->setObjectName(QStringLiteral("clearSearch"));
    m_clearSearch->setVisible(false);
    connect(m_clearSearch, &QAction::triggered, this, [this] { clearSearch(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { onSearch(text); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(ProductGrid::kMargin, 0, ProductGrid::kMargin, 0);
    searchRow->addWidget(m_search);
    left->addLayout(searchRow);
    m_grid = new ProductGrid([this](const ApiProduct& p) { addProduct(p, false); },
                             [] { appState().productsFamily.invalidateAll(); }, this);
    left->addWidget(m_grid, 1);
    body->addLayout(left, 1);
    m_cart = new CartPanel(this);
    // Without this the success dialog would be laid over the panel's window instead of over this
    // screen.
    m_cart->setDialogHost(this);
    body->addWidget(m_cart);
    column->addLayout(body, 1);

    m_listener = new BarcodeListener(this, [this](const QString& code) { addFromBarcode(code); }, this);
    m_listener->setObjectName(QStringLiteral("barcodeListener"));
    m_listener->setSearchBox(m_search);

    // Single shot and restarted at every text change, so a burst of typing leads to one search,
    // 300 ms after the last keystroke.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { applySearch(m_pendingSearch); });

    m_barcodeModeSubscription = s.barcodeModeProvider.subscribe([this] { refreshBarcodeMode(); });
    // This call and the next stay at the end because they use the toolbar, banner, listener and
    // grid created above. They set the first state; after that the subscriptions keep it current.
    refreshBarcodeMode();
    watchProducts();
}

PosScreen::~PosScreen() = default;

void PosScreen::onSearch(const QString& text)
{
    m_pendingSearch = text;
    m_debounce.start(); // restarts a pending one
}

// Applies the empty search at once, without the delay that typing has.
void PosScreen::clearSearch()
{
    m_debounce.stop(); // a search typed just before must not come back 300 ms later
    {
        // Keeps clear() from emitting textChanged, which would start the timer again through
        // onSearch. The inner scope lifts the block before the search is applied.
        QSignalBlocker block(m_search);
        m_search->clear();
    }
    applySearch(QString());
}

void PosScreen::applySearch(const QString& text)
{
    m_clearSearch->setVisible(!text.isEmpty());
    // Typing a letter and deleting it within the delay brings back the text already applied; the
    // query being watched is then left alone.
    if (text == m_appliedSearch && m_products)
        return;
    m_appliedSearch = text;
    watchProducts();
}

// Points m_products and its subscription at the query for m_appliedSearch, page 1. Set
// m_appliedSearch before calling.
void PosScreen::watchProducts()
{
    auto query = appState().productsFamily(PageSearch{1, m_appliedSearch});
    // Subscribe to the new key before dropping the old one.
    Subscription next = query.subscribe([this] { refreshGrid(); });
    m_products = query;
    m_productsSubscription = std::move(next);
    // The new query may already hold a result, so the grid is drawn now instead of waiting for a
    // notification.
    refreshGrid();
}

// Null when there is no query, when it has failed or when nothing has arrived yet, which sends a
// scan on to the server. Use the pointer at once and don't keep it, as it leads into the query's
// data.
const std::vector<ApiProduct>* PosScreen::shownProducts() const
{
    if (!m_products)
        return nullptr;
    const auto& value = m_products->get();
    if (value.hasError())
        return nullptr;
    const auto* response = value.valueOrNull();
    return response ? &response->products : nullptr;
}

void PosScreen::refreshGrid()
{
    if (!m_products) {
        m_grid->showLoading();
        return;
    }
    const auto& value = m_products->get();
    // The error is tested before the value, so it wins if both are present. shownProducts tests in
    // the same order, which keeps a scan from matching products the grid is not showing.
    if (value.hasError()) {
        m_grid->showError(value.errorMessage());
    } else if (const auto* response = value.valueOrNull()) {
        // A reload after a sale keeps the tiles until the new stock arrives.
        m_grid->showProducts(response->products, m_appliedSearch);
    } else {
        m_grid->showLoading();
    }
}

void PosScreen::refreshBarcodeMode()
{
    const bool on = appState().barcodeModeProvider.get();
    m_toolbar->setBarcodeMode(on);
    m_banner->setVisible(on);
    m_listener->setEnabled(on);
    if (on) {
        QWidget* focused = QApplication::focusWidget();
        // Focus already on the screen or on a control inside it is left alone, so turning the mode
        // on does not pull the cursor out of the search box. The screen is compared separately
        // because isAncestorOf is false for the widget itself.
        if (!focused || !(focused == this || isAncestorOf(focused)))
            setFocus(Qt::OtherFocusReason);
    }
}

// A refusal from the cart is shown for clicks and scans alike, with the reason add returns.
// Success is announced only for a scan.
void PosScreen::addProduct(const ApiProduct& product, bool fromScan)
{
    if (const auto reason = appState().posCartProvider.add(product)) {
        MessageBar::error(this, *reason, kAddFailedMs);
        return;
    }
    if (fromScan)
        MessageBar::success(this, QStringLiteral("Added: ") + product.name, kAddedMs);
}

void PosScreen::addFromBarcode(const QString& code)
{
    if (const auto* products = shownProducts()) {
        if (const ApiProduct* match = findByCode(*products, code)) {
            // The match points into the query's list, and changing the cart may set off code that
            // reloads it, so addProduct works on a copy.
            addProduct(ApiProduct(*match), true);
            return;
        }
    }
    lookUpOnServer(code);
}

// The code is taken by value because the caller does not wait for this coroutine; a reference
// could dangle once it suspends.
QCoro::Task<> PosScreen::lookUpOnServer(QString code)
{
    // The screen may be destroyed while the reply is on its way. The guard then turns null, and no
    // member may be used after the co_await until it has been checked.
    QPointer<PosScreen> self(this);
    std::optional<ApiProduct> found;
    try {
        // Kept in locals: temporaries inside a co_await expression are not safe with every compiler.
        const PageSearch key{1, code};
        const Query<ProductsListResponse> query = appState().productsFamily(key);
        QCoro::Task<ProductsListResponse> fetch = query.future();
        const ProductsListResponse page = co_await std::move(fetch);
        // The server's page may hold loose matches, so the exact barcode or SKU test is applied
        // again. The match is copied because page ends with the try block.
        if (const ApiProduct* match = findByCode(page.products, code))
            found = *match;
    } catch (...) {
        // Reported as not found below: the cashier can search by hand.
    }
    if (!self)
        co_return;
    if (found)
        addProduct(*found, true);
    else
        MessageBar::error(this, kNotFoundPrefix + code, kAddFailedMs);
}

} // namespace orv::pos
