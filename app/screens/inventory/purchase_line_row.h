#pragma once
// One product line of the purchase form: the product drop-down (an id it does not list is kept),
// quantity, cost price, tax and discount, and the read-only line total. An edit of one of the
// four numbers writes that line's total; choosing a product leaves it as it was, so a line the
// server sent shows the server's total until one of its numbers changes.
#include "screens/inventory/purchases_rules.h"
#include "widgets/id_combo_box.h"

#include <QWidget>

#include <vector>

class QLineEdit;

namespace orv {

class DecimalLineEdit;

namespace inventory {

class PurchaseLineRow : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseLineRow(const Line& texts, QWidget* parent = nullptr);

    void setProducts(const std::vector<IdComboBox::Item>& items);
    Line line() const;
    // Shows the line's own field messages (empty ones clear); true when there was any.
    bool showErrors(const LineErrors& errors);

    DecimalLineEdit* qtyField() const { return m_qty; }
    QLineEdit* totalField() const { return m_total; }

    // Relative widths of product, quantity, cost price, tax, discount and total.
    static constexpr int kStretch[6] = {5, 2, 2, 2, 2, 2};

signals:
    // After the product or a number changed (the line total is already written).
    void edited();

private:
    IdComboBox* m_product;
    DecimalLineEdit* m_qty;
    DecimalLineEdit* m_cost;
    DecimalLineEdit* m_tax;
    DecimalLineEdit* m_discount;
    QLineEdit* m_total;
    QWidget* m_boxes[4];
};

} // namespace inventory
} // namespace orv
