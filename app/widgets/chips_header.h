#pragma once
// The head of a document list tab: the title over its count, the status chips, and the tab's
// buttons at the right (of which one shows at a time). It never holds the window wider than it
// is: where the row has no room for the chips, they move onto a line of their own under it. A
// list without chips passes none.
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orv {

class ChipsHeader : public QWidget {
    Q_OBJECT
public:
    ChipsHeader(const QString& title, QWidget* chips, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    // Appends a button at the right end of the row.
    void addButton(QWidget* button);
    bool chipsBeside() const { return m_beside; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChips();

    QWidget* m_chips;
    QLabel* m_title;
    QLabel* m_count;
    QVBoxLayout* m_titles;
    QHBoxLayout* m_row;
    QHBoxLayout* m_chipsRow;
    std::vector<QWidget*> m_buttons;
    bool m_beside = true;
};

} // namespace orv
