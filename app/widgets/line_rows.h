#pragma once
// The lines of a document form, one under the other, each ending in a red remove button that
// shows only while there are two or more lines (a form never drops below one line), and the
// "Add Line Item" text button under them, which emits addRequested. A hidden remove button keeps
// its slot, so column headings over the lines line up with or without it.
#include "theme/icons.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace orv {

class TapButton;

class LineRows : public QWidget {
    Q_OBJECT
public:
    // removeIcon: Close (x) or RemoveCircleOutline (minus in a circle).
    explicit LineRows(Icon removeIcon, QWidget* parent = nullptr);

    // Appends a line (reparented); returns it.
    QWidget* addRow(QWidget* content);
    // Removes and deletes a line; refused while only the minimum is left.
    void removeRow(QWidget* content);
    // The fewest lines the user can remove down to (1 unless set); the remove buttons show only
    // above it.
    void setMinimumRows(int rows);
    // Removes and deletes every line, the last one too, for forms whose lines are replaced whole.
    void clear();
    int rowCount() const { return int(m_rows.size()); }
    QWidget* row(int i) const { return m_rows[std::size_t(i)].content; }
    // The remove button of line i.
    TapButton* removeButton(int i) const { return m_rows[std::size_t(i)].remove; }
    TapButton* addButton() const { return m_add; }

    // The width the remove button and its gap take at the end of every line.
    static constexpr int kRemoveButtonSize = 30;
    static constexpr int kSpacing = 8;
    static constexpr int kRemoveSlotWidth = kRemoveButtonSize + kSpacing;

signals:
    void addRequested();
    // After a line was added or removed.
    void rowsChanged();
    // Just before content is deleted, so its owner can drop its references.
    void rowRemoving(QWidget* content);

private:
    struct Line {
        QWidget* holder;
        QWidget* content;
        TapButton* remove;
    };
    void refreshRemoveButtons();

    Icon m_removeIcon;
    int m_minimumRows = 1;
    std::vector<Line> m_rows;
    QVBoxLayout* m_column;
    TapButton* m_add;
};

} // namespace orv
