#pragma once
// "New Delivery Note": an invoice found by a server search and linked (its customer locked, its
// lines copied), or a customer picked by hand; the delivery date, shipping method and address;
// lines typed or taken from the catalogue with an item code, unit and a tax amount; notes, the
// totals and "Create Delivery Note". The catalogue and the customers are watched only while the
// form lives. A reply for a form that is gone still refreshes the list and reports through
// onCreated / the message bar, but changes no form.
#include "core/json.h"
#include "screens/sales/delivery_note_rules.h"
#include "screens/sales/document_form_shell.h"
#include "state/subscription.h"
#include "widgets/date_field.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractListModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class BusySlot;
class CatalogLineEdit;
class DebouncedSearchField;
class DecimalLineEdit;
class RowListView;
class FormBanner;
class IdComboBox;
class LineRows;
class Spinner;
class TotalsBlock;

namespace sales {

class ProductCell;

// The delivery-date picker's range: 365 days back to 730 ahead, opening at the day held or today.
DateField::Bounds deliveryDateBounds(const std::optional<QDate>& current);

// One line: the product cell (suggestions, or the chosen name with a swap button), item code,
// description, quantity, unit, price, discount, tax, and the line total.
class DnLineRow : public QWidget {
    Q_OBJECT
public:
    explicit DnLineRow(const DnLine& line = {}, QWidget* parent = nullptr);

    DnLine line() const;
    void setCatalog(const std::vector<ApiProduct>* products);
    void choose(const ApiProduct& product);
    void swap();


    // Fixed widths of the columns after the description, as the heading row uses them.
    static constexpr int kItemCodeWidth = 88, kQtyWidth = 54, kUnitWidth = 58, kPriceWidth = 88, kDiscountWidth = 70,
                         kTaxWidth = 70, kTotalWidth = 100;

signals:
    void edited();

private:
    void apply(const DnLine& line);
    void refresh();

    std::optional<QString> m_productId;
    ProductCell* m_product;
    CatalogLineEdit* m_name;
    QLineEdit* m_itemCode;
    QLineEdit* m_description;
    DecimalLineEdit* m_qty;
    QLineEdit* m_unit;
    DecimalLineEdit* m_price;
    DecimalLineEdit* m_discount;
    DecimalLineEdit* m_tax;
    QLabel* m_total;
};

class DeliveryNoteForm : public DocumentFormShell {
    Q_OBJECT
public:
    // form is null once closed; id is the new note's, when the reply names it.
    using Created = std::function<void(DeliveryNoteForm* form, const std::optional<QString>& id)>;
    explicit DeliveryNoteForm(Created onCreated, QWidget* parent = nullptr);
    ~DeliveryNoteForm() override;

    static constexpr int kSearchDelayMs = 400;
    static constexpr int kSearchPageSize = 10;
    static constexpr int kResultsMaxHeight = 220;

    // Opens the result box and searches the empty text, as a tap on the closed box does.
    void tapSearch();
    // Fetches the invoice and links it; of two picks the newest wins.
    void selectInvoice(const QString& saleId);
    void unlink();
    void addLine();
    void submit();
    DeliveryNoteDraft form() const;

    bool resultsOpen() const { return m_resultsOpen; }
    bool isSearching() const { return m_searching; }
    const std::vector<ApiSale>& invoiceResults() const { return m_results; }
    const std::optional<ApiSale>& linkedInvoice() const { return m_linked; }
    const std::optional<QString>& customerId() const { return m_customerId; }
    int lineCount() const { return int(m_lines.size()); }
    DnLineRow* line(int i) const { return m_lines[std::size_t(i)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> search(QString text, std::uint64_t generation);
    QCoro::Task<> load(QString id, FormSession::Id session);
    void link(const ApiSale& invoice);
    void setLines(const std::vector<DnLine>& lines);
    DnLineRow* appendLine(const DnLine& line);
    void showResults();
    void showLink();
    void showProducts();
    void showCustomers();
    void refreshTotals();

    Created m_onCreated;
    std::vector<ApiProduct> m_products;
    std::vector<DnLineRow*> m_lines;
    std::optional<ApiSale> m_linked;
    std::optional<QString> m_customerId;
    std::vector<ApiSale> m_results;
    bool m_resultsOpen = false;
    bool m_searching = false;
    std::uint64_t m_searchGeneration = 0;
    FormSession m_pick;
    QWidget* m_unlinkedBox;
    DebouncedSearchField* m_search;
    Spinner* m_searchSpinner;
    QFrame* m_resultBox;
    RowListView* m_resultList;
    QAbstractListModel* m_resultEntries;
    QLabel* m_noResults;
    QWidget* m_linkedBox;
    QLabel* m_linkedTitle;
    QLabel* m_linkedLine;
    QWidget* m_lockedBox;
    QLabel* m_lockedName;
    IdComboBox* m_customer;
    DateField* m_date;
    QLineEdit* m_shipping;
    QLineEdit* m_address;
    Subscription m_productsWatch;
    Subscription m_customersWatch;
};

} // namespace sales
} // namespace orv
