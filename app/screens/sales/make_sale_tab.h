#pragma once
// The Make Sale tab: a sale typed in by hand (customer, payment method, status, product lines
// with quantity, price and discount, amount tendered), its totals following the typing, posted
// to "/sales". No organisation default is applied.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "screens/sales/make_sale_rules.h"
#include "state/subscription.h"

#include <QWidget>

#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class DebouncedSearchField;
class FormBanner;
class IdComboBox;
class LineRows;
class StatusToggle;
class TotalsBlock;

namespace sales {

class MakeSaleLineRow;

class MakeSaleTab : public QWidget {
    Q_OBJECT
public:
    explicit MakeSaleTab(QWidget* parent = nullptr);

    static constexpr int kSearchDelayMs = 300;
    static constexpr int kTotalsWidth = 380;
    // Below this width the totals go under the lines.
    static constexpr int kSideBySideWidth = 960;

    // What the form holds now, read from its fields.
    SaleDraft form() const;
    // "Complete Sale": checks, then posts; a second press while the first runs does nothing.
    void submit();
    void addLine();

    int lineCount() const { return int(m_lines.size()); }
    MakeSaleLineRow* line(int i) const { return m_lines[std::size_t(i)]; }
    TotalsBlock* totals() const { return m_totals; }
    const std::vector<ApiProduct>& products() const { return m_products; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTotals();
    void watchProducts(const QString& search);
    void showProducts();
    void showCustomers();
    void showMethods();
    void resetForm();
    void setError(const QString& text);
    void setSuccess(const QString& text);

    std::optional<ApiCustomer> m_chosenCustomer;
    std::vector<ApiProduct> m_products;
    std::vector<ApiCustomer> m_customers;
    std::vector<MakeSaleLineRow*> m_lines;
    QString m_productQuery;
    StatusToggle* m_status;
    FormBanner* m_error;
    FormBanner* m_success;
    IdComboBox* m_customer;
    IdComboBox* m_payment;
    DebouncedSearchField* m_search;
    LineRows* m_rows;
    QBoxLayout* m_body;
    QWidget* m_side;
    TotalsBlock* m_totals;
    QLineEdit* m_tendered;
    BusySlot* m_submit;
    Subscription m_customersWatch;
    Subscription m_methodsWatch;
    Subscription m_productsWatch;
};

} // namespace sales
} // namespace orv
