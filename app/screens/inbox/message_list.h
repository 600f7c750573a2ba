#pragma once
// The inbox's list pane: a search over the loaded page, the three filters, the painted tiles of
// the messages with the pager as the last item, and "Refresh". Filter and page live in the application's state
// (they outlive the pane); the search belongs to the pane.
#include "models/administration_models.h"
#include "state/subscription.h"
#include "widgets/list_paging.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace orv {

namespace inbox {

class FilterTab;
class MessageTiles;

// Selects message in the application's state; an unread one is then marked read on the server
// (one PUT with an empty object) and the list fetched again. A failed mark-read changes nothing.
void selectMessage(const ApiMessage& message);

class MessageList : public QWidget {
    Q_OBJECT
public:
    explicit MessageList(QWidget* parent = nullptr);
    ~MessageList() override;

    // The applied search: lower-cased, untrimmed.
    QString appliedSearch() const { return m_applied; }

    static constexpr int kWidth = 320;
    static inline const QColor kGround{0xF4, 0xF7, 0xF5};
    static inline const QColor kRule{0xF1, 0xF4, 0xF2};

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showTiles(const std::vector<ApiMessage>& shown, std::int64_t page, std::int64_t pages);
    void markSelected();

    std::vector<FilterTab*> m_tabs;
    MessageTiles* m_tiles = nullptr;
    QString m_applied;
    QString m_shownKey; // the filter and page of the tiles on screen
    std::unique_ptr<ListPaging<ApiMessagesResponse, ApiMessage>> m_paging;
    Subscription m_filter;
    Subscription m_selection;
};

} // namespace inbox
} // namespace orv
