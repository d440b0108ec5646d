// The option board container with the real chart and explanation, loaded as the host loads them,
// over the local market: an option handed to the container gives its chart page and its
// explanation page one premium, so one break-even, whichever page is opened first and however
// the option trades before the other is opened, and again when the option comes once more.
#include "modules/strikegrid/mdicoptdllform.h"

#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "common/options/option.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "testsupport/childfixtures.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace optpages_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
}

namespace {

using plat::test::PumpUntil;

TLibInfo* g_entries[2];

struct OptPages : plat::test::LocalMarketWindowTest {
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
        chart_ = std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeChart.so", "TMDICOptChart");
        explain_ = std::make_unique<childfixtures::TLoadedModule>(libs + "StrikeGuide.so", "TMDICOptExplain");
        ASSERT_TRUE(chart_->Loaded() && explain_->Loaded());
        g_entries[0] = chart_->Entry();
        g_entries[1] = explain_->Entry();
        saved_ = deskapi::GetLibraryInfo;
        deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
            for (TLibInfo* e : g_entries)
                if (e && e->ClassName == name)
                    return e;
            return nullptr;
        };
        ASSERT_TRUE(PumpUntil([&] { return (call = Symbol(2, "TXO22800A7", 3)) != nullptr; }, 30000));
        pricelink::RegisterSymbol(main, call);
        ASSERT_TRUE(PumpUntil([&] { return TOption(call).GetTradePremium(1) > 0; }, 20000));
    }
    void TearDown() override
    {
        if (form)
            ChildDestroy(form);
        plat::test::PumpEvents();
        deskapi::GetLibraryInfo = saved_;
        if (registerHost_)
            registerHost_(0);
        if (host_)
            DestroyWindow(host_);
        LocalMarketWindowTest::TearDown();
    }
    TMDICOptDllForm* Open()
    {
        form = dynamic_cast<TMDICOptDllForm*>(ChildCreate(nullptr, 1));
        TMemoryStream empty;
        ImportParam(form, &empty, nullptr);
        form->resize(720, 400);
        form->Show();
        return form;
    }
    void Hand(records::TQuoteSymbolRecord* record)
    {
        ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    }
    // The chart's break-even as it last worked it out, and the explanation's.
    std::string ChartBreakEven() const
    {
        const std::vector<std::string> lines = capture.Lines();
        static const std::regex even("break-even ([0-9.]+)");
        std::smatch m;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find("[TMDICOptChart] payoff of") != std::string::npos && std::regex_search(*it, m, even))
                return m[1].str();
        return {};
    }
    std::string ExplainedBreakEven() const
    {
        TForm* page = form->SlotForm(3);
        auto* table = page ? dynamic_cast<TAdvStringGrid*>(page->findChild<QTableView*>()) : nullptr;
        return table ? table->Cells(1, 2) : std::string();
    }

    plat::DebugCapture capture;
    records::TQuoteSymbolRecord* call = nullptr;
    QPointer<TMDICOptDllForm> form;

private:
    std::unique_ptr<childfixtures::TLoadedModule> chart_, explain_;
    childfixtures::THostParenting parenting_;
    TLibInfo* (*saved_)(const char*) = nullptr;
    HWND host_ = 0;
    std::string folder_;
    HMODULE deskApi_ = 0;
    HWND (*registerHost_)(HWND) = nullptr;
};

} // namespace

TEST_F(OptPages, TheChartAndTheExplanationOfAnOptionBreakEvenAtOnePrice)
{
    Open();
    Hand(call);
    form->ButtonOptChart->Click();
    ASSERT_TRUE(PumpUntil([&] { return !ChartBreakEven().empty(); })) << ::testing::PrintToString(capture.Lines());
    const double shown = std::stod(ChartBreakEven()) - 22800;
    // The call trades at another premium before the explanation is opened.
    ASSERT_TRUE(PumpUntil([&] { return TOption(call).GetTradePremium(1) != shown; }, 30000));
    form->ButtonOptExplain->Click();
    ASSERT_FALSE(ExplainedBreakEven().empty());
    EXPECT_EQ(ExplainedBreakEven(), ChartBreakEven());

    // The same option handed over again once it trades at yet another premium: both pages keep
    // the one they showed it at.
    const double now = TOption(call).GetTradePremium(1);
    ASSERT_TRUE(PumpUntil([&] { return TOption(call).GetTradePremium(1) != now; }, 30000));
    Hand(call);
    plat::test::PumpEvents();
    EXPECT_EQ(ExplainedBreakEven(), ChartBreakEven());
}

} // namespace optpages_test
