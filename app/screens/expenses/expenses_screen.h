#pragma once
// The expenses screen: the tab chosen by its section holder, under the tab's title.
#include "screens/sectioned_screen.h"

namespace orv::expenses {

class ExpensesScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit ExpensesScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::expenses
