// A quote symbol applied to the alert-order form on the real window: the futures order-kind
// check, the refusals (expired, index, no order symbol), the price-only types, the stock panel's
// entry and price by session, and the form closing on a request symbol it cannot take.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertsymbols.h"

#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

namespace symbolapply_test {

namespace {

using triggerpadtest::QuoteSymbol;

constexpr UINT kRequestSymbol = WM_USER + 17;

class AlertFormSymbolApply : public triggerpadtest::TriggerPadHost {
protected:
    static int ItemsOf(const TComboBox* combo, const void* object)
    {
        int n = 0;
        for (int i = 0; i < combo->ItemCount(); ++i)
            n += combo->ItemObject(i) == object;
        return n;
    }
};

TEST_F(AlertFormSymbolApply, FuturesKindsTheFormOffers)
{
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        static records::TQuoteSymbolRecord spread = QuoteSymbol(2, 5, "TXFC4/D4");
        // The spread kind is listed: the symbol fits.
        EXPECT_TRUE(form->FSymbols->SymbolFitsPanels(&spread));
        EXPECT_TRUE(form->FSymbols->SymbolFitsPanels(nullptr) == false);
        static records::TQuoteSymbolRecord option = QuoteSymbol(2, 3, "TXO18000C4");
        EXPECT_TRUE(form->FSymbols->SymbolFitsPanels(&option));
        EXPECT_EQ(0, boxes.Count());

        // Without the time-spread kind: the message names the kind when a futures account
        // exists, else the missing account.
        TComboBox* kinds = form->FutLayoutB() ? form->ComboBox105B : form->ComboBox105;
        ASSERT_EQ(2, kinds->ItemCount());
        kinds->DeleteItem(1);
        EXPECT_FALSE(form->FSymbols->SymbolFitsPanels(&spread));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無期貨交易帳號！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 無法帶入商品", boxes.Last().caption);
        records::AccountPairRecord futures{};
        std::strcpy(futures.BranchCode, "9A95");
        std::strcpy(futures.AccountNo, "7777777");
        futures.AccountType = 'F';
        form->ComboBoxAccount->AddItem("futures", &futures);
        EXPECT_FALSE(form->FSymbols->SymbolFitsPanels(&spread));
        EXPECT_EQ("無提供期貨跨月價差交易方式！", boxes.Last().text);
        form->ComboBoxAccount->DeleteItem(form->ComboBoxAccount->ItemCount() - 1);
    });
}

TEST_F(AlertFormSymbolApply, RefusalsAndPriceOnlyTypes)
{
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        // Expired: its name in the message, shown once while it is up.
        static records::TQuoteSymbolRecord expired = QuoteSymbol(1, 0, "2330");
        expired.flag = -1;
        records::PutField(expired.name, plat::Utf8ToCp950("台積電").c_str());
        EXPECT_FALSE(form->FSymbols->ApplyQuoteSymbol(&expired, 1));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("商品(台積電)過期,無交易商品！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 無法帶入商品", boxes.Last().caption);
        ASSERT_NO_FATAL_FAILURE(SetErrorShowing(true));
        EXPECT_FALSE(form->FSymbols->ApplyQuoteSymbol(&expired, 1));
        EXPECT_EQ(1, boxes.Count());
        ASSERT_NO_FATAL_FAILURE(SetErrorShowing(false));

        // Unknown to the order link: "無交易商品！" under the caption of the caller's choice.
        static records::TQuoteSymbolRecord unknown = QuoteSymbol(1, 0, "9999");
        EXPECT_FALSE(form->FSymbols->ApplyQuoteSymbol(&unknown, 0));
        EXPECT_EQ("無交易商品！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 無法帶價下單", boxes.Last().caption);
        EXPECT_FALSE(form->FSymbols->ApplyQuoteSymbol(&unknown, 1));
        EXPECT_EQ("下單訊息 - 警示下單設定錯誤", boxes.Last().caption);
        // A linked window's record that the quote store does not hold is refused unread.
        boxes.Clear();
        static records::TQuoteSymbolRecord stray = QuoteSymbol(1, 0, "2317");
        form->Perform(WM_USER + 16, 0, reinterpret_cast<LPARAM>(&stray));
        EXPECT_NE(&stray, form->FSymbols->CurrentSymbol);
        EXPECT_EQ(-1, form->ComboBox004->IndexOf("2317 "));
        EXPECT_EQ(0, boxes.Count());

        // Type 243 only empties the prices of its market's panel: no tab, account or symbol.
        // (The odd-lot tab: the stock account trades on no futures tab.)
        form->PageControl1->SetActivePageIndex(6);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->Edit002->SetText("55");
        form->FutPriceEdit->SetText("9");
        const int account = form->ComboBoxAccount->ItemIndex();
        const std::string entry = form->ComboBox004->Text();
        boxes.Clear();
        static records::TQuoteSymbolRecord priceOnly = QuoteSymbol(1, 0, "2317", 243);
        EXPECT_FALSE(form->FSymbols->ApplyQuoteSymbol(&priceOnly, 1));
        EXPECT_EQ("", form->Edit002->Text());
        EXPECT_EQ("9", form->FutPriceEdit->Text());
        EXPECT_EQ(6, form->PageControl1->ActivePageIndex());
        EXPECT_EQ(account, form->ComboBoxAccount->ItemIndex());
        EXPECT_EQ(entry, form->ComboBox004->Text());
        EXPECT_EQ(0, boxes.Count());
    });
}

TEST_F(AlertFormSymbolApply, AStockSymbolFillsTheStockPanel)
{
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        static records::TQuoteSymbolRecord hon = QuoteSymbol(1, 0, "2317");
        records::PutField(hon.name, plat::Utf8ToCp950("鴻海").c_str());
        const records::TSymbolKey key{1, 0xFFFF, "2317"};
        records::SymbolRecord* orderSymbol = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, orderSymbol);

        // From the futures tab: the stock tab, its entry and Tag, a cleared price.
        form->PageControl1->SetActivePageIndex(2);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->Edit002->SetText("123");
        EXPECT_TRUE(form->FSymbols->ApplyQuoteSymbol(&hon, 0));
        EXPECT_EQ(0, form->PageControl1->ActivePageIndex());
        EXPECT_TRUE(form->PanelStock->Visible());
        EXPECT_EQ("2317 鴻海", form->ComboBox004->Text());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(orderSymbol), form->ComboBox004->Tag());
        EXPECT_EQ(&hon, form->FSymbols->CurrentSymbol);
        EXPECT_EQ("", form->Edit002->Text());
        // Applied again, the symbol is listed once.
        EXPECT_TRUE(form->FSymbols->ApplyQuoteSymbol(&hon, 0));
        EXPECT_EQ(1, ItemsOf(form->ComboBox004, orderSymbol));

        // In the fixed-price session the price word stays.
        form->ComboBox002->SetItemIndex(1);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        ASSERT_EQ("定盤價", form->Edit002->Text());
        EXPECT_TRUE(form->FSymbols->ApplyQuoteSymbol(&hon, 0));
        EXPECT_EQ("定盤價", form->Edit002->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

TEST_F(AlertFormSymbolApply, ARequestForAnIndexClosesTheFormSilently)
{
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        static records::TQuoteSymbolRecord index = QuoteSymbol(1, 0, "2330", 801);
        EXPECT_FALSE(form->FSymbols->ApplyRequestSymbol(&index));
        EXPECT_FALSE(form->Closing());
        form->Perform(kRequestSymbol, 1, reinterpret_cast<LPARAM>(&index));
    });
    EXPECT_EQ(1, Log.calls);
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
}

} // namespace

} // namespace symbolapply_test
