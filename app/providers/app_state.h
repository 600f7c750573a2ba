#pragma once
// The root of the application's shared state: one object that owns every holder, cart and
// cached query for the life of the process, reached through appState().
#include "providers/administration_queries.h"
#include "providers/auth_provider.h"
#include "providers/finance_queries.h"
#include "providers/frame_queries.h"
#include "providers/inventory_queries.h"
#include "providers/pos_cart.h"
#include "providers/state_holders.h"
#include "state/subscription.h"

namespace orv {

// The sign-in state and the router's refresh signal. Declared first: everything after it
// watches the sign-in state.
struct SessionState {
    RouterRefreshNotifier routerRefresh;
    AuthNotifier authProvider{routerRefresh};
    AuthNotifier& auth = authProvider; // the short name the root and the screens use
};

class AppState final : public SessionState,
                       public StateHolders,
                       public FrameQueries,
                       public PosState,
                       public InventoryQueries,
                       public FinanceQueries,
                       public AdministrationQueries,
                       public InboxSelection {
public:
    AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Drops the root so the next appState() builds a fresh one (from the stored session then
    // current). Only between tests, with nothing in flight.
    static void resetForTesting();

private:
    StateHolders& holders() { return *this; }
    // What the screens kept of the session that just ended: holders, the open message, the
    // till's cart and choices.
    void forgetEndedSession();

    Subscription m_sessionEnd;
};

// The process's root, created on first use.
AppState& appState();

} // namespace orv
