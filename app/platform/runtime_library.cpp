#include "platform/runtime_library.h"

#include <dlfcn.h>

namespace orv {

namespace {

std::string loaderError()
{
    const char* e = dlerror();
    return e ? std::string(e) : std::string("unknown error");
}

} // namespace

RuntimeLibrary::RuntimeLibrary(std::string soname) : m_soname(std::move(soname))
{
    // Local: its symbols are reached through this object only, never by the program's own lookups.
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw RuntimeLibraryError("the library " + m_soname + " could not be loaded: " + loaderError());
}

void* RuntimeLibrary::symbol(const char* name) const
{
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address)
        throw RuntimeLibraryError("the library " + m_soname + " has no function " + name + ": " + loaderError());
    return address;
}

bool RuntimeLibrary::isLoaded(const std::string& soname)
{
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle); // drops only the reference RTLD_NOLOAD took
    return true;
}

} // namespace orv
