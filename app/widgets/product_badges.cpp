/*
 * Turns a product's state into the text and colour of its chips, with nothing stored between
 * calls.
 */
#include "widgets/product_badges.h"

namespace orv {

StockBadge StockBadge::of(const ApiProduct& product)
{
    if (product.isService())
        return {QStringLiteral("Service"), BadgeVariant::blue};
    if (product.isOutOfStock())
        return {QStringLiteral("Out"), BadgeVariant::red};
    if (product.isLowStock())
        return {QString::number(product.stock), BadgeVariant::warn};
    return {QString::number(product.stock), BadgeVariant::green};
}

TaxBadge TaxBadge::of(const ApiProduct& product)
{
    // The category wins even at zero: with a 0% category and an own rate of 15 the chip is
    // neutral.
    const double rate = product.taxCategory ? product.taxCategory->percentage : product.taxRate;
    return {product.taxLabel(), rate > 0 ? BadgeVariant::blue : BadgeVariant::neutral};
}

} // namespace orv
