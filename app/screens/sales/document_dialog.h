#pragma once
// The dialog of one sales document from its list: the kind's icon, its number and status badge in
// the header; in the body the kind's facts, then a divider and the item table when it has items,
// and the totals at the right.
#include "widgets/badge_chip.h"
#include "widgets/cell_types.h"
#include "widgets/doc_table.h"

#include <QString>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace orv {

class DocDetailDialog;

namespace sales {

struct DocumentDialogContent {
    QString name; // the dialog's object name; its table and totals are named itemsName, totalsName
    QString itemsName;
    QString totalsName;
    int width = 640;
    int maxBodyHeight = 540;
    Icon icon = Icon::Blank;
    QString title;
    QString badge;
    BadgeVariant variant = BadgeVariant::neutral;
    std::vector<DocColumn> itemColumns;
    std::vector<DocRow> itemRows; // none: no divider and no table
    std::vector<TotalsRow> totals;
};

// Opens the dialog over parent; facts fills the body above the items on the dialog's panel.
DocDetailDialog* openDocumentDialog(QWidget* parent, const DocumentDialogContent& shown,
                                    const std::function<void(QVBoxLayout* body, QWidget* panel)>& facts);

} // namespace sales
} // namespace orv
