#pragma once
// A folder on a file system with no room left, for tests of what a full disk does.
//
// The test runs again in a child process. Where the kernel allows it, with or without root, the
// child has a private user and mount namespace in which the folder is a tmpfs of 64 KB, which
// fill() then uses up: writes there fail as on any full disk (ENOSPC), and nothing outside the
// child sees the mount. Where those namespaces are refused (a container without the right), the
// child runs instead under a file-size limit of 0 bytes with SIGXFSZ ignored, set by fill(), so
// that every write that would grow a file fails (EFBIG). Either way the machine is left as it was.
//
//     const QString folder = FullDisk::folder();
//     if (folder.isEmpty())
//         return FullDisk::runChild(); // this test's outcome is the child's
//     ... set up what should exist before the disk is full ...
//     FullDisk::fill();
//     ... the writes under test, which fail ...
#include <QString>

namespace orv::test {

class FullDisk {
public:
    // In the child: the folder (not yet full). In an ordinary run: empty.
    static QString folder();
    // In the child: uses up the room left in folder(), or sets the file-size limit.
    static void fill();
    // Runs the current test in a child process and reports its outcome as this test's: a failure
    // with the child's output, or a skip with the reason when no full disk can be had here.
    static void runChild();
};

} // namespace orv::test
