/*
 * Copies of a Derived share one DerivedCore. The first subscription activates the core and runs
 * the computation, which gets a new RunScope for its dependencies; when that scope reports a
 * change, the core runs again. Outside that active period, get() computes afresh and stores
 * nothing.
 */
#pragma once
// A value computed synchronously from other nodes (cells, notifiers, queries, other derived
// values). While watched it is kept up to date: a dependency change recomputes it at once and
// its subscribers are told only when the result differs (==). The computation must not throw.
#include "state/next_turn.h"
#include "state/subscription.h"
#include "state/watch_ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orv {

namespace detail {

template <class T>
class DerivedCore : public std::enable_shared_from_this<DerivedCore<T>> {
public:
    using Compute = std::function<T(WatchRef&)>;

    static std::shared_ptr<DerivedCore> create(Compute compute, Lifetime lifetime)
    {
        auto core = std::make_shared<DerivedCore>(std::move(compute), lifetime);
        // The core owns the list that holds this callback, so a strong pointer here would keep the
        // core alive forever.
        core->listeners_->setOnEmpty([weak = std::weak_ptr<DerivedCore>(core)] {
            if (const auto c = weak.lock())
                c->lastSubscriberGone();
        });
        return core;
    }

    DerivedCore(Compute compute, Lifetime lifetime) : compute_(std::move(compute)), lifetime_(lifetime) {}

    Subscription subscribe(std::function<void()> callback)
    {
        auto subscription = listeners_->add(std::move(callback));
        if (!active_) {
            active_ = true;
            // Passes false so that a new subscriber is not called back for the initial value; it
            // reads that through get().
            recompute(false);
        }
        return subscription;
    }

    T get()
    {
        // active_ is already true during the first run, before value_ exists, so both are checked.
        if (active_ && value_)
            return *value_;
        // Not kept up to date: compute once without watching anything.
        WatchRef untracked{std::weak_ptr<RunScope>()};
        return compute_(untracked);
    }

private:
    void recompute(bool notifyChange)
    {
        // A change arriving while compute_ runs only sets a flag, and the loop below makes another
        // pass instead of nesting.
        if (computing_) {
            again_ = true;
            return;
        }
        computing_ = true;
        bool changed = false;
        do {
            again_ = false;
            auto scope = std::make_shared<RunScope>();
            scope->onDirty = [weak = this->weak_from_this()] {
                if (const auto c = weak.lock())
                    c->recompute(true);
            };
            WatchRef ref{std::weak_ptr<RunScope>(scope)};
            T next = compute_(ref);
            // Swap before releasing the old dependencies, so shared ones never see zero watchers.
            auto previous = std::exchange(scope_, std::move(scope));
            if (previous)
                previous->current = false;
            // If 4 is held and two passes give 5 and 5, only the first replaces it, and
            // subscribers are told once, after the loop.
            if (!value_ || !(*value_ == next)) {
                value_.emplace(std::move(next));
                changed = true;
            }
        } while (again_ && active_);
        // Cleared before notifying, so a listener that changes a dependency starts a full run
        // instead of setting again_ after the loop has ended.
        computing_ = false;
        if (changed && notifyChange)
            listeners_->notify();
    }

    void lastSubscriberGone()
    {
        if (lifetime_ == Lifetime::KeepAlive || disposeQueued_)
            return;
        disposeQueued_ = true;
        runOnNextTurn([weak = this->weak_from_this()] {
            if (const auto c = weak.lock()) {
                c->disposeQueued_ = false;
                // Checked again because someone may have subscribed since the work was queued; the
                // value and its dependencies then stay in place.
                if (c->listeners_->empty() && c->active_) {
                    c->active_ = false;
                    c->scope_.reset();
                    c->value_.reset();
                }
            }
        });
    }

    Compute compute_;
    Lifetime lifetime_;
    std::shared_ptr<Listeners> listeners_ = Listeners::create();
    std::shared_ptr<RunScope> scope_;
    std::optional<T> value_;
    bool active_ = false;
    bool computing_ = false;
    bool again_ = false;
    bool disposeQueued_ = false;
};

} // namespace detail

template <class T>
class Derived {
public:
    using Compute = std::function<T(WatchRef&)>;

    // With KeepAlive, a value once subscribed to stays current after its last subscriber leaves;
    // with AutoDispose, a later subscriber computes it anew.
    explicit Derived(Compute compute, Lifetime lifetime = Lifetime::AutoDispose)
        : core_(detail::DerivedCore<T>::create(std::move(compute), lifetime))
    {
    }

    Subscription subscribe(std::function<void()> callback) const { return core_->subscribe(std::move(callback)); }
    T get() const { return core_->get(); }

private:
    std::shared_ptr<detail::DerivedCore<T>> core_;
};

} // namespace orv
