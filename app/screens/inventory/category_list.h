#pragma once
// The categories' rows, painted from a model with a thin rule between them, every row shown
// (the page scrolls, not the list): a green label square, the name in semi-bold over its
// description (wrapped, when there is one), and the edit and delete icons, tinted under the
// pointer. On the current row Return or Enter edits and Delete deletes.
#include "models/catalogue_models.h"
#include "widgets/row_list_view.h"

#include <vector>

namespace orv::inventory {

class CategoryRows;

class CategoryList : public RowListView {
    Q_OBJECT
public:
    enum Action { Edit, Delete };
    enum Role { IdRole = Qt::UserRole, DescriptionRole };

    explicit CategoryList(QWidget* parent = nullptr);

    void setCategories(std::vector<ApiCategory> categories);
    // Where a row's action icon is drawn, in viewport coordinates.
    QRect actionRect(int row, Action action) const;

signals:
    void actionRequested(int row, CategoryList::Action action);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The action icon at point, as row and action; row -1 for none.
    std::pair<int, Action> actionAt(const QPoint& point) const;

    CategoryRows* m_model;
    std::pair<int, Action> m_hovered{-1, Edit};
};

} // namespace orv::inventory
