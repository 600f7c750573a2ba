#pragma once
// The customers screen: the tab chosen by its section holder, under the tab's title.
#include "screens/sectioned_screen.h"

namespace orv {

class CustomersScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit CustomersScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();
};

} // namespace orv
