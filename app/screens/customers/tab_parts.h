#pragma once
// The bands the customers tabs are built from: the white header with a title, a subtitle and an
// action; the search band with its clear button and counts line; and the list body (the table
// card above its pager) on the page ground.
#include "widgets/list_state_view.h"

#include <QLabel>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace orv {

class DocTable;
class Pager;
class TapButton;

namespace customers {

// The title label is named headingName, so a tab's heading can be found by name.
QWidget* headerBand(const QString& title, const QString& subtitle, QWidget* action, const QString& headingName,
                   QWidget* parent);
// filter, when given, stands right of the clear button.
QWidget* searchBand(QLineEdit* search, TapButton* clear, QLabel* counts, QWidget* parent, QWidget* filter = nullptr);
QWidget* tableWithPager(DocTable* table, Pager* pager);
QWidget* bodyArea(QWidget* content, QWidget* parent);

inline constexpr int kSearchWidth = 380;

// The loading step of a list's render, for the list of key. A new key waits behind the indicator
// with no counts; a reload of the key on screen keeps what is shown. False while loading: the
// render stops there. Otherwise key becomes the one on screen.
template <class Key>
bool settleLoading(bool loading, const Key& key, std::optional<Key>& shown, ListStateView* state, QLabel* counts)
{
    if (loading) {
        if (shown != key) {
            shown.reset();
            counts->clear();
            state->showLoading();
        }
        return false;
    }
    shown = key;
    return true;
}

} // namespace customers
} // namespace orv
