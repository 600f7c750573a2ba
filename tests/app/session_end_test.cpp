// A session's screens end with it: after a sign-out and a sign-in as another organisation the
// inbox, the customer list and the invoices start afresh, and a save the server refuses with 401
// leaves the sign-in screen saying why, with no dialog of the old session over it.
#include "app_test_env.h"
#include "support/find_named.h"
#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customers_screen.h"
#include "screens/inbox/message_detail.h"
#include "screens/inbox/message_list.h"
#include "screens/inbox/message_tile.h"
#include "screens/inbox/inbox_screen.h"
#include "screens/login_screen.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "shell/app_shell.h"
#include "shell/branch_stack.h"
#include "shell/top_bar.h"
#include "support/test_server.h"
#include "widgets/overlay_dialog.h"
#include "widgets/pager.h"
#include "widgets/widget_test_util.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>

namespace orv {
namespace {

using test::RecordedRequest;
using test::Reply;

// Plays two sessions of different organisations through the real root and a scripted server, to
// show that nothing of the first reaches the second. The handlers build their replies from the
// recorded query, and each sign-in gets its own numbered token. That token is how waitForList()
// tells the requests of one session from those of another. The tests first push the screens away
// from their starting state, by page, search text, open message or open dialog, then end the
// session and look both at what the new screens show and at what they asked the server for.
std::string param(const RecordedRequest& r, const std::string& key)
{
    // A parameter that is absent and one that is empty both come back as an empty string, so
    // callers cannot tell them apart.
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

long long pageOf(const RecordedRequest& r)
{
    const std::string page = param(r, "page");
    // A request without a page counts as page 1. std::stoll throws on text that does not start
    // with a number.
    return page.empty() ? 1 : std::stoll(page);
}

class SessionEndTest : public test::AppTestEnv {
protected:
    void SetUp() override
    {
        // The handlers are registered before the root is built, so that a request from any of its
        // screens finds an answer.
        AppTestEnv::SetUp();
        ApiConfig::setBaseUrlForTesting(server.baseUrl());
        test::await(DbService::init());
        server.on("POST", "/users/login", [this](const RecordedRequest&) {
            // The first sign-in is "Duka Bora Ltd" with tok-1; the second is "Juma Stores" with
            // tok-2, u-2 and org-2. GoogleTest makes a new fixture for each test, so the count
            // starts from zero again.
            const int n = ++signIns;
            const std::string org = n == 1 ? "Duka Bora Ltd" : "Juma Stores";
            return Reply::json(Json{{"token", "tok-" + std::to_string(n)},
                                    {"user", {{"id", "u-" + std::to_string(n)}, {"email", "staff@duka.co.ke"},
                                              {"first_name", "Staff"}, {"last_name", std::to_string(n)}}},
                                    {"organization", {{"id", "org-" + std::to_string(n)}, {"name", org}}}});
        });
        server.on("GET", "/messages", [](const RecordedRequest& r) {
            const long long page = pageOf(r);
            Json rows = Json::array();
            // 25 messages at 20 a page: page 1 gives 1 to 20, page 2 gives 21 to 25, and page 3
            // would start at 41 and stay empty.
            for (long long i = (page - 1) * 20 + 1; i <= 25 && i <= page * 20; ++i)
                rows.push_back(Json{{"id", "msg_" + std::to_string(i)},
                                    {"sender", "Stock Monitor"},
                                    {"subject", "Low stock " + std::to_string(i)},
                                    {"body", "Body " + std::to_string(i)},
                                    {"topic", "STOCK"},
                                    {"created_at", "2026-12-01T08:00:00Z"},
                                    {"read_at", "2026-12-01T09:00:00Z"}});
            return Reply::json(Json{{"messages", rows}, {"pagination", {{"count", 25}, {"page", page}, {"per", 20}}}});
        });
        server.on("GET", "/customers", [](const RecordedRequest& r) {
            const std::string search = param(r, "search");
            Json rows = Json::array();
            for (const char* name : {"Amina Otieno", "Baraka Mwangi", "Chebet Koech"})
                if (search.empty() || std::string(name).find(search) != std::string::npos)
                    rows.push_back(Json{{"id", std::string("cus_") + name[0]}, {"name", name}, {"phone", "+254 700 000000"}});
            return Reply::json(Json{{"customers", rows}, {"total", rows.size()}, {"page", pageOf(r)}});
        });
        server.on("GET", "/sales", [](const RecordedRequest& r) {
            const long long page = pageOf(r);
            Json rows = Json::array();
            for (long long i = 0; i < 20; ++i) {
                // Numbers continue across pages, so page 1 holds 1000 to 1019 and page 3 holds
                // 1040 to 1059. The total of 100 makes five pages, enough for the test to reach
                // the third.
                const long long number = 1000 + (page - 1) * 20 + i;
                rows.push_back(Json{{"id", "sal_" + std::to_string(number)},
                                    {"sale_number", number},
                                    {"subtotal", 100.0},
                                    {"tax", 0.0},
                                    {"discount", 0.0},
                                    {"total", 100.0},
                                    {"status", "COMPLETED"},
                                    {"created_at", "2026-12-01T08:00:00Z"},
                                    {"items", Json::array()}});
            }
            return Reply::json(Json{{"sales", rows}, {"total", 100}, {"page", page}, {"page_size", 20}});
        });
        root = std::make_unique<OrvantaErpApp>();
        root->resize(1280, 720);
        root->show();
        QApplication::setActiveWindow(root.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // window that did not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    void TearDown() override
    {
        // The root and its screens are destroyed while the server and the state still exist. The
        // static hook is cleared next, and the server address is reset last.
        root.reset();
        ApiClient::onUnauthorized = nullptr;
        AppTestEnv::TearDown();
        ApiConfig::setBaseUrlForTesting({});
    }

    Router& router() { return root->router(); }
    // Goes to the path and returns that branch's screen, or null if it is of another class, which
    // is why callers assert the result. With QWidget as the type, any screen that was built will
    // do.
    template <class Screen>
    Screen* visit(const char* path)
    {
        router().go(QString::fromLatin1(path));
        return qobject_cast<Screen*>(router().branches()->branch(Router::branchOf(QString::fromLatin1(path))));
    }
    // Built from the token held at the moment of the call, so after the second sign-in it stands
    // for the new session without being told.
    static std::string bearer() { return "Bearer " + appState().auth.token().toStdString(); }
    // The newest request of this session for path, once one for page `page` has arrived.
    std::optional<RecordedRequest> waitForList(const std::string& path, long long page)
    {
        // Stays empty if nothing matches within 5 seconds, and the caller's assertion reports
        // that. Each pass goes through the whole log and overwrites earlier matches, so the last
        // one wins.
        std::optional<RecordedRequest> found;
        QTest::qWaitFor(
            [&] {
                for (const auto& r : server.requests())
                    if (r.method == "GET" && r.path == path && pageOf(r) == page && r.header("Authorization") == bearer())
                        found = r;
                return found.has_value();
            },
            5000);
        return found;
    }
    // Signs in through the form as a user would, and returns once the router is at "/". It is void
    // because the ASSERT macros return without a value.
    void signIn()
    {
        auto* login = qobject_cast<LoginScreen*>(router().loginScreen());
        ASSERT_NE(login, nullptr);
        login->emailField()->setText(QStringLiteral("staff@duka.co.ke"));
        login->passwordField()->setText(QStringLiteral("secret"));
        login->submit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return router().location() == QStringLiteral("/"); }, 5000));
    }

    // Uses the top bar's own choice, the route by which a user signs out, and waits for the
    // sign-in route because the sign-out finishes later.
    void topBarSignOut()
    {
        auto* topBar = router().shell()->findChild<AppTopBar*>();
        ASSERT_NE(topBar, nullptr);
        topBar->choose(QStringLiteral("logout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return router().location() == QStringLiteral("/login"); }, 5000));
    }

    // Declared before the root, so the server would be destroyed after it even without the
    // explicit reset in TearDown.
    test::TestServer server;
    std::atomic<int> signIns{0};
    std::unique_ptr<OrvantaErpApp> root;
};

TEST_F(SessionEndTest, TheNextOrganisationStartsOnEmptyScreens)
{
    signIn();

    // The first session opens a message on the inbox's second page, searches the customers and
    // pages to the third page of invoices.
    auto* inbox = visit<inbox::InboxScreen>("/inbox");
    ASSERT_NE(inbox, nullptr);
    appState().inboxPageProvider.set(2);
    ASSERT_TRUE(waitForList("/messages", 2));
    inbox::MessageTiles* tiles = test::named<inbox::MessageTiles>(inbox, "inboxTiles");
    // A request is recorded before its reply has been turned into rows, so the rows need a wait of
    // their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tiles->rows().empty(); }, 5000));
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the first row.
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(0, 0)).center());
    ASSERT_TRUE(test::named<inbox::MessageDetail>(inbox, "messageDetail")->shown());

    auto* customers = visit<customers::CustomersScreen>("/customers");
    ASSERT_NE(customers, nullptr);
    auto* search = customers->findChild<QLineEdit*>(QStringLiteral("customersSearch"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("Amina"));
    // The typed text reaches the shared search state some time after the keys. Waiting for it
    // ensures that there is a search to carry over when the session ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return appState().customersSearchProvider.get() == QStringLiteral("Amina"); }, 5000));

    QWidget* sales = visit<QWidget>("/sales");
    ASSERT_NE(sales, nullptr);
    appState().salesPageProvider.set(3);
    ASSERT_TRUE(waitForList("/sales", 3));

    topBarSignOut();
    // A sign-out the user asked for says nothing on the sign-in screen.
    auto* login = qobject_cast<LoginScreen*>(router().loginScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->errorText().isEmpty());

    // Empties the log so that the checks on the second session are not met by requests of the
    // first.
    server.clearRequests();
    signIn();
    ASSERT_EQ(appState().auth.state()->organization.name, QStringLiteral("Juma Stores"));
    // Confirms that the token really changed; with an equal token, the filter on the Authorization
    // header could not separate the sessions.
    ASSERT_EQ(bearer(), "Bearer tok-2");

    // The screens are fetched again because the earlier pointers belong to the shell that was
    // discarded at sign-out.
    inbox = visit<inbox::InboxScreen>("/inbox");
    ASSERT_NE(inbox, nullptr);
    const auto messages = waitForList("/messages", 1);
    ASSERT_TRUE(messages);
    EXPECT_FALSE(test::named<inbox::MessageDetail>(inbox, "messageDetail")->shown());
    // isVisibleTo() asks whether the placeholder would show if the inbox did, so the answer does
    // not depend on the windows above it.
    EXPECT_TRUE(test::named<QWidget>(test::named<inbox::MessageDetail>(inbox, "messageDetail"), "detailPlaceholder")->isVisibleTo(inbox));

    customers = visit<customers::CustomersScreen>("/customers");
    ASSERT_NE(customers, nullptr);
    const auto customerList = waitForList("/customers", 1);
    ASSERT_TRUE(customerList);
    // Checks what was sent as well as the field below, since an empty field could still go with a
    // request for the old search.
    EXPECT_EQ(param(*customerList, "search"), "");
    search = customers->findChild<QLineEdit*>(QStringLiteral("customersSearch"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->text().isEmpty());

    sales = visit<QWidget>("/sales");
    ASSERT_NE(sales, nullptr);
    ASSERT_TRUE(waitForList("/sales", 1));
    auto* pager = sales->findChild<Pager*>();
    ASSERT_NE(pager, nullptr);
    // The space after the number matters: without it "Page 10" would match too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->text().startsWith(QStringLiteral("Page 1 ")); }, 5000))
        << pager->text().toStdString();
    // Looks at every sales and message request of the new session, not just the newest. A screen
    // that first asked for the old page 3 and then corrected itself to page 1 would fail here.
    for (const auto& r : server.requests())
        if ((r.path == "/sales" || r.path == "/messages") && r.header("Authorization") == bearer())
            EXPECT_EQ(pageOf(r), 1) << r.target;
}

TEST_F(SessionEndTest, ASaveRefusedWith401EndsOnTheSignInScreenSayingTheSessionExpired)
{
    signIn();
    auto* customers = visit<customers::CustomersScreen>("/customers");
    ASSERT_NE(customers, nullptr);
    auto* add = customers->findChild<QAbstractButton*>(QStringLiteral("addCustomerButton"));
    ASSERT_NE(add, nullptr);
    add->click();
    auto* dialog = root->findChild<customers::CustomerDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Watches the dialog's lifetime; the plain pointer must not be used once the session has ended
    // and the dialog may be gone.
    QPointer<customers::CustomerDialog> open(dialog);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("customerName"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("Zawadi Achieng"));
    // Registered after the sign-in and before the save, so the customer list loads normally and
    // the save is what meets the 401.
    server.on("POST", "/customers", Reply::json(Json{{"message", "Unauthenticated."}}, 401));
    auto* save = dialog->findChild<QAbstractButton*>(QStringLiteral("customerDialogSave"));
    ASSERT_NE(save, nullptr);
    save->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return router().location() == QStringLiteral("/login"); }, 5000));
    auto* login = qobject_cast<LoginScreen*>(router().loginScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->errorText(), ApiClient::kSessionExpired);
    // The old session's dialog does not stay over the sign-in screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000));
    EXPECT_FALSE(OverlayDialog::isOpenOver(root.get()));
    // The refused save was sent once and not repeated after the session ended.
    EXPECT_EQ(server.requestCount("POST", "/customers"), 1);
    // Takes a picture of the notice at a wide and a narrow size. The short wait lets the new
    // layout be applied before the grab, and the size goes into the name, as in
    // "sign_in_session_expired_900x600".
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        root->resize(size);
        QTest::qWait(60);
        test::saveShot(root->grab().toImage(),
                       QStringLiteral("sign_in_session_expired_%1x%2").arg(size.width()).arg(size.height()));
    }

    // The notice is for that sign-in screen only; signing in again clears it.
    signIn();
    topBarSignOut();
    // Fetched again, because this sign-in screen belongs to the second sign-out and is not the one
    // that showed the notice.
    login = qobject_cast<LoginScreen*>(router().loginScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->errorText().isEmpty());
}

} // namespace
} // namespace orv
