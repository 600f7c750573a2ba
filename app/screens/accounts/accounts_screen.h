#pragma once
// The accounting screen: the tab chosen by its section holder, under the tab's title.
#include "screens/sectioned_screen.h"

namespace orv::accounts {

class AccountsScreen : public SectionedScreen {
    Q_OBJECT
public:
    explicit AccountsScreen(QWidget* parent = nullptr);

    static const std::vector<SectionTab>& sectionTabs();

protected:
    QWidget* buildTab(const SectionTab& tab) override;
};

} // namespace orv::accounts
