/*
 * Builds the requests behind the customer, order, user, inbox and organisation queries and hands
 * each to a helper with the sign-in state and a reader for the reply. The list queries take page,
 * search and filter from the shared holders through ref.watch, while the families take them from
 * the argument they are asked with. The organisation details depend on neither, so their request
 * is fixed.
 */
#include "providers/administration_queries.h"

#include "providers/server_query.h"

namespace orv {

namespace {

const QString kPage = QStringLiteral("page");
const QString kPageSize = QStringLiteral("page_size");
const QString kPer = QStringLiteral("per");
const QString kSearch = QStringLiteral("search");

QString inboxPath(const QString& filter)
{
    if (filter == QLatin1String("unread"))
        return QStringLiteral("/messages/unread");
    if (filter == QLatin1String("read"))
        return QStringLiteral("/messages/read");
    // Any other filter, the empty one included, falls back to the unfiltered path instead of
    // failing.
    return QStringLiteral("/messages");
}

} // namespace

// The builders keep h by reference and read it when they run, so the holders must outlive these
// queries. AppState lists StateHolders as an earlier base, which is destroyed later.
AdministrationQueries::AdministrationQueries(AuthNotifier& auth, StateHolders& h)
    : customersListProvider(serverQuery<ApiCustomerListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/customers"), {}};
              r.add(kPage, ref.watch(h.customersPageProvider))
                  .add(kPageSize, QStringLiteral("50"))
                  .addIfNotEmpty(kSearch, ref.watch(h.customersSearchProvider));
              return r;
          },
          wholeReply<ApiCustomerListResponse>())),
      customerLoginsFamily(serverFamily<PageSearch, ApiCustomerListResponse>(
          auth,
          [](const PageSearch& a) {
              ServerRequest r{QStringLiteral("/customers/logins"), {}};
              r.add(kPage, a.page).add(kPageSize, QStringLiteral("20")).addIfNotEmpty(kSearch, a.search);
              return r;
          },
          wholeReply<ApiCustomerListResponse>())),
      orgOrdersFamily(serverFamily<PageSearchStatus, ApiOrgOrdersResponse>(
          auth,
          [](const PageSearchStatus& a) {
              ServerRequest r{QStringLiteral("/org-orders"), {}};
              // Search and status are independent: with only a status set, the request carries
              // page, page_size and status.
              r.add(kPage, a.page)
                  .add(kPageSize, QStringLiteral("20"))
                  .addIfNotEmpty(kSearch, a.search)
                  .addIfNotEmpty(QStringLiteral("status"), a.status);
              return r;
          },
          wholeReply<ApiOrgOrdersResponse>())),
      usersListProvider(serverQuery<UsersListResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{QStringLiteral("/users"), {}};
              // Users and messages send their page size as "per", where customers and orders send
              // "page_size".
              r.add(kPage, ref.watch(h.usersPageProvider)).add(kPer, QStringLiteral("20"));
              return r;
          },
          wholeReply<UsersListResponse>())),
      inboxMessagesProvider(serverQuery<ApiMessagesResponse>(
          auth,
          [&h](QueryRef& ref) {
              ServerRequest r{inboxPath(ref.watch(h.inboxFilterProvider)), {}};
              r.add(kPage, ref.watch(h.inboxPageProvider)).add(kPer, QStringLiteral("20"));
              return r;
          },
          wholeReply<ApiMessagesResponse>())),
      orgDetailsProvider(serverQuery<ApiOrgDetail>(auth, ServerRequest{QStringLiteral("/organizations/me"), {}},
                                                   wholeReply<ApiOrgDetail>()))
{
}

} // namespace orv
