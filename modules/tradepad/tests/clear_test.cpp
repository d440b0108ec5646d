// The clears of the active panel, after an order and by the clear button, by the masks of the
// order set-up that BookKeep reads; and the stock hint lines with the risk data the loopback
// order server sends: the notes, the risk-alarm question and its answers.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace clear_test {

namespace {

using plat::test::MessageBoxRecorder;

// The page is made visible first, since the account's own tabs may have hidden it. The number is
// the page index, not an account kind.
void ShowTab(TTAccountForm* form, int tab)
{
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
}

// Compares only the first character of the row's code, so codes that share it cannot be told
// apart. FAIL leaves just this function, hence the ASSERT_NO_FATAL_FAILURE around the calls that
// must stop the test.
void SelectRow(TComboBox* combo, char code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && row->Code[0] == code) {
            combo->SetItemIndex(i);
            return;
        }
    }
    FAIL() << "no row " << code;
}

// The order form over the order link, with the clear masks of the set-up the test names.
class TradePadClear : public padtest::OrderPadHost {
protected:
    // The [ClearAfterOrder] and [ClearButton] lines of the item file.
    virtual std::string ClearItems() const
    {
        // Masks are sums of bits: 7 is 1 + 2 + 4, and 6 is 2 + 4. 256 stands for every field of
        // the panel. A panel without a line, such as INTFUT here, has nothing to clear.
        return "[ClearAfterOrder]\nSTOCK=7\nFUTURE=256\nOPTION=256\n"
               "[ClearButton]\nSTOCK=33\nFUTURE=256\nOPTION=6\n";
    }

    void BeforeOrderLink() override
    {
        // The set-up reads items 8 and 14 by their place in the list: every item up to 14 is listed.
        std::string list;
        // Counting from 0, ClearAfterOrder has place 8 and ClearButton place 14. Inserting,
        // removing or reordering a key would move them and the masks would no longer be found.
        for (const char* key : {"DefLot", "MaxLot", "DefPrc", "BestBA", "NoEntrustPrompt", "NoDelOrdPrompt",
                                "BSConvert", "BatchChip", "ClearAfterOrder", "DeleteAllWithoutConfirm", "MaxAmount",
                                "ExchWarn", "HighlightSpecificPrice", "AddSubOrder", "ClearButton"}) {
            const std::string name = key;
            // Only the default quantity and the two clears are switched on, so the other items
            // cannot influence the panels.
            const bool on = name == "DefLot" || name == "ClearAfterOrder" || name == "ClearButton";
            list += "[" + name + "]\nSectType=1\nEnabled=" + (on ? "1" : "0") + "\n";
        }
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list);
        // The default quantities explain the later numbers: T=3 gives the futures panel 3, O=2
        // gives the option panel 2, and 0 for C and F leaves the stock quantity empty.
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini",
                   "[DefLot]\nC=0\nF=0\nD=0\nT=3\nO=2\nS=4\n" + ClearItems());
    }

    std::vector<int> MoreTexts() const override { return {30722, 30723, 171, 34248, 34249, 30237, 161}; }
    // The alarm question is a format: its message replaces %s, so the box shows it inside Q[...].
    // The other four are the words of the reference-price line.
    std::string MoreTextLines() const override { return "20041=Q[%s]\n30201=買\n30202=賣\n30203=成\n30204=時\n"; }

    TTAccountForm* OpenPad()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        // The clear masks are read through BookKeep, so it has to exist before a test clears
        // anything.
        form->EnsureBookKeep();
        return form;
    }

    // Both flags may be up only while a clear is running. Each test checks them afterwards,
    // because one left up would change how the form treats later input.
    static void ExpectFlagsDown(TTAccountForm* form)
    {
        EXPECT_FALSE(form->FPanelClear->FClearing);
        EXPECT_FALSE(form->FPanelClear->FKeepQuantityOnce);
    }
};

TEST_F(TradePadClear, AfterAnOrderTheStockPanelLosesItsSymbolQuantityAndPriceButKeepsTheFixedPriceWord)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 0);
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    // The test expects a Tag of 0 after the clear, so it must start from a real record; a null one
    // would pass without any clearing.
    ASSERT_NE(tsmc, nullptr);
    struct Case {
        char session;
        const char* price; // the price edit after the clear
    };
    // The same mask gives two results: session F puts its fixed-price word back in the price edit,
    // session C leaves the edit empty.
    for (const Case& c : {Case{'F', "T3373"}, Case{'C', ""}}) {
        SCOPED_TRACE(c.session);
        ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox002, c.session));
        form->ComboBox004->SetText("2330 台積電");
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(tsmc));
        form->Edit001->SetText("5");
        // The up-down keeps a position of its own beside the edit's text, so both are set here and
        // both are checked after the clear.
        form->UpDown001->SetPosition(5);
        form->Edit002->SetText("55");
        MessageBoxRecorder boxes(IDOK);
        form->FPanelClear->ClearAfterOrder();
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(form->ComboBox004->Text(), "");
        EXPECT_EQ(form->ComboBox004->Tag(), 0);
        // A default quantity of 0 leaves the edit empty and the up-down at 0.
        EXPECT_EQ(form->Edit001->Text(), "");
        EXPECT_EQ(form->UpDown001->Position(), 0);
        EXPECT_EQ(form->Edit002->Text(), c.price);
        ExpectFlagsDown(form);
    }
}

TEST_F(TradePadClear, AfterAnOrderEverythingMeansEveryFieldOfTheFuturesAndOptionPanels)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 2);
    form->ComboBox102->SetText("TXFH4");
    form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFH4")));
    form->FutQtyEdit->SetText("9");
    form->Edit102A->SetText("17000");
    form->Edit102B->SetText("17001");
    // With a single row the last index would already be 0 and the reset could not be seen.
    ASSERT_GT(form->FutConditionBox->ItemCount(), 1);
    form->FutConditionBox->SetItemIndex(form->FutConditionBox->ItemCount() - 1);
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->ClearAfterOrder();
    EXPECT_EQ(form->ComboBox102->Text(), "");
    EXPECT_EQ(form->ComboBox102->Tag(), 0);
    // The quantity does not go empty like the prices: it returns from 9 to the default of 3, in
    // the edit and in the up-down.
    EXPECT_EQ(form->FutQtyEdit->Text(), "3");
    EXPECT_EQ(form->FutQtyUpDown->Position(), 3);
    EXPECT_EQ(form->Edit102A->Text(), "");
    EXPECT_EQ(form->Edit102B->Text(), "");
    EXPECT_EQ(form->FutConditionBox->ItemIndex(), 0);
    ExpectFlagsDown(form);

    ShowTab(form, 3);
    ASSERT_GT(form->ComboBox200->ItemCount(), 0);
    ASSERT_GT(form->ComboBox203->ItemCount(), 1);
    form->Edit201->SetText("7");
    form->Edit202->SetText("100");
    form->ComboBox203->SetItemIndex(1);
    form->ComboBox202->SetItemIndex(form->ComboBox202->ItemCount() - 1);
    form->FPanelClear->ClearAfterOrder();
    EXPECT_EQ(form->ComboBox200->ItemIndex(), 0);
    EXPECT_EQ(form->Edit201->Text(), "2");
    EXPECT_EQ(form->UpDown201->Position(), 2);
    EXPECT_EQ(form->Edit202->Text(), "");
    EXPECT_EQ(form->ComboBox203->ItemIndex(), 0);
    // The automatic entry is chosen by name. If the list lacks it, IndexOf gives -1 and max turns
    // that into the first row.
    EXPECT_EQ(form->ComboBox202->ItemIndex(), std::max(0, form->ComboBox202->IndexOf("自動")));
    EXPECT_EQ(boxes.Count(), 0);
    ExpectFlagsDown(form);
}

TEST_F(TradePadClear, ANothingToClearMaskSaysSoAfterEveryOrderAndFromTheButtonOnly)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 4); // no INTFUT mask in either item
    form->Edit303->SetText("12");
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->ClearAfterOrder();
    // Called twice to show that the message comes after each order and is not limited to the
    // first.
    form->FPanelClear->ClearAfterOrder();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, "T30722");
    EXPECT_EQ(boxes.Last().caption, "T30723");
    EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);
    EXPECT_EQ(form->Edit303->Text(), "12");
    ExpectFlagsDown(form);

    form->FPanelClear->Button.BtnClearClick(form->BtnClear);
    EXPECT_EQ(boxes.Count(), 3);
    // The same handler with another sender: the count stays at 3, so the handler acts on the
    // sender and stays silent for a button other than the clear button.
    form->FPanelClear->Button.BtnClearClick(form->BtnOrder);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(form->Edit303->Text(), "12");
    ExpectFlagsDown(form);
}

TEST_F(TradePadClear, TheClearButtonKeepsTheDayTradeSellSideAndTheFixedPriceWord)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 0);
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox002, 'F'));
    // Selecting the row in code fires no event, so the session's change handler is called by hand
    // before the side is set.
    form->FStockTab->ComboBox002Change(form->ComboBox002);
    // One handler serves both side buttons and reads the sender: the second button gives side 1,
    // sell.
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton4);
    ASSERT_EQ(form->FStockTab->Side, 1);
    // The day-trade sell method by its name.
    form->ComboBox003->SetItemIndex(form->ComboBox003->AddItem("T171"));
    form->Edit002->SetText("55");
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->Button.BtnClearClick(form->BtnClear);
    // The clear would normally return to buy, but the day-trade sell method needs the sell side,
    // so 1 stays.
    EXPECT_EQ(form->FStockTab->Side, 1);
    EXPECT_EQ(form->Edit002->Text(), "T3373");
    ExpectFlagsDown(form);

    // With an ordinary method the same click resets the side to 0, which shows that the method
    // alone protected it before.
    form->ComboBox003->SetItemIndex(0);
    form->FPanelClear->Button.BtnClearClick(form->BtnClear);
    EXPECT_EQ(form->FStockTab->Side, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TradePadClear, TheClearButtonResetsTheWholeFuturesPanel)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 2);
    form->FFuturesTab->KVSpeedButton7Click(form->FutSellButton);
    ASSERT_EQ(form->FFuturesTab->Side, 1);
    form->ComboBox102->SetText("TXFH4");
    form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFH4")));
    form->FutQtyEdit->SetText("9");
    form->Edit102A->SetText("17000");
    form->FutConditionBox->SetItemIndex(form->FutConditionBox->ItemCount() - 1);
    // With one row there is nothing to move away from, and the later check for index 0 then holds
    // without a reset.
    if (form->ComboBox105->ItemCount() > 1)
        form->ComboBox105->SetItemIndex(1);
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->Button.BtnClearClick(form->BtnClear);
    // Mask 256 also takes the side from sell back to buy, besides emptying the symbol and price
    // and restoring the default quantity.
    EXPECT_EQ(form->FFuturesTab->Side, 0);
    EXPECT_EQ(form->ComboBox105->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox102->Text(), "");
    EXPECT_EQ(form->ComboBox102->Tag(), 0);
    EXPECT_EQ(form->FutQtyEdit->Text(), "3");
    EXPECT_EQ(form->Edit102A->Text(), "");
    EXPECT_EQ(form->FutConditionBox->ItemIndex(), 0);
    EXPECT_EQ(boxes.Count(), 0);
    ExpectFlagsDown(form);
}

TEST_F(TradePadClear, TheClearButtonOnTheCombinationResetsItsProductThenSwitchesAndResetsTheSimplePanel)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 3);
    form->RadioButtonComplex->SetChecked(true);
    // Checking the radio button in code does not switch the panels, so the click handler is called
    // with that button as sender.
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    ASSERT_GT(form->ComboBox500->ItemCount(), 0);
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->Button.BtnClearClick(form->BtnClear); // mask 6
    EXPECT_TRUE(form->RadioButtonSimple->Checked());
    // The combination's product is back at its first row although the simple panel is now the one
    // shown, so both bits of mask 6 took effect.
    EXPECT_EQ(form->ComboBox500->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox200->ItemIndex(), 0);
    if (form->ComboBox213->ItemCount() > 0) {
        // This list goes to its middle and not to its first row: with 5 items, 5 / 2 selects index
        // 2.
        EXPECT_EQ(form->ComboBox213->ItemIndex(), form->ComboBox213->ItemCount() / 2);
    }
    EXPECT_EQ(boxes.Count(), 0);
    ExpectFlagsDown(form);
}

class TradePadClearSwitchOnly : public TradePadClear {
protected:
    // Replaces both sections, so stock and futures have no mask here. OPTION=2 is the switch bit
    // without the 4 that the base fixture adds.
    std::string ClearItems() const override { return "[ClearAfterOrder]\nINTFUT=1\n[ClearButton]\nOPTION=2\n"; }
};

TEST_F(TradePadClearSwitchOnly, TheCombinationsSwitchBitOnlySwitchesAndTheForeignProductKeepsItsPositionType)
{
    TTAccountForm* form = OpenPad();
    ShowTab(form, 3);
    form->RadioButtonComplex->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    ASSERT_GT(form->ComboBox500->ItemCount(), 0);
    form->Edit502->SetText("12");
    form->Edit501->SetText("8");
    MessageBoxRecorder boxes(IDOK);
    form->FPanelClear->Button.BtnClearClick(form->BtnClear);
    EXPECT_TRUE(form->RadioButtonSimple->Checked());
    // Both edits belong to the panel that was left and keep their values: switching alone clears
    // nothing.
    EXPECT_EQ(form->Edit502->Text(), "12");
    EXPECT_EQ(form->Edit501->Text(), "8");
    ExpectFlagsDown(form);

    ShowTab(form, 4);
    form->ComboBox306->Clear();
    for (const char* name : {"自動", "新倉", "平倉"})
        form->ComboBox306->AddItem(name);
    // The last of the three entries, so that a reset to the automatic one would show.
    form->ComboBox306->SetItemIndex(2);
    form->Edit303->SetText("12");
    form->FPanelClear->ClearAfterOrder();
    EXPECT_EQ(form->ComboBox306->Text(), "平倉");
    EXPECT_EQ(form->Edit303->Text(), "12");
    // The foreign mask is 1 and not missing, so no nothing-to-clear message appears although both
    // checked fields stay as they were.
    EXPECT_EQ(boxes.Count(), 0);
    ExpectFlagsDown(form);
}

// The hint lines with the risk data of 2330 the order server sends: its notes for the cash
// method, one alarm term over its item 100 and the disposition flag.
class TradePadStockHints : public TradePadClear {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TradePadClear::SetUp());
        // The texts are converted to code page 950 before sending, the encoding the order link's
        // records use.
        ASSERT_NO_FATAL_FAILURE(PushList(2, 18,
                                         {{{500, "3"}, {488, plat::Utf8ToCp950("497@注意一|注意二")}},
                                          {{500, "1"}, {488, "1@" + plat::Utf8ToCp950("量大|0:0:100:<:6|c|h")}},
                                          {{500, "4"}, {488, "1:0:2330@100:5"}}}));
        ASSERT_NO_FATAL_FAILURE(
            Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {520, "1"}}}));
        Store("Property", "HintType", "4");
    }

    void WriteRiskSetup(int enabled)
    {
        // Both files get the same text, so the switch holds whichever of them is read. A test may
        // call this with the form open: the next refresh already follows the new value.
        const std::string text = "[Risk]\nEnabled=" + std::to_string(enabled) + "\nMarginPiece=0\nShortPiece=0\n";
        Root.Write("CommonLib/OrderInitialSetup/RiskCtrlList_D.ini", text);
        Root.Write("CommonLib/OrderInitialSetup/RiskCtrlList.ini", text);
    }

    TTAccountForm* OpenStock()
    {
        TTAccountForm* form = OpenPad();
        ShowTab(form, 0);
        // The form writes its risk notes to whichever label this points to; the tests read them
        // from LabelRiskControlA.
        form->RiskLabel = form->LabelRiskControlA;
        return form;
    }

    // Text and Tag are set together because the Tag, not the text, holds the symbol record.
    static void PutSymbol(TTAccountForm* form, records::SymbolRecord* symbol)
    {
        form->ComboBox004->SetText("2330 台積電");
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
};

TEST_F(TradePadStockHints, TheNotesJoinTheServersHintsAndTheFlagNotes)
{
    TTAccountForm* form = OpenStock();
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox002, 'C'));
    // Session and method are both selected because the notes sent in SetUp apply to the cash
    // method only.
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox003, '0'));
    PutSymbol(form, OrderSymbol(1, "2330"));
    form->FTexts->StockHints.ShowStockRiskNotes();
    // The server's text is split at the bar and joined with a blank; the disposition note follows
    // after two blanks.
    EXPECT_EQ(form->LabelRiskControlA->Caption(), "注意一 注意二  ※處置有價證券。請注意交易風險!");
    // Asked relative to the parent, because the form itself has not been shown yet and isVisible
    // would be false.
    EXPECT_TRUE(form->LabelRiskControlA->isVisibleTo(form->LabelRiskControlA->parentWidget()));
    form->Show();
    ASSERT_TRUE(form->PanelStock->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-stock-notes.png"));

    // An odd-share session neither changes the line nor asks.
    WriteRiskSetup(1);
    // Static, because the combo keeps the addresses of these rows and still has them after the
    // loop that adds them.
    static const TCodeRow oddLots[] = {{"L", "盤中零股"}, {"D", "盤後零股"}};
    form->ComboBox002->Clear();
    for (const TCodeRow& row : oddLots)
        form->ComboBox002->AddItem(row.Name, const_cast<TCodeRow*>(&row));
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox002, 'D'));
    form->LabelRiskControlA->SetCaption("kept");
    // The alarm is switched on and a question is due, so if nothing is asked below the odd-share
    // session is the reason.
    form->FStockTab->StockHintFlag = true;
    MessageBoxRecorder boxes(IDYES);
    form->FTexts->StockHints.RefreshStockHint(true);
    EXPECT_EQ(form->LabelRiskControlA->Caption(), "kept");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(form->FStockTab->StockHintFlag);

    // The lines cleared: only without a symbol, unless forced.
    EXPECT_FALSE(form->FTexts->StockHints.ClearStockHints(false));
    EXPECT_EQ(form->LabelRiskControlA->Caption(), "kept");
    EXPECT_TRUE(form->FTexts->StockHints.ClearStockHints(true));
    EXPECT_EQ(form->LabelRiskControlA->Caption(), "");
    // The line is not emptied but returns to its labels with dashes for the missing values.
    EXPECT_EQ(form->LabelReferencePrice->Caption(), "買--賣--成--時--:--:--T161--");
}

TEST_F(TradePadStockHints, AnActiveAlarmAsksOnceAndNoDropsTheSymbolWithItsTag)
{
    TTAccountForm* form = OpenStock();
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox002, 'C'));
    ASSERT_NO_FATAL_FAILURE(SelectRow(form->ComboBox003, '0'));
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);

    // The term switched off in the risk file: no question, and the question stays due.
    WriteRiskSetup(0);
    PutSymbol(form, tsmc);
    form->FStockTab->StockHintFlag = true;
    MessageBoxRecorder boxes(IDYES);
    form->FTexts->StockHints.RefreshStockHint(form->FStockTab->StockHintFlag);
    EXPECT_EQ(boxes.Count(), 0);
    // An alarm that is switched off does not use up the question: the flag stays up, so it can
    // still be asked once the term is switched on.
    EXPECT_TRUE(form->FStockTab->StockHintFlag);

    // Switched on: one question with the term's message between its texts; Yes keeps the symbol.
    WriteRiskSetup(1);
    form->FTexts->StockHints.RefreshStockHint(form->FStockTab->StockHintFlag);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Q[T34248量大T34249]");
    EXPECT_EQ(boxes.Last().caption, "T30237");
    // Yes is stored as 1 and No as 2. Either way the flag comes down, so the question is not
    // repeated at every refresh.
    EXPECT_EQ(form->FStockTab->StockRiskAnswer, 1);
    EXPECT_FALSE(form->FStockTab->StockHintFlag);
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(tsmc));
    // Answered: the next refresh shows the notes without asking.
    form->FTexts->StockHints.RefreshStockHint(form->FStockTab->StockHintFlag);
    EXPECT_EQ(boxes.Count(), 1);

    // No empties the symbol and its Tag, so nothing acts on the refused symbol.
    form->FStockTab->StockHintFlag = true;
    boxes.AnswerNext({IDNO});
    form->FTexts->StockHints.RefreshStockHint(form->FStockTab->StockHintFlag);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(form->FStockTab->StockRiskAnswer, 2);
    EXPECT_EQ(form->ComboBox004->Text(), "");
    // Emptying the text alone would leave the refused record reachable through the Tag.
    EXPECT_EQ(form->ComboBox004->Tag(), 0);
}

} // namespace

} // namespace clear_test
