#pragma once
// The cashier's screen: the toolbar, the scanner banner while barcode mode is on, the product
// search with its grid on the left and the cart panel on the right. Products are added by a
// click on a tile or by a scan; the whole screen is watched for scans while barcode mode is on.
#include "models/catalogue_models.h"
#include "providers/query_args.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class QAction;
class QLineEdit;

namespace orv {

class AppTopBar;

namespace pos {

class BarcodeListener;
class CartPanel;
class PosToolbar;
class ProductGrid;

class PosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosScreen(QWidget* parent = nullptr);
    ~PosScreen() override;

    static inline const QString kTitle = QStringLiteral("Point of Sale");
    static inline const QString kSearchHint = QStringLiteral("Search products by name or SKU\u2026");
    static inline const QString kScannerReady =
        QStringLiteral("Scanner ready \u2014 scan a barcode to add product to cart");
    static inline const QString kNotFoundPrefix = QStringLiteral("No product found for barcode: ");
    static inline const QString kNewWindowMessage =
        QStringLiteral("A separate point-of-sale window is not available in this application.");
    static constexpr int kSearchDebounceMs = 300;

    QString title() const { return kTitle; }
    QString appliedSearch() const { return m_appliedSearch; }

    // A scanned code, as the barcode listener hands it over: an exact barcode or SKU match on the
    // page shown, else on the server's first page for that code.
    void addFromBarcode(const QString& code);

    ProductGrid* grid() const { return m_grid; }
    CartPanel* cartPanel() const { return m_cart; }

private:
    void onSearch(const QString& text);
    void clearSearch();
    void applySearch(const QString& text);
    void watchProducts();
    void refreshGrid();
    void refreshBarcodeMode();
    void addProduct(const ApiProduct& product, bool fromScan);
    QCoro::Task<> lookUpOnServer(QString code);
    const std::vector<ApiProduct>* shownProducts() const;

    QString m_appliedSearch;
    QTimer m_debounce;
    QString m_pendingSearch;

    AppTopBar* m_topBar;
    PosToolbar* m_toolbar;
    QWidget* m_banner;
    QLineEdit* m_search;
    QAction* m_clearSearch;
    ProductGrid* m_grid;
    CartPanel* m_cart;
    BarcodeListener* m_listener;

    std::optional<Query<ProductsListResponse>> m_products;
    Subscription m_productsSubscription;
    Subscription m_barcodeModeSubscription;
};

// The first product whose barcode or SKU equals the code exactly.
const ApiProduct* findByCode(const std::vector<ApiProduct>& products, const QString& code);

} // namespace pos
} // namespace orv
