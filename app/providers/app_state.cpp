#include "providers/app_state.h"

#include <memory>

namespace orv {

namespace {

std::unique_ptr<AppState>& root()
{
    static std::unique_ptr<AppState> instance;
    return instance;
}

} // namespace

AppState::AppState()
    : FrameQueries(authProvider, holders()),
      PosState(static_cast<FrameQueries&>(*this)),
      InventoryQueries(authProvider),
      FinanceQueries(authProvider, holders()),
      AdministrationQueries(authProvider, holders())
{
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
