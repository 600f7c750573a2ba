#pragma once
// The inventory report of current stock (no period): the overview figures and every product of
// the reply in one table that paints only the rows on screen.
#include "screens/reports/report_page.h"

#include "models/reports_models.h"

namespace orv::reports {

// The report itself, as the panel shows it under its band.
QWidget* inventoryReportView(const ApiInventoryReport& report);

class InventoryReportPanel : public ReportPage {
    Q_OBJECT
public:
    explicit InventoryReportPanel(QWidget* parent = nullptr);
};

} // namespace orv::reports
