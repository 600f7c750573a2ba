// End to end against the stand-in service: a default customer, payment method and paper size
// chosen in the settings are saved, and the till then pre-selects them.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_screen.h"
#include "screens/settings/default_pickers.h"
#include "screens/settings/default_settings_panel.h"
#include "screens/settings/settings_screen.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace orv::test {
namespace {

// Runs the whole app against its own service object. The stored() helper looks behind the app into
// the service's data, so a test can tell a saved setting from one that is merely shown on the
// panel.
class DefaultSettingsEndToEnd : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    // Walks the organisation's settings and returns the text of the first one with this key. A
    // setting without a text gives an empty string, while a key that was never saved gives
    // nullopt, so the two cases stay distinct.
    std::optional<std::string> stored(const std::string& key) const
    {
        for (const auto& s : service.data().orgSettings)
            if (s.value("key", "") == key)
                return s.value("value_text", "");
        return std::nullopt;
    }
    StandInService service;
};

TEST_F(DefaultSettingsEndToEnd, SavedDefaultsArePreselectedAtTheTill)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    router.go(QStringLiteral("/settings"));
    auto* screen = qobject_cast<settings::SettingsScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/settings"))));
    ASSERT_NE(screen, nullptr);
    screen->showEntry(settings::SettingsScreen::DefaultSettings);
    auto* panel = qobject_cast<settings::DefaultSettingsPanel*>(screen->currentPanel());
    ASSERT_NE(panel, nullptr);
    // The panel loads its data after it is shown; the choices below are made only when that is
    // finished.
    ASSERT_TRUE(spinUntil([&] { return panel->isInitialised(); }));

    // The customer through its picker, searched by name.
    panel->openCustomerPicker();
    // The panel does not hand out the dialog, so it is found as the overlay now open over the root
    // window.
    auto* customers = qobject_cast<settings::CustomerPickerDialog*>(OverlayDialog::openOver(&root));
    ASSERT_NE(customers, nullptr);
    QTest::keyClicks(test::named<QLineEdit>(customers, "pickerSearch"), QStringLiteral("grace"));
    // The query takes effect some time after the typing. Waiting for it makes sure the titles read
    // next belong to this search and not to the list before it.
    ASSERT_TRUE(spinUntil([&] { return customers->appliedQuery() == QStringLiteral("grace"); }));
    // Exactly one match is required, which makes pick(0) below unambiguous.
    ASSERT_EQ(customers->rowTitles(), QStringList{QStringLiteral("Grace Njeri")});
    shoot(root, QStringLiteral("default_settings_customer_picker"));
    customers->pick(0);
    // Lets events queued by the pick run before the next picker opens, since that one is also
    // looked up as the overlay over the same window.
    QCoreApplication::processEvents();

    panel->openMethodPicker();
    auto* methods = qobject_cast<settings::PaymentPickerDialog*>(OverlayDialog::openOver(&root));
    ASSERT_NE(methods, nullptr);
    QTest::keyClicks(test::named<QLineEdit>(methods, "pickerSearch"), QStringLiteral("mpesa"));
    // No wait here, unlike the customer picker: the filtered rows are expected as soon as the keys
    // are sent.
    ASSERT_EQ(methods->rowTitles().size(), 1);
    methods->pick(0);
    QCoreApplication::processEvents();
    // Index 1 is the choice that must be stored as "80mm" further down.
    panel->choosePaper(1);
    // The method is optional, and reading its id on the next line needs it to be set.
    ASSERT_TRUE(panel->choices().method);
    // The id is taken from the panel instead of being written out, then compared with both the
    // stored setting and the till.
    const QString methodId = panel->choices().method->id;

    panel->save();
    // Saving ends on success and on failure alike, so the message checked next is what tells them
    // apart.
    ASSERT_TRUE(spinUntil([&] { return !panel->isSaving(); }));
    EXPECT_EQ(panel->successMessage(), QStringLiteral("Default settings saved successfully."));
    shoot(root, QStringLiteral("default_settings_saved"));
    // The helper returns an optional, so a key that was not saved fails the comparison instead of
    // breaking the test.
    EXPECT_EQ(stored("default_customer_id"), "cus_002");
    EXPECT_EQ(stored("default_payment_method_id"), methodId.toStdString());
    EXPECT_EQ(stored("paper_size"), "80mm");

    router.go(QStringLiteral("/pos"));
    auto* pos = qobject_cast<pos::PosScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/pos"))));
    ASSERT_NE(pos, nullptr);
    pos::CartPanel* cart = pos->cartPanel();
    // Customer and payment method are awaited in one condition, as they need not arrive together.
    // The customer is checked for presence before its id is read.
    ASSERT_TRUE(spinUntil([&] {
        const auto c = cart->customerInEffect();
        return c && c->id == QStringLiteral("cus_002") && cart->paymentMethodIdInEffect() == methodId;
    }));
    EXPECT_EQ(test::named<QComboBox>(cart, "customerPicker")->currentText(), QStringLiteral("Grace Njeri"));
}

} // namespace
} // namespace orv::test
