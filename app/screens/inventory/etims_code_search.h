#pragma once
// The product form's eTIMS classification code: a search field that asks the service 400 ms
// after the last edit, and under it the codes found (at most 180 px, scrolling beyond), the
// picked one in green with a check. Typing clears a pick at once, before any search runs. A pick
// fills the field with the code's label without counting as typing, and searches again with the
// empty query, so the box shows the first codes of the whole list.
#include "models/catalogue_models.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;

namespace orv {

class DebouncedSearchField;

namespace inventory {

class EtimsCodeSearch : public QWidget {
    Q_OBJECT
public:
    explicit EtimsCodeSearch(QWidget* parent = nullptr);
    ~EtimsCodeSearch() override;

    // Starts with a pick (an edited product's code) and the field's text, neither counting as typing.
    void start(const std::optional<QString>& pickedId, const QString& text);

    std::optional<QString> pickedId() const { return m_picked; }
    // The query the codes are fetched for (not the live text of the field).
    QString query() const { return m_query; }
    // The codes shown, in order; empty while the query loads or when it failed.
    const std::vector<ApiEtimsClassificationCode>& results() const { return m_results; }
    bool isSearchingShown() const;
    bool isResultBoxShown() const;
    // Picks the result in row, as a tap on it does.
    void pickRow(int row);

    static constexpr int kDelayMs = 400;
    static constexpr int kMaxBoxHeight = 180;
    static constexpr int kRowHeight = 38;

signals:
    void pickChanged();

private:
    void setQuery(const QString& query);
    void refresh();
    void fillBox();

    DebouncedSearchField* m_field;
    QListWidget* m_box;
    QLabel* m_searching;
    QString m_query;
    std::optional<QString> m_picked;
    std::vector<ApiEtimsClassificationCode> m_results;
    std::optional<Query<std::vector<ApiEtimsClassificationCode>>> m_codes;
    Subscription m_subscription;
};

} // namespace inventory
} // namespace orv
