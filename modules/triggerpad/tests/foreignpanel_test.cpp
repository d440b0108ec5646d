// The alert form's foreign futures panel over the exchange categories and field references the
// test order server sends, the symbol-list buttons by ShowSymbolListMode, a side and price from
// another window on the option and foreign panels, the foreign contract of an applied symbol, and
// the futures product typed into the first layout. A picture of the foreign futures panel on a
// contract quoted in 32nds goes beside the test program (triggerpad-foreign-32nds.png).
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/quotes/symbol.h"
#include "common/records/tradeinforecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/label.h"
#include "modules/triggerpad/alertsymbols.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace foreignpanel_test {

namespace {

using triggerpadtest::ChooseText;
using triggerpadtest::Items;
using triggerpadtest::QuoteSymbol;
using triggerpadtest::TTickedQuote;

records::SymbolRecord* OrderSymbol(std::uint16_t exchange, const char* code)
{
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = 0xFFFF;
    records::PutField(key.sno, code);
    return brokerlink::FindOrderSymbol(&key);
}

class AlertFormForeign : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'F'; }

    static Pairs Ref(const char* field, const char* code, const char* name, const char* linked = nullptr)
    {
        Pairs p{{131, field}, {132, code}, {53, plat::Utf8ToCp950(name)}, {67, "1"}, {90, "1"}};
        if (linked)
            p.emplace_back(133, linked);
        return p;
    }
    static Pairs Category(const char* id, const char* sub, const char* exchange, const char* code, const char* name,
                          const char* orderTypes = "", const char* trustTypes = "")
    {
        return {{126, id},         {127, sub},        {51, exchange},
                {52, "-1"},        {109, code},       {53, plat::Utf8ToCp950(name)},
                {128, orderTypes}, {129, trustTypes}, {67, "1"},
                {90, "1"}};
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            PushList(2, 26,
                     {Ref("11", "1", "新倉"), Ref("11", "9", "自動"), Ref("101", "ROD", "ROD 當日有效"),
                      Ref("101", "SLO", "SLO 停損限價", "201"), Ref("101", "MIT", "MIT 觸價轉市價", "202"),
                      Ref("201", "1", "停損"), Ref("201", "2", "停利"), Ref("202", "1", "觸價")}));
        // Two exchanges of market 16 (CME with two products, one without relative information, and
        // ICE), a product category of market 16 that is no exchange, and EUREX of market 17.
        categories_ = {Category("7", "-1", "16", "CME", "CME"),
                       Category("7", "1", "16", "ES", "小S&P", "1|9", "ROD:mkt=Y|SLO:mkt=Y|MIT:mkt=N:stp=Y"),
                       Category("7", "2", "16", "ZB", "美債", "1", "ROD:mkt=Y"),
                       Category("7", "3", "16", "NQ", "那斯達克", "9", "ROD:mkt=Y"),
                       Category("8", "-1", "16", "ICE", "ICE"),
                       Category("8", "1", "16", "CT", "棉花", "1", "ROD:mkt=Y"),
                       Category("9", "-1", "17", "EUX", "EUREX")};
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25, categories_));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4,
                                         {Product("16", "-1", "ES", "小S&P"), Product("16", "-1", "ZB", "美債"),
                                          Product("16", "-1", "CT", "棉花")}));
        ASSERT_NO_FATAL_FAILURE(Download(
            16, -1, {Contract("ESH4", "ES", "202403", "20240315"), Contract("ZBM4", "ZB", "202406", "20240618")}));
    }

    void WithForeign(const std::function<void(TOrderAlertForm*)>& act)
    {
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 0, "TXFC4");
        records::TriggerOrderRequest request = StockRequest("TXFC4");
        request.Order.Exchange = 2;
        request.Header.AccountType = 'F';
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            act(form);
            form->Close();
        }));
        ASSERT_TRUE(Acted);
    }

    std::vector<Pairs> categories_;
};

// Exchanges are the enabled top-level categories of market 16; products need relative
// information; a reload keeps the exchange by its text, else the first.
TEST_F(AlertFormForeign, ExchangesProductsAndReload)
{
    WithForeign([&](TOrderAlertForm* form) {
        form->FForeignFuturesTab->LoadForeignExchanges();
        EXPECT_EQ((std::vector<std::string>{"CME", "ICE"}), Items(form->ComboBox300));
        EXPECT_EQ("CME", form->ComboBox300->Text());
        EXPECT_EQ((std::vector<std::string>{"小S&P", "美債"}), Items(form->ComboBox302))
            << "那斯達克 has no relative information";
        EXPECT_EQ(0, form->FForeignFuturesTab->FindForeignExchangeIndex(16 + 0x10000)) << "compared as 16 bits";
        EXPECT_EQ(-1, form->FForeignFuturesTab->FindForeignExchangeIndex(17));

        ChooseText(form->ComboBox300, "ICE");
        form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
        EXPECT_EQ((std::vector<std::string>{"棉花"}), Items(form->ComboBox302));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25, categories_));
        form->FForeignFuturesTab->LoadForeignExchanges();
        EXPECT_EQ("ICE", form->ComboBox300->Text());
        EXPECT_EQ("棉花", form->ComboBox302->Text());

        // ICE gone: its category stays listed by the order link with its kind byte 0, and the
        // first exchange is chosen.
        std::vector<Pairs> withoutIce = categories_;
        withoutIce.erase(withoutIce.begin() + 4, withoutIce.begin() + 6);
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25, withoutIce));
        form->FForeignFuturesTab->LoadForeignExchanges();
        EXPECT_EQ((std::vector<std::string>{"CME"}), Items(form->ComboBox300));
        EXPECT_EQ("CME", form->ComboBox300->Text());
    });
}

// Order types from the enabled trust types: each linked field refills the conditions, so the later
// one's entries show; methods from the enabled order types, the automatic one chosen.
TEST_F(AlertFormForeign, OrderTypesConditionsAndMethods)
{
    WithForeign([&](TOrderAlertForm* form) {
        form->FForeignFuturesTab->LoadForeignExchanges();
        ASSERT_FALSE(form->FForeignFuturesTab->ForeignProducts.empty());
        void* es = form->FForeignFuturesTab->ForeignProducts.front();
        form->FForeignFuturesTab->FillForeignOrderTypes(static_cast<records::TExchCateData*>(es));
        EXPECT_EQ((std::vector<std::string>{"ROD 當日有效", "SLO 停損限價", "MIT 觸價轉市價"}),
                  Items(form->ComboBox304));
        EXPECT_EQ((std::vector<std::string>{"觸價"}), Items(form->ComboBox305)) << "MIT's field, the later link";
        EXPECT_EQ("ROD", std::string(static_cast<const char*>(form->ComboBox304->SelectedObject())));
        // The chosen type stays chosen on a refill.
        ChooseText(form->ComboBox304, "SLO 停損限價");
        form->FForeignFuturesTab->FillForeignOrderTypes(static_cast<records::TExchCateData*>(es));
        EXPECT_EQ("SLO 停損限價", form->ComboBox304->Text());
        form->FForeignFuturesTab->FillForeignOrderMethods(static_cast<records::TExchCateData*>(es));
        EXPECT_EQ((std::vector<std::string>{"新倉", "自動"}), Items(form->ComboBox306));
        EXPECT_EQ("自動", form->ComboBox306->Text());
    });
}

// ShowSymbolListMode's four bits show the four panels' list buttons; 0 or 16 and more hide them.
TEST_F(AlertFormForeign, SymbolListButtons)
{
    WithForeign([&](TOrderAlertForm* form) {
        const struct {
            const char* mode;
            const char* shown; // stock, futures, options, foreign
        } cases[] = {{"15", "1111"}, {"0", "0000"}, {"16", "0000"}, {"31", "0000"}, {"8", "0001"}, {"5", "1010"}};
        for (const auto& c : cases) {
            Store("VenderProperty", "ShowSymbolListMode", c.mode);
            // The alert-order form's layout shows its four buttons this way.
            orderpanels::ShowSymbolListButtons(
                *form->CfgCover,
                {form->KVSpeedButton10, form->KVSpeedButton9, form->KVSpeedButton20, form->KVSpeedButton15});
            std::string seen;
            for (TSpeedButton* button :
                 {form->KVSpeedButton10, form->KVSpeedButton9, form->KVSpeedButton20, form->KVSpeedButton15})
                seen += button->isVisibleTo(button->parentWidget()) ? '1' : '0';
            EXPECT_EQ(c.shown, seen) << c.mode;
        }
    });
}

// The side-and-price block of another window: the reverse-side setting, the option button of a
// put, the foreign side, and the price by field and decimals.
TEST_F(AlertFormForeign, SideAndPriceFromAnotherWindow)
{
    WithForeign([&](TOrderAlertForm* form) {
        const auto block = [](std::int16_t side, std::int32_t field, const char* text) {
            std::uint8_t b[16] = {};
            std::memcpy(b, &side, 2);
            std::memcpy(b + 4, &field, 4);
            std::memcpy(b + 8, text, std::min<std::size_t>(std::strlen(text), 8));
            return std::to_array(b);
        };
        const auto apply = [&](const std::array<std::uint8_t, 16>& b) {
            std::uint8_t raw[16];
            std::memcpy(raw, b.data(), 16);
            form->FSides->SideAndPrice.ApplySideAndPrice(raw);
        };
        ASSERT_GE(form->ComboBoxAccount->ItemIndex(), 0);
        form->ComboBox200->Clear();
        form->ComboBox200->AddItem("台指選", nullptr);
        form->ComboBox200->SetItemIndex(0);
        form->ComboBox213->AddItem("17900");
        form->ComboBox213->AddItem("18000");

        // A put without a side takes the sell button while the option side sells.
        records::TQuoteSymbolRecord put = QuoteSymbol(2, 3, "TXO18000X4");
        std::strcpy(put.eprc, "18000");
        put.poc[0] = 'P';
        form->FSymbols->CurrentSymbol = &put;
        form->FOptionPanel->Side = 3;
        apply(block(0, -1, "12.5"));
        EXPECT_EQ(3, form->FOptionPanel->Side);
        EXPECT_EQ("12.5", form->Edit202->Text());
        EXPECT_EQ("18000", form->ComboBox213->Text());
        // Reversed, a buy sells: "賣出Put"; not reversed, "買進Put".
        form->SetupFlags.ReverseSide = true;
        apply(block(1, -1, "1"));
        EXPECT_EQ(3, form->FOptionPanel->Side);
        form->SetupFlags.ReverseSide = false;
        apply(block(1, -1, "1"));
        EXPECT_EQ(1, form->FOptionPanel->Side);
        // An 8-byte price text without its terminator is read within its 8 bytes, also from a
        // symbol message's block.
        apply(block(0, -1, "123456789"));
        EXPECT_EQ("12345678", form->Edit202->Text());
        TOrderFormSymbolMessage message{};
        const auto text = block(0, -1, "7.5");
        std::memcpy(message.Detail, text.data(), sizeof message.Detail);
        form->FSides->SideAndPrice.ApplySideAndPrice(message.Detail);
        EXPECT_EQ("7.5", form->Edit202->Text());
        // Any other field than the quote prices empties the price.
        apply(block(0, 8, ""));
        EXPECT_EQ("", form->Edit202->Text());

        // Field 6 with two decimals: the quote text as it stands.
        TTickedQuote ticked(16, 0, "2ESH4", 2);
        records::TQuoteSymbolRecord& es = ticked.quote;
        es.BID = 5012.25;
        form->FSymbols->CurrentSymbol = &es;
        form->RadioButton9->SetChecked(true);
        apply(block(2, 6, ""));
        EXPECT_TRUE(form->RadioButton10->Checked());
        EXPECT_EQ(std::string(TSymbol(&es).GetText(6).bytes), form->Edit303->Text());
        EXPECT_EQ("5012.25", form->Edit303->Text());
        // Reversed, a sell buys; no side leaves the side alone.
        form->SetupFlags.ReverseSide = true;
        apply(block(2, 6, ""));
        EXPECT_TRUE(form->RadioButton9->Checked());
        apply(block(0, 6, ""));
        EXPECT_TRUE(form->RadioButton9->Checked());
        form->SetupFlags.ReverseSide = false;

        // Field 6 without decimals: BookKeep's whole part to the price, the fraction to Edit305.
        ticked.tick.DecimalPoint = 0;
        ticked.tick.Denominator = 32;
        es.BID = 112.5;
        apply(block(1, 6, ""));
        std::string whole, fraction;
        ASSERT_TRUE(HostBookKeep->TransformQuoteFraction(
            &es, std::strtod(TSymbol(&es).GetText(6).bytes.c_str(), nullptr), &whole, &fraction));
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(whole, form->Edit303->Text());
        EXPECT_EQ(fraction, form->Edit305->Text());

        // An index symbol or no symbol changes nothing.
        form->Edit303->SetText("kept");
        form->FSymbols->CurrentSymbol = nullptr;
        apply(block(1, -1, "9"));
        EXPECT_EQ("kept", form->Edit303->Text());
    });
}

// The foreign contract of an applied symbol: exchange by market, product by its code inside the
// symbol's, contract by month text; each miss is reported.
TEST_F(AlertFormForeign, ForeignContractOfASymbol)
{
    WithForeign([&](TOrderAlertForm* form) {
        form->FForeignFuturesTab->LoadForeignExchanges();
        ChooseText(form->ComboBox300, "ICE");
        form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
        // The contract list the product handler leaves.
        form->ComboBox303->Clear();
        form->ComboBox303->AddItem("202406");
        plat::test::MessageBoxRecorder boxes;
        records::SymbolRecord* zb = OrderSymbol(16, "ZBM4");
        ASSERT_NE(nullptr, zb);
        EXPECT_TRUE(form->FForeignFuturesTab->SelectForeignContract(16, zb, form->ComboBox303, form->ComboBox302));
        EXPECT_EQ("CME", form->ComboBox300->Text());
        EXPECT_EQ("美債", form->ComboBox302->Text());
        EXPECT_EQ("202406", form->ComboBox303->Text());
        EXPECT_EQ(0, boxes.Count());

        // The panel on the 32nds contract, its price split by the side-and-price block.
        TTickedQuote zbQuote(16, 0, "2ZBM4", 0, 32);
        zbQuote.quote.BID = 112.5;
        form->FSymbols->CurrentSymbol = &zbQuote.quote;
        form->SetupFlags.ReverseSide = false;
        std::uint8_t b[16] = {1, 0, 0, 0, 6};
        form->FSides->SideAndPrice.ApplySideAndPrice(b);
        EXPECT_TRUE(form->RadioButton9->Checked());
        EXPECT_FALSE(form->Edit303->Text().empty());
        form->TabSheet4->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(4);
        ASSERT_EQ(4, form->PageControl1->ActivePageIndex());
        form->FTabPages->ShowPagePanel();
        const QString path = QCoreApplication::applicationDirPath() + "/triggerpad-foreign-32nds.png";
        EXPECT_TRUE(form->grab().toImage().save(path)) << path.toStdString();

        // The product's change lists its contracts again in ComboBox303: a contract box without
        // the symbol's month misses it.
        TComboBox contracts(form);
        contracts.AddItem("202409");
        EXPECT_FALSE(form->FForeignFuturesTab->SelectForeignContract(16, zb, &contracts, form->ComboBox302));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無此交易商品！", boxes.Last().text);
        EXPECT_EQ("下單訊息(M) - 帶價下單失敗", boxes.Last().caption);
        records::SymbolRecord* tx = OrderSymbol(2, "TXFC4");
        EXPECT_FALSE(form->FForeignFuturesTab->SelectForeignContract(16, tx, form->ComboBox303, form->ComboBox302));
        EXPECT_EQ(2, boxes.Count());
    });
}

// The fraction edits follow the order form's rule: a contract in 32nds shows the numerator edit
// and its "/32"; one whose tick shows decimals, or a decimal one, hides them; the same contract
// again changes nothing unless forced.
TEST_F(AlertFormForeign, FractionEditsShowForAContractQuotedInFractions)
{
    records::SymbolRecord* zb = OrderSymbol(16, "ZBM4");
    ASSERT_NE(nullptr, zb);
    records::TTickBeatEntry* const zbTick = zb->TickBeat;
    records::TTickBeatEntry thirtySeconds{};
    thirtySeconds.Denominator = 32;
    records::TTickBeatEntry shownInDecimals = thirtySeconds;
    shownInDecimals.DisplayDP = 2;
    WithForeign([&](TOrderAlertForm* form) {
        orderpanels::TFractionEdits& fractions = form->FForeignFuturesTab->Fractions;
        zb->TickBeat = &thirtySeconds;
        fractions.SetupFractionEdits(zb, false);
        EXPECT_FALSE(form->Edit305->isHidden());
        EXPECT_FALSE(form->LabelDenominator1->isHidden());
        EXPECT_EQ("/32", form->LabelDenominator1->Caption());
        zb->TickBeat = &shownInDecimals;
        fractions.SetupFractionEdits(zb, false);
        EXPECT_FALSE(form->Edit305->isHidden()) << "the same contract again";
        fractions.SetupFractionEdits(zb, true);
        EXPECT_TRUE(form->Edit305->isHidden());
        EXPECT_TRUE(form->LabelDenominator1->isHidden());
        zb->TickBeat = zbTick;
    });
    zb->TickBeat = zbTick;
}

// An order type that needs a stop price shows the stop price's fraction edit with it for the same
// contract, as the order form's does: the order type's change sets the fraction edits up anew.
TEST_F(AlertFormForeign, AStopPriceOfAFractionContractShowsItsFraction)
{
    records::SymbolRecord* es = OrderSymbol(16, "ESH4");
    ASSERT_NE(nullptr, es);
    records::TTickBeatEntry* const esTick = es->TickBeat;
    records::TTickBeatEntry thirtySeconds{};
    thirtySeconds.Denominator = 32;
    es->TickBeat = &thirtySeconds;
    WithForeign([&](TOrderAlertForm* form) {
        form->FForeignFuturesTab->LoadForeignExchanges();
        ChooseText(form->ComboBox302, "小S&P");
        form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
        ASSERT_EQ(es, form->ComboBox303->SelectedObject());
        ChooseText(form->ComboBox304, "ROD 當日有效");
        form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
        EXPECT_TRUE(form->Edit304->isHidden());
        EXPECT_TRUE(form->Edit306->isHidden());
        EXPECT_FALSE(form->Edit305->isHidden());

        ChooseText(form->ComboBox304, "MIT 觸價轉市價");
        form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
        EXPECT_FALSE(form->Edit304->isHidden());
        EXPECT_FALSE(form->Edit306->isHidden());
        EXPECT_FALSE(form->LabelDenominator2->isHidden());
        EXPECT_EQ("/32", form->LabelDenominator2->Caption());

        ChooseText(form->ComboBox304, "ROD 當日有效");
        form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
        EXPECT_TRUE(form->Edit304->isHidden());
        EXPECT_TRUE(form->Edit306->isHidden());
    });
    es->TickBeat = esTick;
}

// A side button keeps a typed price as it stands, as the order form's does: only an empty price is
// given the contract's default price, split into its whole part and fraction.
TEST_F(AlertFormForeign, ASideButtonKeepsATypedPrice)
{
    records::SymbolRecord* zb = OrderSymbol(16, "ZBM4");
    ASSERT_NE(nullptr, zb);
    records::TTickBeatEntry* const zbTick = zb->TickBeat;
    records::TTickBeatEntry thirtySeconds{};
    thirtySeconds.Denominator = 32;
    WithForeign([&](TOrderAlertForm* form) {
        form->FForeignFuturesTab->LoadForeignExchanges();
        ChooseText(form->ComboBox302, "美債");
        form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
        ASSERT_EQ("美債", form->ComboBox302->Text());
        ChooseText(form->ComboBox303, "202406");
        form->ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(zb));
        zb->TickBeat = &thirtySeconds;
        // The typed price is one BookKeep would split.
        form->EnsureBookKeep();
        std::string whole, numerator;
        ASSERT_TRUE(bookkeep::TransformOrderFraction &&
                    bookkeep::TransformOrderFraction(zb, 112.5, &whole, &numerator));
        ASSERT_NE("112.5", whole);

        form->TabSheet4->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(4);
        form->FTabPages->ShowPagePanel();
        form->Edit303->SetText("112.5");
        form->Edit305->SetText("");
        form->RadioButton10->click();
        EXPECT_EQ(1, form->FForeignFuturesTab->Side);
        EXPECT_TRUE(form->RadioButton10->Checked());
        EXPECT_EQ("112.5", form->Edit303->Text());
        EXPECT_EQ("", form->Edit305->Text());
        form->RadioButton9->click();
        EXPECT_EQ(0, form->FForeignFuturesTab->Side);
        EXPECT_EQ("112.5", form->Edit303->Text());
        zb->TickBeat = zbTick;
    });
    zb->TickBeat = zbTick;
}

// The futures product typed into the first layout: the code before a blank, upper-cased; a
// symbol listed once; an unknown code asks, Cancel empties the text.
TEST_F(AlertFormForeign, TypedFuturesProduct)
{
    ASSERT_NO_FATAL_FAILURE(Download(2, 0,
                                     {Contract("TXFC4", "TXF", "202403", "20240320"),
                                      {{13, "TXFR1"}, {109, "TXF"}, {46, "0"}, {53, plat::Utf8ToCp950("台指近")}}}));
    WithForeign([&](TOrderAlertForm* form) {
        plat::test::MessageBoxRecorder boxes(IDCANCEL);
        form->ComboBox102->Clear();
        form->ComboBox102->SetStyle(csDropDown);
        form->ComboBox102->SetText("txfc4 台指");
        form->FFuturesPanel->ComboBox102Exit(form->ComboBox102);
        EXPECT_EQ(0, boxes.Count());
        ASSERT_EQ(1, form->ComboBox102->ItemCount());
        records::SymbolRecord* txf = OrderSymbol(2, "TXFC4");
        EXPECT_EQ(txf, form->ComboBox102->ItemObject(0));
        EXPECT_EQ(0, form->ComboBox102->ItemIndex());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(txf), form->ComboBox102->Tag());
        EXPECT_EQ(0u, form->ComboBox102->Text().rfind("TXFC4 ", 0)) << form->ComboBox102->Text();
        // Already listed: neither the selection nor the Tag moves.
        form->ComboBox102->AddItem("other");
        form->ComboBox102->SetItemIndex(1);
        form->ComboBox102->SetTag(7);
        form->ComboBox102->SetText("TXFC4");
        const int selected = form->ComboBox102->ItemIndex();
        form->FFuturesPanel->ComboBox102Exit(form->ComboBox102);
        EXPECT_EQ(7, form->ComboBox102->Tag());
        EXPECT_EQ(selected, form->ComboBox102->ItemIndex());
        EXPECT_EQ(2, form->ComboBox102->ItemCount());

        // The display text of the resolved symbol, whose month is "0", is the name alone: leaving
        // with it does nothing, though the name is no code.
        records::SymbolRecord* near = OrderSymbol(2, "TXFR1");
        ASSERT_NE(nullptr, near);
        form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(near));
        form->ComboBox102->SetText("台指近");
        form->FFuturesPanel->ComboBox102Exit(form->ComboBox102);
        EXPECT_EQ(0, boxes.Count());
        EXPECT_EQ("台指近", form->ComboBox102->Text());

        // Unknown: the box asks; Cancel empties the text.
        form->ComboBox102->SetText("zzz 何物");
        form->FFuturesPanel->ComboBox102Exit(form->ComboBox102);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("下單訊息(M) - 查無此商品！", boxes.Last().caption);
        EXPECT_EQ("按\"確定\"繼續下單\n按\"取消\"更換商品", boxes.Last().text);
        EXPECT_EQ("", form->ComboBox102->Text());
    });
}

} // namespace

} // namespace foreignpanel_test
