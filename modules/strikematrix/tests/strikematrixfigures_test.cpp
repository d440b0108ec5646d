// The option board with its real strategy buttons, strategy board, chart and explanation,
// loaded as the host loads them, over the local market's option chain: for each strategy the
// buttons announce, the board's figures, the chart's break-evens and the explanation's table give
// one figure for one quantity (the loss in points on the board is the explanation's loss at 50 a
// point); and restored from its saved state the board describes its legs again at the premiums
// they trade at, which the explanation then keeps.
#include "modules/strikematrix/formstrikematrix.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/childslot.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/options/option.h"
#include "common/options/optstrategy.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/advstringgrid.h"
#include "testsupport/childfixtures.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

#include <regex>
#include <string>
#include <vector>

namespace strikematrixfigures_test {

extern "C" {
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using plat::test::PumpUntil;

TLibInfo* g_entries[5];

struct StrikeMatrixFigures : plat::test::LocalMarketWindowTest {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LocalMarketWindowTest::SetUp());
        moduleframe::Attach();
        // The host's answer to the modules' question for their folders: the build's own, where
        // the quote link the test logged in lies.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg != deskapi::VNTR_FOLDER)
                return 0;
            folder_ = plat::AppFolder(static_cast<int>(l));
            if (!folder_.empty() && folder_.back() == '/')
                folder_.pop_back();
            return reinterpret_cast<LRESULT>(folder_.c_str());
        });
        deskApi_ = LoadLibrary((plat::test::kBuildAppRoot + "/CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi_);
        registerHost_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi_, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost_);
        registerHost_(host_);
        const std::string libs = plat::test::kBuildAppRoot + "/ChildForms/";
        modules_.push_back(std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeStrip.so", "TMDICOptBanner"));
        modules_.push_back(std::make_unique<childfixtures::TLoadedModule>(libs + "SpreadKeys.so", "TMDICSpreadKeys"));
        modules_.push_back(
            std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeBoard.so", "TOptStrategyQuote"));
        modules_.push_back(std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeChart.so", "TMDICOptChart"));
        modules_.push_back(std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeGuide.so", "TMDICOptExplain"));
        for (std::size_t i = 0; i < modules_.size(); ++i) {
            ASSERT_TRUE(modules_[i]->Loaded()) << i;
            g_entries[i] = modules_[i]->Entry();
        }
        saved_ = deskapi::GetLibraryInfo;
        deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
            for (TLibInfo* e : g_entries)
                if (e && e->ClassName == name)
                    return e;
            return nullptr;
        };
        // The legs the strategies below take: subscribed, and their trades waited for.
        for (const char* code : {"TXO22700A7", "TXO22800A7", "TXO22900A7", "TXO22700M7", "TXO22800M7", "TXO22900M7"}) {
            records::TQuoteSymbolRecord* option = Symbol(2, code, 3);
            ASSERT_NE(option, nullptr) << code;
            pricelink::RegisterSymbol(main, option);
            ASSERT_TRUE(PumpUntil(
                [&] { return TOption(option).GetTradePremium(1) > 0 && TOption(option).GetTradePremium(2) > 0; },
                20000))
                << code;
        }
    }
    void TearDown() override
    {
        for (QPointer<TForm>& form : opened_)
            if (form)
                ChildDestroy(form);
        opened_.clear();
        plat::test::PumpEvents();
        deskapi::GetLibraryInfo = saved_;
        if (registerHost_)
            registerHost_(0);
        if (host_)
            DestroyWindow(host_);
        LocalMarketWindowTest::TearDown();
    }
    TFormStrikeMatrix* Launch()
    {
        auto* shell = dynamic_cast<TFormStrikeMatrix*>(Execute(nullptr, nullptr, "", "CL_NAME=選擇權看板"));
        opened_.emplace_back(shell);
        return shell;
    }
    TFormStrikeMatrix* Restore(const std::string& text)
    {
        auto* shell = dynamic_cast<TFormStrikeMatrix*>(ChildCreate(nullptr, 1));
        opened_.emplace_back(shell);
        TMemoryStream in;
        in.WriteBuffer(text.data(), static_cast<int>(text.size()));
        ImportParam(shell, &in, nullptr);
        return shell;
    }
    static std::string Saved(TFormStrikeMatrix* shell)
    {
        TMemoryStream out;
        ExportParam(shell, &out);
        return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
    }
    // The hosted window's own saved state, out of the shell's.
    static std::string HostedState(const std::string& shell, const char* cls)
    {
        TMemIniFile ini("");
        TMemoryStream stream;
        stream.WriteBuffer(shell.data(), static_cast<int>(shell.size()));
        ini.LoadFromStream(&stream);
        const auto bytes = childslot::HexBytes(ini.ReadString(cls, "Param", ""), 1 << 20);
        return bytes ? *bytes : std::string();
    }
    // The strategy buttons announce a strategy, as a click on one does.
    static void Announce(TFormStrikeMatrix* shell, int type)
    {
        TStrategyTemplate t{};
        FillStrategyTemplate(static_cast<std::uint8_t>(type), &t);
        TSyncCtrl sync(shell->Children()[1]->Form());
        sync.AddData(SyncItemId(3, 1), sizeof t, &t);
        sync.Broadcast();
    }
    static TAdvStringGrid* Table(TFormStrikeMatrix* shell)
    {
        // The explanation's one grid, its figure table.
        return dynamic_cast<TAdvStringGrid*>(shell->Children()[4]->Form()->findChild<QTableView*>());
    }

    std::vector<std::unique_ptr<childfixtures::TLoadedModule>> modules_;
    std::vector<QPointer<TForm>> opened_;
    childfixtures::THostParenting parenting_;
    TLibInfo* (*saved_)(const char*) = nullptr;
    HWND host_ = 0;
    std::string folder_;
    HMODULE deskApi_ = 0;
    HWND (*registerHost_)(HWND) = nullptr;
};

// The last trace line holding a fragment, from there on.
std::string LastTrace(const plat::DebugCapture& capture, const std::string& fragment)
{
    const std::vector<std::string> lines = capture.Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (const auto at = it->find(fragment); at != std::string::npos)
            return it->substr(at);
    return {};
}

std::vector<std::string> Numbers(const std::string& text)
{
    std::vector<std::string> out;
    static const std::regex number("[0-9]+(\\.[0-9]+)?");
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

} // namespace

TEST_F(StrikeMatrixFigures, BoardChartAndExplanationGiveOneFigureForEachStrategy)
{
    plat::DebugCapture capture;
    TFormStrikeMatrix* shell = Launch();
    ASSERT_NE(shell, nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(shell->Children()[static_cast<std::size_t>(i)]->Live()) << i;
    TAdvStringGrid* table = Table(shell);
    ASSERT_NE(table, nullptr);

    // Types: single calls and puts bought and sold, a straddle bought and sold, the four
    // vertical spreads.
    for (const int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(type);
        capture.Clear();
        Announce(shell, type);
        const std::string prefix = "[TOptStrategyQuote] strategy " + std::to_string(type) + " legs:";
        ASSERT_TRUE(PumpUntil([&] {
            return LastTrace(capture, prefix).find("損益平衡點") != std::string::npos &&
                !LastTrace(capture, "[TMDICOptChart] payoff of").empty() && !table->Cells(1, 0).empty();
        })) << ::testing::PrintToString(capture.Lines());
        const std::string board = LastTrace(capture, prefix);
        const std::string chart = LastTrace(capture, "[TMDICOptChart] payoff of");

        // The break-evens: the board's, the chart's and the explanation's table.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(board, m, std::regex("損益平衡點 ([^ ]+( / [^ ]+)?)   "))) << board;
        const std::vector<std::string> evens = Numbers(m[1].str());
        const auto chartAt = chart.find("break-even");
        const std::vector<std::string> chartEvens =
            chartAt == std::string::npos ? std::vector<std::string>{} : Numbers(chart.substr(chartAt));
        EXPECT_EQ(chartEvens, evens) << board << "\n" << chart;
        std::vector<std::string> tableEvens;
        for (int row : {2, 3})
            if (!table->Cells(1, row).empty())
                tableEvens.push_back(table->Cells(1, row));
        EXPECT_EQ(tableEvens, evens) << board;

        // The most he can make, and the most he can lose: points on the board, money at 50 a point in the explanation.
        ASSERT_TRUE(std::regex_search(board, m, std::regex("最大獲利 ([^ ]+)( 點)?"))) << board;
        if (m[1].str() == "無限")
            EXPECT_EQ(table->Cells(1, 4), "無限獲利") << board;
        else
            EXPECT_EQ(table->Cells(1, 4),
                      std::to_string(static_cast<long long>(std::trunc(std::stod(m[1].str()) * 50))) + "元")
                << board;
        ASSERT_TRUE(std::regex_search(board, m, std::regex("最大損失 ([^ ]+)( 點)?"))) << board;
        const std::string loss = m[1].str();
        if (loss == "無限") {
            EXPECT_EQ(table->Cells(1, 5), "無限損失") << board;
        } else {
            EXPECT_NE(table->Cells(1, 5), "無限損失") << board;
            const double points = std::stod(loss);
            if (points > 0)
                EXPECT_EQ(table->Cells(1, 5), std::to_string(static_cast<long long>(std::trunc(points * 50))) + "元")
                    << board;
        }
    }

    // Saved, the market moves the put bought in a bear put spread, and the board is restored:
    // it describes its legs at the premium the put trades at now, and the explanation keeps that.
    capture.Clear();
    Announce(shell, 10);
    ASSERT_TRUE(PumpUntil([&] { return !LastTrace(capture, "[TOptStrategyQuote] strategy 10 legs:").empty(); }));
    const std::string saved = Saved(shell);
    ChildDestroy(shell);
    opened_.clear();
    plat::test::PumpEvents();
    records::TQuoteSymbolRecord* put = Symbol(2, "TXO22800M7", 3);
    ASSERT_NE(put, nullptr);
    const double before = TOption(put).GetTradePremium(1);
    put->LAST = static_cast<decltype(put->LAST)>(before + 7);
    ASSERT_NE(TOption(put).GetTradePremium(1), before) << "the put trades at another premium";
    TFormStrikeMatrix* again = Restore(saved);
    ASSERT_NE(again, nullptr);
    // Its premium as the explanation keeps it, in its own saved state.
    const auto keptPremium = [&] {
        TMemIniFile state("");
        TMemoryStream stream;
        const std::string text = HostedState(Saved(again), "TMDICOptExplain");
        stream.WriteBuffer(text.data(), static_cast<int>(text.size()));
        state.LoadFromStream(&stream);
        return state.ReadFloat("Data", "Premium00", 0);
    };
    EXPECT_TRUE(PumpUntil([&] { return keptPremium() == TOption(put).GetTradePremium(1); }, 10000))
        << keptPremium() << " kept, the put trades at " << TOption(put).GetTradePremium(1);
}

} // namespace strikematrixfigures_test
