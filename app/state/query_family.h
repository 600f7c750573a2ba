#pragma once
// Queries keyed by an argument record compared by value: equal arguments share one query,
// different ones are separate queries with separate lifetimes. The record needs operator== and
// either a std::hash specialisation or operator<.
#include "state/next_turn.h"
#include "state/query.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv {

namespace detail {

template <class Arg>
concept StdHashable = requires(const Arg& a) {
    { std::hash<Arg>{}(a) } -> std::convertible_to<std::size_t>;
};

template <class Arg, class V>
using FamilyMap = std::conditional_t<StdHashable<Arg>, std::unordered_map<Arg, V>, std::map<Arg, V>>;

} // namespace detail

template <class Arg, class T>
class QueryFamily {
public:
    using Compute = std::function<QCoro::Task<T>(QueryRef&, const Arg&)>;

    explicit QueryFamily(Compute compute, Lifetime lifetime = Lifetime::AutoDispose)
        : compute_(std::make_shared<const Compute>(std::move(compute))), lifetime_(lifetime)
    {
    }
    QueryFamily(const QueryFamily&) = delete;
    QueryFamily& operator=(const QueryFamily&) = delete;

    // The query of this argument, created when there is none. Subscribe to it in the same turn:
    // a member nobody started is dropped on the next turn.
    Query<T> operator()(const Arg& arg)
    {
        if (const auto it = members_->find(arg); it != members_->end())
            return it->second;
        // The argument lives in the query's function, which outlives every run of it.
        auto core = detail::QueryCore<T>::create(
            [compute = compute_, arg](QueryRef& ref) { return (*compute)(ref, arg); }, lifetime_);
        const auto* raw = core.get();
        core->setOnDisposed([weak = std::weak_ptr<Members>(members_), arg, raw] { forget(weak, arg, raw); });
        Query<T> query(std::move(core));
        members_->emplace(arg, query);
        detail::runOnNextTurn([weak = std::weak_ptr<Members>(members_), arg, raw] {
            const auto members = weak.lock();
            if (!members)
                return;
            const auto it = members->find(arg);
            if (it != members->end() && it->second.core_.get() == raw && !it->second.core_->isActive())
                members->erase(it);
        });
        return query;
    }

    // Runs every started member again on the next turn.
    void invalidateAll()
    {
        std::vector<Query<T>> members;
        members.reserve(members_->size());
        for (const auto& [arg, query] : *members_)
            members.push_back(query);
        for (const auto& query : members)
            query.invalidate();
    }

private:
    using Members = detail::FamilyMap<Arg, Query<T>>;

    static void forget(const std::weak_ptr<Members>& weak, const Arg& arg, const detail::QueryCore<T>* raw)
    {
        const auto members = weak.lock();
        if (!members)
            return;
        const auto it = members->find(arg);
        if (it != members->end() && it->second.core_.get() == raw)
            members->erase(it);
    }

    std::shared_ptr<const Compute> compute_;
    Lifetime lifetime_;
    std::shared_ptr<Members> members_ = std::make_shared<Members>();
};

} // namespace orv
