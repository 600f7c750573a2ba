#pragma once
// Work deferred to the next turn of the Qt event loop. Everything queued during one turn runs
// in one batch, in the order queued; work queued by that batch waits for the turn after.
#include <functional>

namespace orv::detail {

void runOnNextTurn(std::function<void()> work);

} // namespace orv::detail
