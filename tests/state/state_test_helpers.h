#pragma once
// Helpers for the state tests: replies released by hand and event-loop turns.
#include <QCoreApplication>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orv::test {

// Lets every queued turn run (deferred runs, disposals, resumptions).
inline void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

// An awaitable reply that the test resolves or fails when it chooses.
template <class T>
class ManualReply {
public:
    void resolve(T value)
    {
        state_->value.emplace(std::move(value));
        release();
    }
    void fail(const std::string& message)
    {
        state_->error = std::make_exception_ptr(std::runtime_error(message));
        release();
    }
    bool isWaiting() const { return bool(state_->waiter); }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<typename ManualReply::State> state;
            bool await_ready() const { return state->done; }
            void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
            T await_resume()
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                return *state->value;
            }
        };
        return Awaiter{state_};
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        bool done = false;
    };
    void release()
    {
        state_->done = true;
        if (auto h = std::exchange(state_->waiter, {}))
            h.resume();
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The replies a fake fetch handed out, oldest first.
// Replies still pending when the log goes are failed, as a late network reply would arrive,
// so no run is left suspended.
template <class T>
class ReplyLog {
public:
    ReplyLog() = default;
    ReplyLog(const ReplyLog&) = delete;
    ReplyLog& operator=(const ReplyLog&) = delete;
    ~ReplyLog()
    {
        for (auto& reply : replies_) {
            if (reply.isWaiting())
                reply.fail("abandoned");
        }
        settle();
    }

    ManualReply<T> next()
    {
        replies_.emplace_back();
        return replies_.back();
    }
    ManualReply<T>& at(std::size_t i) { return replies_.at(i); }
    ManualReply<T>& last() { return replies_.back(); }
    std::size_t size() const { return replies_.size(); }

private:
    std::deque<ManualReply<T>> replies_;
};

} // namespace orv::test
