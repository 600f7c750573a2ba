#pragma once
// The three statements, each on a StatementPage: the trial balance and the balance sheet as of
// a day (today at first), profit and loss over a range (the 1st of this month to today). A new
// day fetches at once; the retry of a failure fetches the whole family again.
#include "models/accounting_models.h"
#include "screens/accounts/statement_parts.h"
#include "state/query.h"
#include "state/subscription.h"

#include <optional>

namespace orv::accounts {

class TrialBalanceTab : public StatementPage {
    Q_OBJECT
public:
    explicit TrialBalanceTab(QWidget* parent = nullptr);
    QString asOf() const { return m_asOf; }

private:
    void watch();
    void refresh();
    QString m_asOf;
    std::optional<Query<ApiTrialBalance>> m_query;
    Subscription m_watch;
};

class ProfitAndLossTab : public StatementPage {
    Q_OBJECT
public:
    explicit ProfitAndLossTab(QWidget* parent = nullptr);
    QString startDate() const { return m_start; }
    QString endDate() const { return m_end; }

private:
    void watch();
    void refresh();
    QString m_start;
    QString m_end;
    std::optional<Query<ApiProfitAndLoss>> m_query;
    Subscription m_watch;
};

class BalanceSheetTab : public StatementPage {
    Q_OBJECT
public:
    explicit BalanceSheetTab(QWidget* parent = nullptr);
    QString asOf() const { return m_asOf; }

private:
    void watch();
    void refresh();
    QString m_asOf;
    std::optional<Query<ApiBalanceSheet>> m_query;
    Subscription m_watch;
};

} // namespace orv::accounts
