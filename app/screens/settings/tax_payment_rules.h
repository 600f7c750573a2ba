#pragma once
// What the tax and payment panels show, apart from any widget: the rate texts of a tax category,
// the code lines of a payment method, and the one selection rule both lists keep.
#include "models/catalogue_models.h"

#include <QString>

#include <optional>

namespace orv::settings {

// A category is taxed when its percentage is above 0; zero and negative rates are exempt.
bool isTaxed(const ApiTaxCategory& category);
// The rate with no decimals and "%": "16%", "0%", "-5%". Also the "VAT Rate" row.
QString rateText(const ApiTaxCategory& category);
// The line under the name: "16% VAT".
QString taxCardLine(const ApiTaxCategory& category);
// The chip: the rate for a taxed category, else "Exempt".
QString taxChipText(const ApiTaxCategory& category);

// "Code: " + the code, or nothing for a method without one (an empty code counts as none).
std::optional<QString> methodCodeLine(const ApiPaymentMethod& method);
// The "Code" row of the details pane: the code, or "—".
QString methodDetailCode(const ApiPaymentMethod& method);

// Records compare by "id": clicking the selected record clears the selection, any other
// record becomes the selection (the clicked copy is kept, whatever later refreshes bring).
template <class Record>
bool isSelected(const std::optional<Record>& selection, const Record& record)
{
    return selection && selection->id == record.id;
}

template <class Record>
std::optional<Record> toggledSelection(const std::optional<Record>& selection, const Record& clicked)
{
    if (isSelected(selection, clicked))
        return std::nullopt;
    return clicked;
}

} // namespace orv::settings
