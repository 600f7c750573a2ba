#pragma once
// The chips a product carries wherever it is listed (the till's grid, the products table): its
// stock state and its tax. Plain rules over the product; the caller draws them as BadgeChips.
#include "models/catalogue_models.h"
#include "widgets/badge_chip.h"

#include <QString>

namespace orv {

struct StockBadge {
    QString text;
    BadgeVariant variant = BadgeVariant::green;

    // "Service" (blue), "Out" (red), the low stock (amber) or the stock (green): first rule wins.
    static StockBadge of(const ApiProduct& product);
};

struct TaxBadge {
    QString text;
    BadgeVariant variant = BadgeVariant::neutral;

    // The product's tax label, blue when the rate in effect (the tax category's, else the
    // product's own) is above 0, neutral otherwise.
    static TaxBadge of(const ApiProduct& product);
};

} // namespace orv
