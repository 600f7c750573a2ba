#pragma once
// The sales documents screen: the tab chosen by its section holder, under the tab's title.
// Tabs not built yet show a placeholder.
#include "screens/sectioned_screen.h"

namespace orv::sales {

class SalesScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit SalesScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::sales
