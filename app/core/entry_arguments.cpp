/*
 * Holds one process-wide argument list, empty until setEntryArguments replaces it; entryArguments
 * returns a reference to it.
 */
#include "core/entry_arguments.h"

namespace orv {

namespace {
QStringList& stored()
{
    static QStringList arguments;
    return arguments;
}
} // namespace

void setEntryArguments(QStringList arguments) { stored() = std::move(arguments); }

const QStringList& entryArguments() { return stored(); }

} // namespace orv
