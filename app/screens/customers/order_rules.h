#pragma once
// The rules of the online orders tab apart from any widget: the status entries of its filter,
// a status's label and colour, the empty texts, and the table's columns and rows.
#include "models/administration_models.h"
#include "widgets/cell_types.h"

#include <QColor>
#include <QString>

#include <vector>

namespace orv::customers {

struct OrderStatusChoice {
    QString value; // empty: all statuses, sent as no "status" at all
    QString label;
};
// "All", then the seven statuses an order goes through.
const std::vector<OrderStatusChoice>& orderStatusChoices();

// "_" read as a blank, then the first character of each blank-separated piece upper-cased and
// the rest kept: "pending_payment" gives "Pending Payment", "PENDING" stays "PENDING".
QString orderStatusLabel(const QString& status);
// The colour of a known status, compared exactly; grey for any other.
QColor orderStatusColor(const QString& status);
// The chip: the label in the status colour on that colour at 0.1.
PillLook orderStatusLook(const QString& status);

inline constexpr int kOrdersSearchDelayMs = 350;
// The columns' least widths together: narrower, the rows scroll sideways; at 900 px the chips
// still show whole and only the date is scrolled to.

// "No orders match the current filter." while a search or a status is applied, else
// "No orders yet.".
QString ordersEmptyText(const QString& appliedSearch, const QString& status);
// "<count> orders".
QString ordersCountLine(std::int64_t count);

std::vector<DocColumn> orderColumns();
inline constexpr std::size_t kOrderStatusColumn = 3;
DocRow orderRow(const ApiOrgOrder& order);
std::vector<DocRow> orderRows(const std::vector<ApiOrgOrder>& orders);

} // namespace orv::customers
