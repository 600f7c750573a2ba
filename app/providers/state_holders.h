#pragma once
// The sections, pages, searches and filters that the screens keep application-wide. They live
// for the whole process and survive leaving a screen; a sign-out puts them back as a new launch
// has them, so the next user sees nothing of the last one's organisation. Never stored.
#include "state/state_cell.h"

#include <QString>

#include <optional>

namespace orv {

struct StateHolders {
    // Every holder below, for putting them back together at a sign-out.
    CellGroup sessionCells;

    // The sub-section shown in each module, by slug.
    GroupedCell<QString> salesSectionProvider{sessionCells, QStringLiteral("invoices")};
    GroupedCell<QString> inventorySectionProvider{sessionCells, QStringLiteral("products")};
    GroupedCell<QString> customersSectionProvider{sessionCells, QStringLiteral("customers")};
    GroupedCell<QString> expensesSectionProvider{sessionCells, QStringLiteral("all")};
    GroupedCell<QString> accountsSectionProvider{sessionCells, QStringLiteral("journal-entries")};
    GroupedCell<QString> reportsSectionProvider{sessionCells, QStringLiteral("sales")};

    // 1-based pages of the paged lists; the pagers keep them in bounds.
    GroupedCell<int> salesPageProvider{sessionCells, 1};
    GroupedCell<int> creditNotesPageProvider{sessionCells, 1};
    GroupedCell<int> quotationsPageProvider{sessionCells, 1};
    GroupedCell<int> deliveryNotesPageProvider{sessionCells, 1};
    GroupedCell<int> customersPageProvider{sessionCells, 1};
    GroupedCell<int> usersPageProvider{sessionCells, 1};
    GroupedCell<int> inboxPageProvider{sessionCells, 1};

    // Search texts, sent only when not empty. Nothing writes the credit-notes search.
    GroupedCell<QString> salesSearchProvider{sessionCells};
    GroupedCell<QString> customersSearchProvider{sessionCells};
    GroupedCell<QString> creditNotesSearchProvider{sessionCells};

    // Filters and options. An empty status text is still a status and is sent.
    GroupedCell<std::optional<QString>> quotationsStatusFilterProvider{sessionCells};
    GroupedCell<std::optional<QString>> deliveryNotesStatusFilterProvider{sessionCells};
    GroupedCell<QString> inboxFilterProvider{sessionCells, QStringLiteral("all")}; // "all", "unread" or "read"
    GroupedCell<QString> reportPeriodProvider{sessionCells, QStringLiteral("month")};
    GroupedCell<std::optional<QString>> reportCashierIdProvider{sessionCells}; // nothing writes it
    GroupedCell<bool> syncStatusProvider{sessionCells, true};                  // nothing writes it
};

} // namespace orv
