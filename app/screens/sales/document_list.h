#pragma once
// The list of a sales document tab, read from its provider one server page at a time: while it
// loads the count says "Loading…"; a failure shows in the list; a page past the last (documents
// deleted meanwhile) steps back after this turn instead of showing nothing; else the count line,
// the rows and the pager, and the empty text when the page has no rows.
#include "state/async_value.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"

#include <QLabel>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace orv::sales {

struct DocumentListParts {
    QLabel* count = nullptr;
    ListStateView* state = nullptr;
    DocTable* table = nullptr;
    Pager* pager = nullptr;
};

// One reply as a page: the server's document count, the pages and the documents of this one.
template <class Item>
struct DocumentPage {
    std::int64_t count = 0;
    std::int64_t pages = 0;
    const std::vector<Item>* items = nullptr;
};

template <class Response, class Item>
struct DocumentListLook {
    std::function<DocumentPage<Item>(const Response&)> pageOf;
    std::function<QString(std::int64_t count)> countLine;
    std::function<DocRow(const Item&)> row;
    QString empty;
    QString failedCount; // what the count says after a failure; empty clears it
};

// Shows value on `page`; `shown` takes the documents shown, in table order. `setPage` runs on
// the next turn, while `context` lives.
template <class Response, class Item>
void showDocumentList(QObject* context, const AsyncValue<Response>& value, std::int64_t page,
                      std::function<void(int)> setPage, const DocumentListParts& parts,
                      const DocumentListLook<Response, Item>& look, std::vector<Item>& shown)
{
    if (value.isLoading()) {
        parts.count->setText(QStringLiteral("Loading…"));
        parts.state->showLoading();
        return;
    }
    if (value.hasError()) {
        if (look.failedCount.isEmpty())
            parts.count->clear();
        else
            parts.count->setText(look.failedCount);
        parts.state->showError(errorMessage(value.error()));
        return;
    }
    const DocumentPage<Item> reply = look.pageOf(value.value());
    if (const auto back = pageAfterEmptyReply(page, std::int64_t(reply.items->size()), reply.pages)) {
        QTimer::singleShot(0, context, [setPage = std::move(setPage), target = *back] { setPage(int(target)); });
        parts.state->showLoading();
        return;
    }
    parts.count->setText(look.countLine(reply.count));
    shown = *reply.items;
    std::vector<DocRow> rows;
    rows.reserve(shown.size());
    for (const Item& item : shown)
        rows.push_back(look.row(item));
    parts.table->setRows(std::move(rows));
    parts.pager->setPages(page, reply.pages);
    if (shown.empty())
        parts.state->showEmpty(look.empty);
    else
        parts.state->showContent();
}

} // namespace orv::sales
