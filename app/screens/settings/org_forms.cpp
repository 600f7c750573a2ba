/*
 * Turns an organisation record into form fields, and form fields into JSON bodies sent by PUT.
 * Both saves share one coroutine, which sends the body, turns any exception into a failed outcome
 * and refreshes the organisation query after a success. The organisation save checks its fields
 * first, while the eTIMS save goes straight to sending.
 */
#include "screens/settings/org_forms.h"

#include "providers/app_state.h"
#include "services/api_exception.h"
#include "services/api_write.h"

#include <utility>

namespace orv::settings {

namespace {

std::string trimmed(const QString& text) { return text.trimmed().toStdString(); }

// Parameters are taken by value because the coroutine outlives the call's temporaries once it
// suspends.
QCoro::Task<SaveOutcome> put(QString path, Json body, QString savedText, QString failedText)
{
    QString token = appState().auth.token();
    try {
        QCoro::Task<WriteReply> saving = putWrite(std::move(path), std::move(body), std::move(token));
        co_await std::move(saving);
    } catch (...) {
        // The current exception can be read only inside the handler; failedText is the fallback
        // wording.
        co_return SaveOutcome{false, apiMessageOr(std::current_exception(), failedText)};
    }
    // Reached only after a successful write, so a failed save triggers no reload.
    appState().orgDetailsProvider.invalidate();
    co_return SaveOutcome{true, std::move(savedText)};
}

} // namespace

OrgFormFields orgFormFill(const ApiOrgDetail& org)
{
    // Filled by position, so the order must match the struct.
    return OrgFormFields{
        org.name,
        org.email.value_or(QString()),
        org.phoneNumber.value_or(QString()),
        org.address.value_or(QString()),
        org.contactPerson.value_or(QString()),
    };
}

EtimsFormFields etimsFormFill(const ApiOrgDetail& org)
{
    return EtimsFormFields{
        org.pin.value_or(QString()),
        org.etimsBranchId.value_or(QString()),
        org.etimsDeviceSerialNumber.value_or(QString()),
    };
}

std::optional<QString> orgFormRefusal(const OrgFormFields& fields)
{
    // A name of three spaces trims to nothing and is refused like an empty one.
    if (fields.name.trimmed().isEmpty())
        return kOrgNameRequired;
    return std::nullopt;
}

Json orgDetailsBody(const OrgFormFields& fields)
{
    Json body = Json::object();
    body["name"] = trimmed(fields.name);
    body["email"] = trimmed(fields.email);
    body["phone_number"] = trimmed(fields.phoneNumber);
    body["address"] = trimmed(fields.address);
    body["contact_person"] = trimmed(fields.contactPerson);
    return body;
}

Json etimsBody(const EtimsFormFields& fields)
{
    Json body = Json::object();
    body["pin"] = trimmed(fields.pin);
    body["etims_branch_id"] = trimmed(fields.branchId);
    body["etims_device_serial_number"] = trimmed(fields.deviceSerialNumber);
    return body;
}

QCoro::Task<SaveOutcome> saveOrgDetails(OrgFormFields fields)
{
    // Checked here as well as in the panel, so a caller that skips the panel's check still sends
    // no nameless organisation.
    if (std::optional<QString> refusal = orgFormRefusal(fields))
        co_return SaveOutcome{false, *refusal};
    auto putting = put(kOrgPath, orgDetailsBody(fields), kOrgSaved, kOrgSaveFailed);
    co_return co_await std::move(putting);
}

QCoro::Task<SaveOutcome> saveEtims(EtimsFormFields fields)
{
    auto putting = put(kEtimsPath, etimsBody(fields), kEtimsSaved, kEtimsSaveFailed);
    co_return co_await std::move(putting);
}

} // namespace orv::settings
