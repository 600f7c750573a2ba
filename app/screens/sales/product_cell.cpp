/*
 * Switches one cell between a typed name field and the chosen product's label with its swap
 * button; showProduct() makes one visible and hides the other. Picks and swaps are merely
 * signalled, and the cell keeps its look until its owner calls showProduct(). The catalogue is
 * borrowed by pointer and must stay alive while the cell uses it.
 */
#include "screens/sales/product_cell.h"

#include "theme/app_theme.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/elided_label.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>

namespace orv::sales {

ProductCell::ProductCell(const QString& hint, const QString& chosenName, const QString& swapName, int minWidth,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_name = new CatalogLineEdit(this);
    m_name->setPlaceholderText(hint);
    m_name->setAccessibleName(QStringLiteral("Product / Name"));
    AppTheme::setFieldLook(m_name, FieldLook::Compact);
    row->addWidget(m_name, 1);
    m_chosenBox = new QWidget(this);
    auto* chosen = new QHBoxLayout(m_chosenBox);
    chosen->setContentsMargins(0, 0, 0, 0);
    m_chosen = new ElidedLabel(theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, m_chosenBox);
    m_chosen->setObjectName(chosenName);
    chosen->addWidget(m_chosen, 1);
    auto* swap = new RowIconButton(Icon::SwapHoriz, theme::primary, QStringLiteral("Change product"),
                                   [this] { emit swapRequested(); }, m_chosenBox);
    swap->setObjectName(swapName);
    chosen->addWidget(swap);
    row->addWidget(m_chosenBox, 1);
    m_chosenBox->hide();
    setMinimumWidth(minWidth);
    connect(m_name, &CatalogLineEdit::chosen, this, [this](int i) {
        // The index, not the name, finds the product, so two products with equal names stay
        // distinct. The range check covers a list that has shrunk since setCatalog().
        if (m_products && i >= 0 && i < int(m_products->size()))
            emit picked((*m_products)[std::size_t(i)]);
    });
}

void ProductCell::setCatalog(const std::vector<ApiProduct>* products)
{
    m_products = products;
    QStringList names;
    if (products)
        for (const ApiProduct& p : *products)
            names << p.name;
    m_name->setCatalog(names);
}

void ProductCell::showProduct(bool chosen, const QString& name)
{
    // Written even when the field is about to be hidden, because QuotLineRow::line() reads the
    // name from it.
    m_name->setText(name);
    m_chosen->setName(chosen ? name : QString());
    m_name->setVisible(!chosen);
    m_chosenBox->setVisible(chosen);
}

} // namespace orv::sales
