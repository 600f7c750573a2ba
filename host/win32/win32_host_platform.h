#pragma once
// The process side of the Windows host: console, COM, command line and text conversion.
#ifdef _WIN32
#include "run_host.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::host {

// A zero-terminated UTF-16 text (or null) as UTF-8, converted by Windows itself with the same
// cut as wideToUtf8; empty for null and for input that does not convert.
std::string WideToUtf8(const wchar_t* text);

// UTF-8 as UTF-16 (window titles); invalid input gives the empty text.
std::wstring Utf8ToWide(const std::string& text);

// The arguments of a command line after the program name, each through WideToUtf8. A line
// that cannot be split gives none.
std::vector<std::string> EntryArgumentsFromCommandLine(const wchar_t* commandLine);

// Opens a console for a program started under a debugger without one.
void OpenDebugConsole(const std::function<void()>& resyncHostedStreams);

class Win32HostPlatform final : public HostPlatform {
public:
    // resyncHostedStreams: what the hosted view does to write to a console opened late.
    explicit Win32HostPlatform(std::function<void()> resyncHostedStreams = {});

    void prepareConsole() override;
    bool initializeCom() override;
    void uninitializeCom() override;
    std::vector<std::string> entryArguments() override;
    std::string windowTitle() const override;
    int runEventLoop() override;

private:
    std::function<void()> m_resyncHostedStreams;
};

} // namespace orv::host
#endif
