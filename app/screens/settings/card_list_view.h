#pragma once
// The body of the read-only settings lists (tax categories, payment methods): while the query
// loads a spinner, on failure its text with "Retry", else the title, its line and either the
// empty sentence or a scrolling column of cards, with a details pane at the right while a record
// is chosen.
#include "theme/icons.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class ListStateView;

struct DetailRow {
    QString caption;
    QString value;
};

// One clickable record of a list: a white card, light green with a green edge while chosen.
class SettingsCard : public QFrame {
    Q_OBJECT
public:
    SettingsCard(bool selected, std::function<void()> onClick, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    // The card's row: kept tight, so names keep their room beside the details pane in a narrow window.
    static QHBoxLayout* rowLayout(SettingsCard* card);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate();

    bool m_selected;
    std::function<void()> m_onClick;
};

class CardListView : public QWidget {
    Q_OBJECT
public:
    CardListView(const QString& title, const QString& line, QWidget* parent = nullptr);

    ListStateView* states() const { return m_states; }

    void showLoading();
    void showError(const QString& text);
    // The cards in order (taken over), or the empty sentence for none.
    void showCards(const std::vector<QWidget*>& cards, const QString& emptySentence);
    // The details pane with its rows; no rows hides it.
    void showDetails(const std::vector<DetailRow>& rows);

    QWidget* detailsPane() const { return m_details; }
    // The empty sentence shown under the title, or empty.
    QString emptySentence() const;

    static constexpr int kDetailsWidth = 320;

signals:
    void retryRequested();
    void detailsClosed();

private:
    void clearColumn(QVBoxLayout* column);

    ListStateView* m_states;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QVBoxLayout* m_cards;
    QFrame* m_details;
    QVBoxLayout* m_detailRows;
};

// The 40-pixel rounded square at the head of a card: a short text (a tax code) or an icon on a
// tinted ground.
class TintedSquare : public QWidget {
    Q_OBJECT
public:
    TintedSquare(const QString& text, Icon icon, const QColor& ground, const QColor& ink, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QColor ground() const { return m_ground; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    Icon m_icon;
    QColor m_ground;
    QColor m_ink;
};

// One row of a details pane: the caption in small green bold letters above the value.
QWidget* detailRow(const QString& caption, const QString& value, QWidget* parent = nullptr);

} // namespace orv
