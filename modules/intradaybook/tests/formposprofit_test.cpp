// The position window as a real widget over the module's engine, with BrokerLink's accounts
// and reserves and PriceLink's symbol stood in: its rows and texts, the watch switches from
// the grid and in a second window, the header buttons, the fee box, the stop dialog and the
// param stream. Screenshot: build/tests/intradaybook-window.png.
#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/formflushsetup.h"
#include "modules/intradaybook/formposprofit.h"
#include "modules/intradaybook/stopparam.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include "platform/ui/splitter.h"
#include "platform/ui/panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include <cstring>
#include <string>
#include <vector>

namespace formposprofit_test {

namespace {

using plat::test::PumpUntil;
using plat::test::TempAppRoot;

// The binding lambdas installed in SetUp capture nothing, so they reach the test's data through
// these globals. The pointers lead into the running fixture. SetUp refills them for each test, and
// a test may change g_accounts midway and have the engine reload.
std::vector<records::AccountRecord*> g_accounts;
std::vector<records::ReserveRecord*> g_reserves;
records::TQuoteSymbolRecord* g_quote = nullptr;
std::string g_config;
int g_requests = 0;

// Sets up a futures and a stock account, one reserve of 2330 and its quote, then opens a window
// over the real engine. Both windows of a test share that engine, and TearDown frees it so that no
// switch or fee rate is carried into the next test.
class PosWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&quote);
        // All-ones bytes read as NaN in a double, so a price in this range that is not set counts
        // as missing rather than as zero. The fill has to run before LAST and VOLUME are assigned.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote.Key.exc = 1;
        quote.Key.sexc = 0xFFFF;
        std::strcpy(quote.Key.sno, "2330");
        const std::string name = plat::Utf8ToCp950("台積電");
        // The name is stored in code page 950 and copied without a terminator; the zeros from
        // quote{} end it.
        std::memcpy(quote.name, name.data(), name.size());
        quote.unit = 1000;
        quote.LAST = 101.5;
        quote.VOLUME = 500;
        relation.TickSize = &tick.entry;
        quote.Relation = &relation;
        g_quote = &quote;
        for (records::AccountRecord* a : {&stock, &futures}) {
            std::strcpy(a->BranchCode, "9A95");
            std::strcpy(a->AccountNo, "0123456");
        }
        stock.AccountType = 'T';
        futures.AccountType = 'F';
        // Replaces the number the loop gave to both accounts. ListHoldLedger below matches on
        // AccountNo, so the reserve now belongs to the stock account alone.
        std::strcpy(futures.AccountNo, "7654321");
        // The futures account comes first, so a window that simply took the first account would
        // show the wrong one.
        g_accounts = {&futures, &stock};
        std::strcpy(reserve.BranchCode, "9A95");
        std::strcpy(reserve.AccountNo, "0123456");
        reserve.AccountType = 'T';
        reserve.Exchange = 1;
        reserve.Market = 1;
        std::strcpy(reserve.Symbol, "2330");
        reserve.Details = records::NewRecordList();
        // The expected figures rest on these rows: 2000 shares still open at 100, and 1000 shares
        // bought at 99 and sold at 100.5. The list is given the addresses of the elements, so the
        // vector must not be resized afterwards.
        details = {{1, '1', 'B', 2, 2000, 0, 0, 1},
                   {1, '1', 'B', 4, 2000, 0, 0, 1},
                   {1, '1', 'B', 8, 100, 0, 0, 1},
                   {1, '1', 'B', 10, 1000, 99, 0, 1},
                   {1, '1', 'S', 10, 1000, 100.5, 0, 1}};
        for (auto& d : details)
            records::RecordListAppend(reserve.Details, &d);
        g_reserves = {&reserve};
        // GetVNTRPath hands out this string's c_str(), so it must not be reassigned while the
        // engine or a window may still use the path.
        g_config = root.Path() + "Config";
        // The folder has to exist, because GetQuotePath answers with Config/../Quote, which
        // resolves only through a real Config.
        root.Write("Config/.keep", "");
        g_requests = 0;
        brokerlink::ListOrderAccount = [](TItemCallback cb, void* data) {
            for (auto* a : g_accounts)
                cb(a, data);
            return true;
        };
        // A null account, or a number without a reserve, gets no callback but still a true result,
        // so it reads as an empty ledger and not as a failure.
        brokerlink::ListHoldLedger = [](TItemCallback cb, records::AccountRecord* account, void* data) {
            for (auto* r : g_reserves)
                if (account && std::strcmp(account->AccountNo, r->AccountNo) == 0)
                    cb(r, data);
            return true;
        };
        brokerlink::RequestReserve = [](records::AccountRecord*, bool) {
            ++g_requests;
            return true;
        };
        pricelink::FindSymbol = [](const records::TSymbolKey*) { return g_quote; };
        root.Write("Quote/.keep", "");
        pricelink::GetQuotePath = [](WORD, char* buffer, std::int32_t size) {
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s", (g_config + "/../Quote").c_str());
            return buffer;
        };
        deskapi::GetVNTRPath = [](std::int32_t i) -> const char* { return i == 3 ? g_config.c_str() : nullptr; };
        answered.clear();
        // Message boxes are answered at once with the current value of answer and their texts are
        // kept, so a test does not block on a modal box. The lambda holds this, which is why
        // TearDown must put the previous answerer back.
        previous = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& info) {
            answered.push_back(info.text);
            return answer;
        });
        // The window is created last, since the tests expect its account and rows to be there as
        // soon as SetUp returns.
        window = CreateForm<TFormPosProfit>(nullptr);
        window->Show();
    }

    void TearDown() override
    {
        if (TFormFlushSetup* d = TFormFlushSetup::Single())
            d->Free();
        for (TFormPosProfit* w : {window, second})
            if (w)
                w->Free();
        plat::test::PumpEvents();
        intradaybook::FreeEngine();
        plat::SetMessageBoxAnswerer(previous);
        brokerlink::ListOrderAccount = nullptr;
        brokerlink::ListHoldLedger = nullptr;
        brokerlink::RequestReserve = nullptr;
        pricelink::FindSymbol = nullptr;
        pricelink::GetQuotePath = nullptr;
        deskapi::GetVNTRPath = nullptr;
        records::FreeRecordList(reserve.Details);
    }

    // Finds the cell by column id through the window's own ColumnOf, so the tests do not depend on
    // the column order. Row 1 is the first position, as row 0 is the header.
    std::string Cell(int id, int row = 1, TFormPosProfit* w = nullptr) const
    {
        w = w ? w : window;
        return w->GridProfit->Cells(w->ColumnOf(id), row);
    }
    // Gives false for an unticked box and also when GetCheckBoxState itself returns false, so a
    // false result does not prove that the cell has a box.
    bool Checked(int id, int row = 1, TFormPosProfit* w = nullptr) const
    {
        w = w ? w : window;
        bool state = false;
        return w->GridProfit->GetCheckBoxState(w->ColumnOf(id), row, state) && state;
    }
    void Tick(TFormPosProfit* w, int id, int row, bool on)
    {
        w->GridProfit->SetCheckBoxState(w->ColumnOf(id), row, on);
        // The click handler is called directly and takes the row before the column, while the
        // grid's own calls take the column first.
        w->GridProfitClickCell(w->GridProfit, row, w->ColumnOf(id));
        plat::test::PumpEvents();
    }

    TempAppRoot root;
    ticktest::TickTable tick{2};
    records::TSymbolRelation relation{};
    records::TQuoteSymbolRecord quote{};
    records::AccountRecord stock{};
    records::AccountRecord futures{};
    records::ReserveRecord reserve{};
    std::vector<records::PositionDetail> details;
    TFormPosProfit* window = nullptr;
    TFormPosProfit* second = nullptr;
    plat::MessageBoxAnswerer previous;
    std::vector<std::string> answered;
    int answer = IDOK;
};

TEST_F(PosWindow, ShowsTheOpenAndClosedPartsOfTheStockAccount)
{
    EXPECT_TRUE(formbuilder::UnboundHandlers(window).empty());
    EXPECT_TRUE(answered.empty()); // the log opened
    ASSERT_EQ(window->ComboBoxAccount->ItemCount(), 1); // the futures account is never listed
    EXPECT_EQ(window->ComboBoxAccount->ItemText(0), "(證券)9A95-0123456 ");
    EXPECT_EQ(window->Caption(), "庫存洗價下單 - (證券)9A95-0123456 ");
    ASSERT_EQ(window->Book()->OpenRows().size(), 1u);
    EXPECT_EQ(Cell(pcCode), "2330");
    EXPECT_EQ(Cell(pcName), "台積電");
    EXPECT_EQ(Cell(pcSide), "多");
    EXPECT_EQ(Cell(pcLots), "2");
    // 2000 shares at 100 make 200,000, and the default fee of 0.1425 % adds 285.
    EXPECT_EQ(Cell(pcBuyAmount), "200,285");
    // The open shares have no sale yet, so the quote's LAST of 101.5 stands as their sell price.
    EXPECT_EQ(Cell(pcSellPrice), "101.50");
    // The levels are percentages of the buy price of 100: 1 and 2 up give 101 and 102, 1 down
    // gives 99.
    EXPECT_EQ(Cell(pcProfit1), "101.00");
    EXPECT_EQ(Cell(pcProfit2), "102.00");
    EXPECT_EQ(Cell(pcLoss1), "99.00");
    EXPECT_EQ(Cell(pcStatus), "未執行");
    const int footer = window->GridProfit->RowCount() - 1;
    // With position 0, rfind tests just the start of the text, so the sale total that follows is
    // left unchecked.
    EXPECT_EQ(window->GridProfit->Cells(0, footer).rfind("買價金 200,285    賣價金 ", 0), 0u);
    // The closed shares keep their own price of 99, apart from the 100 of the open ones. This grid
    // has its own column mapping.
    EXPECT_EQ(window->GridClose->Cells(window->ClosedColumnOf(pcBuyPrice), 1), "99.00");
    EXPECT_EQ(window->GridClose->Cells(window->ClosedColumnOf(pcDay), 1), "今");
    modulewindows::Shot(window, "intradaybook-window.png");
}

TEST_F(PosWindow, ASymbolWithoutAPriceShowsNoLoss)
{
    // FindSymbol returns this same record, so the next refresh sees the change. The three cells
    // must show dashes instead of a number worked out from NaN.
    quote.LAST = std::nan("");
    window->RefreshGrids();
    EXPECT_EQ(Cell(pcSellPrice), "--");
    EXPECT_EQ(Cell(pcProfit), "--");
    EXPECT_EQ(Cell(pcLast), "--");
}

TEST_F(PosWindow, SwitchesReachTheOtherWindowsButNotTheSender)
{
    second = CreateForm<TFormPosProfit>(nullptr);
    second->Show();
    TFlushReserve* engine = intradaybook::Engine();
    // OpenRows counts from 0, so this is the entry behind grid row 1.
    TStopEntry* entry = window->Book()->OpenRows()[0]->Entry;
    EXPECT_EQ(second->Book()->OpenRows()[0]->Entry, entry); // one entry for both windows
    Tick(window, pcProfitCheck, 1, true);
    EXPECT_EQ(entry->ProfitWatch, 1);
    // The other window follows through the message queue, so the test pumps until its box changes.
    // The tick in the second window then checks the opposite direction.
    EXPECT_TRUE(PumpUntil([&] { return Checked(pcProfitCheck, 1, second); }));
    EXPECT_TRUE(PumpUntil([&] { return Cell(pcStatus) == "執行中"; }));
    Tick(second, pcForced, 1, true);
    EXPECT_EQ(entry->ForcedClose, 1);
    EXPECT_TRUE(PumpUntil([&] { return Checked(pcForced); }));
    EXPECT_TRUE(engine->IsWatching());

    // Some rows ticked: the header button opens the menu; all ticked: it switches all off.
    window->GridProfitButtonClick(window->GridProfit, window->ColumnOf(pcProfitCheck), 0);
    // The only row is ticked, which counts as all ticked: the click switches the watch off and
    // leaves no menu target.
    EXPECT_EQ(window->MenuTarget(), 0);
    EXPECT_EQ(entry->ProfitWatch, 0);
    window->GridProfitButtonClick(window->GridProfit, window->ColumnOf(pcLossCheck), 0);
    // No row has its loss watch on yet, and in that case the header button switches it on.
    EXPECT_EQ(entry->LossWatch, 1);
}

TEST_F(PosWindow, TheFeeBoxTakesAPercentage)
{
    // FeeInput stands in for the prompt. It receives the current rate as a percentage, and
    // returning true confirms the text.
    window->FeeInput = [](std::string& text) {
        EXPECT_EQ(text, "0.1425");
        text = "abc";
        return true;
    };
    window->ButtonTradeFee->Click();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "手續費率輸入錯誤！");
    window->FeeInput = [](std::string& text) {
        text = "0.1";
        return true;
    };
    window->ButtonTradeFee->Click();
    // The box works in percent and the engine in fractions, so 0.1 is stored as 0.001.
    EXPECT_DOUBLE_EQ(intradaybook::Engine()->Param().TradeFee(), 0.001);
    EXPECT_TRUE(PumpUntil([&] { return window->ButtonTradeFee->Hint() == "手續費：0.1000 ％"; }));
    // Cleared so that the count covers this press alone, whatever was requested earlier.
    g_requests = 0;
    window->ButtonRequestReserve->Click();
    EXPECT_EQ(g_requests, 1);
}

TEST_F(PosWindow, TheStopDialogPausesTheWatchesAndChecksItsValues)
{
    Tick(window, pcProfitCheck, 1, true);
    // With a watch running the button asks first. No leaves the dialog uncreated; Yes opens it
    // with the watches stopped and the quotes paused.
    answer = IDNO;
    window->ButtonFlushSetting->Click();
    EXPECT_EQ(TFormFlushSetup::Single(), nullptr);
    answer = IDYES;
    window->ButtonFlushSetting->Click();
    TFormFlushSetup* d = TFormFlushSetup::Single();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(intradaybook::Engine()->IsWatching());
    EXPECT_TRUE(intradaybook::Engine()->Quote().Paused());
    // Drops the question asked on opening, so the size check below counts the error box alone.
    answered.clear();
    answer = IDOK;
    d->EditStopProfit1->SetText("100");
    // The change handler refuses 100, reports it and puts back 1, the value in force.
    d->EditStopProfit1Change(d->EditStopProfit1);
    EXPECT_EQ(d->EditStopProfit1->Text(), "1");
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "參數設定錯誤。");
    // The second profit level still has its default of 2, so 3 for the first is refused. Raising
    // the second to 4 below makes the pair valid.
    d->UpDowns[0]->SetPosition(3);
    d->ButtonOKClick(d->ButtonOK);
    EXPECT_EQ(answered.back(), "停利價 1 不得大於停利價 2。");
    d->UpDowns[1]->SetPosition(4);
    d->ButtonOKClick(d->ButtonOK);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(intradaybook::Engine()->Quote().Paused());
    EXPECT_EQ(intradaybook::Engine()->Param().Percents().Profit1, 3);
    // The new 3 % is applied to the open row's buy price: 100 becomes 103.00.
    EXPECT_TRUE(PumpUntil([&] { return Cell(pcProfit1) == "103.00"; }));
}

// The bar between the two grids: dragged up, the closed part's panel grows and the window keeps
// that share of its height when it is resized.
TEST_F(PosWindow, TheSplitterSetsTheClosedPartsShareOfTheWindow)
{
    ASSERT_NE(window->Splitter1, nullptr);
    window->resize(800, 452);
    ASSERT_TRUE(PumpUntil([&] { return window->height() == 452; }));
    ASSERT_EQ(window->Splitter1->Target(), window->PanelBottom);
    const int before = window->PanelBottom->Height();
    ASSERT_TRUE(window->Splitter1->MoveBy(-60));
    // The test calls the handler itself after the move and reads the ratio only then.
    window->Splitter1->OnMoved(window->Splitter1);
    EXPECT_EQ(window->PanelBottom->Height(), before + 60);
    const double ratio = window->BottomRatio();
    EXPECT_NEAR(ratio, double(before + 60) / 452, 1e-9);
    window->resize(800, 600);
    ASSERT_TRUE(PumpUntil([&] { return window->height() == 600; }));
    // The share is cut to whole pixels: 210 of 452, for instance, would become 278 of 600.
    EXPECT_EQ(window->PanelBottom->Height(), static_cast<int>(600 * ratio));
}

TEST_F(PosWindow, TheParamStreamRestoresTheAccountWhenItArrives)
{
    window->SpBtnAll->Click();
    const std::string saved = window->WriteParam();
    EXPECT_NE(saved.find("ModuleName=DayTradeProfit.dll"), std::string::npos);
    EXPECT_NE(saved.find("FieldMode=WholeDtrField"), std::string::npos);
    EXPECT_NE(saved.find("BranchNo=9A95"), std::string::npos);
    // Empties the engine's account list before the second window opens, so the saved account
    // cannot be found when the stream is read.
    g_accounts.clear();
    intradaybook::Engine()->ReloadAccounts();
    second = CreateForm<TFormPosProfit>(nullptr);
    second->ReadParam(saved);
    EXPECT_TRUE(second->WholeFields());
    // The field mode applies at once, but the account has to wait. The window keeps the wanted
    // account and selects it when a later reload brings it.
    EXPECT_EQ(second->Account(), nullptr);
    g_accounts = {&stock};
    intradaybook::Engine()->ReloadAccounts();
    EXPECT_TRUE(PumpUntil([&] { return second->Account() == &stock; }));
    // Another module's stream, or one whose ratio would hide a grid, changes nothing.
    const double ratio = second->BottomRatio();
    second->ReadParam("[ParamHead]\nModuleName=Other.dll\n[Other.dll]\nFieldMode=FavorDtrField\n");
    EXPECT_TRUE(second->WholeFields());
    // The module name is right this time, so it is the ratio itself that is refused: 7 would make
    // the lower panel seven times the window's height.
    second->ReadParam("[ParamHead]\nModuleName=DayTradeProfit.dll\n[DayTradeProfit.dll]\nPanelBottomHeightRatio=7\n");
    EXPECT_DOUBLE_EQ(second->BottomRatio(), ratio);
}

} // namespace

} // namespace formposprofit_test
