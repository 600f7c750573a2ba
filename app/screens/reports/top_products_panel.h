#pragma once
// The top-products report over the chosen period (the top 20): the figures, the ranking and the
// category breakdown with each category's share of revenue.
#include "screens/reports/report_page.h"

namespace orv::reports {

class TopProductsPanel : public ReportPage {
    Q_OBJECT
public:
    explicit TopProductsPanel(QWidget* parent = nullptr);
};

} // namespace orv::reports
