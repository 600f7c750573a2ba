#pragma once
// Finds a widget (or any object) of a type by its object name under root; a missing one fails the
// running test with its name and gives null, so the test can stop without a crash.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace orv::test {

template <class T>
T* named(QObject* root, const QString& name)
{
    T* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found)
        ADD_FAILURE() << "no object named \"" << name.toStdString() << "\" under "
                      << (root ? root->objectName().toStdString() : std::string("(null)"));
    return found;
}

} // namespace orv::test
