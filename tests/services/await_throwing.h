#pragma once
// The older name of orv::test::await, still used by the point-of-sale screen tests.
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <utility>

namespace orv::test {

template <class T>
T awaitThrowing(QCoro::Task<T>&& task)
{
    return await(std::move(task));
}

} // namespace orv::test
