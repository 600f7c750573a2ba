#pragma once
// A process-wide value holder: watchers are told when the value changes (compared with ==).
#include "state/subscription.h"

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

namespace orv {

template <class T>
class StateCell {
public:
    StateCell() requires std::default_initializable<T> : initial_(), value_() {}
    explicit StateCell(T initial) : initial_(initial), value_(std::move(initial)) {}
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

    // Back to the value it was made with.
    void reset() { set(initial_); }

    Subscription subscribe(std::function<void()> callback) { return listeners_->add(std::move(callback)); }
    // Whether anything watches the value now.
    bool hasWatchers() const { return !listeners_->empty(); }

private:
    T initial_;
    T value_;
    std::shared_ptr<detail::Listeners> listeners_ = detail::Listeners::create();
};

// Cells that go back to their first values together (a group is neither copied nor moved, so
// each cell's place stays where it registered).
class CellGroup {
public:
    CellGroup() = default;
    CellGroup(const CellGroup&) = delete;
    CellGroup& operator=(const CellGroup&) = delete;

    void resetAll()
    {
        for (const auto& reset : resets_)
            reset();
    }

private:
    template <class T>
    friend class GroupedCell;
    std::vector<std::function<void()>> resets_;
};

// A state cell that belongs to a group; declare the group before its cells.
template <class T>
class GroupedCell : public StateCell<T> {
public:
    explicit GroupedCell(CellGroup& group) requires std::default_initializable<T> : GroupedCell(group, T()) {}
    GroupedCell(CellGroup& group, T initial) : StateCell<T>(std::move(initial))
    {
        group.resets_.push_back([this] { this->reset(); });
    }
};

} // namespace orv
