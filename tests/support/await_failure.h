#pragma once
// Runs a coroutine that is expected to fail and gives its exception (null when it succeeded).
// Awaiting a failing task directly through QCoro::waitFor never returns, so the failure is
// caught inside a wrapper coroutine first.
#include "support/async.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace orv::test {

namespace detail {
struct Failure {
    std::exception_ptr error;
};
template <class T>
QCoro::Task<Failure> failureOf(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Failure{std::current_exception()};
    }
    co_return Failure{};
}
} // namespace detail

template <class T>
std::exception_ptr awaitFailure(QCoro::Task<T>&& task)
{
    return await(detail::failureOf<T>(std::move(task))).error;
}

// The message of the failure, or nullopt when the task succeeded.
template <class T>
std::optional<std::string> awaitFailureText(QCoro::Task<T>&& task)
{
    std::exception_ptr e = awaitFailure(std::move(task));
    if (!e)
        return std::nullopt;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return std::string(ex.what());
    } catch (...) {
        return std::string("unknown failure");
    }
}

} // namespace orv::test
