/*
 * Runs the new-quotation form, whose lines may be typed freely or filled from the catalogue. A
 * QuotLineRow stores just the product id and tax rate beside its widgets and reads the rest from
 * its fields whenever line() is called. Its edited signal makes QuotationForm add up the lines
 * again for the shell's totals block. Submitting checks and posts a snapshot from form(), then
 * passes the created id to the callback. The rows point at the form's m_products, which
 * showProducts() refills in place.
 */
#include "screens/sales/quotation_form.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/sales/document_create.h"
#include "screens/sales/make_sale_rules.h"
#include "screens/sales/product_cell.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/date_field.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/text_button.h"
#include "widgets/totals_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

const QString kWalkInNoCustomer = QStringLiteral("Walk-in / No customer");

// The line columns, shared by the headings and every line. The two text cells keep a readable
// width; below it the lines scroll sideways instead of squeezing them.
constexpr int kQtyWidth = 64, kPriceWidth = 100, kDiscountWidth = 80;
constexpr int kNameMinWidth = 150, kDescriptionMinWidth = 100;

QFont totalFont() { return theme::font(theme::fontSizeBody, QFont::Bold); }

// Wide enough for a five-figure amount in this face.
int totalWidth()
{
    // Measured, because the width depends on the font, with 4 pixels to spare and a floor of 90: a
    // text of 82 pixels gives 90, one of 100 gives 104.
    return std::max(90, QFontMetrics(totalFont()).horizontalAdvance(format::money(99999.99)) + 4);
}

std::vector<LineHeading> lineHeadings()
{
    // The stretches 4 and 3 and the fixed widths repeat those in QuotLineRow's layout; change them
    // in both places, or headings and fields no longer line up.
    return {{QStringLiteral("Product / Name"), 4, 0, kNameMinWidth},
            {QStringLiteral("Description"), 3, 0, kDescriptionMinWidth},
            {QStringLiteral("Qty"), 0, kQtyWidth},
            {QStringLiteral("Unit Price"), 0, kPriceWidth},
            {QStringLiteral("Discount"), 0, kDiscountWidth},
            {QStringLiteral("Total"), 0, totalWidth(), 0, Qt::AlignRight}};
}

FormShellNames shellNames()
{
    return {QStringLiteral("quotationForm"), QString(), QStringLiteral("quotationLinesArea"),
            QStringLiteral("quotationNotes"), QStringLiteral("quotationFormTotals"), QStringLiteral("createQuotation")};
}

} // namespace

QuotLineRow::QuotLineRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("quotationLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(LineRows::kSpacing);
    const auto compact = [](QLineEdit* field, const QString& name) {
        field->setAccessibleName(name);
        AppTheme::setFieldLook(field, FieldLook::Compact);
        return field;
    };
    m_product = new ProductCell(QStringLiteral("Type name or search catalog…"), QStringLiteral("quotationLineChosen"),
                                QStringLiteral("quotationLineSwap"), kNameMinWidth, this);
    // The field belongs to the product cell; the pointer is kept because line() reads the name
    // from it and the constructor connects its textChanged.
    m_name = m_product->nameField();
    row->addWidget(m_product, 4);
    m_description = compact(new QLineEdit(this), QStringLiteral("Description"));
    m_description->setObjectName(QStringLiteral("quotationLineDescription"));
    m_description->setPlaceholderText(QStringLiteral("Optional"));
    m_description->setMinimumWidth(kDescriptionMinWidth);
    row->addWidget(m_description, 3);
    const auto number = [&](const QString& text, int width, const QString& name, const QString& label) {
        auto* field = new DecimalLineEdit(text, this);
        compact(field, label);
        field->setObjectName(name);
        field->setFixedWidth(width);
        row->addWidget(field);
        return field;
    };
    m_qty = number(QStringLiteral("1"), kQtyWidth, QStringLiteral("quotationLineQty"), QStringLiteral("Qty"));
    m_price = number(QString(), kPriceWidth, QStringLiteral("quotationLinePrice"), QStringLiteral("Unit Price"));
    m_discount = number(QStringLiteral("0.00"), kDiscountWidth, QStringLiteral("quotationLineDiscount"),
                        QStringLiteral("Discount"));
    m_total = plainLabel(QString(), totalFont(), theme::primary, this);
    m_total->setObjectName(QStringLiteral("quotationLineTotal"));
    m_total->setFixedWidth(totalWidth());
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    connect(m_product, &ProductCell::picked, this, &QuotLineRow::choose);
    connect(m_product, &ProductCell::swapRequested, this, &QuotLineRow::swap);
    // The description is left out, as it has no part in the total; line() still picks it up on
    // submit. The casts give the list a single element type.
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_name), static_cast<QLineEdit*>(m_qty),
                             static_cast<QLineEdit*>(m_price), static_cast<QLineEdit*>(m_discount)})
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Fills the total label for the first time. Nobody is connected to edited yet, which is why
    // QuotationForm::addLine() refreshes the totals itself.
    refresh();
}

QuotLine QuotLineRow::line() const
{
    QuotLine l;
    l.productId = m_productId;
    l.taxRate = m_taxRate;
    l.name = m_name->text();
    l.description = m_description->text();
    l.qtyText = m_qty->text();
    l.priceText = m_price->text();
    l.discountText = m_discount->text();
    return l;
}

void QuotLineRow::setCatalog(const std::vector<ApiProduct>* products) { m_product->setCatalog(products); }

// setProduct() works on a copy of the line and decides what a product changes; the id, rate, name
// and price are then taken back. Quantity, discount and description keep what was typed. The id
// and rate are stored before the texts, because setting a text can fire textChanged and refresh
// the line at once.
void QuotLineRow::choose(const ApiProduct& product)
{
    QuotLine l = line();
    l.setProduct(product);
    m_productId = l.productId;
    m_taxRate = l.taxRate;
    m_product->showProduct(true, l.name);
    m_price->setText(l.priceText);
    // Still needed after the texts: textChanged stays silent when a text does not change, for
    // example when the new product has the same name and price but another tax rate.
    refresh();
}

// Undoes what choose() set, the price included, since it came with the product; quantity, discount
// and description stay. The name field is made visible before it is given the focus.
void QuotLineRow::swap()
{
    m_productId.reset();
    m_taxRate = 0;
    m_product->showProduct(false, QString());
    m_price->clear();
    m_name->setFocus();
    refresh();
}

void QuotLineRow::refresh()
{
    // A larger total is cut with an ellipsis, not clipped at its front; the tooltip has it whole.
    const QString total = format::money(line().lineTotal());
    m_total->setText(theme::fitText(m_total->font(), total, m_total->width()));
    m_total->setToolTip(total);
    emit edited();
}

QuotationForm::QuotationForm(Created onCreated, QWidget* parent)
    : DocumentFormShell(QStringLiteral("New Quotation"), shellNames(), lineHeadings(), QStringLiteral("Create Quotation"),
                        Icon::CheckCircle, parent),
      m_onCreated(std::move(onCreated))
{
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    m_customer = new IdComboBox(kWalkInNoCustomer, this);
    m_customer->setObjectName(QStringLiteral("quotationCustomer"));
    top->addWidget(labelledField(QStringLiteral("Customer (optional)"), m_customer, this), 1, Qt::AlignTop);
    m_validUntil = new DateField(this);
    m_validUntil->setObjectName(QStringLiteral("quotationValidUntil"));
    // The function works out today on each call, so a form left open past midnight does not keep
    // yesterday as its lower bound. The range runs to 730 days ahead; the third value is the date
    // already picked, or 30 days ahead when there is none.
    m_validUntil->setBounds([this] {
        const QDate today = clock::nowLocal().toQDateTime().date();
        return DateField::Bounds{today, today.addDays(730), m_validUntil->date().value_or(today.addDays(30))};
    });
    top->addWidget(labelledField(QStringLiteral("Valid Until (optional)"), m_validUntil, this), 1, Qt::AlignTop);
    fields()->addLayout(top);

    connect(rows(), &LineRows::addRequested, this, &QuotationForm::addLine);
    // Forgets the row before refreshTotals() or form() can read it again. The cast relies on
    // addLine() putting nothing but QuotLineRow objects into rows().
    connect(rows(), &LineRows::rowRemoving, this,
            [this](QWidget* content) { std::erase(m_lines, static_cast<QuotLineRow*>(content)); });
    connect(rows(), &LineRows::rowsChanged, this, &QuotationForm::refreshTotals);
    connect(this, &DocumentFormShell::submitRequested, this, &QuotationForm::submit);

    // The first row is made while m_products is still empty; the showProducts() call below gives
    // it whatever is already loaded.
    addLine();
    m_productsWatch = appState().allProductsProvider.subscribe([this] { showProducts(); });
    m_customersWatch = appState().allCustomersProvider.subscribe([this] { showCustomers(); });
    showProducts();
    showCustomers();
}

QuotationForm::~QuotationForm() = default;

void QuotationForm::showProducts()
{
    const auto& value = appState().allProductsProvider.get();
    // Only hasValue() is asked, so a list still held during a reload goes on being offered.
    // Without a value the catalogue is empty and names can still be typed.
    m_products = value.hasValue() ? value.value() : std::vector<ApiProduct>{};
    for (QuotLineRow* row : m_lines)
        row->setCatalog(&m_products);
}

void QuotationForm::showCustomers()
{
    // The first entry stands for no customer; a chosen customer no longer listed stays chosen and
    // the box shows the same words as its hint.
    const auto& value = appState().allCustomersProvider.get();
    m_customer->setItems(customerItems(value.hasValue() ? value.value() : std::vector<ApiCustomer>{}, kWalkInNoCustomer));
}

void QuotationForm::addLine()
{
    auto* row = new QuotLineRow;
    row->setCatalog(&m_products);
    connect(row, &QuotLineRow::edited, this, &QuotationForm::refreshTotals);
    // Listed before addRow(), so a refresh caused by rowsChanged already includes the row.
    m_lines.push_back(row);
    rows()->addRow(row);
    refreshTotals();
}

QuotationDraft QuotationForm::form() const
{
    QuotationDraft f;
    // The walk-in entry has an empty id, which must not go out as a customer; customerId stays
    // unset for it, just as when nothing is chosen.
    if (const auto customer = m_customer->chosenId(); customer && !customer->isEmpty())
        f.customerId = customer;
    f.validUntil = m_validUntil->date();
    f.notes = notes()->toPlainText();
    for (QuotLineRow* row : m_lines)
        f.lines.push_back(row->line());
    return f;
}

void QuotationForm::refreshTotals()
{
    std::vector<QuotLine> lines;
    for (QuotLineRow* row : m_lines)
        lines.push_back(row->line());
    totals()->setRows(quotationTotalsRows(quotationTotals(lines)));
}

void QuotationForm::submit()
{
    const QuotationDraft f = form();
    QPointer<QuotationForm> self(this);
    // The body function refers to the local f and so may run only before submit() returns. The
    // reply handler can run later: it holds its own copy of the callback and a guarded pointer to
    // the form.
    submitDocument({this, submitSlot(), [this](const QString& text) { setError(text); }, QStringLiteral("/quotations"),
                    [] { appState().quotationsListProvider.invalidate(); }, kQuotationCreateFailed,
                    [self, onCreated = m_onCreated](const Json& reply) {
                        // The callback runs even when the form has been destroyed and then
                        // receives a null pointer, so it must accept one. The id is also optional:
                        // it is empty when the reply has no usable "id".
                        if (onCreated)
                            onCreated(self.data(), createdId(reply));
                    }},
                   quotationCreateRefusal(f), [&f] { return quotationCreateBody(f); });
}

} // namespace orv::sales
