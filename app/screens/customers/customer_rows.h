#pragma once
// The rows the customer tables show: the customer list (name, e-mail, phone, tax number and
// four actions) and the logins list (name, e-mail, phone and one key).
#include "models/catalogue_models.h"
#include "widgets/cell_types.h"

#include <vector>

namespace orv::customers {

// The icons of the list's actions cell, in order.
enum ListAction { ViewAction = 0, EditAction = 1, CredentialsAction = 2, DeleteAction = 3 };

inline constexpr int kListActionsWidth = 130;
// Room for the "CREDENTIALS" heading with its cell padding (100 px cut it to "CREDENTI").
inline constexpr int kLoginActionsWidth = 130;
// Narrower than this, the rows scroll sideways rather than cut names and numbers to a few letters.

std::vector<DocColumn> listColumns();
DocRow listRow(const ApiCustomer& customer);
std::vector<DocRow> listRows(const std::vector<ApiCustomer>& customers);

std::vector<DocColumn> loginColumns();
DocRow loginRow(const ApiCustomer& customer);
std::vector<DocRow> loginRows(const std::vector<ApiCustomer>& customers);

} // namespace orv::customers
