// Default quantities and quantity limits from the order set-up that BookKeep reads from its files,
// the keep-once rule of a clear, the quantity edits' select-once clicks, the up-down click, the
// per-product caps of futures and option lots, the default month and the IOC of a market price.
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/quantityedits.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/panelclear.h"

#include <QtWidgets/QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace quantities_test {

namespace {

// Kept in static storage because the combo entries hold pointers to these rows, which SelectRow
// later casts back to TCodeRow. A table local to a test could go out of scope while the combo
// still points at it.
const TCodeRow OddLotRows[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"", ""}};

// The page is made visible before it is activated, so a test does not depend on the tabs the form
// opened with. The page change handler is not called here; the focus test, which needs it, calls
// PageControl1Change itself.
void ShowTab(TTAccountForm* form, int tab)
{
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
}

// Compares just the first character of a row's code and takes the first match; entries without an
// object are skipped. FAIL ends this helper but not the calling test, which goes on with the old
// selection and an already recorded failure.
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

// The key's sexc follows the variant: variant 6 gives sexc 6, while variants 1 and 2 both give
// sexc 2. Two calls with the same variant therefore yield equal records, whatever the test names
// them.
records::ProductRecord Product(std::int32_t variant)
{
    records::ProductRecord product{};
    product.Key.exc = 2;
    product.Key.sexc = variant == 6 ? 6 : 2;
    product.Variant = variant;
    product.TableDate = 20240102;
    return product;
}

// The form with BookKeep answering the order set-up of these two files.
class TradePadQuantities : public padtest::PadHost {
protected:
    // Libraries and both ini files are put in place before the form opens and before
    // EnsureBookKeep, so no read can come ahead of them. The list file switches a section on, the
    // item file holds its values under one key per session or market. A failed copy is recorded
    // but does not stop the test.
    TTAccountForm* OpenWithSetup(const std::string& list, const std::string& items)
    {
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/TongueBox.so"})
            EXPECT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list);
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", items);
        TTAccountForm* form = Open(true);
        form->EnsureBookKeep();
        return form;
    }
};

// The stock keys are the session letters, T serves the futures, O the two option up-downs and S
// the three up-downs of the last loop. Of the sessions, C is above its cap, F negative, D=2000
// above the odd-lot cap, and L has no line at all, so 999 also stands for a missing limit.
TEST_F(TradePadQuantities, LimitsFollowTheSetUpWithTheStockCapsAndTheSizeDefaults)
{
    TTAccountForm* form =
        OpenWithSetup("[MaxLot]\nSectType=1\nEnabled=1\n", "[MaxLot]\nC=1000\nF=-5\nD=2000\nT=abc\nO=12\nS=33\n");
    struct Case {
        const TCodeRow* rows;
        char session;
        int stock;
    };
    // 1000 is more than a stock order may hold; a negative value reads as none (a 16-bit read
    // would give the up-down a negative maximum); odd shares stop at 999.
    for (const Case& c :
         {Case{nullptr, 'C', 499}, Case{nullptr, 'F', 499}, Case{OddLotRows, 'D', 999}, Case{OddLotRows, 'L', 999}}) {
        SCOPED_TRACE(c.session);
        // The C and F cases come first since they use the rows the form itself put into the combo.
        // The odd-lot cases then fill it from OddLotRows, without which SelectRow would depend on
        // the form offering D and L.
        if (c.rows)
            TOrderProductLists::FillFromTable(form->ComboBox002, c.rows, nullptr);
        SelectRow(form->ComboBox002, c.session);
        form->FQuantities->SetQuantityLimits();
        EXPECT_EQ(form->UpDown001->Max(), c.stock);
        // Without a chosen trade kind the emerging up-down takes the stock limit.
        EXPECT_EQ(form->udNtcQty->Max(), c.stock);
    }
    // "abc" is no number: the futures take FMaxSize's default.
    EXPECT_EQ(form->UpDown101A->Max(), 9999);
    EXPECT_EQ(form->UpDown101B->Max(), 9999);
    EXPECT_EQ(form->UpDown201->Max(), 12);
    EXPECT_EQ(form->UpDown501->Max(), 12);
    for (TUpDown* upDown : {form->UpDown301, form->UpDown601, form->UpDown1})
        EXPECT_EQ(upDown->Max(), 33);

    // Without a chosen session nothing is set.
    form->UpDown001->SetMax(7);
    // 7 is none of the limits this set-up can produce, so a write made without a session would
    // show up as a changed maximum.
    form->ComboBox002->SetItemIndex(-1);
    form->FQuantities->SetQuantityLimits();
    EXPECT_EQ(form->UpDown001->Max(), 7);
}

// A limit of 0 counts as no limit rather than as a ban on orders: C=0 ends at the cap of 499. A
// plain value below the default, T=40, is taken unchanged.
TEST_F(TradePadQuantities, ZeroLimitGivesTheStockCap)
{
    TTAccountForm* form = OpenWithSetup("[MaxLot]\nSectType=1\nEnabled=1\n", "[MaxLot]\nC=0\nT=40\n");
    SelectRow(form->ComboBox002, 'C');
    form->FQuantities->SetQuantityLimits();
    EXPECT_EQ(form->UpDown001->Max(), 499);
    EXPECT_EQ(form->UpDown101A->Max(), 40);
}

// Missing keys end differently by tab: the stock session C without a line writes "0", while the
// futures tab without T writes an empty text.
TEST_F(TradePadQuantities, TheActiveTabsDefaultIsWrittenAsItStands)
{
    TTAccountForm* form = OpenWithSetup("[DefLot]\nSectType=1\nEnabled=1\n", "[DefLot]\nF=3\nO=2\n");
    // The stock tab: the session's key as a number, a missing one as 0.
    ShowTab(form, 0);
    SelectRow(form->ComboBox002, 'C');
    form->FQuantities->SetDefaultQuantity(form->Edit001);
    EXPECT_EQ(form->Edit001->Text(), "0");
    SelectRow(form->ComboBox002, 'F');
    form->FQuantities->SetDefaultQuantity(form->Edit001);
    EXPECT_EQ(form->Edit001->Text(), "3");
    // The futures tab has no "T": the edit is emptied. The tab decides, not the edit.
    ShowTab(form, 2);
    form->FutQtyEdit->SetText("9");
    form->FQuantities->SetDefaultQuantity(form->FutQtyEdit);
    EXPECT_EQ(form->FutQtyEdit->Text(), "");
    // Tab 3 is active but the stock edit is passed in, still holding 3 from session F. It receives
    // 2, the value of O, which shows that the key comes from the page and the edit is just the
    // target.
    ShowTab(form, 3);
    form->FQuantities->SetDefaultQuantity(form->Edit001);
    EXPECT_EQ(form->Edit001->Text(), "2");
}

// The stock default is written first to show that the set-up is in force. After that the futures
// combo's change handler is run twice with the same set-up, and the sole difference between the
// two runs is the FClearing flag.
TEST_F(TradePadQuantities, AClearKeepsItsQuantityOnceAndTheNextChangeWritesTheDefault)
{
    TTAccountForm* form = OpenWithSetup("[DefLot]\nSectType=1\nEnabled=1\n", "[DefLot]\nC=3\nT=2\n");
    ShowTab(form, 0);
    SelectRow(form->ComboBox002, 'C');
    form->FQuantities->SetDefaultQuantity(form->Edit001);
    EXPECT_EQ(form->Edit001->Text(), "3");

    ShowTab(form, 2);
    form->Edit101A->SetText("5");
    // While FClearing is set, the change handler leaves the typed 5 alone although T=2 is
    // available. FKeepQuantityOnce has to read false afterwards; if it stayed set, the next
    // ordinary change would skip the default too.
    form->FPanelClear->FClearing = true;
    form->FFuturesTab->ContractBox.ComboBox102Change(form->ComboBox102);
    EXPECT_EQ(form->Edit101A->Text(), "5");
    EXPECT_FALSE(form->FPanelClear->FKeepQuantityOnce);
    // The test raised the flag by hand, so it also has to lower it. The second change then
    // replaces 5 with 2.
    form->FPanelClear->FClearing = false;
    form->FFuturesTab->ContractBox.ComboBox102Change(form->ComboBox102);
    EXPECT_EQ(form->Edit101A->Text(), "2");
}

// A disabled item differs from an enabled one with a missing key: the edit is not touched, so 8
// stays, where the enabled set-up would write 3 for C and 0 or an empty text for a missing key.
TEST_F(TradePadQuantities, NoDefaultsWithoutTheItemEnabled)
{
    TTAccountForm* form = OpenWithSetup("[DefLot]\nSectType=1\nEnabled=0\n", "[DefLot]\nC=3\n");
    ShowTab(form, 0);
    SelectRow(form->ComboBox002, 'C');
    form->Edit001->SetText("8");
    form->FQuantities->SetDefaultQuantity(form->Edit001);
    EXPECT_EQ(form->Edit001->Text(), "8");
}

TEST_F(TradePadQuantities, FuturesAndOptionLotsAreCappedByTheirProducts)
{
    TTAccountForm* form = OpenWithSetup("[MaxLot]\nSectType=1\nEnabled=1\n", "[MaxLot]\nO1=20\n");
    // The variant picks the limit within a market, the handler picks the market. indexFutures and
    // indexOptions are equal records, yet they end at 100 and 200 because one goes through
    // Edit101BChange and the other through Edit201Change.
    records::ProductRecord stockFutures = Product(6);
    records::ProductRecord indexFutures = Product(1);
    records::ProductRecord stockOptions = Product(2);
    records::ProductRecord indexOptions = Product(1);
    struct Case {
        records::ProductRecord* product;
        bool option;
        const char* typed;
        const char* left;
        int max;
    };
    // No "T1" or "T": 499 for stock futures, 100 for the others; "O1" 20; no "O": 200. A text
    // that is no number stays, and the maximum is set all the same.
    for (const Case& c : {Case{&stockFutures, false, "600", "499", 499}, Case{&indexFutures, false, "600", "100", 100},
                          Case{&indexFutures, false, "40", "40", 100}, Case{&stockOptions, true, "25", "20", 20},
                          Case{&indexOptions, true, "x1", "x1", 200}}) {
        SCOPED_TRACE(c.typed);
        TComboBox* products = c.option ? form->ComboBox200 : form->ComboBox102B;
        TEdit* edit = c.option ? form->Edit201 : form->FutQtyEdit;
        TUpDown* upDown = c.option ? form->UpDown201 : form->UpDown101B;
        products->Clear();
        products->SetItemIndex(products->AddItem("p", c.product));
        edit->SetText(c.typed);
        // Set after the text, so whatever SetText may have triggered is wiped out and the expected
        // maximum must come from the handler call below. It matters most for "x1", whose text does
        // not change and whose maximum alone proves that the cap ran.
        upDown->SetMax(1);
        if (c.option)
            form->FQuantities->Caps.Edit201Change(form->Edit201);
        else
            form->FQuantities->Caps.Edit101BChange(form->Edit101B);
        EXPECT_EQ(edit->Text(), c.left);
        EXPECT_EQ(upDown->Max(), c.max);
    }
    // Panel A's cap runs only while panel A is the one in use, and needs a contract.
    form->UpDown101A->SetMax(1);
    // With the combo emptied there is no product to take a cap from, so the maximum stays at the 1
    // just set.
    form->ComboBox102->Clear();
    form->FQuantities->Caps.Edit101AChange(form->Edit101A);
    EXPECT_EQ(form->UpDown101A->Max(), 1);
}

// Keyboard focus exists just in an active window, so the form is shown, activated and waited for
// before any check. Focus is parked on Edit002 first, which makes a move to Edit001 visible as
// well as its absence.
TEST_F(TradePadQuantities, AnUpDownFocusesItsEditOnlyWhenTheEditTakesInput)
{
    TTAccountForm* form = OpenWithSetup("", "");
    ShowTab(form, 0);
    form->FTabPages->PageControl1Change(form->PageControl1);
    padtest::EnablePanels(form);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
    form->Edit002->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return form->Edit002->hasFocus(); }));
    form->Edit001->SetEnabled(false);
    // Edit001 is disabled here, so the step must not pull the focus away from Edit002. Once the
    // edit is enabled again, the same step moves it there.
    form->UpDown001->Step(btNext);
    EXPECT_TRUE(form->Edit002->hasFocus());
    form->Edit001->SetEnabled(true);
    form->UpDown001->Step(btNext);
    EXPECT_TRUE(plat::test::PumpUntil([form] { return form->Edit001->hasFocus(); }));
}

TEST_F(TradePadQuantities, TheFirstClickSelectsTheQuantityTheNextPlacesTheCaret)
{
    TTAccountForm* form = OpenWithSetup("", "");
    // Runs the edit's mouse-up handler directly, without a real mouse event, so Qt's own caret
    // placing takes no part. The deselect calls in the loop stand in for it.
    const auto click = [](TEdit* edit) { edit->OnMouseUp(edit, mbLeft, TShiftState(), 1, 1); };
    for (TEdit* edit : {form->Edit101B, form->Edit001, form->edt701, form->Edit301}) {
        SCOPED_TRACE(edit->Name());
        edit->SetText("12");
        edit->deselect();
        click(edit);
        EXPECT_EQ(edit->selectedText().toStdString(), "12");
        // Without this the selection from the first click would still be there, and the check
        // after the second click could not tell whether the handler had selected the text again.
        edit->deselect();
        click(edit);
        EXPECT_TRUE(edit->selectedText().isEmpty()) << "the second click is the edit's own";
        // Leaving the edit arms the selection again, so the next click selects 12 once more. The
        // exit at the end of the round leaves nothing remembered for the next edit.
        edit->OnExit(edit);
        click(edit);
        EXPECT_EQ(edit->selectedText().toStdString(), "12");
        edit->OnExit(edit);
    }
    // An empty edit selects nothing and tries again on the next click.
    form->edtUnit1->SetText("");
    click(form->edtUnit1);
    // The remembered length doubles as the mark that a selection was made. An empty text leaves it
    // at 0, so the click after typing 7 still counts as a first one and sets it to 1.
    EXPECT_EQ(form->FQuantities->FEmgQtySelLen, 0);
    form->edtUnit1->SetText("7");
    click(form->edtUnit1);
    EXPECT_EQ(form->edtUnit1->selectedText().toStdString(), "7");
    EXPECT_EQ(form->FQuantities->FEmgQtySelLen, 1);
}

// Entries with a W suffix are weekly. In the first list two weeklies precede 202401, so index 2 is
// taken; with weeklies alone the choice ends on the last one, index 1; a list that starts with a
// monthly contract gives 0.
TEST_F(TradePadQuantities, TheMonthListStartsOnItsFirstMonthlyContract)
{
    TTAccountForm* form = OpenWithSetup("", "");
    TComboBox* months = form->ComboBox212;
    int changes = 0;
    months->OnChange = [&](TComponent*) { ++changes; };
    struct Case {
        std::vector<std::string> items;
        int chosen;
    };
    for (const Case& c : {Case{{"202401W1", "202401W2", "202401", "202402"}, 2}, Case{{"202401W1", "202401W2"}, 1},
                          Case{{"202402", "202403"}, 0}}) {
        months->Clear();
        for (const std::string& item : c.items)
            months->AddItem(item);
        orderpanels::SelectDefaultMonth(months);
        EXPECT_EQ(months->ItemIndex(), c.chosen);
    }
    // Three lists give three changes: selecting the month fires OnChange once for a list, also
    // where index 0 is the result, and clearing or filling the combo adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(TradePadQuantities, AMarketPriceInTheFuturesPriceTurnsTheConditionToIoc)
{
    TTAccountForm* form = OpenWithSetup("", "");
    // With a single condition row a switch could not be told from staying on index 0.
    ASSERT_GT(form->FutConditionBox->ItemCount(), 1);
    form->FutConditionBox->SetItemIndex(0);
    form->FutPriceEdit->SetText("22800");
    form->FFuturesTab->Edit102Change(form->FutPriceEdit);
    EXPECT_EQ(form->FutConditionBox->ItemIndex(), 0);
    form->FutPriceEdit->SetText("市價");
    form->FFuturesTab->Edit102Change(form->FutPriceEdit);
    // The row's code is compared instead of its index, so the order of the conditions in the box
    // may change without breaking the test.
    const auto* row = static_cast<const TCodeRow*>(form->FutConditionBox->SelectedObject());
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Code, "IOC");
}

} // namespace

} // namespace quantities_test
