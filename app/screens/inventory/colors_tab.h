#pragma once
// The colours tab: the product colours fifteen to a page with a debounced search, each with a
// swatch of its code, its edit and delete actions, and "Add Color".
#include "models/catalogue_models.h"
#include "widgets/paged_list.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

class DocTable;
class ListStateView;
class Pager;
class SearchStrip;

class ColorsTab : public QWidget {
    Q_OBJECT
public:
    explicit ColorsTab(QWidget* parent = nullptr);
    ~ColorsTab() override;

    std::int64_t page() const { return m_paged.page(); }
    QString appliedSearch() const { return m_paged.search(); }
    const std::vector<ApiColor>& shownColors() const { return m_paged.rows(); }

    SearchStrip* strip() const { return m_strip; }
    ListStateView* body() const { return m_body; }
    DocTable* table() const { return m_table; }
    Pager* pager() const { return m_pager; }

    void setPage(std::int64_t page);
    void applySearch(const QString& text);
    void openDialog(std::optional<ApiColor> editing);
    QCoro::Task<> deleteColor(ApiColor color);

    enum Action { Edit = 0, Delete = 1 };
    static constexpr int kActionsColumn = 3;

private:
    PagedList<ApiColorsResponse, ApiColor> m_paged;
    SearchStrip* m_strip;
    ListStateView* m_body;
    DocTable* m_table;
    Pager* m_pager;
};

} // namespace orv
