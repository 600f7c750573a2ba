#pragma once
// The one thread that owns the local SQLite connection. Jobs are posted to it and run one at a
// time in the order they were submitted; each job's outcome (value or exception) comes back
// through a QFuture that the caller co_awaits.
#include "services/db_error.h"

#include <QFuture>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace orv {

namespace db {

// Runs one statement with bound values (never spliced into the SQL text) and returns the
// executed query; throws DbError naming `what` on failure.
QSqlQuery exec(QSqlDatabase& connection, const QString& sql, std::initializer_list<QVariant> values,
               const char* what);

// Runs `body` inside one transaction: committed when it returns, rolled back when it throws.
void inTransaction(QSqlDatabase& connection, const char* what, const std::function<void()>& body);

} // namespace db

class DbWorker {
public:
    // The process-wide worker; its thread starts on first use and stops in the process's
    // shutdown (core/shutdown.h), after its connection has been closed and removed there.
    static DbWorker& instance();

    // Opens (or keeps, when already open on that path) the database file at `path`,
    // creating the schema when the file has none. Closes any connection to another path first.
    QFuture<void> open(QString path);

    // A submitted job: `finished` completes (or carries the job's exception) once the job has
    // run; the value is then taken from `result` by move, so large results are never copied.
    template <class T>
    struct Job {
        using Slot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
        QFuture<void> finished;
        std::shared_ptr<std::optional<Slot>> result;
        T take()
        {
            if constexpr (!std::is_void_v<T>)
                return std::move(**result);
        }
    };

    // Runs `fn(connection)` on the worker. Fails with DbError "database not open" when no
    // database has been opened.
    template <class Fn, class T = std::invoke_result_t<Fn, QSqlDatabase&>>
    Job<T> run(Fn fn)
    {
        auto promise = std::make_shared<QPromise<void>>();
        auto result = std::make_shared<std::optional<typename Job<T>::Slot>>();
        QFuture<void> finished = promise->future();
        promise->start();
        post([this, promise, result, fn = std::move(fn)]() mutable {
            try {
                QSqlDatabase& connection = openConnection();
                if constexpr (std::is_void_v<T>) {
                    fn(connection);
                } else {
                    result->emplace(fn(connection));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            // Finishing publishes the result to the awaiting thread.
            promise->finish();
        });
        return {std::move(finished), std::move(result)};
    }

    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;

private:
    DbWorker();
    ~DbWorker();

    void post(std::function<void()> job);
    // Worker thread only.
    QSqlDatabase& openConnection();
    void openOnWorker(const QString& path);
    void closeOnWorker();
    static void shutdown();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orv
