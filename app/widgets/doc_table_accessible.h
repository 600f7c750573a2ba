#pragma once
// The accessible face of a list table: rows whose names are their cells' texts, cells named by
// their text, and each icon of an actions cell a button named by its action, pressed as a click
// presses it. Qt's own table face names nothing in a cell that is painted.
class QAccessibleInterface;
class QTableView;

namespace orv {

// The interface of a DocTable's view; null for any other table view.
QAccessibleInterface* docTableAccessible(QTableView* view);

} // namespace orv
