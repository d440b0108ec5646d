// HoldLedger.so as the quote board meets it: loaded by name from ChildForms, exactly its sixteen
// entry points exported, and each answering sensibly before the order link has logged in.
#include "common/records/orderrecords.h"
#include "common/records/reservesummary.h"

#include "platform/core/library.h"
#include "testsupport/elfsymbols.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace holdledgerlibrary_test {

using plat::test::DefinedDynamicSymbols;

namespace {

std::string BuildRoot()
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    return root ? std::string(root) + "/" : std::string();
}

TEST(HoldLedgerLibrary, ExportsExactlyItsSixteenEntryPoints)
{
    const std::string path = BuildRoot() + "ChildForms/HoldLedger.so";
    const std::set<std::string> want{"CreateHoldLedgerPtr",      "ReservesNotify",
                                     "OldReservesNotify",        "UnregisterReservesNotify",
                                     "RequestReservebyApair",    "RequestReservebyApairViaCalc",
                                     "GetReserveFileName",       "NowActPairReserveSymbol",
                                     "ReservesNotifyByAccounts", "ClearReserves",
                                     "RemoveReserveFile",        "NowActPairReserve",
                                     "CheckReserve_T",           "CheckReserve_F",
                                     "ReservesbyReport",         "ClearNowhAcct"};
    EXPECT_EQ(DefinedDynamicSymbols(path), want);
}

TEST(HoldLedgerLibrary, AnswersBeforeTheOrderLinkIsUp)
{
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    ASSERT_TRUE(root.CopyFromBuildRoot("ChildForms/HoldLedger.so"));
    HMODULE library = ::LoadLibrary((root.Path() + "ChildForms/HoldLedger.so").c_str());
    ASSERT_NE(library, 0u) << plat::LastLoadError();
    auto create = reinterpret_cast<void* (*)()>(::GetProcAddress(library, "CreateHoldLedgerPtr"));
    auto fileName = reinterpret_cast<bool (*)(char*)>(::GetProcAddress(library, "GetReserveFileName"));
    auto pairReserve = reinterpret_cast<std::int32_t (*)()>(::GetProcAddress(library, "NowActPairReserve"));
    auto checkT = reinterpret_cast<bool (*)(records::ReserveRecord*, TRsvStockArray*, BYTE, std::int32_t)>(
        ::GetProcAddress(library, "CheckReserve_T"));
    auto clearPair = reinterpret_cast<bool (*)()>(::GetProcAddress(library, "ClearNowhAcct"));
    ASSERT_TRUE(create && fileName && pairReserve && checkT && clearPair);
    EXPECT_EQ(boxes.Count(), 0); // loading does no work
    EXPECT_NE(create(), nullptr);
    EXPECT_EQ(create(), create());
    char buffer[260] = "untouched";
    EXPECT_FALSE(fileName(buffer));
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(pairReserve(), 0);
    EXPECT_FALSE(checkT(nullptr, nullptr, 0, 0));
    EXPECT_TRUE(clearPair());
    ::FreeLibrary(library);
}

} // namespace

} // namespace holdledgerlibrary_test
