#pragma once
// Runs a task to completion from a test and rethrows its failure in the test. The task is
// wrapped so that a failure after a suspension still ends the nested event loop (a bare
// QCoro::waitFor never returns in that case).
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace orv::test {

template <class T>
T awaitThrowing(QCoro::Task<T>&& task)
{
    std::exception_ptr failure;
    auto wrapped = [](QCoro::Task<T> t, std::exception_ptr& err) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
            co_return std::nullopt;
        }
    };
    auto result = await(wrapped(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void awaitThrowing(QCoro::Task<void>&& task)
{
    std::exception_ptr failure;
    auto wrapped = [](QCoro::Task<void> t, std::exception_ptr& err) -> QCoro::Task<bool> {
        try {
            co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
        co_return true;
    };
    (void)await(wrapped(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::test
