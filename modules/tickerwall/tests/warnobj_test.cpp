// The alert board's object over the alarm library's stand-in (CustomLib/Alarm.so, and a build of
// it without CancelCallAlarmChangeEvent): conditions added, removed and changed as the library
// announces them, the error box of another change kind, the quote notices that reload the
// board, what destruction calls and unloads, and a library that will not load.
#include "modules/tickerwall/shared/warnobj.h"

#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/formcatedata.h"

#include "common/contracts/quotenotices.h"
#include "common/records/alarmcondition.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace warnobj_test {

namespace {

std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// The build's application root, read before a fixture puts a temporary root in its place.
const std::string g_buildRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::string AppLibrary()
{
    return g_buildRoot + "/" + TWarnObj::kLibraryFile;
}

// The stand-in's file, as the loader maps ALARM.DLL to it.
std::string AlarmFile()
{
    return g_buildRoot + "/CustomLib/Alarm.so";
}

std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

// Whether the process holds the library file now (without loading it).
bool Loaded(const std::string& file)
{
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The stand-in's test exports, reached through the object's own handle.
struct AlarmTestExports {
    std::int32_t (*Announce)(void*, std::uint8_t) = nullptr;
    void (*Counts)(std::int32_t*, std::int32_t*, std::int32_t*) = nullptr;
    explicit AlarmTestExports(HMODULE module)
    {
        Announce = reinterpret_cast<decltype(Announce)>(GetProcAddress(module, "AlarmAnnounceForTest"));
        Counts = reinterpret_cast<decltype(Counts)>(GetProcAddress(module, "AlarmCountsForTest"));
    }
    std::int32_t Registered() const
    {
        std::int32_t registered = 0;
        Counts(nullptr, nullptr, &registered);
        return registered;
    }
};

std::vector<std::string> g_reports;
void RecordReport(const std::string& text)
{
    g_reports.push_back(text);
}

struct WarnObj : ::testing::Test {
    plat::test::MessageBoxRecorder boxes;
    void SetUp() override
    {
        g_notices.clear();
        g_reports.clear();
    }
    std::unique_ptr<TWarnObj> Make(const std::string& path)
    {
        auto warn = std::make_unique<TWarnObj>(this, &RecordNotice);
        warn->SetLibraryPath(path);
        warn->SetReport(&RecordReport);
        return warn;
    }
};

} // namespace

TEST_F(WarnObj, ConditionsFollowTheLibrarysAnnouncements)
{
    auto warn = Make(AppLibrary());
    warn->Start();
    ASSERT_NE(HMODULE(0), warn->LibraryHandle());
    AlarmTestExports alarm(warn->LibraryHandle());
    ASSERT_TRUE(alarm.Announce && alarm.Counts);
    EXPECT_EQ(1, alarm.Registered());

    records::AlarmConditionItem first{};
    records::AlarmConditionItem other{};
    const std::pair<int, int> reload{7, 0};
    struct Step {
        records::AlarmConditionItem* item;
        std::uint8_t kind;
        std::size_t conditions;
        bool noticed;
    } steps[] = {
        {&first, 1, 1, true},  {&first, 1, 2, true}, // added twice: listed twice
        {&first, 2, 1, true}, // one removal removes one
        {&other, 2, 1, false}, {&other, 3, 1, false}, // unknown items send nothing
        {&first, 3, 1, true},
    };
    for (const Step& s : steps) {
        g_notices.clear();
        EXPECT_EQ(1, alarm.Announce(s.item, s.kind));
        EXPECT_EQ(s.conditions, warn->Conditions().size()) << int(s.kind);
        const std::vector<std::pair<int, int>> expected =
            s.noticed ? std::vector<std::pair<int, int>>{reload} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(expected, g_notices);
    }
    std::vector<records::AlarmConditionItem*> listed;
    warn->ListConditions(
        [](records::AlarmConditionItem* item, void* list) {
            static_cast<std::vector<records::AlarmConditionItem*>*>(list)->push_back(item);
        },
        &listed);
    EXPECT_EQ(std::vector<records::AlarmConditionItem*>{&first}, listed);

    // Another kind: the condition's whole text in an error box, no notice.
    g_notices.clear();
    alarm.Announce(&first, 7);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("錯誤", boxes.Shown()[0].caption);
    EXPECT_EQ(GetAlarmConditionText(&first), boxes.Shown()[0].text);
    EXPECT_TRUE(g_notices.empty());

    // Destruction cancels the registration and unloads the library.
    warn.reset();
    EXPECT_FALSE(Loaded(AlarmFile()));
}

TEST_F(WarnObj, QuoteNoticesThatConcernBoardsReload)
{
    auto warn = Make(AppLibrary());
    struct Case {
        int format, subtype;
        bool reload;
    } cases[] = {{9, 1, true},   {9, 8, false},  {10, 0, true},  {10, 5, true}, {18, 1, true},
                 {18, 2, false}, {19, 13, true}, {19, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        g_notices.clear();
        SendMessage(warn->NoticeWindow(), WM_QUOTEUPDATE, 2, c.format | (c.subtype << 8));
        EXPECT_EQ(c.reload ? 1u : 0u, g_notices.size()) << c.format << "/" << c.subtype;
    }
}

TEST_F(WarnObj, NeverStartedCallsAndUnloadsNothing)
{
    {
        auto warn = Make(AppLibrary());
        EXPECT_EQ(HMODULE(0), warn->LibraryHandle());
    }
    EXPECT_FALSE(Loaded(AlarmFile()));
    // Started on another object, the stand-in shows no call by the first.
    auto warn = Make(AppLibrary());
    warn->Start();
    AlarmTestExports alarm(warn->LibraryHandle());
    std::int32_t sets = 0;
    std::int32_t cancels = 0;
    alarm.Counts(&sets, &cancels, nullptr);
    EXPECT_EQ(1, sets);
    EXPECT_EQ(0, cancels);
}

TEST_F(WarnObj, ALibraryWithoutCancelIsStillUnloaded)
{
    const std::string path = TestLibrary("AlarmNoCancel.so");
    {
        auto warn = Make(path);
        warn->Start();
        ASSERT_NE(HMODULE(0), warn->LibraryHandle());
        EXPECT_EQ(1, AlarmTestExports(warn->LibraryHandle()).Registered());
    }
    EXPECT_FALSE(Loaded(path));
}

TEST_F(WarnObj, ALibraryThatWillNotLoadIsReportedAndTriedAgain)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "CustomLib/ALARM.DLL";
    auto warn = Make(path);
    warn->Start();
    EXPECT_EQ(HMODULE(0), warn->LibraryHandle());
    EXPECT_EQ(std::vector<std::string>{"Can not open ALARM.DLL"}, g_reports);
    warn->Start();
    EXPECT_EQ(2u, g_reports.size());
    // The file appears: the next start loads it.
    std::filesystem::create_directories(root.Path() + "CustomLib");
    std::filesystem::copy_file(AlarmFile(), root.Path() + "CustomLib/Alarm.so");
    warn->Start();
    EXPECT_NE(HMODULE(0), warn->LibraryHandle());
    EXPECT_EQ(2u, g_reports.size());
    warn.reset();

    // The board's report tells it once per process however many boards try.
    for (int i = 0; i < 3; ++i) {
        TWarnObj missing(this, &RecordNotice);
        missing.SetLibraryPath(root.Path() + "nowhere/ALARM.DLL");
        missing.SetReport(&TFormCateData::ReportLibraryOnce);
        missing.Start();
    }
    int told = 0;
    for (const plat::MessageBoxInfo& box : boxes.Shown())
        told += box.text == TWarnObj::kOpenFailedText ? 1 : 0;
    EXPECT_LE(told, 1);
}

} // namespace warnobj_test
