/*
 * Turns stored settings and loaded records into the panel's choices, and those choices back into
 * write steps, without touching a widget or the network. Settings are indexed by key,
 * initialChoices resolves them against the two pick-lists, and savePlan makes one step per key
 * from the result. The keep flags carry the fact that a stored id matched no record from the fill
 * through to the save, so that the id is not deleted. The other functions filter and label picker
 * rows and map paper sizes to positions.
 */
#include "screens/settings/default_settings_rules.h"

namespace orv::settings {

namespace {

// The needle must already be lower-cased, since only the field is folded here. An absent field
// matches nothing, not even an empty needle.
bool containsLower(const std::optional<QString>& field, const QString& needle)
{
    return field && field->toLower().contains(needle);
}

} // namespace

SettingsByKey settingsByKey(const std::vector<ApiOrgSetting>& settings)
{
    SettingsByKey byKey;
    for (const ApiOrgSetting& setting : settings)
        byKey.emplace(setting.key, setting); // keeps an earlier entry of the same key
    return byKey;
}

std::optional<QString> storedValue(const SettingsByKey& settings, const QString& key)
{
    const auto it = settings.find(key);
    // A missing entry, an absent text and an empty text all count as nothing stored, so callers
    // need a single test.
    if (it == settings.end() || !it->second.valueText || it->second.valueText->isEmpty())
        return std::nullopt;
    return it->second.valueText;
}

DefaultChoices initialChoices(const SettingsByKey& settings, const std::vector<ApiCustomer>& customers,
                              const std::vector<ApiPaymentMethod>& methods)
{
    DefaultChoices choices;
    if (const auto id = storedValue(settings, kDefaultCustomerKey)) {
        for (const ApiCustomer& c : customers)
            if (c.id == *id) {
                choices.customer = c;
                break;
            }
        // Reached only with a stored id: if "c9" is stored and only c1 and c2 are loaded, the
        // customer stays empty and the flag turns true.
        choices.keepStoredCustomer = !choices.customer;
    }
    if (const auto id = storedValue(settings, kDefaultPaymentMethodKey)) {
        for (const ApiPaymentMethod& m : methods)
            if (m.id == *id) {
                choices.method = m;
                break;
            }
        choices.keepStoredMethod = !choices.method;
    }
    // The size is taken even when paperEntries does not list it, so a save writes it back
    // unchanged.
    if (const auto paper = storedValue(settings, kPaperSizeKey))
        choices.paperSize = *paper;
    return choices;
}

std::vector<SettingStep> savePlan(const DefaultChoices& choices)
{
    std::vector<SettingStep> steps;
    // A chosen record wins over the flag. Without one, the flag picks Keep or Delete, so clearing
    // a choice leads to Delete only if the flag is false as well.
    if (choices.customer)
        steps.push_back({kDefaultCustomerKey, SettingWrite::Upsert, choices.customer->id});
    else
        steps.push_back({kDefaultCustomerKey, choices.keepStoredCustomer ? SettingWrite::Keep : SettingWrite::Delete, {}});
    if (choices.method)
        steps.push_back({kDefaultPaymentMethodKey, SettingWrite::Upsert, choices.method->id});
    else
        steps.push_back({kDefaultPaymentMethodKey, choices.keepStoredMethod ? SettingWrite::Keep : SettingWrite::Delete, {}});
    steps.push_back({kPaperSizeKey, SettingWrite::Upsert, choices.paperSize});
    return steps;
}

std::vector<ApiCustomer> filteredCustomers(const std::vector<ApiCustomer>& customers, const QString& query)
{
    if (query.isEmpty())
        return customers;
    const QString needle = query.toLower();
    std::vector<ApiCustomer> rows;
    for (const ApiCustomer& c : customers)
        if (customerMatches(c, needle))
            rows.push_back(c);
    return rows;
}

bool customerMatches(const ApiCustomer& customer, const QString& needle)
{
    return customer.name.toLower().contains(needle) || containsLower(customer.email, needle) ||
           containsLower(customer.phone, needle);
}

bool methodMatches(const ApiPaymentMethod& method, const QString& needle)
{
    return method.name.toLower().contains(needle) || containsLower(method.code, needle);
}

std::vector<ApiPaymentMethod> filteredMethods(const std::vector<ApiPaymentMethod>& methods, const QString& query)
{
    if (query.isEmpty())
        return methods;
    const QString needle = query.toLower();
    std::vector<ApiPaymentMethod> rows;
    for (const ApiPaymentMethod& m : methods)
        if (methodMatches(m, needle))
            rows.push_back(m);
    return rows;
}

QString customerSubtitle(const ApiCustomer& customer)
{
    if (customer.email && !customer.email->isEmpty())
        return *customer.email;
    if (customer.phone && !customer.phone->isEmpty())
        return *customer.phone;
    return {};
}

QString methodCode(const ApiPaymentMethod& method) { return method.code.value_or(QString()); }

const std::vector<PaperEntry>& paperEntries()
{
    static const std::vector<PaperEntry> entries{
        {QStringLiteral("A4"), QStringLiteral("A4")},
        {QStringLiteral("80mm (Thermal receipt)"), QStringLiteral("80mm")},
    };
    return entries;
}

int paperIndex(const QString& paperSize)
{
    // The match is exact and case-sensitive: "80mm" gives 1, "80MM" gives -1.
    const auto& entries = paperEntries();
    for (int i = 0; i < int(entries.size()); ++i)
        if (entries[std::size_t(i)].value == paperSize)
            return i;
    return -1;
}

} // namespace orv::settings
