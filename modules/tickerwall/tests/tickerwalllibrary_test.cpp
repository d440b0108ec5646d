// TickerWall.so as a built library: what its dynamic symbol table holds, and the reserve
// library it binds once per load (a stand-in in the root's ChildForms, or none).
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/shared/holdledgerinterface.h"

#include "common/contracts/plugincontract.h"
#include "testsupport/elfsymbols.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace tickerwalllibrary_test {

namespace {

namespace fs = std::filesystem;

TEST(WallLibrary, TheSymbolTableHoldsExactlyTheExportsAndTheFormPointers)
{
    // The null check has to come before the path is built, since making a std::string from a null
    // pointer is undefined.
    const char* root = std::getenv("VANTORO_APP_ROOT");
    ASSERT_NE(nullptr, root);
    // Two sets are compared, so a symbol too many fails the test just as a missing one does.
    const std::set<std::string> expected = {
        "Initialize",     "Execute",         "Terminate",     "ChildCreate",      "ChildDestroy",
        "ImportParam",    "ExportParam",     "GoSleep",       "WakeUp",           "SetupParam",
        "ShortCutEvent",  "RequestSV",       "_FormCateView", "_SetupTickerWall", "_FormCloudProfileSetup",
        "_WebSelectForm", "_FormBoardTable", "_FormCateData", "_FormEasyBoard",   "_BdContentForm",
        "_ShowPriceList"};
    EXPECT_EQ(expected, plat::test::DefinedDynamicSymbols(std::string(root) + "/ChildForms/TickerWall.so"));
}

class WallLoads : public walltest::WallHost {
protected:
    // Returns how many ledgers were made over all the loads together, or -1 as soon as a load
    // fails.
    int Loads(int times)
    {
        // The capture starts before the first load and spans the whole loop, so the count is a
        // total and not a figure per load.
        plat::DebugCapture trace;
        for (int i = 0; i < times; ++i) {
            HMODULE module = ::LoadLibrary((Root.Path() + "ChildForms/TickerWall.so").c_str());
            EXPECT_NE(0u, module);
            if (!module)
                return -1;
            auto initialize = reinterpret_cast<TInitializeProc>(::GetProcAddress(module, "Initialize"));
            auto childCreate = reinterpret_cast<TChildCreateProc>(::GetProcAddress(module, "ChildCreate"));
            auto childDestroy = reinterpret_cast<TChildDestroyProc>(::GetProcAddress(module, "ChildDestroy"));
            initialize(Application);
            TForm* frame = childCreate(nullptr, 0);
            EXPECT_NE(nullptr, frame) << "the module starts";
            childDestroy(frame);
            // A second Initialize within the same load must not make another ledger.
            initialize(Application);
            ::FreeLibrary(module);
        }
        const auto lines = trace.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "<HoldLedgerStandIn><CreateHoldLedgerPtr>"));
    }
};

TEST_F(WallLoads, WithoutHoldLedgerTheModuleStartsWithoutIt)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/TickerWall.so"));
    EXPECT_EQ(0, Loads(1));
    EXPECT_EQ(nullptr, holdledger::CreateHoldLedgerPtr);
}

TEST_F(WallLoads, HoldLedgerIsMadeOncePerLoad)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/TickerWall.so"));
    fs::copy_file(walltest::TestLibs() + "/HoldLedgerStandIn.so", Root.Path() + "ChildForms/HoldLedger.so");
    // Two loads run Initialize four times, yet 2 is expected: 4 would mean one ledger per call, 1
    // would mean one per process.
    EXPECT_EQ(2, Loads(2));

    // The in-process binding resolves what the library has; the names it lacks stay empty.
    THoldLedgerInterface binding;
    EXPECT_NE(0u, binding.Handle());
    EXPECT_NE(nullptr, holdledger::CreateHoldLedgerPtr);
    EXPECT_NE(nullptr, holdledger::ReservesNotify);
    EXPECT_EQ(nullptr, holdledger::GetReserveFileName);
    EXPECT_EQ(nullptr, holdledger::SetReserveParam);
}

} // namespace

} // namespace tickerwalllibrary_test
