#pragma once
// The rules of the organisation and eTIMS forms, apart from any widget: how a reply fills the
// fields, what each save sends and refuses, and the texts a save ends with. The saves run here
// too, so their invalidation happens whether or not the panel is still shown.
#include "core/json.h"
#include "models/administration_models.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orv::settings {

struct OrgFormFields {
    QString name;
    QString email;
    QString phoneNumber;
    QString address;
    QString contactPerson;
};

struct EtimsFormFields {
    QString pin;
    QString branchId;
    QString deviceSerialNumber;
};

// The one-time fill: missing values give empty fields.
OrgFormFields orgFormFill(const ApiOrgDetail& org);
EtimsFormFields etimsFormFill(const ApiOrgDetail& org);

inline const QString kOrgNameRequired = QStringLiteral("Organization name is required.");
inline const QString kOrgSaved = QStringLiteral("Organization details saved.");
inline const QString kOrgSaveFailed = QStringLiteral("Failed to save changes.");
inline const QString kEtimsSaved = QStringLiteral("eTIMS settings saved.");
inline const QString kEtimsSaveFailed = QStringLiteral("Failed to save settings.");

inline const QString kOrgPath = QStringLiteral("/organizations/me");
inline const QString kEtimsPath = QStringLiteral("/organizations/me/etims");

// Why the organisation form cannot be sent, checked before anything else: a name that is empty
// once trimmed. The eTIMS form is never refused.
std::optional<QString> orgFormRefusal(const OrgFormFields& fields);

// The bodies, every value trimmed and always present (an emptied field clears it on the server).
Json orgDetailsBody(const OrgFormFields& fields);
Json etimsBody(const EtimsFormFields& fields);

// The end of one save: the banner text and whether it is the success one.
struct SaveOutcome {
    bool saved = false;
    QString message;
};

// PUT the body with the signed-in token (read when the save starts); on success the
// organisation query loads again. Never throws: a failure becomes the outcome's message. A
// refused organisation form sends nothing.
QCoro::Task<SaveOutcome> saveOrgDetails(OrgFormFields fields);
QCoro::Task<SaveOutcome> saveEtims(EtimsFormFields fields);

} // namespace orv::settings
