#pragma once
// Start-up writes several megabytes of fresh heap (the window's backing store, fonts, the style
// sheet, the first screen). Faulted in 4 KB at a time, each page is a trap into the kernel,
// which on a virtual machine costs many microseconds; asking for 2 MB pages where the kernel
// offers them on request (transparent huge pages in "madvise" mode) turns hundreds of traps into
// a few.

namespace orv::host {

// Marks the main heap, as it grows from here, for large pages, and has every thread allocate
// from it. Call first thing in main(), before any other thread starts. Returns whether the heap
// was marked; without the C library's own allocator, or a kernel that offers no large pages, it
// leaves the heap as it was.
bool preferLargeHeapPages();

} // namespace orv::host
