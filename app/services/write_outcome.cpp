/*
 * Runs a write to its end and turns either result into a plain value, so a caller awaiting it gets
 * a WriteOutcome where a failed request would have thrown. Both public functions start the
 * request, then hand its task to one shared judge that catches whatever it throws.
 */
#include "services/write_outcome.h"

#include "services/api_exception.h"

#include <exception>

namespace orv {

namespace {

// Takes the task and the text by value, since the coroutine must own what it still needs after a
// suspension.
QCoro::Task<WriteOutcome> outcomeOf(QCoro::Task<WriteReply> writing, QString failedText)
{
    WriteOutcome outcome;
    std::exception_ptr failure;
    try {
        WriteReply reply = co_await std::move(writing);
        outcome.reply = std::move(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        outcome.failure = apiMessageOr(failure, failedText);
    co_return outcome;
}

} // namespace

QCoro::Task<WriteOutcome> postOutcome(QString path, Json body, QString token, QString failedText)
{
    QCoro::Task<WriteReply> posting = postWrite(std::move(path), std::move(body), std::move(token));
    QCoro::Task<WriteOutcome> judging = outcomeOf(std::move(posting), std::move(failedText));
    WriteOutcome outcome = co_await std::move(judging);
    co_return outcome;
}

QCoro::Task<WriteOutcome> putOutcome(QString path, Json body, QString token, QString failedText)
{
    QCoro::Task<WriteReply> putting = putWrite(std::move(path), std::move(body), std::move(token));
    QCoro::Task<WriteOutcome> judging = outcomeOf(std::move(putting), std::move(failedText));
    WriteOutcome outcome = co_await std::move(judging);
    co_return outcome;
}

} // namespace orv
