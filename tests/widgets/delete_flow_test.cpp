// Deleting a document at the loopback server: the question, the encoded path, the invalidation,
// the red message on failure (a 401 on DELETE is a plain failure, not a session expiry), and the
// list's success banner going with the document it names.
#include "widgets/confirm_delete_dialog.h"
#include "widgets/delete_flow.h"
#include "widgets/message_bar.h"
#include "widgets/success_banner.h"

#include "providers/provider_fixture.h"
#include "widget_test_util.h"

#include <QTimer>

using namespace orv;
using namespace orv::test;

namespace {

// Runs the delete flow from question to outcome against the fixture's server, with a shown host
// widget standing in for the list. A test first sets the server's reply where it needs one, then
// queues the answer to the question, and only then calls run(), which waits for the flow to
// finish. The outcome is read from run()'s result, the server's request count, the invalidation
// counter and the message or banner found on the host.
class DeleteFlowTest : public ProviderTest {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        applyTheme();
        startSignedIn(QStringLiteral("tok-7"));
        host = std::make_unique<QWidget>();
        host->resize(800, 500);
        host->show();
    }
    void TearDown() override
    {
        // The host and its child widgets go first, while the base fixture is still set up.
        host.reset();
        ProviderTest::TearDown();
    }

    // Answers the question that is about to open.
    void answerSoon(bool yes)
    {
        // Must be called before run(), which does not return until the question is answered; the
        // timer fires from the event loop while run() waits.
        QTimer::singleShot(10, [this, yes] {
            auto* d = host->findChild<ConfirmDeleteDialog*>();
            ASSERT_NE(d, nullptr);
            yes ? d->accept() : d->reject();
        });
    }

    bool run(const QString& id)
    {
        return await(deleteWithConfirmation(host.get(),
                                            {QStringLiteral("Delete Quotation"),
                                             QStringLiteral("Delete this quotation? This cannot be undone."),
                                             QStringLiteral("/quotations"), id},
                                            [this] { ++invalidated; }));
    }

    std::unique_ptr<QWidget> host;
    // Counts runs of the invalidation callback; googletest builds a new fixture for each test, so
    // it starts at 0.
    int invalidated = 0;
};

} // namespace

TEST_F(DeleteFlowTest, YesSendsDeleteToTheEncodedPathThenInvalidates)
{
    // The slash in the id "q/7" must travel as %2F, or the path would gain a segment and name
    // something else.
    server.on("DELETE", "/quotations/q%2F7", Reply::json(Json{{"message", "deleted"}}));
    answerSoon(true);
    EXPECT_TRUE(run(QStringLiteral("q/7")));
    ASSERT_EQ(server.requestCount(), 1);
    const auto request = *server.lastRequest();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.path, "/quotations/q%2F7");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-7");
    EXPECT_EQ(invalidated, 1);
    EXPECT_EQ(MessageBar::current(host.get()), nullptr);
}

TEST_F(DeleteFlowTest, NoSendsNothing)
{
    answerSoon(false);
    EXPECT_FALSE(run(QStringLiteral("q-7")));
    // Gives a request sent late time to arrive, so that the zero count means something.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(invalidated, 0);
}

TEST_F(DeleteFlowTest, FailuresShowTheRedMessageAndLeaveTheList)
{
    bool expired = false;
    ApiClient::onUnauthorized = [&expired] { expired = true; };
    server.on("DELETE", "/quotations/q-7", Reply::json(Json{{"message", "Not allowed"}}, 401));
    answerSoon(true);
    EXPECT_FALSE(run(QStringLiteral("q-7")));
    EXPECT_EQ(invalidated, 0);
    EXPECT_FALSE(expired);
    MessageBar* bar = MessageBar::current(host.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), MessageKind::Error);
    EXPECT_TRUE(bar->text().startsWith(QStringLiteral("Failed to delete: "))) << bar->text().toStdString();
    EXPECT_EQ(MessageBar::background(MessageKind::Error), QColor(0xE1, 0x1D, 0x48));
}

TEST_F(DeleteFlowTest, AnEmptyIdIsRefusedBeforeAnyRequest)
{
    // The answer is yes, so the false result cannot come from a declined question.
    answerSoon(true);
    EXPECT_FALSE(run(QString()));
    EXPECT_EQ(server.requestCount(), 0);
    ASSERT_NE(MessageBar::current(host.get()), nullptr);
    EXPECT_TRUE(MessageBar::current(host.get())->text().startsWith(QStringLiteral("Failed to delete: ")));
}

TEST_F(DeleteFlowTest, AHiddenListSendsNothing)
{
    QTimer::singleShot(10, [this] {
        auto* d = host->findChild<ConfirmDeleteDialog*>();
        // Hiding comes before accepting, so the yes arrives when the list is already out of sight.
        host->hide();
        d->accept();
    });
    EXPECT_FALSE(run(QStringLiteral("q-7")));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DeleteFlowTest, ASuccessBannerGoesWithTheDocumentItNames)
{
    server.onPrefix("DELETE", "/quotations/", Reply::json(Json::object()));
    // This exact path has to win over the prefix reply above, or the refused case would succeed
    // and lose its banner.
    server.on("DELETE", "/quotations/q-refused", Reply::json(Json{{"message", "Locked"}}, 409));
    struct Case {
        const char* name;
        // With nullopt the banner names no record, so a successful delete of q-8 clears it, while
        // a banner naming q-7 survives that same delete.
        std::optional<QString> named; // the record the banner speaks of
        const char* deleted;
        bool stays;
    };
    const Case cases[] = {
        {"its own record", QStringLiteral("q-7"), "q-7", false},
        {"another record", QStringLiteral("q-7"), "q-8", true},
        {"a record it could not name", std::nullopt, "q-8", false},
        {"a refused delete of its record", QStringLiteral("q-refused"), "q-refused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* banner = new SuccessBanner(host.get());
        banner->announce(QStringLiteral("Quotation updated."), c.named);
        // Without this check, a banner that never appeared would pass the cases that expect it
        // gone.
        ASSERT_FALSE(banner->isHidden());
        answerSoon(true);
        run(QString::fromLatin1(c.deleted));
        // isHidden() reflects the banner's own hidden state, whatever its parent's visibility.
        EXPECT_EQ(!banner->isHidden(), c.stays);
        EXPECT_EQ(banner->isShown(), c.stays);
        EXPECT_EQ(banner->text().isEmpty(), !c.stays);
        // Leaves the host without a banner, so the next case meets only its own.
        delete banner;
    }
}
