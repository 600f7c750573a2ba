#pragma once
// The rules of the default-settings panel, apart from any widget: which stored setting counts for
// a key, how the stored settings fill the three choices once, what the pickers list for a query,
// and what a save writes for each key. The writes themselves live in default_settings_save.h.
#include "models/api_models.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace orv::settings {

inline const QString kDefaultCustomerKey = QStringLiteral("default_customer_id");
inline const QString kDefaultPaymentMethodKey = QStringLiteral("default_payment_method_id");
inline const QString kPaperSizeKey = QStringLiteral("paper_size");
inline const QString kDefaultPaperSize = QStringLiteral("A4");

inline const QString kDefaultsSaved = QStringLiteral("Default settings saved successfully.");
inline const QString kDefaultsNotSaved = QStringLiteral("Some settings could not be saved. Please retry.");
inline const QString kWaitingForLists =
    QStringLiteral("Saving is available once customers and payment methods have loaded.");
inline const QString kListsFailedPrefix = QStringLiteral("Customers or payment methods could not be loaded: ");

// The settings the panel knows, by key; only what the server confirmed.
using SettingsByKey = std::map<QString, ApiOrgSetting>;

// Where several settings share a key, the first one is the setting (the till reads the same).
SettingsByKey settingsByKey(const std::vector<ApiOrgSetting>& settings);

// The value of a known setting, or nothing when it is unknown or its text is empty.
std::optional<QString> storedValue(const SettingsByKey& settings, const QString& key);

struct DefaultChoices {
    std::optional<ApiCustomer> customer;
    std::optional<ApiPaymentMethod> method;
    QString paperSize = kDefaultPaperSize;
    // A stored default whose record is not among the loaded ones shows as none; it stays as
    // stored until the user makes a choice for that key in the panel.
    bool keepStoredCustomer = false;
    bool keepStoredMethod = false;
};

// The one-time fill from the known settings and the two pick-lists.
DefaultChoices initialChoices(const SettingsByKey& settings, const std::vector<ApiCustomer>& customers,
                              const std::vector<ApiPaymentMethod>& methods);

// What a save does with one key.
enum class SettingWrite { Upsert, Delete, Keep };
struct SettingStep {
    QString key;
    SettingWrite write = SettingWrite::Keep;
    QString value; // for Upsert
    bool operator==(const SettingStep&) const = default;
};
// The customer, the payment method and the paper size, in that order.
std::vector<SettingStep> savePlan(const DefaultChoices& choices);

// The picker rows for an applied query: all in order when it is empty, else those whose fields,
// lower-cased, contain the lower-cased query (customers: name, e-mail, phone; methods: name, code).
std::vector<ApiCustomer> filteredCustomers(const std::vector<ApiCustomer>& customers, const QString& query);
std::vector<ApiPaymentMethod> filteredMethods(const std::vector<ApiPaymentMethod>& methods, const QString& query);
// One record against a query already lower-cased, as the two above test it.
bool customerMatches(const ApiCustomer& customer, const QString& needle);
bool methodMatches(const ApiPaymentMethod& method, const QString& needle);

// The customer's second line: the e-mail, else the phone, else nothing.
QString customerSubtitle(const ApiCustomer& customer);
// The method's code, or nothing.
QString methodCode(const ApiPaymentMethod& method);

// The paper drop-down: its entries, and the entry a stored size selects (-1 for none).
struct PaperEntry {
    QString label;
    QString value;
};
const std::vector<PaperEntry>& paperEntries();
int paperIndex(const QString& paperSize);

} // namespace orv::settings
