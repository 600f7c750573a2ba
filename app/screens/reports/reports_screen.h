#pragma once
// The reports screen: the report chosen by its section holder, under the report's title.
#include "screens/sectioned_screen.h"

namespace orv::reports {

class ReportsScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::reports
