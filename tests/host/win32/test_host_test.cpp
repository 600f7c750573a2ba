// The test host as a process: its exit code and the resources read back from the .exe. (Its
// exit code without a display is checked from outside wine: see host/win32/CMakeLists.txt.)
#include "host_identity.h"
#include "win32_host_platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orv::host;

namespace {

// Looks for the test host beside this test program: everything up to and including the last
// separator is kept and the host's name is appended. Without a separator, npos + 1 wraps to 0, the
// folder part is empty and the bare name remains.
std::wstring testHostPath()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + ORVANTA_TEST_HOST;
}

// Runs the test host; gives its exit code, or -1 when it did not end within 60 s.
long runTestHost(const std::wstring& arguments)
{
    // The path is quoted so that spaces in it do not split it. The line is kept in a mutable
    // string because CreateProcessW may write into the buffer it is given.
    std::wstring line = L"\"" + testHostPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // A process that could not be started gives -2, which keeps it apart from the -1 of one that
    // ran too long.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return -2;
    long code = -1;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        // The code stays -1 here; the 99 given to the terminated process is not read back.
        TerminateProcess(process.hProcess, 99);
    }
    // CreateProcessW hands over both handles to the caller, so they are closed whether the process
    // ended or was terminated.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

TEST(TestHost, EndsWithZeroWhenItClosesAfterItsFirstFrame)
{
    // The inner quotes reach the command line as written, so the host receives a second argument
    // that contains a space. Both -1 and -2 fail this check too.
    EXPECT_EQ(runTestHost(L"--close-after-first-frame \"quoted argument\""), 0);
}

// Looks a name up in one string table of the block. The value found points into block and is
// copied into the returned string; a missing name gives a marker text, so the comparison fails
// with a readable message instead of following a null pointer.
std::wstring versionString(const std::vector<char>& block, const wchar_t* name)
{
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"<missing>";
    return value;
}

TEST(TestHost, CarriesTheVersionBlock)
{
    const std::wstring path = testHostPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of 0 means that there is no version information to read, so the test stops before
    // using the buffer.
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    const std::pair<const wchar_t*, std::string> expected[] = {
        {L"FileVersion", "1.0.1+2"},
        {L"ProductVersion", "1.0.1+2"},
        {L"FileDescription", "orvanta_erp_desktop"},
        {L"InternalName", "orvanta_erp_desktop"},
        {L"ProductName", "orvanta_erp_desktop"},
        {L"OriginalFilename", "orvanta_erp_desktop.exe"},
        {L"CompanyName", ORVANTA_COMPANY_NAME},
        {L"LegalCopyright", ORVANTA_LEGAL_COPYRIGHT},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(WideToUtf8(versionString(block, name).c_str()), value) << WideToUtf8(name);
    EXPECT_NE(std::string(ORVANTA_COMPANY_NAME).find('.'), std::string::npos); // a reverse-domain id

    // The binary part holds four 16-bit numbers in two pairs, high half first. Version 1.0.1+2 is
    // therefore 1.0 in the first pair, 65536, and 1.2 in the second, 65538. The pointer leads into
    // block, which must outlive it.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwFileVersionLS, (1u << 16) | 2u);
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwProductVersionLS, (1u << 16) | 2u);
}

#pragma pack(push, 2)
// The layout has to match the resource byte for byte. Two-byte packing makes an entry 14 bytes;
// the default alignment of the DWORD would pad it to 16 and shift every entry after the first.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

class TestHostResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The .exe is mapped as data only, so its code does not run while its resources are read.
        m_module = LoadLibraryExW(testHostPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        // TearDown() also runs when SetUp() failed, and then there is no module to free.
        if (m_module)
            FreeLibrary(m_module);
    }

    // Copies the resource with its explicit size, so zero bytes inside it are kept. A missing
    // resource gives an empty string, which the tests take as the sign of absence.
    std::string resource(const wchar_t* type, const wchar_t* name) const
    {
        HRSRC found = FindResourceW(m_module, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(m_module, found);
        const char* data = static_cast<const char*>(LockResource(loaded));
        return data ? std::string(data, SizeofResource(m_module, found)) : std::string();
    }

    HMODULE m_module = nullptr;
};

TEST_F(TestHostResources, IconGroup101HoldsSevenThirtyTwoBitSizes)
{
    const std::string group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
    ASSERT_GE(group.size(), sizeof(GroupIconHeader));
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    ASSERT_EQ(header->count, 7);
    // With seven entries the group must be 6 + 7 * 14 = 104 bytes. Checking this before the loop
    // keeps entries[6] inside the string.
    ASSERT_EQ(group.size(), sizeof(GroupIconHeader) + 7 * sizeof(GroupIconEntry));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(group.data() + sizeof(GroupIconHeader));
    std::vector<int> sizes;
    for (int i = 0; i < 7; ++i) {
        // The width is a single byte, which cannot hold 256, so the icon format stores that size
        // as 0.
        sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
        EXPECT_EQ(entries[i].width, entries[i].height);
        EXPECT_EQ(entries[i].bitCount, 32) << sizes.back();
        // The group is only a directory: each entry's id names a separate icon resource that holds
        // the image, and it must be present too.
        EXPECT_FALSE(resource(RT_ICON, MAKEINTRESOURCEW(entries[i].id)).empty()) << sizes.back();
    }
    // Sorting makes the order of the entries within the group irrelevant.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST_F(TestHostResources, TheManifestAsksForPerMonitorDpiOnWindows10)
{
    const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    // Searching for pieces of text leaves the manifest's layout and the order of its elements free
    // to change.
    for (const char* part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

} // namespace
