/*
 * Sets up a signed-in window over a scripted server for the customers tests and takes both down in
 * a fixed order. One handler serves the two list paths and reads the customers member on each
 * request, so a test steers the replies by changing that list before or after a widget opens. A
 * test puts its widget in with place(), drives it, then compares what requests() and count()
 * report with what the widget shows.
 */
#pragma once
// The customers screen against a scripted loopback service: "/customers" pages and searches a
// list the test fills, "/customers/logins" does the same over the same records, and the writes
// answer as each test scripts them.
#include "providers/app_state.h"
#include "support/ui_fixture.h"
#include "widgets/message_bar.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Lets googletest print a QString as text in a failure. It stands in the global namespace, beside
// QString, because it is found by argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {

inline Json customerJson(int n)
{
    const std::string id = "cus_" + std::to_string(n);
    Json c{{"id", id}, {"name", "Customer " + std::to_string(n)}};
    // Odd numbers get an address and even ones a null, so customers 1 and 3 have an e-mail and
    // customer 2 has none.
    c["email"] = n % 2 ? Json("c" + std::to_string(n) + "@duka.co.ke") : Json(nullptr);
    c["phone"] = "+254 700 " + std::to_string(100000 + n);
    return c;
}

// Gives an empty text for a missing key as well as for an empty value; hasParam tells the two
// apart.
inline std::string param(const RecordedRequest& r, const std::string& key)
{
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

inline bool hasParam(const RecordedRequest& r, const std::string& key)
{
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return true;
    return false;
}

class CustomersTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (int i = 1; i <= 3; ++i)
            customers.push_back(customerJson(i));
        const auto pageOf = [this](const RecordedRequest& r) {
            const std::string search = param(r, "search");
            Json found = Json::array();
            for (const auto& c : customers)
                if (search.empty() || c["name"].get<std::string>().find(search) != std::string::npos)
                    found.push_back(c);
            const long long page = hasParam(r, "page") ? std::stoll(param(r, "page")) : 1;
            const long long size = hasParam(r, "page_size") ? std::stoll(param(r, "page_size")) : 20;
            Json rows = Json::array();
            // Page 2 at size 20 covers indexes 20 to 39. A page past the end gives no rows, and
            // the check on i skips the negative indexes that page 0 would give.
            for (long long i = (page - 1) * size; i < (long long)found.size() && i < page * size; ++i)
                if (i >= 0)
                    rows.push_back(found[std::size_t(i)]);
            Json reply{{"customers", rows}, {"total", found.size()}, {"page", page}};
            if (sendPageSize)
                reply["page_size"] = size;
            return Reply::json(reply);
        };
        server.on("GET", "/customers", pageOf);
        server.on("GET", "/customers/logins", pageOf);
        startSignedIn();
        window.resize(1280, 720);
        window.show();
        QApplication::setActiveWindow(&window);
        // Keyboard focus needs an active window, so the tests that check focus depend on this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // The widget goes first, while the server it talks to is still running. If it is already
        // deleted the QPointer is null and the delete does nothing.
        delete content;
        settle();
        server.stop(); // its handlers read this fixture's members
        UiTest::TearDown();
    }

    // Puts w into the window, filling it.
    template <class W>
    W* place(W* w)
    {
        content = w;
        w->setParent(&window);
        w->setGeometry(window.rect());
        w->show();
        return w;
    }

    // Overlay dialogs delete themselves later; this runs those deletions now.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.method == method && r.path == path)
                out.push_back(r);
        return out;
    }
    int count(const std::string& method, const std::string& path) const { return int(requests(method, path).size()); }

    QString barText() const
    {
        MessageBar* bar = MessageBar::current(const_cast<QWidget*>(&window));
        return bar ? bar->text() : QString();
    }
    std::optional<MessageKind> barKind() const
    {
        MessageBar* bar = MessageBar::current(const_cast<QWidget*>(&window));
        return bar ? std::optional<MessageKind>(bar->kind()) : std::nullopt;
    }

    Json customers = Json::array();
    bool sendPageSize = true;
    QWidget window;
    QPointer<QWidget> content;
};

} // namespace orv::test
