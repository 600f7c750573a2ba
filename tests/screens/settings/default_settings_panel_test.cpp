// The default-settings panel: the one-time fill, the pickers, Save waiting for the pick-lists,
// and what a save sends and shows, against the loopback server.
#include "screens/settings/default_pickers.h"
#include "screens/settings/default_settings_panel.h"
#include "settings_fixture.h"
#include "support/find_named.h"
#include "widgets/debounced_search_field.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/text_button.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace orv::test {
namespace {

using namespace std::chrono_literals;

// Opens the default-settings panel from the settings menu and checks what it shows, when it may
// save and which requests a save sends. The stored settings must be put in place before the panel
// opens, or before a retry, since it fills from what it fetches then. openAndFill waits until the
// panel has filled; tests that begin with a failing reply use openPanel alone. saveAndWait empties
// the request log before it presses Save, so writes() afterwards lists that save only. The last
// test skips the panel and opens the pickers directly over the window.
class DefaultSettingsPanelTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        server.on("GET", "/customers", Reply::json(Json{{"customers", customers()}}));
        setStored(Json::array());
        // A lookup of a single key finds nothing by default. A save that has no id for a setting
        // then has to create it.
        server.onPrefix("GET", "/organization-settings/key/", Reply::json(Json{{"message", "Setting not found"}}, 404));
        // The reply is built from the request, so each created setting gets an id of its own:
        // posting paper_size returns new_paper_size.
        server.on("POST", "/organization-settings", [](const RecordedRequest& r) {
            const Json body = r.json();
            return Reply::json(Json{{"id", "new_" + body["key"].get<std::string>()}, {"key", body["key"]}}, 201);
        });
        // Registered by prefix so that an update or a delete of whichever id a test stores
        // succeeds. Tests that need a refusal register the same prefix again with a 500.
        server.onPrefix("PUT", "/organization-settings/", Reply::json(Json{{"ok", true}}));
        server.onPrefix("DELETE", "/organization-settings/", Reply::json(Json{{"message", "Deleted"}}));
    }

    // One customer has an email, one a phone and one neither, which lets the tests tell the search
    // fields and card subtitles apart. The order matters: tests use customers()[0] and pick(2).
    static Json customers()
    {
        return Json::array({Json{{"id", "cus_1"}, {"name", "Wanjiku Mwangi"}, {"email", "wanjiku@mail.ke"}},
                            Json{{"id", "cus_2"}, {"name", "Kamau Otieno"}, {"phone", "0733 444 555"}},
                            Json{{"id", "cus_3"}, {"name", "Achieng Traders"}}});
    }
    // Registering the path again replaces its reply for later requests. This is how a test swaps a
    // failing answer for a good one before it clicks retry.
    void setStored(Json settings) { server.on("GET", "/organization-settings", Reply::json(Json{{"data", std::move(settings)}})); }

    settings::DefaultSettingsPanel* openPanel()
    {
        settings::SettingsScreen* s = shownScreen();
        click(menuButton(s, QStringLiteral("Default Settings")));
        auto* panel = qobject_cast<settings::DefaultSettingsPanel*>(s->currentPanel());
        // An expectation, because gtest's fatal assertions can be used only in functions that
        // return void, and this one returns the panel.
        EXPECT_NE(panel, nullptr);
        // Waits only for the end of loading. The error state ends it too, which the test of a
        // settings failure relies on.
        EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(panel, "listStateView")->state() != ListStateView::State::Loading; }));
        settle();
        return panel;
    }
    // Hands the panel back through the reference and returns a bool, so a test can stop with
    // ASSERT_TRUE before it uses a panel that did not open or fill.
    bool openAndFill(settings::DefaultSettingsPanel*& panel)
    {
        panel = openPanel();
        return panel && spinUntil([&] { return panel->isInitialised(); });
    }
    static settings::PickerField* field(QWidget* panel, const char* name) { return panel->findChild<settings::PickerField*>(QLatin1String(name)); }
    // Takes the first banner of that kind and gives an empty string when there is none, so
    // comparing with an empty string checks that no such message is there. Visibility is not
    // considered.
    static QString bannerText(QWidget* panel, FormBanner::Kind kind)
    {
        for (FormBanner* b : panel->findChildren<FormBanner*>())
            if (b->kind() == kind)
                return b->text();
        return {};
    }
    // Despite the name it also lists GETs below /organization-settings/, so the key lookup that
    // precedes a create is seen. Only the GET of the whole list is left out. A body is appended
    // after a space when there is one.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> out;
        for (const RecordedRequest& r : server.requests())
            if (r.path.rfind("/organization-settings/", 0) == 0 || (r.path == "/organization-settings" && r.method != "GET"))
                out.push_back(r.method + " " + r.path + (r.body.empty() ? "" : " " + r.body));
        // Sorting makes the comparison independent of the order in which the requests arrived.
        // Expected lists must be sorted as well: DELETE, GET, POST, PUT.
        std::sort(out.begin(), out.end());
        return out;
    }
    void saveAndWait(settings::DefaultSettingsPanel* panel)
    {
        server.clearRequests();
        QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("saveButton")), Qt::LeftButton);
        // Saving must have begun by the time the click returns. Without this check the wait below
        // would pass at once when the click did nothing.
        ASSERT_TRUE(panel->isSaving());
        ASSERT_TRUE(spinUntil([&] { return !panel->isSaving(); }));
        settle();
    }
};

// With nothing stored the paper size falls back to the first entry, A4. Saving looks the key up,
// gets the 404 and creates it. Customer and method were never chosen, so they cause no request.
TEST_F(DefaultSettingsPanelTest, NothingStoredShowsHintsAndASaveCreatesThePaperSize)
{
    settings::DefaultSettingsPanel* panel = nullptr;
    ASSERT_TRUE(openAndFill(panel));
    EXPECT_TRUE(field(panel, "customerPickerField")->showsHint());
    EXPECT_EQ(field(panel, "customerPickerField")->shownText(), QStringLiteral("Select customer\u2026"));
    EXPECT_EQ(field(panel, "methodPickerField")->shownText(), QStringLiteral("Select payment method\u2026"));
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("paperSizeCombo"))->currentIndex(), 0);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("paperSizeCurrent"))->text(), QStringLiteral("Current: A4"));

    saveAndWait(panel);
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QStringLiteral("Default settings saved successfully."));
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "GET /organization-settings/key/paper_size",
                            R"(POST /organization-settings {"key":"paper_size","data_type":"text","value_text":"A4"})"}));
}

TEST_F(DefaultSettingsPanelTest, TheFirstOfTwoCustomerSettingsIsShownChangedAndUsedByTheTill)
{
    // Two settings share the customer key. The first, set_a, must win in the panel and in the
    // till, and the save must leave set_b alone.
    setStored(Json::array({Json{{"id", "set_a"}, {"key", "default_customer_id"}, {"value_text", "cus_2"}},
                           Json{{"id", "set_b"}, {"key", "default_customer_id"}, {"value_text", "cus_3"}},
                           Json{{"id", "set_p"}, {"key", "paper_size"}, {"value_text", "Legal"}}}));
    // Subscribed before the panel opens, so the default customer is being watched as the till
    // would watch it while the panel is in use.
    Subscription till = appState().defaultCustomerProvider.subscribe([] {});
    settings::DefaultSettingsPanel* panel = nullptr;
    ASSERT_TRUE(openAndFill(panel));
    EXPECT_EQ(field(panel, "customerPickerField")->shownText(), QStringLiteral("Kamau Otieno"));
    auto* card = panel->findChild<QWidget*>(QStringLiteral("customerSelectedCard"));
    ASSERT_NE(card, nullptr);
    // cus_2 has no email, so the card shows the phone number under the name.
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("selectedCardSubtitle"))->text(), QStringLiteral("0733 444 555"));
    ASSERT_TRUE(spinUntil([] { return appState().defaultCustomerProvider.get().has_value(); }));
    EXPECT_EQ(appState().defaultCustomerProvider.get()->id, QStringLiteral("cus_2"));
    // An unknown paper size selects no entry and is written back as it is.
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("paperSizeCombo"))->currentIndex(), -1);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("paperSizeCurrent"))->text(), QStringLiteral("Current: Legal"));

    saveAndWait(panel);
    // Both ids are known from the stored list, so each setting is updated in place with no key
    // lookup before it.
    EXPECT_EQ(writes(), (std::vector<std::string>{R"(PUT /organization-settings/set_a {"value_text":"cus_2"})",
                                                  R"(PUT /organization-settings/set_p {"value_text":"Legal"})"}));
}

TEST_F(DefaultSettingsPanelTest, SaveWaitsForThePickListsAndRetryRecovers)
{
    server.on("GET", "/customers", Reply::json(Json{{"message", "Customers are unavailable"}}, 500));
    settings::DefaultSettingsPanel* panel = openPanel();
    // openPanel waits for the panel's list view only. The customer list fails on its own, so its
    // error is awaited here before the Save state is checked.
    ASSERT_TRUE(spinUntil([] { return appState().allCustomersProvider.get().hasError(); }));
    settle();
    EXPECT_FALSE(panel->canSave());
    auto* line = panel->findChild<QLabel*>(QStringLiteral("saveAvailability"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("Customers or payment methods could not be loaded: Customers are unavailable"));
    saveShot(window.grab().toImage(), QStringLiteral("default_settings_lists_failed"));
    server.clearRequests();
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("saveButton")), Qt::LeftButton);
    // An absence cannot be waited for, so the events run for 50 ms to give a wrongly started save
    // time to reach the server before the log is read.
    spinFor(50ms);
    EXPECT_FALSE(panel->isSaving());
    EXPECT_TRUE(writes().empty());

    // The good reply has to be in place before retry is clicked, because the click fetches the
    // list again.
    server.on("GET", "/customers", Reply::json(Json{{"customers", customers()}}));
    auto* retry = panel->findChild<TextButton*>(QStringLiteral("listsRetry"));
    ASSERT_TRUE(retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    // Once the customers arrive the panel finishes its fill without being reopened. Save then
    // becomes available and the line that explained the delay disappears.
    ASSERT_TRUE(spinUntil([&] { return panel->isInitialised(); }));
    settle();
    EXPECT_TRUE(panel->canSave());
    EXPECT_FALSE(line->isVisible());
}

TEST_F(DefaultSettingsPanelTest, ASettingsFailureShowsRetryWhichFillsAgain)
{
    server.on("GET", "/organization-settings", Reply::json(Json{{"message", "Settings are down"}}, 500));
    settings::DefaultSettingsPanel* panel = openPanel();
    EXPECT_EQ(test::named<ListStateView>(panel, "listStateView")->state(), ListStateView::State::Error);
    EXPECT_EQ(test::named<ListStateView>(panel, "listStateView")->message(), QStringLiteral("Settings are down"));
    // Replaces the failing reply while the panel stays open. The setting holds only the id
    // pm_cash; the name and code checked below come from the payment methods.
    setStored(Json::array({Json{{"id", "set_m"}, {"key", "default_payment_method_id"}, {"value_text", "pm_cash"}}}));
    QTest::mouseClick(test::named<ListStateView>(panel, "listStateView")->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return panel->isInitialised(); }));
    settle();
    EXPECT_EQ(field(panel, "methodPickerField")->shownText(), QStringLiteral("Cash"));
    EXPECT_EQ(field(panel, "methodPickerField")->code(), QStringLiteral("CASH"));
}

TEST_F(DefaultSettingsPanelTest, CustomerPickerWaitsClearsAtOnceAndCallsBackBeforeClosing)
{
    settings::DefaultSettingsPanel* panel = nullptr;
    ASSERT_TRUE(openAndFill(panel));
    QTest::mouseClick(field(panel, "customerPickerField"), Qt::LeftButton);
    settle();
    // The cast also checks the kind of dialog: it gives null when the one open over the window is
    // not a customer picker.
    auto* dialog = qobject_cast<settings::CustomerPickerDialog*>(OverlayDialog::openOver(&window));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(test::named<QLineEdit>(dialog, "pickerSearch")->hasFocus());
    EXPECT_EQ(dialog->rowTitles(), (QStringList{"Wanjiku Mwangi", "Kamau Otieno", "Achieng Traders"}));

    QElapsedTimer clock;
    // The clock starts before the first key, so the time measured can only be longer than the wait
    // after the last key. The lower bound of 200 ms holds on a slow machine too.
    clock.start();
    QTest::keyClicks(test::named<QLineEdit>(dialog, "pickerSearch"), QStringLiteral("0733"));
    // The text is in the field already but must not filter yet; the search waits for a pause in
    // typing.
    EXPECT_EQ(dialog->appliedQuery(), QString());
    ASSERT_TRUE(spinUntil([&] { return dialog->appliedQuery() == QStringLiteral("0733"); }));
    EXPECT_GE(clock.elapsed(), 200);
    // The digits occur only in the phone number of cus_2, so this also shows that the search looks
    // at more than names.
    EXPECT_EQ(dialog->rowTitles(), (QStringList{"Kamau Otieno"}));
    auto* clear = dialog->findChild<QAction*>(QStringLiteral("pickerSearchClear"));
    ASSERT_TRUE(clear->isVisible());

    QTest::keyClicks(test::named<QLineEdit>(dialog, "pickerSearch"), QStringLiteral("zz")); // pending when cleared
    // Clearing takes effect at once and must also cancel the search still pending for the letters
    // just typed.
    clear->trigger();
    EXPECT_EQ(dialog->appliedQuery(), QString());
    EXPECT_EQ(test::named<QLineEdit>(dialog, "pickerSearch")->text(), QString());
    EXPECT_EQ(dialog->rowTitles().size(), 3);
    // Waits longer than the 200 ms bound used above. A pending search that survived the clear
    // would have been applied by now.
    spinFor(300ms);
    EXPECT_EQ(dialog->appliedQuery(), QString());

    QTest::keyClicks(test::named<QLineEdit>(dialog, "pickerSearch"), QStringLiteral("nobody"));
    ASSERT_TRUE(spinUntil([&] { return dialog->appliedQuery() == QStringLiteral("nobody"); }));
    EXPECT_EQ(dialog->emptyText(), QStringLiteral("No customers found."));
    // Brings all three rows back, so pick(2) below means the third customer, cus_3, and not a row
    // of a filtered list.
    clear->trigger();

    // Becomes true if the panel already holds a customer when finished is emitted. Nothing was
    // stored, so the panel began without one and the value can only come from this pick.
    bool openAtCallback = false;
    // The panel's callback runs first: the dialog is still unanswered then.
    QObject::connect(dialog, &OverlayDialog::finished, panel, [&] {
        openAtCallback = panel->choices().customer.has_value();
    });
    dialog->pick(2);
    EXPECT_TRUE(openAtCallback);
    EXPECT_TRUE(dialog->isAnswered());
    EXPECT_FALSE(OverlayDialog::isOpenOver(&window));
    EXPECT_EQ(field(panel, "customerPickerField")->shownText(), QStringLiteral("Achieng Traders"));
}

TEST_F(DefaultSettingsPanelTest, AChangeClearsOnlyTheSuccessAndAFailedSaveShowsOnlyTheError)
{
    settings::DefaultSettingsPanel* panel = nullptr;
    ASSERT_TRUE(openAndFill(panel));
    saveAndWait(panel);
    ASSERT_TRUE(panel->successMessage());
    // A change makes the success message outdated, so it goes at once. The error message checked
    // further down stays through a change, because the failed settings are still not saved.
    panel->chooseCustomer(ApiCustomer::fromJson(customers()[0]));
    EXPECT_FALSE(panel->successMessage());

    // Only updates fail from here on; creating still succeeds. The error expected below has to
    // come from a setting the first save created and the second one updates, and one refused write
    // is enough to show it.
    server.onPrefix("PUT", "/organization-settings/", Reply::json(Json{{"message", "No"}}, 500));
    saveAndWait(panel);
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Error), QStringLiteral("Some settings could not be saved. Please retry."));
    // The failed save must not leave or add a success banner beside the error.
    EXPECT_EQ(bannerText(panel, FormBanner::Kind::Success), QString());
    panel->choosePaper(1);
    EXPECT_EQ(panel->errorMessage(), QStringLiteral("Some settings could not be saved. Please retry."));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("paperSizeCurrent"))->text(), QStringLiteral("Current: 80mm"));

    // The method picker filters at once; "None" is a choice.
    panel->openMethodPicker();
    settle();
    auto* dialog = qobject_cast<settings::PaymentPickerDialog*>(OverlayDialog::openOver(&window));
    ASSERT_NE(dialog, nullptr);
    // Read without waiting, unlike the customer search. The lower-case text also shows that case
    // is ignored.
    QTest::keyClicks(test::named<QLineEdit>(dialog, "pickerSearch"), QStringLiteral("vouch"));
    EXPECT_EQ(dialog->rowTitles(), (QStringList{"Gift Voucher"}));
    // Rows count from 0 and -1 stands for the entry above them, here "None". The panel then holds
    // no method.
    dialog->pick(-1);
    settle();
    EXPECT_FALSE(panel->choices().method);
}

TEST_F(DefaultSettingsPanelTest, ASaveResultIsScrolledIntoViewFromTheSaveButton)
{
    // One window size is tried with both outcomes and a wider but lower one with success, since
    // the banner's place in the form depends on the space there is.
    const struct {
        QSize window;
        bool saves;
        FormBanner::Kind kind;
        QString text;
    } cases[] = {
        {{900, 600}, true, FormBanner::Kind::Success, QStringLiteral("Default settings saved successfully.")},
        {{900, 600}, false, FormBanner::Kind::Error, QStringLiteral("Some settings could not be saved. Please retry.")},
        {{1280, 520}, true, FormBanner::Kind::Success, QStringLiteral("Default settings saved successfully.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.window.width()));
        // Both routes are set again in every round, because the replies of the round before stay
        // registered. POST matters as much as PUT: nothing is stored, so the save creates
        // settings.
        server.onPrefix("PUT", "/organization-settings/",
                        c.saves ? Reply::json(Json{{"ok", true}}) : Reply::json(Json{{"message", "No"}}, 500));
        server.on("POST", "/organization-settings",
                  c.saves ? Reply::json(Json{{"id", "new_setting"}}, 201) : Reply::json(Json{{"message", "No"}}, 500));
        // Removes the screen of the round before along with its banner. The check that no banner
        // exists before the save depends on it.
        delete screen;
        window.resize(c.window);
        settings::DefaultSettingsPanel* panel = nullptr;
        ASSERT_TRUE(openAndFill(panel));
        screen->setGeometry(window.rect());
        panel->chooseCustomer(ApiCustomer::fromJson(customers()[0]));
        settle();
        // The user scrolls down to the button, under the three sections.
        auto* scroll = panel->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QScrollBar* bar = scroll->verticalScrollBar();
        // Guards the test itself: a form that fits the window never scrolls, and the checks below
        // would pass without proving anything.
        ASSERT_GT(bar->maximum(), 0) << "the form must be taller than the window";
        bar->setValue(bar->maximum());
        settle();
        FormBanner* before = panel->findChild<FormBanner*>();
        // With no banner before the save, the one found afterwards must be the result of this
        // save.
        ASSERT_EQ(before, nullptr);

        saveAndWait(panel);
        ASSERT_EQ(bannerText(panel, c.kind), c.text);
        FormBanner* banner = panel->findChild<FormBanner*>();
        ASSERT_NE(banner, nullptr);
        // The visible region is clipped by the scroll area. A banner scrolled half out of view
        // would give a rectangle of half its height, so equal sizes mean that all of it can be
        // seen.
        const QRect shown = banner->visibleRegion().boundingRect();
        EXPECT_EQ(shown.size(), banner->size()) << "the whole banner is in view";
        saveShot(window.grab().toImage(), QStringLiteral("default_settings_result_%1_%2x%3")
                                              .arg(c.saves ? QStringLiteral("saved") : QStringLiteral("failed"))
                                              .arg(c.window.width())
                                              .arg(c.window.height()));
    }
}

TEST_F(DefaultSettingsPanelTest, AStoredCustomerOutsideTheListIsKeptUnlessWalkInIsChosen)
{
    // cus_9999 is not among the three customers served, so the panel has an id but no name to show
    // for it.
    setStored(Json::array({Json{{"id", "set_far"}, {"key", "default_customer_id"}, {"value_text", "cus_9999"}},
                           Json{{"id", "set_p"}, {"key", "paper_size"}, {"value_text", "A4"}}}));
    settings::DefaultSettingsPanel* panel = nullptr;
    ASSERT_TRUE(openAndFill(panel));
    EXPECT_TRUE(field(panel, "customerPickerField")->showsHint());
    saveAndWait(panel);
    // set_far is neither updated nor deleted. A customer the panel cannot find counts as
    // untouched, not as cleared, and saving another setting must not lose it.
    EXPECT_EQ(writes(), (std::vector<std::string>{R"(PUT /organization-settings/set_p {"value_text":"A4"})"}));

    panel->openCustomerPicker();
    settle();
    auto* dialog = qobject_cast<settings::CustomerPickerDialog*>(OverlayDialog::openOver(&window));
    ASSERT_NE(dialog, nullptr);
    dialog->pick(-1); // "Walk-in Customer"
    settle();
    saveAndWait(panel);
    // Now the user has chosen to have no default customer, so the setting is deleted. The hint
    // looked the same before; only the explicit choice makes the difference.
    EXPECT_EQ(writes(), (std::vector<std::string>{"DELETE /organization-settings/set_far",
                                                  R"(PUT /organization-settings/set_p {"value_text":"A4"})"}));
}

TEST_F(DefaultSettingsPanelTest, LongPickerListsPaintTheirRowsAndASearchOnlyFiltersThem)
{
    window.show();
    settle();
    std::vector<ApiCustomer> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(ApiCustomer::fromJson(Json{{"id", "cus_" + std::to_string(i)}, {"name", "Customer " + std::to_string(i)},
                                                  {"email", "c" + std::to_string(i) + "@mail.ke"}}));
    std::optional<ApiCustomer> chosen;
    // many[7] is passed as the current customer, which its row has to announce. The callback
    // writes to the local above, so the dialog has to be answered before this test ends.
    settings::CustomerPickerDialog* dialog =
        settings::CustomerPickerDialog::open(&window, many, many[7], [&](std::optional<ApiCustomer> c) { chosen = std::move(c); });
    settle();
    auto* list = dialog->findChild<QListView*>(QStringLiteral("pickerList"));
    ASSERT_NE(list, nullptr);
    auto* filter = qobject_cast<QSortFilterProxyModel*>(list->model());
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_NE(filter, nullptr);
    QAbstractItemModel* rows = filter->sourceModel();
    // 2000 customers plus the fixed walk-in row at the top.
    EXPECT_EQ(filter->rowCount(), 2001);
    // The limit stays the same however many rows there are: rows are painted by the view, and a
    // widget for each one would make long lists slow.
    EXPECT_LE(list->viewport()->findChildren<QWidget*>().size(), 2);
    EXPECT_EQ(filter->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Walk-in Customer, No default customer"));
    // The walk-in row takes index 0, so customer number n sits at row n + 1 and number 7 at row 8.
    EXPECT_EQ(filter->index(8, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Customer 7, c7@mail.ke, current"));
    EXPECT_EQ(list->accessibleName(), settings::CustomerPickerDialog::kTitle);
    // Counts full reloads of the source model. A search has to filter through the proxy, so the
    // count must still be 0 afterwards.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    // Typing repaints the rows it keeps; it makes no widget.
    const qsizetype childrenBefore = dialog->findChildren<QObject*>().size();

    // With the @ included only the address of number 1999 matches.
    QTest::keyClicks(test::named<QLineEdit>(dialog, "pickerSearch"), QStringLiteral("c1999@"));
    ASSERT_TRUE(spinUntil([&] { return dialog->appliedQuery() == QStringLiteral("c1999@"); }));
    // Paints now and not at some later event, so a widget created while painting would already be
    // part of the count below.
    list->viewport()->repaint();
    EXPECT_EQ(dialog->findChildren<QObject*>().size(), childrenBefore);
    EXPECT_EQ(dialog->rowTitles(), QStringList{QStringLiteral("Customer 1999")});
    EXPECT_EQ(list->model(), filter);
    EXPECT_EQ(filter->sourceModel(), rows);
    // The source still has all its rows; only the proxy in front of it shows fewer.
    EXPECT_EQ(rows->rowCount(), 2001);
    EXPECT_EQ(resets.count(), 0);

    // A click on the row found picks it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(filter->index(1, 0)).center());
    settle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->id, QStringLiteral("cus_1999"));
    EXPECT_TRUE(dialog->isAnswered());

    // The method picker filters each keystroke over the same rows; the keyboard picks.
    std::vector<ApiPaymentMethod> methods;
    for (int i = 0; i < 2000; ++i)
        methods.push_back(ApiPaymentMethod::fromJson(Json{{"id", "pm_" + std::to_string(i)}, {"name", "Method " + std::to_string(i)}}));
    std::optional<ApiPaymentMethod> method;
    // A choice of no method also arrives as an empty optional. This flag tells it from a callback
    // that never ran.
    bool called = false;
    settings::PaymentPickerDialog* methodsDialog = settings::PaymentPickerDialog::open(&window, methods, std::nullopt, [&](std::optional<ApiPaymentMethod> m) {
        called = true;
        method = std::move(m);
    });
    settle();
    auto* methodList = methodsDialog->findChild<QListView*>(QStringLiteral("pickerList"));
    ASSERT_NE(methodList, nullptr);
    QAbstractItemModel* methodRows = qobject_cast<QSortFilterProxyModel*>(methodList->model())->sourceModel();
    QSignalSpy methodResets(methodRows, &QAbstractItemModel::modelReset);
    EXPECT_LE(methodList->viewport()->findChildren<QWidget*>().size(), 2);
    QTest::keyClicks(test::named<QLineEdit>(methodsDialog, "pickerSearch"), QStringLiteral("method 42"));
    // The text matches number 42 and 420 to 429, eleven in all. A name such as Method 1420 does
    // not match, because a 1 follows the space.
    EXPECT_EQ(methodsDialog->rowTitles(), (QStringList{"Method 42", "Method 420", "Method 421", "Method 422", "Method 423",
                                                        "Method 424", "Method 425", "Method 426", "Method 427", "Method 428",
                                                        "Method 429"}));
    EXPECT_EQ(methodResets.count(), 0);
    methodList->setFocus();
    // Row 0 is the fixed entry, row 1 is Method 42 and row 2 is Method 420, so Return must deliver
    // pm_420. The index belongs to the filtered model, not to the source.
    methodList->setCurrentIndex(methodList->model()->index(2, 0));
    QTest::keyClick(methodList, Qt::Key_Return);
    settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(method.has_value());
    EXPECT_EQ(method->id, QStringLiteral("pm_420"));
}

} // namespace
} // namespace orv::test
