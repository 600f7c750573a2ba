#pragma once
// The sections, pages, searches and filters that the screens keep application-wide. They live
// for the whole process, survive leaving a screen and a change of user, and are never stored.
#include "state/state_cell.h"

#include <QString>

#include <optional>

namespace orv {

struct StateHolders {
    // The sub-section shown in each module, by slug.
    StateCell<QString> salesSectionProvider{QStringLiteral("invoices")};
    StateCell<QString> inventorySectionProvider{QStringLiteral("products")};
    StateCell<QString> customersSectionProvider{QStringLiteral("customers")};
    StateCell<QString> expensesSectionProvider{QStringLiteral("all")};
    StateCell<QString> accountsSectionProvider{QStringLiteral("journal-entries")};
    StateCell<QString> reportsSectionProvider{QStringLiteral("sales")};

    // 1-based pages of the paged lists; the pagers keep them in bounds.
    StateCell<int> salesPageProvider{1};
    StateCell<int> creditNotesPageProvider{1};
    StateCell<int> quotationsPageProvider{1};
    StateCell<int> deliveryNotesPageProvider{1};
    StateCell<int> customersPageProvider{1};
    StateCell<int> usersPageProvider{1};
    StateCell<int> inboxPageProvider{1};

    // Search texts, sent only when not empty. Nothing writes the credit-notes search.
    StateCell<QString> salesSearchProvider;
    StateCell<QString> customersSearchProvider;
    StateCell<QString> creditNotesSearchProvider;

    // Filters and options. An empty status text is still a status and is sent.
    StateCell<std::optional<QString>> quotationsStatusFilterProvider;
    StateCell<std::optional<QString>> deliveryNotesStatusFilterProvider;
    StateCell<QString> inboxFilterProvider{QStringLiteral("all")}; // "all", "unread" or "read"
    StateCell<QString> reportPeriodProvider{QStringLiteral("month")};
    StateCell<std::optional<QString>> reportCashierIdProvider; // nothing writes it
    StateCell<bool> syncStatusProvider{true};                  // nothing writes it
};

} // namespace orv
