// The settings screen: its six tabs, the Business side menu, and panels that exist only while
// they are shown.
#include "screens/placeholder_page.h"
#include "screens/settings/hardware_panel.h"
#include "screens/settings/printers_panel.h"
#include "screens/settings/settings_nav_button.h"
#include "settings_fixture.h"
#include "widgets/badge_chip.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace orv::test {
namespace {

// Adds nothing to the fixture but a suite name for the tests here.
class SettingsScreenTest : public SettingsTest {};

// Keeps the order of the buttons given, so comparing the result checks their order as well as
// their texts.
QStringList texts(const QList<QAbstractButton*>& buttons)
{
    QStringList out;
    for (auto* b : buttons)
        out << b->text();
    return out;
}

TEST_F(SettingsScreenTest, SixTabsAndTheBusinessMenuWithItsDesktopBadges)
{
    settings::SettingsScreen* s = shownScreen();
    EXPECT_EQ(s->title(), QStringLiteral("Settings"));
    EXPECT_EQ(texts(s->findChildren<QAbstractButton*>(QStringLiteral("settingsTab"))),
              (QStringList{"Business", "Receipts", "Invoices", "Payments", "Tax", "KRA / eTIMS"}));
    EXPECT_EQ(s->currentTab(), settings::SettingsScreen::Business);
    EXPECT_TRUE(tabButton(s, QStringLiteral("Business"))->isChecked());
    EXPECT_EQ(s->currentEntry(), settings::SettingsScreen::Organization);

    struct Entry {
        QString label;
        Icon icon;
        bool badge;
    };
    // Listed in menu order. The loop below compares by position, and the first entry is the one
    // checked at the start.
    const Entry expected[] = {
        {"Organization", Icon::Business, false}, {"ETIMS Settings", Icon::Receipt, false}, {"Hardware", Icon::Devices, true},
        {"Default Settings", Icon::Tune, false}, {"Printers", Icon::Print, true},
    };
    const auto entries = s->findChildren<settings::SettingsNavButton*>(QStringLiteral("settingsMenuEntry"));
    // Has to stop the test on a mismatch, because the loop indexes entries by the length of the
    // expected table.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].label.toStdString());
        EXPECT_EQ(entries[qsizetype(i)]->text(), expected[i].label);
        EXPECT_EQ(entries[qsizetype(i)]->glyph(), expected[i].icon);
        EXPECT_EQ(entries[qsizetype(i)]->isChecked(), i == 0);
        // The label, and its badge, fit the menu: nothing is elided.
        EXPECT_GE(entries[qsizetype(i)]->width(), entries[qsizetype(i)]->sizeHint().width());
        // Only the entries that carry a badge have one.
        auto* badge = entries[qsizetype(i)]->findChild<BadgeChip*>(QStringLiteral("desktopBadge"));
        // Covers both directions: a badge that is missing and a badge on an entry that should have
        // none.
        ASSERT_EQ(badge != nullptr, expected[i].badge);
        if (badge) {
            EXPECT_EQ(badge->label(), QStringLiteral("Desktop"));
            EXPECT_EQ(badge->variant(), BadgeVariant::blue);
            EXPECT_TRUE(badge->isVisible());
        }
    }
    auto* menu = s->findChild<QWidget*>(QStringLiteral("settingsSideMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 220);
    auto* caption = s->findChild<QLabel*>(QStringLiteral("settingsMenuCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("BUSINESS"));
}

// Each case first moves the side menu away from Organization, then clicks a tab. In the first case
// Printers is chosen, Payments is clicked and the entry is already back to Organization before
// Business is shown again. The last case clicks Business while it is the current tab, which must
// reset the menu too.
TEST_F(SettingsScreenTest, EveryTabClickBringsTheSideMenuBackToOrganization)
{
    settings::SettingsScreen* s = shownScreen();
    struct Case {
        const char* label;
        QString entry; // chosen before the tab clicks
        QString tab;   // clicked before "Business"
    };
    const Case cases[] = {
        {"Payments then Business", QStringLiteral("Printers"), QStringLiteral("Payments")},
        {"Tax then Business", QStringLiteral("Hardware"), QStringLiteral("Tax")},
        {"Business itself", QStringLiteral("Default Settings"), QStringLiteral("Business")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        click(menuButton(s, c.entry));
        // Makes sure the menu really moved; otherwise the checks after the tab click would hold
        // without any reset.
        ASSERT_NE(s->currentEntry(), settings::SettingsScreen::Organization);
        click(tabButton(s, c.tab));
        EXPECT_EQ(s->currentEntry(), settings::SettingsScreen::Organization);
        click(tabButton(s, QStringLiteral("Business")));
        EXPECT_EQ(s->currentTab(), settings::SettingsScreen::Business);
        EXPECT_EQ(s->currentEntry(), settings::SettingsScreen::Organization);
        // The buttons are checked apart from currentEntry(), so the mark in the menu cannot drift
        // from the screen's own state.
        EXPECT_TRUE(menuButton(s, QStringLiteral("Organization"))->isChecked());
        EXPECT_FALSE(menuButton(s, c.entry)->isChecked());
    }
}

// These tabs share one placeholder page whose heading is the tab's label with " coming soon"
// added, such as "Receipts coming soon". The KRA / eTIMS tab is not the ETIMS Settings entry of
// the Business menu.
TEST_F(SettingsScreenTest, ThreeTabsAreComingSoon)
{
    settings::SettingsScreen* s = shownScreen();
    for (const QString& tab : {QStringLiteral("Receipts"), QStringLiteral("Invoices"), QStringLiteral("KRA / eTIMS")}) {
        SCOPED_TRACE(tab.toStdString());
        click(tabButton(s, tab));
        EXPECT_TRUE(tabButton(s, tab)->isChecked());
        EXPECT_FALSE(tabButton(s, QStringLiteral("Business"))->isChecked());
        QWidget* page = s->currentPanel();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QStringLiteral("comingSoon"));
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("comingSoonHeading"))->text(), tab + QStringLiteral(" coming soon"));
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("comingSoonText"))->text(),
                  QStringLiteral("This section is under development."));
        // findChild also finds hidden widgets, so null means that the side menu does not exist on
        // this tab, not that it is merely out of sight.
        EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("settingsSideMenu")), nullptr);
    }
}

// Panels hold no state between visits, because a switch destroys the old one. A QPointer shows
// this: it turns null on destruction but would stay set for a panel that was only hidden.
TEST_F(SettingsScreenTest, PanelsAreBuiltAnewOnEverySwitch)
{
    settings::SettingsScreen* s = shownScreen();
    click(menuButton(s, QStringLiteral("Hardware")));
    QPointer<QWidget> first = s->currentPanel();
    EXPECT_EQ(panelClass(s), QStringLiteral("orv::settings::HardwarePanel"));
    click(menuButton(s, QStringLiteral("Printers")));
    EXPECT_EQ(panelClass(s), QStringLiteral("orv::settings::PrintersPanel"));
    EXPECT_TRUE(first.isNull()); // gone with the switch, not hidden
    click(menuButton(s, QStringLiteral("Hardware")));
    EXPECT_EQ(panelClass(s), QStringLiteral("orv::settings::HardwarePanel"));
    // Hidden children count here as well, so one and zero rule out leftovers from the earlier
    // visits.
    EXPECT_EQ(s->findChildren<settings::HardwarePanel*>().size(), 1);
    EXPECT_EQ(s->findChildren<settings::PrintersPanel*>().size(), 0);

    // A tab switch drops the whole Business body.
    QPointer<QWidget> hardware = s->currentPanel();
    click(tabButton(s, QStringLiteral("Receipts")));
    EXPECT_TRUE(hardware.isNull());
}

// The typed values live only in the panel's line edits. Leaving the panel discards them, and the
// new panel starts from its constants again.
TEST_F(SettingsScreenTest, HardwareEditsAreGoneAfterLeavingAndComingBack)
{
    settings::SettingsScreen* s = shownScreen();
    click(menuButton(s, QStringLiteral("Hardware")));
    // Looks the field up in the current panel on each call. A pointer kept across the two switches
    // would point to a destroyed widget.
    auto edit = [&](const char* name) { return s->currentPanel()->findChild<QLineEdit*>(QLatin1String(name)); };
    // Checked once, as the lines below use the result without a test of their own.
    ASSERT_NE(edit("printerAddress"), nullptr);
    edit("printerAddress")->setText(QStringLiteral("10.0.0.77"));
    edit("printerPort")->setText(QStringLiteral("9200"));

    click(menuButton(s, QStringLiteral("Printers")));
    click(menuButton(s, QStringLiteral("Hardware")));
    EXPECT_EQ(edit("printerAddress")->text(), settings::HardwarePanel::kExampleAddress);
    EXPECT_EQ(edit("printerPort")->text(), settings::HardwarePanel::kDefaultPort);
}

// Each visit to the Printers panel must ask the printing system once, with no list kept from the
// visit before. The call count shows the asking and the two printers show that the new answer is
// used.
TEST_F(SettingsScreenTest, ThePrinterListIsReadAgainOnReentry)
{
    // Set before the panel opens, since the fake copies this list when it answers.
    printing->printers = {{QStringLiteral("Receipt-80"), true}};
    settings::SettingsScreen* s = shownScreen();
    click(menuButton(s, QStringLiteral("Printers")));
    auto* panel = qobject_cast<settings::PrintersPanel*>(s->currentPanel());
    ASSERT_NE(panel, nullptr);
    // The fake answers some milliseconds later, so the panel is still loading right after the
    // click.
    ASSERT_TRUE(spinUntil([&] { return !panel->isLoading(); }));
    // Exactly one: showing the screen with its Organization panel has not asked for printers.
    EXPECT_EQ(printing->listCalls, 1);

    // A printer installed meanwhile shows on the next visit.
    printing->printers.push_back({QStringLiteral("Office Laser"), false});
    click(menuButton(s, QStringLiteral("Hardware")));
    click(menuButton(s, QStringLiteral("Printers")));
    // The earlier pointer belongs to a panel that the switch to Hardware destroyed, so it has to
    // be fetched again.
    panel = qobject_cast<settings::PrintersPanel*>(s->currentPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !panel->isLoading(); }));
    EXPECT_EQ(printing->listCalls, 2);
    // Counts what the panel holds, not what the fake offers.
    EXPECT_EQ(panel->printers().size(), 2u);
}

} // namespace
} // namespace orv::test
