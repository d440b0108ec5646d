// The saved state put back once the account lists load, against the loopback order server:
// each tab's account, symbol, side and codes, the default lot against the saved count, the price
// check, an account the user no longer has, and the state used once so that a later reload keeps
// what the user entered since.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "testsupport/testkit.h"

#include <string>

namespace restore_test {

namespace {

// Each test builds a saved state as INI text, feeds it to the form through ImportParam and then
// reads the controls. The fixtures open a pad whose account list is filled from the order link,
// because the saved account is matched against that list. The stock fixture also writes a
// default-lot set-up, while the base fixture has none, and that difference decides whether the
// saved count is used. PendingState links import and reload: it holds the saved page until a
// restore succeeds, then shows -1.
void Import(TTAccountForm* form, const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
    form->ImportParam(&stream);
}

// Builds the bytes of a saved view: the section name, the tab index, the account text as the combo
// shows it, then the tab's own lines. Each fixed line ends in CRLF; the caller's last line has no
// line end, so the text also covers a final key without one.
std::string Contents(int tab, const std::string& account, const std::string& lines)
{
    return "[TRADECONTENTS]\r\nActivePageIndex=" + std::to_string(tab) + "\r\nAccount=" + account + "\r\n" + lines;
}

class TradePadRestore : public padtest::OrderPadHost {
protected:
    // Loads the account lists by hand so that the caller can read an account from the combo.
    // EXPECT is used because the ASSERT macros need a function returning void, so a failed check
    // still returns the form.
    TTAccountForm* OpenPad()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->FAccounts->ReloadAccountLists();
        EXPECT_GT(form->ComboBox1->ItemCount(), 0);
        return form;
    }

    // Takes the first entry's text exactly as displayed, since that is the form the Account key
    // holds. An empty list gives an empty string instead of an index out of range, as OpenPad does
    // not stop the test in that case.
    static std::string AccountText(TTAccountForm* form)
    {
        return form->ComboBox1->ItemCount() > 0 ? form->ComboBox1->ItemText(0) : std::string();
    }
};

class TradePadRestoreStock : public TradePadRestore {
protected:
    void LogIn() override { LogInAccount('T', "1111111"); }
    std::string MoreTextLines() const override { return "3373=定盤價\n"; }
    void BeforeOrderLink() override
    {
        // The keys under DefLot are the session codes that the tests save as StkTradeType: C gives
        // a lot of 2 and F a lot of 1. Both differ from the saved Count=7, so the quantity edit
        // shows which source was used.
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefLot]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nC=2\nF=1\n");
    }
};

TEST_F(TradePadRestoreStock, TheStockTabComesBackWithItsSideAndSymbolAndTheSessionsLotNotTheCount)
{
    // The first form serves only to learn the account text. The restore itself is checked on a
    // second form, where no explicit ReloadAccountLists comes before the checks.
    const std::string account = AccountText(OpenPad());
    // A new form as a view file opens it: the import loads the account lists and restores.
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    Import(form,
           Contents(0, account,
                    "BSTYPE=1\r\nStkTradeType=C\r\nStkOpenCloseV1=0\r\nCount=7\r\nPrice=55.5\r\n"
                    "Symbol=2330\r\nMExch=1\r\nSExch=0\r\nHotKeyUse=notwork"));
    EXPECT_EQ(form->ComboBox1->Text(), account);
    EXPECT_EQ(form->ActivePageNumber(), 0);
    // The symbol combo's Tag holds the address of the order link's symbol record, so this compares
    // identity and not just the text 2330.
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    EXPECT_EQ(form->FStockTab->Side, 1);
    // Count=7 was saved, but the session is C and its default lot is 2, so 2 is shown.
    EXPECT_EQ(form->Edit001->Text(), "2");
    // A price with decimals is not restored.
    EXPECT_EQ(form->Edit002->Text(), "");

    // The user buys now; the order link's next log-in reloads the lists and keeps that.
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton3);
    ASSERT_EQ(form->FStockTab->Side, 0);
    // If the saved state were applied again here, BSTYPE=1 would turn the side back from 0 to 1.
    form->FAccounts->ReloadAccountLists();
    EXPECT_EQ(form->FStockTab->Side, 0);
    // A page index of -1 marks that no saved state is waiting, which is why the reload above had
    // nothing to put back.
    EXPECT_EQ(form->PendingState.PageIndex, -1);
}

TEST_F(TradePadRestoreStock, TheFixedPriceWordSurvivesAndAWholePriceReturns)
{
    TTAccountForm* form = OpenPad();
    const std::string account = AccountText(form);
    struct Case {
        const char* session;
        const char* price;
        const char* shown;
        const char* quantity;
    };
    // Both cases run on the same form, so the second must also replace what the first left. F with
    // price 0 shows the fixed-price word and lot 1; C with 580 shows the number and lot 2. The
    // saved count of 7 appears in neither.
    for (const Case& c : {Case{"F", "0", "定盤價", "1"}, Case{"C", "580", "580", "2"}}) {
        SCOPED_TRACE(c.session);
        Import(form,
               Contents(0, account,
                        std::string("BSTYPE=0\r\nStkTradeType=") + c.session +
                            "\r\nStkOpenCloseV1=0\r\nCount=7\r\nPrice=" + c.price +
                            "\r\nSymbol=2330\r\nMExch=1\r\nSExch=0\r\nHotKeyUse=notwork"));
        form->FAccounts->ReloadAccountLists();
        EXPECT_EQ(form->Edit002->Text(), c.shown);
        EXPECT_EQ(form->Edit001->Text(), c.quantity);
        EXPECT_EQ(form->FStockTab->Side, 0);
    }
}

TEST_F(TradePadRestoreStock, AnAccountTheUserNoLongerHasStopsTheRestoreAndKeepsTheStateForLater)
{
    TTAccountForm* form = OpenPad();
    // Starts from a known page, so that page 0 afterwards proves the saved page 2 was not opened.
    form->PageControl1->SetActivePage(form->TabSheet1);
    Import(form,
           Contents(2, "9A95-7777777 other",
                    "BSTYPE=1\r\nCount=3\r\nPrice=17000\r\nSymbol=TXFH4\r\n"
                    "MExch=2\r\nSExch=2\r\nHotKeyUse=notwork"));
    form->FAccounts->ReloadAccountLists();
    EXPECT_EQ(form->ActivePageNumber(), 0);
    EXPECT_NE(form->FFuturesTab->Side, 1);
    // The saved page is still held, unlike after a successful restore, so a later reload that
    // lists the account can still use it.
    EXPECT_EQ(form->PendingState.PageIndex, 2);
}

TEST_F(TradePadRestore, FuturesAndSimpleOptionsTakeTheSavedCountWithoutADefaultLot)
{
    TTAccountForm* form = OpenPad();
    const std::string account = AccountText(form);
    // This fixture writes no DefLot files, so Count=3 reaches the quantity edit. The empty and
    // blank codes for order type and condition must not stop the rest of the state from being
    // applied.
    Import(form,
           Contents(2, account,
                    "BSTYPE=1\r\nFutCombineOrd= \r\nOrdType=\r\nFutOrdCondition=\r\nCount=3\r\n"
                    "Price=17000\r\nSymbol=TXFH4\r\nMExch=2\r\nSExch=2\r\nHotKeyUse=notwork"));
    form->FAccounts->ReloadAccountLists();
    EXPECT_EQ(form->ActivePageNumber(), 2);
    EXPECT_EQ(form->FFuturesTab->Side, 1);
    EXPECT_EQ(form->FutQtyEdit->Text(), "3");
    // A whole price such as 17000 comes back, while the option's 55.5 further down leaves its
    // price edit empty.
    EXPECT_EQ(form->FutPriceEdit->Text(), "17000");

    // The simple option's side 2 presses the sell-call button.
    Import(form,
           Contents(3, account,
                    "OptionType=0\r\nBSTYPE=2\r\nOptOpenClose=\r\nFordt=\r\nCount=4\r\nPrice=55.5\r\n"
                    "Symbol=TXO18000C4\r\nMExch=2\r\nSExch=3\r\nHotKeyUse=notwork"));
    // The second import runs on the form that has already used up one state, so a new import must
    // arm the restore again and move the page from 2 to 3.
    form->FAccounts->ReloadAccountLists();
    EXPECT_EQ(form->ActivePageNumber(), 3);
    EXPECT_TRUE(form->RadioButtonSimple->Checked());
    EXPECT_EQ(form->FOptionTab->Side, 2);
    EXPECT_EQ(form->Edit201->Text(), "4");
    EXPECT_EQ(form->Edit202->Text(), "");
}

} // namespace

} // namespace restore_test
