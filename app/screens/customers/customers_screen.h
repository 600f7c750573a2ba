#pragma once
// The customers screen: the tab chosen by its section holder, under the tab's title. The list,
// the add form, the logins and the online orders each have their tab.
#include "screens/sectioned_screen.h"

namespace orv::customers {

class CustomersScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit CustomersScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::customers
