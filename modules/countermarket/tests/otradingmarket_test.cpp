// The emerging-stock market summary over the real PriceLink logged in to the loopback test quote
// server: the thousands form of its values (checked against Python's format), Execute before the
// market index exists (nothing shown, the next call tries again), the values following the
// index's updates and not another symbol's, and the size rules.
// Screenshot: build/tests/countermarket-window.png.
#include "modules/countermarket/otradingmarket.h"

#include "testsupport/otcquotelink.h"
#include "modules/tickerwall/shared/basicboardobj.h"

#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace otradingmarket_test {

extern "C" {
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
extern TOTradingMarket* _OTradingMarket;
}

namespace {

using otctest::PumpUntil;
using otctest::QuoteServer;

TEST(CounterMarketThousands, AsPythonGroupsThem)
{
    const std::vector<double> values = {12345.678 * 1000, 1234567, -1234567, 999, 1000, 0.4, 987654321012.0};
    std::string args;
    std::vector<std::string> argv;
    for (double v : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", v);
        argv.push_back(text);
    }
    const std::vector<std::string> python =
        plat::test::RunPythonScript("", "import sys\nfor a in sys.argv[1:]: print(format(float(a), ',.0f'))\n", argv);
    ASSERT_EQ(python.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(FormatThousands(values[i]), python[i]) << values[i];
    EXPECT_EQ(FormatThousands(12345.678 * 1000), "12,345,678");
    EXPECT_EQ(FormatThousands(0), "--");
    EXPECT_EQ(FormatThousands(std::numeric_limits<double>::quiet_NaN()), "--");
}

class CounterMarketWindow : public ::testing::Test, protected otctest::OtcQuoteLink {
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
    }

    void TearDown() override
    {
        if (_OTradingMarket)
            _OTradingMarket->Free();
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseOtcLink();
    }

    static std::string Index(std::uint32_t sval, std::uint32_t volume, std::uint32_t lot)
    {
        return QuoteServer::RealTimeFrame(1, "IXOTC4", 0,
                                          QuoteServer::Field(54, sval) + QuoteServer::Field(8, volume) +
                                              QuoteServer::Field(30, lot) + QuoteServer::Field(55, 4000) +
                                              QuoteServer::Field(56, 5000) + QuoteServer::Field(31, 60) +
                                              QuoteServer::Field(32, 70));
    }

    TForm* frame = nullptr;
};

// Placed in a frame as the host restores it (ChildCreate, no Execute), before the quote link has
// the index: every label with a figure ("--" until known), then the index's values once the
// market's symbols and the index's update come.
TEST_F(CounterMarketWindow, PlacedInAFrameItShowsLabelsAndFigures)
{
    auto* w = dynamic_cast<TOTradingMarket*>(ChildCreate(frame, 0));
    ASSERT_NE(w, nullptr);
    w->Show();
    w->SetOuterSize(479, 320);
    plat::test::PumpEvents();
    for (int row = 0; row < 7; ++row) {
        EXPECT_FALSE(w->AdvColumnGrid1->Cells(0, row).empty()) << row;
        EXPECT_EQ(w->AdvColumnGrid1->Cells(1, row), "--") << row;
    }
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 4), "委託總賣出數量"); // the asks: 賣出, as its 筆數 below

    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=IXOTC4,flag=1,name=OTC,") +
                            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080001,")));
    ASSERT_TRUE(PumpUntil([&] { return FindQuote(1, 0xFFFF, "IXOTC4") != nullptr; }));
    // The exchange's data ready, as PriceLink tells the windows that follow the exchanges.
    SendMessage(w->Handle(), WM_QUOTEUPDATE, 1, QuoteNotice(18, 1));
    ASSERT_NE(w->IndexRecord(), nullptr);
    ASSERT_TRUE(server.Send(Index(1234568, 1234567, 890)));
    EXPECT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(1, 1) == "1,234,567"; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 1), "成交總數量");
    modulewindows::Shot(w, "countermarket-placed.png");
    ChildDestroy(w);
}

// Placed in one of a frame's panels, which sizes the window to the panel: the grid fills the window
// and both columns stand in it, every figure beside its label.
TEST_F(CounterMarketWindow, SizedByItsPanelTheGridShowsBothColumns)
{
    QWidget panel;
    panel.resize(1100, 700);
    panel.show();
    auto* w = dynamic_cast<TOTradingMarket*>(ChildCreate(frame, 0));
    ASSERT_NE(w, nullptr);
    w->SetParent(&panel);
    w->setWindowFlags(Qt::Widget);
    w->Show();
    w->SetBounds(0, 0, 1100, 700);
    plat::test::PumpEvents();
    ASSERT_EQ(w->OuterWidth(), 1100);
    EXPECT_EQ(w->AdvColumnGrid1->geometry(), w->rect());
    const int columns = w->AdvColumnGrid1->ColWidths(0) + w->AdvColumnGrid1->ColWidths(1);
    EXPECT_LE(columns, w->AdvColumnGrid1->viewport()->width());
    EXPECT_GE(columns, w->AdvColumnGrid1->viewport()->width() - 40);
    modulewindows::Shot(&panel, "countermarket-panel.png");
    ChildDestroy(w);
}

TEST_F(CounterMarketWindow, FollowsTheIndex)
{
    // Before the index exists nothing is shown; the next Execute tries again.
    auto* w = dynamic_cast<TOTradingMarket*>(Execute(frame, nullptr, nullptr, "CL_WIDTH=501&CL_HEIGHT=260&"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IndexRecord(), nullptr);
    EXPECT_FALSE(w->isVisible());

    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=IXOTC4,flag=1,name=OTC,") +
                            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080001,")));
    ASSERT_TRUE(PumpUntil([&] { return FindQuote(1, 0xFFFF, "IXOTC4") != nullptr; }));
    // The turnover comes with two decimals, in thousands.
    ASSERT_TRUE(server.Send(Index(1234568, 1234567, 890)));
    EXPECT_EQ(Execute(frame, nullptr, nullptr, "CL_WIDTH=501&CL_HEIGHT=260&"), w);
    ASSERT_NE(w->IndexRecord(), nullptr);
    EXPECT_EQ(w->Caption(), "興櫃大盤資訊");
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->ColWidths(0) == 240; }));
    EXPECT_EQ(w->AdvColumnGrid1->ColWidths(1), 240);
    // Execute shows the record as it stands, and the quote thread may still be filing the update:
    // the update's notice shows it whole.
    const auto column = [&] {
        std::vector<std::string> cells;
        for (int row : {0, 1, 2, 3, 6})
            cells.push_back(w->AdvColumnGrid1->Cells(1, row));
        return cells;
    };
    const std::vector<std::string> shown{"12,345,680", "1,234,567", "890", "4,000", "70"};
    EXPECT_TRUE(PumpUntil([&] { return column() == shown; }));
    EXPECT_EQ(column(), shown);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 0), "成交總金額");
    modulewindows::Shot(w, "countermarket-window.png");

    // The turnover grows with the index's updates.
    ASSERT_TRUE(server.Send(Index(2345600, 2345678, 990)));
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(1, 0) == "23,456,000"; }));

    // Too small a window is made larger.
    w->SetOuterSize(250, 100);
    plat::test::PumpEvents();
    EXPECT_EQ(w->OuterWidth(), 300);
    EXPECT_EQ(w->OuterHeight(), 200);
    EXPECT_EQ(w->AdvColumnGrid1->ColWidths(0), 140);

    // Closed, it is gone.
    w->Close();
    ASSERT_TRUE(PumpUntil([&] { return _OTradingMarket == nullptr; }));
}

} // namespace

} // namespace otradingmarket_test
