#pragma once
// The cached queries of customers, users, the inbox and the organisation settings.
#include "models/api_models.h"
#include "providers/auth_provider.h"
#include "providers/query_args.h"
#include "providers/state_holders.h"
#include "state/query.h"
#include "state/query_family.h"
#include "state/state_cell.h"

#include <optional>

namespace orv {

struct AdministrationQueries {
    AdministrationQueries(AuthNotifier& auth, StateHolders& holders);

    Query<ApiCustomerListResponse> customersListProvider;
    QueryFamily<PageSearch, ApiCustomerListResponse> customerLoginsFamily;
    QueryFamily<PageSearchStatus, ApiOrgOrdersResponse> orgOrdersFamily;
    Query<UsersListResponse> usersListProvider;
    // "/messages/unread", "/messages/read" or "/messages", by the inbox filter.
    Query<ApiMessagesResponse> inboxMessagesProvider;
    Query<ApiOrgDetail> orgDetailsProvider;
};

// The message open in the inbox, kept as it was listed when it was tapped (nothing refreshes it),
// for the life of the process: leaving the inbox, another filter or page keeps it.
struct InboxSelection {
    StateCell<std::optional<ApiMessage>> selectedMessageProvider;
};

} // namespace orv
