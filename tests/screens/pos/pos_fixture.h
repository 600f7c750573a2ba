/*
 * Gives the till tests one common starting state and takes it down again. SetUp installs the fakes
 * and scripts the endpoints before it signs in, so any request made during sign-in already has its
 * answer; a test then creates its widget in window and records it in screenOrPanel. The products
 * handler reads the fixture's members at each request, so a test can change the catalogue while
 * the till runs. TearDown removes the widget first, then the server, the fakes and the base state.
 */
#pragma once
// A signed-in till against a scripted loopback service: a page of products, customers, payment
// methods and organisation defaults, and a "/sales" endpoint each test can re-script.
#include "platform/platform_registry.h"
#include "providers/provider_fixture.h"
#include "screens/settings/settings_panel_fakes.h"
#include "theme/app_theme.h"

#include <QApplication>

#include <memory>
#include <ostream>

// Stands in the global namespace, where QString lives, because GoogleTest finds PrintTo through
// the namespace of its argument.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {

inline Json productJson(const char* id, const char* name, const char* sku, const char* barcode, double price,
                        long long stock, const char* type = "finished_product")
{
    // A null barcode pointer becomes a JSON null, as a JSON string must not be built from a null
    // pointer. The minimum stock is 5 whatever stock is passed.
    return Json{{"id", id},       {"name", name},           {"sku", sku},
                {"barcode", barcode ? Json(barcode) : Json(nullptr)},     {"categories", Json::array({Json{{"id", "c1"}, {"name", "Dairy"}}})},
                {"selling_price", price}, {"stock", stock}, {"min_stock_level", 5}, {"product_type", type}};
}

class PosTest : public ProviderTest {
protected:
    static void SetUpTestSuite() { AppTheme::light(*qApp); }

    void SetUp() override
    {
        ProviderTest::SetUp();
        platform().setPrinting(printing);
        platform().setFileOpener(opener);
        products = Json::array({productJson("p1", "Brookside Milk 500ml", "MLK-500", "6161100110011", 65.0, 48),
                                productJson("p2", "Kenchic Eggs", "EGG-30", "6161100110028", 450.0, 12),
                                productJson("p3", "Kabras Sugar 1kg", "SGR-1KG", "6161100110066", 180.0, 0),
                                productJson("p4", "Delivery", "SRV-DLV", nullptr, 300.0, 0, "service")});
        server.on("GET", "/products", [this](const RecordedRequest& r) {
            std::string search;
            // A request without a search item leaves the text empty and gets the page alone; with
            // several, the last one counts.
            for (const auto& [k, v] : r.queryItems)
                if (k == "search")
                    search = v;
            Json found = Json::array();
            const Json pool = search.empty() ? products : allProducts();
            // SKU and barcode must equal the search, while a case-sensitive part of the name is
            // enough, so "Rice" finds "Pishori Rice 1kg". The pool is const, so a product needs
            // all three keys.
            for (const auto& p : pool)
                if (search.empty() || p["sku"] == search || p["barcode"] == search ||
                    p["name"].get<std::string>().find(search) != std::string::npos)
                    found.push_back(p);
            return Reply::json(Json{{"products", found}, {"total", found.size()}, {"page", 1}, {"page_size", 20}});
        });
        server.on("GET", "/customers",
                  Reply::json(Json{{"customers", Json::array({Json{{"id", "cus_001"}, {"name", "Otieno Hardware"},
                                                                   {"tax_number", "P051987654Z"}},
                                                              Json{{"id", "cus_002"}, {"name", "Grace Njeri"}}})}}));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}},
                                                                    Json{{"id", "pm_mpesa"}, {"name", "M-Pesa"}}})}}));
        setDefaults("pm_cash", "");
        server.on("POST", "/sales", Reply::json(saleReply(1001), 201));
        startSignedIn();
        window.resize(1280, 720);
    }

    void TearDown() override
    {
        // If the widget is already gone the QPointer is null and the delete does nothing.
        // Otherwise the widget leaves window, which then does not delete it again.
        delete screenOrPanel;
        settle();
        server.stop(); // its handlers read this fixture's members, which go before the server does
        platform().setPrinting(nullptr);
        platform().setFileOpener(nullptr);
        ProviderTest::TearDown();
    }

    Json allProducts() const
    {
        Json all = products;
        for (const auto& p : hiddenProducts)
            all.push_back(p);
        return all;
    }

    // Both settings go out in one reply, so a test that changes one default has to pass the other
    // again.
    void setDefaults(const char* paymentMethodId, const char* customerId)
    {
        server.on("GET", "/organization-settings",
                  Reply::json(Json{{"data", Json::array({Json{{"key", "default_payment_method_id"}, {"value_text", paymentMethodId}},
                                                         Json{{"key", "default_customer_id"}, {"value_text", customerId}}})}}));
    }

    // For 1001 the id is "sal_1001" and the receipt number 40000 + 1001 = 41001.
    static Json saleReply(long long number)
    {
        return Json{{"data", Json{{"id", "sal_" + std::to_string(number)}, {"sale_number", number},
                                  {"etims_receipt_number", 40000 + number}, {"etims_sdc_id", "KRACU0100001234"}}}};
    }

    std::vector<RecordedRequest> salePosts() const
    {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.method == "POST" && r.path == "/sales")
                out.push_back(r);
        return out;
    }

    // The index counts within products only and is not checked, so it must be below its size; 0 is
    // the milk.
    ApiProduct product(int index) const { return ApiProduct::fromJson(products[std::size_t(index)]); }

    Json products;
    Json hiddenProducts = Json::array(); // found only by a search
    std::shared_ptr<FakePrinting> printing = std::make_shared<FakePrinting>();
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    QWidget window;
    QPointer<QWidget> screenOrPanel;
};

} // namespace orv::test
