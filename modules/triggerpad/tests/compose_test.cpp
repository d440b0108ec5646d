// The alert-order form's symbol resolution, OK's composition into the stored order and the
// risk-consent gate, on the real window at the test order server through the real BookKeep.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/tradepad/shared/futurestab.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

namespace compose_test {

namespace {

using triggerpadtest::QuoteSymbol;

records::ProductRecord MakeProduct(std::uint16_t exchange, std::uint16_t kind, const char* code,
                                   std::uint8_t decimals = 0)
{
    records::ProductRecord p{};
    p.Key.exc = exchange;
    p.Key.sexc = kind;
    records::PutField(p.Key.sno, code);
    p.PriceDecimals = decimals;
    return p;
}

void Choose(TComboBox* combo, void* item, const char* text)
{
    combo->Clear();
    combo->AddItem(text, item);
    combo->SetItemIndex(0);
}

using AlertFormSymbols = triggerpadtest::TriggerPadHost;

TEST_F(AlertFormSymbols, CodesOfThePanelsChoices)
{
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        plat::test::MessageBoxRecorder boxes(IDOK);
        std::string code;
        // A typed stock text resolves its code; the record goes to the combo's Tag.
        form->ComboBox004->SetText("2330 台積電");
        EXPECT_TRUE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        EXPECT_EQ("2330", code);
        EXPECT_NE(0, form->ComboBox004->Tag());
        EXPECT_EQ(0, boxes.Count());
        form->ComboBox004->SetText("   ");
        EXPECT_FALSE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        EXPECT_EQ("請輸入股票代碼！", boxes.Last().text);
        // A code longer than a symbol key holds is not cut to one that exists.
        boxes.Clear();
        form->ComboBox004->SetText("23301234567890123456");
        EXPECT_FALSE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        EXPECT_EQ("下單訊息 - 查無此商品！", boxes.Last().caption);

        // Futures: product and month, weekly months, markets 16 and 11 with two year digits.
        struct TFutures {
            std::uint16_t exchange;
            const char* product;
            const char* month;
            const char* code;
        };
        const TFutures futures[] = {{2, "TX", "202403", "TXH4"},
                                    {2, "TX", "202403W2", "MX2H4"},
                                    {16, "AB", "202403", "ABH24"},
                                    {11, "CD", "202412", "CDZ24"}};
        for (const TFutures& f : futures) {
            SCOPED_TRACE(f.month);
            records::ProductRecord product = MakeProduct(f.exchange, 0, f.product);
            Choose(form->ComboBox102B, &product, f.product);
            Choose(form->ComboBox103, nullptr, f.month);
            code.clear();
            // Not served: the user chooses to go on with the composed code.
            EXPECT_TRUE(form->FFuturesPanel->ComposeFuturesSymbol(1, code));
            EXPECT_EQ(f.code, code);
            form->ComboBox102B->Clear();
        }
        // A month that is no number: told with the report flag, quiet without.
        records::ProductRecord tx = MakeProduct(2, 0, "TX");
        Choose(form->ComboBox102B, &tx, "TX");
        Choose(form->ComboBox103, nullptr, "2024/3");
        boxes.Clear();
        EXPECT_FALSE(form->FFuturesPanel->ComposeFuturesSymbol(1, code));
        EXPECT_EQ("交易月份錯誤！", boxes.Last().text);
        boxes.Clear();
        EXPECT_FALSE(form->FFuturesPanel->ComposeFuturesSymbol(0, code));
        EXPECT_EQ(0, boxes.Count());
        // A weekly month whose week is no digit is refused with a message, never thrown.
        Choose(form->ComboBox103, nullptr, "202403WX");
        EXPECT_FALSE(form->FFuturesPanel->ComposeFuturesSymbol(0, code));
        EXPECT_EQ(1, boxes.Count());
        form->ComboBox102B->Clear();

        // Options: calls A to L, puts M to X, the strike scaled by the product's decimals.
        struct TOption {
            const char* product;
            std::uint8_t decimals;
            const char* month;
            const char* strike;
            int side;
            const char* code;
        };
        const TOption options[] = {{"TXO", 0, "202403", "18000", 0, "TXO18000C4"},
                                   {"TXO", 0, "202403", "18000", 1, "TXO18000O4"},
                                   {"TXO", 0, "202403W2", "18000", 0, "TX218000C4"},
                                   {"ABO", 1, "202403", "1.5", 2, "ABO00015C4"}};
        for (const TOption& o : options) {
            SCOPED_TRACE(o.code);
            records::ProductRecord product = MakeProduct(2, 3, o.product, o.decimals);
            Choose(form->ComboBox200, &product, o.product);
            Choose(form->ComboBox212, nullptr, o.month);
            Choose(form->ComboBox213, nullptr, o.strike);
            boxes.Clear();
            code.clear();
            EXPECT_FALSE(form->FSymbols->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, false, code, o.side,
                                                             form->ComboBox213));
            EXPECT_EQ(o.code, code);
            EXPECT_EQ("查無此商品！", boxes.Last().text);
            form->ComboBox200->Clear();
        }
        records::ProductRecord txo = MakeProduct(2, 3, "TXO");
        Choose(form->ComboBox200, &txo, "TXO");
        Choose(form->ComboBox212, nullptr, "March");
        boxes.Clear();
        EXPECT_FALSE(form->FSymbols->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, true, code, 0,
                                                         form->ComboBox213));
        EXPECT_EQ(0, boxes.Count());
        EXPECT_FALSE(form->FSymbols->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, false, code, 0,
                                                         form->ComboBox213));
        EXPECT_EQ("交易月份錯誤！", boxes.Last().text);
        form->ComboBox200->Clear();

        // Foreign contracts: the domestic markets are refused.
        auto* served = static_cast<records::SymbolRecord*>(reinterpret_cast<void*>(form->ComboBox004->Tag()));
        form->ComboBox004->SetText("2330");
        ASSERT_TRUE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        served = reinterpret_cast<records::SymbolRecord*>(form->ComboBox004->Tag());
        form->ComboBox303->Clear();
        form->ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(served));
        boxes.Clear();
        EXPECT_FALSE(form->FSymbols->ResolveComboSymbol(form->ComboBox303, "202403", code));
        EXPECT_EQ("市場別錯誤！", boxes.Last().text);
        form->Close();
    }));
    EXPECT_TRUE(Acted);
}

// OK on the stock tab stores the typed order and names the selected account.
using AlertFormOk = triggerpadtest::TriggerPadHost;

TEST_F(AlertFormOk, StockOrderIsStoredAndTheFormCloses)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    request.Header = records::AccountHeader{};
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        ASSERT_GT(form->ComboBoxAccount->ItemCount(), 0);
        EXPECT_TRUE(form->PanelButton->Visible());
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("2");
        // A price that is no number and no price word is refused and the form stays open.
        form->Edit002->SetText("abc");
        form->BtnOrder->Click();
        EXPECT_EQ(0, form->ModalResult());
        EXPECT_EQ("價位數值格式錯誤！", boxes.Last().text);
        // OK again composes again.
        form->Edit002->SetText("610");
        form->BtnOrder->Click();
        if (form->ModalResult() == 0) {
            ADD_FAILURE() << "not stored: symbol " << form->ComboBox004->Tag() << " account "
                          << form->ComboBoxAccount->Tag() << " boxes " << boxes.Count();
            form->Close();
        }
    }));
    ASSERT_EQ(1, Log.calls) << boxes.Last().text;
    EXPECT_EQ(records::TriggerOrderDefined, Log.result) << boxes.Last().text;
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(2000u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("610"));
    EXPECT_EQ('C', Log.order.ProductClass);
    EXPECT_EQ("ROD", records::FieldString(Log.order.TimeInForce));
    // The header names the account chosen at OK, not the empty one of the request.
    EXPECT_EQ("2222222", records::FieldString(Log.header.AccountNo));
    EXPECT_EQ('T', Log.header.AccountType);
}

TEST_F(AlertFormOk, CancelChosenOrOffLine)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    const records::TOrderRecord before = request.Order;
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        // Off line: the log-in is asked for and nothing is stored.
        server_.Drop();
        ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
        form->BtnOrder->Click();
        EXPECT_EQ("請先登入下單！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 無法下單", boxes.Last().caption);
        EXPECT_EQ(0, form->ModalResult());
        form->Close();
    }));
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    EXPECT_EQ(0, std::memcmp(&before, &Log.order, sizeof before));
}

// The gate keeps accounts without a signed risk consent from defining alert orders.
struct TConsentCase {
    const char* useAccount;
    const char* defaultConsent;
    bool blocked;
};

// Printed by its values, so the listed test names stay the same from build to build.
void PrintTo(const TConsentCase& c, std::ostream* os)
{
    *os << c.useAccount << " " << c.defaultConsent << (c.blocked ? " blocked" : " open");
}

class AlertFormConsent : public triggerpadtest::TriggerPadHost, public ::testing::WithParamInterface<TConsentCase> {
protected:
    bool ConsentForAll() const override { return false; }
    void StoreSettings() override
    {
        Store("TriggerList", "UseAccountFlag", GetParam().useAccount);
        Store("TriggerList", "DefaultConsent", GetParam().defaultConsent);
    }
};

TEST_P(AlertFormConsent, TheGateAndOk)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    const records::TOrderRecord before = request.Order;
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        EXPECT_EQ(GetParam().blocked, form->LabelDisabledOrder->Visible());
        EXPECT_EQ(!GetParam().blocked, form->PanelButton->Visible());
        EXPECT_EQ(!GetParam().blocked, form->PanelStock->Visible());
        if (GetParam().blocked) {
            EXPECT_EQ("　此帳號尚未簽署風險同意書，請詳洽營業員。", form->LabelDisabledOrder->Caption());
            const QString path = QCoreApplication::applicationDirPath() + "/triggerpad-consent.png";
            EXPECT_TRUE(form->grab().toImage().save(path));
        }
        // Enter reaches OK with the button hidden: a blocked account stores nothing.
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("1");
        form->Edit002->SetText("610");
        form->BtnOrder->Click();
        if (GetParam().blocked) {
            EXPECT_EQ(0, form->ModalResult());
        }
        if (form->ModalResult() == 0)
            form->Close();
    }));
    ASSERT_EQ(1, Log.calls);
    if (GetParam().blocked) {
        EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
        EXPECT_EQ(0, std::memcmp(&before, &Log.order, sizeof before));
    } else {
        EXPECT_EQ(records::TriggerOrderDefined, Log.result) << boxes.Last().text;
    }
}

// The test server's account carries no consent mark (authority 0).
INSTANTIATE_TEST_SUITE_P(Settings, AlertFormConsent,
                         ::testing::Values(TConsentCase{"0", "1", false}, TConsentCase{"0", "0", true},
                                           TConsentCase{"1", "0", true}, TConsentCase{"x", "0", true}));

} // namespace

} // namespace compose_test
