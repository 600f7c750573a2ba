#pragma once
// The expense summary: a period's expenses summed by type, largest first, each with a bar
// against the largest. The period opens on the month to date. Every page of the period is read
// (up to a cap), page 1 first, since only it tells how many there are.
#include "models/accounting_models.h"
#include "screens/expenses/expense_rules.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace orv {

class DateField;
class ElidedText;
class FormBanner;
class ProportionBar;
class TextButton;

namespace expenses {

class ExpenseReportsTab : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseReportsTab(QWidget* parent = nullptr);
    ~ExpenseReportsTab() override;

    QString fromDay() const { return m_fromDay; }
    QString toDay() const { return m_toDay; }
    void setFromDate(const QString& day);
    void setToDate(const QString& day);
    void reset();

    enum class View { Loading, Failed, Empty, Summary };
    View view() const { return m_view; }
    // The pages of the period watched now.
    int pagesRead() const { return int(m_pages.size()); }

    const std::vector<TypeTotal>& groups() const { return m_groups; }
    // One per group, in the order shown.
    ProportionBar* bar(int group) const;
    QString groupName(int group) const;
    QString groupTotal(int group) const;

    static constexpr int kBarAnimationMs = 500;

private:
    struct PageWatch {
        Query<ApiExpensesResponse> query;
        Subscription watch;
    };
    struct GroupRow {
        QWidget* box = nullptr;
        ElidedText* name = nullptr;
        QLabel* total = nullptr;
        ProportionBar* bar = nullptr;
    };

    void watch();
    void addPage();
    void refresh();
    void showView(View view);
    void showSummary(const std::vector<ApiExpense>& expenses, std::int64_t count, bool capped);

    QString m_fromDay;
    QString m_toDay;
    View m_view = View::Loading;
    std::vector<PageWatch> m_pages;
    std::vector<TypeTotal> m_groups;
    std::vector<GroupRow> m_rows;

    DateField* m_from = nullptr;
    DateField* m_to = nullptr;
    TextButton* m_reset = nullptr;
    QWidget* m_loading = nullptr;
    FormBanner* m_failure = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_capped = nullptr;
    QVBoxLayout* m_groupColumn = nullptr;
};

} // namespace expenses
} // namespace orv
