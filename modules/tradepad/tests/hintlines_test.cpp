// The stock panel's hint lines against the loopback order server's risk-control hints (served
// with the stock's download), and the foreign futures order-type box.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderformtexts.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/records/ticketrequests.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/foreigntabs.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace hintlines_test {

namespace {

// The index is that of the page: 0 and 6 are stock tabs, 2 futures, 3 options, 4 foreign futures
// and 5 foreign options. A test that needs the page-change handler calls it itself after this.
void ShowTab(TTAccountForm* form, int tab)
{
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
}

// Finds the code by selecting row after row and reading back the selected code, so a match is left
// selected. Without a match, or with an empty list, it fails the test, but FAIL returns from this
// function only; callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void SelectMethod(TComboBox* methods, const char* code)
{
    for (int i = 0; i < methods->ItemCount(); ++i) {
        methods->SetItemIndex(i);
        if (orderpanels::SelectedListCode(methods, false) == code)
            return;
    }
    FAIL() << "no method " << code;
}

// A text of n bytes of code page 950: one ASCII letter, then double-byte characters.
std::string Hint(char letter, int doubleBytes)
{
    // The size is 1 + 2 * doubleBytes, so Hint('a', 49) has 99 bytes. The odd first byte puts the
    // double-byte characters on odd offsets within the hint.
    std::string text(1, letter);
    for (int i = 0; i < doubleBytes; ++i)
        text += "台";
    // The literal is UTF-8 with three bytes to the character; only after the conversion does it
    // have the two bytes the size sums count on.
    return plat::Utf8ToCp950(text);
}

// The hints go from the served download into the symbol's data, the test puts that symbol's
// address in the tag of ComboBox004, and the StockHints methods write the line into a label whose
// caption is checked. A test must therefore serve its hints before it looks up the symbol.
class TradePadHintLines : public padtest::OrderPadHost {
protected:
    std::string MoreTextLines() const override
    {
        // The first pattern takes the three cash hints. The second has four places for margin and
        // short hints, and its S13 place receives the first and third short hints joined. The
        // single words are the labels of the quote line.
        return "20036=%s|%s|%s\n20037=M1[%s]S13[%s]M2[%s]S2[%s]\n30201=買\n30202=賣\n30203=成\n30204=時\n161=漲\n";
    }

    // 2330 with the hints of every method; 2317 with only blanks in its first cash hint.
    void ServeHints(const std::vector<std::pair<int, std::string>>& hints)
    {
        // Field 13 holds the symbol's code and 53 its name, which is converted to code page 950
        // here. The hints are appended as they come, so a caller with non-ASCII text must pass it
        // already converted, as Hint does.
        Pairs stock{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}};
        for (const auto& hint : hints)
            stock.push_back(hint);
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {stock}));
    }

    TTAccountForm* OpenStock()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        ShowTab(form, 0);
        // RiskLabel decides which label the detailed line goes to; a test of the bottom bar sets
        // it again after this call.
        form->RiskLabel = form->LabelRiskControlA;
        return form;
    }
};

TEST_F(TradePadHintLines, WithoutASymbolTheLineIsEmptyOnTheStockTabsAndHiddenElsewhere)
{
    TTAccountForm* form = OpenStock();
    // A zero tag means that no symbol is chosen.
    form->ComboBox004->SetTag(0);
    // A stale caption on a hidden label, so that the first pass proves both that the text is
    // cleared and that the label is shown again.
    form->LabelRiskControlA->SetCaption("old");
    form->LabelRiskControlA->SetVisible(false);
    for (int tab : {0, 6}) {
        ShowTab(form, tab);
        // Reset on both passes, so the 1 expected below must come from the call just made and not
        // from the earlier tab.
        form->LabelRiskControlA->SetTag(0);
        form->FTexts->StockHints.ShowRiskControlHint();
        EXPECT_EQ(form->LabelRiskControlA->Caption(), "");
        EXPECT_TRUE(form->LabelRiskControlA->Visible()) << tab;
        EXPECT_EQ(form->LabelRiskControlA->Tag(), 1);
    }
    // The loop left the label visible, so the check below shows that the call itself hides it on a
    // tab that is not a stock tab.
    ShowTab(form, 2);
    form->FTexts->StockHints.ShowRiskControlHint();
    EXPECT_FALSE(form->LabelRiskControlA->Visible());
}

TEST_F(TradePadHintLines, TheSimpleAndTheDetailedLinesByTradeMethod)
{
    // Fields 431 to 433 are the cash hints, 434 and 436 the margin hints, and 435, 437 and 495 the
    // short hints, with 495 as the third. The title in 430 is served too but must not turn up in
    // the lines expected below.
    ASSERT_NO_FATAL_FAILURE(ServeHints({{430, "TITLE"},
                                        {431, "cash1"},
                                        {432, "   "},
                                        {433, "cash3"},
                                        {434, "margin1"},
                                        {435, "short1"},
                                        {436, "margin2"},
                                        {437, "short2"},
                                        {495, "short3"}}));
    TTAccountForm* form = OpenStock();
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(tsmc));
    // Method "0" picks the cash pattern, while "1" and "2" share the margin and short pattern in
    // the simple line and differ only in the detailed one.
    struct Case {
        const char* method;
        const char* simple;
        const char* detailed;
    };
    // The detailed line leaves out the second margin hint and a hint of blanks with its separator.
    for (const Case& c : {Case{"0", "cash1|   |cash3", "cash1  cash3"},
                          Case{"1", "M1[margin1]S13[short1short3]M2[margin2]S2[short2]", "margin1  "},
                          Case{"2", "M1[margin1]S13[short1short3]M2[margin2]S2[short2]", "short1  "}}) {
        SCOPED_TRACE(c.method);
        ASSERT_NO_FATAL_FAILURE(SelectMethod(form->ComboBox003, c.method));
        form->FTexts->StockHints.ShowRiskControlHint();
        EXPECT_EQ(form->LabelRiskControlA->Caption(), c.simple);
        // Writes to the same label as the simple line and replaces its whole caption, so each
        // caption has to be checked before the next call.
        form->FTexts->StockHints.ShowRiskControlDetail();
        // Two blanks follow a hint that has another place after it. For cash, "cash1" and its
        // blanks stay, the hint of blanks goes together with its own separator, and "cash3" ends
        // the line: "cash1  cash3". For margin the separator stays though nothing follows it,
        // hence the trailing blanks in "margin1  ".
        EXPECT_EQ(form->LabelRiskControlA->Caption(), c.detailed);
    }
    ASSERT_NO_FATAL_FAILURE(SelectMethod(form->ComboBox003, "1"));
    form->FTexts->StockHints.ShowRiskControlHint();
    form->FTexts->StockHints.ShowReferencePriceLine(nullptr);
    form->Show();
    // Saves a picture of the panel beside the test program for a look by eye; the test itself
    // checks only that it could be written.
    ASSERT_TRUE(form->PanelStock->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-risk-line.png"));
    // A symbol without a hint record leaves the label as it was.
    records::SymbolRecord other{};
    // This key is filled in by hand and was never part of the download, which is why no hints
    // exist for it.
    other.Key.exc = 1;
    std::strcpy(other.Key.sno, "9999");
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(&other));
    form->LabelRiskControlA->SetCaption("kept");
    form->FTexts->StockHints.ShowRiskControlHint();
    EXPECT_EQ(form->LabelRiskControlA->Caption(), "kept");
}

TEST_F(TradePadHintLines, LongCashHintsAreCutAtTheLinesSizeOnACharacterBoundary)
{
    // 99 + 1 + 99 + 1 + 100 bytes pass 259, and the double-byte character at byte 258 would be
    // split by a plain cut.
    ASSERT_NO_FATAL_FAILURE(ServeHints({{431, Hint('a', 49)}, {432, Hint('b', 49)}, {433, "c" + Hint('c', 49)}}));
    TTAccountForm* form = OpenStock();
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    ASSERT_NO_FATAL_FAILURE(SelectMethod(form->ComboBox003, "0"));
    form->FTexts->StockHints.ShowRiskControlHint();
    const std::string shown = plat::Utf8ToCp950(form->LabelRiskControlA->Caption());
    // Of the 259 bytes that fit, the last would be the first half of a character, so that byte is
    // given up.
    EXPECT_EQ(shown.size(), 258u);
    // Half a character would not survive the way to code page 950 and back, so equal texts mean
    // the caption ends on a whole one.
    EXPECT_EQ(plat::Cp950ToUtf8(shown), form->LabelRiskControlA->Caption());
    // 99 bytes of the first hint, the separator and the first letter of the second: the cut must
    // take from the end and leave the start alone.
    EXPECT_EQ(shown.substr(0, 101), Hint('a', 49) + "|" + "b");
}

TEST_F(TradePadHintLines, TheBottomBarsLineStartsWithTheTitleForAClerkOnly)
{
    ASSERT_NO_FATAL_FAILURE(ServeHints({{430, "TITLE"}, {431, "cash1"}}));
    TTAccountForm* form = OpenStock();
    // Sends the detailed line to the bottom bar's label instead of the one OpenStock chose.
    form->RiskLabel = form->LabelRiskControlB;
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    ASSERT_NO_FATAL_FAILURE(SelectMethod(form->ComboBox003, "0"));
    // The customer log-in of the fixture is no clerk.
    form->FTexts->StockHints.ShowRiskControlDetail();
    // The title was served with the cash hint, so its absence is due to the log-in and not to
    // missing data. The two blanks are the separator after the first cash hint.
    EXPECT_EQ(form->LabelRiskControlB->Caption(), "cash1  ");
}

TEST_F(TradePadHintLines, TheQuoteLineWithoutAQuoteShowsItsPlaceholders)
{
    TTAccountForm* form = OpenStock();
    form->FTexts->StockHints.ShowReferencePriceLine(nullptr);
    // Each word from the fixture's texts is followed by "--", except the time, which has
    // "--:--:--" in its place.
    EXPECT_EQ(form->LabelReferencePrice->Caption(), "買--賣--成--時--:--:--漲--");
    records::SymbolRecord futures{};
    // A symbol of another exchange must give the same placeholders as no symbol at all.
    futures.Key.exc = 2;
    form->FTexts->StockHints.ShowReferencePriceLine(&futures);
    EXPECT_EQ(form->LabelReferencePrice->Caption(), "買--賣--成--時--:--:--漲--");
}

// The tab's list holds bare pointers into records_, so the fixture must keep that vector alive and
// unmoved for as long as the handler may read the list. The position in the vector has to match
// the row in the box, because the handler is given only the box.
class TradePadForeignOrderType : public padtest::OrderPadHost {
protected:
    // The trust types in the box's order: FAK, FOK, MIT (needs a touch price), MTL, ROD, SLO.
    void SetTypes(TTAccountForm* form, const char* marketFlag)
    {
        // The record's flags are writable char pointers, so literals won't do. The arrays are
        // static because the records keep pointing at them after this method returns.
        static char yes[] = "Y", no[] = "N", none[] = "";
        // Brought to its full size before the first address is taken; growing it inside the loop
        // could move the records and leave the list with dangling pointers.
        records_.assign(6, records::TTrustTypeData{});
        form->FForeignFuturesTab->ForeignOrderTypes = std::make_unique<TItemList>();
        for (std::size_t i = 0; i < records_.size(); ++i) {
            // Stores the caller's pointer, not a copy, so the text has to outlive the records; the
            // test passes static arrays.
            records_[i].MktFlag = const_cast<char*>(marketFlag);
            // "Y" on row 2 brings up the touch price, "N" on row 5 the stop box, and an empty flag
            // neither of them.
            records_[i].StpFlag = i == 2 ? yes : (i == 5 ? no : none);
            form->FForeignFuturesTab->ForeignOrderTypes->push_back(&records_[i]);
        }
    }
    std::vector<records::TTrustTypeData> records_;
};

TEST_F(TradePadForeignOrderType, TheTypeDecidesTheOptionalInputs)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    ShowTab(form, 4);
    TComboBox* types = form->ComboBox304;
    // The design's six types, as a product without trust-type records of its own would list them.
    types->Clear();
    for (const char* type : {"FAK 成交後取消原委託單", "FOK 成交否則取消", "MIT 觸價轉市價", "MTL 最佳委託價",
                             "ROD 當日有效", "SLO 停損限價"})
        types->AddItem(type);
    // Without the product's trust types the touch price hides and the market button stays.
    form->BtnOrderFast->SetVisible(false);
    types->SetItemIndex(2);
    // The tests call the handler themselves after setting the index and do not rely on the
    // assignment to run it.
    form->FForeignFuturesTab->ComboBox304Change(types);
    EXPECT_FALSE(form->Edit304->Visible());
    EXPECT_FALSE(form->Label15->Visible());
    EXPECT_FALSE(form->BtnOrderFast->Visible());

    static char market[] = "Y", noMarket[] = "N";
    // From here on the market flag is "Y", which must bring back the button hidden above.
    SetTypes(form, market);
    struct Case {
        int row;
        bool stopCombo, touch, refPrice;
    };
    // The order of the rows matters, since each one starts from the state the one before left. Row
    // 5 follows row 3 and must enable the reference price button again; row 4 comes last and must
    // hide the stop box that row 5 showed.
    for (const Case& c : {Case{0, false, false, true}, Case{2, false, true, true}, Case{3, false, false, false},
                          Case{5, true, false, true}, Case{4, false, false, true}}) {
        SCOPED_TRACE(c.row);
        types->SetItemIndex(c.row);
        form->FForeignFuturesTab->ComboBox304Change(types);
        EXPECT_EQ(form->ComboBox305->Visible(), c.stopCombo);
        EXPECT_EQ(form->Edit304->Visible(), c.touch);
        EXPECT_EQ(form->Label15->Visible(), c.touch);
        EXPECT_EQ(form->SBtnRefPriceI301->Enabled(), c.refPrice);
        EXPECT_TRUE(form->BtnOrderFast->Visible());
    }
    // The loop ended on row 4, so the stop type is chosen again for the picture and the checks
    // after it.
    types->SetItemIndex(5);
    form->FForeignFuturesTab->ComboBox304Change(types);
    form->Show();
    ASSERT_TRUE(form->PanelIntFut->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-foreign-slo.png"));
    SetTypes(form, noMarket);
    form->FForeignFuturesTab->ComboBox304Change(types);
    EXPECT_FALSE(form->BtnOrderFast->Visible());
    // The foreign options tab keeps its market button whatever the type says.
    ShowTab(form, 5);
    // The market flag is still "N", so a handler that applied the foreign futures rule on this tab
    // would hide the button.
    form->BtnOrderFast->SetVisible(true);
    form->FForeignFuturesTab->ComboBox304Change(types);
    EXPECT_TRUE(form->BtnOrderFast->Visible());

    // A typed letter picks no order type on line and picks as usual off line.
    types->Clear();
    types->AddItem("ROD");
    types->AddItem("IOC");
    types->SetItemIndex(0);
    const auto typeLetter = [types] {
        // The event is sent straight to the box and handled before sendEvent returns, so the index
        // can be checked on the next line.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, QStringLiteral("I"));
        QCoreApplication::sendEvent(types, &press);
    };
    typeLetter();
    EXPECT_EQ(types->ItemIndex(), 0);
    // The on-line test is a function pointer shared by the whole program. It is saved here and put
    // back before the next check, so that a failing check cannot leave the other tests off line.
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    typeLetter();
    brokerlink::OnLine = online;
    EXPECT_EQ(types->ItemIndex(), 1);
}

// What the form handed the order tickets library's table and pick-up entries.
struct TTableCall {
    int tables = 0;
    int pickUps = 0;
    // Holds a copy of the request, so its members can be read after the call that passed it has
    // ended.
    records::TPriceTableRequest request{};
    records::SymbolRecord* pickUpSymbol = nullptr;
    // Starts at -1, a value the test does not expect, so a centre of 0 proves that the pick-up
    // entry was really called with it.
    double centre = -1;
};
// Lives outside the fixture because the recording entries are plain function pointers: their
// lambdas can capture nothing and so cannot reach a fixture member.
TTableCall Calls;

// Replaces two entries of the tickets library with recorders. A test must call EnsureTicketKit
// first and Record after it, since binding the library sets these same pointers and would
// overwrite the recorders.
class TradePadPriceTable : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        Calls = TTableCall{};
        table_ = ticketkit::CreatePriceTable;
        ref_ = ticketkit::CreatePriceRef;
    }
    void TearDown() override
    {
        // The real entries go back before the base class tears down, so nothing that runs there or
        // in a later test reaches the recorders.
        ticketkit::CreatePriceTable = table_;
        ticketkit::CreatePriceRef = ref_;
        OrderPadHost::TearDown();
    }
    // Set after the form bound the library, so the form's calls come here.
    static void Record()
    {
        ticketkit::CreatePriceTable = [](TComponent*, records::TPriceTableRequest* request) {
            ++Calls.tables;
            Calls.request = *request;
            return true;
        };
        ticketkit::CreatePriceRef = [](TComponent*, TCustomEdit*, TCustomEdit*, records::SymbolRecord* symbol,
                                       double centre) {
            ++Calls.pickUps;
            Calls.pickUpSymbol = symbol;
            Calls.centre = centre;
            return true;
        };
    }
    decltype(ticketkit::CreatePriceTable) table_ = nullptr;
    decltype(ticketkit::CreatePriceRef) ref_ = nullptr;
};

// Works like SelectMethod, with the match left selected and the failure stopping only this
// function, but takes a one-character session code.
void SelectSession(TComboBox* sessions, char code)
{
    for (int i = 0; i < sessions->ItemCount(); ++i) {
        sessions->SetItemIndex(i);
        if (orderpanels::SelectedListCode(sessions, false) == std::string(1, code))
            return;
    }
    FAIL() << "no session " << code;
}

TEST_F(TradePadPriceTable, TheStockPanelsTableAndPickUp)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    ShowTab(form, 0);
    form->EnsureTicketKit();
    Record();
    form->ComboBox004->SetText("2330");
    // Side 1 has to reach the library as the letter 'S'.
    form->FStockTab->Side = 1;
    ASSERT_NO_FATAL_FAILURE(SelectSession(form->ComboBox002, 'C'));
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->SpeedButton2);
    ASSERT_EQ(Calls.tables, 1);
    EXPECT_EQ(Calls.request.OrderSymbol, OrderSymbol(1, "2330"));
    EXPECT_EQ(Calls.request.Side, 'S');
    EXPECT_EQ(Calls.request.PriceEdit, reinterpret_cast<TCustomEdit*>(form->Edit002));
    EXPECT_EQ(Calls.request.Owner, form);
    EXPECT_EQ(Calls.request.Compound, 0);
    // The Up arrow over a market word opens the pick-up list around the last price (none here),
    // and a "--" left behind is cleared.
    form->Edit002->SetText("市價");
    form->FSymbolResolver->ShowPriceTable(0, true, true);
    ASSERT_EQ(Calls.pickUps, 1);
    EXPECT_EQ(Calls.pickUpSymbol, OrderSymbol(1, "2330"));
    // There is no last price, so the list opens around 0.
    EXPECT_EQ(Calls.centre, 0);
    form->Edit002->SetText("--");
    form->FSymbolResolver->ShowPriceTable(0, true, true);
    EXPECT_EQ(form->Edit002->Text(), "");
    // The fixed-price session has no table; off line nothing opens.
    Calls = TTableCall{};
    // The "F" session is checked only if the box offers it; a list without it skips this part and
    // does not fail the test.
    if (form->ComboBox002->ItemCount() > 1) {
        for (int i = 0; i < form->ComboBox002->ItemCount(); ++i) {
            form->ComboBox002->SetItemIndex(i);
            if (orderpanels::SelectedListCode(form->ComboBox002, false) == "F")
                break;
        }
        if (orderpanels::SelectedListCode(form->ComboBox002, false) == "F") {
            form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->SpeedButton2);
            EXPECT_EQ(Calls.tables, 0);
        }
    }
    // Goes back to the session that did open a table above, so that a count of 0 can only be due
    // to being off line.
    ASSERT_NO_FATAL_FAILURE(SelectSession(form->ComboBox002, 'C'));
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->SpeedButton2);
    brokerlink::OnLine = online;
    EXPECT_EQ(Calls.tables, 0);
}

// The futures, option and international option kinds, and the kind that shows nothing.
TEST_F(TradePadPriceTable, TheDerivativeKindsTakeTheirPanelsSymbolAndEdit)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->EnsureTicketKit();
    Record();
    ShowTab(form, 2);
    // Run by hand so that the form takes over the futures tab before a symbol is entered.
    form->FTabPages->PageControl1Change(form->PageControl1);
    // Answers any message box with OK, so a question on the way cannot stop the test.
    plat::test::MessageBoxRecorder boxes(IDOK);
    form->ComboBox102->SetText("TXFH4");
    // Leaving the box is the step that turns the typed code into a symbol; the table then takes
    // that symbol.
    form->FFuturesTab->ComboBox102Exit(form->ComboBox102);
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->SBtnRefPriceFA);
    ASSERT_EQ(Calls.tables, 1);
    EXPECT_EQ(Calls.request.OrderSymbol, OrderSymbol(2, "TXFH4"));
    EXPECT_EQ(Calls.request.PriceEdit, reinterpret_cast<TCustomEdit*>(form->FutPriceEdit));
    // No side was chosen on the futures panel, so the request carries 0 and not a letter.
    EXPECT_EQ(Calls.request.Side, 0);
    EXPECT_EQ(Calls.request.Compound, 0);
    EXPECT_EQ(Calls.request.NumeratorEdit, nullptr);
    EXPECT_EQ(Calls.request.Owner, form);

    ShowTab(form, 3);
    form->RadioButtonSimple->SetChecked(true);
    form->ComboBox200->SetItemIndex(form->ComboBox200->IndexOf("台指選"));
    // Product, month and strike are chosen in this order, with the handler called after the first
    // two, before the next box is searched for its entry.
    form->FOptionTab->ComboBox200Change(form->ComboBox200);
    form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202403"));
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("18000"));
    form->FOptionTab->Side = 0;
    // Kinds 2 and 5 alike in the simple mode: the simple panel's call and its price edit.
    for (TComponent* sender :
         {static_cast<TComponent*>(form->SBtnRefPriceO), static_cast<TComponent*>(form->Edit502)}) {
        // Cleared on each pass, so the count of 1 belongs to this sender alone.
        Calls = TTableCall{};
        form->FSymbolResolver->PriceTables.SBtnRefPriceClick(sender);
        ASSERT_EQ(Calls.tables, 1);
        // Put together from the choices above: TXO, strike 18000, then C for a March call and 4
        // for the year 2024.
        EXPECT_EQ(Calls.request.OrderSymbol, OrderSymbol(2, "TXO18000C4"));
        EXPECT_EQ(Calls.request.PriceEdit, reinterpret_cast<TCustomEdit*>(form->Edit202));
        EXPECT_EQ(Calls.request.SecondSymbol, nullptr);
    }

    // The international option's contract and its price edit.
    Calls = TTableCall{};
    form->cbx613->Clear();
    // AddItem gives the new row's index, which is selected at once. The contract comes from the
    // row's attached object, not from its text "18000".
    form->cbx613->SetItemIndex(form->cbx613->AddItem("18000", OrderSymbol(2, "TXO18000C4")));
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->spbtnRefIntOpt);
    ASSERT_EQ(Calls.tables, 1);
    EXPECT_EQ(Calls.request.OrderSymbol, OrderSymbol(2, "TXO18000C4"));
    EXPECT_EQ(Calls.request.PriceEdit, reinterpret_cast<TCustomEdit*>(form->edt602));
    // The international complex panel's button shows nothing; a null sender neither.
    Calls = TTableCall{};
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->spbtnRefIntOptComplex);
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(nullptr);
    EXPECT_EQ(Calls.tables, 0);
}

// Session states by exchange, answered for every commodity.
int DayState = 1;
// In these tests 1 stands for a trading session and 3 for a closed one. The replaced entry reads
// both values at the moment of the call, so a test can change them between checks; as they outlast
// a test, each test sets them itself.
int NightState = 1;
// Stands for the night market's record of the symbol. It stays zeroed, as the lookup has only to
// find something for exchange 12.
records::TQuoteSymbolRecord NightTwin{};

// Replaces the exchange query and the quote lookup, so that the session rule can be run through
// chosen states without a real market. Both are saved before they are replaced and restored before
// the base class tears down.
class TradePadOffSession : public padtest::OrderPadHost {
protected:
    std::string MoreTextLines() const override
    {
        // The two patterns have one place each, which the refusal fills with text 3696; 32484 is
        // the caption of the session question.
        return "20038=T20038 %s\n30210=T30210 %s\n32484=T32484\n3696=T3696\n";
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        info_ = brokerlink::OrderExchangeInfo;
        find_ = pricelink::FindSymbol;
        brokerlink::OrderExchangeInfo = [](const void* key) -> records::ExchangeInfoRecord* {
            // One static record serves every call, so an answer is overwritten by the next query
            // and must be read before another exchange is asked about.
            static records::ExchangeInfoRecord answer{};
            const auto* k = static_cast<const records::ExchangeInfoKey*>(key);
            // Exchange 12 is the night market and gets NightState; any other exchange, stocks
            // included, gets DayState.
            answer.SessionState = static_cast<std::uint8_t>(k->Exchange == 12 ? NightState : DayState);
            return &answer;
        };
        pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
            return key->exc == 12 ? &NightTwin : nullptr;
        };
    }
    void TearDown() override
    {
        brokerlink::OrderExchangeInfo = info_;
        pricelink::FindSymbol = find_;
        OrderPadHost::TearDown();
    }
    // The sub-exchange tells the products apart: the tests pass 0 for a stock, 2 for a single
    // contract and 5 for a time spread.
    static records::TQuoteSymbolRecord Quote(std::uint16_t exchange, std::uint16_t subExchange)
    {
        records::TQuoteSymbolRecord quote{};
        quote.Key.exc = exchange;
        quote.Key.sexc = subExchange;
        std::strcpy(quote.Key.sno, "TXFH4");
        return quote;
    }
    decltype(brokerlink::OrderExchangeInfo) info_ = nullptr;
    decltype(pricelink::FindSymbol) find_ = nullptr;
};

TEST_F(TradePadOffSession, APriceOutsideTheTradingSessionIsAskedAbout)
{
    TTAccountForm* form = Open(true);
    using plat::test::MessageBoxRecorder;
    // Cancel is the answer to every question in this test, so a price that was asked about must
    // also be refused.
    MessageBoxRecorder boxes(IDCANCEL);
    struct Case {
        std::uint16_t exchange;
        int day, night;
        bool asked;
    };
    // A day quote while only the night market trades, a night quote while the night market is
    // closed; both closed, or a stock, never ask.
    for (const Case& c : {Case{2, 3, 1, true}, Case{2, 3, 3, false}, Case{12, 1, 3, true}, Case{1, 3, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.exchange) + "/" + std::to_string(c.day) + "/" + std::to_string(c.night));
        DayState = c.day;
        NightState = c.night;
        // The recorder serves all the cases, so without this the count would add up across them.
        boxes.Clear();
        records::TQuoteSymbolRecord quote = Quote(c.exchange, c.exchange == 1 ? 0 : 2);
        const bool passed = form->FSymbolResolver->ConfirmOffSessionPrice(&quote);
        EXPECT_EQ(boxes.Count(), c.asked ? 1 : 0);
        // With Cancel as the answer, passing means that no question came up. For {2, 3, 1} the day
        // market is closed and the night market trades, so one box appears and the result is
        // false; for {2, 3, 3} both are closed, no box appears and it passes.
        EXPECT_EQ(passed, !c.asked);
        if (c.asked) {
            EXPECT_EQ(boxes.Last().text,
                      "您點選的價格非現行交易時段，是否繼續下單委託？\r\n\r\n按\"確定\"繼續下單，按\"取消\"重新委託。");
            EXPECT_EQ(boxes.Last().caption, "T32484");
        }
    }
    // Cancel on a picked symbol changes nothing.
    DayState = 3;
    NightState = 1;
    records::TQuoteSymbolRecord quote = Quote(2, 2);
    const int tab = form->ActivePageNumber();
    // The states are those of the first case, so the question comes up, and its Cancel must leave
    // the form on the tab it was on.
    form->FSymbolResolver->TakeQuoteSymbol(&quote);
    EXPECT_EQ(form->ActivePageNumber(), tab);
}

TEST_F(TradePadOffSession, ATimeSpreadTheStrategyBoxDoesNotOfferIsRefused)
{
    TTAccountForm* form = Open(true);
    // Static because the boxes are given its address as the item's object and outlive this
    // function's locals.
    static TCodeRow single{" ", "一般單式"};
    for (TComboBox* box : {form->ComboBox105, form->ComboBox105B}) {
        box->Clear();
        box->AddItem("一般單式", &single);
    }
    // Both markets trade, so the session question cannot come up and a box can only be about the
    // strategy.
    DayState = NightState = 1;
    plat::test::MessageBoxRecorder boxes;
    // The control for the refusal below: with the same boxes and states a single contract passes
    // without a message.
    records::TQuoteSymbolRecord single2 = Quote(2, 2);
    EXPECT_TRUE(form->FSymbolResolver->ConfirmOffSessionPrice(&single2));
    EXPECT_EQ(boxes.Count(), 0);
    records::TQuoteSymbolRecord spread = Quote(2, 5);
    EXPECT_FALSE(form->FSymbolResolver->ConfirmOffSessionPrice(&spread));
    ASSERT_EQ(boxes.Count(), 1);
    // The fixture's futures account may trade the market.
    EXPECT_TRUE(boxes.Last().text == "T20038 T3696" || boxes.Last().text == "T30210 T3696") << boxes.Last().text;
    EXPECT_EQ(boxes.Last().caption, "T30211");
}

} // namespace

} // namespace hintlines_test
