#pragma once
// The colours tab: the product colours fifteen to a page with a debounced search, each with a
// swatch of its code, its edit and delete actions, and "Add Color".
#include "models/catalogue_models.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv::inventory {

class ColorsTab : public QWidget {
    Q_OBJECT
public:
    explicit ColorsTab(QWidget* parent = nullptr);
    ~ColorsTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    const std::vector<ApiColor>& shownColors() const { return m_list->rows(); }


    void setPage(std::int64_t page);
    void applySearch(const QString& text);
    void openDialog(std::optional<ApiColor> editing);
    QCoro::Task<> deleteColor(ApiColor color);

private:
    ListPage<ApiColorsResponse, ApiColor>* m_list;
};

} // namespace orv::inventory
