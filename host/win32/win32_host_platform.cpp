/*
 * Connects the start-up sequence to the Windows process: console output, COM on the calling
 * thread, UTF-8 arguments and the message loop. Text crosses between UTF-16 and UTF-8 in two
 * calls, one to measure and one to fill, and bad input gives empty text instead of an error.
 */
#ifdef _WIN32
#include "win32_host_platform.h"

#include "host_identity.h"
#include "text_conversion.h"

#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace orv::host {

std::string WideToUtf8(const wchar_t* text)
{
    // The cast to char16_t below relies on both types having the same size.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    if (!text)
        return {};
    const int length = static_cast<int>(utf16CutLength(reinterpret_cast<const char16_t*>(text)));
    if (length == 0)
        return {};
    // The null buffer asks only for the size: "é" is one UTF-16 unit and gives 2. The explicit
    // length keeps a terminator out of the count, and the flag makes an unpaired surrogate fail.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, out.data(), size, nullptr, nullptr) == 0)
        return {};
    return out;
}

std::wstring Utf8ToWide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size == 0)
        return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::vector<std::string> EntryArgumentsFromCommandLine(const wchar_t* commandLine)
{
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return {};
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program name: app.exe --a "b c" has count 3 and gives two arguments.
    // One that does not convert stays in place as an empty string.
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(split[i]));
    // The array and its strings are one allocation, so this frees both, after the copies are made.
    LocalFree(split);
    return arguments;
}

void OpenDebugConsole(const std::function<void()>& resyncHostedStreams)
{
    // Fails when the process already has a console; the streams are then left as they are.
    if (!AllocConsole())
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    if (resyncHostedStreams)
        resyncHostedStreams();
}

Win32HostPlatform::Win32HostPlatform(std::function<void()> resyncHostedStreams)
    : m_resyncHostedStreams(std::move(resyncHostedStreams))
{
}

void Win32HostPlatform::prepareConsole()
{
    // Started from a console: write there. Under a debugger without one: open one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole(m_resyncHostedStreams);
}

bool Win32HostPlatform::initializeCom()
{
    // A thread already in the multithreaded apartment gets RPC_E_CHANGED_MODE. That counts as
    // failure and must not be matched by CoUninitialize.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised on this thread, which still wants its own uninitialise.
    return result == S_OK || result == S_FALSE;
}

void Win32HostPlatform::uninitializeCom() { CoUninitialize(); }

std::vector<std::string> Win32HostPlatform::entryArguments() { return EntryArgumentsFromCommandLine(GetCommandLineW()); }

std::string Win32HostPlatform::windowTitle() const { return ORVANTA_PRODUCT_NAME; }

int Win32HostPlatform::runEventLoop()
{
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, so comparing with 0 ends the loop for
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace orv::host
#endif
