// The real-time report's adapter in an application root with the real DeskApi and TicketPrefs:
// FloatDP.ini made, kept and read as the order configuration's NewBenefit says, read back with
// Python's configparser, and the grid as CreateGrid leaves it.
#include "modules/fillwatch/apreport.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/ui/advstringgrid.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace apreport_test {

namespace {

namespace fs = std::filesystem;

// What Python's configparser reads from the file: "SECTION=value;" per section, in file order.
std::string ReadBack(const std::string& path)
{
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser()\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1])\n"
                               "print(''.join(s+'='+c[s].get('DecimalPoint','?')+';' for s in c.sections()),end='')\n";
    const std::string command = "python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\" '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "no python";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

class CApReportTest : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        Root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n");
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/OrderInitialSetup"));
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        platform_ = std::make_unique<TVantoroPlatform>();
        path_ = Root.Path() + "Order/Config/FloatDP.ini";
    }
    void TearDown() override
    {
        platform_.reset();
        CloseDeskHost();
    }
    // A grid with some text, and its adapter after CreateGrid. Each adapter gets a grid of its own,
    // kept to the end of the test: an adapter gives its grid back its handlers when it goes.
    std::unique_ptr<CApReport> Create(int kind)
    {
        grid_ = grids_.emplace_back(std::make_unique<TAdvColumnGrid>()).get();
        grid_->SetColCount(2);
        grid_->SetRowCount(2);
        grid_->SetCells(1, 1, "left over");
        auto adapter = std::make_unique<CApReport>(grid_, nullptr, kind);
        adapter->CreateGrid();
        return adapter;
    }

    std::unique_ptr<TVantoroPlatform> platform_;
    std::vector<std::unique_ptr<TAdvColumnGrid>> grids_;
    TAdvColumnGrid* grid_ = nullptr;
    std::string path_;
};

TEST_F(CApReportTest, WithoutNewBenefitNoFileIsMadeOrReadAndTheGridIsPrepared)
{
    Root.Write("Order/Config/FloatDP.ini", "[USD]\nDecimalPoint=4\n");
    fs::remove(path_);
    auto adapter = Create(0);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_TRUE(adapter->Currencies().empty());
    ASSERT_NE(nullptr, adapter->Engine());
    EXPECT_EQ(-1, grid_->Tag());
    EXPECT_EQ("", grid_->Cells(1, 1));
    EXPECT_EQ(QFrame::NoFrame, grid_->frameShape());
    // Kind 4 always has a single border, and two-line rows.
    auto twoLine = Create(4);
    EXPECT_EQ(QFrame::Box, grid_->frameShape());
    EXPECT_FALSE(twoLine->SingleLine());
    // Any other kind has one when the batch option mode is on.
    Store("Property", "BatchOptionMode", "1", 0);
    Create(0);
    EXPECT_EQ(QFrame::Box, grid_->frameShape());
}

TEST_F(CApReportTest, WithNewBenefitTheElevenCurrenciesAreWrittenOnceAndReadBack)
{
    Store("VenderProperty", "NewBenefit", "1");
    auto adapter = Create(0);
    ASSERT_TRUE(fs::exists(path_));
    EXPECT_EQ("NTD=0;HKD=1;CNY=2;JPY=0;CAD=3;USD=3;EUR=2;CHF=0;GBP=3;NZD=2;AUD=3;", ReadBack(path_));
    const std::map<std::string, int> expected = {{"NTD", 0}, {"HKD", 1}, {"CNY", 2}, {"JPY", 0}, {"CAD", 3}, {"USD", 3},
                                                 {"EUR", 2}, {"CHF", 0}, {"GBP", 3}, {"NZD", 2}, {"AUD", 3}};
    EXPECT_EQ(expected, adapter->Currencies());

    // A file the user edited is read as it stands and never rewritten; a section without a
    // number gives 2 places.
    const std::string edited = "[USD]\nDecimalPoint=4\n[XAU]\nDecimalPoint=x\n";
    Root.Write("Order/Config/FloatDP.ini", edited);
    adapter = Create(0);
    EXPECT_EQ((std::map<std::string, int>{{"USD", 4}, {"XAU", 2}}), adapter->Currencies());
    std::ifstream in(path_, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    EXPECT_EQ(edited, whole.str());
}

TEST_F(CApReportTest, WithoutTheOrderFolderNothingIsMadeAndTheTableStaysEmpty)
{
    Store("VenderProperty", "NewBenefit", "1");
    fs::remove_all(Root.Path() + "Order/Config");
    auto adapter = Create(0);
    EXPECT_FALSE(fs::exists(Root.Path() + "Order/Config"));
    EXPECT_TRUE(adapter->Currencies().empty());
    EXPECT_EQ(-1, grid_->Tag());
}

} // namespace

} // namespace apreport_test
