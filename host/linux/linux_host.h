#pragma once
// The Linux host: the shared start-up sequence over Qt. The main window is the window
// controller's frameless widget; the application library fills it.

namespace orv::host {

// Everything main() does: gives the process's exit code.
int runLinuxHost(int argc, char* argv[]);

} // namespace orv::host
