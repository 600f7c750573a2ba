/*
 * Holds the inputs of one sale line and shows its total as they change. Typing in a number field
 * and choosing a product both end in the same two steps: refresh the total, then emit edited so
 * that the form can recompute. The fields keep raw text, and the arithmetic is left to SaleLine,
 * which line() fills anew on each call. The chosen product is kept apart from the drop-down, whose
 * offers may change under it.
 */
#include "screens/sales/make_sale_line_row.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace orv::sales {

MakeSaleLineRow::MakeSaleLineRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("makeSaleLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_product = new IdComboBox(QStringLiteral("Select product"), this);
    m_product->setObjectName(QStringLiteral("lineProduct"));
    m_product->setAccessibleName(QStringLiteral("Product"));
    m_product->setMinimumContentsLength(8);
    m_product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AppTheme::setFieldLook(m_product, FieldLook::Compact);
    // The drop-down reports an id, so the full product is looked up in the current page. If the
    // page is unset or does not hold the id, the line stays as it was.
    connect(m_product, &IdComboBox::idChosen, this, [this](const QString& id) {
        if (!m_products)
            return;
        for (const ApiProduct& p : *m_products)
            if (p.id == id) {
                setProduct(p);
                return;
            }
    });
    row->addWidget(m_product, kStretch[0]);

    const auto number = [this](const QString& text, const QString& name, const QString& hint) {
        auto* field = new DecimalLineEdit(text, this);
        field->setObjectName(name);
        field->setAccessibleName(hint);
        field->setPlaceholderText(hint);
        field->setMinimumWidth(64);
        AppTheme::setFieldLook(field, FieldLook::Compact);
        // Connected after the starting text is in place, so building the fields does not call
        // refreshTotal while the other fields and the total label do not exist yet.
        connect(field, &QLineEdit::textChanged, this, [this] {
            refreshTotal();
            emit edited();
        });
        return field;
    };
    m_qty = number(QStringLiteral("1"), QStringLiteral("lineQty"), QStringLiteral("Qty"));
    m_price = number(QString(), QStringLiteral("linePrice"), QStringLiteral("Price"));
    m_discount = number(QStringLiteral("0"), QStringLiteral("lineDiscount"), QStringLiteral("Disc"));
    row->addWidget(m_qty, kStretch[1]);
    row->addWidget(m_price, kStretch[2]);
    row->addWidget(m_discount, kStretch[3]);

    m_total = plainLabel(QString(), theme::font(theme::fontSizeCaption + 1, QFont::DemiBold), theme::primary, this);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(60);
    row->addWidget(m_total, kStretch[4]);
    // The first total can be worked out only now that the three fields and the label exist.
    refreshTotal();
}

void MakeSaleLineRow::setProducts(const std::vector<ApiProduct>* products)
{
    // Keeps the pointer and not a copy: the vector must outlive its use here, until another one or
    // null is set. Null empties the drop-down, and m_chosen is left alone in either case.
    m_products = products;
    std::vector<IdComboBox::Item> items;
    if (products) {
        items.reserve(products->size());
        for (const ApiProduct& p : *products)
            items.push_back({p.id, p.name});
    }
    m_product->setItems(items);
}

void MakeSaleLineRow::setProduct(const ApiProduct& product)
{
    // A copy, so the line still has its price and tax data after the product page is replaced.
    m_chosen = product;
    m_product->setChosenId(product.id);
    m_product->setToolTip(plainToolTip(product.name));
    {
        // The text alone would not tell: a product at the price already typed changes no text,
        // yet its tax rate changes the VAT.
        const QSignalBlocker quiet(m_price);
        m_price->setText(priceTextFor(product));
    }
    // The blocked price field did not trigger these two steps, so they run here, and edited goes
    // out once per chosen product.
    refreshTotal();
    emit edited();
}

SaleLine MakeSaleLineRow::line() const
{
    SaleLine l;
    l.product = m_chosen;
    l.qtyText = m_qty->text();
    l.priceText = m_price->text();
    l.discountText = m_discount->text();
    return l;
}

void MakeSaleLineRow::refreshTotal() { m_total->setText(format::money(line().lineTotal())); }

} // namespace orv::sales
