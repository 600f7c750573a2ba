#pragma once
// The strip at the head of a paged list tab: the debounced search field (taking the free width),
// the list's count and the compact add button (none without a label), on a pale ground. A search is applied as typed
// (never trimmed) once the typing pauses; the clear action, shown only while a search is
// applied, empties the field and applies the empty search at once, cancelling a pending one.
// The pending search dies with the strip.
#include "widgets/tap_button.h"

#include <QWidget>

#include <optional>

class QAction;
class QLabel;

namespace orv {

class DebouncedSearchField;
class PrimaryButton;

class SearchStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 350;

    SearchStrip(const QString& hint, const QString& addLabel, TapButton::Callback onAdd, int delayMs = kDelayMs,
                QWidget* parent = nullptr);

    // The search in force, as the list's query uses it; shows the clear action while not empty.
    void setAppliedSearch(const QString& text);
    QString appliedSearch() const { return m_applied; }
    // The count beside the field; nothing takes its place without one.
    void setCount(const std::optional<QString>& text);
    std::optional<QString> count() const;

    DebouncedSearchField* field() const { return m_field; }
    QLabel* countLabel() const { return m_count; }
    PrimaryButton* addButton() const { return m_add; } // null for a read-only list

    // Puts a control of the list's own (a filter) between the search field and the count.
    void addTool(QWidget* tool);

    // Empties the field and applies the empty search at once.
    void clear();

signals:
    // The search to apply (the list then goes back to its first page).
    void searchApplied(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DebouncedSearchField* m_field;
    QAction* m_clear;
    QLabel* m_count;
    PrimaryButton* m_add = nullptr;
    QString m_applied;
};

} // namespace orv
