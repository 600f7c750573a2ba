#pragma once
// The body of the read-only settings lists (tax categories, payment methods): while the query
// loads a spinner, on failure its text with "Retry", else the title, its line and either the
// empty sentence or a scrolling list of painted cards, with a details pane at the right while a
// record is chosen.
#include "theme/icons.h"
#include "widgets/badge_chip.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace orv {

class ListStateView;
class RowListView;

namespace settings {

class SettingsCardModel;

struct DetailRow {
    QString caption;
    QString value;
};

// One record of a card list as painted: a white card, light green with a green edge while
// chosen, holding a 40-pixel tinted square (a short text such as a tax code, or an icon), the
// name, an optional grey line, an optional chip and a chevron.
struct SettingsCardRow {
    QString id;
    QString name;
    QString line;
    QString squareText; // empty: the icon
    Icon squareIcon = Icon::Blank;
    QColor squareGround;
    QColor squareInk;
    QString chip; // empty: none
    BadgeVariant chipVariant = BadgeVariant::neutral;
    bool selected = false;
};

class CardListView : public QWidget {
    Q_OBJECT
public:
    // What the list's model gives besides the name (Qt::DisplayRole).
    enum Role {
        IdRole = Qt::UserRole,
        LineRole,
        ChipRole,
        ChipVariantRole, // int of BadgeVariant
        SquareTextRole,
        SquareGroundRole,
        SelectedRole,
    };

    CardListView(const QString& title, const QString& line, QWidget* parent = nullptr);


    void showLoading();
    void showError(const QString& text);
    // The cards in order, or the empty sentence for none. The list keeps its model and scroll.
    void showCards(const std::vector<SettingsCardRow>& cards, const QString& emptySentence);
    // The details pane with its rows; no rows hides it.
    void showDetails(const std::vector<DetailRow>& rows);

    // The empty sentence shown under the title, or empty.
    QString emptySentence() const;

    static constexpr int kDetailsWidth = 320;
    static constexpr int kCardHeight = 66;
    static constexpr int kCardGap = 8;

signals:
    void retryRequested();
    void detailsClosed();
    void cardActivated(int row);

private:
    void clearColumn(QVBoxLayout* column);

    ListStateView* m_states;
    QLabel* m_empty;
    RowListView* m_list;
    SettingsCardModel* m_model;
    QFrame* m_details;
    QVBoxLayout* m_detailRows;
};

// One row of a details pane: the caption in small green bold letters above the value.
QWidget* detailRow(const QString& caption, const QString& value, QWidget* parent = nullptr);

} // namespace settings
} // namespace orv
