/*
 * Gives inventory tests a signed-in session, a window to show a widget in and a "/products" route
 * that filters and pages a catalogue held in memory. SetUp() fills the catalogue and signs in; a
 * test then adjusts the members or routes, calls showInWindow() and reads the outcome through
 * message(), openDialog() or the recorded requests. Server handlers and tests share the members,
 * so the mutex guards what a handler reads. TearDown() removes the widget before it stops the
 * server.
 */
#pragma once
// A signed-in inventory screen against a scripted loopback service: a catalogue the "/products"
// route pages and searches as the real service does, and "/stock" and product deletes each test
// can re-script.
#include "providers/provider_fixture.h"
#include "theme/app_theme.h"
#include "widgets/message_bar.h"
#include "widgets/overlay_dialog.h"
#include "widgets/widget_test_util.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <mutex>
#include <string>

namespace orv::test {

// The numbers follow n so that rows can be told apart: n = 3 gives id "p3", price 103 and stock
// 13.
inline Json catalogueProduct(int n)
{
    const std::string id = "p" + std::to_string(n);
    return Json{{"id", id},
                {"name", "Product " + std::to_string(n)},
                {"sku", "SKU-" + std::to_string(n)},
                {"categories", Json::array({Json{{"id", "c1"}, {"name", "Dairy"}}})},
                {"selling_price", 100.0 + n},
                {"stock", 10 + n},
                {"min_stock_level", 5},
                {"tax_rate", 16.0}};
}

class InventoryTest : public ProviderTest {
protected:
    static void SetUpTestSuite() { AppTheme::light(*qApp); }

    void SetUp() override
    {
        ProviderTest::SetUp();
        // One product more than the page size of 20, so the catalogue has a second page with a
        // single row.
        for (int n = 1; n <= 21; ++n)
            catalogue.push_back(catalogueProduct(n));
        server.on("GET", "/products", [this](const RecordedRequest& r) { return productsPage(r); });
        startSignedIn();
        window.resize(1280, 720);
    }

    void TearDown() override
    {
        // The widget goes while the server still runs, and settle() then works off what is
        // pending. A test that showed nothing deletes a null pointer, which does nothing.
        delete shown;
        settle();
        server.stop(); // its handlers read this fixture's members
        ProviderTest::TearDown();
    }

    // Returns the first match. A key present with an empty value gives the empty text, not
    // otherwise.
    static std::string param(const RecordedRequest& r, const std::string& key, const std::string& otherwise = "")
    {
        for (const auto& [k, v] : r.queryItems)
            if (k == key)
                return v;
        return otherwise;
    }

    // The search is case-sensitive and looks anywhere in the name. The page size comes from
    // pageSize, not from the request.
    Reply productsPage(const RecordedRequest& r)
    {
        std::lock_guard lock(mutex);
        const std::string search = param(r, "search");
        Json found = Json::array();
        for (const auto& p : catalogue)
            if (search.empty() || p["name"].get<std::string>().find(search) != std::string::npos)
                found.push_back(p);
        const long long page = std::stoll(param(r, "page", "1"));
        const long long size = pageSize;
        Json rows = Json::array();
        // Page 2 of 21 products at 20 a page runs from index 20 to 20, one row. A size of 0 counts
        // as 1 here, yet is reported as 0.
        for (long long i = (page - 1) * std::max(1LL, size); i < (long long)found.size() && i < page * std::max(1LL, size); ++i)
            rows.push_back(found[size_t(i)]);
        return Reply::json(Json{{"products", rows}, {"total", totalOverride >= 0 ? totalOverride : (long long)found.size()},
                                {"page", page}, {"page_size", size}});
    }

    // The GETs of "/products" so far, as their query text.
    std::vector<std::string> productQueries() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.method == "GET" && r.path == "/products")
                out.push_back(r.query);
        return out;
    }

    // Puts w into the window and shows it.
    template <class W>
    W* showInWindow(W* w)
    {
        shown = w;
        w->setParent(&window);
        w->setGeometry(window.rect());
        window.show();
        w->show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return w;
    }

    QString message() const
    {
        auto* bar = MessageBar::current(const_cast<QWidget*>(&window));
        return bar ? bar->text() : QString();
    }

    // Null when the open overlay is of another type, so tests also use it to see that a dialog has
    // closed.
    template <class D>
    D* openDialog() const
    {
        return qobject_cast<D*>(OverlayDialog::openOver(&window));
    }

    QWidget window;
    QWidget* shown = nullptr;
    std::mutex mutex;
    Json catalogue = Json::array();
    long long pageSize = 20;
    // A negative value means the total is the number of products found.
    long long totalOverride = -1;
};

} // namespace orv::test
