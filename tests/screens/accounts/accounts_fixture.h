/*
 * Runs a widget under test as a child of one shown window and feeds it scripted JSON replies.
 * SetUp scripts the two lists before signing in, so the replies are ready when a test creates its
 * widget. A test then calls showInWindow, and barText and openDialog look for what the widget has
 * put over that same window. TearDown deletes the widgets first and stops the server after that.
 */
#pragma once
// The accounts tabs against the loopback server: a signed-in root, a shown window, a chart of
// accounts and journal entries each test can re-script.
#include "support/ui_fixture.h"
#include "widgets/message_bar.h"
#include "widgets/overlay_dialog.h"

#include <QTest>
#include <QWidget>

#include <string>

namespace orv::test {

// The account is always active; an inactive one has to be written out, as SetUp does for a3.
inline Json glAccount(const char* id, const char* code, const char* name, const char* type = "asset")
{
    return Json{{"id", id}, {"code", code}, {"name", name}, {"account_type", type}, {"is_active", true}};
}

inline Json journalEntry(int n, const char* status = "posted", Json extra = Json::object())
{
    Json e{{"id", "je_" + std::to_string(n)},
           {"entry_date", "2026-03-05"},
           {"memo", "Entry " + std::to_string(n)},
           {"source_type", "sale"},
           {"status", status}};
    // Keys in extra win over the defaults. journalEntry(4, "voided", {{"memo", ""}}) gives je_4
    // with an empty memo in place of "Entry 4".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

// count is the total over all pages, not the number of entries passed in: 20 entries with a count
// of 45 at 20 per page describe the first of three pages.
inline Json entriesPage(Json entries, std::int64_t count, std::int64_t per = 20)
{
    return Json{{"journal_entries", std::move(entries)}, {"pagination", {{"count", count}, {"page", 1}, {"per", per}}}};
}

// Returns the first match. A missing key and a key with an empty value both give an empty string.
inline std::string queryValue(const RecordedRequest& r, const std::string& key)
{
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

class AccountsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        server.on("GET", "/accounting/accounts",
                  Reply::json(Json{{"accounts", Json::array({glAccount("a1", "1000", "Cash"),
                                                             glAccount("a2", "3000", "Owner's Capital", "equity"),
                                                             Json{{"id", "a3"}, {"code", "6900"}, {"name", "Old Petty Cash"},
                                                                  {"account_type", "expense"}, {"is_active", false}}})},
                                   {"pagination", {{"count", 3}, {"per", 200}}}}));
        server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(Json::array({journalEntry(1)}), 1)));
        startSignedIn();
        window.resize(1280, 720);
        window.show();
    }

    void TearDown() override
    {
        // Only direct children are listed, because each deletes its own descendants. findChildren
        // returns a separate list, so the deletions do not disturb the loop.
        for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        settle();
        server.stop();
        UiTest::TearDown();
    }

    // Setting a parent hides a widget and moves it, so the geometry and show() must follow. From
    // then on the window owns the widget, though a test may delete it earlier.
    template <class W>
    W* showInWindow(W* w)
    {
        w->setParent(&window);
        w->setGeometry(window.rect());
        w->show();
        QApplication::setActiveWindow(&window);
        return w;
    }

    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method && r.path == path)
                out.push_back(r);
        return out;
    }

    // An empty string means either no bar or a bar without text.
    QString barText() const
    {
        auto* bar = MessageBar::current(const_cast<QWidget*>(&window));
        return bar ? bar->text() : QString();
    }

    // Also null when the open dialog is not a D, so a test can check for the kind it expects.
    template <class D>
    D* openDialog() const
    {
        return qobject_cast<D*>(OverlayDialog::openOver(&window));
    }

    QWidget window;
};

} // namespace orv::test
