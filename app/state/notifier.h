#pragma once
// A holder whose state is replaced whole and compared by identity: setting the very object it
// already holds tells nobody, even when another object would compare equal.
#include "state/subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace orv {

template <class T>
class Notifier {
public:
    using StatePtr = std::shared_ptr<const T>;

    explicit Notifier(StatePtr initial) : state_(std::move(initial)) {}
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    const StatePtr& state() const { return state_; }
    const StatePtr& get() const { return state_; }

    void set(StatePtr next)
    {
        if (next == state_)
            return;
        state_ = std::move(next);
        listeners_->notify();
    }

    Subscription subscribe(std::function<void()> callback) { return listeners_->add(std::move(callback)); }

private:
    StatePtr state_;
    std::shared_ptr<detail::Listeners> listeners_ = detail::Listeners::create();
};

} // namespace orv
