#pragma once
// The five platform services the host registers, once each, in this order.
#include <array>
#include <string_view>

namespace orv::host {

enum class NativeService { Printing, DisplayInformation, Sqlite, UrlOpener, WindowManager };

inline constexpr std::array<NativeService, 5> kNativeServiceOrder{
    NativeService::Printing, NativeService::DisplayInformation, NativeService::Sqlite,
    NativeService::UrlOpener, NativeService::WindowManager};

// The name a failure report uses, e.g. "the printing service".
std::string_view serviceName(NativeService service);

class NativeServiceRegistrar {
public:
    virtual ~NativeServiceRegistrar() = default;
    // Provides one service; throws when it cannot, which ends the registration there.
    virtual void registerService(NativeService service) = 0;
};

void registerNativeServices(NativeServiceRegistrar& registrar);

} // namespace orv::host
