#pragma once
// A process-wide value holder: watchers are told when the value changes (compared with ==).
#include "state/subscription.h"

#include <concepts>
#include <functional>
#include <utility>

namespace orv {

template <class T>
class StateCell {
public:
    StateCell() requires std::default_initializable<T> : value_() {}
    explicit StateCell(T initial) : value_(std::move(initial)) {}
    StateCell(const StateCell&) = delete;
    StateCell& operator=(const StateCell&) = delete;

    const T& get() const { return value_; }

    void set(T value)
    {
        if (value == value_)
            return;
        value_ = std::move(value);
        listeners_->notify();
    }

    Subscription subscribe(std::function<void()> callback) { return listeners_->add(std::move(callback)); }
    // Whether anything watches the value now.
    bool hasWatchers() const { return !listeners_->empty(); }

private:
    T value_;
    std::shared_ptr<detail::Listeners> listeners_ = detail::Listeners::create();
};

} // namespace orv
