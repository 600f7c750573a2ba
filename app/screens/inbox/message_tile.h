#pragma once
// The pieces of the inbox's message list: the painted message tiles, the three filter tabs, and
// the topic badge's look.
#include "models/administration_models.h"
#include "widgets/row_list_view.h"
#include "widgets/tap_button.h"
#include "widgets/tinted_pill.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

class HoverFill;

namespace inbox {

class TileRows;

// The topic's label in bold 10 px on its ground, with a faint border in its text colour.
PillLook topicBadgeLook(const QString& topic);

// One message as its tile shows it.
struct TileRow {
    ApiMessage message;
    QString time;
    bool selected = false;
};

// The message tiles of a page, painted from a model with a 1 px rule between them: dot,
// sender, time, subject and topic badge on a ground that follows selection, hover and unread.
// The pager, when the page has one, is the last item, a widget over its own row.
class MessageTiles : public RowListView {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole, SelectedRole, TimeRole };

    explicit MessageTiles(QWidget* parent = nullptr);

    // The tiles, and the pager item after them (taken over; none: no pager row).
    void setTiles(std::vector<TileRow> rows, QWidget* pagerItem);
    void setSelectedId(const std::optional<QString>& id);
    const std::vector<TileRow>& rows() const;

    static inline const QColor kSelected{0xE7, 0xF6, 0xEE};
    static inline const QColor kHovered{0xF8, 0xFA, 0xFC};
    static inline const QColor kUnread{0xFF, 0xFB, 0xF5};
    // The ground of a tile: selected, hovered, unread, else white.
    static QColor groundOf(const TileRow& row, bool hovered);

signals:
    void messageTapped(const ApiMessage& message);

private:
    TileRows* m_model;
};

// "All", "Unread" or "Read": white on green when selected, else grey text without ground.
class FilterTab : public TapButton {
    Q_OBJECT
public:
    FilterTab(const QString& label, Callback onTap, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected = false;
    HoverFill* m_fill = nullptr;
};

} // namespace inbox
} // namespace orv
