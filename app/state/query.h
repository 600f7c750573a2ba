#pragma once
// An asynchronous cached value. Its computation is a coroutine given a QueryRef to watch other
// nodes; a dependency change or invalidate() marks it dirty and it runs again once on the next
// event-loop turn, however many changes arrived in that turn. Each run carries a generation:
// only the newest run's result is stored, so a slow earlier reply never overwrites a newer one.
//
// An auto-dispose query starts when first subscribed and is discarded on the turn after its last
// subscription goes (unless someone subscribes again in that turn); the next subscriber fetches
// anew. A keep-alive query stays once started.
//
// Query is a handle: copies share one query. A run still in flight when its query is discarded
// or destroyed finishes harmlessly; its result is dropped.
#include "state/async_value.h"
#include "state/next_turn.h"
#include "state/subscription.h"
#include "state/watch_ref.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

template <class T>
class Query;

class QueryRef : public WatchRef {
public:
    using WatchRef::WatchRef;

    // Waits for the query's fresh data (rethrows its failure) and records the dependency: this
    // run is not re-run by the awaited result itself, only by a later change of that query.
    template <class U>
    QCoro::Task<U> watchFuture(const Query<U>& query);
};

namespace detail {

template <class T>
class QueryCore : public std::enable_shared_from_this<QueryCore<T>> {
public:
    using Compute = std::function<QCoro::Task<T>(QueryRef&)>;

    static std::shared_ptr<QueryCore> create(Compute compute, Lifetime lifetime)
    {
        auto core = std::make_shared<QueryCore>(std::move(compute), lifetime);
        core->listeners_->setOnEmpty([weak = std::weak_ptr<QueryCore>(core)] {
            if (const auto c = weak.lock())
                c->lastSubscriberGone();
        });
        return core;
    }

    QueryCore(Compute compute, Lifetime lifetime)
        : compute_(std::make_shared<const Compute>(std::move(compute))), lifetime_(lifetime)
    {
    }

    Subscription subscribe(std::function<void()> callback)
    {
        auto subscription = listeners_->add(std::move(callback));
        if (!active_) {
            active_ = true;
            queueRun();
        }
        return subscription;
    }

    const AsyncValue<T>& value() const { return value_; }
    bool isActive() const { return active_; }
    // Settled on the result of the newest run, with no run pending.
    bool isFresh() const { return active_ && !runQueued_ && !value_.isLoading(); }
    // Counts stored results; tells a dependant whether the result it used has been replaced.
    std::uint64_t resultSerial() const { return resultSerial_; }

    void invalidate()
    {
        if (active_)
            queueRun();
    }

    void setOnDisposed(std::function<void()> hook) { onDisposed_ = std::move(hook); }

private:
    std::weak_ptr<QueryCore> weakSelf() { return this->weak_from_this(); }

    void queueRun()
    {
        if (runQueued_)
            return;
        runQueued_ = true;
        runOnNextTurn([weak = weakSelf()] {
            if (const auto c = weak.lock())
                c->run();
        });
    }

    void run()
    {
        runQueued_ = false;
        if (!active_)
            return;
        const auto generation = ++generation_;
        if (scope_) {
            // Kept until this run settles, so nodes it watches again later are not discarded meanwhile.
            scope_->current = false;
            retired_.push_back(std::move(scope_));
        }
        scope_ = std::make_shared<RunScope>();
        scope_->onDirty = [weak = weakSelf()] {
            if (const auto c = weak.lock())
                c->queueRun();
        };
        auto ref = std::make_shared<QueryRef>(std::weak_ptr<RunScope>(scope_));
        if (!value_.isLoading()) {
            value_ = std::move(value_).reloading();
            listeners_->notify();
            if (generation != generation_ || !active_)
                return;
        }
        drive(weakSelf(), generation, compute_, std::move(ref));
    }

    // Owns everything the computation refers to (its function and its ref) until it finishes.
    static QCoro::Task<> drive(std::weak_ptr<QueryCore> weak, std::uint64_t generation,
                               std::shared_ptr<const Compute> compute, std::shared_ptr<QueryRef> ref)
    {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            auto computing = (*compute)(*ref);
            result.emplace(co_await std::move(computing));
        } catch (...) {
            error = std::current_exception();
        }
        const auto core = weak.lock();
        if (!core || core->generation_ != generation)
            co_return;
        core->finish(std::move(result), std::move(error));
    }

    void finish(std::optional<T>&& result, std::exception_ptr&& error)
    {
        value_ = result ? AsyncValue<T>::data(std::move(*result)) : AsyncValue<T>::failure(std::move(error));
        ++resultSerial_;
        retired_.clear();
        listeners_->notify();
    }

    void lastSubscriberGone()
    {
        if (lifetime_ == Lifetime::KeepAlive || disposeQueued_)
            return;
        disposeQueued_ = true;
        runOnNextTurn([weak = weakSelf()] {
            if (const auto c = weak.lock()) {
                c->disposeQueued_ = false;
                if (c->listeners_->empty())
                    c->dispose();
            }
        });
    }

    void dispose()
    {
        if (!active_)
            return;
        active_ = false;
        ++generation_;
        scope_.reset();
        retired_.clear();
        value_ = AsyncValue<T>();
        if (onDisposed_) {
            const auto hook = onDisposed_;
            hook();
        }
    }

    std::shared_ptr<const Compute> compute_;
    Lifetime lifetime_;
    std::shared_ptr<Listeners> listeners_ = Listeners::create();
    AsyncValue<T> value_;
    std::shared_ptr<RunScope> scope_;
    std::vector<std::shared_ptr<RunScope>> retired_;
    std::uint64_t generation_ = 0;
    std::uint64_t resultSerial_ = 0;
    bool active_ = false;
    bool runQueued_ = false;
    bool disposeQueued_ = false;
    std::function<void()> onDisposed_;
};

// Suspends until the query is fresh. Resumes on the next turn, never inside a notification.
// Copies share one wait: GCC 12 copies an awaiter that co_await is given by name.
template <class T>
class FreshAwaiter {
public:
    explicit FreshAwaiter(QueryCore<T>* core) : core_(core), waiting_(std::make_shared<Waiting>()) {}

    bool await_ready() const { return core_->isFresh(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The subscription belongs to the wait, so the wait outlives every call of the callback.
        Waiting* waiting = waiting_.get();
        QueryCore<T>* core = core_;
        waiting->subscription = core->subscribe([waiting, core, handle] {
            if (waiting->resumeQueued || !core->isFresh())
                return;
            waiting->resumeQueued = true;
            waiting->subscription.reset();
            runOnNextTurn([handle] { handle.resume(); });
        });
    }
    void await_resume() const {}

private:
    struct Waiting {
        Subscription subscription;
        bool resumeQueued = false;
    };

    QueryCore<T>* core_;
    std::shared_ptr<Waiting> waiting_;
};

template <class T>
QCoro::Task<T> awaitFresh(std::shared_ptr<QueryCore<T>> core, std::shared_ptr<std::optional<std::uint64_t>> consumed)
{
    // Keeps the query alive (and started) while waiting.
    const auto keep = core->subscribe([] {});
    while (!core->isFresh()) {
        FreshAwaiter<T> fresh(core.get());
        co_await fresh;
    }
    if (consumed)
        *consumed = core->resultSerial();
    const auto& value = core->value();
    if (value.hasError())
        std::rethrow_exception(value.error());
    co_return value.value();
}

} // namespace detail

template <class T>
class Query {
public:
    using Compute = std::function<QCoro::Task<T>(QueryRef&)>;

    explicit Query(Compute compute, Lifetime lifetime = Lifetime::AutoDispose)
        : core_(detail::QueryCore<T>::create(std::move(compute), lifetime))
    {
    }

    // Starts the query if it is not running; the callback hears every change of its state.
    Subscription subscribe(std::function<void()> callback) const { return core_->subscribe(std::move(callback)); }

    // The current state; a query nobody has started reads as loading.
    const AsyncValue<T>& get() const { return core_->value(); }

    // Runs it again on the next turn if it is started; the previous data stays readable meanwhile.
    void invalidate() const { core_->invalidate(); }

    // The fresh data (or its failure), keeping the query alive while waiting.
    QCoro::Task<T> future() const { return detail::awaitFresh<T>(core_, nullptr); }

    bool isActive() const { return core_->isActive(); }

private:
    friend class QueryRef;
    template <class, class>
    friend class QueryFamily;

    explicit Query(std::shared_ptr<detail::QueryCore<T>> core) : core_(std::move(core)) {}

    std::shared_ptr<detail::QueryCore<T>> core_;
};

template <class U>
QCoro::Task<U> QueryRef::watchFuture(const Query<U>& query)
{
    auto core = query.core_;
    auto consumed = std::make_shared<std::optional<std::uint64_t>>();
    if (const auto scope = liveScope()) {
        std::weak_ptr<detail::QueryCore<U>> weak = core;
        scope->subscriptions.push_back(core->subscribe(dirtyCallback([weak, consumed] {
            const auto c = weak.lock();
            return c && consumed->has_value() && (c->resultSerial() != **consumed || c->value().isLoading());
        })));
    }
    return detail::awaitFresh<U>(std::move(core), std::move(consumed));
}

} // namespace orv
