// The related-quote window over the real PriceLink logged in to the loopback test quote server,
// which sends 2330, two warrants on it and its warrant board: the warrant list of the board whose
// target names the code, Execute's shared and new windows and its symbol key, the saved state's
// defaults, the active flag and the value texts. Screenshot: build/tests/kinprices-warrants.png.
#include "modules/kinprices/stockwarrant.h"
#include "modules/kinprices/warrantboardform.h"

#include "modules/tickerwall/shared/pagemanager.h"
#include "testsupport/otcquotelink.h"

#include "common/forms/moduleframe.h"
#include "platform/core/meminifile.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace warrantboardform_test {

extern "C" {
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
extern TWarrantBoardForm* _WarrantBoardForm;
}

namespace {

using otctest::PumpUntil;
using otctest::QuoteServer;

class KinPricesWindow : public ::testing::Test, protected otctest::OtcQuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOtcLink());
        frame = CreateForm<TForm>();
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(900, 700);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2454,flag=1,name=MTK,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=03001P,flag=1,name=W1,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=03002P,flag=1,name=W2,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080001,") +
            Board(1, "TWSOPT_BYSTK|", ":23300:") + Board(2, "TWSOPT_BYSTK", ":2330:") +
            Board(3, "TWSOPT_BYSTK|", ":2330:") + QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20260310,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return FindQuote(1, 0, "03002P") != nullptr; }));
    }

    void TearDown() override
    {
        if (_WarrantBoardForm)
            _WarrantBoardForm->Free();
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseOtcLink();
    }

    static std::string Board(int grpid, const std::string& set, const std::string& target)
    {
        return QuoteServer::TextFrame(1, "0", 9, 14,
                                      "cnt=" + std::to_string(grpid) + ",exc=1,grptp=1,sgrp=8,grpid=" +
                                          std::to_string(grpid) + ",qtetp=1,seq=" + std::to_string(grpid) +
                                          ",sset=" + set + ",cn=B" + std::to_string(grpid) + ",udlystk=" + target +
                                          ",");
    }

    TForm* frame = nullptr;
};

TEST_F(KinPricesWindow, ChoosesTheUnderlyingsBoardAndFollowsExecute)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2330&"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2454&"), w);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2454");
    // No underscores: the default symbol.
    EXPECT_EQ(Execute(frame, nullptr, nullptr, "CL_SNO=2454&"), w);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2330");
    // Over 19 bytes names no symbol.
    Execute(frame, nullptr, nullptr, "CL_SNO=1_0_12345678901234567890&");
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2330");
    auto* other = Execute(frame, nullptr, nullptr, "CL_NEWWINDOW=1&CL_SNO=1_0_2330&");
    EXPECT_NE(other, w);
    other->Free();

    // Only board 3: board 1 names 23300, board 2's content codes lack the closing "|".
    TStockWarrant& sw = w->Warrants();
    ASSERT_EQ(sw.Candidates().size(), 2u);
    ASSERT_NE(sw.CurrentBoard(), nullptr);
    EXPECT_EQ(sw.CurrentBoard(), sw.Candidates()[1]);
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 12, 14,
                                                   "cnt=1,grptp=1,sgrp=8,grpid=3,sno=1:0:03001P|1:0:03002P,"
                                                   "xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] { return sw.Related().size() == 2; }));
    const int rebuilds = sw.RebuildCount();
    sw.SetSymbol(sw.Symbol());
    EXPECT_EQ(sw.RebuildCount(), rebuilds);

    // Active with bit 4, untouched by 0, inactive with 2.
    SendMessage(w->Handle(), WM_USER + 5, 0, 0);
    EXPECT_FALSE(w->Active());
    SendMessage(w->Handle(), WM_USER + 5, 4, 0);
    EXPECT_TRUE(w->Active());
    w->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(0, 2) == "W1"; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 1), "商品");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(2, 0), "權");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(5, 0), "1 / 1");
    modulewindows::Shot(w, "kinprices-warrants.png");
    w->N2Click();
    modulewindows::Shot(w, "kinprices-related.png");
    w->N3Click();
    modulewindows::Shot(w, "kinprices-futures.png");
    SendMessage(w->Handle(), WM_USER + 5, 2, 0);
    EXPECT_FALSE(w->Active());
    EXPECT_EQ(w->CurrentRecord(), nullptr);
}

TEST_F(KinPricesWindow, SavedStateDefaultsAndValueTexts)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, ""));
    ASSERT_NE(w, nullptr);
    TMemIniFile ini("");
    ini.WriteInteger("KinPrices-SetMode1", "ShowMode", 2);
    ini.WriteString("KinPrices-SetMode1", "SymKey-Symbol", "2454");
    w->LoadState(ini);
    EXPECT_EQ(w->SectionName(), "Mode1");
    EXPECT_EQ(w->View(), 2);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2454");
    EXPECT_EQ(w->SortField(), 331);
    EXPECT_TRUE(w->SortAscending());
    TMemIniFile saved("");
    w->SaveState(saved);
    EXPECT_EQ(saved.ReadInteger("KinPrices-System", "Version", 0), 20110727);
    EXPECT_EQ(saved.ReadString("KinPrices-SetMode1", "SymKey-Symbol", ""), "2454");

    EXPECT_EQ(TWarrantBoardForm::VolumeText(1234567), "1,234,567");
    EXPECT_EQ(TWarrantBoardForm::VolumeText(0), "--");
    EXPECT_EQ(TWarrantBoardForm::VolumeText(-1), "--");
    EXPECT_EQ(TWarrantBoardForm::VolumeText(4294967295.0), "--");
}

} // namespace

} // namespace warrantboardform_test
