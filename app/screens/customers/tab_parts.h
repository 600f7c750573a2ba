#pragma once
// The bands the customers tabs are built from: the white header with a title, a subtitle and an
// action; the search band with its clear button and counts line; and the ground of the list body.
#include "widgets/list_page.h"

#include <QLabel>
#include <QWidget>

class QLineEdit;

namespace orv {

class TapButton;

namespace customers {

// The title label is named headingName, so a tab's heading can be found by name.
QWidget* headerBand(const QString& title, const QString& subtitle, QWidget* action, const QString& headingName,
                   QWidget* parent);
// filter, when given, stands right of the clear button.
QWidget* searchBand(QLineEdit* search, TapButton* clear, QLabel* counts, QWidget* parent, QWidget* filter = nullptr);
QWidget* bodyArea(QWidget* content, QWidget* parent);
// The list under a search band: its count in the band's counts line, the pager centred under the
// rows, and no margins of its own, the body area giving them.
ListSetup tabListSetup(const QString& name, std::vector<DocColumn> columns, QLabel* counts, Icon emptyIcon);
// The customers lists' headings: small bold grey capitals.
void useHeaderCells(DocTable* table);

inline constexpr int kSearchWidth = 380;

} // namespace customers
} // namespace orv
