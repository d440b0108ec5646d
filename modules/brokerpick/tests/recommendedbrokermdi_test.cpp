// The recommended-broker window in a frame offscreen, as the host makes it (ChildCreate), over
// the real PriceLink logged in to the loopback test quote server, which sends two emerging stocks
// with their recommending brokers (9/18) and the brokers' quotes (19/11): the rows the asks and
// bids fill, the picks a double click hands to linked windows (compared with records packed by
// Python's struct), a pick coming back from the full list, the symbol taken from linked windows
// and from the host's symbol message, the saved state, and the launch list of the full list.
// Screenshot: build/tests/brokerpick-window.png.
#include "modules/brokerpick/recommendedbrokermdi.h"

#include "testsupport/otcquotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/net/connectmanager.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace recommendedbrokermdi_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

// One broadcast as the host received it: item id -> bytes.
using Broadcast = std::map<std::int32_t, std::string>;

// The host's main form as far as a broadcast goes: it takes the link record and keeps the items
// as a linked window would pull them.
class TLinkFrame : public TForm {
public:
    explicit TLinkFrame(TComponent* owner = nullptr) : TForm(owner) { }
    std::vector<Broadcast>* received = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK || !received)
            return TForm::WndProc(msg, wParam, lParam);
        const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        Broadcast items;
        for (int i = 0; record && record->List && i < record->List->Count(); ++i) {
            const TSyncItem* item = record->List->GetItem(i);
            items[item->Id] = std::string(static_cast<const char*>(item->Data), static_cast<std::size_t>(item->Size));
        }
        received->push_back(items);
        return 0;
    }
};

TEST(BrokerPickLaunchCode, OnlyCodesThatKeepTheList)
{
    EXPECT_TRUE(LaunchSafeCode("6488"));
    EXPECT_TRUE(LaunchSafeCode("A1_B"));
    EXPECT_FALSE(LaunchSafeCode(""));
    EXPECT_FALSE(LaunchSafeCode("64&CL_FILE=x"));
    EXPECT_FALSE(LaunchSafeCode("64=8"));
    EXPECT_FALSE(LaunchSafeCode("64\n88"));
}

class BrokerPickWindow : public ::testing::Test, protected otctest::OtcQuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOtcLink());
        frame = CreateForm<TLinkFrame>();
        frame->received = &broadcasts;
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(520, 420);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
        window = dynamic_cast<TRecommendedBrokerMDI*>(ChildCreate(frame, 0));
        ASSERT_NE(nullptr, window);
        window->Show();
        ASSERT_TRUE(PumpUntil([&] { return window->Handle() != 0; }));
    }

    void TearDown() override
    {
        if (window)
            ChildDestroy(window);
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseOtcLink();
    }

    static records::TQuoteSymbolRecord* Find(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        return FindQuote(exc, sexc, code);
    }

    // Shows 6488 through the host's symbol message.
    void ShowSymbol(const char* code = "6488")
    {
        SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(Find(1, 4, code)));
        ASSERT_TRUE(PumpUntil([&] { return window->SymbolRecord() == Find(1, 4, code); }));
    }

    // Sends the brokers' quotes and waits until the window shows them.
    void Quotes(const std::string& text, int expectAsks, int expectBids)
    {
        ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "6488", text)));
        ASSERT_TRUE(PumpUntil([&] {
            return static_cast<int>(window->Asks().size()) == expectAsks &&
                static_cast<int>(window->Bids().size()) == expectBids;
        }));
    }

    std::string Cell(int c, int r) const { return window->AdvColumnGrid1->Cells(c, r); }

    TLinkFrame* frame = nullptr;
    TRecommendedBrokerMDI* window = nullptr;
    std::vector<Broadcast> broadcasts;
};

// Two asks and five bids: the asks in rows 3 and 2 and row 1 empty, the highest three bids in
// rows 5 to 7; the picks by row.
TEST_F(BrokerPickWindow, RowsAndPicks)
{
    EXPECT_TRUE(formbuilder::UnboundHandlers(window).empty());
    EXPECT_EQ(Cell(0, 0), "券商");
    EXPECT_EQ(Cell(4, 0), "時間");
    EXPECT_EQ(Cell(0, 4), "成交");
    ASSERT_NO_FATAL_FAILURE(ShowSymbol());
    ASSERT_NO_FATAL_FAILURE(Quotes("bs=ask,tt=93001,prc=25.5,vol=2000,sid=B1,bs=ask,tt=93002,prc=25,vol=1000,sid=B2,"
                                   "bs=bid,tt=93003,prc=10,vol=1,sid=B1,prc=11,sid=B2,prc=12,sid=B3,prc=13,sid=B4,"
                                   "prc=14,vol=5,sid=B5,",
                                   2, 5));
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(Cell(2, 2), "25.5");
    EXPECT_EQ(Cell(0, 2), "元大");
    EXPECT_EQ(Cell(1, 2), "賣");
    EXPECT_EQ(Cell(3, 2), "2000");
    EXPECT_EQ(Cell(4, 2), "09:30:01");
    EXPECT_EQ(Cell(2, 3), "25");
    EXPECT_EQ(Cell(0, 3), "富邦");
    EXPECT_EQ(Cell(2, 5), "14");
    EXPECT_EQ(Cell(0, 5), "永豐");
    EXPECT_EQ(Cell(1, 5), "買");
    EXPECT_EQ(Cell(2, 6), "13");
    EXPECT_EQ(Cell(2, 7), "12");
    // Every figure leaves a gap in its column: the quantities never run into the times.
    for (int row = 0; row < window->AdvColumnGrid1->RowCount(); ++row)
        for (int col = 0; col < window->AdvColumnGrid1->ColCount(); ++col) {
            const std::string text = Cell(col, row);
            if (text.empty())
                continue;
            TCellBrush brush;
            TCellFont font;
            window->AdvColumnGrid1GetCellColor(window->AdvColumnGrid1, row, col, 0, brush, font);
            QFont drawn(QString::fromStdString(font.Name));
            drawn.setPixelSize(font.PixelSize);
            const int width = QFontMetrics(drawn).horizontalAdvance(QString::fromStdString(text));
            EXPECT_TRUE(font.PixelSize == 8 || width + (col <= 1 ? 2 : 8) <= window->AdvColumnGrid1->ColWidths(col))
                << text << " in column " << col << ": " << width << " of " << window->AdvColumnGrid1->ColWidths(col);
        }
    modulewindows::Shot(window, "brokerpick-window.png");

    // Row 1 has no ask: nothing goes out. Row 2 is the higher ask, row 7 the third bid.
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 1, 2);
    EXPECT_TRUE(broadcasts.empty());
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 2, 2);
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 7, 0);
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 4, 2);
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 0, 2);
    ASSERT_EQ(broadcasts.size(), 3u);
    const std::vector<std::string> packed = plat::test::RunPythonScript("", R"(
import struct, sys
key = struct.pack('<HH20s', 1, 4, b'6488')
print((key + struct.pack('<hhi8s', 1, 0, -1, b'25.5') + struct.pack('16s', b'B1')).hex())
print((key + struct.pack('<hhi8s', 2, 0, -1, b'12') + struct.pack('16s', b'B3')).hex())
print((key + struct.pack('<hhi8s', 1, 0, 4, b'')).hex())
)",
                                                                        {});
    ASSERT_EQ(packed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Broadcast& b = broadcasts[i];
        std::string bytes = b.count(0) ? b.at(0) : "";
        bytes += b.count(VNTR_SYNCORDERHINT) ? b.at(VNTR_SYNCORDERHINT) : "";
        bytes += b.count(VNTR_SYNCBROKERID) ? b.at(VNTR_SYNCBROKERID) : "";
        std::string hex;
        for (unsigned char c : bytes) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", c);
            hex += two;
        }
        EXPECT_EQ(hex, packed[i]) << i;
    }
    // The trade row names no broker.
    EXPECT_EQ(broadcasts[2].count(VNTR_SYNCBROKERID), 0u);

    // A pick coming back from the full list is the same pick; a price too long for the hint
    // takes the last trade price instead of a cut one.
    records::TBrokerQuote* b4 = FindBrokerQuote("6488", "B4");
    ASSERT_NE(b4, nullptr);
    SendMessage(window->Handle(), WM_OTCBROKERPICKED, reinterpret_cast<WPARAM>(b4), OrderHintBid);
    ASSERT_EQ(broadcasts.size(), 4u);
    TSyncOrderHint hint{};
    std::memcpy(&hint, broadcasts[3].at(VNTR_SYNCORDERHINT).data(), sizeof hint);
    EXPECT_EQ(hint.Side, OrderHintBid);
    EXPECT_EQ(hint.PriceKind, OrderHintPriceText);
    EXPECT_STREQ(hint.Price, "13");
    EXPECT_STREQ(broadcasts[3].at(VNTR_SYNCBROKERID).c_str(), "B4");
    std::strcpy(b4->BidPrice, "12345.678");
    SendMessage(window->Handle(), WM_OTCBROKERPICKED, reinterpret_cast<WPARAM>(b4), OrderHintBid);
    SendMessage(window->Handle(), WM_OTCBROKERPICKED, 0, OrderHintBid);
    ASSERT_EQ(broadcasts.size(), 5u);
    std::memcpy(&hint, broadcasts[4].at(VNTR_SYNCORDERHINT).data(), sizeof hint);
    EXPECT_EQ(hint.PriceKind, OrderHintLastPrice);
    EXPECT_STREQ(hint.Price, "");
}

// The symbol from linked windows and from the host's message; the saved state.
TEST_F(BrokerPickWindow, SymbolChoices)
{
    ASSERT_NO_FATAL_FAILURE(ShowSymbol());
    ASSERT_NO_FATAL_FAILURE(Quotes("bs=ask,tt=93001,prc=30,vol=1,sid=B1,", 1, 0));
    EXPECT_EQ(Cell(2, 3), "30");

    // A linked key of the shown symbol changes nothing; another empties the body until its
    // brokers are reported.
    auto pull = [&](const records::TSymbolKey& key) {
        TSyncItem item{0, sizeof key, const_cast<records::TSymbolKey*>(&key)};
        window->SyncDataReceived(&item);
    };
    pull(records::TSymbolKey{1, 4, "6488"});
    EXPECT_EQ(Cell(2, 3), "30");
    pull(records::TSymbolKey{1, 4, "7777"});
    EXPECT_EQ(window->SymbolRecord(), Find(1, 4, "7777"));
    EXPECT_EQ(Cell(2, 3), "");
    EXPECT_EQ(Cell(0, 4), "成交");
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "7777", "bs=bid,tt=100000,prc=8.8,vol=3,sid=C1,")));
    ASSERT_TRUE(PumpUntil([&] { return Cell(2, 5) == "8.8"; }));
    // Another symbol's brokers leave this one's grid alone.
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "6488", "bs=bid,tt=100001,prc=31,vol=3,sid=B2,")));
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "7777", "bs=bid,tt=100002,prc=8.9,vol=3,sid=C1,")));
    ASSERT_TRUE(PumpUntil([&] { return Cell(2, 5) == "8.9"; }));

    // The saved state names the symbol; restored into a new window it shows it again.
    TMemoryStream saved;
    ExportParam(window, &saved);
    const std::string text(static_cast<const char*>(saved.Memory()), static_cast<std::size_t>(saved.Size()));
    EXPECT_NE(text.find("[sympkey]"), std::string::npos) << text;
    EXPECT_NE(text.find("symbol=7777"), std::string::npos) << text;
    auto* second = dynamic_cast<TRecommendedBrokerMDI*>(ChildCreate(frame, 0));
    ASSERT_NE(second, nullptr);
    second->Show();
    ASSERT_TRUE(PumpUntil([&] { return second->Handle() != 0; }));
    ImportParam(second, &saved, nullptr);
    EXPECT_EQ(second->SymbolRecord(), Find(1, 4, "7777"));
    EXPECT_EQ(second->AdvColumnGrid1->Cells(2, 5), "8.9");
    ChildDestroy(second);

    // A symbol that is not an emerging stock leaves the window without symbol.
    SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(Find(1, 0, "2330")));
    EXPECT_EQ(window->SymbolRecord(), nullptr);
    EXPECT_EQ(Cell(2, 5), "");
    window->AdvColumnGrid1DblClickCell(window->AdvColumnGrid1, 5, 2);
    EXPECT_TRUE(broadcasts.empty());
}

// The full list's launch list, and none for a code that would add keys of its own.
TEST_F(BrokerPickWindow, FullListLaunch)
{
    std::vector<std::string> launched;
    static std::vector<std::string>* calls = nullptr;
    calls = &launched;
    window->SetDetailExecute([](TComponent*, void* owner, const char*, const char* params) -> TForm* {
        calls->push_back(std::string(params) + (owner ? "" : " no owner"));
        return nullptr;
    });
    window->BitBtn1Click(nullptr);
    EXPECT_TRUE(launched.empty()); // no symbol yet
    ASSERT_NO_FATAL_FAILURE(ShowSymbol());
    window->BitBtn1Click(nullptr);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], "CL_NEWWINDOW=0&CL_SNO=1_4_6488&");

    // A code from the server holding "&" opens nothing.
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=4,sno=64&8,flag=1,name=X,")));
    ASSERT_TRUE(PumpUntil([&] { return Find(1, 4, "64&8") != nullptr; }));
    SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(Find(1, 4, "64&8")));
    ASSERT_EQ(window->SymbolRecord(), Find(1, 4, "64&8"));
    EXPECT_EQ(window->DetailLaunchList(), "");
    window->BitBtn1Click(nullptr);
    EXPECT_EQ(launched.size(), 1u);
    calls = nullptr;
}

} // namespace

} // namespace recommendedbrokermdi_test
