#pragma once
// Runs a coroutine that is expected to fail and gives its exception (null when it succeeded).
#include "support/async.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace orv::test {

template <class T>
std::exception_ptr awaitFailure(QCoro::Task<T>&& task)
{
    try {
        await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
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
