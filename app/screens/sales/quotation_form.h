#pragma once
// "New Quotation": an optional customer and validity date, lines that are catalogue products
// (found by typing part of a name) or free text with tax on top at the product's rate, notes,
// the totals and "Create Quotation", in the document form card. The catalogue and the customers
// are watched only while the form lives. A reply for a form that is gone still refreshes the
// list and reports through onCreated / the message bar, but changes no form.
#include "screens/sales/document_form_shell.h"
#include "screens/sales/quotation_rules.h"
#include "state/subscription.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace orv {

class CatalogLineEdit;
class DateField;
class DecimalLineEdit;
class IdComboBox;

namespace sales {

class ProductCell;

// One line: the product cell (suggestions, or the chosen name with a swap button), the
// description, the three number fields and the line total; LineRows adds the remove button.
class QuotLineRow : public QWidget {
    Q_OBJECT
public:
    explicit QuotLineRow(QWidget* parent = nullptr);

    QuotLine line() const;
    void setCatalog(const std::vector<ApiProduct>* products);
    void choose(const ApiProduct& product);
    void swap();

signals:
    void edited();

private:
    void refresh();

    std::optional<QString> m_productId;
    double m_taxRate = 0;
    ProductCell* m_product;
    CatalogLineEdit* m_name;
    QLineEdit* m_description;
    DecimalLineEdit* m_qty;
    DecimalLineEdit* m_price;
    DecimalLineEdit* m_discount;
    QLabel* m_total;
};

class QuotationForm : public DocumentFormShell {
    Q_OBJECT
public:
    // form is null once closed; id is the new quotation's, when the reply names it.
    using Created = std::function<void(QuotationForm* form, const std::optional<QString>& id)>;
    explicit QuotationForm(Created onCreated, QWidget* parent = nullptr);
    ~QuotationForm() override;

    QuotationDraft form() const;
    void addLine();
    void submit();

    int lineCount() const { return int(m_lines.size()); }
    QuotLineRow* line(int i) const { return m_lines[std::size_t(i)]; }

private:
    void showProducts();
    void showCustomers();
    void refreshTotals();

    Created m_onCreated;
    std::vector<ApiProduct> m_products;
    std::vector<QuotLineRow*> m_lines;
    IdComboBox* m_customer;
    DateField* m_validUntil;
    Subscription m_productsWatch;
    Subscription m_customersWatch;
};

} // namespace sales
} // namespace orv
