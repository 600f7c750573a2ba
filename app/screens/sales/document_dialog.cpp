/*
 * Builds a DocDetailDialog from a filled content struct, opens it and returns it. Parts are added
 * strictly from top to bottom, and the caller's facts callback runs in the middle of that, so
 * whatever it appends to the body lands above the items and totals.
 */
#include "screens/sales/document_dialog.h"

#include "theme/app_theme.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/labels.h"
#include "widgets/totals_block.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orv::sales {

DocDetailDialog* openDocumentDialog(QWidget* parent, const DocumentDialogContent& shown,
                                    const std::function<void(QVBoxLayout* body, QWidget* panel)>& facts)
{
    auto* dialog = new DocDetailDialog(parent, shown.width, shown.maxBodyHeight);
    dialog->setObjectName(shown.name);
    QWidget* panel = dialog->panel();
    QHBoxLayout* head = dialog->headerLayout();
    // Inserting at 0, 1 and 2 puts these ahead of anything the header layout already holds;
    // appending would put them behind it.
    head->insertWidget(0, new IconLabel(shown.icon, 22, theme::primary, panel));
    head->insertWidget(1, plainLabel(shown.title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel));
    head->insertWidget(2, new BadgeChip(shown.badge, shown.variant, 12, panel));

    QVBoxLayout* body = dialog->bodyLayout();
    // Called unconditionally, so facts must hold a callable: an empty std::function throws here.
    facts(body, panel);
    if (!shown.itemRows.empty()) {
        auto* line = new QFrame(panel);
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("divider"));
        body->addWidget(line);
        auto* items = new DocTable(shown.itemColumns, panel);
        items->setObjectName(shown.itemsName);
        items->setFitToRows(true);
        items->setRows(shown.itemRows);
        body->addWidget(items);
    }
    auto* totals = new TotalsBlock(panel);
    totals->setObjectName(shown.totalsName);
    totals->setFixedWidth(260);
    totals->setRows(shown.totals);
    body->addWidget(totals, 0, Qt::AlignRight);
    dialog->open();
    return dialog;
}

} // namespace orv::sales
