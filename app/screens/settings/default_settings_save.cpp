/*
 * Carries out a save plan against the organisation-settings endpoints, in coroutines that answer
 * with a bool. saveDefaults starts a runStep for each step, which hands over to upsertSetting or
 * deleteSetting, or sends nothing for Keep. The steps share one map of known settings: it decides
 * whether a key needs a lookup first, and it changes only after a server reply.
 */
#include "screens/settings/default_settings_save.h"

#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "services/api_write.h"

#include <optional>
#include <utility>

namespace orv::settings {

namespace {

// The setting a lookup answered with, when it names one.
std::optional<ApiOrgSetting> settingIn(const Json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    // The id has to be a non-empty string because later PUT and DELETE requests build their path
    // from it.
    const auto id = reply.find("id");
    if (id == reply.end() || !id->is_string() || id->get<std::string>().empty())
        return std::nullopt;
    try {
        return ApiOrgSetting::fromJson(reply);
    } catch (const ReplyShapeError&) {
        return std::nullopt;
    }
}

QCoro::Task<bool> runStep(std::shared_ptr<SettingsByKey> known, SettingStep step, QString token)
{
    switch (step.write) {
    case SettingWrite::Upsert: {
        auto upserting = upsertSetting(std::move(known), std::move(step.key), std::move(step.value), std::move(token));
        co_return co_await std::move(upserting);
    }
    case SettingWrite::Delete: {
        auto deleting = deleteSetting(std::move(known), std::move(step.key), std::move(token));
        co_return co_await std::move(deleting);
    }
    case SettingWrite::Keep:
        break;
    }
    // Keep counts as success, so a key left alone does not make the whole save fail.
    co_return true;
}

} // namespace

QCoro::Task<bool> upsertSetting(std::shared_ptr<SettingsByKey> known, QString key, QString value, QString token)
{
    std::optional<ApiOrgSetting> setting;
    // The entry is copied out, so it stays usable across the awaits below whatever happens to the
    // shared map meanwhile.
    if (const auto it = known->find(key); it != known->end())
        setting = it->second;
    if (!setting) {
        try {
            auto fetching = ApiClient::get(pathWithId(kOrgSettingByKeyPath, key), token);
            const Json reply = co_await std::move(fetching);
            // The assignment inside the condition is intended: a reply without a setting leaves it
            // empty, which leads to the POST below.
            if ((setting = settingIn(reply)))
                (*known)[key] = *setting;
        } catch (const ApiTimeoutError&) {
            co_return false;
        } catch (const ApiConnectionError&) {
            co_return false;
        } catch (const ApiException& e) {
            // An ended session is no answer about the setting either.
            if (e.message() == ApiClient::kSessionExpired)
                co_return false;
        } catch (...) {
            // Not found, another refusal or a reply of the wrong shape: the server has none to offer.
        }
    }
    try {
        if (setting) {
            Json body = Json::object();
            body["value_text"] = value.toStdString();
            QCoro::Task<WriteReply> putting = putWrite(pathWithId(kOrgSettingsPath, setting->id), std::move(body), token);
            co_await std::move(putting);
            co_return true;
        }
        Json body = Json::object();
        body["key"] = key.toStdString();
        body["data_type"] = "text";
        body["value_text"] = value.toStdString();
        QCoro::Task<WriteReply> posting = postWrite(kOrgSettingsPath, std::move(body), token);
        const WriteReply reply = co_await std::move(posting);
        // Only a reply that names the created setting is kept; otherwise the next save looks it up.
        if (const auto created = settingIn(reply.body))
            (*known)[key] = *created;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> deleteSetting(std::shared_ptr<SettingsByKey> known, QString key, QString token)
{
    const auto it = known->find(key);
    if (it == known->end())
        co_return true;
    const QString id = it->second.id;
    try {
        auto deleting = ApiClient::del(pathWithId(kOrgSettingsPath, id), token);
        co_await std::move(deleting);
    } catch (...) {
        // The entry stays in the map, so a later Delete step for this key sends the request again.
        co_return false;
    }
    // Erased by key, not through the iterator found before the await, because the entry may have
    // gone in the meantime; erasing an absent key does nothing.
    known->erase(key);
    co_return true;
}

QCoro::Task<bool> saveDefaults(std::shared_ptr<SettingsByKey> known, std::vector<SettingStep> steps, QString token)
{
    // All started before any is awaited, so the requests run at once.
    std::vector<QCoro::Task<bool>> running;
    running.reserve(steps.size());
    for (SettingStep& step : steps)
        running.push_back(runStep(known, std::move(step), token));
    bool saved = true;
    // The await stands left of && so that it runs even after a failure; the other way round,
    // short-circuiting would skip the remaining tasks. Results true, false, true give true, false,
    // false.
    for (auto& task : running)
        saved = (co_await std::move(task)) && saved;
    // Placed after the loop so that the reload cannot overtake a write still in flight.
    appState().orgSettingsProvider.invalidate();
    co_return saved;
}

} // namespace orv::settings
