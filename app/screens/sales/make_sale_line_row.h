#pragma once
// One line of the Make Sale form: the product drop-down over the current product page, the
// quantity, price and discount fields, and the line total. The line keeps its product when the
// page no longer lists it (the drop-down then shows its hint).
#include "models/catalogue_models.h"
#include "screens/sales/make_sale_rules.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace orv {

class DecimalLineEdit;
class IdComboBox;

namespace sales {

class MakeSaleLineRow : public QWidget {
    Q_OBJECT
public:
    explicit MakeSaleLineRow(QWidget* parent = nullptr);

    // The products the drop-down offers (the first page of the product search).
    void setProducts(const std::vector<ApiProduct>* products);
    // Stores the product and puts its selling price in the price field; the form is told even
    // when the price text stays the same.
    void setProduct(const ApiProduct& product);

    SaleLine line() const;
    // Shows the line total of the current texts.
    void refreshTotal();

    IdComboBox* productBox() const { return m_product; }
    DecimalLineEdit* qtyField() const { return m_qty; }

    // Relative widths of product, quantity, price, discount and total.
    static constexpr int kStretch[5] = {4, 1, 2, 1, 2};

signals:
    // The product, quantity, price or discount changed.
    void edited();

private:
    std::optional<ApiProduct> m_chosen;
    const std::vector<ApiProduct>* m_products = nullptr;
    IdComboBox* m_product;
    DecimalLineEdit* m_qty;
    DecimalLineEdit* m_price;
    DecimalLineEdit* m_discount;
    QLabel* m_total;
};

} // namespace sales
} // namespace orv
