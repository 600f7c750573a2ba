/*
 * Builds one editable order line and keeps its total in step with its numbers. Typing in quantity,
 * cost, tax or discount rewrites the total first and then emits edited(), so a listener that calls
 * line() reads the new total. Choosing a product emits the same signal without touching the total.
 */
#include "screens/inventory/purchase_line_row.h"

#include "theme/app_theme.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_field.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace orv::inventory {

PurchaseLineRow::PurchaseLineRow(const Line& texts, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("purchaseLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_product = new IdComboBox(QStringLiteral("Select product"), this);
    m_product->setObjectName(QStringLiteral("lineProduct"));
    m_product->setAccessibleName(QStringLiteral("Product"));
    m_product->setMinimumContentsLength(8);
    // The box is sized by the minimum length set above, so a long product name does not widen the
    // row.
    m_product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_product->setChosenId(texts.productId);
    connect(m_product, &IdComboBox::idChosen, this, [this] { emit edited(); });
    row->addWidget(labelledField(QString(), m_product, this), kStretch[0], Qt::AlignTop);

    // Makes one number field. The handler reads all four fields through the members, which are set
    // by the time anyone can type. textEdited is not emitted for text set by code, so the initial
    // texts leave the given total alone.
    const auto number = [this](const QString& text, const QString& name, const QString& hint) {
        auto* field = new DecimalLineEdit(text, this);
        field->setObjectName(name);
        field->setAccessibleName(hint);
        field->setMinimumWidth(56);
        // Only a person's edit of one of the four recomputes the line.
        connect(field, &QLineEdit::textEdited, this, [this] {
            m_total->setText(recalcTotal(m_qty->text(), m_cost->text(), m_tax->text(), m_discount->text()));
            emit edited();
        });
        return field;
    };
    m_total = new QLineEdit(texts.total, this);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setAccessibleName(QStringLiteral("Total"));
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setProperty("lineTotal", true);
    m_total->setMinimumWidth(84); // "12,345.00" without scrolling
    m_qty = number(texts.quantity, QStringLiteral("lineQty"), QStringLiteral("Qty"));
    m_cost = number(texts.costPrice, QStringLiteral("lineCost"), QStringLiteral("Cost Price"));
    m_tax = number(texts.tax, QStringLiteral("lineTax"), QStringLiteral("Tax"));
    m_discount = number(texts.discount, QStringLiteral("lineDiscount"), QStringLiteral("Discount"));
    // This order has to match kStretch from index 1 on and the texts in showErrors, because all
    // three are paired by index.
    DecimalLineEdit* fields[4] = {m_qty, m_cost, m_tax, m_discount};
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = labelledField(QString(), fields[i], this);
        row->addWidget(m_boxes[i], kStretch[i + 1], Qt::AlignTop);
    }
    row->addWidget(labelledField(QString(), m_total, this), kStretch[5], Qt::AlignTop);
}

void PurchaseLineRow::setProducts(const std::vector<IdComboBox::Item>& items) { m_product->setItems(items); }

Line PurchaseLineRow::line() const
{
    // Filled by position, so the sequence must follow the fields of Line.
    return {m_product->chosenId(), m_qty->text(), m_cost->text(), m_tax->text(), m_discount->text(), m_total->text()};
}

// Covers the four number fields; the product has no message of its own here.
bool PurchaseLineRow::showErrors(const LineErrors& errors)
{
    const QString* texts[4] = {&errors.quantity, &errors.costPrice, &errors.tax, &errors.discount};
    for (int i = 0; i < 4; ++i)
        setFieldError(m_boxes[i], *texts[i]);
    return errors.any();
}

} // namespace orv::inventory
