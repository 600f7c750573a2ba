#pragma once
// The categories tab: every product category in one unpaged list, in the server's order, each
// with its edit and delete actions, and "Add Category". A failed fetch shows its text alone;
// the list is fetched again when the tab is shown again or after a write.
#include "models/catalogue_models.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

class ListStateView;

namespace inventory {

class CategoryList;

class CategoriesTab : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesTab(QWidget* parent = nullptr);
    ~CategoriesTab() override;

    const std::vector<ApiCategory>& shownCategories() const { return m_rows; }

    void showCategoryDialog(std::optional<ApiCategory> editing);
    QCoro::Task<> deleteCategory(ApiCategory category);

private:
    void refresh();

    std::vector<ApiCategory> m_rows;
    ListStateView* m_body;
    CategoryList* m_list;
    Query<std::vector<ApiCategory>> m_query;
    Subscription m_subscription;
};

} // namespace inventory
} // namespace orv
