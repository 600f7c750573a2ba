// The host's portable part. Built natively and by the Windows toolchain (run under wine).
#include "wide_cases.h"

#include "native_services.h"
#include "run_host.h"
#include "text_conversion.h"
#include "title_bar_theme.h"
#include "window_geometry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace orv::host;
using orv::host::test::wideCases;
using orv::host::test::WideCase;
using orv::host::test::sameText;

namespace {

// Position and size are both multiplied by dpi/96 and cut to whole pixels, so 96 leaves the
// rectangle unchanged and a lower value such as 72 shrinks it.
TEST(HostCore, ScalesTheStartRectangleByTheMonitorDpi)
{
    struct Case {
        std::uint32_t dpi;
        PhysicalRect expected;
    };
    // At 120 dpi the factor is 1.25: the origin 10 becomes 12.5 and is cut to 12, while 1280x720
    // becomes exactly 1600x900. At 168 dpi 17.5 is cut to 17, where rounding would give 18.
    const Case cases[] = {
        {96, {{10, 10}, {1280, 720}}},  {120, {{12, 12}, {1600, 900}}},  {144, {{15, 15}, {1920, 1080}}},
        {168, {{17, 17}, {2240, 1260}}}, {192, {{20, 20}, {2560, 1440}}}, {72, {{7, 7}, {960, 540}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleToPhysical(kWindowOrigin, kWindowSize, c.dpi), c.expected) << c.dpi;
    // Truncated toward zero, also below zero.
    EXPECT_EQ(scaleToPhysical({-10, 5}, {3, 3}, 120), (PhysicalRect{{-12, 6}, {3, 3}}));
}

// The setting says whether the light theme is on, so zero means dark and every non-zero value
// tried here means light. A missing setting gives no answer at all, which is different from
// answering light.
TEST(HostCore, TitleBarFollowsTheLightThemeSetting)
{
    const std::pair<std::optional<std::uint32_t>, std::optional<bool>> cases[] = {
        {std::nullopt, std::nullopt}, {0u, true}, {1u, false}, {2u, false}, {0xFFFFFFFFu, false},
    };
    // 9999 only labels the missing setting in a failure message; no case uses it as a value.
    for (const auto& [setting, dark] : cases)
        EXPECT_EQ(titleBarDark(setting), dark) << (setting ? *setting : 9999);
}

// Null is checked apart from the table because c_str() never returns a null pointer.
TEST(HostCore, WideToUtf8)
{
    EXPECT_EQ(wideToUtf8(nullptr), "");
    for (const WideCase& c : wideCases())
        EXPECT_TRUE(sameText(wideToUtf8(c.input.c_str()), c.expected)) << c.name;
}

// One invalid sequence empties the whole argument instead of being dropped or replaced. The length
// limit counts UTF-16 units, not bytes, and a cut never leaves half a surrogate pair.
TEST(HostCore, ArgumentTextKeepsValidUtf8AndCutsLikeUtf16)
{
    const std::string emoji = "\xf0\x9f\x98\x80";
    // The emoji is four bytes in UTF-8 but two UTF-16 units. After kMaxArgumentUnits - 1 letters
    // only one unit is left, so it is dropped whole; after kMaxArgumentUnits - 2 it just fits. In
    // the last case the bad byte lies past the cut and so does not empty the argument.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"fusion", "fusion"},
        {"Caf\xc3\xa9 " + emoji, "Caf\xc3\xa9 " + emoji},
        {"bad \xff byte", ""},
        {"overlong \xc0\xaf", ""},
        {"encoded half \xed\xa0\x80", ""},
        {"past the last code point \xf4\x90\x80\x80", ""},
        {"cut short \xe2\x82", ""},
        {std::string(40000, 'a'), std::string(kMaxArgumentUnits, 'a')},
        {std::string(kMaxArgumentUnits - 1, 'a') + emoji, std::string(kMaxArgumentUnits - 1, 'a')},
        {std::string(kMaxArgumentUnits - 2, 'a') + emoji, std::string(kMaxArgumentUnits - 2, 'a') + emoji},
        {std::string(kMaxArgumentUnits, 'a') + "\xff", std::string(kMaxArgumentUnits, 'a')},
    };
    // The message shows at most 40 bytes of the input, since some inputs run to tens of thousands.
    for (const auto& [input, expected] : cases)
        EXPECT_TRUE(sameText(argumentText(input.c_str()), expected)) << input.substr(0, 40);
    EXPECT_EQ(argumentText(nullptr), "");
}

TEST(HostCore, EntryArgumentsSkipTheProgramNameAndKeepEachPlace)
{
    const char* onlyProgram[] = {"orvanta_erp_desktop"};
    EXPECT_TRUE(entryArguments(1, onlyProgram).empty());
    // With a count of zero the array must not be touched, since it may be null.
    EXPECT_TRUE(entryArguments(0, nullptr).empty());

    const char* argv[] = {"orvanta_erp_desktop", "-style", "fusion", "bad\xff", "last"};
    // The invalid argument becomes an empty string instead of disappearing, so "last" keeps its
    // place as the fourth entry.
    EXPECT_EQ(entryArguments(5, argv), (std::vector<std::string>{"-style", "fusion", "", "last"}));
}

// Keeps the services in the order they were asked for and can be told to refuse one of them.
class RecordingRegistrar final : public NativeServiceRegistrar {
public:
    void registerService(NativeService service) override
    {
        // Throws before recording, so a refused service never appears in seen.
        if (failAt && *failAt == service)
            throw std::runtime_error("unavailable");
        seen.push_back(service);
    }
    std::vector<NativeService> seen;
    std::optional<NativeService> failAt;
};

TEST(HostCore, RegistersTheFiveServicesOnceEachInOrder)
{
    RecordingRegistrar registrar;
    registerNativeServices(registrar);
    EXPECT_EQ(registrar.seen, (std::vector<NativeService>{NativeService::Printing, NativeService::DisplayInformation,
                                                          NativeService::Sqlite, NativeService::UrlOpener,
                                                          NativeService::WindowManager}));
    EXPECT_EQ(serviceName(NativeService::Sqlite), "the SQLite library");
}

// The exception has to reach the caller. Sqlite is third in the order, so only the two before it
// are recorded, and the two after it are never asked for.
TEST(HostCore, AFailingServiceEndsTheRegistrationThere)
{
    RecordingRegistrar registrar;
    registrar.failAt = NativeService::Sqlite;
    EXPECT_THROW(registerNativeServices(registrar), std::runtime_error);
    EXPECT_EQ(registrar.seen, (std::vector<NativeService>{NativeService::Printing, NativeService::DisplayInformation}));
}

// Writes each call into one journal so the tests can check the order.
class FakePlatform final : public HostPlatform {
public:
    void prepareConsole() override { journal.push_back("console"); }
    bool initializeCom() override
    {
        // The attempt is recorded even when it is set to fail, so the journal tells a failed start
        // from one that was never tried.
        journal.push_back("com");
        return comSucceeds;
    }
    void uninitializeCom() override { journal.push_back("uncom"); }
    std::vector<std::string> entryArguments() override { return {"-style", "fusion"}; }
    std::string windowTitle() const override { return "orvanta_erp_desktop"; }
    int runEventLoop() override
    {
        journal.push_back("loop");
        return loopCode;
    }

    std::vector<std::string> journal;
    bool comSucceeds = true;
    int loopCode = 0;
};

// Shares the platform's journal by reference, so window and platform calls fall into one order.
// The platform must therefore outlive the window, whose destructor still writes to the journal.
class FakeWindow final : public HostWindow {
public:
    FakeWindow(std::vector<std::string>& journal, bool succeeds) : m_journal(journal), m_succeeds(succeeds) {}
    ~FakeWindow() override { m_journal.push_back("window gone"); }
    bool create(const std::string& title, Point origin, Size size) override
    {
        // The origin and size are written as received, so the journal shows that the host passes
        // on the unscaled 10,10 and 1280x720.
        m_journal.push_back("create " + title + " " + std::to_string(origin.x) + "," + std::to_string(origin.y) + " " +
                            std::to_string(size.width) + "x" + std::to_string(size.height));
        return m_succeeds;
    }
    void setQuitWhenClosed(bool quit) override { m_journal.push_back(quit ? "quit when closed" : "stay"); }

private:
    std::vector<std::string>& m_journal;
    bool m_succeeds;
};

struct RunCase {
    const char* name;
    bool comSucceeds;
    bool windowSucceeds;
    int loopCode;
    int expectedCode;
    std::vector<std::string> expectedJournal;
};

// Each case runs the whole sequence with one outcome changed and compares the complete journal, so
// an extra, missing or misplaced call fails it. COM is released after the loop but before the
// window is destroyed.
TEST(HostCore, RunHostFollowsTheStartUpSequence)
{
    const std::string create = "create orvanta_erp_desktop 10,10 1280x720";
    // In the second case the loop code is 0 and the expected code 1, so the 1 can come only from
    // the host's handling of the failed window. In the last case it is the loop's own result
    // passed through.
    const RunCase cases[] = {
        {"normal run", true, true, 0, 0,
         {"console", "com", create, "quit when closed", "loop", "uncom", "window gone"}},
        {"window fails: no loop, COM left alone", true, false, 0, 1, {"console", "com", create, "window gone"}},
        {"COM failed: never uninitialised", false, true, 0, 0,
         {"console", "com", create, "quit when closed", "loop", "window gone"}},
        {"the loop's own code", true, true, 1, 1,
         {"console", "com", create, "quit when closed", "loop", "uncom", "window gone"}},
    };
    for (const RunCase& c : cases) {
        FakePlatform platform;
        platform.comSucceeds = c.comSucceeds;
        platform.loopCode = c.loopCode;
        HostProject seen;
        const int code = runHost(platform, [&](const HostProject& project) {
            // Copied out so that the project can be checked after runHost has returned.
            seen = project;
            return std::make_unique<FakeWindow>(platform.journal, c.windowSucceeds);
        });
        EXPECT_EQ(code, c.expectedCode) << c.name;
        // The window is gone by the time runHost returns, which is why its last entry is already
        // in the journal here.
        EXPECT_EQ(platform.journal, c.expectedJournal) << c.name;
        EXPECT_EQ(seen.dataFolder, "data") << c.name;
        EXPECT_EQ(seen.entryArguments, (std::vector<std::string>{"-style", "fusion"})) << c.name;
    }
}

// A factory that returns null ends the run with 1, like a window that fails to be created: no loop
// is run, and COM is not released although its start succeeded.
TEST(HostCore, NoWindowObjectGivesOne)
{
    FakePlatform platform;
    EXPECT_EQ(runHost(platform, [](const HostProject&) { return std::unique_ptr<HostWindow>(); }), 1);
    EXPECT_EQ(platform.journal, (std::vector<std::string>{"console", "com"}));
}

} // namespace
