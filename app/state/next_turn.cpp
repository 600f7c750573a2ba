#include "state/next_turn.h"

#include "core/shutdown.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <vector>

namespace orv::detail {
namespace {

struct Batch {
    std::vector<std::function<void()>> queued;
    bool posted = false;
    bool stopped = false; // from the shutdown on: deferred work is dropped
};

void stop();

// Never destroyed: a subscription released by a global's destructor during the exit handlers
// still finds it (and finds it stopped).
Batch& batch()
{
    static Batch* b = [] {
        auto* made = new Batch;
        shutdown::add(shutdown::Stage::Deferred, [] { stop(); });
        return made;
    }();
    return *b;
}

// Runs in the shutdown, once the state has gone: what it queued is dropped with the rest.
void stop()
{
    auto& b = batch();
    b.stopped = true;
    // Destroying the work can release subscriptions that defer more; that is dropped as it comes.
    auto dropped = std::move(b.queued);
    b.queued.clear();
}

void runBatch()
{
    auto& b = batch();
    b.posted = false;
    if (b.stopped)
        return;
    auto work = std::move(b.queued);
    b.queued.clear();
    for (auto& w : work) {
        if (b.stopped)
            return;
        w();
    }
}

} // namespace

void runOnNextTurn(std::function<void()> work)
{
    auto& b = batch();
    if (b.stopped)
        return;
    b.queued.push_back(std::move(work));
    if (b.posted)
        return;
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    b.posted = true;
    QMetaObject::invokeMethod(app, &runBatch, Qt::QueuedConnection);
}

} // namespace orv::detail
