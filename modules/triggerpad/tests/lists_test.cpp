// The alert-order form's product, month and strike lists from the products and contracts the test
// order server serves, and OK on the futures and option tabs composing the contract the lists chose.
#include "modules/tradepad/shared/productlists.h"
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/tradepad/shared/stocktab.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lists_test {

namespace {

using triggerpadtest::QuoteSymbol;

std::vector<std::string> Texts(TComboBox* combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo->ItemCount(); ++i)
        texts.push_back(combo->ItemText(i));
    return texts;
}

class AlertFormLists : public triggerpadtest::TriggerPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        // The futures and option exchanges' trade date, for every commodity.
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
        Pairs stockOptions = Product("2", "3", "CDO", "台積電選");
        stockOptions[4].second = "2";
        Pairs noTable = Product("2", "3", "XXO", "無表選");
        noTable[5].second = "0";
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4,
                                         {Product("2", "2", "TXF", "台指"), Product("2", "2", "GTF", "櫃買"),
                                          Product("2", "3", "TXO", "台指選"), stockOptions, noTable}));
        // Two live months out of order (the later one with a second, adjusted contract) and one
        // that ended before the trade date.
        ASSERT_NO_FATAL_FAILURE(
            Download(2, 2,
                     {Contract("TXFH4", "TXF", "202403", "20240320"), Contract("TXFG4", "TXF", "202402", "20240221"),
                      Contract("TXFF4", "TXF", "202401", "20231231"), Contract("GTFF4", "GTF", "202401", "20231231"),
                      Contract("TXFH4A", "TXF", "202403", "20240320")}));
        // A monthly series with strikes out of text order, a put, a weekly series and an ended month.
        ASSERT_NO_FATAL_FAILURE(
            Download(2, 3,
                     {Option("TXO10000C4", "202403", "10000", "C"), Option("TXO09500C4", "202403", "9500", "C"),
                      Option("TXO09750C4", "202403", "9750", "C"), Option("TXO10000O4", "202403", "10000", "P"),
                      Option("TX210000C4", "202403W2", "10000", "C"), Option("TX210200C4", "202403W2", "10200", "C"),
                      Option("TXO10000D4", "202404", "10000", "C"), OptionEnded("TXO10000A4", "202401", "10000")}));
    }

    static Pairs OptionEnded(const char* code, const char* month, const char* strike)
    {
        Pairs p = Option(code, month, strike, "C");
        for (auto& [tag, value] : p)
            if (tag == 89)
                value = "20231231";
        return p;
    }
};

TEST_F(AlertFormLists, ProductsMonthsAndStrikesOfTheServedLists)
{
    WithStockForm([this](TOrderAlertForm* form) {
        // The set-up listed the index options only: variant 1 with a table date.
        EXPECT_EQ((std::vector<std::string>{"台指選"}), Texts(form->ComboBox200));
        EXPECT_EQ(0, form->ComboBox200->ItemIndex());
        EXPECT_EQ((std::vector<std::string>{"台指選"}), Texts(form->ComboBox500));
        // Weekly months first, the ended month left out; without a month kept from before (the
        // tab defaults chose the first monthly one) the first entry is chosen.
        form->ComboBox212->Clear();
        form->FProductLists->RefreshMonthLists(2);
        EXPECT_EQ((std::vector<std::string>{"202403W2", "202403", "202404"}), Texts(form->ComboBox212));
        EXPECT_EQ("202403W2", form->ComboBox212->Text());
        // The weekly series' own strikes.
        EXPECT_EQ((std::vector<std::string>{"10000", "10200"}), Texts(form->ComboBox213));
        // The monthly series: strikes by value, the first chosen; calls and puts apart.
        form->ComboBox212->SetItemIndex(1);
        form->FProductLists->ComboBox212Change(form->ComboBox212);
        EXPECT_EQ((std::vector<std::string>{"9500", "9750", "10000"}), Texts(form->ComboBox213));
        // The strike chosen in the weekly series is still listed: it stays chosen.
        EXPECT_EQ("10000", form->ComboBox213->Text());
        EXPECT_EQ(3u, form->FOptionPanel->CallContracts.size());
        EXPECT_EQ(1u, form->FOptionPanel->PutContracts.size());

        // A refresh keeps the month and strike the user chose; a reload keeps the product.
        form->ComboBox213->SetItemIndex(1);
        ASSERT_EQ("9750", form->ComboBox213->Text());
        form->FProductLists->RefreshMonthLists(2);
        EXPECT_EQ("202403", form->ComboBox212->Text());
        EXPECT_EQ("9750", form->ComboBox213->Text());
        form->ReloadProductLists();
        EXPECT_EQ("台指選", form->ComboBox200->Text());

        // Futures months: live contracts by last trading date, a month once with its first
        // contract, the default the first monthly one; the month the product box kept goes with
        // the list it came from. A product whose contracts have all ended lists nothing.
        form->ComboBox102B->SetTag(1);
        form->FProductLists->FillContractMonths(FindProduct("TXF", 2), form->ComboBox103, true);
        EXPECT_EQ((std::vector<std::string>{"202402", "202403"}), Texts(form->ComboBox103));
        EXPECT_EQ(0, form->ComboBox102B->Tag());
        auto* march = static_cast<records::SymbolRecord*>(form->ComboBox103->ItemObject(1));
        ASSERT_NE(nullptr, march);
        EXPECT_EQ("TXFH4", records::FieldString(march->Key.sno));
        form->FProductLists->FillContractMonths(FindProduct("GTF", 2), form->ComboBox103, true);
        EXPECT_EQ(0, form->ComboBox103->ItemCount());

        // Off line a month change keeps the strikes it had.
        server_.Drop();
        ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
        const std::vector<std::string> before = Texts(form->ComboBox213);
        form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202404"));
        form->FProductLists->ComboBox212Change(form->ComboBox212);
        EXPECT_EQ(before, Texts(form->ComboBox213));

        // The stock-product group lists the stock options.
        form->ComboBox201->SetItemIndex(1);
        form->FillOptionProducts();
        EXPECT_EQ((std::vector<std::string>{"台積電選"}), Texts(form->ComboBox200));
    });
}

// The quantity edits: a typed quantity above the product's limit of the order set-up (none set
// here: 200 options, 499 stock options, 100 futures) becomes the limit, which the up-down takes;
// the first mouse-up after entering selects the whole text.
TEST_F(AlertFormLists, QuantityLimitsAndSelection)
{
    WithStockForm([](TOrderAlertForm* form) {
        struct TCase {
            int group;
            const char* typed;
            const char* kept;
            int max;
        };
        const TCase cases[] = {{0, "999", "200", 200}, {0, "150", "150", 200}, {1, "999", "499", 499}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.typed);
            form->ComboBox201->SetItemIndex(c.group);
            form->FillOptionProducts();
            form->Edit201->SetText(c.typed);
            form->QuantityCaps->Edit201Change(form->Edit201);
            EXPECT_EQ(c.kept, form->Edit201->Text());
            EXPECT_EQ(c.max, form->UpDown201->Max());
        }
        form->ComboBox102B->Clear();
        form->ComboBox102B->AddItem("TXF", FindProduct("TXF", 2));
        form->ComboBox102B->SetItemIndex(0);
        // Layout B's product caps the futures quantity edit in use, as the order form's does.
        form->FutQtyEdit->SetText("101");
        form->QuantityCaps->Edit101BChange(form->Edit101B);
        EXPECT_EQ("100", form->FutQtyEdit->Text());
        EXPECT_EQ(100, form->UpDown101B->Max());

        form->Edit201->SetText("12");
        form->Edit201->OnMouseUp(form->Edit201, mbLeft, TShiftState(), 0, 0);
        EXPECT_EQ("12", form->Edit201->selectedText().toStdString());
        EXPECT_EQ(2, form->Edit201->Tag());
        form->Edit201->deselect();
        form->Edit201->OnMouseUp(form->Edit201, mbLeft, TShiftState(), 0, 0);
        EXPECT_EQ("", form->Edit201->selectedText().toStdString());
        form->Edit201->OnExit(form->Edit201);
        EXPECT_EQ(0, form->Edit201->Tag());
        form->Edit001->SetText("3");
        form->FStockPanel->Edit001MouseUp(form->Edit001, mbLeft, TShiftState(), 0, 0);
        EXPECT_EQ(1, form->FStockPanel->Edit001Mark);
        form->FStockPanel->Edit001Exit(form->Edit001);
        EXPECT_EQ(0, form->FStockPanel->Edit001Mark);
    });
}

// OK on the futures and option tabs stores the contract that the lists chose.
class AlertFormListsOk : public AlertFormLists {
protected:
    void StoreSettings() override { Store("VenderProperty", "FutPanelShowMode", "1"); }
    char LoginKind() const override { return 'F'; }
    static records::TriggerOrderRequest FuturesRequest()
    {
        records::TriggerOrderRequest request{};
        records::PutField(request.Header.BranchCode, "9A95");
        records::PutField(request.Header.AccountNo, "2222222");
        request.Header.AccountType = 'F';
        request.Order.Exchange = 2;
        records::PutField(request.Order.Symbol, "TXFH4");
        return request;
    }
    void Define(const std::function<void(TOrderAlertForm*)>& fill)
    {
        plat::test::MessageBoxRecorder boxes(IDOK);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 2, "TXFH4");
        records::TriggerOrderRequest request = FuturesRequest();
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            fill(form);
            form->BtnOrder->Click();
            if (form->ModalResult() == 0) {
                ADD_FAILURE() << "not stored: " << boxes.Last().caption << " " << boxes.Last().text;
                form->Close();
            }
        }));
        ASSERT_EQ(1, Log.calls);
        EXPECT_EQ(records::TriggerOrderDefined, Log.result);
    }
};

TEST_F(AlertFormListsOk, FuturesContractOfTheChosenMonth)
{
    ASSERT_NO_FATAL_FAILURE(Define([this](TOrderAlertForm* form) {
        form->RefreshTab(2);
        ASSERT_TRUE(form->PanelFutureB->Visible());
        // The product as the product list offers it; its months come from the served contracts.
        form->ComboBox102B->Clear();
        form->ComboBox102B->AddItem("TXF", FindProduct("TXF", 2));
        form->ComboBox102B->SetItemIndex(0);
        form->FProductLists->RefreshMonthLists(2);
        ASSERT_EQ(2, form->ComboBox103->ItemCount());
        form->ComboBox103->SetItemIndex(form->ComboBox103->IndexOf("202403"));
        form->FFuturesPanel->Side = 0;
        form->FutQtyEdit->SetText("2");
        form->FutPriceEdit->SetText("18000");
    }));
    EXPECT_EQ("TXFH4", records::FieldString(Log.order.Symbol));
    EXPECT_EQ(2, Log.order.Exchange);
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(2u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("18000"));
}

TEST_F(AlertFormListsOk, OptionOfTheChosenMonthAndStrike)
{
    ASSERT_NO_FATAL_FAILURE(Define([](TOrderAlertForm* form) {
        form->RefreshTab(3);
        ASSERT_TRUE(form->PanelOption->Visible());
        form->FProductLists->RefreshMonthLists(2);
        form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202403"));
        form->FProductLists->ComboBox212Change(form->ComboBox212);
        form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("10000"));
        // A sell put.
        form->FOptionPanel->Side = 3;
        form->Edit201->SetText("1");
        form->Edit202->SetText("150");
    }));
    EXPECT_EQ("TXO10000O4", records::FieldString(Log.order.Symbol));
    EXPECT_EQ('S', Log.order.Side);
    EXPECT_EQ(1u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("150"));
}

// An alert order goes out unattended once its price is crossed: a day order (ROD) at the market
// price, which the exchange refuses, is refused when it is defined, on the futures and the option
// tab, in the order form's words; the same order with IOC is taken.
TEST_F(AlertFormListsOk, ADayOrderAtTheMarketPriceIsRefusedAsOnTheOrderForm)
{
    const auto chooseCondition = [](TComboBox* conditions, const char* name) {
        for (int i = 0; i < conditions->ItemCount(); ++i)
            if (conditions->ItemText(i).rfind(name, 0) == 0)
                conditions->SetItemIndex(i);
    };
    const auto futures = [&](TOrderAlertForm* form, const char* condition) {
        form->RefreshTab(2);
        form->ComboBox102B->Clear();
        form->ComboBox102B->AddItem("TXF", FindProduct("TXF", 2));
        form->ComboBox102B->SetItemIndex(0);
        form->FProductLists->RefreshMonthLists(2);
        form->ComboBox103->SetItemIndex(form->ComboBox103->IndexOf("202403"));
        form->FFuturesPanel->Side = 0;
        form->FutQtyEdit->SetText("1");
        form->FutPriceEdit->SetText("市價");
        chooseCondition(form->FutConditionCombo, condition);
    };
    const auto option = [&](TOrderAlertForm* form) {
        form->RefreshTab(3);
        form->FProductLists->RefreshMonthLists(2);
        form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202403"));
        form->FProductLists->ComboBox212Change(form->ComboBox212);
        form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("10000"));
        form->FOptionPanel->Side = 0;
        form->Edit201->SetText("1");
        form->Edit202->SetText("市價");
        chooseCondition(form->ComboBox203, "ROD");
    };
    struct TCase {
        const char* Tab;
        std::function<void(TOrderAlertForm*)> Fill;
        const char* Refusal;
    };
    const TCase cases[] = {
        {"futures", [&](TOrderAlertForm* form) { futures(form, "ROD"); }, "ROD 委託不可使用市價單。"},
        {"option", option, "此商品的 ROD 委託不可使用市價。"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tab);
        plat::test::MessageBoxRecorder boxes(IDOK);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 2, "TXFH4");
        records::TriggerOrderRequest request = FuturesRequest();
        bool stored = true;
        Log = {};
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            c.Fill(form);
            form->BtnOrder->Click();
            stored = form->ModalResult() != 0;
            form->Close();
        }));
        EXPECT_FALSE(stored);
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(c.Refusal, boxes.Last().text);
        EXPECT_EQ("委託條件錯誤", boxes.Last().caption);
        EXPECT_NE(records::TriggerOrderDefined, Log.result);
    }
    Log = {};
    ASSERT_NO_FATAL_FAILURE(Define([&](TOrderAlertForm* form) { futures(form, "IOC"); }));
    EXPECT_EQ("TXFH4", records::FieldString(Log.order.Symbol));
}

// A time spread's price mark is read from the price as the order goes out (the formatted price),
// as on the order form: "-5" is a difference below zero (mark 2); "-0.0" goes out as 0 (mark 1).
class AlertFormSpreads : public AlertFormLists {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AlertFormLists::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            PushList(2, 4, {Product("2", "2", "TXF", "台指"), Product("2", "5", "TXS", "台指價差")}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 5, {Contract("TXFH4/I4", "TXS", "202403/04", "20240320")}));
    }
    char LoginKind() const override { return 'F'; }
};

TEST_F(AlertFormSpreads, TheSpreadMarkIsReadFromThePriceAsItGoesOut)
{
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 0xFFFF;
    records::PutField(key.sno, "TXFH4/I4");
    records::SymbolRecord* spread = brokerlink::FindOrderSymbol(&key);
    ASSERT_NE(nullptr, spread);
    struct TCase {
        const char* Price;
        char Mark;
    };
    for (const TCase& c : {TCase{"-5", '2'}, TCase{"5", '1'}, TCase{"-0.0", '1'}}) {
        SCOPED_TRACE(c.Price);
        plat::test::MessageBoxRecorder boxes(IDOK);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 2, "TXFH4");
        records::TriggerOrderRequest request{};
        records::PutField(request.Header.BranchCode, "9A95");
        records::PutField(request.Header.AccountNo, "2222222");
        request.Header.AccountType = 'F';
        request.Order.Exchange = 2;
        records::PutField(request.Order.Symbol, "TXFH4");
        std::optional<records::TOrderInfoRecord> order;
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            form->RefreshTab(2);
            ASSERT_FALSE(form->FutLayoutB());
            form->ComboBox105->SetItemIndex(form->ComboBox105->IndexOf("時間價差"));
            ASSERT_GE(form->ComboBox105->ItemIndex(), 0);
            form->ComboBox102->Clear();
            form->ComboBox102->SetItemIndex(form->ComboBox102->AddItem("TXFH4/I4", spread));
            form->FFuturesPanel->Side = 0;
            form->FutQtyEdit->SetText("1");
            form->FutPriceEdit->SetText(c.Price);
            order = form->ComposeTabOrder(2, nullptr, nullptr);
            form->Close();
        }));
        ASSERT_TRUE(order.has_value()) << (boxes.Count() ? boxes.Last().text : std::string());
        EXPECT_EQ(c.Mark, order->SpreadMark[0]);
        EXPECT_EQ("01", std::string(order->CombinationCode, 2));
    }
}

} // namespace

} // namespace lists_test
