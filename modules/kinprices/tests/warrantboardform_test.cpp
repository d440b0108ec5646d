// The related-quote window over the real PriceLink logged in to the loopback test quote server,
// which sends 2330, two warrants on it and its warrant board: the warrant list of the board whose
// target names the code, Execute's shared and new windows and its symbol key, the saved state's
// defaults, the active flag and the value texts. Screenshot: build/tests/kinprices-warrants.png.
#include "modules/kinprices/stockwarrant.h"
#include "modules/kinprices/warrantboardform.h"

#include "modules/tickerwall/shared/pagemanager.h"
#include "testsupport/otcquotelink.h"

#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/records/codepagetext.h"
#include "components/forms/formbuilder.h"
#include "platform/core/meminifile.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace warrantboardform_test {

extern "C" {
// C linkage makes this declaration name the module's own function although it sits inside the test
// namespace. It returns the base form, so the tests cast the result to TWarrantBoardForm and check
// the cast.
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
// The window that plain Execute calls share. The form sets it back to null when it is destroyed,
// but only if it still names that form.
extern TWarrantBoardForm* _WarrantBoardForm;
}

namespace {

using otctest::PumpUntil;
using otctest::QuoteServer;

// Fixture with a logged-in quote link, a main form with an MDI area and a server that has already
// sent symbols, reference texts and board indexes. A test opens its window through Execute and
// then sends board contents or quotes through the server. GoogleTest builds a new fixture object
// for each test, but the shared window pointer is global, so TearDown has to free that window.
class KinPricesWindow : public ::testing::Test, protected otctest::OtcQuoteLink {
protected:
    // The order counts: the link and the main form exist before the first frame is sent, and the
    // method ends only once the symbols the tests look up have been stored.
    void SetUp() override
    {
        // A fatal assertion in a called function leaves just that function, so the macro is needed
        // to stop SetUp here when the link cannot be opened.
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
        // Symbol lists of exchange 1 (format 9, subtype 16). The rsts text of 2330 is what the
        // state line of the related view shows later.
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2454,flag=1,name=MTK,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2317,flag=1,name=HONHAI,") +
            QuoteServer::TextFrame(
                1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=TSMC,rsts=" + otctest::Big5("注意股") + ",");
        for (int i = 1; i <= kWarrants; ++i)
            frames += QuoteServer::TextFrame(
                1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=" + Warrant(i) + ",flag=1,name=W" + std::to_string(i) + ",");
        // The frame with cnt=-1 closes a list; the lists sent here each end with one.
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080001,");
        // Three stock futures on exchange 2, sub-exchange 6: two for the futures board of 2330 and
        // one for that of 2317, so that a change of underlying can be seen in the rows and in the
        // subscriptions.
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=6,sno=CDFC6,flag=1,name=CDF1,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=6,sno=CDFD6,flag=1,name=CDF2,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=6,sno=DHFC6,flag=1,name=DHF1,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080001,");
        // Reference texts of 2330 (subtype 17). The sinf and scgp values hold two parts each,
        // split by a colon, and come back as two information texts and two property texts.
        frames += QuoteServer::TextFrame(1, "0", 9, 17,
                                         "cnt=1,exc=1,sexc=0,sno=2330,sinf=" + otctest::Big5("半導體:台積電") +
                                             ",scgp=" + otctest::Big5("台灣50:權值股") + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 17, "cnt=-1,exc=1,xtime=20260310080002,");
        // The warrant boards differ in one respect at a time: the closing bar of the content
        // codes, the colons round the target, the target code and the group id. Board 3 alone
        // meets every condition for 2330. Boards 7 and 8 belong to exchange 2 and give the stock
        // futures of 2330 and 2317.
        frames += Board(1, "TWSOPT_BYSTK|", ":23300:") + Board(2, "TWSOPT_BYSTK", ":2330:") +
            Board(3, "TWSOPT_BYSTK|", ":2330:") + Board(4, "TWSOPT_BYSTK|", "2330") +
            Board(5, "OTHER|TWSOPT_BYSTK|", ":2454:") + Board(6, "TWSOPT_BYSTK|", ":2317:", -1) +
            QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20260310,") + Futures(7, "1:0:2330") +
            Futures(8, "1:0:2317") + QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,exc=2,xtime=20260310,");
        ASSERT_TRUE(server.Send(frames));
        // Two waits, because the symbols come in separate lists for exchange 2 and exchange 1.
        // Without them a test could look up a record that is not in the store yet.
        ASSERT_TRUE(PumpUntil([&] { return FindQuote(2, 6, "DHFC6") != nullptr; }));
        ASSERT_TRUE(PumpUntil([&] { return FindQuote(1, 0, "03002P") != nullptr; }));
    }

    // Takes things down in reverse: the window goes while the link is still open, since its
    // destruction releases quote registrations, and the link is closed last.
    void TearDown() override
    {
        if (_WarrantBoardForm)
            _WarrantBoardForm->Free();
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        // Null when SetUp stopped before it had made the main form.
        if (frame)
            frame->Free();
        CloseOtcLink();
    }

    // More than two full parts of a board (8, 8 and 7 codes) and more than one page of the grid at
    // the height the paging test asks for.
    static constexpr int kWarrants = 23;
    // Three digits padded with zeros: 1 gives "03001P" and 23 gives "03023P".
    static std::string Warrant(int i)
    {
        char code[16];
        std::snprintf(code, sizeof code, "03%03dP", i);
        return code;
    }
    // One entry of the warrant board index. A key4 other than 0 replaces the grpid field alone,
    // while count, sequence and name still follow the first argument: Board(6, ..., -1) is named
    // B6 but has group id -1.
    static std::string Board(int grpid, const std::string& set, const std::string& target, int key4 = 0)
    {
        return QuoteServer::TextFrame(1, "0", 9, 14,
                                      "cnt=" + std::to_string(grpid) +
                                          ",exc=1,grptp=1,sgrp=8,grpid=" + std::to_string(key4 ? key4 : grpid) +
                                          ",qtetp=1,seq=" + std::to_string(grpid) + ",sset=" + set + ",cn=B" +
                                          std::to_string(grpid) + ",udlystk=" + target + ",");
    }
    // A stock-futures board of an underlying ("exchange:sub:code").
    static std::string Futures(int grpid, const std::string& underlying)
    {
        // The count restarts for exchange 2, so grpid 7 is entry 1 and grpid 8 is entry 2.
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=" + std::to_string(grpid - 6) +
                                          ",exc=2,grptp=2,sgrp=1,grpid=" + std::to_string(grpid) +
                                          ",qtetp=1,seq=" + std::to_string(grpid) + ",sset=TWFX_SHFUT|,cn=F" +
                                          std::to_string(grpid) + ",rsno=" + underlying + ",");
    }
    // Contents of one futures board. The codes are written "exchange:sub:code" and joined with
    // bars; the xtime field ends the list.
    bool SendFuturesBoard(int grpid, const std::string& codes)
    {
        return server.Send(QuoteServer::TextFrame(2, "0", 12, 14,
                                                  "cnt=1,grptp=2,sgrp=1,grpid=" + std::to_string(grpid) +
                                                      ",sno=" + codes + ",xtime=20260310090000,"));
    }
    // The board's contents, eight codes a frame as the server sends a long board.
    bool SendWarrantBoard(int count)
    {
        std::string frames;
        // With count 23 the parts start at 1, 9 and 17. The last is known by first + 8 > count (25
        // > 23) and alone carries xtime. The group id is fixed at 3, the board of 2330.
        for (int first = 1, part = 1; first <= count; first += 8, ++part) {
            std::string list;
            for (int i = first; i <= count && i < first + 8; ++i)
                list += (list.empty() ? "" : "|") + std::string("1:0:") + Warrant(i);
            frames += QuoteServer::TextFrame(1, "0", 12, 14,
                                             "cnt=" + std::to_string(part) + ",grptp=1,sgrp=8,grpid=3,sno=" + list +
                                                 (first + 8 > count ? ",xtime=20260310090000," : ","));
        }
        return server.Send(frames);
    }
    // Codes subscribed now (subscriptions less releases).
    std::multiset<std::string> Subscribed() const
    {
        // A multiset, so that a code subscribed twice and released once still counts as held.
        // Replaying the log in order gives the present state.
        std::multiset<std::string> codes;
        for (const plat::test::QuoteSubscription& s : server.Subscriptions()) {
            if (s.kind != 1)
                continue;
            // Action 0 adds one entry. Another action removes a single entry through the iterator,
            // since erasing by value would drop all copies of the code; a release without an entry
            // is passed over.
            if (s.action == 0)
                codes.insert(s.code);
            else if (auto it = codes.find(s.code); it != codes.end())
                codes.erase(it);
        }
        return codes;
    }

    TForm* frame = nullptr;
};

// Covers the shared and the separate window, the choice of board among near misses, and the
// activity message. The later steps rely on 2330 being the symbol again after the key checks.
TEST_F(KinPricesWindow, ChoosesTheUnderlyingsBoardAndFollowsExecute)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2330&"));
    ASSERT_NE(w, nullptr);
    // Without CL_NEWWINDOW a second call gives back the same window and just changes its symbol.
    EXPECT_EQ(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2454&"), w);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2454");
    // No underscores: the default symbol.
    EXPECT_EQ(Execute(frame, nullptr, nullptr, "CL_SNO=2454&"), w);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2330");
    // Over 19 bytes names no symbol.
    Execute(frame, nullptr, nullptr, "CL_SNO=1_0_12345678901234567890&");
    // The code has 20 digits, one more than the 19 bytes a key can hold next to its terminator.
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2330");
    auto* other = Execute(frame, nullptr, nullptr, "CL_NEWWINDOW=1&CL_SNO=1_0_2330&");
    EXPECT_NE(other, w);
    // Freed here because TearDown frees just the window that the shared pointer names.
    other->Free();

    // Candidates: boards 1, 3, 4 and 5 (2's content codes lack the closing "|", 6 is a top-level
    // group); 2330 takes board 3 (1 names 23300, 4 names 2330 without colons).
    TStockWarrant& sw = w->Warrants();
    ASSERT_EQ(sw.Candidates().size(), 4u);
    ASSERT_NE(sw.CurrentBoard(), nullptr);
    // The candidates keep the order of the index, here boards 1, 3, 4 and 5, so index 1 is board
    // 3.
    EXPECT_EQ(sw.CurrentBoard(), sw.Candidates()[1]);
    ASSERT_TRUE(SendWarrantBoard(2));
    ASSERT_TRUE(PumpUntil([&] { return sw.Related().size() == 2; }));
    // Setting the record that is already set must not build the list again; the counter shows it
    // where the list itself would look the same.
    const int rebuilds = sw.RebuildCount();
    sw.SetSymbol(sw.Symbol());
    EXPECT_EQ(sw.RebuildCount(), rebuilds);

    // Shown, the window is active; inactive with 2, untouched by 0, active again with bit 4.
    EXPECT_TRUE(w->Active());
    // The window tests wParam against 0 first and then bit 4: 2 is not zero but lacks the bit, so
    // the window turns inactive, whereas 0 changes nothing.
    SendMessage(w->Handle(), WM_USER + 5, 2, 0);
    EXPECT_FALSE(w->Active());
    SendMessage(w->Handle(), WM_USER + 5, 0, 0);
    EXPECT_FALSE(w->Active());
    SendMessage(w->Handle(), WM_USER + 5, 4, 0);
    EXPECT_TRUE(w->Active());
    w->Refresh();
    // Row 0 holds the title and page text, row 1 the column heads, and the warrants start at row
    // 2. Deactivation dropped the form's record but not the warrant list, so the rows can be drawn
    // again without choosing a symbol.
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(0, 2) == "W1"; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 1), "商品");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(2, 0), "權");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(5, 0), "1 / 1");
    modulewindows::Shot(w, "kinprices-warrants.png");
    SendMessage(w->Handle(), WM_USER + 5, 2, 0);
    EXPECT_FALSE(w->Active());
    // Turning inactive clears the record, so that the next SetSymbol does its full work even for
    // the same symbol.
    EXPECT_EQ(w->CurrentRecord(), nullptr);
}

// Checks what LoadState fills in when keys are missing, that SaveState writes the symbol back, and
// how volumes are turned into text.
TEST_F(KinPricesWindow, SavedStateDefaultsAndValueTexts)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, ""));
    ASSERT_NE(w, nullptr);
    TMemIniFile ini("");
    // No section name is stored, so LoadState falls back to "Mode1" and reads the set
    // "KinPrices-SetMode1". The exchange numbers are missing too and default to 1 and 0.
    ini.WriteInteger("KinPrices-SetMode1", "ShowMode", 2);
    ini.WriteString("KinPrices-SetMode1", "SymKey-Symbol", "2454");
    w->LoadState(ini);
    EXPECT_EQ(w->SectionName(), "Mode1");
    EXPECT_EQ(w->View(), 2);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "2454");
    // Neither sort key was written: 331 and ascending are the defaults of LoadState.
    EXPECT_EQ(w->SortField(), 331);
    EXPECT_TRUE(w->SortAscending());
    TMemIniFile saved("");
    w->SaveState(saved);
    EXPECT_EQ(saved.ReadInteger("KinPrices-System", "Version", 0), 20110727);
    EXPECT_EQ(saved.ReadString("KinPrices-SetMode1", "SymKey-Symbol", ""), "2454");

    EXPECT_EQ(TWarrantBoardForm::VolumeText(1234567), "1,234,567");
    // Volumes without a meaning show dashes: zero, -1, and 4294967295, which is 2^32 - 1, the
    // value -1 takes as an unsigned 32-bit number.
    EXPECT_EQ(TWarrantBoardForm::VolumeText(0), "--");
    EXPECT_EQ(TWarrantBoardForm::VolumeText(-1), "--");
    EXPECT_EQ(TWarrantBoardForm::VolumeText(4294967295.0), "--");
}

// One long run in which the steps build on each other: the page left by the key check is the one
// the shrinking list must correct, and the last sort decides which warrant the double click hits.
TEST_F(KinPricesWindow, PagesSortsColoursAndBroadcastsTheClickedPrice)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2330&CL_HEIGHT=450&"));
    ASSERT_NE(w, nullptr);
    SendMessage(w->Handle(), WM_USER + 5, 4, 0);
    ASSERT_TRUE(SendWarrantBoard(kWarrants));
    ASSERT_TRUE(PumpUntil([&] { return w->ShownWarrants().size() == static_cast<std::size_t>(kWarrants); }));
    // The page size follows the grid's rows; the page text, the wrap both ways.
    TPageManager& pager = w->Pager();
    ASSERT_GT(pager.PageSize, 0);
    // Division rounded up. A page size of 10, for instance, would give (23 + 9) / 10 = 3 pages.
    const int pages = (kWarrants + pager.PageSize - 1) / pager.PageSize;
    // With one page the wrap checks below would pass without a page change.
    ASSERT_GT(pages, 1);
    EXPECT_EQ(pager.PageCount, pages);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(5, 0), "1 / " + std::to_string(pages));
    // From page 0 the step back wraps to the last page; the step forward from there wraps to page
    // 0. CurrentPage counts from 0, the text from 1.
    w->Button4Click();
    EXPECT_EQ(pager.CurrentPage, pages - 1);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(5, 0), std::to_string(pages) + " / " + std::to_string(pages));
    w->Button3Click();
    EXPECT_EQ(pager.CurrentPage, 0);
    // Key 35 is taken and goes to the last page; key 65 is refused. The pager stays on the last
    // page, which the shorter list below then no longer has.
    EXPECT_TRUE(w->MDIChildShortCut(35));
    EXPECT_EQ(pager.CurrentPage, pages - 1);
    EXPECT_FALSE(w->MDIChildShortCut(65));
    // Every shown warrant is subscribed.
    ASSERT_TRUE(PumpUntil([&] { return Subscribed().count(Warrant(kWarrants)) == 1; }));

    // A shrinking list moves to its last page.
    ASSERT_TRUE(SendWarrantBoard(3));
    ASSERT_TRUE(PumpUntil([&] { return w->ShownWarrants().size() == 3u; }));
    // The old page number lies past the end of a list of three, so it is brought back to the last
    // page there is, and W1 heads the rows again.
    EXPECT_EQ(pager.CurrentPage, pager.PageCount - 1);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 2), "W1");

    // Quotes: W1 at its ceiling below the previous close, W2 at its floor above it, W3 plain.
    const auto quote = [](int bid, int ask, int last, int prev, int ceil, int floor, int volume, int match) {
        // Field numbers of the real-time frame: 4 last, 5 previous close, 6 bid, 7 ask, 8 volume,
        // 38 match type, 43 ceiling, 44 floor.
        return QuoteServer::Field(6, bid) + QuoteServer::Field(7, ask) + QuoteServer::Field(4, last) +
            QuoteServer::Field(5, prev) + QuoteServer::Field(43, ceil) + QuoteServer::Field(44, floor) +
            QuoteServer::Field(8, volume) + QuoteServer::Field(38, match);
    };
    // W1 and W2 are set so that the limit and the previous close ask for opposite colours: 95 is
    // the ceiling but below 100, and 50 is the floor but above 40. The colours checked below show
    // that the limit decides.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, Warrant(1), 0, quote(90, 95, 95, 100, 95, 50, 1234567, 1)) +
                            QuoteServer::RealTimeFrame(1, Warrant(2), 0, quote(55, 60, 50, 40, 60, 50, 7, 2)) +
                            QuoteServer::RealTimeFrame(1, Warrant(3), 0, quote(10, 12, 12, 11, 0, 0, 0, 2))));
    // The volume texts tell when the quotes of W1 and W2 have reached the grid; volume 0 of W3
    // stays at dashes.
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(5, 2) == "1,234,567"; }));
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(5, 3) == "7"; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(5, 4), "--");
    // Column comes first here, while the grid's handler takes row before column; the call below
    // swaps them.
    struct Colour {
        int col, row;
        TColor colour;
    };
    // Rows 2, 3 and 4 are W1, W2 and W3.
    const Colour colours[] = {
        {3, 2, 219}, // last at the ceiling, below the previous close: red
        {3, 3, 51200}, // last at the floor, above it: green
        {3, 4, 219}, // above the previous close: red
        {4, 2, 51200}, // match type 1: green
        {4, 3, 219}, // match type 2: red
        {5, 2, 53970}, // volume: yellow
        {0, 2, 12763842}, {1, 1, clGray},
    };
    for (const Colour& c : colours) {
        TCellBrush brush;
        TCellFont font;
        w->AdvColumnGrid1GetCellColor(w->AdvColumnGrid1, c.row, c.col, 0, brush, font);
        EXPECT_EQ(font.Color, c.colour) << c.col << "," << c.row;
        EXPECT_EQ(brush.Color, clBlack);
    }
    modulewindows::Shot(w, "kinprices-warrants-quotes.png");

    // The volume header sorts one way, then the other.
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 1, 5);
    // The first double click sorts by field 8 ascending, volumes 0, 7, 1234567, so W3 leads. The
    // second turns the order round and puts W1 on row 2, where the next click expects it.
    EXPECT_EQ(w->SortField(), 8);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 2), "W3");
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 1, 5);
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 2), "W1");

    // A double click on an ask price: the symbol, price kind 2 and the price text.
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 2, 2);
    TSyncList* list = w->Sync()->List();
    // Clicks replace what was in the link list: it holds one item after this click and again one
    // after the next.
    ASSERT_EQ(list->Count(), 1);
    const TSyncItem* item = list->GetItem(0);
    EXPECT_EQ(item->Id, VNTR_SYNCSYMBOLPRICE);
    ASSERT_EQ(item->Size, 40);
    const auto* price = static_cast<const TSyncSymbolPrice*>(item->Data);
    EXPECT_EQ(std::string(price->Key.sno), Warrant(1));
    EXPECT_EQ(price->PriceKind, 2);
    EXPECT_EQ(price->PriceMode, -1);
    // The price is a text field of 8 bytes, read with its length and compared with the cell that
    // was clicked.
    EXPECT_EQ(records::FieldString(price->Price, 8), w->AdvColumnGrid1->Cells(2, 2));
    // A single click on the name links the warrant's key.
    w->AdvColumnGrid1ClickCell(w->AdvColumnGrid1, 2, 0);
    ASSERT_EQ(list->Count(), 1);
    // Id 0 marks a plain symbol key, the kind of item that the window's own OnSyncData accepts.
    EXPECT_EQ(list->GetItem(0)->Id, 0);

    // A grid two rows high shows no warrant rows.
    w->AdvColumnGrid1->SetRowCount(2);
    // Warrant rows start at row 2, so two rows leave a page without room. Drawing must still come
    // through; nothing is compared afterwards.
    w->N1Click();
}

// Walks through views 2 and 3 of one window and follows the futures subscriptions across a change
// of underlying and a deactivation.
TEST_F(KinPricesWindow, RelatedLinesAndStockFuturesOfTheUnderlying)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_2330&"));
    ASSERT_NE(w, nullptr);
    SendMessage(w->Handle(), WM_USER + 5, 4, 0);
    // The property, information and state texts of 2330.
    ASSERT_EQ(w->PropTexts().size(), 2u);
    ASSERT_EQ(w->InfoTexts().size(), 2u);
    ASSERT_EQ(w->StateTexts().size(), 1u);
    // The views' menu opens on the grid's right button; its marks follow the first two views.
    EXPECT_TRUE(w->N1->isChecked());
    EXPECT_FALSE(w->N2->isChecked());
    // The event goes to the viewport, the child widget that covers the cells and gets the mouse
    // input in place of the grid.
    QWidget* cells = w->AdvColumnGrid1->viewport();
    const QPoint at(cells->width() / 2, cells->height() / 2);
    QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &rightButton);
    // The menu opens without blocking, so the test can wait for it and hide it again itself.
    ASSERT_TRUE(PumpUntil([&] { return w->PopupMenu1->isVisible(); }));
    w->PopupMenu1->hide();
    w->DisplayChange(2);
    EXPECT_EQ(w->View(), 2);
    EXPECT_FALSE(w->N1->isChecked());
    EXPECT_TRUE(w->N2->isChecked());
    // Row 1 shows the properties, row 2 the information texts and row 3 the states, with two
    // spaces after each item.
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 1), "台灣50  權值股  ");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 2), "半導體  台積電  ");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 3), "注意股  ");
    modulewindows::Shot(w, "kinprices-related.png");
    // Too narrow for both items on a line: the second starts a line of its own.
    const QSize wide = w->size();
    w->resize(110, wide.height());
    w->MDIChildResize();
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 1), "台灣50  \n權值股  ");
    // Back to the old width, so that the futures view below is laid out as in the wide window.
    w->resize(wide);
    w->MDIChildResize();

    // The stock futures on 2330, then on 2317: the old ones' registrations go. The third item
    // leaves the marks as they were.
    w->N3->trigger();
    EXPECT_EQ(w->View(), 3);
    EXPECT_FALSE(w->N1->isChecked());
    EXPECT_TRUE(w->N2->isChecked());
    // Two contracts on the board of 2330 fill rows 2 and 3.
    ASSERT_TRUE(SendFuturesBoard(7, "2:6:CDFC6|2:6:CDFD6"));
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(0, 3) == "CDF2"; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 0), "個股期貨");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 2), "CDF1");
    ASSERT_TRUE(PumpUntil([&] { return Subscribed().count("CDFC6") == 1 && Subscribed().count("CDFD6") == 1; }));
    modulewindows::Shot(w, "kinprices-futures.png");
    // The braces zero the code field, so copying four bytes leaves a terminated string.
    records::TSymbolKey key{1, 0, {}};
    std::memcpy(key.sno, "2317", 4);
    w->SetSymbol(key);
    w->Refresh();
    ASSERT_TRUE(SendFuturesBoard(8, "2:6:DHFC6"));
    ASSERT_TRUE(PumpUntil([&] { return w->AdvColumnGrid1->Cells(0, 2) == "DHF1"; }));
    // Choosing 2317 closes the futures of 2330. Its own board has one contract, so row 3, which
    // showed CDF2, must be empty too.
    ASSERT_TRUE(PumpUntil([&] { return Subscribed().count("CDFC6") == 0 && Subscribed().count("CDFD6") == 0; }));
    EXPECT_EQ(w->AdvColumnGrid1->Cells(0, 3), "");

    // Inactive: every registration goes.
    SendMessage(w->Handle(), WM_USER + 5, 2, 0);
    ASSERT_TRUE(PumpUntil([&] { return Subscribed().count("DHFC6") == 0; }));
}

// Two separate matters: a symbol of class "OPTS" takes its list from the relation and not from a
// board, and a new board index reaches TStockWarrant objects that already exist.
TEST_F(KinPricesWindow, AWarrantListsItsUnderlyingAndANewBoardIsPickedUp)
{
    // A warrant of the option class lists what the relation names, whatever its sub-exchange.
    ASSERT_TRUE(
        server.Send(QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=03001P,flag=1,name=W1,deri=OPTS,") +
                    QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080003,") +
                    QuoteServer::TextFrame(1, "0", 9, 17, "cnt=1,exc=1,sexc=0,sno=03001P,rsno=2330,") +
                    QuoteServer::TextFrame(1, "0", 9, 17, "cnt=-1,exc=1,xtime=20260310080004,")));
    // Waits for the relation itself and not just for the symbol, because the window reads the
    // relation when the symbol is set. The function pointer is tested before the call.
    ASSERT_TRUE(PumpUntil([&] {
        return pricelink::GetWarrants && [] {
            records::TSymbolKey key{1, 0, {}};
            std::memcpy(key.sno, "03001P", 6);
            return pricelink::GetWarrants(&key) != nullptr;
        }();
    }));
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, "CL_SNO=1_0_03001P&"));
    ASSERT_NE(w, nullptr);
    SendMessage(w->Handle(), WM_USER + 5, 4, 0);
    TStockWarrant& sw = w->Warrants();
    EXPECT_EQ(sw.ClassCode(), "OPTS");
    EXPECT_EQ(sw.CurrentBoard(), nullptr);
    ASSERT_EQ(sw.Related().size(), 1u);
    EXPECT_EQ(std::string(sw.Related()[0]->Key.sno), "2330");
    w->Refresh();
    // The title differs by direction: it names the underlying here, and warrants when the symbol
    // is a stock.
    EXPECT_EQ(w->AdvColumnGrid1->Cells(2, 0), "標");
    EXPECT_EQ(w->AdvColumnGrid1->Cells(3, 0), "的");

    // 2317 has no board (its only one is a top-level group) until a new board index names it;
    // 2330, which has its board, keeps it.
    TStockWarrant other;
    other.SetSymbol(FindQuote(1, 0, "2317"));
    // Board 6 does name 2317, but its group id of -1 makes it a top-level group, which is not a
    // candidate.
    EXPECT_EQ(other.CurrentBoard(), nullptr);
    TStockWarrant stock;
    stock.SetSymbol(FindQuote(1, 0, "2330"));
    void* const kept = stock.CurrentBoard();
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(server.Send(Board(1, "TWSOPT_BYSTK|", ":23300:") + Board(2, "TWSOPT_BYSTK", ":2330:") +
                            Board(3, "TWSOPT_BYSTK|", ":2330:") + Board(4, "TWSOPT_BYSTK|", "2330") +
                            Board(5, "OTHER|TWSOPT_BYSTK|", ":2454:") + Board(6, "TWSOPT_BYSTK|", ":2317:", -1) +
                            Board(9, "TWSOPT_BYSTK|", ":2317:") +
                            QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20260310,")));
    ASSERT_TRUE(PumpUntil([&] { return other.CurrentBoard() != nullptr; }));
    // Boards 1, 3, 4 and 5 as before, and now board 9.
    EXPECT_EQ(other.Candidates().size(), 5u);
    // Compared by address: the entry chosen before the new index is still the current one.
    EXPECT_EQ(stock.CurrentBoard(), kept);

    // A reference notice of another exchange leaves the window as it is.
    const int rebuilds = sw.RebuildCount();
    // wParam names exchange 2 and lParam packs format 9 with subtype 17 in the next byte, 9 + 17 *
    // 256 = 4361. The symbol is on exchange 1, so nothing is rebuilt.
    SendMessage(w->Handle(), WM_QUOTEUPDATE, 2, 9 | (17 << 8));
    EXPECT_EQ(sw.RebuildCount(), rebuilds);
    EXPECT_EQ(std::string(w->CurrentKey().sno), "03001P");
}

// The saved section is "Two", so the set is read from "KinPrices-SetTwo". The code has 4 + 16 = 20
// bytes and must give no symbol instead of being cut to 19; the missing ShowMode gives view 1.
TEST_F(KinPricesWindow, ASavedCodeTooLongForAKeyNamesNoSymbol)
{
    auto* w = dynamic_cast<TWarrantBoardForm*>(Execute(frame, nullptr, nullptr, ""));
    ASSERT_NE(w, nullptr);
    TMemIniFile ini("");
    ini.WriteString("KinPrices-System", "Section", "Two");
    ini.WriteString("KinPrices-SetTwo", "SymKey-Symbol", "2330" + std::string(16, '0'));
    w->LoadState(ini);
    EXPECT_EQ(w->SectionName(), "Two");
    EXPECT_EQ(w->CurrentRecord(), nullptr);
    EXPECT_EQ(w->View(), 1);
    // Every control's handler is bound.
    EXPECT_EQ(formbuilder::UnboundHandlers(w), std::vector<std::string>{});
}

} // namespace

} // namespace warrantboardform_test
