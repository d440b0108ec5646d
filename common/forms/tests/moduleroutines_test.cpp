// The routines beside the plug-in exports: the comparators and collectors, and the set-up
// launchers against a test host that answers DeskApi's service messages.
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/moduleroutines.h"

#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace moduleroutines_test {

namespace fs = std::filesystem;

namespace {

// An unset variable counts as an empty folder, so the caller fails on a missing file rather than
// on a null string.
std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

// ---- comparators and collectors ----

records::AccountPairRecord Pair(char type, const char* branch, const char* account)
{
    // Zeroes the whole record, so fields not set here compare equal. The texts copied below must
    // fit their fields with the closing zero, since strcpy does not check.
    records::AccountPairRecord r{};
    r.AccountType = type;
    std::strcpy(r.BranchCode, branch);
    std::strcpy(r.AccountNo, account);
    return r;
}

TEST(Comparators, AccountPairsSortByTypeRankThenByPaddedBranchAndAccount)
{
    std::vector<records::AccountPairRecord> pairs = {
        Pair('X', "1", "1"),     Pair('S', "1", "1"),    Pair('F', "1", "1"),
        Pair('T', "1", "1"),     Pair('M', "1000", "1"), Pair('M', "999", "1"),
        Pair('M', "999", "100"), Pair('M', "999", "99"), Pair('A', "0", "0"),
    };
    // The comparator takes untyped item pointers, so the list holds addresses into pairs; pairs
    // must not grow once they are taken.
    std::vector<void*> list;
    for (auto& p : pairs)
        list.push_back(&p);
    // CompareAcctPair answers with a sign, while the sort wants a yes or no for "comes before",
    // hence the test for less than 0.
    std::stable_sort(list.begin(), list.end(), [](void* a, void* b) { return CompareAcctPair(a, b) < 0; });

    std::vector<std::string> order;
    for (void* item : list) {
        auto* p = static_cast<records::AccountPairRecord*>(item);
        // Gives each record as type:branch/account. A:0/0 ends up before X:1/1 although X came
        // first in the input: both types have the last rank, so the branch decides.
        order.push_back(std::string(1, p->AccountType) + ":" + p->BranchCode + "/" + p->AccountNo);
    }
    // Right-aligned texts: a shorter branch or account number sorts first; types other than
    // M, T, F and S share one rank.
    EXPECT_EQ((std::vector<std::string>{"M:999/1", "M:999/99", "M:999/100", "M:1000/1", "T:1/1", "F:1/1", "S:1/1",
                                        "A:0/0", "X:1/1"}),
              order);
}

TEST(Comparators, RankAndPairText)
{
    // The rank depends on letter case: M is 1, but m falls into rank 5 with the unknown types, as
    // does a zero byte.
    const std::pair<char, int> ranks[] = {{'M', 1}, {'T', 2}, {'F', 3}, {'S', 4}, {'m', 5}, {'\0', 5}};
    for (auto [type, rank] : ranks)
        EXPECT_EQ(rank, AccountTypeRank(type)) << type;
    // The branch is right-aligned to 10 characters and the account to 15: six spaces before 9A95,
    // eight before 0012345.
    EXPECT_EQ("      9A95        0012345", AccountPairText("9A95", "0012345"));
    // A branch longer than its 10 places is kept whole, not cut, so the account simply starts
    // further right.
    EXPECT_EQ("BRANCH-LONGER-THAN-TEN" + std::string(14, ' ') + "1", AccountPairText("BRANCH-LONGER-THAN-TEN", "1"));
}

TEST(Comparators, GroupsByIdAndSymbolsByLastTradeDate)
{
    records::AccountGroupRecord g1{}, g2{};
    std::strcpy(g1.GroupId, "10");
    std::strcpy(g2.GroupId, "9");
    EXPECT_LT(CompareAcctGroup(&g1, &g2), 0); // byte order, not numbers
    EXPECT_EQ(0, CompareAcctGroup(&g1, &g1));

    records::SymbolRecord s1{}, s2{};
    s1.LastTradeDate = 20240117;
    s2.LastTradeDate = 20231220;
    // The result is the plain difference of the two dates, here 8897, not just -1, 0 or 1. Callers
    // should rely on its sign.
    EXPECT_EQ(20240117 - 20231220, CompareOrdSymByLastTradeDate(&s1, &s2));
    EXPECT_LT(CompareOrdSymByLastTradeDate(&s2, &s1), 0);
}

TEST(Collectors, EachVariantTestsWhatItsNameSays)
{
    int a = 1;
    struct Case {
        void (*collect)(void*, void*);
        const char* name;
        // How much the list grows when a null item is offered: 1 for the collectors that take it,
        // 0 for those that refuse it.
        std::size_t withNullItem; // items after (nullptr, list)
    };
    const Case cases[] = {
        {AddItem, "AddItem", 1},
        {AddNonNullItem, "AddNonNullItem", 0},
        {AddItemToGivenList, "AddItemToGivenList", 1},
        {AddItemIfBoth, "AddItemIfBoth", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TItemList list;
        c.collect(&a, &list);
        ASSERT_EQ(1u, list.size());
        EXPECT_EQ(&a, list[0]);
        c.collect(nullptr, &list);
        // The first item is still in the list, so AddItem gives 2 here and AddNonNullItem stays at
        // 1.
        EXPECT_EQ(1 + c.withNullItem, list.size());
        c.collect(&a, nullptr); // no list: nothing happens
    }
    TStringList lines;
    AddTextToStrings(nullptr, "first", &lines);
    AddTextToStrings(nullptr, "二", &lines);
    EXPECT_EQ(2, lines.Count());
    EXPECT_EQ("二", lines[1]);
}

// ---- set-up launchers against a test host ----

TForm* SetupFormExecute(TComponent* owner, void* item, const char* data, const char* params);

// Counts how often the function table is asked for and still hands out the base class's table, so
// a test can check that each launch asks once.
struct TSetupLibInfo : TLibInfo {
    int GetFunctionsCalls = 0;
    TLibFunctions* GetFunctions() override
    {
        ++GetFunctionsCalls;
        return TLibInfo::GetFunctions();
    }
};

// Execute is a plain function pointer with no place for the fixture, so what it records lives at
// namespace scope. SetUp clears the text; TearDown frees the form and clears its pointer.
std::string ExecuteCall;
TForm* SetupForm = nullptr;

TForm* SetupFormExecute(TComponent* owner, void* item, const char* data, const char* params)
{
    ExecuteCall = std::string(owner ? "owner" : "null") + "|" + (item ? "item" : "null") + "|" + data + "|" + params;
    // Made once and returned again on later calls, so window flags set by one launch are still
    // there at the next.
    if (!SetupForm)
        SetupForm = CreateForm<TForm>();
    return SetupForm;
}

// Plays the host for the launchers. Their requests go through DeskApi as messages to the Host
// window, and Answer replies from the fixture's members. SetUp makes the window, loads DeskApi,
// registers the window and then builds Platform; TearDown undoes these steps in reverse order.
class SetupLaunchers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        // The handler keeps a pointer to this fixture, so the window must be destroyed before the
        // fixture goes; TearDown does that last.
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
        Platform = std::make_unique<TVantoroPlatform>();
        CustomLib = plat::AppFolder(13);
        Info.ClassName = "TQSetupForm";
        Info.Functions.Execute = SetupFormExecute;
        ExecuteCall.clear();
    }

    void TearDown() override
    {
        if (SetupForm)
            SetupForm->Free();
        // Without this the next test's Execute would return the freed form.
        SetupForm = nullptr;
        Platform.reset();
        // The pointer is still null when SetUp stopped early. Otherwise the host is withdrawn
        // before its window is destroyed.
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            // Folder 13 is answered from CustomLib, so a test can move it by changing that member;
            // other numbers give the real application folder. The text is kept in a member because
            // only its address is sent back, and it stays valid until the next folder message.
            Folder = l == 13 ? CustomLib : plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty() && Folder.back() == '/')
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY) {
            // Noted before the load is tried, so requests that fail are counted too.
            LoadRequests.push_back(reinterpret_cast<const char*>(l));
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        }
        // The info is found only for its own class name and while Catalogued is true; otherwise
        // the answer is 0, as for unknown messages.
        if (msg == deskapi::VNTR_LIBRARYINFO && Catalogued &&
            std::string(reinterpret_cast<const char*>(w)) == Info.ClassName)
            return reinterpret_cast<LRESULT>(static_cast<TLibInfo*>(&Info));
        return 0;
    }

    // Puts the named sample library into the current CustomLib folder as TicketSetup.so. A test
    // that moves CustomLib must do so before calling this.
    void LayTicketSetup(const char* stand_in)
    {
        fs::create_directories(CustomLib);
        fs::copy_file(TestLibrary(stand_in), fs::path(CustomLib) / "TicketSetup.so",
                      fs::copy_options::overwrite_existing);
    }
    // Asks the loaded library itself what its last call was, so it works only while the launcher
    // has left the library loaded.
    std::string TicketSetupCall()
    {
        HMODULE library = GetModuleHandle("TicketSetup.so");
        auto last = reinterpret_cast<const char* (*)()>(GetProcAddress(library, "TicketSetupLastCall"));
        return last ? last() : "(not loaded)";
    }

    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::unique_ptr<TVantoroPlatform> Platform;
    std::string CustomLib;
    std::string Folder;
    std::vector<std::string> LoadRequests;
    TSetupLibInfo Info;
    bool Catalogued = true;
};

TEST_F(SetupLaunchers, ExecOrderSetupCallsTheDialogAndKeepsItsLibraryLoaded)
{
    TComponent owner;
    TComponent item;
    EXPECT_FALSE(ExecOrderSetup(nullptr, 2, &owner, &item)); // no TicketSetup yet
    // The missing file is noticed before the host is asked to load anything.
    EXPECT_TRUE(LoadRequests.empty());

    // A folder far longer than the old fixed path buffer.
    CustomLib = Root.Path() + std::string(150, 'c') + "/CustomLib";
    LayTicketSetup("sample_frame_ticketsetup.so");
    ASSERT_TRUE(ExecOrderSetup(nullptr, 2, &owner, &item));
    ASSERT_EQ(1u, LoadRequests.size());
    // The request names TicketSetup.dll although the file laid down is TicketSetup.so; the load
    // still has to find it.
    EXPECT_EQ(CustomLib + "/TicketSetup.dll", LoadRequests[0]);
    // The library reports its call as text: the number passed, then the addresses of owner and
    // item.
    EXPECT_EQ("2|" + std::to_string(reinterpret_cast<std::uintptr_t>(&owner)) + "|" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(&item)),
              TicketSetupCall());
    HMODULE library = GetModuleHandle("TicketSetup.so");
    EXPECT_NE(0u, library);
    // The launcher keeps its library loaded on success, so the references are dropped until none
    // is left; otherwise the next test would find the library still there.
    while (FreeLibrary(library)) {
    }
}

TEST_F(SetupLaunchers, ExecOrderSetupReleasesALibraryWithoutTheEntryPoint)
{
    LayTicketSetup("sample_frame_ticketsetup_bare.so");
    EXPECT_FALSE(ExecOrderSetup(nullptr, 1, nullptr, nullptr));
    EXPECT_EQ(1u, LoadRequests.size());
    // The library was requested and loaded once, but with no entry point to call the launcher must
    // give it back.
    EXPECT_EQ(0u, GetModuleHandle("TicketSetup.so"));
}

TEST_F(SetupLaunchers, ShowOrderSetupWindowOpensBothAndStacksByTheTag)
{
    LayTicketSetup("sample_frame_ticketsetup.so");
    struct Case {
        const char* what;
        const char* ownerName;
        std::intptr_t ownerTag;
        std::intptr_t itemTag;
        bool topMost;
    };
    // A named owner of the item decides by its Tag alone; only with an unnamed owner does the
    // item's Tag count. Tag -1 means stay on top. In the second row the owner's 0 wins over the
    // item's -1.
    const Case cases[] = {
        {"named owner with Tag -1", "Panel", -1, 0, true},
        {"named owner decides over the item", "Panel", 0, -1, false},
        {"unnamed owner: the item's Tag", "", 0, -1, true},
        {"unnamed owner, item Tag 0", "", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* itemOwner = new TComponent;
        itemOwner->SetName(c.ownerName);
        itemOwner->SetTag(c.ownerTag);
        auto* item = new TComponent(itemOwner);
        item->SetTag(c.itemTag);
        ExecuteCall.clear();

        ASSERT_TRUE(ShowOrderSetupWindow(Application, item, nullptr, 2));
        EXPECT_EQ("owner|item|ButtonSelect=Order|CL_NEWWINDOW=0", ExecuteCall);
        // Application is cast to TComponent* first, because the address of a base part may differ
        // from that of the whole object.
        EXPECT_EQ("2|" + std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<TComponent*>(Application))) + "|" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(item)),
                  TicketSetupCall());
        ASSERT_NE(nullptr, SetupForm);
        EXPECT_TRUE(SetupForm->Visible());
        // One form serves all four cases, which alternate between true and false, so the launcher
        // has to clear the flag as well as set it.
        EXPECT_EQ(c.topMost, SetupForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Takes the item with it, since the item was made with this owner.
        itemOwner->Free();
    }
    EXPECT_EQ(4, Info.GetFunctionsCalls);

    // Without the catalogue entry nothing opens.
    Catalogued = false;
    ExecuteCall.clear();
    // TicketSetup is still in its folder, yet the launch fails and Execute is not called: both
    // parts are needed.
    EXPECT_FALSE(ShowOrderSetupWindow(Application, nullptr, nullptr, 2));
    EXPECT_EQ("", ExecuteCall);
    HMODULE library = GetModuleHandle("TicketSetup.so");
    while (FreeLibrary(library)) {
    }
}

} // namespace

} // namespace moduleroutines_test
