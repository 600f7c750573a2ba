#pragma once
// Runs a coroutine to completion from a test, spinning the Qt event loop meanwhile, and rethrows
// its failure in the test. The task is wrapped so that a failure after a suspension still ends the
// nested event loop: a bare QCoro::waitFor never returns in that case.
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace orv::test {

namespace detail {
template <class T>
QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr& failure)
{
    try {
        co_return std::optional<T>(co_await std::move(task));
    } catch (...) {
        failure = std::current_exception();
        co_return std::nullopt;
    }
}

inline QCoro::Task<bool> catching(QCoro::Task<void> task, std::exception_ptr& failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}
} // namespace detail

template <class T>
T await(QCoro::Task<T>&& task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void await(QCoro::Task<void>&& task)
{
    std::exception_ptr failure;
    (void)QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::test
