#pragma once
// The financial report over the chosen period: two rows of figures, revenue by payment method
// in the order the server gave and daily revenue.
#include "screens/reports/report_page.h"

namespace orv::reports {

class FinancialReportPanel : public ReportPage {
    Q_OBJECT
public:
    explicit FinancialReportPanel(QWidget* parent = nullptr);
};

} // namespace orv::reports
