#pragma once
// What a computation uses to read other nodes. watch() reads and records a dependency of the
// current run (a change re-runs the computation); read() only reads. The dependencies are
// recorded afresh on every run, so a node no longer watched stops triggering.
#include "state/subscription.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

// Whether a query or derived value is discarded once nobody watches it.
enum class Lifetime { AutoDispose, KeepAlive };

namespace detail {

// The dependencies of one run. Once a newer run exists it stops being current: its
// subscriptions keep their nodes alive but no longer trigger anything.
struct RunScope {
    std::function<void()> onDirty;
    std::vector<Subscription> subscriptions;
    bool current = true;
};

} // namespace detail

class WatchRef {
public:
    explicit WatchRef(std::weak_ptr<detail::RunScope> scope) : scope_(std::move(scope)) {}
    WatchRef(const WatchRef&) = delete;
    WatchRef& operator=(const WatchRef&) = delete;

    // Any node with subscribe(callback) and get(): cells, notifiers, queries, derived values.
    template <class Node>
    auto watch(Node&& node) -> std::decay_t<decltype(node.get())>
    {
        if (auto scope = liveScope())
            scope->subscriptions.push_back(node.subscribe(dirtyCallback({})));
        return node.get();
    }

    template <class Node>
    auto read(Node&& node) const -> std::decay_t<decltype(node.get())>
    {
        return node.get();
    }

    // False once a newer run has started or the owner was discarded: the result will be dropped.
    bool isCurrent() const { return liveScope() != nullptr; }

protected:
    std::shared_ptr<detail::RunScope> liveScope() const;
    // A listener that marks the owner dirty while this run is current and the filter agrees.
    std::function<void()> dirtyCallback(std::function<bool()> filter) const;

    std::weak_ptr<detail::RunScope> scope_;
};

} // namespace orv
