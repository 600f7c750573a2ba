#pragma once
// The reports screen: the tab chosen by its section holder, under the tab's title.
#include "screens/sectioned_screen.h"

namespace orv {

class ReportsScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();
};

} // namespace orv
