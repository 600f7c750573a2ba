#pragma once
// The right-hand panel of the point of sale: the cart lines with their steppers, the customer
// and payment pickers (falling back to the organisation's defaults), the totals, the amount
// tendered with its change, and "Complete Sale", which sends the sale and opens the success
// dialog over the dialog host.
#include "providers/pos_cart.h"
#include "screens/pos/checkout.h"
#include "screens/pos/sale_success_dialog.h"
#include "services/receipt_service.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orv {

class PrimaryButton;
class TapButton;

namespace pos {

class CartLineTile;

class CartPanel : public QWidget {
    Q_OBJECT
public:
    explicit CartPanel(QWidget* parent = nullptr);
    ~CartPanel() override;

    static constexpr int kWidth = 380;
    static inline const QString kWalkIn = QStringLiteral("Walk-in Customer");
    static inline const QString kSelectPayment = QStringLiteral("Select payment method *");

    // Where the success dialog is laid; the panel's window when none is set.
    void setDialogHost(QWidget* host) { m_dialogHost = host; }
    void setReceiptService(ReceiptService receipts) { m_receipts = std::move(receipts); }

    // What the main button does: completes the sale for the total shown. A press while a sale
    // is being sent is ignored.
    void completeSale();
    bool isProcessing() const { return m_processing; }

    // The customer and payment method a sale would go out with now.
    std::optional<ApiCustomer> customerInEffect() const;
    std::optional<QString> paymentMethodIdInEffect() const;

    std::vector<CartLineTile*> lineTiles() const;
    bool showsEmptyCart() const;
    QString subtotalText() const;
    QString totalText() const;
    // "Change Given 20.00"-style pair; empty texts while the change row is hidden.
    QString changeLabelText() const;
    QString changeAmountText() const;
    SaleSuccessDialog* successDialog() const { return m_dialog; }
    // The lines and footer, which scroll when the panel is too short for them.

private:
    QWidget* buildFooter(QWidget* parent);
    QWidget* buildMainButton();
    void refreshLines();
    void refreshTotals();
    void refreshChange();
    void refreshCustomer();
    void refreshPayment();
    void refreshMainButton();
    void setProcessing(bool processing);
    QCoro::Task<> completeSaleTask(double total);

    ReceiptService m_receipts;
    QPointer<QWidget> m_dialogHost;
    QPointer<SaleSuccessDialog> m_dialog;
    bool m_processing = false;
    double m_shownTotal = 0;

    TapButton* m_clear;
    QScrollArea* m_body;
    QStackedWidget* m_linesStack;
    QVBoxLayout* m_linesLayout;
    std::vector<CartLineTile*> m_tiles;
    QComboBox* m_customer;
    QFrame* m_paymentFrame;
    QComboBox* m_payment;
    QLabel* m_subtotal;
    QLabel* m_tax;
    QLabel* m_total;
    QLineEdit* m_tendered;
    QWidget* m_changeRow;
    QLabel* m_changeLabel;
    QLabel* m_changeAmount;
    QStackedWidget* m_mainStack;
    PrimaryButton* m_main;

    std::vector<Subscription> m_subscriptions;
};

} // namespace pos
} // namespace orv
