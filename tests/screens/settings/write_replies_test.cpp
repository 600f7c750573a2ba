// Every settings form at the loopback server with a reply it cannot read: the organisation, its
// eTIMS identifiers and the default settings take a 2xx as saved and a 500 as a failure that keeps
// the form.
#include "screens/settings/default_settings_panel.h"
#include "screens/settings/org_form_panel.h"
#include "settings_fixture.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/list_state_view.h"

#include <QComboBox>
#include <QLineEdit>

namespace orv::test {
namespace {

// The reply text both organisation forms show for a 500. The default settings form has its own
// sentence for a failed save, so it is not compared with this one.
const QString kRefused = QStringLiteral("Request failed (500)");

// Each form is described as a WriteForm: a set of callbacks that open it, submit it, tell when it
// has settled, check either outcome and close it. The callbacks share nothing but the fixture, and
// those that run after opening look the panel up again through panel<P>() rather than hold a
// pointer, because close() deletes the screen underneath them.
class SettingsWriteRepliesTest : public WriteRepliesTest<SettingsTest> {
protected:
    void SetUp() override
    {
        WriteRepliesTest<SettingsTest>::SetUp();
        server.on("GET", "/customers", Reply::json(Json{{"customers", Json::array()}}));
        // An empty list here and a 404 for each single key both say that nothing is stored.
        // defaults() depends on that: its save is expected as a POST to the collection.
        server.on("GET", "/organization-settings", Reply::json(Json{{"data", Json::array()}}));
        server.onPrefix("GET", "/organization-settings/key/", Reply::json(Json{{"message", "Setting not found"}}, 404));
    }

    // The screen on a side entry, once its panel has loaded.
    template <class P>
    P* openEntry(const QString& entry)
    {
        settings::SettingsScreen* s = shownScreen();
        click(menuButton(s, entry));
        // A panel of another type makes the cast null. The function returns a value, so a fatal
        // ASSERT cannot be used here; the failure is recorded, the predicate below stays false
        // through its null check, and null goes back to the caller.
        auto* panel = qobject_cast<P*>(s->currentPanel());
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(spinUntil([&] { return panel && test::named<ListStateView>(panel, "listStateView")->state() != ListStateView::State::Loading; }));
        settle();
        return panel;
    }
    void close()
    {
        // A plain delete destroys the screen at once, where deleteLater() would wait for the event
        // loop.
        delete screen;
        settle();
    }
    template <class P>
    P* panel() const
    {
        // Null when there is no screen or when the current panel is of another type, so a form's
        // callbacks name the same panel type that its open step asked for.
        return screen ? qobject_cast<P*>(screen->currentPanel()) : nullptr;
    }
    static QLineEdit* edit(QWidget* panel, const char* name) { return panel->findChild<QLineEdit*>(QLatin1String(name)); }

    // The organisation form and the eTIMS form: the same panel, each with its own texts.
    WriteForm orgForm(bool etims)
    {
        // The eTIMS form writes to a path below the organisation, while the path in the last
        // braces is /organizations/me for both forms.
        WriteForm f{etims ? "eTIMS settings" : "organisation details", "PUT",
                    etims ? "/organizations/me/etims" : "/organizations/me", {"/organizations/me"}};
        // One field stands for the whole form: open types into it and expectKept reads it back.
        // The pointer is to a string literal, so the lambdas may copy it and use it after this
        // function has returned.
        const char* field = etims ? "etimsBranchId" : "orgName";
        f.open = [this, etims, field] {
            auto* p = openEntry<settings::OrgFormPanel>(etims ? QStringLiteral("ETIMS Settings") : QStringLiteral("Organization"));
            // The lambda returns void, so ASSERT_TRUE is allowed, but it leaves only this lambda.
            // It stops a null or unfilled panel from reaching the typing below.
            ASSERT_TRUE(p && p->isPopulated());
            edit(p, field)->setText(QStringLiteral("Duka Bora 01"));
        };
        f.submit = [this] { panel<settings::OrgFormPanel>()->save(); };
        f.settled = [this] { return !panel<settings::OrgFormPanel>()->isSaving(); };
        f.expectSaved = [this, etims] {
            settings::OrgFormPanel* p = panel<settings::OrgFormPanel>();
            // Both messages are checked in either outcome, so a form that showed success and
            // failure together would not pass.
            EXPECT_EQ(p->successMessage(),
                      std::optional<QString>(etims ? QStringLiteral("eTIMS settings saved.")
                                                   : QStringLiteral("Organization details saved.")));
            EXPECT_EQ(p->errorMessage(), std::nullopt);
        };
        f.expectKept = [this, field] {
            settings::OrgFormPanel* p = panel<settings::OrgFormPanel>();
            EXPECT_EQ(p->errorMessage(), std::optional<QString>(kRefused));
            EXPECT_EQ(p->successMessage(), std::nullopt);
            EXPECT_EQ(edit(p, field)->text(), QStringLiteral("Duka Bora 01"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // Nothing stored yet: the paper size is created.
    WriteForm defaults()
    {
        WriteForm f{"default settings", "POST", "/organization-settings", {"/organization-settings"}};
        f.open = [this] {
            auto* p = openEntry<settings::DefaultSettingsPanel>(QStringLiteral("Default Settings"));
            // openEntry() waits only for the list state to leave Loading; this panel has a second
            // condition to meet before a paper size is chosen.
            ASSERT_TRUE(spinUntil([p] { return p->isInitialised(); }));
            // Index 1 is what expectKept later looks for in the combo box after a refused save.
            p->choosePaper(1);
        };
        f.submit = [this] { panel<settings::DefaultSettingsPanel>()->save(); };
        f.settled = [this] { return !panel<settings::DefaultSettingsPanel>()->isSaving(); };
        f.expectSaved = [this] {
            settings::DefaultSettingsPanel* p = panel<settings::DefaultSettingsPanel>();
            EXPECT_EQ(p->successMessage(), std::optional<QString>(QStringLiteral("Default settings saved successfully.")));
            EXPECT_EQ(p->errorMessage(), std::nullopt);
        };
        f.expectKept = [this] {
            settings::DefaultSettingsPanel* p = panel<settings::DefaultSettingsPanel>();
            EXPECT_EQ(p->errorMessage(), std::optional<QString>(QStringLiteral("Some settings could not be saved. Please retry.")));
            EXPECT_EQ(p->successMessage(), std::nullopt);
            EXPECT_EQ(p->findChild<QComboBox*>(QStringLiteral("paperSizeCombo"))->currentIndex(), 1);
        };
        f.close = [this] { close(); };
        return f;
    }
};

} // namespace

TEST_F(SettingsWriteRepliesTest, EverySettingsFormJudgesAWriteByItsStatus)
{
    expectEveryReplyJudgedByStatus({orgForm(false), orgForm(true), defaults()});
}

} // namespace orv::test
