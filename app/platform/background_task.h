#pragma once
// Runs blocking work (CUPS calls, PDF building, file writes) on a pool thread and lets a
// coroutine on the UI thread await its result. An exception thrown by the work is rethrown
// to the awaiting coroutine.
#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace orv {

template <class F>
auto runInBackground(F work) -> QCoro::Task<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    struct Shared {
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
        std::exception_ptr error;
        QPromise<void> promise;
    };
    auto shared = std::make_shared<Shared>();
    QFuture<void> done = shared->promise.future();
    shared->promise.start();
    QThreadPool::globalInstance()->start([shared, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>)
                work();
            else
                shared->value.emplace(work());
        } catch (...) {
            shared->error = std::current_exception();
        }
        shared->promise.finish();
    });
    co_await done;
    if (shared->error)
        std::rethrow_exception(shared->error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*shared->value);
}

} // namespace orv
