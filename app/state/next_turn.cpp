#include "state/next_turn.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <vector>

namespace orv::detail {
namespace {

struct Batch {
    std::vector<std::function<void()>> queued;
    bool posted = false;
};

Batch& batch()
{
    static Batch b;
    return b;
}

void runBatch()
{
    auto& b = batch();
    b.posted = false;
    auto work = std::move(b.queued);
    b.queued.clear();
    for (auto& w : work)
        w();
}

} // namespace

void runOnNextTurn(std::function<void()> work)
{
    auto& b = batch();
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
