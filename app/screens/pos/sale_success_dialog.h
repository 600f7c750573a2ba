#pragma once
// The dialog after a completed sale, laid over the point-of-sale screen (its host): the sale
// number, the total, where the receipt was saved (or why it was not), and "Print Receipt",
// which can be pressed again after a failure. "Close", Escape or a click beside the card close it.
#include "services/receipt_data.h"
#include "services/receipt_service.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace orv {

class TapButton;

namespace pos {

class SaleSuccessDialog : public QWidget {
    Q_OBJECT
public:
    // Shows the dialog over host; it deletes itself when closed.
    static SaleSuccessDialog* open(QWidget* host, ReceiptData data, std::optional<QString> savedPath,
                                   std::optional<QString> pdfError, ReceiptService receipts = ReceiptService());

    static inline const QString kTitle = QStringLiteral("Sale Complete");
    static inline const QString kNumberUnknown = QStringLiteral("Sale recorded successfully (sale number unknown).");

    // The server's reply gave no sale number: the dialog says so and offers no receipt to print.
    void setSaleNumberUnknown();
    bool isSaleNumberKnown() const { return m_numberKnown; }

    QString messageText() const;
    QString totalText() const;
    // The texts of the notices shown, top to bottom.
    QStringList notices() const;
    bool isPrinting() const { return m_printing; }

    void print();
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SaleSuccessDialog(QWidget* host, ReceiptData data, std::optional<QString> savedPath,
                      std::optional<QString> pdfError, ReceiptService receipts);
    QCoro::Task<> printTask();
    void refreshNotices();
    void fitCard();
    void centreCard();
    void refreshPrintButton();

    ReceiptData m_data;
    std::optional<QString> m_savedPath;
    std::optional<QString> m_pdfError;
    ReceiptService m_receipts;
    bool m_printing = false;
    bool m_numberKnown = true;
    std::optional<QString> m_printError;

    QWidget* m_card;
    QLabel* m_message;
    QLabel* m_total;
    QVBoxLayout* m_noticeBox;
    TapButton* m_close;
    TapButton* m_print;
};

} // namespace pos
} // namespace orv
