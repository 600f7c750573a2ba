#pragma once
// The inline purchase-order form: supplier, payment method and invoice number, the supplier's
// SDC ID, the two dates and the status, then the product lines and the order total. The form
// keeps its state in its fields; a keystroke in a line rewrites that line's total and the order
// total and nothing else, so focus and cursor stay where they are.
#include "screens/inventory/purchases_rules.h"
#include "widgets/id_combo_box.h"
#include "widgets/inline_form_card.h"

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace orv {

class LineRows;

namespace inventory {

class PurchaseLineRow;

class PurchaseForm : public InlineFormCard {
    Q_OBJECT
public:
    // editingId: the purchase being edited, none for a new order.
    PurchaseForm(std::optional<QString> editingId, const Order& order, QWidget* parent = nullptr);

    std::optional<QString> editingId() const { return m_editingId; }

    void setSuppliers(const std::vector<IdComboBox::Item>& items);
    void setPaymentMethods(const std::vector<IdComboBox::Item>& items);
    void setProducts(const std::vector<IdComboBox::Item>& items);

    // Runs the field checks, showing their messages; true when all pass.
    bool validate();
    Order order() const;

    IdComboBox* supplierBox() const { return m_supplier; }
    QString status() const { return m_status; }
    const std::vector<PurchaseLineRow*>& lines() const { return m_lines; }
    QLabel* orderTotalLabel() const { return m_orderTotal; }

    void addLine(const Line& texts = {});

    // Below this width the second row of fields stands two by two.
    static constexpr int kWideForm = 820;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshOrderTotal();
    void arrangeSecondRow();

    std::optional<QString> m_editingId;
    QString m_status;
    std::vector<IdComboBox::Item> m_products;
    IdComboBox* m_supplier;
    IdComboBox* m_payment;
    QLineEdit* m_invoice;
    QLineEdit* m_sdc;
    QLineEdit* m_purchaseDate;
    QLineEdit* m_receivedDate;
    QComboBox* m_statusBox;
    QWidget* m_supplierField;
    QWidget* m_paymentField;
    QWidget* m_invoiceField;
    std::array<QWidget*, 4> m_second{};
    QGridLayout* m_secondGrid;
    int m_secondColumns = 0;
    LineRows* m_rows;
    std::vector<PurchaseLineRow*> m_lines;
    QLabel* m_orderTotal;
};

} // namespace inventory
} // namespace orv
