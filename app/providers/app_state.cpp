#include "providers/app_state.h"

#include "core/shutdown.h"
#include "services/api_client.h"

#include <memory>

namespace orv {

namespace {

// Never destroyed by the exit handlers: the state goes in the shutdown, while the application
// object and the next-turn batch its subscriptions defer to still live. One made after that
// (nothing should make one) is left to the end of the process.
std::unique_ptr<AppState>& root()
{
    static auto* instance = [] {
        auto* made = new std::unique_ptr<AppState>;
        shutdown::add(shutdown::Stage::State, [] {
            // The hook reaches the state; a reply still arriving must not make a new one.
            ApiClient::onUnauthorized = nullptr;
            root().reset();
        });
        return made;
    }();
    return *instance;
}

} // namespace

AppState::AppState()
    : FrameQueries(authProvider, holders()),
      PosState(static_cast<FrameQueries&>(*this)),
      InventoryQueries(authProvider),
      FinanceQueries(authProvider, holders()),
      AdministrationQueries(authProvider, holders())
{
    // The first watcher of the sign-in state, so the holders are back at their first values
    // before any screen reacts to the sign-out.
    m_sessionEnd = auth.subscribe([this] {
        if (!auth.isSignedIn())
            forgetEndedSession();
    });
}

void AppState::forgetEndedSession()
{
    holders().sessionCells.resetAll();
    selectedMessageProvider.reset();
    posCartProvider.clear();
    posCustomerProvider.reset();
    posPaymentMethodIdProvider.reset();
}

void AppState::resetForTesting()
{
    root().reset();
}

AppState& appState()
{
    auto& instance = root();
    if (!instance)
        instance = std::make_unique<AppState>();
    return *instance;
}

} // namespace orv
