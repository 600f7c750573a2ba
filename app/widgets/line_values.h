#pragma once
// Reading and showing the numbers of document lines. Field texts are the only store of a line's
// numbers; every total reads them afresh through these.
#include <QString>
#include <QStringView>

namespace orv {

// A quantity field: its decimal value, or 1 when the text does not parse ("", ".", "1.2.3").
double lineQty(QStringView text);
// Any other number field (price, discount, tax): its value, or 0 when it does not parse.
double lineAmount(QStringView text);

// A quantity in a detail table: a whole number without decimals ("3"), else two ("2.50").
QString formatQty(double quantity);
// Two decimals, no grouping: the text a number field is filled with ("1234.50").
QString fixed2(double value);

} // namespace orv
