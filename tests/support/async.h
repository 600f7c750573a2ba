#pragma once
// Runs a coroutine to completion from a test, spinning the Qt event loop meanwhile.
#include <QCoro/QCoroTask>

#include <utility>

namespace orv::test {

template <class T>
T await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace orv::test
