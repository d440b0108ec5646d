// The quote lines of the stock and the emerging-stock panels with quotes from the loopback quote
// server and texts from the test language.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/orderformtexts.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "testsupport/quotelink.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cstring>
#include <string>

namespace quoteline_test {

namespace {

using plat::test::QuoteServer;

// The expected line when there is no quote: the five label words from MoreTextLines, each followed
// by dashes, with the time in its own --:--:-- shape. A change to those words must be made here
// and in Live too.
constexpr const char* kPlaceholder = "買--賣--成--時--:--:--漲--";

// Joins two servers: OrderPadHost supplies the order side's symbol records and QuoteLink the quote
// side's. The line under test starts from an order record and looks up the quote by its key, so a
// symbol has to be present on both sides for a live line.
class TradePadQuoteLines : public padtest::OrderPadHost, protected plat::test::QuoteLink {
protected:
    std::string MoreTextLines() const override { return "30201=買\n30202=賣\n30203=成\n30204=時\n161=漲\n"; }

    // A fatal failure inside a called helper returns just from that helper, so each such call is
    // wrapped to end the set-up as well. The server is prepared before the link to it is opened,
    // and names are sent in CP950, the encoding the records are read back from.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // The emerging stock 6488 on both sides; 2317 is listed on the quote side only.
        ASSERT_NO_FATAL_FAILURE(Download(1, 4, {{{13, "6488"}, {53, plat::Utf8ToCp950("甲公司")}, {189, "1000"}}}));
        server.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), server));
        const std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=4,sno=6488,flag=1,name=" + plat::Utf8ToCp950("甲公司") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20240102080000,");
        ASSERT_TRUE(server.Send(frames));
        // Frames arrive asynchronously. Without this wait a test could look up a symbol before its
        // record exists and get the placeholder instead of a live line.
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Quote(1, 0, "2330") && Quote(1, 4, "6488"); }));
    }
    void TearDown() override
    {
        // The form goes first, while the quote link it reads from is still open. Clearing the
        // pointer keeps the base class's TearDown from meeting a form that is already freed.
        if (Form)
            Form->Free();
        Form = nullptr;
        CloseQuoteLink();
        OrderPadHost::TearDown();
    }
    // Gives null as long as the symbol has not arrived, which is what the wait in SetUp polls for.
    // The sub-exchange is part of the key: 2330 is found under 0 and 6488 under 4.
    static records::TQuoteSymbolRecord* Quote(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        records::TSymbolKey key{exc, sexc, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    // The line as the quote record's fields give it.
    static std::string Live(records::TQuoteSymbolRecord* quote)
    {
        // Reads the fields through the same TSymbol calls that give the displayed texts, so a
        // match proves the choice, order and labels of the fields but not the number format. The
        // tests therefore also search for a literal price.
        TSymbol fields(quote);
        const auto text = [&fields](int id) { return plat::Cp950ToUtf8(fields.GetText(id).bytes); };
        return "買" + text(6) + "賣" + text(7) + "成" + text(4) + "時" +
            plat::Cp950ToUtf8(fields.GetTimeText(15, 0).bytes) + "漲" + text(18);
    }
    // The price is sent as an integer with two implied decimals: 106000 reads back as 1060.00 and
    // 5550 as 55.50. Since the ASSERT ends this helper alone, callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void SendLast(const char* code, std::uint32_t last)
    {
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, code, 2, QuoteServer::Field(4, last))));
    }
    QuoteServer server;
};

TEST_F(TradePadQuoteLines, TheStockLineShowsTheQuoteOfTheSymbol)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    ASSERT_NO_FATAL_FAILURE(SendLast("2330", 106000));
    // The line is composed once, at the call, so the price must have reached the record before.
    // Waiting for the formatted text also confirms the scaling.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return TSymbol(Quote(1, 0, "2330")).GetText(4).bytes == "1060.00"; }));
    // Hidden beforehand, so the final visibility check shows that writing the live line makes the
    // label appear.
    form->LabelReferencePrice->SetVisible(false);
    form->FTexts->StockHints.ShowReferencePriceLine(tsmc);
    EXPECT_EQ(form->LabelReferencePrice->Caption(), Live(Quote(1, 0, "2330")));
    EXPECT_NE(form->LabelReferencePrice->Caption().find("成1060.00"), std::string::npos)
        << form->LabelReferencePrice->Caption();
    EXPECT_TRUE(form->LabelReferencePrice->Visible());
}

// Runs through the line's states on one label in order. Later steps rely on earlier ones, such as
// the text kept in shown, so the sequence cannot be shuffled freely. Most steps first write "old",
// which tells an untouched line from a rewritten one.
TEST_F(TradePadQuoteLines, TheEmergingLineAndItsPlaceholder)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    TLabel* line = form->LabelReferencePrice2;
    records::SymbolRecord* emerging = OrderSymbol(1, "6488");
    ASSERT_NE(emerging, nullptr);
    ASSERT_EQ(emerging->Key.sexc, 4);
    ASSERT_NO_FATAL_FAILURE(SendLast("6488", 5550));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return TSymbol(Quote(1, 4, "6488")).GetText(4).bytes == "55.50"; }));

    // No symbol: the placeholder, the label's visibility as it was.
    line->SetVisible(false);
    line->SetCaption("old");
    form->FTexts->ShowEmergingQuoteLine(0);
    EXPECT_EQ(line->Caption(), kPlaceholder);
    EXPECT_FALSE(line->Visible());
    // A symbol PriceLink lacks: the placeholder, still hidden.
    records::SymbolRecord unknown = *emerging;
    std::strcpy(unknown.Key.sno, "9999");
    line->SetCaption("old");
    form->FTexts->ShowEmergingQuoteLine(reinterpret_cast<std::intptr_t>(&unknown));
    EXPECT_EQ(line->Caption(), kPlaceholder);
    EXPECT_FALSE(line->Visible());
    // The live line shows the label.
    form->FTexts->ShowEmergingQuoteLine(reinterpret_cast<std::intptr_t>(emerging));
    EXPECT_EQ(line->Caption(), Live(Quote(1, 4, "6488")));
    EXPECT_NE(line->Caption().find("成55.50"), std::string::npos) << line->Caption();
    EXPECT_TRUE(line->Visible());
    // Brings the emerging page to the front and saves a picture of the form beside the test
    // program. The test checks that the picture is written, not what it shows.
    form->PageControl1->Pages(1)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(1);
    form->FTabPages->PageControl1Change(form->PageControl1);
    form->cbbName1->SetText("6488 甲公司");
    form->Show();
    ASSERT_TRUE(form->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-emerging-quote-line.png"));
    // A record PriceLink holds under another sub-exchange leaves the line as it is.
    records::SymbolRecord listed = *emerging;
    // The copy keeps sub-exchange 4, but the quote side has 2330 under 0. This differs from the
    // unknown 9999 above: that one brings the placeholder, while here the previous text stays.
    std::strcpy(listed.Key.sno, "2330");
    const std::string shown = line->Caption();
    form->FTexts->ShowEmergingQuoteLine(reinterpret_cast<std::intptr_t>(&listed));
    EXPECT_EQ(line->Caption(), shown);
    // Off line the line keeps its text, whatever the symbol.
    auto* const online = brokerlink::OnLine;
    // On line, the argument 0 would write the placeholder. That the old text survives shows that
    // the connection is checked before the symbol.
    brokerlink::OnLine = [] { return false; };
    form->FTexts->ShowEmergingQuoteLine(0);
    brokerlink::OnLine = online;
    EXPECT_EQ(line->Caption(), shown);

    // The refresh fills the line only with hint types 2 and 3.
    form->cbbName1->SetTag(reinterpret_cast<std::intptr_t>(emerging));
    for (const char* hint : {"0", "1", "4", "2", "3"}) {
        SCOPED_TRACE(hint);
        Store("Property", "HintType", hint);
        line->SetCaption("old");
        form->FTexts->RefreshEmergingHint(false);
        const bool fills = std::string(hint) == "2" || std::string(hint) == "3";
        EXPECT_EQ(line->Caption(), fills ? Live(Quote(1, 4, "6488")) : std::string("old"));
    }
    // Puts the setting back to 0, since the loop leaves it at 3.
    Store("Property", "HintType", "0");

    // The reset: an empty symbol text or force puts the placeholder; a text without force keeps it.
    form->cbbName1->SetText("");
    // The return value tells whether the placeholder was written: true for an empty symbol text,
    // false for a text without force, true again for the same text with force.
    line->SetCaption("old");
    EXPECT_TRUE(form->FTexts->ResetEmergingQuoteLine(false));
    EXPECT_EQ(line->Caption(), kPlaceholder);
    form->cbbName1->SetText("6488 甲公司");
    line->SetCaption("old");
    EXPECT_FALSE(form->FTexts->ResetEmergingQuoteLine(false));
    EXPECT_EQ(line->Caption(), "old");
    EXPECT_TRUE(form->FTexts->ResetEmergingQuoteLine(true));
    EXPECT_EQ(line->Caption(), kPlaceholder);
}

// A linked window's request for the emerging stock that names its broker chooses that broker.
TEST_F(TradePadQuoteLines, ARequestNamingItsBrokerChoosesIt)
{
    // One row of the broker list: field 134 carries the broker's code and 61 its name, and both
    // rows name the same symbol 6488, so the code alone tells them apart.
    const auto broker = [](const char* code, const char* name) {
        return Pairs{{134, code}, {51, "1"}, {52, "4"}, {13, "6488"}, {61, plat::Utf8ToCp950(name)}, {67, "1"}};
    };
    ASSERT_NO_FATAL_FAILURE(PushList(2, 27, {broker("9A00", "甲券商"), broker("9C00", "丙券商")}));
    // The mode is stored before the form opens and put back to 0 right after, so this test's mode
    // reaches the form through its opening and does not stay in the stored settings.
    Store("Property", "NTCMode", "1");
    TTAccountForm* form = Open(false);
    Store("Property", "NTCMode", "0");
    padtest::EnablePanels(form);
    // A stock account to trade it.
    static records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, "1000001");
    pair.AccountType = 'T';
    form->ComboBox1->Clear();
    form->ComboBox1->AddItem(pair.AccountNo, &pair);
    form->ComboBox1->SetItemIndex(0);
    TLinkedSymbol linked{};
    linked.Valid = 1;
    linked.Key = OrderSymbol(1, "6488")->Key;
    // The linked text names the second of the two brokers. Naming the first would prove little,
    // because a list that simply started on its first row would pass too.
    std::strcpy(linked.Text, "9C00");
    form->FLinks->ApplyLinkedRequest(linked);
    EXPECT_EQ(form->cbbName1->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "6488")));
    std::string holder;
    ASSERT_TRUE(form->EmergingPanel().HolderCode(holder));
    EXPECT_EQ(holder, "9C00");
}

} // namespace

} // namespace quoteline_test
