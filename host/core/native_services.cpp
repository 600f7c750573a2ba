/*
 * Walks the fixed service order, handing each entry to the caller's registrar, and turns a service
 * into the words used for it in messages.
 */
#include "native_services.h"

namespace orv::host {

std::string_view serviceName(NativeService service)
{
    switch (service) {
    case NativeService::Printing: return "the printing service";
    case NativeService::DisplayInformation: return "the display information";
    case NativeService::Sqlite: return "the SQLite library";
    case NativeService::UrlOpener: return "the file opener";
    case NativeService::WindowManager: return "the window manager";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "a platform service";
}

void registerNativeServices(NativeServiceRegistrar& registrar)
{
    for (NativeService service : kNativeServiceOrder)
        registrar.registerService(service);
}

} // namespace orv::host
