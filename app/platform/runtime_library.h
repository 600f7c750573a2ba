#pragma once
// A shared library opened the first time one of its functions is needed instead of with the
// program: every library the program is linked against is mapped and relocated before the
// first line of main() runs, and the PDF and QR libraries are needed only for receipts.
#include <stdexcept>
#include <string>

namespace orv {

// A library or one of its functions that could not be found; the text names both.
class RuntimeLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RuntimeLibrary {
public:
    // Opens the library by the name the loader knows it by (its soname). Throws
    // RuntimeLibraryError. The library stays loaded for the rest of the process.
    explicit RuntimeLibrary(std::string soname);

    // The address of the named function; throws RuntimeLibraryError when it is missing.
    void* symbol(const char* name) const;

    // The named function as a pointer of type F, the type of &name in the library's header.
    template <class F>
    F function(const char* name) const
    {
        return reinterpret_cast<F>(symbol(name));
    }

    const std::string& soname() const { return m_soname; }

    // Whether the process has the library loaded, without loading it.
    static bool isLoaded(const std::string& soname);

private:
    std::string m_soname;
    void* m_handle = nullptr;
};

} // namespace orv
