#pragma once
// The inventory and purchasing screen: the tab chosen by its section holder, under the tab's title.
#include "screens/sectioned_screen.h"

namespace orv::inventory {

class InventoryScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit InventoryScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::inventory
