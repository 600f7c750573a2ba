/*
 * Keeps the one process-wide Navigation pointer, without owning it, and clears it when that object
 * is destroyed.
 */
#include "shell/navigation.h"

namespace orv {

namespace {
Navigation* g_current = nullptr;
}

Navigation::~Navigation()
{
    if (g_current == this)
        g_current = nullptr;
}

Navigation* Navigation::current()
{
    return g_current;
}

void Navigation::setCurrent(Navigation* navigation)
{
    g_current = navigation;
}

} // namespace orv
