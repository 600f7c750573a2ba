#pragma once
// A plain change signal without a value: listeners are told on every notify().
#include "state/subscription.h"

#include <functional>
#include <utility>

namespace orv {

class ChangeNotifier {
public:
    ChangeNotifier() = default;
    virtual ~ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    void notify() { listeners_->notify(); }
    Subscription subscribe(std::function<void()> callback) { return listeners_->add(std::move(callback)); }

private:
    std::shared_ptr<detail::Listeners> listeners_ = detail::Listeners::create();
};

} // namespace orv
