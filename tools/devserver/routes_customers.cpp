// Customers: writes to the customer records, the customers' portal logins. The customer list
// itself (GET "/customers") lives with the shared records in dev_service.cpp.
#include "dev_routes.h"

#include <httplib.h>

#include <mutex>
#include <string>

namespace devserver {

namespace {

// Keeps the customer records and a separate collection of portal logins, tied together by customer
// id. Creating and updating go through one body check that sends its own error reply, and this
// list of optional fields drives both that check and the copying. A login can be registered only
// for an existing customer, and deleting a customer removes its logins as well. Handlers validate
// what they can before taking the mutex, then look up and change data under it. Seeding adds a
// long run of generated customers.
const char* const kOptionalKeys[] = {"email", "phone", "address", "tax_number", "notes"};

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text that is all whitespace has to leave here, because substr throws when its start is npos.
    if (first == std::string::npos)
        return {};
    // For "  Ann \t" the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters are
    // copied.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The body of a customer write, or a 422 reply when it has no usable name or a field of the
// wrong type.
bool readCustomerBody(const httplib::Request& req, httplib::Response& res, Json& body)
{
    body = parseBody(req);
    if (!body.is_object()) {
        reply(res, 400, Json{{"message", "Expected a JSON object"}});
        return false;
    }
    auto name = body.find("name");
    // Trimming is only for the test; the name itself is stored with the spaces it was sent with.
    if (name == body.end() || !name->is_string() || trimmed(name->get<std::string>()).empty()) {
        reply(res, 422, Json{{"message", "Customer name is required"}});
        return false;
    }
    for (const char* key : kOptionalKeys)
        if (body.contains(key) && !body[key].is_string() && !body[key].is_null()) {
            reply(res, 422, Json{{"message", std::string("Invalid value for ") + key}});
            return false;
        }
    return true;
}

// Reads shared settings, so the caller must hold the mutex.
bool isDefaultCustomer(const DevData& data, const std::string& id)
{
    for (const auto& s : data.orgSettings)
        if (s.value("key", "") == "default_customer_id" && s.value("value_text", "") == id)
            return true;
    return false;
}

void routes(RouteContext& ctx)
{
    // The handlers copy these pointers, so they depend on the context's objects staying alive but
    // not on this function's frame.
    DevData* const d = &ctx.data;
    std::mutex* const m = &ctx.mutex;

    ctx.server.Post(kBase + "/customers", [d, m](const httplib::Request& req, httplib::Response& res) {
        Json body;
        if (!readCustomerBody(req, res, body))
            return;
        std::lock_guard lock(*m);
        Json customer{{"id", newId("cus", d->customers)}, {"name", body["name"]}};
        // A new record gets all five optional keys, with null for those not sent.
        for (const char* key : kOptionalKeys)
            customer[key] = body.contains(key) ? body[key] : Json(nullptr);
        customer["created_at"] = nowIso();
        d->customers.insert(d->customers.begin(), customer); // newest first
        reply(res, 201, customer);
    });

    // Search over the same records as the list, paged in the same envelope; the login state is
    // not part of the reply.
    ctx.server.Get(kBase + "/customers/logins", [d, m](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*m);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        for (const auto& c : d->customers)
            if (matches(c, needle, {"name", "email", "phone"}))
                found.push_back(c);
        // The total counts the matches before paging, so with 45 matches and a size of 20 a client
        // can tell that there are three pages.
        const long long pageNo = intParam(req, "page", 1), size = intParam(req, "page_size", 20);
        reply(res, 200,
              Json{{"customers", page(found, pageNo, size)}, {"total", found.size()}, {"page", pageNo},
                   {"page_size", size}});
    });

    // Registers or replaces a customer's login. The password is checked and dropped: it is
    // neither kept nor echoed.
    ctx.server.Post(kBase + "/customers/login-registration", [d, m](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        // The tests stop at the first failure, so a key is looked up only in an object that has
        // it.
        if (!body.is_object() || !body.contains("customer_id") || !body["customer_id"].is_string() ||
            !body.contains("email") || !body["email"].is_string() || !body.contains("password") ||
            !body["password"].is_string()) {
            reply(res, 400, Json{{"message", "customer_id, email and password are required"}});
            return;
        }
        const std::string email = trimmed(body["email"].get<std::string>());
        if (email.empty() || email.find('@') == std::string::npos) {
            reply(res, 422, Json{{"message", "A valid email address is required"}});
            return;
        }
        if (body["password"].get<std::string>().size() < 8) {
            reply(res, 422, Json{{"message", "Password must be at least 8 characters"}});
            return;
        }
        // The checks that need only the request are done by now; from here on shared data is read,
        // and the lock is held to the end so the email check and the write cannot be split.
        std::lock_guard lock(*m);
        const std::string id = body["customer_id"].get<std::string>();
        if (indexOfId(d->customers, id) < 0) {
            reply(res, 404, Json{{"message", "Customer not found"}});
            return;
        }
        Json& logins = d->collection("customer_logins");
        for (const auto& l : logins)
            if (l.value("email", "") == email && l.value("customer_id", "") != id) {
                reply(res, 409, Json{{"message", "This email is already used by another customer login"}});
                return;
            }
        Json login{{"customer_id", id}, {"email", email}, {"updated_at", nowIso()}};
        bool replaced = false;
        // Overwriting the existing entry keeps one login per customer; a second entry would leave
        // the old email reserved. A new entry is added only if none was found.
        for (auto& l : logins)
            if (l.value("customer_id", "") == id) {
                l = login;
                replaced = true;
            }
        if (!replaced)
            logins.push_back(login);
        reply(res, 201, Json{{"message", "Login credentials saved"}, {"customer_id", id}, {"email", email}});
    });

    // Ids arrive percent-decoded and may hold "/", so the rest of the path is the id.
    ctx.server.Put(kBase + R"(/customers/(.+))", [d, m](const httplib::Request& req, httplib::Response& res) {
        Json body;
        if (!readCustomerBody(req, res, body))
            return;
        std::lock_guard lock(*m);
        const long long at = indexOfId(d->customers, req.matches[1]);
        if (at < 0) {
            reply(res, 404, Json{{"message", "Customer not found"}});
            return;
        }
        Json& customer = d->customers[size_t(at)];
        customer["name"] = body["name"];
        // Here a missing key keeps the stored value and an explicit null clears it, unlike
        // creation, where missing also becomes null.
        for (const char* key : kOptionalKeys)
            if (body.contains(key))
                customer[key] = body[key];
        reply(res, 200, customer);
    });

    ctx.server.Delete(kBase + R"(/customers/(.+))", [d, m](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*m);
        // The id is kept as a string because it is still needed for the logins after the customer
        // record is gone.
        const std::string id = req.matches[1];
        const long long at = indexOfId(d->customers, id);
        if (at < 0) {
            reply(res, 404, Json{{"message", "Customer not found"}});
            return;
        }
        // Must come before the erase, so that the default customer setting never points at a
        // customer deleted here.
        if (isDefaultCustomer(*d, id)) {
            reply(res, 409, Json{{"message", "The default customer cannot be deleted"}});
            return;
        }
        d->customers.erase(d->customers.begin() + at);
        Json& logins = d->collection("customer_logins");
        // Erasing invalidates the current iterator, so the loop continues from the one erase
        // returns and steps forward only when nothing was removed. Dropping the login also frees
        // its email for another customer.
        for (auto it = logins.begin(); it != logins.end();)
            it = it->value("customer_id", "") == id ? logins.erase(it) : it + 1;
        reply(res, 200, Json{{"message", "Customer deleted"}});
    });
}

// Enough customers for the list to have a second page of 50.
void seed(DevData& d)
{
    const char* first[] = {"Wanjiku", "Kamau", "Achieng", "Mutua", "Njoroge", "Akinyi", "Kiprop", "Wairimu"};
    const char* last[] = {"Mwangi", "Odhiambo", "Kariuki", "Chebet", "Wekesa", "Nyambura", "Omondi", "Kilonzo"};
    // Numbering runs from 3 to 61, which makes 59 customers out of the 64 possible name pairs.
    int n = 3;
    for (const char* l : last)
        for (const char* f : first) {
            if (n >= 62)
                return;
            const std::string name = std::string(f) + " " + l;
            // Pads the number to three digits, as in cus_003 and cus_010; this works up to 99.
            const std::string id = "cus_" + std::string(n < 10 ? "00" : "0") + std::to_string(n);
            Json c{{"id", id}, {"name", name}};
            // Every fourth customer has no email and every fifth no phone, so 20, 40 and 60 have
            // neither. For n = 3 the phone is +254 713 121 209.
            c["email"] = (n % 4 == 0) ? Json(nullptr) : Json(lower(std::string(f) + "." + l) + "@example.co.ke");
            c["phone"] = (n % 5 == 0) ? Json(nullptr) : Json("+254 7" + std::to_string(10 + n) + " " + std::to_string(100 + n * 7) + " " + std::to_string(200 + n * 3));
            // Other customers lack the key altogether, so readers meet both missing and null
            // fields. For n = 3 the number is 1000000 + 23757, giving P051023757K.
            if (n % 3 == 0)
                c["tax_number"] = "P05" + std::to_string(1000000 + n * 7919) + "K";
            d.customers.push_back(c);
            ++n;
        }
}

} // namespace

DEV_ROUTE_MODULE(customers, seed, routes);

} // namespace devserver
