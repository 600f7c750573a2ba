#pragma once
// The products list apart from its widgets: its texts, its columns and what each cell of a
// product row shows.
#include "models/catalogue_models.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orv::inventory {

inline const QString kSearchHint = QStringLiteral("Search products by name, SKU\u2026");
inline const QString kAddLabel = QStringLiteral("Add Product");
inline const QString kKind = QStringLiteral("Product");
inline const QString kDeleted = QStringLiteral("Product deleted");
inline const QString kInvitation = QStringLiteral("No products yet. Add your first product.");

// "N products" (there is no singular: 1 products).
QString productCountText(std::int64_t total);
// The empty page's line: the no-match text quoting the applied search, else the invitation.
QString productEmptyText(const QString& appliedSearch);

struct Column {
    QString header;
    double flex;
};
// Product, SKU, Category, Tax, Price, Stock, Actions.
const std::vector<Column>& columns();

// The category cell: the first category's name and "+N" for the others; "—" without any.
struct CategoryCell {
    QString name;
    QString more; // empty: no pill
};
CategoryCell categoryCell(const ApiProduct& product);

// The line under the name: the description when it has text, else nothing.
QString descriptionLine(const ApiProduct& product);

} // namespace orv::inventory
