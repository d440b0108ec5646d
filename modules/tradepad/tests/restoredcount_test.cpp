// The stock tab's quantity across a save and a restore when the order set-up gives no default lot
// (the shipped set-up leaves it off): the count the user had typed comes back, in every stock
// session, and a form saved and opened again shows it.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformaccounts.h"

#include "platform/core/streams.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "testsupport/testkit.h"

#include <string>

namespace restoredcount_test {

namespace {

// Saved text goes in through ImportParam and comes out through ExportParam, and the quantity edit
// is compared with the count in between. The fixture logs in a stock account and writes no
// default-lot files, so the saved count is the only source for the quantity. One test feeds
// hand-made states to a single form, and the other passes a form's own export to a second form.
void Import(TTAccountForm* form, const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
    form->ImportParam(&stream);
}

// ExportParam leaves the written bytes in the stream, so the string is sized from the stream first
// and the position is set back to 0 before reading. Without the rewind the read would start behind
// the data.
std::string Export(TTAccountForm* form)
{
    TMemoryStream stream;
    form->ExportParam(&stream);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// Only the account, the session and the count vary. Side, price and symbol stay fixed, so a
// difference in the quantity can come only from these three.
std::string StockContents(const std::string& account, const std::string& session, const std::string& count)
{
    return "[TRADECONTENTS]\r\nActivePageIndex=0\r\nAccount=" + account + "\r\nBSTYPE=0\r\nStkTradeType=" + session +
        "\r\nStkOpenCloseV1=0\r\nCount=" + count +
        "\r\nPrice=580\r\nSymbol=2330\r\nMExch=1\r\nSExch=0\r\n"
        "HotKeyUse=notwork";
}

class TradePadRestoredCount : public padtest::OrderPadHost {
protected:
    void LogIn() override { LogInAccount('T', "1111111"); }
    std::string MoreTextLines() const override { return "3373=定盤價\n"; }

    // Fills the account combo before a test imports anything, because the Account key must match
    // one of its entries.
    TTAccountForm* OpenPad()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->FAccounts->ReloadAccountLists();
        EXPECT_GT(form->ComboBox1->ItemCount(), 0);
        return form;
    }

    static std::string AccountText(TTAccountForm* form)
    {
        return form->ComboBox1->ItemCount() > 0 ? form->ComboBox1->ItemText(0) : std::string();
    }
};

TEST_F(TradePadRestoredCount, EveryStockSessionGetsTheSavedCountWithoutADefaultLot)
{
    TTAccountForm* form = OpenPad();
    const std::string account = AccountText(form);
    ASSERT_FALSE(account.empty());
    struct Case {
        const char* session;
        const char* count;
    };
    // Neighbouring cases have different counts, so a quantity left over from the previous case
    // would fail. With C and 2 followed by F and 3, the edit must change to 3; the last case
    // returns to C with a two-digit count.
    for (const Case& c : {Case{"C", "2"}, Case{"F", "3"}, Case{"C", "12"}}) {
        SCOPED_TRACE(std::string(c.session) + " " + c.count);
        Import(form, StockContents(account, c.session, c.count));
        form->FAccounts->ReloadAccountLists();
        // Stops here if the restore did not take place, since the quantity would then say nothing
        // about the saved count.
        ASSERT_EQ(form->ActivePageNumber(), 0);
        EXPECT_EQ(form->Edit001->Text(), c.count);
    }
}

TEST_F(TradePadRestoredCount, AFormSavedWithTwoOpensAgainWithTwo)
{
    TTAccountForm* first = OpenPad();
    const std::string account = AccountText(first);
    ASSERT_FALSE(account.empty());
    Import(first, StockContents(account, "C", "5"));
    first->FAccounts->ReloadAccountLists();
    ASSERT_EQ(first->ActivePageNumber(), 0);
    // The form was restored with 5 and is then changed to 2, so the export has to read the edit
    // and not hand back the imported state.
    first->Edit001->SetText("2");
    const std::string saved = Export(first);
    // The line ends on both sides make the match exact: a saved Count=25 would not pass for
    // Count=2.
    ASSERT_NE(saved.find("\r\nCount=2\r\n"), std::string::npos) << saved;

    // A new form as the view file opens it after a restart.
    TTAccountForm* second = Open(true);
    padtest::EnablePanels(second);
    // No ReloadAccountLists call follows, so the import alone must load the accounts and apply the
    // state.
    Import(second, saved);
    EXPECT_EQ(second->ComboBox1->Text(), account);
    EXPECT_EQ(second->ActivePageNumber(), 0);
    EXPECT_EQ(second->Edit001->Text(), "2");
}

} // namespace

} // namespace restoredcount_test
