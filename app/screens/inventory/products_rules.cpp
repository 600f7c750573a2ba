/*
 * Turns product data into the texts of the products list, with no state beyond a constant column
 * table.
 */
#include "screens/inventory/products_rules.h"

#include "core/formatting.h"

namespace orv::inventory {

QString productCountText(std::int64_t total) { return QString::number(total) + QStringLiteral(" products"); }

QString productEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return kInvitation;
    return QStringLiteral("No products match \"") + appliedSearch + QLatin1Char('"');
}

const std::vector<Column>& columns()
{
    // Built on the first call; later calls return a reference to the same vector.
    static const std::vector<Column> all{
        {QStringLiteral("Product"), 3.0}, {QStringLiteral("SKU"), 1.8},   {QStringLiteral("Category"), 1.8},
        {QStringLiteral("Tax"), 1.2},     {QStringLiteral("Price"), 1.5}, {QStringLiteral("Stock"), 1.2},
        {QStringLiteral("Actions"), 2.0},
    };
    return all;
}

CategoryCell categoryCell(const ApiProduct& product)
{
    if (product.categories.empty())
        return {format::kMissing, QString()};
    // The empty list has returned above, so this unsigned subtraction cannot wrap. Three
    // categories give "+2"; a single one gives an empty text, which means no pill.
    const auto further = product.categories.size() - 1;
    return {product.categories.front().name, further > 0 ? QStringLiteral("+") + QString::number(further) : QString()};
}

QString descriptionLine(const ApiProduct& product) { return product.description.value_or(QString()); }

} // namespace orv::inventory
