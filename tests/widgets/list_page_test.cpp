/*
 * Drives a list page against an in-memory server and checks both the widgets and the requests the
 * server recorded. A page number and a search form the key; the query for that key runs serve(),
 * which replies or throws, and the functions in the list's look turn the reply into rows, a count
 * and messages. Replies arrive only when the event loop runs, so a check made before settle() sees
 * the loading state and one made after it sees the result. The last two tests cover the session
 * ids that tell one opening of a form from the next.
 */
#include "widgets/list_page.h"

#include "support/find_named.h"
#include "widget_test_util.h"
#include "widgets/form_session.h"
#include "widgets/inline_form_slot.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace orv;
using orv::test::named;

namespace {

// A page of names as a server sends it.
struct Names {
    // Counts the matches on all pages, not only those sent. With the page size it gives the number
    // of pages: 12 names at 5 a page make 3.
    std::int64_t total = 0;
    std::int64_t per = 0;
    std::vector<QString> names;
};

// Five names a page out of `names`, those containing the search; fails while `failure` is set.
struct FakeServer {
    std::vector<QString> names;
    QString failure;
    // Every call to serve() in order, failed ones included, so a test can tell a new fetch from a
    // result that was kept.
    std::vector<PageSearch> requests;

    // The search is case-sensitive, and pages count from 1.
    Names reply(const PageSearch& key) const
    {
        std::vector<QString> matching;
        for (const QString& n : names)
            if (n.contains(key.search))
                matching.push_back(n);
        Names out{std::int64_t(matching.size()), 5, {}};
        // Page 3 of 12 names starts at index (3 - 1) * 5 = 10 and gets two. A page past the end
        // gets no names but still carries the true total, which is how the list can tell it from
        // an empty result.
        for (std::size_t i = std::size_t(key.page - 1) * 5; i < matching.size() && out.names.size() < 5; ++i)
            out.names.push_back(matching[i]);
        return out;
    }
};

// The key is taken by value, so the coroutine owns its copy. The server is only pointed to and
// must outlive the task.
QCoro::Task<Names> serve(FakeServer* server, PageSearch key)
{
    // Recorded before the failure check, so a fetch that throws is counted too.
    server->requests.push_back(key);
    if (!server->failure.isEmpty())
        throw std::runtime_error(server->failure.toStdString());
    co_return server->reply(key);
}

std::vector<QString> numbered(int count)
{
    std::vector<QString> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(QStringLiteral("name %1").arg(i));
    return out;
}

using NamesPage = ListPage<Names, QString>;

NamesPage::Look look()
{
    // The reply is viewed through a pointer to its names, so the view is good only as long as the
    // reply itself. The row function fills just the name cell; the cell for the actions column
    // comes from the list.
    return {[](const Names& r) { return PagedReply<QString>{r.total, r.per, &r.names}; },
            [](std::int64_t total) { return QString::number(total) + QStringLiteral(" names"); },
            [](const QString& search) {
                return search.isEmpty() ? QStringLiteral("No names yet") : QStringLiteral("No names match ") + search;
            },
            [](const QString& name) { return DocRow{DocCell::plain(name)}; },
            true};
}

class ListPageTest : public ::testing::Test {
protected:
    void SetUp() override { test::applyTheme(); }

    // Gives a fresh setup that a test can change before it builds the list. The add action counts
    // into the fixture, so it can be checked later.
    ListSetup setup()
    {
        ListSetup s;
        s.name = QStringLiteral("names");
        s.columns = {{QStringLiteral("Name"), 3}, {QStringLiteral("Actions"), 1}};
        s.searchHint = QStringLiteral("Search names…");
        s.addLabel = QStringLiteral("Add Name");
        s.onAdd = [this] { ++adds; };
        return s;
    }

    // Replaces the list of an earlier call; the new one is built before the old one is destroyed.
    // The list is not shown, which is why tests look at isHidden(): isVisible() would be false for
    // every part of it.
    NamesPage* make(ListSetup s, NamesPage::Actions actions = {})
    {
        list = std::make_unique<NamesPage>(std::move(s), family, look(), std::move(actions));
        list->resize(900, 700);
        return list.get();
    }

    // Lets the queries run and their replies arrive.
    static void settle() { QTest::qWait(20); }

    // Members are destroyed in reverse order, so the list goes before the family whose queries it
    // watches, and the family before the server its function points to.
    FakeServer server;
    QueryFamily<PageSearch, Names> family{[this](QueryRef&, const PageSearch& key) { return serve(&server, key); }};
    std::unique_ptr<NamesPage> list;
    int adds = 0;
};

TEST_F(ListPageTest, NamesItsPartsAfterTheListsName)
{
    make(setup());
    EXPECT_EQ(list->objectName(), QStringLiteral("namesList"));
    EXPECT_EQ(named<DocTable>(list.get(), QStringLiteral("namesTable")), list->table());
    EXPECT_EQ(named<Pager>(list.get(), QStringLiteral("namesPager")), list->pager());
    EXPECT_EQ(named<ListStateView>(list.get(), QStringLiteral("namesState")), list->state());
    EXPECT_EQ(named<SearchStrip>(list.get(), QStringLiteral("namesStrip")), list->strip());
    EXPECT_EQ(list->formSlot(), nullptr);
    EXPECT_EQ(list->countLabel(), nullptr);

    ListSetup withForm = setup();
    withForm.formSlot = true;
    withForm.countOverRows = true;
    make(std::move(withForm));
    EXPECT_EQ(named<InlineFormSlot>(list.get(), QStringLiteral("namesFormSlot")), list->formSlot());
    EXPECT_EQ(named<QLabel>(list.get(), QStringLiteral("namesCount")), list->countLabel());

    // A head of the tab's own (status chips, say) in place of the strip.
    ListSetup withHeader = setup();
    // The strip exists only where there is a search hint, so clearing the hint is what removes it.
    withHeader.searchHint.clear();
    auto* chips = new QLabel(QStringLiteral("chips"));
    withHeader.header = chips;
    make(std::move(withHeader));
    EXPECT_EQ(list->strip(), nullptr);
    // The label was made without a parent; as a child of the list it is now deleted together with
    // it.
    EXPECT_EQ(chips->parentWidget(), list.get());
}

TEST_F(ListPageTest, ShowsAPageAndMovesBetweenPages)
{
    server.names = numbered(12);
    make(setup());
    // The query has started but its reply needs the event loop, so the list is still loading here.
    EXPECT_EQ(list->state()->state(), ListStateView::State::Loading);
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Content);
    EXPECT_EQ(list->rows(), numbered(5));
    EXPECT_EQ(list->strip()->count(), QStringLiteral("12 names"));
    EXPECT_EQ(list->pager()->pages(), 3);

    // Stands in for a click on the pager. The page number changes at once, while the rows follow
    // with the reply.
    emit list->pager()->pageRequested(3);
    EXPECT_EQ(list->page(), 3);
    settle();
    EXPECT_EQ(list->rows(), (std::vector<QString>{QStringLiteral("name 11"), QStringLiteral("name 12")}));
    EXPECT_EQ(list->pager()->page(), 3);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(server.requests.empty());
    EXPECT_EQ(server.requests.back(), (PageSearch{3, QString()}));
}

TEST_F(ListPageTest, ASearchGoesBackToPageOne)
{
    server.names = numbered(12);
    make(setup());
    list->setPage(2);
    settle();
    ASSERT_EQ(list->page(), 2);

    // The four matches fit on one page, so staying on page 2 with the new search would show
    // nothing.
    emit list->strip()->searchApplied(QStringLiteral("1"));
    EXPECT_EQ(list->page(), 1);
    EXPECT_EQ(list->search(), QStringLiteral("1"));
    EXPECT_EQ(list->strip()->appliedSearch(), QStringLiteral("1"));
    settle();
    EXPECT_EQ(server.requests.back(), (PageSearch{1, QStringLiteral("1")}));
    EXPECT_EQ(list->rows().front(), QStringLiteral("name 1"));
    EXPECT_EQ(list->strip()->count(), QStringLiteral("4 names")); // 1, 10, 11, 12
}

TEST_F(ListPageTest, AnEmptyPagePastTheLastStepsBackOnTheNextTurn)
{
    server.names = numbered(12);
    make(setup());
    list->setPage(3);
    settle();
    ASSERT_EQ(list->rows().size(), 2u);

    // The last two go meanwhile: page 3 comes back empty out of two pages.
    server.names = numbered(10);
    std::int64_t pageAtReply = 0;
    ListStateView::State stateAtReply = ListStateView::State::Content;
    // Watches the list's own key beside it, to see what the list shows at the moment the empty
    // reply arrives.
    Query<Names> third = family(PageSearch{3, QString()});
    const Subscription watching = third.subscribe([&] {
        // Only the first finished reply is noted. Pages start at 1, so a page other than 0 means
        // one was already seen.
        if (third.get().isLoading() || pageAtReply)
            return;
        pageAtReply = list->page();
        stateAtReply = list->state()->state();
    });
    family.invalidateAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageAtReply == 3; })); // the list heard the empty reply first and kept its page for this turn
    // The list shows loading rather than empty, since it is about to move to a page that has rows.
    EXPECT_EQ(stateAtReply, ListStateView::State::Loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->page() == 2; }));
    settle();
    EXPECT_EQ(list->state()->state(), ListStateView::State::Content);
    EXPECT_EQ(list->rows().back(), QStringLiteral("name 10"));
}

TEST_F(ListPageTest, AFailureShowsItsTextAndRetryFetchesAgain)
{
    server.names = numbered(3);
    server.failure = QStringLiteral("Server unreachable");
    make(setup());
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Error);
    EXPECT_EQ(list->state()->message(), QStringLiteral("Server unreachable"));
    // No count at all, instead of 0: after a failure the total is not known.
    EXPECT_EQ(list->strip()->count(), std::nullopt);
    EXPECT_TRUE(list->rows().empty());

    server.failure.clear();
    const std::size_t before = server.requests.size();
    list->state()->retryButton()->click();
    settle();
    // The retry makes exactly one new request, not one for each part of the list that shows the
    // result.
    EXPECT_EQ(server.requests.size(), before + 1);
    EXPECT_EQ(list->state()->state(), ListStateView::State::Content);
    EXPECT_EQ(list->rows().size(), 3u);
}

TEST_F(ListPageTest, AFailureTextCanBeMapped)
{
    server.failure = QStringLiteral("boom");
    NamesPage::Look mapped = look();
    // Receives the text of the thrown exception, here "boom", and returns what the state view
    // shows.
    mapped.errorText = [](const QString& message) { return QStringLiteral("Error: ") + message; };
    list = std::make_unique<NamesPage>(setup(), family, mapped);
    settle();
    EXPECT_EQ(list->state()->message(), QStringLiteral("Error: boom"));
}

TEST_F(ListPageTest, TheEmptyStateInvitesOnlyWithoutASearch)
{
    make(setup());
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Empty);
    EXPECT_EQ(list->state()->message(), QStringLiteral("No names yet"));
    // The same button is kept through the searches below and only hidden or shown, so one pointer
    // serves the whole test.
    auto* invite = named<QAbstractButton>(list->state(), QStringLiteral("namesEmptyAdd"));
    ASSERT_NE(invite, nullptr);
    EXPECT_FALSE(invite->isHidden());
    EXPECT_EQ(list->strip()->count(), QStringLiteral("0 names"));

    list->applySearch(QStringLiteral("zz"));
    settle();
    EXPECT_EQ(list->state()->message(), QStringLiteral("No names match zz"));
    EXPECT_TRUE(invite->isHidden());

    // The invitation is the add button's own action.
    list->applySearch(QString());
    settle();
    EXPECT_FALSE(invite->isHidden());
    invite->click();
    EXPECT_EQ(adds, 1);
}

TEST_F(ListPageTest, RowActionsReachTheirRowsItem)
{
    server.names = numbered(7);
    std::vector<QString> opened;
    std::vector<QString> removed;
    // The function after the label runs with the clicked row's item. The optional one after it
    // decides whether a row gets the icon: 7 % 2 is 1, so "name 7" can be deleted and "name 6"
    // cannot.
    NamesPage::Actions actions{
        {Icon::Edit, QColor(Qt::gray), QStringLiteral("Edit"), [&](const QString& n) { opened.push_back(n); }},
        // Only odd names can go.
        {Icon::Delete, QColor(Qt::red), QStringLiteral("Delete"), [&](const QString& n) { removed.push_back(n); },
         [](const QString& n) { return n.back().digitValue() % 2 == 1; }},
    };
    make(setup(), std::move(actions));
    list->setPage(2);
    settle();
    ASSERT_EQ(list->rows(), (std::vector<QString>{QStringLiteral("name 6"), QStringLiteral("name 7")}));

    const int actionsColumn = list->actionsColumn();
    ASSERT_EQ(actionsColumn, 1);
    // The arguments are row, column and icon. Row 1 of page 2 is "name 7", whose icons are Edit at
    // 0 and Delete at 1.
    emit list->table()->iconClicked(1, actionsColumn, 0);
    emit list->table()->iconClicked(1, actionsColumn, 1);
    emit list->table()->iconClicked(0, actionsColumn, 1); // name 6 has no delete icon
    emit list->table()->iconClicked(0, 0, 0);              // not the actions column
    emit list->table()->iconClicked(5, actionsColumn, 0);  // no such row
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("name 7")});
    EXPECT_EQ(removed, std::vector<QString>{QStringLiteral("name 7")});

    EXPECT_EQ(list->actionsCell(QStringLiteral("name 6")).icons.size(), 1u);
    EXPECT_EQ(list->actionsCell(QStringLiteral("name 7")).icons.size(), 2u);
}

TEST_F(ListPageTest, ActionsAlikeForEveryRowAreKeptOnceAndATintedRowKeepsItsTint)
{
    server.names = numbered(4);
    const QColor tint(0xFE, 0xF3, 0xC7);
    std::vector<QString> opened;
    NamesPage::Look tinting = look();
    // "name 3" is tinted whole, "name 4" in its first cell only.
    tinting.row = [tint](const QString& name) {
        // Two cells for three columns: the list supplies the last one, with the actions.
        DocRow row{DocCell::plain(name), DocCell::plain(QStringLiteral("-"))};
        if (name.endsWith(QLatin1Char('3')) || name.endsWith(QLatin1Char('4')))
            row[0].ground = tint;
        if (name.endsWith(QLatin1Char('3')))
            row[1].ground = tint;
        return row;
    };
    ListSetup s = setup();
    s.columns = {{QStringLiteral("Name"), 3}, {QStringLiteral("Note"), 1}, {QStringLiteral("Actions"), 1}};
    list = std::make_unique<NamesPage>(
        std::move(s), family, std::move(tinting),
        NamesPage::Actions{{Icon::Edit, QColor(Qt::gray), QStringLiteral("Edit"),
                            [&](const QString& n) { opened.push_back(n); }}});
    list->resize(900, 700);
    settle();
    DocTable* table = list->table();
    ASSERT_EQ(table->rowCount(), 4);
    const int actions = list->actionsColumn();
    // Row 2 is "name 3". cell() must give the same icon for each row, whether the row holds its
    // own actions cell or uses the shared one; "name 4", tinted in part, uses the shared one and
    // gets no ground.
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(table->cell(r, actions).kind, CellKind::Icons);
        ASSERT_EQ(table->cell(r, actions).icons.size(), 1u);
        EXPECT_EQ(table->cell(r, actions).icons[0].name, QStringLiteral("Edit"));
        // Only the row tinted whole holds a cell of its own, in its tint.
        EXPECT_EQ(table->model()->hasOwnCell(r, actions), r == 2);
        EXPECT_EQ(table->cell(r, actions).ground, r == 2 ? std::optional<QColor>(tint) : std::nullopt);
    }
    // Row 1 has no actions cell of its own, row 2 has one; a click must reach the right name in
    // both cases.
    emit table->iconClicked(1, actions, 0);
    emit table->iconClicked(2, actions, 0);
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("name 2"), QStringLiteral("name 3")}));
}

TEST_F(ListPageTest, ACountOverTheRowsShowsWithThemOnly)
{
    server.names = numbered(2);
    ListSetup s = setup();
    s.formSlot = true;
    s.countOverRows = true;
    make(std::move(s));
    // A label is visible only if its parents are, so the list has to be shown for the checks
    // below.
    list->show();
    settle();
    ASSERT_NE(list->countLabel(), nullptr);
    EXPECT_TRUE(list->countLabel()->isVisible());
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("2 names"));
    // The count stands in one place only: with the label over the rows, the strip carries none.
    EXPECT_EQ(list->strip()->count(), std::nullopt);

    list->applySearch(QStringLiteral("zz"));
    settle();
    EXPECT_FALSE(list->countLabel()->isVisible());
}

TEST_F(ListPageTest, AHeadingCountReadsLoadingAndTheFailedText)
{
    // The document form: one query that watches a page held in a cell.
    StateCell<int> page{1};
    // Reading the page through watch() ties the query to the cell, so writing another page there
    // fetches again without a new key from the list.
    Query<Names> query([this, &page](QueryRef& ref) { return serve(&server, PageSearch{ref.watch(page), QString()}); });
    server.names = numbered(12);
    QLabel heading;
    ListSetup s = setup();
    s.searchHint.clear();
    s.headingCount = &heading;
    NamesPage::Look l = look();
    l.failedCount = QStringLiteral("Error loading");
    l.rowsWhileReloading = false;
    list = std::make_unique<NamesPage>(std::move(s), query, page, l);
    EXPECT_EQ(list->strip(), nullptr);
    EXPECT_EQ(heading.objectName(), QStringLiteral("namesCount"));
    // Written while the list is being built, before the event loop has run.
    EXPECT_EQ(heading.text(), QStringLiteral("Loading…"));
    settle();
    EXPECT_EQ(heading.text(), QStringLiteral("12 names"));

    emit list->pager()->pageRequested(2);
    // The pager's request is written to the cell, and the list's page is read back from it, so the
    // two cannot differ.
    EXPECT_EQ(page.get(), 2);
    EXPECT_EQ(list->page(), 2);
    settle();
    EXPECT_EQ(list->rows().front(), QStringLiteral("name 6"));

    server.failure = QStringLiteral("down");
    query.invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heading.text() == QStringLiteral("Error loading"); }));

    // A page past the last moves the cell back.
    server.failure.clear();
    // Page 2 starts at index 5, past the four names, and the total now makes a single page.
    server.names = numbered(4);
    query.invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.get() == 1; }));
    settle();
    EXPECT_EQ(heading.text(), QStringLiteral("4 names"));
}

TEST_F(ListPageTest, ATabsOwnKeyRestartsOnPageOne)
{
    // The tab's filter: names ending in the digit held here; the search still applies.
    QString ending;
    server.names = numbered(12);
    NamesPage::Look l = look();
    bool formOpen = false;
    l.invitesNow = [&] { return !formOpen; };
    // This form asks a function for the query of a page and search, so the tab can add its filter
    // to the key. Here the ending is joined to the search text.
    list = std::make_unique<NamesPage>(
        setup(),
        [&](std::int64_t page, const QString& search) {
            return family(PageSearch{int(page), search + ending});
        },
        [this] { family.invalidateAll(); }, l);
    list->setPage(2);
    settle();
    ASSERT_EQ(list->page(), 2);

    ending = QStringLiteral("1");
    // The list cannot see that the captured string changed. restart() makes it ask for the query
    // again, from page 1, since page 2 of the old filter may not exist in the new one.
    list->restart();
    EXPECT_EQ(list->page(), 1);
    settle();
    EXPECT_EQ(server.requests.back(), (PageSearch{1, QStringLiteral("1")}));

    // The tab decides when the empty state invites, a search or not.
    ending = QStringLiteral("zz");
    list->restart();
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Empty);
    auto* invite = named<QWidget>(list->state(), QStringLiteral("namesEmptyAdd"));
    ASSERT_NE(invite, nullptr);
    EXPECT_FALSE(invite->isHidden());
    formOpen = true;
    // The flag is a plain bool that nothing watches, so invitesNow is asked again only because of
    // this call.
    list->refresh();
    EXPECT_TRUE(invite->isHidden());
}

TEST_F(ListPageTest, APausedListLetsItsQueryGo)
{
    server.names = numbered(3);
    make(setup());
    settle();
    const std::size_t before = server.requests.size();
    list->pause();
    list->setPage(1);
    // With the list paused nobody watches the query, so neither the page set above nor this
    // invalidation may cause a request.
    family.invalidateAll();
    settle();
    EXPECT_EQ(server.requests.size(), before);
    list->resume();
    settle();
    EXPECT_EQ(server.requests.size(), before + 1); // the query went with the pause and is fetched anew
    EXPECT_EQ(list->state()->state(), ListStateView::State::Content);
}

TEST_F(ListPageTest, ARowFilterKeepsRowsOfTheServersPageOnly)
{
    // The tab's filter over the loaded page: names with an even number.
    server.names = numbered(7);
    NamesPage::Look l = look();
    // Page 1 holds names 1 to 5, of which 2 and 4 are kept. The count still shows the server's
    // total of 7, as the filter sees only the loaded page.
    l.keeps = [](const QString& name) { return name.back().digitValue() % 2 == 0; };
    list = std::make_unique<NamesPage>(setup(), family, l);
    settle();
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(list->rows().front(), QStringLiteral("name 2"));
    EXPECT_EQ(list->table()->rowCount(), 2);
    EXPECT_EQ(named<SearchStrip>(list.get(), QStringLiteral("namesStrip"))->count(), QStringLiteral("7 names"));

    // Page 2 holds names 6 and 7 on the server; the filter keeps one.
    list->setPage(2);
    settle();
    ASSERT_EQ(list->rows().size(), 1u);

    // Nothing kept is an empty list, not a page past the last: the page stays.
    server.names = {QStringLiteral("a1"), QStringLiteral("a3"), QStringLiteral("a5"), QStringLiteral("a7"),
                    QStringLiteral("a9"), QStringLiteral("b1")};
    // Of six names page 2 holds just "b1", whose odd digit the filter drops. The server's page is
    // not empty, and six names still need two pages, so there is no reason to step back.
    family.invalidateAll();
    settle();
    settle(); // a step back would have run by now
    EXPECT_EQ(list->page(), 2);
    EXPECT_EQ(list->state()->state(), ListStateView::State::Empty);
}

TEST_F(ListPageTest, WhereANewKeyWaitsAReloadOfTheShownOneKeepsWhatIsOnScreen)
{
    server.names = numbered(7);
    NamesPage::Look l = look();
    // A key not shown before goes to the loading state, while a reload of the current key leaves
    // the screen as it is until the reply.
    l.newKeyWaits = true;
    auto heading = std::make_unique<QLabel>();
    ListSetup s = setup();
    s.headingCount = heading.get();
    l.loadingCount = QString();
    list = std::make_unique<NamesPage>(std::move(s), family, l);
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Content);

    // Another page: loading, and the count clears.
    list->setPage(2);
    EXPECT_EQ(list->state()->state(), ListStateView::State::Loading);
    EXPECT_TRUE(heading->text().isEmpty());
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Content);
    EXPECT_EQ(heading->text(), QStringLiteral("7 names"));

    // A failure stays on screen while its retry runs, until the reply.
    server.failure = QStringLiteral("Offline");
    family.invalidateAll();
    settle();
    ASSERT_EQ(list->state()->state(), ListStateView::State::Error);
    server.failure.clear();
    list->state()->retryButton()->click();
    // Checked before the event loop runs: the retry is under way for the same key, so the error
    // has not given way to loading.
    EXPECT_EQ(list->state()->state(), ListStateView::State::Error);
    settle();
    EXPECT_EQ(list->state()->state(), ListStateView::State::Content);
    EXPECT_EQ(list->rows().size(), 2u);
    list.reset(); // before the heading it counts in
}

TEST(FormSession, OnlyTheOpenSessionIsCurrent)
{
    FormSession session;
    // An id equal to current() is not enough; a session must also be open. The same holds after
    // close() below.
    EXPECT_FALSE(session.isCurrent(session.current())); // nothing open yet
    const FormSession::Id first = session.open();
    EXPECT_TRUE(session.isOpen());
    EXPECT_TRUE(session.isCurrent(first));
    // Work begun under the first id can see from isCurrent() that its form was replaced, and drop
    // its late result.
    const FormSession::Id second = session.open(); // a new opening replaces the first
    EXPECT_FALSE(session.isCurrent(first));
    EXPECT_TRUE(session.isCurrent(second));
    session.close();
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(session.isCurrent(second));
    EXPECT_FALSE(session.isCurrent(session.current()));
    EXPECT_TRUE(session.isCurrent(session.open()));
}

TEST(FormSession, AnInlineFormSlotHandsOutOneSessionPerOpening)
{
    // Declared before the slot that hides and shows it, so it is destroyed after the slot.
    QWidget add;
    InlineFormSlot slot(&add);
    // The form is a child of the slot, so Qt deletes it with the slot at the latest. Opening hides
    // the add widget until close() shows it again.
    slot.open(new QWidget(&slot));
    const std::uint64_t first = slot.session();
    EXPECT_TRUE(slot.isCurrent(first));
    EXPECT_TRUE(add.isHidden());
    slot.open(new QWidget(&slot));
    EXPECT_FALSE(slot.isCurrent(first));
    const std::uint64_t second = slot.session();
    EXPECT_TRUE(slot.isCurrent(second));
    // The return value says whether a form was open, so the second call below gives false.
    EXPECT_TRUE(slot.close());
    EXPECT_FALSE(slot.isCurrent(second));
    EXPECT_FALSE(add.isHidden());
    EXPECT_FALSE(slot.close());
}

} // namespace
