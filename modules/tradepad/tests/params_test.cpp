// The order form's saved state as the host keeps it in a view file: the [TRADECONTENTS] text of
// every tab, byte for byte and as Python's configparser reads it; a stream read back into the
// form's pending state, legacy code-page-950 streams and damaged ones included; and the key hook
// that only a frame-hosted form turns on.
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/shared/stocktab.h"

#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "testsupport/pythonini.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace params_test {

namespace {

std::string Export(TTAccountForm* form)
{
    TMemoryStream stream;
    form->ExportParam(&stream);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void Import(TTAccountForm* form, const std::string& bytes)
{
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
    form->ImportParam(&stream);
}

void ShowTab(TTAccountForm* form, int tab)
{
    // A tab the set-up hid (emerging, foreign) is shown for the test.
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
    form->FTabPages->PageControl1Change(form->PageControl1);
}

class TradePadParams : public padtest::PadHost { };

TEST_F(TradePadParams, StockEntriesSetByKeyboardComeBackInANewForm)
{
    TTAccountForm* form = Open(false);
    ShowTab(form, 0);
    padtest::EnablePanels(form);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
    // The sell button as a user presses it: without the order link the side stays buy, and the
    // saved state says so.
    QTest::mouseClick(form->KVSpeedButton4, Qt::LeftButton);
    EXPECT_EQ(form->FStockTab->Side, 0);
    ASSERT_GE(form->ComboBox002->ItemCount(), 1);
    form->ComboBox002->SetItemIndex(0);
    ASSERT_EQ(form->ComboBox003->ItemText(0), "現股");
    form->ComboBox003->SetItemIndex(0);
    form->Edit001->setFocus();
    form->Edit001->selectAll();
    QTest::keyClicks(form->Edit001, "3");
    form->Edit002->setFocus();
    form->Edit002->selectAll();
    QTest::keyClicks(form->Edit002, "55.5");
    const std::string text = Export(form);
    EXPECT_EQ(text,
              "[TRADECONTENTS]\r\nActivePageIndex=0\r\nAccount=\r\nBSTYPE=0\r\nStkTradeType=C\r\n"
              "StkOpenCloseV1=0\r\nCount=3\r\nPrice=55.5\r\nSymbol=\r\nMExch=1\r\nSExch=0\r\nHotKeyUse=notwork");

    TTAccountForm* next = Open(false);
    Import(next, text);
    const TPendingTradeContents& s = next->PendingState;
    EXPECT_EQ(s.PageIndex, 0);
    EXPECT_EQ(s.Side, 0);
    EXPECT_EQ(s.Quantity, 3);
    EXPECT_STREQ(s.Price, "55.5");
    EXPECT_EQ(s.StockTradeType, 'C');
    EXPECT_EQ(s.StockOpenClose, '0');
    EXPECT_STREQ(s.Symbol, "");
    EXPECT_EQ(s.MainExchange, 1);
    EXPECT_EQ(s.SubExchange, 0);
    EXPECT_FALSE(next->HotkeyHookOn());
}

TEST_F(TradePadParams, EveryTabWritesItsOwnLinesThatConfigparserReadsBack)
{
    struct TCase {
        const char* Name;
        int Tab;
        const char* PanelShowMode;
        const char* Lines; // the lines after the account's
    };
    const std::string tail = "Symbol=\r\nMExch=1\r\nSExch=0\r\nHotKeyUse=notwork";
    const TCase cases[] = {
        {"stock", 0, "0", "BSTYPE=0\r\nStkTradeType=C\r\nStkOpenCloseV1=0\r\nCount=2\r\nPrice=18.45\r\n"},
        {"emerging", 1, "0", ""},
        {"futuresA", 2, "0",
         "BSTYPE=0\r\nFutCombineOrd= \r\nOrdType=9\r\nFutOrdCondition=R\r\nCount=2\r\nPrice=17000\r\n"},
        // Layout B with no contract chosen: nothing resolves, the text ends after the account.
        {"futuresB", 2, "1", nullptr},
        // The options tab without a strike writes only its mode.
        {"options", 3, "0", "OptionType=0\r\n"},
        // The foreign futures tab without a contract ends after the account.
        {"foreign", 4, "0", nullptr},
        {"foreignoptions", 5, "0", ""},
        {"oddlot", 6, "0", "BSTYPE=0\r\nStkTradeType=C\r\nStkOpenCloseV1=0\r\nCount=2\r\nPrice=18.45\r\n"},
    };
    std::vector<std::string> read; // "file|key=value" as configparser reads each file
    std::vector<std::string> expected;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Store("VenderProperty", "FutPanelShowMode", c.PanelShowMode);
        TTAccountForm* form = Open(false);
        form->ComboBox1->AddItem("9A95-1111111 王小明");
        form->ComboBox1->SetItemIndex(0);
        form->Edit001->SetText("2");
        form->Edit002->SetText("18.45");
        form->FutQtyEdit->SetText("2");
        form->FutPriceEdit->SetText("17000");
        ShowTab(form, c.Tab);
        const std::string head =
            "[TRADECONTENTS]\r\nActivePageIndex=" + std::to_string(c.Tab) + "\r\nAccount=9A95-1111111 王小明";
        const std::string want = c.Lines ? head + "\r\n" + c.Lines + tail : head;
        const std::string text = Export(form);
        EXPECT_EQ(text, want);

        const std::string file = std::string("tradecontents-") + c.Name + ".ini";
        std::ofstream(Root.Path() + file, std::ios::binary) << text;
        for (const auto& [key, value] : plat::test::PythonIni(Root.Path() + file).ItemsOf("TRADECONTENTS"))
            read.push_back(file + "|" + key + "=" + value);
        // What configparser gives: every line of the text as key and value, blanks trimmed.
        TStringList lines;
        lines.SetText(want);
        for (int i = 1; i < lines.Count(); ++i) {
            std::string line = lines.Get(i);
            const std::size_t eq = line.find('=');
            std::string value = line.substr(eq + 1);
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            expected.push_back(file + "|" + line.substr(0, eq) + "=" + value);
        }
    }
    EXPECT_EQ(read, expected);
}

TEST_F(TradePadParams, ImportReadsKeysWithoutRegardToCaseAndFillsTheirDefaults)
{
    TTAccountForm* form = Open(false);
    // The complex options tab: its second side under the key the export spells "BSTYPE2".
    Import(form,
           "[TradeContents]\r\nACTIVEPAGEINDEX=3\r\nOptionType=1\r\nBSTYPE=0\r\nBSTYPE2=1\r\n"
           "Symbol2=TXO10000C4\r\nRegulator=1\r\nOptOpenClose=0\r\nFordt=R\r\nOptCombineOrd=2\r\n"
           "OptionStrategy=14");
    const TPendingTradeContents& s = form->PendingState;
    EXPECT_EQ(s.PageIndex, 3);
    EXPECT_EQ(s.OptionType, 1);
    EXPECT_EQ(s.Side2, 1);
    EXPECT_STREQ(s.Symbol2, "TXO10000C4");
    EXPECT_EQ(s.Regulator, 1);
    EXPECT_EQ(s.OrderType, '0');
    EXPECT_EQ(s.Condition, 'R');
    EXPECT_EQ(s.OptCombine, '2');
    EXPECT_EQ(s.OptionStrategy, 14);
    // Missing exchange codes: main 1, sub -1; a missing quantity 1 and an empty price "0".
    EXPECT_EQ(s.MainExchange, 1);
    EXPECT_EQ(s.SubExchange, -1);
    EXPECT_EQ(s.Quantity, 1);
    EXPECT_STREQ(s.Price, "0");

    // Lines without "=", unknown keys and non-numbers read as their defaults.
    Import(form,
           "[TRADECONTENTS]\r\nActivePageIndex=two\r\nno equals sign here\r\nBSTYPE=sell\r\n"
           "Count=3 lots\r\nWhatever=1\r\nSExch=4");
    EXPECT_EQ(s.PageIndex, -1);
    EXPECT_EQ(s.Side, 0);
    EXPECT_EQ(s.Quantity, 1);
    EXPECT_EQ(s.SubExchange, 4);

    // The foreign options tab forgets its symbol; a stream without the section reads defaults.
    Import(form, "[TRADECONTENTS]\r\nActivePageIndex=5\r\nSymbol=CL2403");
    EXPECT_STREQ(s.Symbol, "");
    Import(form, "[OTHER]\r\nActivePageIndex=2");
    EXPECT_EQ(s.PageIndex, -1);
}

TEST_F(TradePadParams, AnEmptyStreamLeavesThePendingStateAsItWas)
{
    TTAccountForm* form = Open(false);
    Import(form, "[TRADECONTENTS]\r\nActivePageIndex=2\r\nAccount=A1\r\nOrdType=1");
    const TPendingTradeContents before = form->PendingState;
    Import(form, "");
    form->ImportParam(nullptr);
    EXPECT_EQ(std::memcmp(&before, &form->PendingState, sizeof before), 0);
    EXPECT_EQ(form->PendingState.PageIndex, 2);
    EXPECT_EQ(form->PendingState.OrderType, '1');
}

TEST_F(TradePadParams, ALegacyCodePage950StreamReadsAsItsUtf8Twin)
{
    const std::string utf8 = "[TRADECONTENTS]\r\nActivePageIndex=0\r\nAccount=9A95-1111111 王小明\r\nPrice=漲停";
    TTAccountForm* form = Open(false);
    Import(form, plat::Utf8ToCp950(utf8));
    const TPendingTradeContents legacy = form->PendingState;
    Import(form, utf8);
    EXPECT_EQ(std::memcmp(&legacy, &form->PendingState, sizeof legacy), 0);
    EXPECT_STREQ(legacy.Account, "9A95-1111111 王小明");
    EXPECT_STREQ(legacy.Price, "漲停");
}

TEST_F(TradePadParams, OverlongTextsAreCutOnACharacterInsideTheirFields)
{
    TTAccountForm* form = Open(false);
    std::string account;
    for (int i = 0; i < 100; ++i)
        account += "帳"; // three bytes each
    const std::string symbol(40, 'S');
    std::string price = "1";
    for (int i = 0; i < 10; ++i)
        price += "漲";
    Import(form,
           "[TRADECONTENTS]\r\nActivePageIndex=4\r\nAccount=" + account + "\r\nMExch=7\r\nSExch=8\r\nSymbol=" + symbol +
               "\r\nPrice=" + price + "\r\nTouchPrice=" + price + "\r\nDenominatorPrice=" + symbol +
               "\r\nTouchPriceDenominator=" + symbol + "\r\nOrdType=新\r\nFordt=I");
    const TPendingTradeContents& s = form->PendingState;
    // 259 bytes of room: 86 whole characters; the exchange codes behind the field are whole.
    EXPECT_EQ(std::strlen(s.Account), 258u);
    EXPECT_EQ(std::string(s.Account), account.substr(0, 258));
    EXPECT_EQ(s.MainExchange, 7);
    EXPECT_EQ(s.SubExchange, 8);
    EXPECT_EQ(std::string(s.Symbol), symbol.substr(0, 31));
    EXPECT_EQ(std::string(s.Price), price.substr(0, 19));
    EXPECT_EQ(std::string(s.StopPrice), price.substr(0, 19));
    EXPECT_EQ(std::string(s.PriceDenominator), symbol.substr(0, 19));
    EXPECT_EQ(std::string(s.StopPriceDenominator), symbol.substr(0, 19));
    // A code whose first character is no single byte reads as none.
    EXPECT_EQ(s.OrderType, 0);
    EXPECT_EQ(s.Condition, 'I');

    // A zero byte inside a value ends the text: nothing of it stays behind the terminator.
    Import(form, std::string("[TRADECONTENTS]\r\nActivePageIndex=0\r\nAccount=AB\0CD\r\nSymbol=2330", 62));
    EXPECT_STREQ(s.Account, "AB");
    EXPECT_EQ(std::string(s.Account, sizeof s.Account), std::string("AB") + std::string(sizeof s.Account - 2, '\0'));
    EXPECT_STREQ(s.Symbol, "2330");
}

TEST_F(TradePadParams, OnlyAFormOfAFrameTurnsItsKeyHookOnAndOff)
{
    // No frame owns the form: "use" and "notwork" ask nothing of the host.
    TTAccountForm* alone = Open(false);
    Import(alone, "[TRADECONTENTS]\r\nHotKeyUse=use");
    Import(alone, "[TRADECONTENTS]\r\nHotKeyUse=notwork");
    EXPECT_TRUE(HotkeyNotices.empty());
    EXPECT_FALSE(alone->HotkeyHookOn());

    // A form of the frame "Vantoro_1": on once, then off once.
    TForm* frame = CreateForm<TForm>(nullptr);
    frame->SetName("Vantoro_1");
    auto* form = CreateForm<TTAccountForm>(frame);
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=use");
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=use");
    EXPECT_TRUE(form->HotkeyHookOn());
    EXPECT_NE(Export(form).find("\r\nHotKeyUse=use"), std::string::npos);
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=off");
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=notwork");
    EXPECT_FALSE(form->HotkeyHookOn());
    EXPECT_EQ(HotkeyNotices, (std::vector<std::string>{"open", "close"}));
    HotkeyNotices.clear();
    frame->Free();
    // The form went with its frame and let go of the hook on its way.
    ASSERT_FALSE(HotkeyNotices.empty());
    for (const std::string& notice : HotkeyNotices)
        EXPECT_EQ(notice, "close");
}

} // namespace

} // namespace params_test
