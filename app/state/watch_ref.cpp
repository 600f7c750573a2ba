#include "state/watch_ref.h"

namespace orv {

std::shared_ptr<detail::RunScope> WatchRef::liveScope() const
{
    auto scope = scope_.lock();
    return scope && scope->current ? scope : nullptr;
}

std::function<void()> WatchRef::dirtyCallback(std::function<bool()> filter) const
{
    return [weak = scope_, filter = std::move(filter)] {
        const auto scope = weak.lock();
        if (!scope || !scope->current || !scope->onDirty)
            return;
        if (filter && !filter())
            return;
        // `scope` keeps the run's state alive even if the owner replaces it meanwhile.
        scope->onDirty();
    };
}

} // namespace orv
