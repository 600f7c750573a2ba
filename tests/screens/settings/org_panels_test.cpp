// The organisation and eTIMS forms: the one-time fill, what their saves send as the loopback
// server receives it, their banners, and a save that ends after its panel was closed.
#include "screens/settings/etims_panel.h"
#include "screens/settings/org_details_panel.h"
#include "settings_fixture.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "theme/icons.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace orv::test {
namespace {

using namespace std::chrono_literals;

// The test server gets a successful PUT reply for both forms before each test, so a test registers
// a route again only where it wants another answer. The usual path is openEntry() to reach a
// loaded form, direct edits of its fields, pressSave(), a wait on isSaving(), then checks on
// puts() and bannerText().
class OrgPanelsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        server.on("PUT", "/organizations/me", Reply::json(Json{{"id", "org-1"}}));
        server.on("PUT", "/organizations/me/etims", Reply::json(Json{{"id", "org-1"}}));
    }

    // The screen on a side entry, once its form is filled (or has failed).
    settings::OrgFormPanel* openEntry(const QString& entry)
    {
        // An existing screen is reused, so several calls within one test move between the entries
        // of the same screen. A new one is built when there is none yet or the test has deleted
        // it.
        settings::SettingsScreen* s = screen ? screen.data() : shownScreen();
        // The click is left out only if Organization is wanted and already current. Coming back
        // from ETIMS Settings, the current entry differs, so the menu button is clicked.
        if (s->currentEntry() != settings::SettingsScreen::Organization || entry != QStringLiteral("Organization"))
            click(menuButton(s, entry));
        auto* panel = qobject_cast<settings::OrgFormPanel*>(s->currentPanel());
        // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_NE(panel, nullptr);
        // Waits for the end of Loading, not for Content, so that a failed load also ends the wait.
        // LoadFailuresRetryOnTheOrganisationFormOnly depends on this.
        EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(panel, "listStateView")->state() != ListStateView::State::Loading; }));
        settle();
        return panel;
    }
    static QLineEdit* edit(QWidget* panel, const char* name) { return panel->findChild<QLineEdit*>(QLatin1String(name)); }
    static QPlainTextEdit* address(QWidget* panel) { return panel->findChild<QPlainTextEdit*>(QStringLiteral("orgAddress")); }
    static QWidget* saveButton(QWidget* panel) { return panel->findChild<QWidget*>(QStringLiteral("saveButton")); }
    // Gives the text of the first banner of this kind, or an empty string when the panel has none.
    // Tests compare with QString() to state that no such message is shown.
    static QString bannerText(QWidget* panel, FormBanner::Kind kind)
    {
        for (FormBanner* b : panel->findChildren<FormBanner*>())
            if (b->kind() == kind)
                return b->text();
        return {};
    }
    // Goes through a real mouse click, so the button must be reachable. It does not wait for the
    // reply: with a delayed reply the save is still running on return, and callers wait on
    // isSaving() themselves.
    void pressSave(QWidget* panel)
    {
        QTest::mouseClick(saveButton(panel), Qt::LeftButton);
        settle();
    }
    // Keeps only the PUT requests, in the order the server recorded them. The GETs of loads and
    // reloads are left out, so the size of the result counts the saves that were really sent.
    std::vector<RecordedRequest> puts() const
    {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.method == "PUT")
                out.push_back(r);
        return out;
    }
};

TEST_F(OrgPanelsTest, TheOrganisationFormFillsOncePhoneFromPhone)
{
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    EXPECT_TRUE(panel->isPopulated());
    EXPECT_EQ(edit(panel, "orgName")->text(), QStringLiteral("Duka Ltd"));
    EXPECT_EQ(edit(panel, "orgName")->cursorPosition(), 0); // shows from the start in a narrow field
    EXPECT_EQ(edit(panel, "orgContactPerson")->text(), QStringLiteral("Amina Otieno"));
    EXPECT_EQ(edit(panel, "orgEmail")->text(), QStringLiteral("info@duka.co.ke"));
    EXPECT_EQ(edit(panel, "orgPhone")->text(), QStringLiteral("+254 712 000 111")); // the reply has "phone" only
    EXPECT_EQ(address(panel)->toPlainText(), QStringLiteral("Moi Avenue 12, Nairobi"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("formTitle"))->text(), QStringLiteral("Organization Details"));

    // A refresh after typing does not overwrite the form.
    edit(panel, "orgName")->setText(QStringLiteral("Duka Bora"));
    Json renamed = organization();
    renamed["name"] = "Renamed Elsewhere";
    // The server's answer is changed before the invalidation, so the next read is certain to bring
    // a different name from the one the form was filled with.
    server.on("GET", "/organizations/me", Reply::json(renamed));
    appState().orgDetailsProvider.invalidate();
    // Both conditions matter: the new name must have arrived and no load may be running. Without
    // this wait the last check could pass simply because the refresh had not come in yet.
    ASSERT_TRUE(spinUntil([] {
        const auto* org = appState().orgDetailsProvider.get().valueOrNull();
        return org && org->name == QStringLiteral("Renamed Elsewhere") && !appState().orgDetailsProvider.get().isLoading();
    }));
    settle();
    EXPECT_EQ(edit(panel, "orgName")->text(), QStringLiteral("Duka Bora"));
}

// Leaving an entry drops its panel, and coming back builds a new one filled from the loaded
// organisation. The pointer is therefore taken again from openEntry(); the first one must not be
// used after the switch.
TEST_F(OrgPanelsTest, ATypedNameIsGoneAfterEtimsSettingsAndBack)
{
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    edit(panel, "orgName")->setText(QStringLiteral("Typed But Not Saved"));
    openEntry(QStringLiteral("ETIMS Settings"));
    panel = openEntry(QStringLiteral("Organization"));
    EXPECT_EQ(edit(panel, "orgName")->text(), QStringLiteral("Duka Ltd"));
}

TEST_F(OrgPanelsTest, SavingSendsTheTrimmedFormAndShowsTheGreenBanner)
{
    // The delay holds the save open long enough to observe the busy state and to try a second save
    // meanwhile.
    server.on("PUT", "/organizations/me", Reply::json(Json{{"id", "org-1"}}).after(300ms));
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    edit(panel, "orgName")->setText(QStringLiteral("  Duka Bora Ltd  "));
    edit(panel, "orgEmail")->clear();
    address(panel)->setPlainText(QStringLiteral(" Kimathi Street 3 "));

    pressSave(panel);
    // A spinner in place of the button while it runs; a second press does nothing.
    auto* slot = panel->findChild<BusySlot*>();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(panel->isSaving());
    EXPECT_FALSE(saveButton(panel)->isVisible());
    // Called directly because the hidden button cannot be clicked. The single PUT counted below
    // shows that this call was dropped.
    panel->save();
    ASSERT_TRUE(spinUntil([&] { return !panel->isSaving(); }));
    EXPECT_TRUE(saveButton(panel)->isVisible());

    const auto sent = puts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/organizations/me");
    // The body is compared as text, so the order of the keys counts too. The name and address lose
    // their outer spaces, the cleared email is sent as an empty string instead of being left out,
    // and the phone goes out as "phone_number" although it was read from "phone".
    EXPECT_EQ(sent[0].body, R"({"name":"Duka Bora Ltd","email":"","phone_number":"+254 712 000 111",)"
                            R"("address":"Kimathi Street 3","contact_person":"Amina Otieno"})");
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QStringLiteral("Organization details saved."));
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Error), QString());
    // The fields keep what was typed, spaces included.
    EXPECT_EQ(edit(panel, "orgName")->text(), QStringLiteral("  Duka Bora Ltd  "));
}

// A name made of spaces counts as blank: the three spaces typed here are refused by the form
// itself, before any request is made.
TEST_F(OrgPanelsTest, ABlankNameIsRefusedAndNothingIsSent)
{
    // A window too short for the whole form: the user scrolls down to the button.
    window.resize(1280, 420);
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    // The screen is given the reduced window's size explicitly, so that the form no longer fits
    // and gets a scroll range.
    screen->setGeometry(window.rect());
    settle();
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Guards the precondition: if nothing could be scrolled, the banner would be in view anyway
    // and the last check would prove nothing.
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);

    edit(panel, "orgName")->setText(QStringLiteral("   "));
    pressSave(panel);
    // The absence of a request cannot be waited for, so a fixed pause gives one that was sent by
    // mistake time to reach the server.
    spinFor(100ms);
    EXPECT_TRUE(puts().empty());
    EXPECT_FALSE(panel->isSaving());
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Error), QStringLiteral("Organization name is required."));
    // The banner is scrolled into view.
    FormBanner* banner = panel->findChild<FormBanner*>();
    ASSERT_NE(banner, nullptr);
    // visibleRegion() is clipped by the scroll area's viewport, whereas isVisible() stays true for
    // a widget that is merely scrolled out of sight.
    EXPECT_FALSE(banner->visibleRegion().isEmpty());
}

// A message in the server's reply is shown word for word on both forms. When no reply comes at all
// there is no such message, and each form falls back to its own general text.
TEST_F(OrgPanelsTest, SaveFailuresShowTheirTextInTheRedBanner)
{
    struct Case {
        const char* label;
        QString entry;
        bool refused; // no server at all
        QString expected;
    };
    const Case cases[] = {
        {"server message, organisation", "Organization", false, "Email is already in use"},
        {"server message, eTIMS", "ETIMS Settings", false, "Email is already in use"},
        {"refused connection, organisation", "Organization", true, "Failed to save changes."},
        {"refused connection, eTIMS", "ETIMS Settings", true, "Failed to save settings."},
    };
    server.on("PUT", "/organizations/me", Reply::json(Json{{"message", "Email is already in use"}}, 422));
    server.on("PUT", "/organizations/me/etims", Reply::json(Json{{"message", "Email is already in use"}}, 422));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A refused row leaves the base URL on a closed port. It is put back here because the next
        // row, such as the fourth after the third, must first load its form from the live server.
        ApiConfig::setBaseUrlForTesting(server.baseUrl());
        // Forces openEntry() to build a new screen, so no banner of the previous row can satisfy
        // this row's checks.
        delete screen;
        settle();
        settings::OrgFormPanel* panel = openEntry(c.entry);
        ASSERT_TRUE(panel->isPopulated());
        // The address is changed only after the form has loaded, so the save is the request that
        // fails and not the load.
        if (c.refused) {
            int closedPort = 0;
            {
                // This server exists only to be given a port. It is destroyed at the end of the
                // block, which leaves a port number where nothing listens.
                TestServer gone;
                closedPort = gone.port();
            }
            ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
        }
        pressSave(panel);
        ASSERT_TRUE(spinUntil([&] { return !panel->isSaving(); }));
        EXPECT_EQ(bannerText(panel, FormBanner::Kind::Error), c.expected);
        EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QString());
        EXPECT_TRUE(saveButton(panel)->isVisible()); // the user can save again
    }
}

// Unlike the organisation's name, the three eTIMS fields may be blank. Clearing them sends empty
// strings under all three keys, which lets a user remove values stored earlier.
TEST_F(OrgPanelsTest, TheEtimsFormSendsItsThreeFieldsEvenEmpty)
{
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("ETIMS Settings"));
    EXPECT_EQ(edit(panel, "etimsPin")->text(), QStringLiteral("P051234567X"));
    EXPECT_EQ(edit(panel, "etimsBranchId")->text(), QStringLiteral("00"));
    EXPECT_EQ(edit(panel, "etimsDeviceSerial")->text(), QStringLiteral("KRACU0100001"));
    EXPECT_EQ(edit(panel, "etimsPin")->placeholderText(), QStringLiteral("e.g. P000000000X"));
    for (const char* name : {"etimsPin", "etimsBranchId", "etimsDeviceSerial"})
        edit(panel, name)->clear();
    pressSave(panel);
    ASSERT_TRUE(spinUntil([&] { return !panel->isSaving(); }));
    const auto sent = puts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/organizations/me/etims");
    EXPECT_EQ(sent[0].body, R"({"pin":"","etims_branch_id":"","etims_device_serial_number":""})");
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QStringLiteral("eTIMS settings saved."));
}

// Both forms meet the same 503 reply and show its message state, but only the organisation form
// offers the icon and the retry button.
TEST_F(OrgPanelsTest, LoadFailuresRetryOnTheOrganisationFormOnly)
{
    server.on("GET", "/organizations/me", Reply::json(Json{{"message", "Organisation service down"}}, 503));
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("ETIMS Settings"));
    EXPECT_EQ(test::named<ListStateView>(panel, "listStateView")->state(), ListStateView::State::Error);
    EXPECT_EQ(test::named<ListStateView>(panel, "listStateView")->message(), QStringLiteral("Organisation service down"));
    // The failure text alone: no icon, no button.
    EXPECT_FALSE(test::named<ListStateView>(panel, "listStateView")->retryButton()->isVisible());
    EXPECT_FALSE(test::named<IconLabel>(test::named<ListStateView>(panel, "listStateView"), "listFailureIcon")->isVisible());

    panel = openEntry(QStringLiteral("Organization"));
    EXPECT_EQ(test::named<ListStateView>(panel, "listStateView")->state(), ListStateView::State::Error);
    // Fatal on purpose, since the recovery below clicks this button.
    ASSERT_TRUE(test::named<ListStateView>(panel, "listStateView")->retryButton()->isVisible());
    EXPECT_TRUE(test::named<IconLabel>(test::named<ListStateView>(panel, "listStateView"), "listFailureIcon")->isVisible());
    EXPECT_EQ(test::named<IconLabel>(test::named<ListStateView>(panel, "listStateView"), "listFailureIcon")->glyph(), Icon::CloudOff);
    // The good reply is in place before the click, so the retry itself is what brings the form to
    // Content.
    server.on("GET", "/organizations/me", Reply::json(organization()));
    QTest::mouseClick(test::named<ListStateView>(panel, "listStateView")->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return test::named<ListStateView>(panel, "listStateView")->state() == ListStateView::State::Content; }));
    EXPECT_EQ(edit(panel, "orgName")->text(), QStringLiteral("Duka Ltd"));
}

TEST_F(OrgPanelsTest, ASaveEndingAfterTheUserMovedOnReportsInTheMessageBar)
{
    // The delay leaves time to close the panel while its request is still on the way.
    server.on("PUT", "/organizations/me", Reply::json(Json{{"message", "Email is already in use"}}, 422).after(300ms));
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    pressSave(panel);
    ASSERT_TRUE(panel->isSaving());
    // A QPointer becomes null when its object is destroyed, so the check below shows that the
    // panel was deleted and not just hidden.
    QPointer<settings::OrgFormPanel> gone(panel);
    openEntry(QStringLiteral("ETIMS Settings"));
    EXPECT_TRUE(gone.isNull());

    ASSERT_TRUE(spinUntil([&] { return MessageBar::current(&window) != nullptr; }));
    MessageBar* bar = MessageBar::current(&window);
    EXPECT_EQ(bar->text(), QStringLiteral("Email is already in use"));
    EXPECT_EQ(bar->kind(), MessageKind::Error);
    EXPECT_EQ(bar->durationMs(), 4000);
    // The new panel is untouched.
    auto* etims = qobject_cast<settings::OrgFormPanel*>(screen->currentPanel());
    EXPECT_EQ(bannerText(etims, FormBanner::Kind::Error), QString());
}

TEST_F(OrgPanelsTest, ASaveSucceedingAfterTheUserMovedOnConfirmsInTheMessageBarAndReloads)
{
    int gets = 0;
    server.on("GET", "/organizations/me", [&](const RecordedRequest&) {
        ++gets;
        return Reply::json(organization());
    });
    server.on("PUT", "/organizations/me", Reply::json(Json{{"id", "org-1"}}).after(300ms));
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("Organization"));
    // Taken after the form has loaded, so that the first read is not counted as the reload that
    // follows the save.
    const int loadsBefore = gets;
    pressSave(panel);
    ASSERT_TRUE(panel->isSaving());
    openEntry(QStringLiteral("ETIMS Settings"));

    ASSERT_TRUE(spinUntil([&] { return MessageBar::current(&window) != nullptr; }));
    MessageBar* bar = MessageBar::current(&window);
    EXPECT_EQ(bar->text(), QStringLiteral("Organization details saved."));
    EXPECT_EQ(bar->kind(), MessageKind::Confirm);
    // The organisation is read again although its form is gone.
    EXPECT_TRUE(spinUntil([&] { return gets > loadsBefore; }));
    auto* etims = qobject_cast<settings::OrgFormPanel*>(screen->currentPanel());
    EXPECT_EQ(bannerText(etims, FormBanner::Kind::Success), QString());
}

TEST_F(OrgPanelsTest, AfterASaveTheOtherFormShowsTheSavedValues)
{
    Json org = organization();
    // The two handlers share org and so act as a small stateful server: what the PUT stores is
    // what later GETs return.
    server.on("GET", "/organizations/me", [&](const RecordedRequest&) { return Reply::json(org); });
    server.on("PUT", "/organizations/me/etims", [&](const RecordedRequest& r) {
        const Json body = r.json();
        // Copies just the three keys this form sends. The typed " P000111222Z " arrives without
        // its outer spaces and is stored as "P000111222Z".
        for (const char* key : {"pin", "etims_branch_id", "etims_device_serial_number"})
            org[key] = body[key];
        return Reply::json(org);
    });
    settings::OrgFormPanel* panel = openEntry(QStringLiteral("ETIMS Settings"));
    edit(panel, "etimsPin")->setText(QStringLiteral(" P000111222Z "));
    pressSave(panel);
    ASSERT_TRUE(spinUntil([&] { return panel->successMessage().has_value(); }));
    // The success message alone is not enough: the provider must also hold the new PIN, because
    // the form opened next is filled from it.
    ASSERT_TRUE(spinUntil([] {
        const auto* o = appState().orgDetailsProvider.get().valueOrNull();
        return o && o->pin == QStringLiteral("P000111222Z");
    }));
    // A form fills once, so the saved values are checked on a newly built one. The success banner
    // belonged to the old panel and must not come back with the new one.
    openEntry(QStringLiteral("Organization"));
    panel = openEntry(QStringLiteral("ETIMS Settings"));
    EXPECT_EQ(edit(panel, "etimsPin")->text(), QStringLiteral("P000111222Z"));
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QString());
}

} // namespace
} // namespace orv::test
