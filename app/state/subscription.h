#pragma once
// Listener lists shared by every watchable node, and the RAII handle that keeps one listener
// registered. A Subscription may outlive its node: it holds the list weakly.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace orv {

namespace detail {
class Listeners;
}

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::Listeners> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    ~Subscription() { reset(); }

    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            list_ = std::move(other.list_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Unregisters the listener now (safe from inside a notification, also its own).
    void reset();
    bool isActive() const;

private:
    std::weak_ptr<detail::Listeners> list_;
    std::uint64_t id_ = 0;
};

namespace detail {

// Callbacks in registration order. Listeners may be added or removed while a notification runs:
// added ones are first called on the next notification, removed ones are not called again.
class Listeners : public std::enable_shared_from_this<Listeners> {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<Listeners> create() { return std::make_shared<Listeners>(); }

    Subscription add(Callback callback);
    void remove(std::uint64_t id);
    bool contains(std::uint64_t id) const;
    void notify();
    bool empty() const { return live_ == 0; }

    // Called whenever the last live listener is removed.
    void setOnEmpty(std::function<void()> hook) { onEmpty_ = std::move(hook); }

private:
    struct Slot {
        std::uint64_t id;
        Callback callback;
        bool live;
    };
    void compact();

    // A deque keeps element addresses stable while a running callback adds listeners.
    std::deque<Slot> slots_;
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    int notifying_ = 0;
    bool hasDead_ = false;
    std::function<void()> onEmpty_;
};

} // namespace detail
} // namespace orv
