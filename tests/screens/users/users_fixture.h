/*
 * Puts a real window in front of a scripted service. The GET handler reads the team, total and
 * page size when a request arrives, so a test can change them between fetches. SetUp registers
 * that handler before signing in and waits for the window to become active; a test then fills the
 * team and hands one widget to place(). TearDown deletes that widget while the server still runs.
 */
#pragma once
// The users screen against a scripted loopback service: "/users" pages a team the test fills
// (with the page size it asks for, or one the test fixes), and the writes answer as each test
// scripts them. The signed-in user is "u-1".
#include "providers/app_state.h"
#include "support/ui_fixture.h"
#include "widgets/message_bar.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {

inline Json memberJson(const std::string& id, const std::string& first, const std::string& last,
                       const std::string& email, std::optional<std::string> phone = std::nullopt)
{
    Json m{{"id", id}, {"email", email}, {"first_name", first}, {"last_name", last}};
    // Without a phone the key is left out altogether, not sent as null.
    if (phone)
        m["phone_number"] = *phone;
    m["created_at"] = "2025-03-31T23:30:00Z";
    return m;
}

inline std::string queryValue(const RecordedRequest& r, const std::string& key)
{
    // The first match wins, and a missing key reads the same as an empty value.
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

class UsersTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        server.on("GET", "/users", [this](const RecordedRequest& r) {
            const std::string pageText = queryValue(r, "page");
            const long long page = pageText.empty() ? 1 : std::stoll(pageText);
            const long long per = 20;
            Json rows = Json::array();
            // Page 2 of 25 members gives rows 20 to 24. The test for i >= 0 keeps page 0 or a
            // negative page from indexing before the array.
            for (long long i = (page - 1) * per; i >= 0 && i < (long long)members.size() && i < page * per; ++i)
                rows.push_back(members[std::size_t(i)]);
            Json reply{{"users", rows}, {"total", total.value_or((long long)members.size())}, {"page", page}};
            // Only the reported size changes here; the rows are still cut by 20.
            reply["per"] = replyPer.value_or(per);
            return Reply::json(reply);
        });
        startSignedIn();
        window.resize(1280, 720);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // A QPointer is null once its widget is gone, so a test that has already deleted its
        // widget does no harm here.
        delete content;
        settle();
        server.stop(); // its handlers read this fixture's members
        UiTest::TearDown();
    }

    // A team of n: "u-1" (the signed-in user) first unless signedInAt says otherwise.
    void fillTeam(int n, int signedInAt = 0)
    {
        members = Json::array();
        for (int i = 0; i < n; ++i) {
            // A signedInAt outside 0 to n - 1 leaves the signed-in user out of the team.
            const std::string id = i == signedInAt ? "u-1" : "m-" + std::to_string(i);
            members.push_back(memberJson(id, "First" + std::to_string(i), "Last" + std::to_string(i),
                                         "person" + std::to_string(i) + "@duka.co.ke",
                                         i % 2 ? std::optional<std::string>("+254 700 00" + std::to_string(i)) : std::nullopt));
        }
    }

    template <class W>
    W* place(W* w)
    {
        // Only the latest widget is remembered; an earlier one stays in the window unless the test
        // deletes it first.
        content = w;
        w->setParent(&window);
        w->setGeometry(window.rect());
        w->show();
        return w;
    }

    // Objects given to deleteLater() wait for this event, which processEvents() does not deliver.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.method == method && r.path == path)
                out.push_back(r);
        return out;
    }

    QString barText() const
    {
        MessageBar* bar = MessageBar::current(const_cast<QWidget*>(&window));
        return bar ? bar->text() : QString();
    }

    Json members = Json::array();
    std::optional<long long> total;
    std::optional<long long> replyPer;
    QWidget window;
    QPointer<QWidget> content;
};

} // namespace orv::test
