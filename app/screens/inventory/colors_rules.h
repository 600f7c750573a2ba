#pragma once
// The rules of the colours tab apart from its widgets: the table's swatch colour, the texts of
// the list and the colour dialog's body.
#include "core/json.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <exception>

namespace orv::inventory {

inline const QString kNewHex = QStringLiteral("#0284c7");
inline const QString kColorNameRequired = QStringLiteral("Color name is required.");
inline const QString kColorFailed = QStringLiteral("Failed to save color.");

// The table's swatch: every "#" removed, padded on the left with "0" to six digits, "FF" put in
// front and the whole read as hexadecimal; its low 32 bits are alpha, red, green, blue. So "" is
// opaque black, "#abc" is #000ABC (no CSS short form) and eight digits keep their own alpha; a
// text that is not hexadecimal gives #9E9E9E. (The product form's chips read codes differently.)
QColor tableSwatchColor(const QString& hex);

// "N colors".
QString colorCountText(std::int64_t count);
// The empty page's sentence, by the applied search.
QString colorEmptyText(const QString& appliedSearch);

// "name" and "hex_code", both trimmed and always sent; the code is never checked.
Json colorBody(const QString& name, const QString& hex);

// The service's message, else kColorFailed.
QString colorFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory
