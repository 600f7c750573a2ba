#pragma once
// The writes of the default-settings panel over ApiClient. Each operation yields whether its
// key was saved and never throws; the known settings they share are held by a shared pointer,
// so a save still in flight when its panel closes lands harmlessly.
#include "screens/settings/default_settings_rules.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace orv::settings {

inline const QString kOrgSettingsPath = QStringLiteral("/organization-settings");
inline const QString kOrgSettingByKeyPath = QStringLiteral("/organization-settings/key");

// A known setting is changed with PUT (the value alone); an unknown one is first looked up by
// key, and created with POST only when the server answered that lookup without a setting. A
// lookup that timed out or could not connect fails the operation: the setting may exist.
QCoro::Task<bool> upsertSetting(std::shared_ptr<SettingsByKey> known, QString key, QString value, QString token);

// DELETE of a known setting, forgotten once the server confirmed it; an unknown key is
// already absent, so nothing is sent.
QCoro::Task<bool> deleteSetting(std::shared_ptr<SettingsByKey> known, QString key, QString token);

// Starts the steps' operations together, waits for all, then reloads the settings query
// whatever the outcome. True when every step saved.
QCoro::Task<bool> saveDefaults(std::shared_ptr<SettingsByKey> known, std::vector<SettingStep> steps, QString token);

} // namespace orv::settings
