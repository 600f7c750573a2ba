// The Linux executable.
#include "linux_host.h"

int main(int argc, char* argv[]) { return orv::host::runLinuxHost(argc, argv); }
