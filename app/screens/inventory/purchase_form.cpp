/*
 * Lays out the purchase-order form and turns it back into an Order. The constructor fills the
 * fields from the order it is given, while the supplier, payment and product choices arrive
 * through the setters. Each line row reports an edit, which makes the form add up the line totals
 * again. Callers run validate() to show the field messages and order() to read the fields. m_lines
 * lists the rows in order and has to match what the row container holds.
 */
#include "screens/inventory/purchase_form.h"

#include "core/formatting.h"
#include "screens/inventory/purchase_line_row.h"
#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orv::inventory {


namespace {

QLabel* columnHeading(const QString& text, QWidget* parent)
{
    return plainLabel(text, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::textMuted, parent);
}

QLineEdit* textField(const QString& name, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

} // namespace

// The base class is built before the members, so its tests of editingId run before the id is moved
// into m_editingId.
PurchaseForm::PurchaseForm(std::optional<QString> editingId, const Order& order, QWidget* parent)
    : InlineFormCard(editingId ? Icon::Edit : Icon::ShoppingCart,
                     editingId ? QStringLiteral("Edit Purchase Order") : QStringLiteral("New Purchase Order"),
                     editingId ? QStringLiteral("Save Changes") : QStringLiteral("Create Purchase Order"),
                     editingId ? Icon::Save : Icon::Add, parent),
      m_editingId(std::move(editingId)), m_status(order.status)
{
    setObjectName(QStringLiteral("purchaseForm"));

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    m_supplier = new IdComboBox(QStringLiteral("Select supplier"), this);
    m_supplier->setObjectName(QStringLiteral("purchaseSupplier"));
    // The id is set while the box has no items yet; setSuppliers brings the list later.
    m_supplier->setChosenId(order.supplierId);
    m_supplierField = inlineField(QStringLiteral("Supplier *"), m_supplier, this);
    m_supplierField->setObjectName(QStringLiteral("purchaseSupplierField"));
    first->addWidget(m_supplierField, 1, Qt::AlignTop);
    m_payment = new IdComboBox(QStringLiteral("Select method"), this);
    m_payment->setObjectName(QStringLiteral("purchasePayment"));
    m_payment->setChosenId(order.paymentMethodId);
    m_paymentField = inlineField(QStringLiteral("Payment Method *"), m_payment, this);
    m_paymentField->setObjectName(QStringLiteral("purchasePaymentField"));
    first->addWidget(m_paymentField, 1, Qt::AlignTop);
    m_invoice = textField(QStringLiteral("purchaseInvoice"), order.invoiceNumber, this);
    // Keeps letters and signs from being typed. Empty text and numbers that are too long still
    // pass here, so invoiceError has to deal with them in validate().
    m_invoice->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_invoice));
    m_invoiceField = inlineField(QStringLiteral("Invoice Number *"), m_invoice, this);
    m_invoiceField->setObjectName(QStringLiteral("purchaseInvoiceField"));
    first->addWidget(m_invoiceField, 1, Qt::AlignTop);
    body()->addLayout(first);

    m_sdc = textField(QStringLiteral("purchaseSdc"), order.sdcId, this);
    m_purchaseDate = textField(QStringLiteral("purchaseDate"), order.purchaseDate, this);
    m_receivedDate = textField(QStringLiteral("receivedDate"), order.receivedDate, this);
    m_statusBox = new QComboBox(this);
    m_statusBox->setObjectName(QStringLiteral("purchaseStatus"));
    int shown = -1;
    for (const Status& s : statuses()) {
        // The count before adding is the index the new entry will get: "received" matches while
        // one entry is in the box, so shown becomes 1. Without a match it stays -1.
        if (s.value == m_status)
            shown = m_statusBox->count();
        m_statusBox->addItem(s.label, s.value);
    }
    // A status the form does not know shows no entry and is sent back as it came.
    m_statusBox->setCurrentIndex(shown);
    // activated fires for a person's choice and not for setCurrentIndex, so filling the box cannot
    // overwrite m_status.
    connect(m_statusBox, &QComboBox::activated, this, [this](int index) {
        const QString value = m_statusBox->itemData(index).toString();
        m_status = value.isEmpty() ? QStringLiteral("ordered") : value;
    });
    // The order matters: arrangeSecondRow fills the grid from left to right in this sequence.
    m_second = {inlineField(QStringLiteral("Supplier SDC ID (optional)"), m_sdc, this),
                inlineField(QStringLiteral("Purchase Date (YYYY-MM-DD)"), m_purchaseDate, this),
                inlineField(QStringLiteral("Received Date (YYYY-MM-DD)"), m_receivedDate, this),
                inlineField(QStringLiteral("Status"), m_statusBox, this)};
    // Long captions do not hold the form wide: below kWideForm the four stand two by two.
    for (QWidget* box : m_second)
        if (auto* caption = box->findChild<QLabel*>(QStringLiteral("fieldLabel")))
            caption->setSizePolicy(QSizePolicy::Ignored, caption->sizePolicy().verticalPolicy());
    m_secondGrid = new QGridLayout;
    m_secondGrid->setHorizontalSpacing(12);
    m_secondGrid->setVerticalSpacing(12);
    // The form does not have its final width yet; resizeEvent arranges the fields again once it
    // does.
    arrangeSecondRow();
    body()->addLayout(m_secondGrid);

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(plainLabel(QStringLiteral("Line Items"), theme::font(theme::fontSizeBody, QFont::DemiBold),
                                    theme::onSurface, this));
    linesHead->addStretch(1);
    auto* addItem = new TextButton(QStringLiteral("Add Item"), Icon::Add, theme::primary, [this] { addLine(); }, this);
    addItem->setObjectName(QStringLiteral("addItem"));
    linesHead->addWidget(addItem);
    body()->addLayout(linesHead);

    auto* headings = new QHBoxLayout;
    headings->setContentsMargins(0, 0, 0, 0);
    headings->setSpacing(8);
    const QString titles[6] = {QStringLiteral("Product"), QStringLiteral("Qty"),      QStringLiteral("Cost Price"),
                               QStringLiteral("Tax"),     QStringLiteral("Discount"), QStringLiteral("Total")};
    // The headings use the stretch factors and spacing of the line rows, plus an empty slot as
    // wide as the remove button, so that they stand above their columns.
    for (int i = 0; i < 6; ++i)
        headings->addWidget(columnHeading(titles[i], this), PurchaseLineRow::kStretch[i]);
    headings->addSpacing(LineRows::kRemoveSlotWidth);
    body()->addLayout(headings);

    m_rows = new LineRows(Icon::Close, this);
    m_rows->setObjectName(QStringLiteral("purchaseLines"));
    m_rows->addButton()->hide(); // "Add Item" above the lines stands in for it
    // Takes the row out of m_lines before it goes, or later totals would read a dead pointer. The
    // cast holds because addLine adds nothing but PurchaseLineRow widgets.
    connect(m_rows, &LineRows::rowRemoving, this,
            [this](QWidget* content) { std::erase(m_lines, static_cast<PurchaseLineRow*>(content)); });
    connect(m_rows, &LineRows::rowsChanged, this, &PurchaseForm::refreshOrderTotal);
    body()->addWidget(m_rows);

    // The label has to exist before the first addLine below, since a change of rows leads to
    // refreshOrderTotal, which writes into it.
    m_orderTotal = plainLabel(QString(), theme::font(theme::fontSizeBody + 2, QFont::Bold), theme::onSurface, this);
    m_orderTotal->setObjectName(QStringLiteral("orderTotal"));
    m_orderTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    body()->addWidget(m_orderTotal);

    for (const Line& line : order.lines)
        addLine(line);
    // Writes the total even when the order brought no lines.
    refreshOrderTotal();
}

void PurchaseForm::resizeEvent(QResizeEvent* event)
{
    InlineFormCard::resizeEvent(event);
    arrangeSecondRow();
}

// Places the four fields in one row, or two by two below kWideForm: a width of 819 gives two
// columns, 820 gives four.
void PurchaseForm::arrangeSecondRow()
{
    const int columns = width() < kWideForm ? 2 : 4;
    // Most resizes do not cross the limit and leave the grid alone. m_secondColumns starts at 0,
    // so the first call always places the fields.
    if (columns == m_secondColumns)
        return;
    m_secondColumns = columns;
    // removeWidget only takes a field out of the layout; the widget lives on and is added again
    // below.
    for (QWidget* box : m_second)
        m_secondGrid->removeWidget(box);
    for (int i = 0; i < 4; ++i) {
        // With two columns field 3 lands in row 1, column 1; with four it lands in row 0, column
        // 3.
        m_secondGrid->addWidget(m_second[std::size_t(i)], i / columns, i % columns, Qt::AlignTop);
        // Columns 2 and 3 go back to stretch 0 in the narrow layout, or they would keep a share of
        // the width while empty.
        m_secondGrid->setColumnStretch(i, i < columns ? 1 : 0);
    }
}

// Gives the new row the products known so far and records it in m_lines before it joins the
// container, so a refresh caused by addRow already counts it.
void PurchaseForm::addLine(const Line& texts)
{
    auto* line = new PurchaseLineRow(texts);
    line->setProducts(m_products);
    connect(line, &PurchaseLineRow::edited, this, &PurchaseForm::refreshOrderTotal);
    m_lines.push_back(line);
    m_rows->addRow(line);
}

void PurchaseForm::setSuppliers(const std::vector<IdComboBox::Item>& items) { m_supplier->setItems(items); }

void PurchaseForm::setPaymentMethods(const std::vector<IdComboBox::Item>& items) { m_payment->setItems(items); }

void PurchaseForm::setProducts(const std::vector<IdComboBox::Item>& items)
{
    // The copy is kept for lines added later, which addLine fills from it.
    m_products = items;
    for (PurchaseLineRow* line : m_lines)
        line->setProducts(m_products);
}

void PurchaseForm::refreshOrderTotal()
{
    std::vector<Line> lines;
    lines.reserve(m_lines.size());
    for (const PurchaseLineRow* line : m_lines)
        lines.push_back(line->line());
    m_orderTotal->setText(QStringLiteral("Order Total: ") + format::money(orderTotal(lines)));
}

// Runs each check even after one has failed, so all messages show at once and those of corrected
// fields are cleared.
bool PurchaseForm::validate()
{
    bool ok = true;
    const auto check = [&ok](QWidget* box, const QString& message) {
        setFieldError(box, message);
        ok = ok && message.isEmpty();
    };
    // Goes by the current entry and not by the chosen id: an index of -1 means that no entry is
    // selected.
    check(m_supplierField, m_supplier->currentIndex() < 0 ? kPurchaseFieldRequired : QString());
    check(m_paymentField, m_payment->currentIndex() < 0 ? kPurchaseFieldRequired : QString());
    check(m_invoiceField, invoiceError(m_invoice->text()));
    for (PurchaseLineRow* line : m_lines)
        if (line->showErrors(lineErrors(line->line())))
            ok = false;
    return ok;
}

// Reads the fields as typed, without trimming or parsing. The status comes from m_status, since
// the box shows nothing for a status it does not list.
Order PurchaseForm::order() const
{
    Order o;
    o.supplierId = m_supplier->chosenId();
    o.paymentMethodId = m_payment->chosenId();
    o.invoiceNumber = m_invoice->text();
    o.status = m_status;
    o.sdcId = m_sdc->text();
    o.purchaseDate = m_purchaseDate->text();
    o.receivedDate = m_receivedDate->text();
    // Whatever a fresh Order starts with, the result holds the form's rows and nothing else.
    o.lines.clear();
    for (const PurchaseLineRow* line : m_lines)
        o.lines.push_back(line->line());
    return o;
}

} // namespace orv::inventory
