// The price pick-up beside the alert form's price boxes on the real window: the 48-byte request
// the order tickets library's table receives, field by field (a recording stand-in takes the
// library's place for the form's calls); the fixed-price session that opens nothing; the night
// twin in continuous trading; the reference window of the Up key that clears a "--"; the option
// leg codes; and the stock panel's quote and risk lines by trade method.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertinput.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <cstring>
#include <string>

namespace pricepickup_test {

namespace {

using plat::test::MessageBoxRecorder;
using triggerpadtest::OrderSymbolOf;

// What the form handed the library's table and reference-window entries.
struct TTableCalls {
    int tables = 0;
    int references = 0;
    TComponent* owner = nullptr;
    records::TPriceTableRequest request{};
    records::SymbolRecord* referenceSymbol = nullptr;
    double centre = -1;
};
TTableCalls Calls;

// A "▼" button's click as its opener runs it: the button's Tag names the panel. The form is built
// by the plug-in, whose opener would reach the plug-in's own table entry, not the one set here.
void ClickReferencePrice(TOrderAlertForm* form, TComponent* button)
{
    form->FPrices->ShowPriceTable(static_cast<int>(button->Tag()), true, false);
}

class AlertFormPricePickUp : public triggerpadtest::TriggerPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        Calls = TTableCalls{};
        table_ = ticketkit::CreatePriceTable;
        reference_ = ticketkit::CreatePriceRef;
        ticketkit::CreatePriceTable = [](TComponent* owner, records::TPriceTableRequest* request) {
            ++Calls.tables;
            Calls.owner = owner;
            Calls.request = *request;
            return true;
        };
        ticketkit::CreatePriceRef = [](TComponent*, TCustomEdit*, TCustomEdit*, records::SymbolRecord* symbol,
                                       double centre) {
            ++Calls.references;
            Calls.referenceSymbol = symbol;
            Calls.centre = centre;
            return true;
        };
    }
    void TearDown() override
    {
        ticketkit::CreatePriceTable = table_;
        ticketkit::CreatePriceRef = reference_;
        TriggerPadHost::TearDown();
    }
    void StoreSettings() override
    {
        Store("VenderProperty", "EnabledMarketToLimit", "1");
        Store("VenderProperty", "ReturnDigital", "1");
    }

    decltype(ticketkit::CreatePriceTable) table_ = nullptr;
    decltype(ticketkit::CreatePriceRef) reference_ = nullptr;
};

TEST_F(AlertFormPricePickUp, TheStockTableRequestFieldByField)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        records::SymbolRecord* tsmc = OrderSymbolOf(1, 0, "2330");
        ASSERT_NE(nullptr, tsmc);
        form->ComboBox004->SetText("2330");
        form->FStockPanel->Side = 1;
        form->ComboBox002->SetItemIndex(0);
        ClickReferencePrice(form, form->SpeedButton2);
        ASSERT_EQ(1, Calls.tables) << boxes.Last().text;
        const records::TPriceTableRequest& r = Calls.request;
        EXPECT_EQ(tsmc, r.OrderSymbol);
        EXPECT_EQ('S', r.Side);
        EXPECT_EQ(reinterpret_cast<TCustomEdit*>(form->Edit002), r.PriceEdit);
        EXPECT_EQ(bookkeep::GetOrdExchangeEx('C', tsmc), r.Exchange);
        EXPECT_EQ(brokerlink::FindTickBeat(1, TOrdSym(tsmc).GetTickTableId(),
                                           static_cast<std::int32_t>(TOrdSym(tsmc).GetPriceDate())),
                  r.TickBeat);
        EXPECT_EQ(0, r.Compound);
        EXPECT_EQ(1, r.ReturnDigital);
        // The regular session's market mode follows EnableStockFunction20200323 (on by default).
        EXPECT_EQ(form->CfgCover->GetEnableStockFunction20200323() ? 2 : 0, r.MarketMode);
        EXPECT_EQ(0, r.Levels);
        EXPECT_EQ(nullptr, r.Owner);
        EXPECT_EQ(nullptr, r.NumeratorEdit);
        EXPECT_EQ(nullptr, r.SecondSymbol);
        EXPECT_EQ(0, r.StrategyType);
        EXPECT_EQ(form, Calls.owner);

        // "定盤" opens nothing; neither does a kind the form has no panel for.
        form->ComboBox002->SetItemIndex(1);
        ASSERT_EQ("定盤", form->ComboBox002->Text());
        ClickReferencePrice(form, form->SpeedButton2);
        form->FPrices->ShowPriceTable(6, true, false);
        form->FPrices->ShowPriceTable(-1, true, false);
        EXPECT_EQ(1, Calls.tables);

        // The Up key's reference window: around the typed price, and a "--" left behind is cleared.
        form->ComboBox002->SetItemIndex(0);
        form->Edit002->SetText("605");
        form->FPrices->ShowPriceTable(0, true, true);
        ASSERT_EQ(1, Calls.references);
        EXPECT_EQ(tsmc, Calls.referenceSymbol);
        EXPECT_EQ(605, Calls.centre);
        form->Edit002->SetText("--");
        form->FPrices->ShowPriceTable(0, true, true);
        EXPECT_EQ(2, Calls.references);
        EXPECT_EQ(0, Calls.centre);
        EXPECT_EQ("", form->Edit002->Text());
        // With show clear only the symbol is composed.
        form->FPrices->ShowPriceTable(0, false, false);
        EXPECT_EQ(1, Calls.tables);
        EXPECT_EQ(2, Calls.references);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

TEST_F(AlertFormPricePickUp, TheNightTwinInContinuousTrading)
{
    MessageBoxRecorder boxes(IDOK);
    ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Contract("TXFD4", "TXF", "202404", "20240417")}));
    ASSERT_NO_FATAL_FAILURE(Download(12, 2, {Contract("TXFD4", "TXF", "202404", "20240417")}));
    WithStockForm([&](TOrderAlertForm* form) {
        records::SymbolRecord* day = OrderSymbolOf(2, 2, "TXFD4");
        records::SymbolRecord* night = OrderSymbolOf(12, 2, "TXFD4");
        ASSERT_TRUE(day && night && day != night);
        ASSERT_EQ(form->PanelFutureA, form->FutPanel);
        form->PageControl1->SetActivePageIndex(2);
        form->ComboBox102->SetText("TXFD4");
        form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(day));
        struct TCase {
            const char* state;
            records::SymbolRecord* priced;
        };
        for (const TCase c : {TCase{"2", day}, TCase{"1", night}}) {
            SCOPED_TRACE(c.state);
            ASSERT_NO_FATAL_FAILURE(
                PushExchangeInfo({{51, "12"}, {12, "T"}, {32, "7"}, {42, c.state}, {21, "20240102"}, {109, "ALL"}}));
            Calls = TTableCalls{};
            ClickReferencePrice(form, form->SBtnRefPriceFA);
            ASSERT_EQ(1, Calls.tables) << boxes.Last().text;
            EXPECT_EQ(c.priced, Calls.request.OrderSymbol);
            EXPECT_EQ(reinterpret_cast<TCustomEdit*>(form->Edit102A), Calls.request.PriceEdit);
            EXPECT_EQ(0, Calls.request.Side);
            // EnabledMarketToLimit: the futures kinds' market-to-limit mode.
            EXPECT_EQ(1, Calls.request.MarketMode);
        }
        // The Up key on a price edit only opens the reference window when the setting asks:
        // ShowTickPriceRef is off here.
        Calls = TTableCalls{};
        WORD key = VK_UP;
        form->FInput->TopPanelKeyDown(form->Edit102A, key, TShiftState());
        EXPECT_EQ(0, key);
        EXPECT_EQ(0, Calls.references);
    });
}

TEST_F(AlertFormPricePickUp, OptionLegCodes)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        records::ProductRecord txo{};
        txo.Key.exc = 2;
        txo.Key.sexc = 3;
        records::PutField(txo.Key.sno, "TXO");
        form->ComboBox500->Clear();
        form->ComboBox500->SetItemIndex(form->ComboBox500->AddItem("TXO", &txo));
        form->ComboBox513->Clear();
        form->ComboBox513->SetItemIndex(form->ComboBox513->AddItem("16000"));
        struct TCase {
            const char* month;
            const char* side;
            const char* code;
        };
        for (const TCase c : {TCase{"202103W2", "CALL", "TX216000C1"}, TCase{"202103", "CALL", "TXO16000C1"},
                              TCase{"202103", "PUT", "TXO16000O1"}}) {
            SCOPED_TRACE(c.code);
            form->ComboBox512->Clear();
            form->ComboBox512->SetItemIndex(form->ComboBox512->AddItem(c.month));
            form->ComboBox514->SetItemIndex(form->ComboBox514->IndexOf(c.side));
            std::string code;
            // Not served by the test server: quiet, the composed code is the answer.
            EXPECT_FALSE(form->FSymbols->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, true, code,
                                                                form->ComboBox514, form->ComboBox513));
            EXPECT_EQ(c.code, code);
        }
        EXPECT_EQ(0, boxes.Count());
        // Not quiet, a month that is no number and a product that is not served are told.
        form->ComboBox512->Clear();
        form->ComboBox512->SetItemIndex(form->ComboBox512->AddItem("2021/3"));
        std::string code;
        EXPECT_FALSE(form->FSymbols->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, false, code,
                                                            form->ComboBox514, form->ComboBox513));
        EXPECT_EQ("交易月份錯誤！", boxes.Last().text);
        // A strike that is no number is named as a strike, on the leg as on the simple panel's
        // own word.
        form->ComboBox512->Clear();
        form->ComboBox512->SetItemIndex(form->ComboBox512->AddItem("202103"));
        form->ComboBox513->Clear();
        form->ComboBox513->SetItemIndex(form->ComboBox513->AddItem("16x00"));
        EXPECT_FALSE(form->FSymbols->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, false, code,
                                                            form->ComboBox514, form->ComboBox513));
        EXPECT_EQ("履約價格錯誤！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 履約價格錯誤", boxes.Last().caption);
        EXPECT_FALSE(form->FSymbols->ComposeOptionSymbol(form->ComboBox500, form->ComboBox512, false, code, 0,
                                                         form->ComboBox513));
        EXPECT_EQ("價格錯誤！", boxes.Last().text);
    });
}

TEST_F(AlertFormPricePickUp, TheQuoteAndRiskLines)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        // Without a stock symbol the quote line shows the four empty values.
        form->FHints->StockHints.ShowReferencePriceLine(nullptr);
        EXPECT_EQ(" 買價:--  賣價:--  成交價:--  時間:--:--:--", form->LabelReferencePrice->Caption());

        // The risk line by trade method, from the order link's hint record of the stock.
        static records::RiskHintRecord hint{};
        hint.Exchange = 1;
        records::PutField(hint.Title, plat::Utf8ToCp950("注意股").c_str());
        records::PutField(hint.CashHint1, plat::Utf8ToCp950("警一").c_str());
        records::PutField(hint.CashHint2, plat::Utf8ToCp950("收二").c_str());
        records::PutField(hint.MarginHint1, plat::Utf8ToCp950("資一").c_str());
        records::PutField(hint.ShortHint1, plat::Utf8ToCp950("券一").c_str());
        auto* const find = brokerlink::FindRiskControlHint;
        brokerlink::FindRiskControlHint = [](const void*) { return &hint; };
        static const TOpenCloseRow dayTradeSell = {"7", "現沖賣"};
        form->ComboBox003->AddItem(dayTradeSell.Name, const_cast<TOpenCloseRow*>(&dayTradeSell));
        form->ComboBox004->SetText("2330");
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbolOf(1, 0, "2330")));
        ASSERT_EQ(form->LabelRiskControlA, form->HintLabel);
        struct TCase {
            const char* method;
            const char* line;
            const char* detail;
        };
        const TCase cases[] = {
            {"現股", "警示：警一      預收款項：收二      風控：", "警一  收二    "},
            {"融資", "融資：資一      融券：券一      融資：      融券：", "資一  "},
            {"融券", "融資：資一      融券：券一      融資：      融券：", "券一  "},
            // The risk line stays for any other method; the detailed line has no hint of it.
            {"現沖賣", nullptr, ""},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.method);
            form->ComboBox003->SetItemIndex(form->ComboBox003->IndexOf(c.method));
            form->HintLabel->SetCaption("kept");
            form->FHints->StockHints.ShowRiskControlHint();
            EXPECT_EQ(c.line ? c.line : "kept", form->HintLabel->Caption());
            form->HintLabel->SetCaption("kept");
            form->FHints->StockHints.ShowRiskControlDetail();
            EXPECT_EQ(c.detail ? c.detail : "kept", form->HintLabel->Caption());
        }
        EXPECT_TRUE(form->HintLabel->isVisibleTo(form));
        // Without a stock symbol the line is cleared.
        form->ComboBox004->SetTag(0);
        form->FHints->StockHints.ShowRiskControlHint();
        EXPECT_EQ("", form->HintLabel->Caption());
        brokerlink::FindRiskControlHint = find;
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

} // namespace

} // namespace pricepickup_test
