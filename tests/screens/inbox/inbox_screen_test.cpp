// The inbox against the loopback service: what the filters, the search and the pager send, the
// mark-read on opening an unread message (and its silent failure), the selection that outlives
// the screen, and the open message's card.
#include "screens/inbox/inbox_screen.h"

#include "screens/inbox/message_detail.h"
#include "screens/inbox/message_list.h"
#include "screens/inbox/message_tile.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/debounced_search_field.h"
#include "widgets/list_state_view.h"
#include "widgets/tinted_pill.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <regex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using inbox::InboxScreen;

// Builds one message in the service's reply form, with every field derived from n so that tests
// can predict it: 7 gives msg_7, "Order #1007 placed" and a total of 700. Odd numbers come from
// Online Store and even ones from Stock Monitor, so a search by sender halves a page of
// consecutive messages.
Json messageJson(int n, bool read)
{
    Json m{{"id", "msg_" + std::to_string(n)},
           {"sender", n % 2 ? "Online Store" : "Stock Monitor"},
           {"subject", "Order #" + std::to_string(1000 + n) + " placed"},
           {"body", "Body of message " + std::to_string(n)},
           {"topic", "CUSTOMER_ORDER"},
           {"entity_type", "ORDER"},
           {"entity_data", {{"order_number", 1000 + n}, {"status", "pending"}, {"total", 100.0 * n}}},
           {"created_at", "2025-03-31T23:30:00Z"}};
    // The key is present either way, with null meaning unread; the fixture's list handlers tell
    // the two apart by that null.
    m["read_at"] = read ? Json("2025-04-01T08:00:00Z") : Json(nullptr);
    return m;
}

// Gives the first value under the key, or an empty string when the request lacks it. The list
// handler passes the result to std::stoll, which throws on empty text, so a list request has to
// carry both page and per.
std::string param(const RecordedRequest& r, const std::string& key)
{
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

// Plays the service from the messages member and puts a signed-in window on screen, but leaves
// opening the inbox to each test. The handlers read messages and putStatus when a request arrives,
// so a test can shape the replies before open() or change them for the next fetch.
class InboxScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The unread count that a later test expects to stay at 3 after a message is read.
        serveDashboard(figures(3));
        // Makes the handler for one of the three list paths. The inner lambda copies the pointer,
        // which is fine because the callers pass string literals.
        const auto list = [this](const char* which) {
            return [this, which](const RecordedRequest& r) {
                Json found = Json::array();
                for (const auto& m : messages) {
                    const bool read = !m["read_at"].is_null();
                    // For a name other than "all", the inner comparison is true only for the
                    // "read" handler, so that one keeps read messages and the "unread" one keeps
                    // those where read is false.
                    if (std::string(which) == "all" || (std::string(which) == "read") == read)
                        found.push_back(m);
                }
                const long long page = std::stoll(param(r, "page"));
                const long long per = std::stoll(param(r, "per"));
                Json rows = Json::array();
                // Page 2 at 20 per page covers indexes 20 to 39 and stops at the end of the
                // matches, so 25 messages leave 5 rows. A page past the end replies with no rows,
                // not with an error.
                for (long long i = (page - 1) * per; i < (long long)found.size() && i < page * per; ++i)
                    rows.push_back(found[std::size_t(i)]);
                // The count covers all matches, not just this page's rows; the number of pages is
                // worked out from it.
                return Reply::json(
                    Json{{"messages", rows}, {"pagination", {{"count", found.size()}, {"page", page}, {"per", per}}}});
            };
        };
        server.on("GET", "/messages", list("all"));
        server.on("GET", "/messages/unread", list("unread"));
        server.on("GET", "/messages/read", list("read"));
        server.onRegex("PUT", "^/messages/[^/]+/read$", [this](const RecordedRequest& r) {
            // A failure replies before the messages are touched, so a later fetch still lists the
            // message as unread.
            if (putStatus != 200)
                return Reply::json(Json{{"message", "Could not mark the message"}}, putStatus);
            static const std::regex id("^/messages/([^/]+)/read$");
            std::smatch match;
            // The path is compared still percent-encoded. An id such as a/b?c arrives as
            // a%2Fb%3Fc, equals no stored id and changes no message, yet the reply reports
            // success.
            if (std::regex_match(r.path, match, id))
                for (auto& m : messages)
                    if (m["id"] == match[1].str())
                        m["read_at"] = "2025-04-02T09:00:00Z";
            return Reply::json(Json{{"success", true}});
        });
        // Messages 1 to 12 are unread and 13 to 25 read. At 20 per page the full list has two
        // pages, while each of the other two filters fits on one.
        for (int i = 1; i <= 25; ++i)
            messages.push_back(messageJson(i, i > 12));
        startSignedIn();
        window.resize(1280, 720);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // The window is a fixture member that outlives TearDown, so its child screen is deleted
        // here, while the server is still up. The pointer is null if no screen was opened or a
        // test deleted it already, and deleting null does nothing.
        delete screen;
        settle();
        server.stop(); // its handlers read this fixture's members
        UiTest::TearDown();
    }

    // A wait, not a limit: a 2 000-message page on a machine loaded far past its cores took over 5 s.
    static constexpr int kListWaitMs = 30000;

    // Returns once the first load has ended, whether in content, an empty list or an error, so a
    // test that depends on the outcome must check listState(). The wait uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    InboxScreen* open()
    {
        screen = new InboxScreen(&window);
        screen->setGeometry(window.rect());
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return listState() != ListStateView::State::Loading; }, kListWaitMs));
        return screen;
    }

    // This and the following accessors search by object name on every call, so they need an open
    // screen but keep no pointer to one that a test has since deleted.
    inbox::MessageList* list() const { return test::named<inbox::MessageList>(screen, "messageList"); }
    inbox::MessageDetail* detail() const { return test::named<inbox::MessageDetail>(screen, "messageDetail"); }
    ListStateView::State listState() const { return stateView()->state(); }
    ListStateView* stateView() const { return named<ListStateView>(list(), QStringLiteral("inboxState")); }
    inbox::MessageTiles* tiles() const { return named<inbox::MessageTiles>(list(), QStringLiteral("inboxTiles")); }
    DebouncedSearchField* searchField() const { return named<DebouncedSearchField>(list(), QStringLiteral("inboxSearch")); }
    TextButton* refreshButton() const { return named<TextButton>(list(), QStringLiteral("inboxRefresh")); }
    // The tests index these by position: 0 is all messages, 1 unread and 2 read.
    QList<inbox::FilterTab*> filterTabs() const { return list()->findChildren<inbox::FilterTab*>(QStringLiteral("inboxFilterTab")); }
    // The pager in the item after the last tile; null while the page has none.
    Pager* pager() const
    {
        // The pager's item is a row of the model but not of rows(), so a full page of 20 has 21
        // model rows. Without a pager the last row is a painted tile that has no widget, and the
        // result is null.
        QAbstractItemModel* model = tiles()->model();
        QWidget* item = model->rowCount() > 0 ? tiles()->indexWidget(model->index(model->rowCount() - 1, 0)) : nullptr;
        return item ? item->findChild<Pager*>(QStringLiteral("inboxPager")) : nullptr;
    }

    // The path is compared whole and as sent, percent-encoding included; the query is kept apart
    // in queryItems. The matches are copies, so they stay usable after clearRequests().
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.method == method && r.path == path)
                out.push_back(r);
        return out;
    }
    int messageGets() const
    {
        int n = 0;
        // rfind with position 0 tests for a prefix, so all three list paths count. The mark-read
        // path has the same prefix and is kept out by its method.
        for (auto& r : server.requests())
            n += r.method == "GET" && r.path.rfind("/messages", 0) == 0;
        return n;
    }
    int puts() const
    {
        int n = 0;
        for (auto& r : server.requests())
            n += r.method == "PUT";
        return n;
    }

    // The tile of a message on the page, or null.
    const inbox::TileRow* tile(const QString& id) const
    {
        // The result points into the list's own rows. Look the message up again after a refetch or
        // a search instead of keeping the pointer across it.
        for (const inbox::TileRow& t : tiles()->rows())
            if (t.message.id == id)
                return &t;
        return nullptr;
    }
    const inbox::TileRow* tileAt(std::size_t i) const { return &tiles()->rows().at(i); }
    std::size_t tileCount() const { return tiles()->rows().size(); }
    void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // A click in the middle of a tile.
    void tap(const inbox::TileRow* t)
    {
        // A null tile fails the test here, but ASSERT returns only from this helper and the
        // calling test carries on.
        ASSERT_NE(t, nullptr);
        inbox::MessageTiles* tiles = this->tiles();
        // Rows and model share their order, so the tile's offset in the vector is its model row.
        // The pointer must therefore come from the current rows.
        const QModelIndex index = tiles->model()->index(int(t - tiles->rows().data()), 0);
        // A click at a position outside the viewport would miss the tile, so it is brought into
        // view first. Tests that check the scroll position click directly instead.
        tiles->scrollTo(index);
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(index).center());
    }
    void search(const QString& text)
    {
        searchField()->setText(text);
        // The field applies its text after a delay. Going on before that would check the list as
        // it was under the previous search.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !searchField()->isPending(); }, 2000));
        settle();
    }
    // Waits until the list has been fetched n times in all.
    bool fetched(int n) const
    {
        // The count starts from the last clearRequests(). Both conditions are needed: a request is
        // recorded before its reply has been shown, and the state alone may still be that of the
        // previous page.
        return QTest::qWaitFor([&] { return messageGets() >= n && listState() != ListStateView::State::Loading; },
                               kListWaitMs);
    }

    Json messages = Json::array();
    int putStatus = 200;
    QWidget window;
    // Becomes null when a test deletes the screen itself, which keeps the delete in TearDown from
    // running twice on one object.
    QPointer<InboxScreen> screen;
};

TEST_F(InboxScreenTest, EachFilterTabSendsOneRequestAtPageOneAndKeepsTheSearch)
{
    // Adds 13 unread (even) and 12 read (odd) messages, which makes 25 of each.
    for (int i = 26; i <= 50; ++i)
        messages.push_back(messageJson(i, i % 2)); // every filter has a second page
    // Starting away from page 1 makes the reset visible; from page 1 a tab that left the page
    // alone would pass too.
    appState().inboxPageProvider.set(2);
    open();
    ASSERT_EQ(listState(), ListStateView::State::Content);
    search(QStringLiteral("Order"));
    const struct {
        int tab;
        std::string path;
    } cases[] = {{1, "/messages/unread"}, {2, "/messages/read"}, {0, "/messages"}};
    for (const auto& c : cases) {
        server.clearRequests();
        tap(filterTabs()[qsizetype(c.tab)]);
        ASSERT_TRUE(fetched(1)) << c.path;
        spinFor(150ms); // a second request would have arrived by now
        // A tap changes both the filter and the page. If each change fetched on its own, there
        // would be two requests here.
        ASSERT_EQ(messageGets(), 1) << c.path;
        const auto sent = requests("GET", c.path);
        ASSERT_EQ(sent.size(), 1u) << c.path;
        EXPECT_EQ(param(sent[0], "page"), "1");
        EXPECT_EQ(param(sent[0], "per"), "20");
        EXPECT_EQ(appState().inboxPageProvider.get(), 1);
        EXPECT_TRUE(filterTabs()[qsizetype(c.tab)]->isSelected());
        EXPECT_EQ(searchField()->text(), QStringLiteral("Order"));
        // The search is applied in lower case, while the field keeps the text as typed.
        EXPECT_EQ(list()->appliedSearch(), QStringLiteral("order"));
        appState().inboxPageProvider.set(2); // the next tab starts away from page 1
        // Setting the page sends a second request. It is awaited here so that it cannot arrive
        // after the next round's clearRequests() and be counted there.
        ASSERT_TRUE(fetched(2));
    }
}

TEST_F(InboxScreenTest, SearchFiltersTheLoadedPageWithoutARequestAndHidesThePager)
{
    open();
    ASSERT_EQ(tileCount(), 20u);
    ASSERT_NE(pager(), nullptr);
    EXPECT_EQ(pager()->text(), QStringLiteral("1 / 2"));
    server.clearRequests();

    // Lower-cased, untrimmed, over subject, sender and body.
    search(QStringLiteral("STOCK MONITOR"));
    // The loaded page holds messages 1 to 20, and the ten even ones come from Stock Monitor.
    EXPECT_EQ(tileCount(), 10u);
    // The pager stays as long as the search leaves a tile, and is gone below when none is left.
    EXPECT_NE(pager(), nullptr);
    // Matches one body only: "message 17" does not contain "message 7".
    search(QStringLiteral("message 7"));
    ASSERT_EQ(tileCount(), 1u);
    EXPECT_EQ(tileAt(0)->message.id, QStringLiteral("msg_7"));
    // The bodies read "Body of message 7", so a leading space still matches, while the trailing
    // one in the next search finds nothing because the text ends at the digit.
    search(QStringLiteral(" message 7"));
    EXPECT_EQ(tileCount(), 1u);
    search(QStringLiteral("message 7 "));
    EXPECT_EQ(listState(), ListStateView::State::Empty);

    search(QStringLiteral("nothing like this"));
    EXPECT_EQ(listState(), ListStateView::State::Empty);
    EXPECT_EQ(stateView()->message(), QStringLiteral("No messages"));
    EXPECT_EQ(pager(), nullptr);
    EXPECT_EQ(appState().inboxPageProvider.get(), 1);
    // Leaves time for a stray request to arrive before the count is taken.
    spinFor(100ms);
    EXPECT_EQ(server.requestCount(), 0);

    search(QString());
    EXPECT_EQ(tileCount(), 20u);
    EXPECT_NE(pager(), nullptr);
}

TEST_F(InboxScreenTest, OpeningAnUnreadMessagePutsOnceThenRefetchesWhileTheDetailStaysAsTapped)
{
    open();
    server.clearRequests();
    const inbox::TileRow* unread = tile(QStringLiteral("msg_3"));
    ASSERT_NE(unread, nullptr);
    tap(unread);
    // Checked straight after the tap with no wait, since opening a message must not depend on the
    // reply to the PUT.
    ASSERT_TRUE(detail()->shown().has_value());
    EXPECT_EQ(detail()->shown()->id, QStringLiteral("msg_3"));
    ASSERT_TRUE(fetched(1));
    spinFor(150ms);
    // One PUT and one list fetch make up the two requests expected in total below.
    const auto sent = requests("PUT", "/messages/msg_3/read");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "{}");
    EXPECT_EQ(puts(), 1);
    EXPECT_EQ(messageGets(), 1);
    // Nothing else is fetched again: the top bar keeps its unread count.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(appState().unreadMessagesCountProvider.get(), 3);
    // The refreshed list shows it read; the open message is the object as tapped.
    ASSERT_NE(tile(QStringLiteral("msg_3")), nullptr);
    EXPECT_TRUE(tile(QStringLiteral("msg_3"))->message.readAt.has_value());
    EXPECT_TRUE(tile(QStringLiteral("msg_3"))->selected);
    ASSERT_NE(detail()->findChild<TintedPill*>(QStringLiteral("unreadPill")), nullptr);
    EXPECT_TRUE(detail()->findChild<TintedPill*>(QStringLiteral("unreadPill"))->isVisible());

    // A message already read is only selected.
    server.clearRequests();
    // Messages above 12 start out read, so opening this one has nothing to mark.
    tap(tile(QStringLiteral("msg_15")));
    spinFor(150ms);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(detail()->shown()->id, QStringLiteral("msg_15"));
    EXPECT_EQ(detail()->findChild<TintedPill*>(QStringLiteral("unreadPill")), nullptr);
}

TEST_F(InboxScreenTest, AFailedMarkReadIsSilentAndRefetchesNothing)
{
    putStatus = 500;
    open();
    server.clearRequests();
    tap(tile(QStringLiteral("msg_2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= 1; }, 5000));
    // Silence can only be checked after a pause: an error bar or a refetch would need a moment to
    // appear once the PUT has been answered.
    spinFor(200ms);
    EXPECT_EQ(puts(), 1);
    EXPECT_EQ(messageGets(), 0);
    EXPECT_EQ(MessageBar::current(&window), nullptr);
    EXPECT_EQ(listState(), ListStateView::State::Content);
    EXPECT_FALSE(tile(QStringLiteral("msg_2"))->message.readAt.has_value());
    ASSERT_NE(detail()->findChild<TintedPill*>(QStringLiteral("unreadPill")), nullptr);
    // Tapped again, it is marked again.
    tap(tile(QStringLiteral("msg_2")));
    // The requests were not cleared in between, so two means one further PUT.
    ASSERT_TRUE(QTest::qWaitFor([&] { return puts() == 2; }, 5000));
    EXPECT_EQ(puts(), 2);
}

TEST_F(InboxScreenTest, AnIdTravelsAsOnePathSegmentAndAnEmptyOneSendsNothing)
{
    messages = Json::array();
    Json odd = messageJson(1, false);
    // Unescaped, the slash would split the id into two path segments and the question mark would
    // start a query, so both must arrive encoded.
    odd["id"] = "a/b?c";
    odd["subject"] = "<b>Big</b> order";
    messages.push_back(odd);
    Json blank = messageJson(2, false);
    // An unread message would normally be marked when opened, but an empty id would make the path
    // /messages//read. It is opened all the same, with no request.
    blank["id"] = "";
    messages.push_back(blank);
    open();
    server.clearRequests();
    tap(tileAt(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return puts() == 1; }, 5000));
    EXPECT_EQ(requests("PUT", "/messages/a%2Fb%3Fc/read").size(), 1u);
    // Shown as written, never as markup.
    EXPECT_EQ(test::named<QLabel>(detail(), "detailSubject")->textFormat(), Qt::PlainText);
    EXPECT_EQ(test::named<QLabel>(detail(), "detailSubject")->text(), QStringLiteral("<b>Big</b> order"));
    // The success reply sets off a refetch. Waiting for it here keeps it out of the zero count
    // that follows.
    ASSERT_TRUE(fetched(1));

    server.clearRequests();
    tap(tileAt(1));
    spinFor(150ms);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(detail()->shown()->id, QString());
}

TEST_F(InboxScreenTest, TheSelectionSurvivesLeavingTheInbox)
{
    // Set before the screen exists, so the inbox opens on the read filter, where message 14 is
    // listed.
    appState().inboxFilterProvider.set(QStringLiteral("read"));
    open();
    tap(tile(QStringLiteral("msg_14")));
    ASSERT_EQ(detail()->shown()->id, QStringLiteral("msg_14"));
    // The widgets are gone after this, so the selection can only come back from state kept outside
    // the screen.
    delete screen;
    settle();
    open();
    ASSERT_TRUE(detail()->shown().has_value());
    EXPECT_EQ(detail()->shown()->id, QStringLiteral("msg_14"));
    EXPECT_EQ(test::named<QLabel>(detail(), "detailSubject")->text(), QStringLiteral("Order #1014 placed"));
    ASSERT_NE(tile(QStringLiteral("msg_14")), nullptr);
    EXPECT_TRUE(tile(QStringLiteral("msg_14"))->selected);
    EXPECT_TRUE(filterTabs()[2]->isSelected());
    // Another filter no longer lists it; it stays open with no tile marked.
    tap(filterTabs()[1]);
    // Message 1 is unread, so its tile shows that the unread list has replaced the read one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile(QStringLiteral("msg_1")) != nullptr; }, 5000));
    EXPECT_EQ(detail()->shown()->id, QStringLiteral("msg_14"));
    for (const inbox::TileRow& t : tiles()->rows())
        EXPECT_FALSE(t.selected);
}

TEST_F(InboxScreenTest, AnUnreadPageEmptiedByReadingStepsBack)
{
    for (int i = 26; i <= 34; ++i)
        messages.push_back(messageJson(i, false)); // 21 unread
    appState().inboxFilterProvider.set(QStringLiteral("unread"));
    // The 21st unread message, msg_34, is alone on the second page.
    appState().inboxPageProvider.set(2);
    open();
    ASSERT_EQ(tileCount(), 1u);
    ASSERT_NE(pager(), nullptr);
    EXPECT_EQ(pager()->text(), QStringLiteral("2 / 2"));
    server.clearRequests();
    tap(tileAt(0));
    // Reading that message leaves 20 unread, which fit on one page. Page 2 is then past the end,
    // and the inbox has to go back to page 1 by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return appState().inboxPageProvider.get() == 1 && tileCount() == 20u; }, 5000));
    const auto sent = requests("GET", "/messages/unread");
    // The first request is the usual refetch of the current page, which comes back empty; the
    // second asks for the page before it.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(param(sent[0], "page"), "2");
    EXPECT_EQ(param(sent[1], "page"), "1");
    EXPECT_EQ(pager(), nullptr); // 20 unread left: one page
}

TEST_F(InboxScreenTest, TheOpenMessageShowsItsStampPlainBodyAndDataCard)
{
    messages = Json::array();
    Json order = messageJson(1, true);
    order["body"] = "<b>Pay</b> on delivery.\nThank you.";
    messages.push_back(order);
    Json invoice = messageJson(2, true);
    invoice["entity_type"] = "INVOICE";
    // The array gets no row in the card, and 5.0 must keep its decimal all the way from the reply
    // to the label.
    invoice["entity_data"] = Json::parse(R"({"sale_id": "s_42", "balance": 5.0, "lines": [1, 2]})");
    messages.push_back(invoice);
    Json bare = messageJson(3, true);
    // With no type and no data there is nothing to show, so the card must be missing, not empty.
    bare["entity_type"] = nullptr;
    bare["entity_data"] = Json::object();
    messages.push_back(bare);
    open();

    EXPECT_NE(test::named<QWidget>(detail(), "detailPlaceholder"), nullptr);
    EXPECT_TRUE(test::named<QWidget>(detail(), "detailPlaceholder")->isVisible());
    EXPECT_EQ(test::named<QWidget>(detail(), "detailPlaceholder")->height(), detail()->height()); // the whole pane
    tap(tile(QStringLiteral("msg_1")));
    EXPECT_FALSE(test::named<QWidget>(detail(), "detailPlaceholder")->isVisible());
    EXPECT_EQ(test::named<QLabel>(detail(), "detailStamp")->text(), QString::fromUtf8("Mar 31, 2025 \u2013 11:30 PM"));
    // The body's text is read through its accessible name, where the tags and the line break must
    // stand as sent.
    EXPECT_EQ(test::named<QWidget>(detail(), "messageBody")->accessibleName(), QStringLiteral("<b>Pay</b> on delivery.\nThank you."));
    ASSERT_NE(detail()->findChild<QWidget*>(QStringLiteral("entityDataCard")), nullptr);
    auto* title = detail()->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChild<QLabel*>(QStringLiteral("dataCardTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Order Details"));
    auto* total = detail()->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChild<QLabel*>(QStringLiteral("orderTotal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("Total: KES 100.00"));

    tap(tile(QStringLiteral("msg_2")));
    ASSERT_NE(detail()->findChild<QWidget*>(QStringLiteral("entityDataCard")), nullptr);
    EXPECT_EQ(detail()->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChild<QLabel*>(QStringLiteral("dataCardTitle"))->text(), QStringLiteral("INVOICE"));
    QStringList values;
    for (auto* v : detail()->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChildren<QLabel*>(QStringLiteral("dataValue")))
        values << v->text();
    EXPECT_EQ(values, QStringList({QStringLiteral("s_42"), QStringLiteral("5.0")}));

    tap(tile(QStringLiteral("msg_3")));
    EXPECT_EQ(detail()->findChild<QWidget*>(QStringLiteral("entityDataCard")), nullptr);
}

// A message sent without its time shows "—" in its tile and over the open message, never the
// moment the list was read.
TEST_F(InboxScreenTest, AMessageSentWithoutItsTimeShowsADash)
{
    messages = Json::array();
    messages.push_back(messageJson(1, true));
    Json missing = messageJson(2, true);
    missing.erase("created_at");
    messages.push_back(missing);
    // The key left out and the key sent as null are separate cases for a parser, and both must end
    // in the dash.
    Json null = messageJson(3, true);
    null["created_at"] = nullptr;
    messages.push_back(null);
    open();
    ASSERT_EQ(listState(), ListStateView::State::Content);
    // The screen uses the real clock, so the date form is expected here because March 2025 is more
    // than seven days past.
    EXPECT_EQ(tile(QStringLiteral("msg_1"))->time, QStringLiteral("Mar 31"));
    for (const QString id : {QStringLiteral("msg_2"), QStringLiteral("msg_3")}) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_NE(tile(id), nullptr);
        EXPECT_EQ(tile(id)->time, QStringLiteral("—"));
        tap(tile(id));
        EXPECT_EQ(test::named<QLabel>(detail(), "detailStamp")->text(), QStringLiteral("—"));
    }
}

TEST_F(InboxScreenTest, RetryAndRefreshFetchAgain)
{
    // Takes the place of the fixture's handler for the unfiltered list, so every fetch in this
    // test fails.
    server.on("GET", "/messages", Reply::json(Json{{"message", "Inbox unavailable"}}, 500));
    open();
    ASSERT_EQ(listState(), ListStateView::State::Error);
    EXPECT_EQ(stateView()->message(), QStringLiteral("Inbox unavailable"));
    server.clearRequests();
    tap(stateView()->retryButton());
    // The list was already in the error state before the retry, so that state alone would prove
    // nothing. The request is awaited first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listState() == ListStateView::State::Error; }, 5000));
    server.clearRequests();
    tap(refreshButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= 1; }, 5000));
    spinFor(100ms);
    EXPECT_EQ(requests("GET", "/messages").size(), 1u);
}

TEST_F(InboxScreenTest, LooksRightAtBothWindowSizes)
{
    open();
    tap(tile(QStringLiteral("msg_14")));
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        window.resize(size);
        // No layout ties the screen to the window, so it has to be given the new size by hand.
        screen->setGeometry(window.rect());
        settle();
        // The open message keeps a readable width beside the list.
        EXPECT_GE(detail()->width(), size.width() - inbox::MessageList::kWidth - 1 - 240) << size.width();
        EXPECT_LE(test::named<QLabel>(detail(), "detailSubject")->geometry().right(), detail()->width());
        saveShot(window.grab().toImage(), QStringLiteral("inbox_screen_%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST_F(InboxScreenTest, TheListKeepsItsScrollPositionWhenAMessageIsReadOnRefreshAndAcrossSearches)
{
    // Resized before open(), which takes the screen's size from the window. At this height 20
    // tiles do not fit, so there is something to scroll.
    window.resize(900, 600);
    open();
    ASSERT_EQ(tileCount(), 20u);
    inbox::MessageTiles* tiles = this->tiles();
    QScrollBar* bar = tiles->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be long enough to scroll";
    // The fourth tile at the top: far enough down to tell, near enough to stay scrollable when a
    // search halves the list.
    tiles->scrollTo(tiles->model()->index(3, 0), QAbstractItemView::PositionAtTop);
    settle();
    const int value = bar->value();
    ASSERT_GT(value, 0);
    // Gives the id of the message at the viewport's top left corner, to check that the same tile
    // stays there and not just the same offset. The point may fall on the pager's row, which has
    // no entry in rows(), so the row is checked first and an empty id stands for it.
    const auto firstShown = [&] {
        const QModelIndex top = tiles->indexAt(QPoint(2, 2));
        return top.isValid() && std::size_t(top.row()) < tileCount() ? tileAt(std::size_t(top.row()))->message.id
                                                                      : QString();
    };
    ASSERT_EQ(firstShown(), QStringLiteral("msg_4"));

    // An unread tile in view, clicked where it stands (no scrolling to it first).
    server.clearRequests();
    const QModelIndex unread = tiles->model()->index(5, 0);
    // Row 5 holds message 6. It must be unread, or the click would set off neither a PUT nor a
    // refetch.
    ASSERT_FALSE(tileAt(5)->message.readAt.has_value());
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(unread).center());
    ASSERT_EQ(detail()->shown()->id, QStringLiteral("msg_6"));
    // The list shown meanwhile is the one before: the new page is in once the tile reads read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tile(QStringLiteral("msg_6")) && tile(QStringLiteral("msg_6"))->message.readAt.has_value(); },
        kListWaitMs));
    settle();
    EXPECT_EQ(bar->value(), value) << "after marking read";
    EXPECT_EQ(firstShown(), QStringLiteral("msg_4")) << "after marking read";

    // Refresh brings a page in which another message has been read meanwhile.
    messages[6]["read_at"] = "2025-04-02T09:00:00Z";
    tap(refreshButton());
    // The array counts from 0, so messages[6] is msg_7. Its tile turning read proves that the
    // refreshed page is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile(QStringLiteral("msg_7"))->message.readAt.has_value(); }, kListWaitMs));
    settle();
    EXPECT_EQ(bar->value(), value) << "after Refresh";
    EXPECT_EQ(firstShown(), QStringLiteral("msg_4")) << "after Refresh";

    // A search every tile matches leaves the list as it stood; one that halves it keeps the
    // offset; clearing it comes back to the same rows at the same place.
    search(QStringLiteral("order"));
    ASSERT_EQ(tileCount(), 20u);
    EXPECT_EQ(bar->value(), value) << "after a search";
    EXPECT_EQ(firstShown(), QStringLiteral("msg_4")) << "after a search";
    search(QStringLiteral("online store"));
    ASSERT_EQ(tileCount(), 10u);
    // If ten tiles scrolled less far than this, the bar would be clamped to its new maximum and
    // the offset could not be kept.
    ASSERT_GE(bar->maximum(), value);
    EXPECT_EQ(bar->value(), value) << "after a narrower search";
    search(QString());
    ASSERT_EQ(tileCount(), 20u);
    EXPECT_EQ(bar->value(), value) << "after clearing the search";
    EXPECT_EQ(firstShown(), QStringLiteral("msg_4")) << "after clearing the search";
    saveShot(window.grab().toImage(), QStringLiteral("inbox_scrolled_900x600"));

    // Another filter is another list: it opens at its top.
    server.clearRequests();
    tap(filterTabs()[1]);
    ASSERT_TRUE(fetched(1));
    settle();
    // With messages 6 and 7 now read, ten unread ones are left. They must still overflow the view,
    // or the bar would be at 0 whatever the list did.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(InboxScreenTest, AListScrolledToItsEndStaysThereWhenAMessageIsReadOnRefreshAndAcrossSearches)
{
    // The last two tiles of the page unread, above the pager.
    messages[18]["read_at"] = nullptr;
    messages[19]["read_at"] = nullptr;
    window.resize(900, 600);
    open();
    ASSERT_EQ(tileCount(), 20u);
    ASSERT_NE(pager(), nullptr);
    inbox::MessageTiles* tiles = this->tiles();
    QScrollBar* bar = tiles->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The end is the harder place to hold: if the list became shorter even for a moment during a
    // reload, the bar would be clamped and the position lost.
    bar->setValue(bar->maximum());
    settle();
    const int value = bar->value();
    const auto firstShown = [&] {
        const QModelIndex top = tiles->indexAt(QPoint(2, 2));
        return top.isValid() && std::size_t(top.row()) < tileCount() ? tileAt(std::size_t(top.row()))->message.id
                                                                      : QString();
    };
    const QString first = firstShown();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(pager()->isVisible());

    const QModelIndex last = tiles->model()->index(19, 0);
    // The last tile must be wholly in view, so that the click lands on it without any scrolling.
    // The pager's item comes after it, in row 20.
    ASSERT_TRUE(tiles->viewport()->rect().contains(tiles->visualRect(last)));
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(last).center());
    ASSERT_EQ(detail()->shown()->id, QStringLiteral("msg_20"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile(QStringLiteral("msg_20"))->message.readAt.has_value(); }, kListWaitMs));
    settle();
    EXPECT_EQ(bar->value(), value) << "after marking read";
    EXPECT_EQ(firstShown(), first) << "after marking read";

    messages[18]["read_at"] = "2025-04-02T09:00:00Z";
    tap(refreshButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile(QStringLiteral("msg_19"))->message.readAt.has_value(); }, kListWaitMs));
    settle();
    EXPECT_EQ(bar->value(), value) << "after Refresh";
    EXPECT_EQ(firstShown(), first) << "after Refresh";

    search(QStringLiteral("order"));
    ASSERT_EQ(tileCount(), 20u);
    EXPECT_EQ(bar->value(), value) << "after a search";
    EXPECT_EQ(firstShown(), first) << "after a search";
    saveShot(window.grab().toImage(), QStringLiteral("inbox_scrolled_to_end_900x600"));
}

TEST_F(InboxScreenTest, ALongReplyIsPaintedAndASearchKeepsItsModel)
{
    Json many = Json::array();
    for (int i = 1; i <= 2000; ++i)
        many.push_back(messageJson(i, i % 2 == 0));
    // Ignores the page and size asked for and sends all 2000 at once. A count of 4000 at 2000 per
    // page claims a second page, which gives the list its pager. The messages are captured by copy
    // because the handler stays registered after this test's locals are gone.
    server.on("GET", "/messages", [many](const RecordedRequest&) {
        return Reply::json(Json{{"messages", many}, {"pagination", {{"count", 4000}, {"page", 1}, {"per", 2000}}}});
    });
    open();
    ASSERT_EQ(listState(), ListStateView::State::Content);
    inbox::MessageTiles* tiles = this->tiles();
    // Kept to check later that a search filters within the same model. The tester attached next
    // runs in Fatal mode, so a broken model rule aborts the run.
    QAbstractItemModel* model = tiles->model();
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(tileCount(), 2000u);
    EXPECT_EQ(model->rowCount(), 2001); // the pager is the last item
    ASSERT_NE(pager(), nullptr);
    const auto children = tiles->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The viewport's one child is the item holding the pager. Tiles made as widgets would add up
    // to 2000 more here.
    ASSERT_EQ(children.size(), 1);
    EXPECT_TRUE(children[0]->isAncestorOf(pager()));
    // A painted tile has no widget for a screen reader to find, so the model supplies the text
    // that stands for it.
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Online Store, Order #1001 placed, %1, %2, unread")
                  .arg(tileAt(0)->time, inbox::topicBadgeLook(QStringLiteral("CUSTOMER_ORDER")).label));

    // A tile far down the page opens its message.
    tap(tile(QStringLiteral("msg_1500")));
    ASSERT_TRUE(detail()->shown().has_value());
    EXPECT_EQ(detail()->shown()->id, QStringLiteral("msg_1500"));
    EXPECT_TRUE(tile(QStringLiteral("msg_1500"))->selected);
    // Row 1499 is message 1500. It is even and so already read here, which means the tap only
    // selects it.
    EXPECT_TRUE(model->index(1499, 0).data(inbox::MessageTiles::SelectedRole).toBool());

    // The search filters into the same list and model.
    search(QStringLiteral("order #2999"));
    // The subjects number from 1000, so 2999 belongs to message 1999 and to no other.
    ASSERT_EQ(tileCount(), 1u);
    // The same objects must still be in place. A list rebuilt for each search would lose its
    // scroll position and selection marks along with them.
    EXPECT_EQ(this->tiles(), tiles);
    EXPECT_EQ(tiles->model(), model);
    EXPECT_EQ(tileAt(0)->message.id, QStringLiteral("msg_1999"));
}

} // namespace
} // namespace orv::test
