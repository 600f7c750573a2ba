// The team: the signed-in user and a couple of dozen colleagues (some without a phone), paged in
// the users envelope; the two e-mails staff can ask for; and the change of the demo account's own
// password, which the sign-in then checks.
#include "dev_routes.h"

#include <httplib.h>

#include <string>

namespace devserver {

namespace {

// Fills the list that the routes below read: the signed-in user goes in first, then one record for
// each name in the table.
void seedUsers(DevData& d)
{
    Json& all = d.collection("users");
    // A copy, so the phone number and creation date show up in the team list without being added
    // to d.user.
    Json self = d.user;
    self["phone_number"] = "+254 712 000 001";
    self["created_at"] = "2025-03-31T23:30:00Z";
    all.push_back(std::move(self));
    const char* names[][2] = {
        {"Brian", "Otieno"},   {"Cynthia", "Mwangi"}, {"David", "Kamau"},     {"Esther", "Njeri"},
        {"Felix", "Ochieng"},  {"Grace", "Akinyi"},   {"Hassan", "Abdi"},     {"Irene", "Wambui"},
        {"James", "Kiprono"},  {"Kevin", "Mutua"},    {"Lucy", "Chebet"},     {"Moses", "Onyango"},
        {"Nancy", "Atieno"},   {"Peter", "Njoroge"},  {"Quincy", "Barasa"},   {"Rose", "Nyambura"},
        {"Samuel", "Kibet"},   {"Tabitha", "Wairimu"}, {"Umar", "Hussein"},   {"Violet", "Anyango"},
        {"Wycliffe", "Simiyu"}, {"Yvonne", "Jeptoo"},
    };
    // The 22 names get n from 2 to 23. Phone, month and day all derive from n, so each run seeds
    // the same data.
    int n = 2;
    for (const auto& name : names) {
        const std::string first = name[0], last = name[1];
        // The zero in front of a single digit keeps the ids equally long: usr_02, usr_10, usr_23.
        Json u{{"id", "usr_" + std::string(n < 10 ? "0" : "") + std::to_string(n)},
               {"email", lower(first) + "." + lower(last) + "@mamamboga.co.ke"},
               {"first_name", first},
               {"last_name", last},
               {"organization_id", d.organization.value("id", "")}};
        // Multiples of 4 get no phone_number key at all, rather than an empty one. For n = 2 the
        // number ends in 12 115838, from 100000 + 15838.
        if (n % 4 != 0)
            u["phone_number"] = "+254 7" + std::to_string(10 + n) + " " + std::to_string(100000 + n * 7919 % 900000);
        // The month is n % 12 + 1 and the day 10 to 19, so the date is valid for any n: 2 gives
        // 2025-03-12, 12 gives 2025-01-12.
        u["created_at"] = "2025-" + std::string(n % 12 + 1 < 10 ? "0" : "") + std::to_string(n % 12 + 1) + "-1" +
                          std::to_string(n % 10) + "T08:15:00Z";
        all.push_back(std::move(u));
        ++n;
    }
}

void userRoutes(RouteContext& ctx)
{
    // The handlers capture these by reference and run after this function has returned, so the
    // data and the mutex must outlive the server's use of them.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/users", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const Json& all = data.collection("users");
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
        // The total counts the whole list, not the page, and is read under the same lock as the
        // page so that the two agree.
        reply(res, 200, Json{{"users", page(all, pageNo, per)}, {"total", all.size()}, {"page", pageNo}, {"per", per}});
    });
    ctx.server.Post(kBase + R"(/users/([^/]+)/resend-invitation)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // A negative index means no user has the id taken from the path. Nothing is stored in
        // either case.
        if (indexOfId(data.collection("users"), req.matches[1].str()) < 0) {
            reply(res, 404, Json{{"error_message", "User not found"}});
            return;
        }
        reply(res, 200, Json{{"message", "Invitation sent"}});
    });
    ctx.server.Post(kBase + "/users/reset-password", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // A body that isn't an object, or an email that is missing or not a string, becomes an
        // empty string and ends in the 400 below.
        const std::string email = body.is_object() && body.contains("email") && body["email"].is_string()
                                      ? body["email"].get<std::string>()
                                      : std::string();
        // The match is exact, including case. The empty check keeps a blank request from matching
        // a user without an email, which also reads as "".
        for (const Json& u : data.collection("users"))
            if (!email.empty() && u.value("email", "") == email) {
                reply(res, 200, Json{{"message", "Password reset email sent"}});
                return;
            }
        reply(res, 400, Json{{"error_message", "No team member has that email"}});
    });
    ctx.server.Put(kBase + "/profile/password", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // Gives an empty string for a missing or non-string field, so bad input fails the checks
        // below instead of throwing.
        const auto textOf = [&](const char* key) {
            return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
        };
        // Checked before the new password, so when both are wrong the caller hears about this one.
        if (textOf("current_password") != data.password) {
            reply(res, 400, Json{{"error_message", "Current password is incorrect"}});
            return;
        }
        const std::string next = textOf("new_password");
        if (next.size() < 8) {
            reply(res, 400, Json{{"error_message", "New password must be at least 8 characters"}});
            return;
        }
        // Reached only after both checks, so a refused request leaves the old password in force.
        data.password = next;
        reply(res, 200, Json{{"message", "Password updated"}});
    });
}

} // namespace

// Both functions are local to this file, so this line is their only link to the rest of the
// server.
DEV_ROUTE_MODULE(users, seedUsers, userRoutes);

} // namespace devserver
