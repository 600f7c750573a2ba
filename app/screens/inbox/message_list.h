#pragma once
// The inbox's list pane: a search over the loaded page, the three filters, the painted tiles of
// the messages with the pager as the last item, and "Refresh". Filter and page live in the application's state
// (they outlive the pane); the search belongs to the pane.
#include "models/administration_models.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>


namespace orv {

class DebouncedSearchField;
class ListStateView;
class Pager;
class TextButton;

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

    DebouncedSearchField* searchField() const { return m_search; }
    // The applied search: lower-cased, untrimmed.
    QString appliedSearch() const { return m_applied; }
    const std::vector<FilterTab*>& filterTabs() const { return m_tabs; }
    ListStateView* stateView() const { return m_state; }
    // The tiles of the page, in order.
    MessageTiles* tiles() const { return m_tiles; }
    // The pager item after the last tile; null while it is left out.
    Pager* pager() const { return m_pager; }
    TextButton* refreshButton() const { return m_refresh; }

    static constexpr int kWidth = 320;
    static inline const QColor kGround{0xF4, 0xF7, 0xF5};
    static inline const QColor kRule{0xF1, 0xF4, 0xF2};

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void render();
    void showPage();
    void markSelected();

    DebouncedSearchField* m_search = nullptr;
    std::vector<FilterTab*> m_tabs;
    ListStateView* m_state = nullptr;
    MessageTiles* m_tiles = nullptr;
    Pager* m_pager = nullptr;
    TextButton* m_refresh = nullptr;
    QString m_applied;
    std::optional<ApiMessagesResponse> m_reply;
    std::optional<std::pair<QString, int>> m_shownKey; // filter and page on screen
    Subscription m_list;
    Subscription m_filter;
    Subscription m_selection;
};

} // namespace inbox
} // namespace orv
