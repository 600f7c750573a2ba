#pragma once
// A row action as data, without a widget, so the rules that list a table's actions stand alone.
#include "theme/icon_codes.h"

#include <QColor>
#include <QString>

#include <functional>

namespace orv {

// One icon of a row's actions cell and what it does with the row's item; `shows`, when given,
// leaves the icon out for the items it refuses.
template <class Item>
struct RowAction {
    Icon icon;
    QColor color;
    QString name; // tooltip and accessible name
    std::function<void(const Item&)> handler;
    std::function<bool(const Item&)> shows = {};
};

} // namespace orv
