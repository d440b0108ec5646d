// The warrant window and its board contents over the real PriceLink logged in to the loopback
// test quote server, which sends warrant symbols, their terms, the warrant boards of the board
// index (by underlying, by issuer, under one issuer heading) and the boards' contents as the wire
// describes them. A frame stands in for the host's window links and records what the window
// publishes. Screenshot: build/tests/derivsheet-window.png and derivsheet-pickers.png.
#include "modules/derivsheet/derivsheetform.h"
#include "modules/derivsheet/derivsheetstate.h"
#include "modules/derivsheet/form1.h"
#include "modules/derivsheet/showbrokerform.h"
#include "modules/derivsheet/showsymbolform.h"
#include "modules/derivsheet/twsoptcontents.h"

#include "testsupport/otcquotelink.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/core/streams.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace derivsheetlink_test {

namespace {

using otctest::Big5;
using otctest::PumpUntil;
using otctest::QuoteServer;

struct TPublished {
    std::int32_t id;
    std::string data;
};

// The host's frame: answers the frame question and keeps each published list.
class TLinkFrame : public TForm {
public:
    std::vector<std::vector<TPublished>> lists;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == VNTR_SYNCLINK && lParam) {
            const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
            std::vector<TPublished> items;
            for (int i = 0; i < record->List->Count(); ++i) {
                const TSyncItem* item = record->List->GetItem(i);
                items.push_back(
                    {item->Id,
                     std::string(static_cast<const char*>(item->Data), static_cast<std::size_t>(item->Size))});
            }
            lists.push_back(std::move(items));
            return 0;
        }
        if (msg == deskapi::VNTR_GETMDIFORM)
            return reinterpret_cast<LRESULT>(this);
        return TForm::WndProc(msg, wParam, lParam);
    }
};

std::vector<std::string> g_notices;
void RecordNotice(std::int32_t value, std::int32_t kind, void*)
{
    g_notices.push_back(std::to_string(value) + ":" + std::to_string(kind));
}
void CollectDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + " " +
                                                            plat::Cp950ToUtf8(define->Name));
}
void CollectEntry(TDefineItem* item, void* list)
{
    static_cast<std::vector<TDefineItem*>*>(list)->push_back(item);
}
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

std::string CodeOf(records::TQuoteSymbolRecord* record)
{
    TSymbol symbol;
    symbol.Attach(record);
    return symbol.GetKey().sno;
}

class DerivSheetLink : public ::testing::Test, protected otctest::OtcQuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOtcLink());
        frame = CreateForm<TLinkFrame>();
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(1000, 300);
        Application->SetMainForm(frame);
        frame->Show();
        // The host of these tests answers the frame and keeps the view notices too.
        linkHost = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_ROOTFOLDER:
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            case deskapi::VNTR_FOLDER:
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            case deskapi::VNTR_GETMDIFORM:
                return reinterpret_cast<LRESULT>(static_cast<TForm*>(frame));
            case deskapi::VNTR_VIEWNOTICE:
                if (l)
                    viewNotice = *reinterpret_cast<const TViewChangedRecord*>(l);
                return 0;
            default:
                return 0;
            }
        });
        registerHost(linkHost);
        moduleframe::Attach();
        answerer = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& info) {
            prompts.push_back(info.caption + "|" + info.text);
            return IDOK;
        });
        // Four warrants: three on 2330 (two calls of two issuers, a put), a call on 2317.
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2317,flag=1,name=" + Big5("鴻海") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=2,exc=1,sexc=0,sno=1234567,flag=1,name=LONG,");
        const char* warrants[][5] = {{"030101", "1100", "C", "100", "2330"},
                                     {"030102", "1000", "C", "500", "2330"},
                                     {"03011P", "1000", "P", "100", "2330"},
                                     {"030201", "220", "C", "500", "2317"}};
        int n = 2;
        for (const auto& w : warrants)
            frames +=
                QuoteServer::TextFrame(1, "0", 9, 16,
                                       "cnt=" + std::to_string(++n) + ",exc=1,sexc=0,sno=" + w[0] + ",flag=1,name=W" +
                                           w[0] + ",deri=OPTS,eprc=" + w[1] + ",poc=" + w[2] + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080002,");
        n = 0;
        for (const auto& w : warrants)
            frames +=
                QuoteServer::TextFrame(1, "0", 9, 17,
                                       "cnt=" + std::to_string(++n) + ",exc=1,sexc=0,sno=" + w[0] +
                                           ",issue=5000,eprc=" + w[1] + ",eratio=" + w[3] + ",rsno=" + w[4] + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 17, "cnt=-1,exc=1,xtime=20260310080002,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            records::TSymbolKey key{1, 0, "030201"};
            return FindQuote(1, 0, "2317") && FindQuote(1, 0, "030201") && pricelink::GetDerivSheet(&key) &&
                pricelink::GetWarrants(&key);
        }));
    }

    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(answerer);
        for (TDerivSheetForm* w : windows)
            w->Free();
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseOtcLink();
        DestroyWindow(linkHost);
    }

    static std::string Board(int seq, int sgrp, int grpid, const std::string& sset, const char* name,
                             const std::string& target = {})
    {
        return QuoteServer::TextFrame(1, "0", 9, 14,
                                      "cnt=" + std::to_string(seq) + ",exc=1,grptp=1,sgrp=" + std::to_string(sgrp) +
                                          ",grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" + std::to_string(seq) +
                                          ",sset=" + sset + ",cn=" + Big5(name) + "," +
                                          (target.empty() ? std::string() : "udlystk=" + target + ","));
    }
    static std::string Contents(int sgrp, int grpid, const std::string& codes)
    {
        std::string sno;
        std::size_t at = 0;
        while (at < codes.size()) {
            const std::size_t end = std::min(codes.find(' ', at), codes.size());
            sno += (sno.empty() ? "" : "|") + std::string("1:65535:") + codes.substr(at, end - at);
            at = end + 1;
        }
        return QuoteServer::TextFrame(1, "0", 12, 14,
                                      "cnt=1,grptp=1,sgrp=" + std::to_string(sgrp) + ",grpid=" + std::to_string(grpid) +
                                          ",sno=" + sno + ",xtime=20260310090000,");
    }
    // The issuer heading and two issuers, and the two underlyings (the first one's set word
    // holds the code inside a longer word), then every board's contents.
    void SendBoards()
    {
        ASSERT_TRUE(server.Send(Board(1, 9, -1, "TWSOPT_BYAPLY|", "權證發行商") +
                                Board(2, 9, 1, "TWSOPT_BYAPLY|", "元大") + Board(3, 9, 2, "TWSOPT_BYAPLY|", "凱基") +
                                Board(4, 8, 1, "XTWSOPT_BYSTKS|", "2330 台積電", ":2330:") +
                                Board(5, 8, 2, "TWSOPT_BYSTK|", "2317 鴻海", ":2317:") +
                                QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,exc=1,xtime=20260310,")));
        ASSERT_TRUE(server.Send(Contents(9, -1, "030101 030102 03011P 030201") + Contents(9, 1, "030101 030201") +
                                Contents(9, 2, "030102 03011P") + Contents(8, 1, "030101 030102 03011P") +
                                Contents(8, 2, "030201")));
        ASSERT_TRUE(PumpUntil([&] {
            TTwsOptBySTK probe(nullptr, nullptr);
            std::vector<TDefineItem*> entries;
            if (!probe.ListUnderlyings(CollectEntry, &entries) || entries.size() != 2)
                return false;
            TBoardContents contents(entries[1]->Record);
            std::vector<records::TQuoteSymbolRecord*> symbols;
            contents.ForEachItem(CollectSymbol, &symbols);
            return symbols.size() == 1;
        }));
    }

    TDerivSheetForm* NewWindow(const std::string& state = {})
    {
        auto* w = CreateForm<TDerivSheetForm>(frame);
        windows.push_back(w);
        w->resize(980, 70);
        w->Show();
        TMemoryStream stream;
        if (!state.empty())
            stream.Write(state.data(), static_cast<int>(state.size()));
        w->ImportParam(&stream);
        return w;
    }

    // The codes of the last published list, "-" for the empty result.
    std::vector<std::string> LastCodes() const
    {
        std::vector<std::string> codes;
        if (frame->lists.empty())
            return codes;
        const std::vector<TPublished>& items = frame->lists.back();
        if (items.empty() || items[0].id != kResultListItem)
            return {"?"};
        if (items[0].data.size() == 1)
            return {"-"};
        for (std::size_t at = 0; at + sizeof(void*) <= items[0].data.size(); at += sizeof(void*)) {
            records::TQuoteSymbolRecord* record = nullptr;
            std::memcpy(&record, items[0].data.data() + at, sizeof record);
            codes.push_back(CodeOf(record));
        }
        return codes;
    }

    TLinkFrame* frame = nullptr;
    HWND linkHost = 0;
    TViewChangedRecord viewNotice{};
    plat::MessageBoxAnswerer answerer;
    std::vector<std::string> prompts;
    std::vector<TDerivSheetForm*> windows;
};

TEST_F(DerivSheetLink, BoardContentsFromTheServer)
{
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    TTwsOptBySTK byStock(nullptr, RecordNotice);
    std::vector<TDefineItem*> underlyings;
    ASSERT_TRUE(byStock.ListUnderlyings(CollectEntry, &underlyings));
    ASSERT_EQ(underlyings.size(), 2u);
    EXPECT_EQ(plat::Cp950ToUtf8(underlyings[0]->Define.Name), "2330 台積電");

    TTwsOptByAPLY byIssuer(nullptr, RecordNotice);
    std::vector<std::string> categories, issuers;
    ASSERT_TRUE(byIssuer.ListCategories(CollectDefine, &categories));
    EXPECT_EQ(categories, (std::vector<std::string>{"0 權證發行商"}));
    ASSERT_TRUE(byIssuer.ListIssuers(CollectDefine, 0, &issuers));
    EXPECT_EQ(issuers, (std::vector<std::string>{"0 全部", "1 元大", "2 凱基"}));
    EXPECT_FALSE(byIssuer.ListIssuers(CollectDefine, 1, &issuers));
    std::vector<records::TQuoteSymbolRecord*> all;
    ASSERT_TRUE(byIssuer.ListSymbols(CollectSymbol, 0, &all));
    EXPECT_EQ(all.size(), 4u); // "全部" lists the heading's own board

    TFindContentObj finder(nullptr, RecordNotice);
    server.ClearFrames();
    std::vector<records::TQuoteSymbolRecord*> symbols;
    ASSERT_TRUE(finder.ListContents(CollectSymbol, underlyings[0]->Record, &symbols));
    EXPECT_EQ(symbols.size(), 3u);
    auto requests = [&] {
        int count = 0;
        for (const plat::test::QuoteClientFrame& f : server.Frames())
            count += f.kind == plat::test::QuoteClientFrame::Request && f.format == 12 && f.subtype == 14;
        return count;
    };
    ASSERT_TRUE(PumpUntil([&] { return requests() == 1; }));
    // The open record again asks for nothing; the next board's request is the only other one.
    finder.OpenContents(underlyings[0]->Record);
    finder.OpenContents(underlyings[1]->Record);
    ASSERT_TRUE(PumpUntil([&] { return requests() == 2; }));
    EXPECT_EQ(finder.Opened(), underlyings[1]->Record);

    g_notices.clear();
    SendMessage(finder.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 14));
    SendMessage(finder.NoticeWindow(), WM_QUOTEUPDATE, 3, QuoteNotice(9, 1));
    SendMessage(finder.NoticeWindow(), WM_QUOTEUPDATE, 2, QuoteNotice(9, 1));
    SendMessage(finder.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(11, 1));
    EXPECT_EQ(g_notices, (std::vector<std::string>{"20:1", "20:0", "20:0"}));
}

// A window placed (new, or inside another box's loop: the frame's set-up asking its closing
// question) raises no box of its own: it searches the default underlying's warrants over every
// strike, and the board under it shows 2330's warrants (strikes 1000 and 1100). The user's 搜尋
// with nothing set asks for an issuer every time.
TEST_F(DerivSheetLink, APlacedWindowRaisesNoBoxAndShowsTheDefaultUnderlyingsWarrants)
{
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    const std::string notice = "提示|請設定發行券商；\n或輸入標的商品、權證代碼!!";
    TDerivSheetForm* placedInside = nullptr;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        prompts.push_back(info.caption + "|" + info.text);
        if (info.text == "leave?") {
            placedInside = NewWindow();
            QCoreApplication::processEvents();
        }
        return IDOK;
    });
    EXPECT_EQ(MessageBox(0, "leave?", "frame", MB_OKCANCEL), IDOK);
    ASSERT_NE(placedInside, nullptr);
    EXPECT_EQ(prompts, (std::vector<std::string>{"frame|leave?"}));

    prompts.clear();
    frame->lists.clear();
    TDerivSheetForm* w = NewWindow();
    EXPECT_EQ(w->Edit1->Text().substr(0, 5), "2330 ");
    EXPECT_EQ(w->Edit3->Text(), "");
    EXPECT_EQ(w->Edit4->Text(), "");
    ASSERT_TRUE(server.Send(Contents(8, 1, "030101 030102 03011P")));
    EXPECT_TRUE(PumpUntil([&] { return LastCodes().size() == 3; }, 5000)) << frame->lists.size();
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030101", "030102", "03011P"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.empty());
    modulewindows::Shot(w, "derivsheet-new.png");
    w->Edit1->SetText("");
    w->Button1Click(w->Button1);
    w->Button1Click(w->Button1);
    EXPECT_EQ(prompts, (std::vector<std::string>{notice, notice}));
}

TEST_F(DerivSheetLink, SearchesAndPublishes)
{
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    // With nothing set, 搜尋 prompts and publishes the empty result.
    TDerivSheetForm* w = NewWindow();
    w->Edit1->SetText("");
    w->Edit3->SetText("0");
    w->Edit3Change(w->Edit3);
    w->Edit4->SetText("500");
    w->Edit4Change(w->Edit4);
    w->Button1Click(w->Button1);
    ASSERT_TRUE(PumpUntil([&] { return !prompts.empty(); }));
    EXPECT_EQ(prompts, (std::vector<std::string>{"提示|請設定發行券商；\n或輸入標的商品、權證代碼!!"}));
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"-"}));
    ASSERT_EQ(frame->lists.back().size(), 1u); // no key item with an empty result
    EXPECT_EQ(w->ComboBox1->ItemCount(), 7);
    EXPECT_EQ(w->ComboBox2->ItemCount(), 3);

    // The underlying with its name searches its code; the strike range 0 ~ 2000 keeps them all.
    w->Edit4->SetText("2000");
    w->Edit4Change(w->Edit4);
    w->Edit1->SetText("2330 台積電");
    w->Edit1Change(w->Edit1);
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030101", "030102", "03011P"}));
    ASSERT_EQ(frame->lists.back().size(), 2u);
    EXPECT_EQ(frame->lists.back()[1].id, 0);
    EXPECT_STREQ(frame->lists.back()[1].data.c_str() + 4, "030101");

    // Calls only; then a strike range given the wrong way round.
    w->ComboBox1->SetItemIndex(1);
    w->ComboBox1Change(w->ComboBox1);
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030101", "030102"}));
    w->Edit3->SetText("1050");
    w->Edit3Change(w->Edit3);
    w->Edit4->SetText("900");
    w->Edit4Change(w->Edit4);
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030102"}));
    w->Edit3->SetText("abc");
    w->Edit3Change(w->Edit3);
    EXPECT_EQ(w->Edit3->Text(), "0");
    w->Edit4->SetText("2000");
    w->Edit4Change(w->Edit4);

    // The issuer picker lists the combo's issuers; picking one narrows the underlying's list.
    w->SpeedButton2Click(w->SpeedButton2);
    ASSERT_TRUE(w->IssuerPicker->isVisible());
    EXPECT_EQ(w->IssuerPicker->AdvColumnGrid1->Cells(1, 0), "元大");
    SendMessage(w->Handle(), derivsheetmsg::IssuerPicked, 0, 1);
    EXPECT_FALSE(w->IssuerPicker->isVisible());
    EXPECT_EQ(w->ComboBox2->ItemIndex(), 1);
    w->Edit1->SetText("2330 台積電");
    w->Edit1Change(w->Edit1);
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030101"}));

    // By issuer alone (both boxes empty): that issuer's calls on every underlying.
    w->Edit1->SetText("");
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030101", "030201"}));

    // An unknown underlying typed and searched: the message, nothing published.
    const std::size_t published = frame->lists.size();
    prompts.clear();
    w->Edit1->SetText("9999");
    w->Edit1Change(w->Edit1);
    w->Button1Click(w->Button1);
    EXPECT_EQ(prompts, (std::vector<std::string>{"權證專區 - 商品搜尋|9999 商品不存在。"}));
    EXPECT_EQ(frame->lists.size(), published);
    // A seven-character code on sub-exchange 0 is not an underlying.
    ASSERT_NE(FindQuote(1, 0, "1234567"), nullptr);
    EXPECT_EQ(w->ResolveUnderlying("1234567", 2), 0);
    EXPECT_EQ(w->ResolveUnderlying("2330", 2), 1);
    EXPECT_EQ(w->Matches[0].first, "00) 2330 TSMC");

    // A view notice for another frame does nothing; for its own frame it publishes again.
    ASSERT_NE(viewNotice.Proc, nullptr);
    viewNotice.Proc(nullptr, nullptr, viewNotice.Data);
    EXPECT_EQ(frame->lists.size(), published);
    viewNotice.Proc(frame, nullptr, viewNotice.Data);
    EXPECT_EQ(frame->lists.size(), published + 1);
    modulewindows::Shot(w, "derivsheet-window.png");

    // A warrant code typed and searched publishes that warrant alone and empties the underlying.
    w->Edit2->SetText("030102");
    w->Edit2Change(w->Edit2);
    EXPECT_EQ(w->Edit1->Text(), "");
    w->Button1Click(w->Button1);
    EXPECT_EQ(LastCodes(), (std::vector<std::string>{"030102"}));
    const std::size_t afterCode = frame->lists.size();
    // Enter in the code box with a code that names one warrant resets the type and the issuer.
    w->activateWindow();
    w->Edit2->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w->Edit2->hasFocus(); }));
    w->Edit2->SetText("030101");
    TWMKey enter{WM_KEYDOWN, 13, 0, 0};
    bool taken = false;
    w->ShortCutEvent(&enter, &taken);
    EXPECT_TRUE(taken);
    EXPECT_EQ(w->ComboBox2->ItemIndex(), 0);
    EXPECT_EQ(w->IssuerIndex, 0);
    EXPECT_EQ(w->TypeIndex, 0);
    EXPECT_EQ(frame->lists.size(), afterCode);
    EXPECT_TRUE(formbuilder::UnboundHandlers(w).empty());

    // Enter in the underlying box with three characters only marks the key handled.
    w->Edit1->SetFocus();
    w->Edit1->SetText("233");
    TWMKey key{WM_KEYDOWN, 13, 0, 0};
    bool handled = false;
    w->ShortCutEvent(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(key.Result, 1);
    EXPECT_EQ(frame->lists.size(), afterCode);
}

// The bar in a full frame keeps the design's place for 搜尋 (after the first row's last list, on
// the second row's line); in a half-width or narrower panel the boxes narrow and 搜尋 follows the
// second row, every control inside the window and none over another (down to less than half a
// frame's width; narrower still, 搜尋 stays in sight).
TEST_F(DerivSheetLink, TheBarAndItsSearchButtonStayInsideANarrowWindow)
{
    TDerivSheetForm* w = NewWindow();
    const int designed = w->Edit1->width();
    for (const int width : {980, 640, 560}) {
        SCOPED_TRACE(width);
        w->resize(width, 70);
        plat::test::PumpEvents();
        std::vector<QRect> placed;
        for (QWidget* c : w->Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisibleTo(w))
                continue;
            const QRect r = c->geometry();
            EXPECT_LE(r.right(), width - 1) << c->objectName().toStdString() << " " << r.x() << "+" << r.width();
            for (const QRect& other : placed)
                EXPECT_FALSE(r.intersects(other)) << c->objectName().toStdString();
            placed.push_back(r);
        }
        const QRect search = w->Button1->geometry();
        EXPECT_EQ(search.y(), w->Edit1->y());
        if (width == 980)
            EXPECT_EQ(search.x(), w->ComboBox3->x() + w->ComboBox3->width() + w->Gap);
        else
            EXPECT_EQ(search.x(), w->Edit4->x() + w->Edit4->width() + w->Gap);
    }
    // Narrower than the boxes can go: 搜尋 is still there to click.
    w->resize(400, 70);
    plat::test::PumpEvents();
    EXPECT_LE(w->Button1->geometry().right(), 399);
    w->resize(980, 70);
    plat::test::PumpEvents();
    EXPECT_EQ(w->Edit1->width(), designed) << "a wide window has the design's boxes again";
}

// Alone in a frame the window is far taller than its bar: the two rows stay together at its top,
// as in the bar's own height, with no gap spread between them.
TEST_F(DerivSheetLink, ATallWindowKeepsItsTwoRowsTogetherAtTheTop)
{
    TDerivSheetForm* w = NewWindow();
    w->resize(980, TDerivSheetForm::BarHeight);
    plat::test::PumpEvents();
    const int row1 = w->ComboBox1->y();
    const int row2 = w->Edit1->y();
    for (const int height : {200, 900}) {
        SCOPED_TRACE(height);
        w->resize(980, height);
        plat::test::PumpEvents();
        EXPECT_EQ(w->Panel1->geometry(), w->rect()) << "the bar still fills the window";
        EXPECT_EQ(w->ComboBox1->y(), row1);
        EXPECT_EQ(w->Edit1->y(), row2);
        EXPECT_EQ(w->Button1->y(), row2);
    }
    // Lower than its bar, the rows share what there is.
    w->resize(980, 50);
    plat::test::PumpEvents();
    EXPECT_LT(w->Edit1->y(), row2);
    EXPECT_GT(w->Edit1->y(), w->ComboBox1->y());
}

// At a restart the frame shows its view before the quote link brings the warrant boards: the
// restored search still fills the board once they and the underlying's warrants come.
TEST_F(DerivSheetLink, ARestoredSearchShownBeforeTheBoardsComeStillPublishes)
{
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Indexes = {0, 0, 0, 0};
    state.Texts = {"2330 台積電", "", "0", "2000"};
    TDerivSheetForm* w = NewWindow(EncodeDerivSheetState(state));
    frame->lists.clear();
    viewNotice.Proc(frame, nullptr, viewNotice.Data);
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    ASSERT_TRUE(server.Send(Contents(8, 1, "030101 030102 03011P")));
    EXPECT_TRUE(PumpUntil([&] { return LastCodes().size() == 3; }, 5000)) << frame->lists.size();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(w->Edit1->Text().substr(0, 4), "2330");
}

TEST_F(DerivSheetLink, StateRoundTripsAndRestoresWhenTheBoardsCome)
{
    // "認售" restored before the boards exist: the type is unset until they come, then "全部"
    // and the search runs.
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Indexes = {2, 0, 0, 0};
    state.Texts = {"", "", "0", "2000"};
    TDerivSheetForm* w = NewWindow(EncodeDerivSheetState(state));
    EXPECT_EQ(w->TypeIndex, -1);
    EXPECT_EQ(w->Edit1->Text(), "2330 台積電");
    EXPECT_TRUE(w->RestorePending);
    frame->lists.clear();
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    ASSERT_TRUE(PumpUntil([&] { return w->ComboBox1->ItemCount() == 7; }));
    EXPECT_EQ(w->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(w->RestoreStep, 2);
    // Shown, the window runs its restored search silently and publishes once the underlying's
    // board answers.
    prompts.clear();
    viewNotice.Proc(frame, nullptr, viewNotice.Data);
    EXPECT_FALSE(w->RestorePending);
    EXPECT_TRUE(w->PendingRefresh);
    ASSERT_TRUE(server.Send(Contents(8, 1, "030101 030102 03011P")));
    ASSERT_TRUE(PumpUntil([&] { return LastCodes().size() == 3; }));
    EXPECT_TRUE(prompts.empty());

    // Saved and loaded again, the record comes back byte for byte.
    TMemoryStream saved;
    w->ExportParam(&saved);
    ASSERT_EQ(saved.Size(), 180);
    std::string bytes(180, '\0');
    saved.SetPosition(0);
    saved.Read(bytes.data(), 180);
    TDerivSheetForm* again = NewWindow(bytes);
    TMemoryStream resaved;
    again->ExportParam(&resaved);
    std::string bytes2(180, '\0');
    resaved.SetPosition(0);
    resaved.Read(bytes2.data(), 180);
    EXPECT_EQ(bytes2, bytes);
    // The underlying the search found is the one saved.
    EXPECT_EQ(plat::Cp950ToUtf8(StateFieldText(bytes.data() + 48, 32)).substr(0, 5), "2330 ");
}

TEST_F(DerivSheetLink, Pickers)
{
    ASSERT_NO_FATAL_FAILURE(SendBoards());
    TShowBrokerForm broker;
    for (int count : {14, 15}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("B" + std::to_string(i));
        broker.SetItems(names);
        EXPECT_EQ(broker.AdvColumnGrid1->RowCount(), count == 14 ? 2 : 3) << count;
    }
    // A click on an empty cell picks "全部".
    std::vector<LPARAM> picked;
    HWND target = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
        if (msg == derivsheetmsg::IssuerPicked)
            picked.push_back(l);
        return 0;
    });
    broker.SetTarget(target);
    broker.Show();
    plat::test::PumpEvents();
    broker.AdvColumnGrid1MouseDown(broker.ContentWidth - 2, broker.ContentHeight - 2);
    int col = -1, row = -1;
    broker.AdvColumnGrid1->MouseToCell(3, 3, col, row);
    broker.AdvColumnGrid1MouseDown(3, 3);
    EXPECT_EQ(picked, (std::vector<LPARAM>{0, 0}));
    DestroyWindow(target);

    TDerivSheetForm* w = NewWindow();
    w->SpeedButton1Click(w->SpeedButton1);
    TShowSymbolForm* symbols = w->UnderlyingPicker;
    ASSERT_TRUE(symbols->isVisible());
    EXPECT_EQ(symbols->AdvColumnGrid1->RowCount(), 1);
    EXPECT_EQ(symbols->AdvColumnGrid1->Cells(0, 0), "2330 台積電");
    EXPECT_EQ(TShowSymbolForm::CellText("123456 名稱"), "名稱");
    // Ten underlyings give three rows, the last empty.
    std::vector<TDefineItem> ten(10);
    std::vector<TDefineItem*> list;
    for (auto& item : ten) {
        item.Define.Name = "1234";
        list.push_back(&item);
    }
    TShowSymbolForm big;
    big.SetList(list);
    big.Show();
    plat::test::PumpEvents();
    EXPECT_EQ(big.AdvColumnGrid1->RowCount(), 3);
    big.Hide();

    // The red follows the mouse.
    plat::test::PumpEvents();
    auto center = [&](int c) {
        int x = 0;
        for (int i = 0; i < c; ++i)
            x += symbols->AdvColumnGrid1->ColWidths(i);
        return x + symbols->AdvColumnGrid1->ColWidths(c) / 2;
    };
    const int y = symbols->AdvColumnGrid1->RowHeights(0) / 2;
    int hitCol = -1, hitRow = -1;
    ASSERT_TRUE(symbols->AdvColumnGrid1->MouseToCell(center(0), y, hitCol, hitRow)) << center(0) << "," << y;
    EXPECT_EQ(hitCol, 0);
    EXPECT_EQ(hitRow, 0);
    symbols->AdvColumnGrid1MouseMove(center(0), y);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(symbols->AdvColumnGrid1->Objects(0, 0)), 2);
    symbols->AdvColumnGrid1MouseMove(center(1), y);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(symbols->AdvColumnGrid1->Objects(0, 0)), 1);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(symbols->AdvColumnGrid1->Objects(1, 0)), 2);
    symbols->AdvColumnGrid1MouseMove(center(0), y);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(symbols->AdvColumnGrid1->Objects(1, 0)), 1);

    w->SpeedButton2Click(w->SpeedButton2);
    plat::test::PumpEvents();
    modulewindows::Shot(frame, "derivsheet-bar.png");
    modulewindows::Shot(w->IssuerPicker, "derivsheet-issuerpicker.png");
    modulewindows::Shot(symbols, "derivsheet-underlyingpicker.png");

    // Picking the underlying fills the box and finds its warrants.
    symbols->AdvColumnGrid1ClickCell(0, 0);
    EXPECT_FALSE(symbols->isVisible());
    EXPECT_EQ(w->Edit1->Text(), "2330 台積電");
    EXPECT_EQ(w->UnderlyingSymbols.size(), 3u);

    // With the overlay mode off, entering a box empties it.
    w->Edit2->SetText("0301");
    w->Edit2Enter(w->Edit2);
    EXPECT_EQ(w->Edit2->Text(), "");
    EXPECT_EQ(w->EditOverlay, nullptr);
}

TEST_F(DerivSheetLink, TheKeyRelayServesTheFocusedBoxOnly)
{
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Texts = {"2330", "", "0", "500"};
    state.OverlayMode = 1;
    TDerivSheetForm* w = NewWindow(EncodeDerivSheetState(state));
    ASSERT_EQ(w->OverlayMode, 1);
    w->Edit1Enter(w->Edit1);
    ASSERT_NE(w->EditOverlay, nullptr);
    EXPECT_TRUE(w->EditOverlay->Registered());
    EXPECT_EQ(w->EditOverlay->Edit1->Text(), "2330");
    EXPECT_EQ(w->Edit1->Text(), "");
    EXPECT_EQ(w->EditOverlay->TargetEdit, w->Edit1);
    // Without the focus in its box the relay takes no key.
    const TWMKey digit{WM_CHAR, '5', 0, 0};
    EXPECT_FALSE(w->EditOverlay->ForwardKey(digit));
    w->activateWindow();
    w->Edit1->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w->Edit1->hasFocus(); }));
    ASSERT_NE(w->EditOverlay, nullptr);
    EXPECT_TRUE(w->EditOverlay->ForwardKey(digit));
    EXPECT_EQ(w->Edit1->Text(), "5");
    EXPECT_EQ(w->EditOverlay->Edit1->Text(), "5");
    // Leaving the box ends the relay.
    w->Edit1Exit(w->Edit1);
    EXPECT_EQ(w->EditOverlay, nullptr);
    // The code box gets one too; it goes with the window.
    w->Edit2Enter(w->Edit2);
    EXPECT_NE(w->EditOverlay, nullptr);
}

TEST(DerivSheetFilters, TypesBandsAndStrikes)
{
    struct TypeCase {
        int type;
        const char* code;
        bool kept;
    };
    const TypeCase types[] = {{0, "03011P", true},  {1, "030101", true},  {1, "03011P", false}, {1, "0301q1", false},
                              {1, "X30101", false}, {1, "0301y1", false}, {2, "03011P", true},  {2, "030101", false},
                              {3, "0301C1", true},  {4, "0301b1", true},  {5, "0301X1", true},  {6, "0301Y1", true}};
    for (const TypeCase& c : types)
        EXPECT_EQ(TDerivSheetForm::TypeAccepts(c.type, c.code), c.kept) << c.type << " " << c.code;
    EXPECT_TRUE(TDerivSheetForm::DaysAccept(4, 181, false));
    EXPECT_FALSE(TDerivSheetForm::DaysAccept(4, 180, false));
    EXPECT_TRUE(TDerivSheetForm::DaysAccept(3, 180, false));
    EXPECT_TRUE(TDerivSheetForm::DaysAccept(1, 30, false));
    EXPECT_FALSE(TDerivSheetForm::DaysAccept(1, 31, false));
    const double nan = std::nan("");
    EXPECT_FALSE(TDerivSheetForm::DaysAccept(2, nan, false));
    EXPECT_TRUE(TDerivSheetForm::DaysAccept(4, nan, false));
    EXPECT_TRUE(TDerivSheetForm::DaysAccept(2, nan, true));
    EXPECT_FALSE(TDerivSheetForm::DaysAccept(4, nan, true));
    EXPECT_TRUE(TDerivSheetForm::RatioAccepts(1, nan));
    EXPECT_TRUE(TDerivSheetForm::RatioAccepts(2, 0.01));
    EXPECT_FALSE(TDerivSheetForm::RatioAccepts(2, 0.1));
    EXPECT_TRUE(TDerivSheetForm::RatioAccepts(6, 1));
}

} // namespace

} // namespace derivsheetlink_test
