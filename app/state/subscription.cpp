#include "state/subscription.h"

#include <algorithm>

namespace orv {

void Subscription::reset()
{
    if (id_ == 0)
        return;
    const auto id = id_;
    id_ = 0;
    if (auto list = list_.lock())
        list->remove(id);
    list_.reset();
}

bool Subscription::isActive() const
{
    if (id_ == 0)
        return false;
    const auto list = list_.lock();
    return list && list->contains(id_);
}

namespace detail {

Subscription Listeners::add(Callback callback)
{
    const auto id = nextId_++;
    slots_.push_back(Slot{id, std::move(callback), true});
    ++live_;
    return Subscription(weak_from_this(), id);
}

void Listeners::remove(std::uint64_t id)
{
    const auto it = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
    if (it == slots_.end() || !it->live)
        return;
    it->live = false;
    --live_;
    if (notifying_ > 0) {
        // The callback may be the one running; destroy it once the notification is over.
        hasDead_ = true;
    } else {
        slots_.erase(it);
    }
    if (live_ == 0 && onEmpty_) {
        // Keep the hook alive while it runs: it may replace itself.
        const auto hook = onEmpty_;
        hook();
    }
}

bool Listeners::contains(std::uint64_t id) const
{
    return std::any_of(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id && s.live; });
}

void Listeners::notify()
{
    if (live_ == 0)
        return;
    // A callback may drop the last owner of this list.
    const auto self = shared_from_this();
    ++notifying_;
    const auto count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& slot = slots_[i];
        if (slot.live)
            slot.callback();
    }
    if (--notifying_ == 0 && hasDead_)
        compact();
}

void Listeners::compact()
{
    hasDead_ = false;
    std::erase_if(slots_, [](const Slot& s) { return !s.live; });
}

} // namespace detail
} // namespace orv
