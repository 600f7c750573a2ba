// End to end against the stand-in service, through the accessible tree a screen reader or an
// automation tool reads: every control that shows on the sign-in screen, the dashboard, the point
// of sale and a list and a form of each module has a name, and the forms open by pressing their
// buttons through that tree.
#include "stand_in_service.h"

#include "core/formatting.h"
#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "support/accessible_tree.h"
#include "support/ui_fixture.h"
#include "widgets/spinner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace orv::test {
namespace {

class AccessibleNamesTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Waits until nothing under root shows a spinner (the screen's queries have answered).
    static void settleScreen(QWidget& root)
    {
        QDeadlineTimer deadline(5000);
        QTest::qWait(50);
        while (!deadline.hasExpired()) {
            bool loading = false;
            for (Spinner* spinner : root.findChildren<Spinner*>())
                loading = loading || spinner->isVisible();
            if (!loading)
                break;
            QTest::qWait(20);
        }
        QTest::qWait(50);
    }

    static void expectAllNamed(QWidget& root, const QString& screen)
    {
        settleScreen(root);
        const QStringList nameless = namelessControls(&root);
        EXPECT_TRUE(nameless.isEmpty()) << screen.toStdString() << ": " << nameless.size()
                                        << " control(s) without a name:\n  "
                                        << nameless.join(QStringLiteral("\n  ")).toStdString();
    }

    // Presses the button of that name through the tree; false, with the failure reported, when
    // none shows.
    static bool press(QWidget& root, const QString& name)
    {
        QAccessibleInterface* button = findAccessible(&root, QAccessible::Button, name);
        if (!button) {
            ADD_FAILURE() << "no button \"" << name.toStdString() << "\" in the tree";
            return false;
        }
        EXPECT_TRUE(pressAccessible(button)) << name.toStdString();
        // A pressed button's click is animated for a moment before it lands.
        QTest::qWait(200);
        return true;
    }

    QString milkName() const
    {
        for (const auto& p : service.data().products)
            if (p["sku"] == "MLK-500")
                return QString::fromStdString(p["name"].get<std::string>());
        return {};
    }

    StandInService service;
};

TEST_F(AccessibleNamesTest, EveryShowingControlOfEveryScreenHasAName)
{
    OrvantaErpApp root;
    root.resize(1280, 720);
    root.show();
    expectAllNamed(root, QStringLiteral("sign-in"));
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    expectAllNamed(root, QStringLiteral("dashboard"));

    router.go(QStringLiteral("/pos"));
    expectAllNamed(root, QStringLiteral("point of sale"));
    // A line in the cart brings its steppers and its remove button.
    QAccessibleInterface* tile = findAccessible(&root, QAccessible::Button, milkName() + QStringLiteral(", "), true);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pressAccessible(tile));
    expectAllNamed(root, QStringLiteral("point of sale with a line in the cart"));

    struct Visit {
        const char* path;
        StateCell<QString>* section;
        const char* slug;
        const char* opens; // the button that opens the form, pressed through the tree
    };
    AppState& state = appState();
    // Every tab of every module, and the forms that open over a list.
    const Visit visits[] = {
        {"/sales", &state.salesSectionProvider, "make-sale", nullptr},
        {"/sales", &state.salesSectionProvider, "invoices", nullptr},
        {"/sales", &state.salesSectionProvider, "credit-notes", nullptr},
        {"/sales", &state.salesSectionProvider, "quotations", nullptr},
        {"/sales", &state.salesSectionProvider, "delivery-notes", nullptr},
        {"/inventory", &state.inventorySectionProvider, "products", nullptr},
        {"/inventory", &state.inventorySectionProvider, "products", "Add Product"},
        {"/inventory", &state.inventorySectionProvider, "categories", nullptr},
        {"/inventory", &state.inventorySectionProvider, "colors", nullptr},
        {"/inventory", &state.inventorySectionProvider, "stock", nullptr},
        {"/inventory", &state.inventorySectionProvider, "suppliers", nullptr},
        {"/inventory", &state.inventorySectionProvider, "purchases", nullptr},
        {"/inventory", &state.inventorySectionProvider, "stock-movements", nullptr},
        {"/customers", &state.customersSectionProvider, "customers", nullptr},
        {"/customers", &state.customersSectionProvider, "add", nullptr},
        {"/customers", &state.customersSectionProvider, "logins", nullptr},
        {"/customers", &state.customersSectionProvider, "orders", nullptr},
        {"/expenses", &state.expensesSectionProvider, "new", nullptr},
        {"/expenses", &state.expensesSectionProvider, "all", nullptr},
        {"/expenses", &state.expensesSectionProvider, "reports", nullptr},
        {"/expenses", &state.expensesSectionProvider, "types", nullptr},
        {"/accounts", &state.accountsSectionProvider, "journal-entries", nullptr},
        {"/accounts", &state.accountsSectionProvider, "journal-entries", "New Entry"},
        {"/accounts", &state.accountsSectionProvider, "trial-balance", nullptr},
        {"/accounts", &state.accountsSectionProvider, "profit-loss", nullptr},
        {"/accounts", &state.accountsSectionProvider, "balance-sheet", nullptr},
        {"/accounts", &state.accountsSectionProvider, "chart", nullptr},
        {"/reports", &state.reportsSectionProvider, "sales", nullptr},
        {"/reports", &state.reportsSectionProvider, "inventory", nullptr},
        {"/reports", &state.reportsSectionProvider, "financial", nullptr},
        {"/reports", &state.reportsSectionProvider, "top-products", nullptr},
        {"/users", nullptr, "", nullptr},
        {"/users?tab=1", nullptr, "", nullptr},
        {"/inbox", nullptr, "", nullptr},
        {"/settings", nullptr, "", nullptr},
    };
    for (const Visit& visit : visits) {
        const QString where = QString::fromUtf8(visit.path) + QLatin1Char(' ') + QString::fromUtf8(visit.slug) +
                              (visit.opens ? QStringLiteral(" form") : QString());
        SCOPED_TRACE(where.toStdString());
        router.go(QStringLiteral("/"));
        if (visit.section)
            visit.section->set(QString::fromUtf8(visit.slug));
        router.go(QString::fromUtf8(visit.path));
        if (visit.opens) {
            settleScreen(root);
            if (!press(root, QString::fromUtf8(visit.opens)))
                continue;
        }
        expectAllNamed(root, where);
    }

    // The settings' side menu and tabs are pages a press of their tab opens.
    router.go(QStringLiteral("/settings"));
    for (const char* entry : {"Receipts", "Payments", "Tax", "KRA / eTIMS", "Business", "ETIMS Settings", "Hardware",
                              "Default Settings", "Printers"}) {
        SCOPED_TRACE(entry);
        QAccessibleInterface* tab = findAccessible(&root, QAccessible::PageTab, QString::fromUtf8(entry));
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(pressAccessible(tab));
        EXPECT_TRUE(tab->state().checked);
        expectAllNamed(root, QStringLiteral("/settings ") + QString::fromUtf8(entry));
    }
}

// The tabs of the users screen switch their page when pressed through their accessible action,
// as a click does, not only check themselves.
TEST_F(AccessibleNamesTest, ATabPressedThroughTheTreeShowsItsPage)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    root.router().go(QStringLiteral("/users"));
    settleScreen(root);
    ASSERT_EQ(findAccessible(&root, QAccessible::EditableText, QStringLiteral("Current Password")), nullptr);
    QAccessibleInterface* mine = findAccessible(&root, QAccessible::PageTab, QStringLiteral("My Account"));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(pressAccessible(mine));
    EXPECT_TRUE(spinUntil([&] {
        return findAccessible(&root, QAccessible::EditableText, QStringLiteral("Current Password")) != nullptr;
    }));
    EXPECT_TRUE(mine->isValid() && mine->state().checked);
    QAccessibleInterface* users = findAccessible(&root, QAccessible::PageTab, QStringLiteral("Users"));
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->state().checked);
    ASSERT_TRUE(pressAccessible(users));
    EXPECT_TRUE(spinUntil([&] {
        return findAccessible(&root, QAccessible::EditableText, QStringLiteral("Current Password")) == nullptr;
    }));
    EXPECT_TRUE(users->state().checked);
}

// A user who reaches the client only through the accessibility bus signs in with the fields found
// by their names, opens the till from the sidebar, picks a product tile, tenders cash and completes
// the sale: every step a text typed through the editable-text interface or a press action.
TEST_F(AccessibleNamesTest, SignInAndRingUpASaleThroughTheTreeAlone)
{
    std::string milkName;
    double milkPrice = 0;
    for (const auto& p : service.data().products)
        if (p["sku"] == "MLK-500") {
            milkName = p["name"].get<std::string>();
            milkPrice = p["selling_price"].get<double>();
        }
    ASSERT_FALSE(milkName.empty());

    OrvantaErpApp root;
    root.resize(1280, 720);
    root.show();
    QApplication::setActiveWindow(&root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    ASSERT_TRUE(typeAccessible(findAccessible(&root, QAccessible::EditableText, QStringLiteral("Email Address")),
                               QString::fromStdString(kEmail)));
    ASSERT_TRUE(typeAccessible(findAccessible(&root, QAccessible::EditableText, QStringLiteral("Password")),
                               QString::fromStdString(kPassword)));
    ASSERT_TRUE(press(root, QStringLiteral("Sign In")));
    Router& router = root.router();
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/"); }));

    ASSERT_TRUE(press(root, QStringLiteral("POS")));
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/pos"); }));
    const QString tileName = QString::fromStdString(milkName) + QStringLiteral(", ");
    QAccessibleInterface* tile = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        tile = findAccessible(&root, QAccessible::Button, tileName, true);
        return tile != nullptr;
    }));
    // The tile says its price and stock with its name.
    EXPECT_TRUE(tile->text(QAccessible::Name).startsWith(tileName + format::money(milkPrice) + QStringLiteral(", ")))
        << tile->text(QAccessible::Name).toStdString();
    ASSERT_TRUE(pressAccessible(tile));
    // Cash is the till's first payment method; the picker shows it once the methods are in.
    ASSERT_TRUE(
        spinUntil([&] { return findAccessible(&root, QAccessible::ComboBox, QStringLiteral("Cash")) != nullptr; }));
    ASSERT_TRUE(typeAccessible(findAccessible(&root, QAccessible::EditableText, QStringLiteral("Amount Tendered (Ksh)")),
                               QStringLiteral("500")));

    const std::size_t salesBefore = service.data().sales.size();
    const long long saleNumber = service.data().nextSaleNumber;
    QAccessibleInterface* complete = findAccessible(&root, QAccessible::Button, QStringLiteral("Complete Sale"), true);
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(pressAccessible(complete));
    ASSERT_TRUE(spinUntil([&] { return service.data().sales.size() == salesBefore + 1; }, std::chrono::seconds(15)));
    const auto& sale = service.data().sales.back();
    EXPECT_EQ(sale["sale_number"].get<long long>(), saleNumber);
    EXPECT_DOUBLE_EQ(sale["amount_tendered"].get<double>(), 500.0);
    ASSERT_EQ(sale["items"].size(), 1u);
    // The outcome is read from the tree as well.
    EXPECT_TRUE(spinUntil([&] {
        return findAccessible(&root, QAccessible::StaticText,
                              QStringLiteral("Sale #%1 recorded successfully.").arg(saleNumber)) != nullptr;
    }));
}

} // namespace
} // namespace orv::test
