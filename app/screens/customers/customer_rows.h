#pragma once
// The rows the customer tables show: the customer list (name, e-mail, phone, tax number and
// four actions) and the logins list (name, e-mail, phone and one key); the actions cell is the
// list kit's, from the actions here.
#include "models/catalogue_models.h"
#include "widgets/cell_types.h"
#include "widgets/row_action.h"

#include <functional>
#include <vector>

namespace orv::customers {

// The icons of the list's actions cell, in order.
enum ListAction { ViewAction = 0, EditAction = 1, CredentialsAction = 2, DeleteAction = 3 };

inline constexpr int kListActionsWidth = 130;
// The key button, and the "CREDENTIALS" heading starting where the key does.
inline constexpr int kLoginActionsWidth = 100;
inline constexpr int kLoginActionsHeadingPadX = 6;

using CustomerAction = std::function<void(const ApiCustomer&)>;

std::vector<DocColumn> listColumns();
DocRow listRow(const ApiCustomer& customer);
// The list's actions in ListAction order; view and edit both open the customer.
std::vector<RowAction<ApiCustomer>> listActions(CustomerAction open, CustomerAction credentials, CustomerAction remove);

std::vector<DocColumn> loginColumns();
DocRow loginRow(const ApiCustomer& customer);
std::vector<RowAction<ApiCustomer>> loginActions(CustomerAction setCredentials);

} // namespace orv::customers
