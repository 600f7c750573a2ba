#pragma once
// The sales report over the chosen period: the overview figures, payment methods with their
// share of total sales, sales by date and the best sellers.
#include "screens/reports/report_page.h"

namespace orv::reports {

class SalesReportPanel : public ReportPage {
    Q_OBJECT
public:
    explicit SalesReportPanel(QWidget* parent = nullptr);
};

} // namespace orv::reports
