#pragma once
// End-to-end inventory tests: the stand-in service behind the client, and a way to one tab.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/inventory/inventory_screen.h"
#include "shell/branch_stack.h"
#include "support/ui_fixture.h"

namespace orv::test {

class InventoryStandInTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Goes to the inventory screen at `section` and gives its current tab, or null when the
    // screen is missing or the tab is of another kind.
    template <class Tab>
    Tab* showSection(OrvantaErpApp& root, const char* section)
    {
        appState().inventorySectionProvider.set(QString::fromUtf8(section));
        root.router().go(QStringLiteral("/inventory"));
        auto* screen = qobject_cast<inventory::InventoryScreen*>(
            root.router().branches()->branch(Router::branchOf(QStringLiteral("/inventory"))));
        if (!screen)
            return nullptr;
        settle();
        return qobject_cast<Tab*>(screen->currentTab());
    }

    StandInService service;
};

} // namespace orv::test
