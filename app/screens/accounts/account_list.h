#pragma once
// The chart's page of accounts: collapsed cards painted from a model, 8 px apart, every card
// shown (the page scrolls, not the list). The one expanded card is a real AccountCard over its
// row, so its details, "Edit" and "Delete" keep their buttons, focus and names. A click on a
// collapsed card, or Return, Enter or Space on the current one, asks to toggle it.
#include "models/accounting_models.h"
#include "widgets/row_list_view.h"

#include <functional>
#include <optional>
#include <vector>

namespace orv::accounts {

class AccountCard;
class AccountRows;

struct AccountRow {
    ApiChartAccount account;
    std::optional<QString> parentName;
    bool expanded = false;
};

class AccountList : public RowListView {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole, ExpandedRole };
    using Action = std::function<void(const ApiChartAccount&)>;

    AccountList(Action onEdit, Action onDelete, QWidget* parent = nullptr);

    void setRows(std::vector<AccountRow> rows);
    const std::vector<AccountRow>& rows() const;
    // The expanded card, or null when every card is collapsed.
    AccountCard* expandedCard() const;

    static constexpr int kGap = 8;

signals:
    void toggleRequested(const QString& id);

private:
    AccountRows* m_model;
    Action m_onEdit;
    Action m_onDelete;
};

} // namespace orv::accounts
