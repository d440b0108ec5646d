// The grid form's board-kind loaders end to end: the real PriceLink logged in to the loopback test
// quote server, which sends the futures, the board index with the futures board "JN640_TWFX|"
// and that board's contents. The FUTURE board lists the listed futures first, then, when the
// contents come in, reloads its rows from them on its content object's report; a report of a
// kind the form does not show leaves the rows alone.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/boardloaders.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "platform/ui/combobox.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace formcatedataloaders_test {

using boardgrid::GridForm;
using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_loaderAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

struct LoaderLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    QuoteServer server;
    GridForm grid;
    TFormCateData* form = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(g_loaderAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        root.Write("CustomLib/FieldDefine.ini",
                   std::string(boardgrid::kFieldDefine) +
                       "[FUTURE]\nYItemCount=3\nYItem000=NAME\nYItem001=LAST\n"
                       "YItem002=VOLUME\n");
        root.Write("ChildForms/TickerWall/QuoteSet.ini",
                   "[FUTURE_USE]\nHaveCate=1\nYmExch000=2\nYsExch000=2\nYCate000=0\nCount000=1\n");
        QuoteLoginScript script;
        script.exchanges = {2};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_loaderAppRoot, server));
        std::string frames;
        for (const char* text : {"cnt=1,exc=2,sexc=2,sno=TXFD6,flag=1,setm=202604,name=TXF04,",
                                 "cnt=1,exc=2,sexc=2,sno=MXFD6,flag=1,setm=202604,name=MXF04,"})
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol("MXFD6") != nullptr; }));
        server.ClearFrames();
        form = grid.Create(700, 260);
    }
    void TearDown() override
    {
        grid.Reset();
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        records::TSymbolKey key{2, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    std::vector<std::string> RowCodes() const
    {
        std::vector<std::string> codes;
        for (auto* record : form->RowItems)
            codes.push_back(record->Key.sno);
        return codes;
    }
    bool ContentsRequested() const
    {
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14)
                return true;
        return false;
    }
};

} // namespace

using BoardLoadersLink = LoaderLinkFixture;

TEST_F(BoardLoadersLink, FutureBoardFollowsItsContentsAndIgnoresOtherKinds)
{
    TBoardTitle* title = grid.AddTitle("期貨", "FUTURE", boardkind::FUTURE);
    grid.Build(title);
    EXPECT_EQ(1u, RowCodes().size()) << "without the board the category table's one listed future";
    EXPECT_EQ(0, form->ComboBox1->ItemCount());

    ASSERT_TRUE(
        server.Send(QuoteServer::TextFrame(2, "0", 9, 14,
                                           "cnt=1,exc=2,grptp=2,sgrp=3,grpid=1,qtetp=1,seq=11,sset=JN640_TWFX|,cn=F,") +
                    QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,xtime=20260310,")));
    // The next listing finds the board and asks for it; its contents reach the rows through the
    // content object's report.
    ASSERT_TRUE(PumpUntil([&] {
        form->ContentSymbolsChanged(boardkind::FUTURE);
        return server.WaitUntil([&] { return ContentsRequested(); }, 0);
    }));
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(
        2, "0", 12, 14, "cnt=1,grptp=2,sgrp=3,grpid=1,sno=2:2:TXFD6|2:2:MXFD6,xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] { return RowCodes().size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"TXFD6", "MXFD6"}), RowCodes());
    EXPECT_EQ(form->RowItems[1], form->AdvColumnGrid1->Objects(0, 2)) << "row 2 shows MXF";

    // A report of a kind not shown leaves the rows.
    form->RowItems.clear();
    form->ContentSymbolsChanged(boardkind::FSPREAD);
    form->ContentCategoriesChanged(boardkind::CME);
    EXPECT_TRUE(RowCodes().empty());
    form->ContentSymbolsChanged(boardkind::FUTURE);
    EXPECT_EQ(2u, RowCodes().size());
}

// A category or symbol step of a market board whose content object does not exist yet loads
// the board's categories first: the category boxes are rebuilt from the new object (empty here,
// the server listing none), instead of keeping what they showed.
TEST_F(BoardLoadersLink, AMarketBoardsLaterStepsLoadItsCategoriesFirst)
{
    for (const bool symbols : {false, true}) {
        SCOPED_TRACE(symbols ? "symbol step" : "category step");
        form->CmeContent.reset();
        form->BoardKind = boardkind::CME;
        form->ComboBox1->Clear();
        form->ComboBox1->AddItem("stale", nullptr);
        form->ComboBox2->Clear();
        form->ComboBox2->AddItem("stale", nullptr);
        auto& market = dynamic_cast<TMarketBoard&>(form->Loader());
        if (symbols)
            market.Symbols();
        else
            market.SubItems();
        EXPECT_NE(nullptr, form->CmeContent);
        EXPECT_EQ(0, form->ComboBox1->ItemCount()) << "the categories were loaded";
        EXPECT_EQ(0, form->ComboBox2->ItemCount());
    }
}

} // namespace formcatedataloaders_test
