// The strategy explanation window in a frame offscreen, as the host makes it (ChildCreate), over
// quote records laid out as the quote store keeps them (an index at 7000 and its options, 50 a
// point): the texts of a single call from the host's symbol message, the side flip that tells
// the owner, a two-leg description at its published offsets, the premium texts, the saved state
// read back by Python's configparser and restored. Screenshot: build/tests/strikeguide-window.png.
#include "modules/strikeguide/mdicoptexplain.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace mdicoptexplain_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using plat::test::PumpUntil;

struct Market {
    records::TQuoteSymbolRecord index{};
    records::TRelInfoRecord product{};
    records::TTickBeatEntry tick{};
    records::TSymbolRelation block{};
    std::deque<records::TQuoteSymbolRecord> options;

    Market()
    {
        Blank(index, 1, 0, "INDEX");
        index.LAST = 7000;
        product.Exchange = 7;
        std::strncpy(product.Code, "TXO", sizeof product.Code - 1);
        std::strncpy(product.Name, "TXO", sizeof product.Name - 1);
        product.K4 = 1;
        product.bet = 50;
        product.cmr = 46000;
        product.mcmr = 23000;
        product.fmr = 68005;
        product.UnderlyingKey = 0x00000001u;
        product.Underlying = &index;
        tick.DecimalPoint = 2;
        block.RelInfo = &product;
        block.TickSize = &tick;
    }
    static void Blank(records::TQuoteSymbolRecord& r, std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        std::memset(&r, 0, sizeof r);
        std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = exc;
        r.Key.sexc = sexc;
        std::strncpy(r.Key.sno, code, sizeof r.Key.sno - 1);
    }
    records::TQuoteSymbolRecord* Option(const char* strike, char right, double bid, double ask, double last,
                                        const char* month = "20241218")
    {
        records::TQuoteSymbolRecord& r = options.emplace_back();
        const std::string code = std::string("TXO") + strike + right;
        Blank(r, 2, 3, code.c_str());
        std::strncpy(r.eprc, strike, sizeof r.eprc - 1);
        r.poc[0] = right;
        std::strncpy(r.SetmText, month, sizeof r.SetmText - 1);
        r.PDATE = 20241201;
        r.ldate = 20241218;
        r.BID = bid;
        r.ASK = ask;
        r.LAST = last;
        r.PREV = last;
        r.Relation = &block;
        return &r;
    }
};

// The owner frame: keeps the sides the window announces with 1043.
class TOwnerFrame : public TForm {
public:
    explicit TOwnerFrame(TComponent* owner = nullptr) : TForm(owner) { }
    std::vector<LPARAM> sides;
    // The host's link mailbox: the items a linked window published, as the host hands them out.
    std::vector<std::string> data;
    std::vector<TSyncItem> items;

    void Publish(std::int32_t id, const std::string& bytes)
    {
        data.push_back(bytes);
        items.clear();
        for (const std::string& d : data)
            items.push_back({id, static_cast<std::int32_t>(d.size()), const_cast<char*>(d.data())});
    }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_OPTIONLEGSIDE) {
            sides.push_back(lParam);
            return 0;
        }
        if (msg == VNTR_SYNCPULL) {
            if (wParam == VNTR_SYNCCOUNT)
                return static_cast<LRESULT>(items.size());
            const std::size_t i = static_cast<std::size_t>(lParam) >> 16;
            return i < items.size() ? reinterpret_cast<LRESULT>(&items[i]) : 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

// The bytes Python's struct packs for a strategy description of this build (pointer-sized leg
// slots), from the fields given as arguments.
std::string PackedByPython(const std::string& arguments)
{
    const std::string command =
        "python3 -c \"import struct,sys;a=[float(x) if '.' in x else int(x) for x in sys.argv[1:]];"
        "print(struct.pack('<iB7xQQBB6xiiiiiiiBB2xiiidd',*a).hex())\" " +
        arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    char hex[512] = {};
    const bool read = fgets(hex, sizeof hex, pipe) != nullptr;
    pclose(pipe);
    std::string bytes;
    for (std::size_t i = 0; read && hex[i] && hex[i + 1] && hex[i] != '\n'; i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

TEST(StrikeGuideTexts, RightsFromCodesAndThousandths)
{
    EXPECT_EQ(OptionRightFromCode("TXO7000M4"), 2);
    EXPECT_EQ(OptionRightFromCode("TXO7000L4"), 1);
    EXPECT_EQ(OptionRightFromCode("TXOA"), 1);
    EXPECT_EQ(OptionRightFromCode("ABC12345"), 0); // letters before the fourth character only
    EXPECT_EQ(OptionRightFromCode("TX"), 0);
    EXPECT_EQ(FormatThousandths(0), "");
    EXPECT_EQ(FormatThousandths(1500), "1.5");
    EXPECT_EQ(FormatThousandths(21000), "21");
    EXPECT_EQ(FormatThousandths(50), "0.05");
    EXPECT_EQ(FormatThousandths(6950000), "6950");
    EXPECT_EQ(FormatThousandths(-1500), "-1.5");
    EXPECT_EQ(FormatFloatText(7052), "7052");
    EXPECT_EQ(FormatFloatText(125.5), "125.5");
}

class StrikeGuideWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = CreateForm<TOwnerFrame>();
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(700, 420);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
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
    }
    void Open(const std::string& settings = "")
    {
        if (!settings.empty())
            root_.Write("System/StrikeGuide.Ini", settings);
        window = dynamic_cast<TMDICOptExplain*>(ChildCreate(frame, 0));
        ASSERT_NE(nullptr, window);
        window->Show();
        ASSERT_TRUE(PumpUntil([&] { return window->Handle() != 0; }));
        window->resize(560, 300);
        plat::test::PumpEvents();
    }
    void ShowSymbol(records::TQuoteSymbolRecord* record)
    {
        SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    }
    std::string Text(TLabel* label) const { return label->Caption(); }
    std::string Saved() const
    {
        TMemoryStream stream;
        ExportParam(window, &stream);
        std::string text(static_cast<std::size_t>(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.Read(text.data(), static_cast<int>(text.size()));
        return text;
    }
    void Restore(const std::string& text)
    {
        TMemoryStream stream;
        stream.Write(text.data(), static_cast<int>(text.size()));
        ImportParam(window, &stream, nullptr);
    }

    plat::test::TempAppRoot root_;
    Market m_;
    TOwnerFrame* frame = nullptr;
    TMDICOptExplain* window = nullptr;
};

TEST_F(StrikeGuideWindow, ASingleCallFromTheHostIsExplained)
{
    Open();
    EXPECT_TRUE(window->ShowGurantee());
    EXPECT_FALSE(window->AllowBSChange());
    // No trade yet: the bought call's premium is its ask.
    auto* call = m_.Option("7000", 'C', 50, 52, NAN);
    ShowSymbol(call);
    ASSERT_EQ(window->LegRecord(0), call);
    EXPECT_EQ(window->StrategyType(), 1);
    EXPECT_EQ(Text(window->LabelSymbol00), "TXO1218-7000C");
    EXPECT_EQ(Text(window->LabelSymBS00), "買");
    EXPECT_EQ(Text(window->LabelStrategy), "策略:預期大漲");
    EXPECT_EQ(Text(window->LabelMaxProfit00), "結算價大於 7052 以上");
    EXPECT_EQ(Text(window->LabelMaxProfit01), "漲越多獲利越多");
    EXPECT_EQ(Text(window->LabelMaxLose00), "損失權利金 2600 元");
    EXPECT_EQ(Text(window->LabelDue00), "7052 以上開始獲利");
    EXPECT_EQ(window->Cell(1, 0), "7000");
    EXPECT_EQ(window->Cell(1, 2), "7052");
    EXPECT_EQ(window->Cell(1, 4), "無限獲利");
    EXPECT_EQ(window->Cell(1, 5), "2600元");
    // A bought option needs no margin: the premium is what is paid.
    EXPECT_EQ(window->Cell(0, 6), "支付權利金");
    EXPECT_EQ(window->Cell(1, 6), "2600元");
    // Without AllowBSChange the side label does nothing.
    QTest::mouseClick(window->LabelSymBS00, Qt::LeftButton);
    EXPECT_EQ(Text(window->LabelSymBS00), "買");
    EXPECT_TRUE(frame->sides.empty());
    // A symbol that is no option is ignored; the same option again changes nothing.
    m_.index.Key.exc = 1;
    ShowSymbol(&m_.index);
    EXPECT_EQ(window->LegRecord(0), call);
    modulewindows::Shot(window, "strikeguide-window.png");
}

// Placed from the catalogue the window is restored from nothing: an option typed into it is
// bought, and its side label says so as the explanation does.
TEST_F(StrikeGuideWindow, AWindowRestoredFromNothingShowsATypedOptionBought)
{
    Open();
    TMemoryStream empty;
    ImportParam(window, &empty, nullptr);
    ShowSymbol(m_.Option("7000", 'C', 50, 52, 51));
    EXPECT_EQ(Text(window->LabelSymBS00), "買");
    EXPECT_EQ(Text(window->LabelStrategy), "策略:預期大漲");
}

TEST_F(StrikeGuideWindow, SideClickTogglesAndTellsTheOwner)
{
    Open("[Config]\nAllowBSChange=1\n");
    auto* call = m_.Option("7100", 'C', 18, 20, 30);
    ShowSymbol(call);
    QTest::mouseClick(window->LabelSymBS00, Qt::LeftButton);
    EXPECT_EQ(Text(window->LabelSymBS00), "賣");
    ASSERT_EQ(frame->sides.size(), 1u);
    EXPECT_EQ(frame->sides[0], 2);
    EXPECT_EQ(window->StrategyType(), 3);
    EXPECT_EQ(Text(window->LabelStrategy), "策略:預期不漲");
    EXPECT_EQ(Text(window->LabelMaxProfit00), "收取的權利金 1500 元"); // its premium (last trade) 30 x 50
    EXPECT_EQ(Text(window->LabelDue00), "7130 以下開始獲利");
    EXPECT_EQ(window->Cell(1, 5), "無限損失");
    EXPECT_EQ(window->Cell(0, 6), "所需保證金");
    EXPECT_EQ(window->Cell(1, 6), "42500元"); // 50 x 30 + (46000 - 50 x 100)
    // 1043 from a container: 0 or the current side change nothing, the other side flips back.
    SendMessage(window->Handle(), WM_OPTIONLEGSIDE, 0, 0);
    SendMessage(window->Handle(), WM_OPTIONLEGSIDE, 0, 2);
    EXPECT_EQ(window->StrategyType(), 3);
    SendMessage(window->Handle(), WM_OPTIONLEGSIDE, 0, 1);
    EXPECT_EQ(Text(window->LabelSymBS00), "買");
    EXPECT_EQ(window->StrategyType(), 1);
    EXPECT_EQ(frame->sides.size(), 1u); // a side that came from outside is not sent back
}

TEST_F(StrikeGuideWindow, TwoLegDescriptionAndItsFigures)
{
    Open();
    auto* low = m_.Option("6900", 'C', 148, 152, 150);
    auto* high = m_.Option("7100", 'C', 18, 20, 19);
    // A linked window publishes the description; the host tells the window, which pulls it.
    const std::string description = PackedByPython("2 7 " + std::to_string(reinterpret_cast<std::uintptr_t>(low)) +
                                                   " " + std::to_string(reinterpret_cast<std::uintptr_t>(high)) +
                                                   " 1 2 2 7032000 0 6900000 7100000 0 0 1 0 0 0 0 152.0 18.5");
    ASSERT_EQ(description.size(), sizeof(TStrategyDescription));
    frame->Publish(3 + 65536 * 2, description);
    TSyncNotice notice{frame->Handle(), 0, 0};
    SendMessage(window->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));

    EXPECT_EQ(window->LegRecord(1), high);
    EXPECT_EQ(Text(window->LabelSymBS01), "賣");
    EXPECT_EQ(Text(window->LabelStrategy), "策略:買權多頭價差");
    EXPECT_EQ(Text(window->LabelMaxProfit00), "結算指數在 7100以上");
    // From the description's premiums, not the quotes: (200 - (152 - 18.5)) x 50.
    EXPECT_EQ(Text(window->LabelMaxProfit01), "獲利 3325元");
    EXPECT_EQ(Text(window->LabelMaxLose00), "結算指數在 6900以下");
    EXPECT_EQ(Text(window->LabelMaxLose01), "損失 6675元"); // (152 - 18.5) x 50
    EXPECT_EQ(Text(window->LabelDue00), "高於 7032 以上獲利");
    EXPECT_EQ(window->Cell(1, 0), "6900");
    EXPECT_EQ(window->Cell(1, 1), "7100");
    EXPECT_EQ(window->Cell(1, 2), "7032");
    EXPECT_EQ(window->Cell(0, 6), "支付權利金");
    // A side change from outside is ignored while two legs are held.
    SendMessage(window->Handle(), WM_OPTIONLEGSIDE, 0, 2);
    EXPECT_EQ(Text(window->LabelSymBS00), "買");
    // The stored premiums: 152 draws "  152" alone, 18.5 with small decimals "50".
    EXPECT_EQ(window->PremiumTexts(0), std::make_pair(std::string("  152"), std::string()));
    EXPECT_EQ(window->PremiumTexts(1), std::make_pair(std::string("   18"), std::string("50")));
}

TEST_F(StrikeGuideWindow, AStrategyButtonsTemplateReExplainsTheHeldLeg)
{
    Open();
    ShowSymbol(m_.Option("7000", 'C', 50, 52, 51));
    const auto send = [&](std::uint8_t type) {
        TStrategyTemplate t;
        FillStrategyTemplate(type, &t);
        frame->data.clear();
        frame->Publish(3 + 65536, std::string(reinterpret_cast<const char*>(&t), sizeof t));
        TSyncNotice notice{frame->Handle(), 0, 0};
        SendMessage(window->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    };
    send(3); // sell call
    EXPECT_EQ(window->StrategyType(), 3);
    EXPECT_EQ(Text(window->LabelSymBS00), "賣");
    send(2); // a put strategy does not fit the call held
    EXPECT_EQ(window->StrategyType(), 3);
    send(1); // buy call
    EXPECT_EQ(window->StrategyType(), 1);
    EXPECT_EQ(Text(window->LabelStrategy), "策略:預期大漲");
    send(7); // two legs: nothing to apply to one
    EXPECT_EQ(window->StrategyType(), 1);
}

TEST_F(StrikeGuideWindow, PremiumsAreStoredUnlessLiveQuotesAreAsked)
{
    Open();
    auto* call = m_.Option("7000", 'C', 50, 52, 125.5);
    ShowSymbol(call);
    EXPECT_EQ(window->PremiumTexts(0), std::make_pair(std::string("  125"), std::string("50")));
    call->LAST = 130;
    SendMessage(window->Handle(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(call), 1);
    EXPECT_EQ(window->PremiumTexts(0).first, "  125"); // the stored premium stays
    ChildDestroy(window);
    window = nullptr;
    plat::test::PumpEvents();

    Open("[Config]\nShowRealTimeQuote=1\n");
    ShowSymbol(call);
    EXPECT_EQ(window->PremiumTexts(0), std::make_pair(std::string("  130"), std::string()));
    call->LAST = 0;
    EXPECT_EQ(window->PremiumTexts(0).first, "--");
}

TEST_F(StrikeGuideWindow, FiguresAndTheBreakEvenParagraphFromSavedState)
{
    Open();
    Restore("[Data]\nNoGainNoLose00=6950000\nNoGainNoLose01=7050000\nBalanceDescription00=1\n"
            "ProfitDescription00=1500\nStrikePrice00=7000\n");
    window->ExplainStrategy(0);
    EXPECT_EQ(Text(window->LabelDue00), "在 6950 及 7050");
    EXPECT_EQ(Text(window->LabelDue01), "之間獲利");
    EXPECT_EQ(window->Cell(0, 5), "最少可能獲利");
    EXPECT_EQ(Text(window->LabelMaxLose), "最少可能獲利");
    EXPECT_EQ(window->Cell(1, 5), "1.5點");
    EXPECT_EQ(window->LegRecord(0), nullptr);
}

// The figures of a position come from the premiums the window draws beside its legs: a straddle
// sent by the strategy board at its trade premiums (258 and 263, asks 260 and 265) loses 521
// points, 26050 at 50 a point, in the table, the paragraph and the board's own loss figure; a
// single call bought at its last trade (57, ask 58) breaks even where the chart puts it.
TEST_F(StrikeGuideWindow, EveryFigureComesFromTheLegsPremiums)
{
    Open();
    auto* call = m_.Option("23000", 'C', 256, 260, 258);
    auto* put = m_.Option("23000", 'P', 261, 265, 263);
    const std::string description =
        PackedByPython("2 5 " + std::to_string(reinterpret_cast<std::uintptr_t>(call)) + " " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(put)) +
                       " 1 1 2 22479000 23521000 23000000 23000000 258000 263000 2 1 -521000 -1 0 258.0 263.0");
    ASSERT_EQ(description.size(), sizeof(TStrategyDescription));
    frame->Publish(3 + 65536 * 2, description);
    TSyncNotice notice{frame->Handle(), 0, 0};
    SendMessage(window->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(Text(window->LabelStrategy), "策略:區間變盤");
    EXPECT_EQ(window->Cell(1, 5), "26050元");
    EXPECT_EQ(Text(window->LabelMaxLose00), "損失權利金 26050 元");
    EXPECT_EQ(window->Cell(0, 6), "支付權利金"); // a bought straddle needs no margin
    EXPECT_EQ(window->Cell(1, 6), "26050元");
    EXPECT_EQ(window->Cell(1, 2), "22479");
    EXPECT_EQ(window->Cell(1, 3), "23521");
    modulewindows::Shot(window, "strikeguide-straddle.png");

    // Saved and restored, the figures stay those of the premiums saved.
    const std::string saved = Saved();
    Restore(saved);
    EXPECT_EQ(window->Cell(1, 5), "26050元");

    auto* single = m_.Option("23000", 'C', 56, 58, 57);
    ShowSymbol(single);
    EXPECT_EQ(window->PremiumTexts(0).first, "   57");
    EXPECT_EQ(window->Cell(1, 2), "23057");
    EXPECT_EQ(window->Cell(1, 3), ""); // the straddle's upper break-even went with it
    EXPECT_EQ(Text(window->LabelDue00), "23057 以上開始獲利");
    EXPECT_EQ(window->Cell(1, 5), "2850元");
}

TEST_F(StrikeGuideWindow, SavedStateRoundTripsThroughConfigparser)
{
    Open();
    ShowSymbol(m_.Option("7000", 'C', 50, 52, 51));
    const std::string saved = Saved();
    const std::string file = root_.Write("saved.ini", saved);
    const std::string script =
        root_.Write("read.py",
                    "import configparser,sys\n"
                    "c=configparser.ConfigParser(interpolation=None)\nc.optionxform=str\n"
                    "c.read(sys.argv[1],encoding='utf-8')\n"
                    "print(c['Caption']['LabelList0'],c['Grid']['RowCount'],c['Grid']['RowCell01-5'],"
                    "c['Data']['SymBS00'],c['Data']['Ratio00'],c['StockList']['StockID00'],"
                    "c['StockList']['StockEXH00'],'StockID01' in c['StockList'])\n");
    FILE* pipe = popen(("python3 " + script + " " + file).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(std::string(line), "策略:預期大漲 7 2550元 1 50 TXO7000C 196610 False\n");

    // Restored without a quote link the leg is not found: texts and figures come back alone; a
    // code longer than the key's field is refused, and a missing Premium01 reads 0 (the leg then
    // takes its trade premium), as a missing Premium00 does.
    Restore(saved + "\n");
    EXPECT_EQ(Text(window->LabelStrategy), "策略:預期大漲");
    EXPECT_EQ(window->Cell(1, 5), "2550元");
    EXPECT_EQ(window->LegRecord(0), nullptr);
    Restore("[StockList]\nStockID00=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nStockEXH00=196610\n");
    EXPECT_EQ(window->LegRecord(0), nullptr);
    EXPECT_NE(Saved().find("Premium01=0"), std::string::npos) << Saved();
}

} // namespace

} // namespace mdicoptexplain_test
