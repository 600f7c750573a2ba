// The module screens: each follows its section holder, titles itself after the tab shown and
// falls back to its default tab under the module's title for a value that names no tab.
#include "app_test_env.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/customers/customers_screen.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/placeholder_page.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/sales_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/users/users_screen.h"
#include "widgets/badge_chip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace orv {
namespace {

// Runs the module screens against the shared AppState and checks what they show for a given
// section. screenCases() lists, for six screens, the section holder, a factory and the expected
// titles, and the first test walks that table. Sections are changed through the holder in
// appState(), not through the screen, so a passing check shows that the screen watches its holder.
// shownHeading() reads what the tab itself displays, separately from the title the screen reports.
// The later tests cover when a screen or tab is built and destroyed, and the users and settings
// screens, which are driven by a tab number or an entry index.
class ModuleScreensTest : public test::AppTestEnv {};

// One row of the table. The section and the screen are held as functions, so nothing is looked up
// or built until the test reaches that row. defaultSlug must also appear in titles, because the
// test looks up its title there without checking for a miss.
struct ScreenCase {
    const char* name;
    std::function<StateCell<QString>&()> section;
    std::function<SectionedScreen*()> build;
    std::vector<std::pair<QString, QString>> titles; // slug → title
    QString defaultSlug;
    QString moduleTitle;
};

std::vector<ScreenCase> screenCases()
{
    // The lambdas refer to this AppState object and not to a copy, so the rows are to be used
    // while that state is still the current one.
    auto& s = appState();
    return {
        {"inventory", [&]() -> StateCell<QString>& { return s.inventorySectionProvider; }, [] { return new inventory::InventoryScreen; },
         {{"products", "Products"}, {"categories", "Categories"}, {"colors", "Colors"}, {"stock", "Stock Management"},
          {"suppliers", "Suppliers"}, {"purchases", "Purchases"}, {"stock-movements", "Stock Movements"}},
         "products", "Inventory"},
        {"accounts", [&]() -> StateCell<QString>& { return s.accountsSectionProvider; }, [] { return new accounts::AccountsScreen; },
         {{"journal-entries", "Journal Entries"}, {"trial-balance", "Trial Balance"}, {"profit-loss", "Profit & Loss"},
          {"balance-sheet", "Balance Sheet"}, {"chart", "Chart of Accounts"}},
         "journal-entries", "Accounts"},
        {"expenses", [&]() -> StateCell<QString>& { return s.expensesSectionProvider; }, [] { return new expenses::ExpensesScreen; },
         {{"new", "New Expense"}, {"all", "All Expenses"}, {"reports", "Expense Reports"}, {"types", "Expense Types"}},
         "all", "Expenses"},
        {"reports", [&]() -> StateCell<QString>& { return s.reportsSectionProvider; }, [] { return new reports::ReportsScreen; },
         {{"sales", "Sales Report"}, {"inventory", "Inventory Report"}, {"financial", "Financial Report"},
          {"top-products", "Top Products"}},
         "sales", "Reports"},
        {"customers", [&]() -> StateCell<QString>& { return s.customersSectionProvider; }, [] { return new customers::CustomersScreen; },
         {{"customers", "Customers"}, {"add", "Add Customer"}, {"logins", "Customer Logins"}, {"orders", "Orders"}},
         "customers", "Customers"},
        {"sales", [&]() -> StateCell<QString>& { return s.salesSectionProvider; }, [] { return new sales::SalesScreen; },
         {{"make-sale", "Make Sale"}, {"invoices", "Invoices"}, {"credit-notes", "Credit Notes"},
          {"quotations", "Quotations"}, {"delivery-notes", "Delivery Notes"}},
         "invoices", "Sales"},
    };
}

QString shownHeading(const SectionedScreen& screen)
{
    // A placeholder page knows its heading, so it is asked first. The other branches rely on
    // object names or accessible names.
    if (auto* page = qobject_cast<PlaceholderPage*>(screen.currentTab()))
        return page->heading();
    // Built tabs head themselves with their title.
    if (QWidget* tab = screen.currentTab())
        if (auto* heading = tab->findChild<QLabel*>(tab->objectName().replace(QStringLiteral("Tab"), QStringLiteral("Heading"))))
            return heading->text();
    // Tabs without a heading of their own (the top bar's title names them) carry it as their name.
    if (QWidget* tab = screen.currentTab())
        return tab->accessibleName();
    // Reached when the screen has no current tab, so a comparison with a real title fails instead
    // of dereferencing null.
    return QString();
}

TEST_F(ModuleScreensTest, EachSlugShowsItsTabAndTitle)
{
    // The rows are checked one after another with one screen alive at a time, and SCOPED_TRACE
    // adds the row's name to any failure inside the loop.
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SectionedScreen> screen(c.build());
        for (const auto& [slug, title] : c.titles) {
            // The title and slug are read straight after set(), with no settle() between, so the
            // screen has to follow its holder synchronously.
            c.section().set(slug);
            EXPECT_EQ(screen->title(), title) << slug.toStdString();
            EXPECT_EQ(screen->currentSlug(), slug);
        }
        // An unknown slug separates the title from the tab. For expenses the title becomes
        // "Expenses" and the slug "all", while the tab on show is still headed "All Expenses".
        c.section().set(QStringLiteral("no-such-tab"));
        EXPECT_EQ(screen->title(), c.moduleTitle);
        EXPECT_EQ(screen->currentSlug(), c.defaultSlug);
        const QString defaultTitle =
            std::find_if(c.titles.begin(), c.titles.end(), [&](const auto& t) { return t.first == c.defaultSlug; })->second;
        EXPECT_EQ(shownHeading(*screen), defaultTitle);
        // Puts the holder back on a valid slug while the screen is still alive, so the row does
        // not end with the unknown value in the shared state.
        c.section().set(c.defaultSlug);
    }
}

TEST_F(ModuleScreensTest, ScreenBuiltLaterShowsTheSectionAlreadyChosen)
{
    // Set before the screen exists, so the constructor has to read the holder's present value;
    // waiting for the next change would leave the default "All Expenses" showing.
    appState().expensesSectionProvider.set(QStringLiteral("types"));
    expenses::ExpensesScreen screen;
    EXPECT_EQ(screen.title(), QStringLiteral("Expense Types"));
    EXPECT_EQ(shownHeading(screen), QStringLiteral("Expense Types"));
}

TEST_F(ModuleScreensTest, ChangingTheSectionDiscardsTheTabLeft)
{
    inventory::InventoryScreen screen;
    // A QPointer turns null when its widget is destroyed, which tells a discarded tab from one
    // that is merely hidden.
    QPointer<QWidget> products = screen.currentTab();
    appState().inventorySectionProvider.set(QStringLiteral("colors"));
    settle();
    EXPECT_EQ(products, nullptr);
    ASSERT_NE(screen.currentTab(), nullptr);
    EXPECT_EQ(shownHeading(screen), QStringLiteral("Colors"));
}

TEST_F(ModuleScreensTest, DestroyedScreenStopsWatching)
{
    auto& section = appState().customersSectionProvider;
    // The check after the block means something only if nobody was watching beforehand, so this is
    // asserted first.
    ASSERT_FALSE(section.hasWatchers());
    {
        customers::CustomersScreen screen;
        EXPECT_TRUE(section.hasWatchers());
    }
    EXPECT_FALSE(section.hasWatchers());
    section.set(QStringLiteral("orders")); // must not reach the gone screen
    EXPECT_EQ(section.get(), QStringLiteral("orders"));
}

TEST_F(ModuleScreensTest, UsersScreenTabs)
{
    // Tab 1 is the account tab. The values 0, 2 and -1 are all titled "Users", so a number outside
    // the known tabs falls back without an error.
    const std::pair<int, QString> cases[] = {{1, "My Account"}, {0, "Users"}, {2, "Users"}, {-1, "Users"}};
    for (const auto& [tab, title] : cases) {
        users::UsersScreen screen(tab);
        EXPECT_EQ(screen.tabTitle(), title) << tab;
        EXPECT_EQ(screen.title(), QStringLiteral("Users"));
    }
}

TEST_F(ModuleScreensTest, SettingsSideMenuWithItsDesktopMarks)
{
    settings::SettingsScreen screen;
    EXPECT_EQ(screen.title(), QStringLiteral("Settings"));
    EXPECT_EQ(screen.currentEntry(), 0);

    QStringList labels;
    QStringList marked;
    // The two lists are filled in the order findChildren returns the buttons and compared as whole
    // lists, so a missing, extra or reordered entry fails.
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>(QStringLiteral("settingsMenuEntry"))) {
        labels << button->text();
        if (button->findChild<BadgeChip*>(QStringLiteral("desktopBadge")))
            marked << button->text();
    }
    EXPECT_EQ(labels, (QStringList{"Organization", "ETIMS Settings", "Hardware", "Default Settings", "Printers"}));
    EXPECT_EQ(marked, (QStringList{"Hardware", "Printers"}));

    // Each entry's panel is built when the entry is chosen.
    screen.showEntry(2);
    ASSERT_NE(screen.currentPanel(), nullptr);
    // metaObject() is virtual, so this compares the class name of the actual panel, namespace
    // included. Index 2 is "Hardware" and index 4 "Printers" in the label list above.
    EXPECT_STREQ(screen.currentPanel()->metaObject()->className(), "orv::settings::HardwarePanel");
    screen.showEntry(4);
    EXPECT_STREQ(screen.currentPanel()->metaObject()->className(), "orv::settings::PrintersPanel");
}

} // namespace
} // namespace orv
