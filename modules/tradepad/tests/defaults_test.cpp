// The panels' defaults (quantities, trading modes, the once-per-set-up reset of the choices)
// and the batch price words, the latter against the exchange information the real order link
// received from the loopback order server and the quotes PriceLink received from the loopback
// quote server.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "testsupport/orderlinkfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"
#include "modules/tradepad/orderformsync.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace defaults_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

const TCodeRow OddLotRows[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"X", "其他"}, {"", ""}};
const TCodeRow RegularRows[] = {{"C", "普通"}, {"", ""}};

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

void ShowTab(TTAccountForm* form, int tab)
{
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
    form->FTabPages->PageControl1Change(form->PageControl1);
}

void FillCount(TComboBox* combo, int count)
{
    combo->Clear();
    for (int i = 0; i < count; ++i)
        combo->AddItem(std::to_string(100 * (i + 1)));
}

class TradePadDefaults : public padtest::PadHost { };

TEST_F(TradePadDefaults, MissingDefaultQuantitiesLeaveTheStockQuantityAndGiveForeignOne)
{
    TTAccountForm* form = Open(false);
    form->Edit001->SetText("7");
    form->Edit301->SetText("5");
    form->ApplyPanelDefaults(form, false);
    EXPECT_EQ(form->Edit001->Text(), "7");
    EXPECT_EQ(form->Edit301->Text(), "1");
}

// The default quantities of the order set-up (item DefLot) that BookKeep answers from its files.
TEST_F(TradePadDefaults, TheSetUpsDefaultQuantitiesFillThePanels)
{
    for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/TongueBox.so"})
        ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
    Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefLot]\nSectType=1\nEnabled=1\n");
    Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nC=2\nT=3\nO=4\nS=5\n");
    TTAccountForm* form = Open(false);
    form->EnsureBookKeep();
    form->ApplyPanelDefaults(form, false);
    EXPECT_EQ(form->Edit001->Text(), "2");
    EXPECT_EQ(form->FutQtyEdit->Text(), "3");
    EXPECT_EQ(form->Edit201->Text(), "4");
    EXPECT_EQ(form->Edit301->Text(), "5");
}

TEST_F(TradePadDefaults, TheMiddleStrikeIsChosenWhateverTheCount)
{
    for (const auto& [count, middle] : {std::pair{7, 3}, std::pair{8, 4}}) {
        SCOPED_TRACE(count);
        TTAccountForm* form = Open(false);
        ShowTab(form, 3);
        FillCount(form->ComboBox213, count);
        form->ApplyPanelDefaults(form, true);
        EXPECT_EQ(form->ComboBox213->ItemIndex(), middle);
        EXPECT_EQ(form->PageControl1->Tag(), 1);
    }
}

TEST_F(TradePadDefaults, ChoicesAreResetOncePerSetUp)
{
    TTAccountForm* form = Open(false);
    ShowTab(form, 0);
    ASSERT_GE(form->ComboBox003->ItemCount(), 2);
    FillCount(form->ComboBox213, 5);
    form->ComboBox003->SetItemIndex(1);
    form->ComboBox213->SetItemIndex(0);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(form->ComboBox003->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox213->ItemIndex(), 2);

    // The second call leaves the user's choices alone.
    form->ComboBox003->SetItemIndex(1);
    form->ComboBox213->SetItemIndex(0);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(form->ComboBox003->ItemIndex(), 1);
    EXPECT_EQ(form->ComboBox213->ItemIndex(), 0);

    // A set-up change from the order configuration dialog: the next call resets again.
    TAG_MYCOPYDATA notice{};
    notice.Kind = TAG_MYCOPYDATA::KindNotice;
    form->Perform(WM_BOOKKEEPSETUP, 1, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(form->PageControl1->Tag(), 0);
    form->ComboBox003->SetItemIndex(1);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(form->ComboBox003->ItemIndex(), 0);
}

TEST_F(TradePadDefaults, TheOddLotTabRefillsOnlyAListThatIsNotItsOwn)
{
    Store("Property", "StkTradeMode", "1");
    TTAccountForm* form = Open(false);
    ShowTab(form, 6);
    // A list that already starts with the intraday odd lot stays as it is.
    TOrderProductLists::FillFromTable(form->ComboBox002, OddLotRows, nullptr);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(Items(form->ComboBox002), (std::vector<std::string>{"盤中零股", "盤後零股", "其他"}));
    // The regular session's list is replaced by the odd-lot sessions, the first chosen.
    TOrderProductLists::FillFromTable(form->ComboBox002, RegularRows, nullptr);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(Items(form->ComboBox002), (std::vector<std::string>{"盤中零股", "盤後零股"}));
    EXPECT_EQ(form->ComboBox002->ItemIndex(), 0);

    // Without StkTradeMode 1 the tab offers the after-hours odd lot only; the stock tab its own.
    Store("Property", "StkTradeMode", "0");
    form = Open(false);
    ShowTab(form, 6);
    TOrderProductLists::FillFromTable(form->ComboBox002, RegularRows, nullptr);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(Items(form->ComboBox002), std::vector<std::string>{"零股"});
    ShowTab(form, 0);
    form->ApplyPanelDefaults(form, true);
    EXPECT_EQ(Items(form->ComboBox002), (std::vector<std::string>{"普通", "定盤"}));
}

// The order link logged in with the stock exchange's information, and PriceLink logged in with
// one stock's quote.
class TradePadBatchWords : public padtest::PadHost, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        setenv("XDG_CONFIG_HOME", (Root.Path() + "userconfig").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
        ASSERT_NO_FATAL_FAILURE(LogInAccount('S', "1111111"));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(9, 1)) > 0; }));
        PushSession(3); // the stock exchange outside continuous trading

        quote_ = std::make_unique<TQuoteInterface>(Root.Path() + "CommonLib");
        quoteServer_.ServeLogins({});
        pricelink::SetParentHandle(window_);
        pricelink::OpenUtilityStatus(window_);
        pricelink::OpenAcctInfo(window_);
        pricelink::Execute();
        pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(quoteServer_.Port()));
        ASSERT_TRUE(quoteServer_.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return quoteConnected_ > 0; }));
        records::TQuoteLoginRecord quoteLogin{};
        std::strcpy(quoteLogin.UserId, "user01");
        std::strcpy(quoteLogin.Password, "pw123");
        std::strcpy(quoteLogin.Software, "SW01");
        pricelink::LoginServer(&quoteLogin);
        ASSERT_TRUE(PumpUntil([&] { return quoteAccepted_ > 0; }));
        // 2330: reference 600.00, limit-up 660.00, limit-down 540.00.
        ASSERT_TRUE(quoteServer_.Send(QuoteServer::RealTimeFrame(
            1, "2330", 2,
            QuoteServer::Field(5, 60000, 4) + QuoteServer::Field(43, 66000, 4) + QuoteServer::Field(44, 54000, 4))));
        const records::TSymbolKey key{1, 0xFFFF, "2330"};
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* found = pricelink::FindSymbol(&key);
            return found && TSymbol(found).GetValue(43) > 0;
        }));
        std::memset(&symbol_, 0, sizeof symbol_);
        symbol_.Key = key;

        Store("VenderProperty", "ShowVKNBatchMode", "1");
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            boxes_.push_back(box.text);
            return IDOK;
        });
    }

    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(previous_);
        if (Form)
            Form->Free();
        Form = nullptr;
        if (quote_) {
            pricelink::CloseUtilityStatus(window_);
            pricelink::CloseAcctInfo(window_);
            pricelink::Terminate();
        }
        quote_.reset();
        CloseOrderLink();
        PadHost::TearDown();
    }

    // The quote library shares the order link's window.
    void OtherLinkMessage(UINT msg, WPARAM, LPARAM l) override
    {
        if (msg == WM_QUOTEUPDATE) {
            quoteAccepted_ += (l & 0xFFFF) == QuoteNotice(14, 25);
            quoteConnected_ += (l & 0xFFFF) == QuoteNotice(90, 1);
        }
    }

    void PushSession(int state)
    {
        PushExchangeInfo(
            {{51, "1"}, {12, "C"}, {32, "1"}, {42, std::to_string(state)}, {21, "20240115"}, {109, "ALL"}});
    }

    TTAccountForm* OpenOnStockTab()
    {
        TTAccountForm* form = Open(true);
        ShowTab(form, 0);
        form->ComboBox002->SetItemIndex(0); // "C", the regular session
        return form;
    }

    QuoteServer quoteServer_;
    int quoteAccepted_ = 0;
    int quoteConnected_ = 0;
    std::unique_ptr<TQuoteInterface> quote_;
    records::SymbolRecord symbol_;
    std::vector<std::string> boxes_;
    plat::MessageBoxAnswerer previous_;
};

TEST_F(TradePadBatchWords, OutsideContinuousTradingThePriceWordsAreRefusedAndNotResolved)
{
    TTAccountForm* form = OpenOnStockTab();
    EXPECT_TRUE(form->FBatch->CheckBatchPrice("600.5"));
    EXPECT_TRUE(form->FBatch->CheckBatchPrice("市價"));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(form->FBatch->CheckBatchPrice(" 平盤 "));
    EXPECT_EQ(boxes_, std::vector<std::string>{form->LanguageText(30714)});
    std::string out = "stale";
    form->FBatch->ResolvePriceKeyword(&symbol_, "平盤", out);
    EXPECT_EQ(out, "");

    // The futures tab takes no batch words at all.
    boxes_.clear();
    ShowTab(form, 2);
    EXPECT_FALSE(form->FBatch->CheckBatchPrice("600"));
    EXPECT_EQ(boxes_, std::vector<std::string>{form->LanguageText(30712)});
}

TEST_F(TradePadBatchWords, DuringContinuousTradingAnyTextPassesAndTheWordsBecomeQuotePrices)
{
    PushSession(1);
    TTAccountForm* form = OpenOnStockTab();
    for (const char* text : {"漲停", "平盤", "跌停", "anything"})
        EXPECT_TRUE(form->FBatch->CheckBatchPrice(text)) << text;
    EXPECT_TRUE(boxes_.empty());
    TSymbol quote(pricelink::FindSymbol(&symbol_.Key));
    const std::pair<const char*, int> words[] = {{"漲停", 43}, {"平盤", 5}, {"跌停", 44}};
    for (const auto& [word, field] : words) {
        std::string out;
        form->FBatch->ResolvePriceKeyword(&symbol_, word, out);
        EXPECT_EQ(out, plat::Cp950ToUtf8(quote.GetText(field).bytes)) << word;
    }
    std::string out;
    form->FBatch->ResolvePriceKeyword(&symbol_, "漲停", out);
    EXPECT_NE(out.find("660"), std::string::npos) << out;
    form->FBatch->ResolvePriceKeyword(&symbol_, "600", out);
    EXPECT_EQ(out, "");
    form->FBatch->ResolvePriceKeyword(nullptr, "漲停", out);
    EXPECT_EQ(out, "");
}

// The saved state's import with nothing to read still refills empty account lists from the link.
TEST_F(TradePadBatchWords, AnEmptyViewStreamStillReloadsEmptyAccountLists)
{
    TTAccountForm* form = Open(true);
    form->FAccounts->AccountPairs.clear();
    form->ComboBox1->Clear();
    const TPendingTradeContents before = form->PendingState;
    TMemoryStream empty;
    form->ImportParam(&empty);
    EXPECT_EQ(std::memcmp(&before, &form->PendingState, sizeof before), 0);
    EXPECT_FALSE(form->FAccounts->AccountPairs.empty()); // refilled from the link
    EXPECT_EQ(form->FSync->SyncDepth, 0);
}

// The stock panel's price buttons with the stock's quote at hand: the limit words, and the last
// price as the quote gives it.
TEST_F(TradePadBatchWords, ThePriceButtonsWriteTheLimitWordsAndTheQuotesLastPrice)
{
    TTAccountForm* form = OpenOnStockTab();
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(&symbol_));
    form->FStockTab->PutLimitUp();
    EXPECT_EQ(form->Edit002->Text(), "漲停");
    form->FStockTab->PutLimitDown();
    EXPECT_EQ(form->Edit002->Text(), "跌停");
    form->FStockTab->PutLastPrice();
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&symbol_.Key);
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(form->Edit002->Text(), plat::Cp950ToUtf8(TSymbol(quote).GetText(4).bytes));
    form->FStockTab->PutMarketWord();
    EXPECT_EQ(form->Edit002->Text(), "市價");
}

} // namespace

} // namespace defaults_test
