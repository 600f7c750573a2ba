#pragma once
// The cards of a sale's detail view, shared by the invoice and credit-note details: a white
// rounded card, label-value rows, customer and eTIMS fields, the items table, the eTIMS card
// with its QR code and "Verify Receipt", and the payment card.
#include "models/sales_documents_models.h"
#include "screens/sales/invoice_rules.h"

#include "widgets/doc_table.h"
#include "widgets/totals_block.h"

#include <QFrame>

#include <array>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace orv::sales {

// A white card with a light border and a faint shadow; fill its column().
class DetailCard : public QFrame {
    Q_OBJECT
public:
    explicit DetailCard(QWidget* parent = nullptr, int padding = 20);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_column;
};

QWidget* cardHeading(const QString& text, QWidget* parent);    // the card's bold title
QWidget* cardSubheading(const QString& text, QWidget* parent); // a semi-bold section title
// Grey label at the left, semi-bold value at the right.
QWidget* detailRow(const QString& label, const QString& value, QWidget* parent);
// The same with a widget (a status badge) at the right.
QWidget* detailRowWidget(const QString& label, QWidget* value, QWidget* parent);
// A small grey label above its value; mono values sit on a pale box on one line, cut with "…".
QWidget* detailField(const DetailField& field, QWidget* parent);

// "Invoice Details": number, document number, date and status.
DetailCard* invoiceInfoCard(const ApiSale& sale, QWidget* parent);
// "Customer Details", or "No customer information".
DetailCard* customerCard(const std::optional<ApiCustomer>& customer, QWidget* parent);
// A heading over a table of items, ending in its total row.
DetailCard* itemsCard(const QString& heading, std::vector<DocColumn> columns, std::vector<DocRow> rows, QWidget* parent);
// "Items Purchased" and its table.
DetailCard* itemsCard(const std::vector<ApiSaleItem>& items, double total, QWidget* parent);
// "ETIMS Verification": the QR code of link and "Verify Receipt" (which calls openLink with the
// link) beside the fields; "Not ETIMS verified" without a link. An empty link shows the empty box.
DetailCard* etimsCard(const std::optional<QString>& link, const std::vector<DetailField>& fields,
                      std::function<void(const QString&)> openLink, QWidget* parent);
DetailCard* etimsCard(const ApiSale& sale, std::function<void(const QString&)> openLink, QWidget* parent);
// A sub-heading over label-value lines.
DetailCard* paymentCard(const QString& heading, std::vector<TotalsRow> rows, QWidget* parent);
// "Payment Details".
DetailCard* paymentCard(const ApiSale& sale, QWidget* parent);

// The cards of a document's detail, in the order they are laid out.
struct DetailCards {
    DetailCard* info;
    DetailCard* customer;
    DetailCard* items;
    DetailCard* etims;
    DetailCard* payment;
};
// The three bands, scrolling: info and customer side by side at equal width and height, the
// items at full width, eTIMS and payment side by side aligned at the top. cards builds them
// inside the body it is given.
QWidget* detailBands(const std::function<DetailCards(QWidget* body)>& cards, QWidget* parent);

// The whole body for a sale.
QWidget* saleDetailBody(const ApiSale& sale, std::function<void(const QString&)> openLink, QWidget* parent);

} // namespace orv::sales
