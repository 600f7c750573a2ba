#pragma once
// What the sales document lists share on the list kit: the count in the heading ("Loading…"
// while a page loads, the rows never stale), the empty sentence whatever the page, and the view,
// edit and delete actions of every row.
#include "theme/app_theme.h"
#include "widgets/list_page.h"

#include <QColor>
#include <QLabel>

#include <functional>
#include <utility>
#include <vector>

namespace orv::sales {

inline const QColor kDocumentDeleteRed{0xE1, 0x1D, 0x48};

// The list of a document tab under its heading, which holds the count.
inline ListSetup documentListSpec(QString name, std::vector<DocColumn> columns, QLabel* count, Icon emptyIcon)
{
    ListSetup setup;
    setup.name = std::move(name);
    setup.columns = std::move(columns);
    setup.headingCount = count;
    setup.emptyIcon = emptyIcon;
    setup.contentMargins = {};
    setup.gapUnderPager = 0;
    setup.spacing = 12;
    return setup;
}

template <class Response, class Item>
typename ListPage<Response, Item>::Look documentLook(std::function<PagedReply<Item>(const Response&)> reply,
                                                     std::function<QString(std::int64_t)> countLine,
                                                     std::function<DocRow(const Item&)> row, QString empty,
                                                     QString failedCount = {})
{
    typename ListPage<Response, Item>::Look look;
    look.reply = std::move(reply);
    look.countText = std::move(countLine);
    look.emptyText = [empty = std::move(empty)](const QString&) { return empty; };
    look.row = std::move(row);
    look.failedCount = std::move(failedCount);
    look.rowsWhileReloading = false;
    return look;
}

template <class Item>
std::vector<RowAction<Item>> documentActions(std::function<void(const Item&)> view, std::function<void(const Item&)> edit,
                                             std::function<void(const Item&)> remove)
{
    std::vector<RowAction<Item>> actions(3);
    actions[0] = {Icon::Visibility, theme::textMuted, QStringLiteral("View"), std::move(view), nullptr};
    actions[1] = {Icon::Edit, theme::primary, QStringLiteral("Edit"), std::move(edit), nullptr};
    actions[2] = {Icon::Delete, kDocumentDeleteRed, QStringLiteral("Delete"), std::move(remove), nullptr};
    return actions;
}

} // namespace orv::sales
