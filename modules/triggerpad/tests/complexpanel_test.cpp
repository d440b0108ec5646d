// The alert form's options tab over the test order server's TXO chain: the complex panel's kinds,
// strategies and leg policies, the legs' lists and their coupling, the simple panel's side
// buttons, and strategies that other windows send (message 1032 and a container's item). A
// picture of the complex panel in "跨式組合" goes beside the test program
// (triggerpad-complex-straddle.png).
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertinput.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "common/records/tradeinforecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/triggerpad/alerthints.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cmath>
#include <map>
#include <vector>

namespace complexpanel_test {

namespace {

using triggerpadtest::ChooseText;
using triggerpadtest::Items;
using triggerpadtest::QuoteSymbol;
using triggerpadtest::TTickedQuote;

// The strategy family names and the straddles' names as the language library gives them, for
// the strategies this program builds.
std::string FamilyTexts(int id)
{
    static const std::map<int, std::string> texts = {{3063, "一般單式"}, {3741, "價格價差"},  {3696, "時間價差"},
                                                     {3697, "跨式組合"}, {3479, "勒式組合"},  {3474, "逆轉轉換"},
                                                     {32428, "一般"},    {33318, "買進跨式"}, {33317, "賣出跨式"}};
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}

std::vector<std::intptr_t> Objects(const TComboBox* combo)
{
    std::vector<std::intptr_t> objects;
    for (int i = 0; i < combo->ItemCount(); ++i)
        objects.push_back(reinterpret_cast<std::intptr_t>(combo->ItemObject(i)));
    return objects;
}

std::intptr_t Strategy(const TOrderAlertForm* form)
{
    return reinterpret_cast<std::intptr_t>(form->ComboBox504->SelectedObject());
}

void Fill(TComboBox* combo, const std::vector<std::string>& texts)
{
    combo->Clear();
    for (const std::string& text : texts)
        combo->AddItem(text);
    combo->SetItemIndex(0);
}

// A leg as the quote store holds it: code, settlement month, strike and call/put, with a tick
// entry of decimals and fraction byte.
struct TLeg : TTickedQuote {
    TLeg(const char* code, const char* month, const char* strike, char callPut, int decimals = 2, int fraction = 0)
        : TTickedQuote(2, 3, code, decimals)
    {
        std::strcpy(quote.SetmText, month);
        std::strcpy(quote.eprc, strike);
        quote.poc[0] = callPut;
        tick.DisplayDP = static_cast<std::uint8_t>(fraction);
    }
};

class AlertFormOptions : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'F'; }
    void WriteRootFiles() override
    {
        std::string texts = "[Language]\nName=test\n";
        for (int id : {3063, 3741, 3696, 3697, 3479, 3474, 32428, 33318, 33317})
            texts += std::to_string(id) + "=" + FamilyTexts(id) + "\n";
        Root.Write("Language/0404.txt", texts);
    }
    void SetUp() override
    {
        // The strategies this program sends name their kinds as the form's language does.
        TOptStrategy::SetTextSource(&FamilyTexts);
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {Product("2", "3", "TXO", "台指選")}));
        std::vector<Pairs> chain;
        for (const char* month : {"202403", "202404", "202405"}) {
            const char callLetter = month[5] == '3' ? 'C' : month[5] == '4' ? 'D' : 'E';
            for (const char* strike : {"17900", "18000", "18100"}) {
                const std::string call = std::string("TXO") + strike + callLetter + "4";
                const std::string put = std::string("TXO") + strike + static_cast<char>(callLetter + 12) + "4";
                chain.push_back(Option(call.c_str(), month, strike, "C"));
                chain.push_back(Option(put.c_str(), month, strike, "P"));
            }
        }
        // A contract that holds the product's code, but not at its start.
        chain.push_back(Option("ATXO18000C4", "202403", "18000", "C"));
        ASSERT_NO_FATAL_FAILURE(Download(2, 3, chain));
    }
    void TearDown() override
    {
        TriggerPadHost::TearDown();
        TOptStrategy::SetTextSource(nullptr);
    }

    // act on the form's options tab (complex mode), with the TXO product listed in both panels.
    void WithOptions(const std::function<void(TOrderAlertForm*)>& act)
    {
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 0, "TXFC4");
        records::TriggerOrderRequest request = StockRequest("TXFC4");
        request.Order.Exchange = 2;
        request.Header.AccountType = 'F';
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            records::ProductRecord* txo = FindProduct("TXO", 3);
            ASSERT_NE(nullptr, txo);
            form->ComboBox500->Clear();
            form->ComboBox500->AddItem("台指選", txo);
            form->ComboBox200->Clear();
            form->ComboBox200->AddItem("台指選", txo);
            form->TabSheet3->SetTabVisible(true);
            form->PageControl1->SetActivePageIndex(3);
            form->RadioButtonComplex->SetVisible(true);
            form->RadioButtonComplex->SetChecked(true);
            form->FTabPages->ShowPagePanel();
            act(form);
            form->Close();
        }));
        ASSERT_TRUE(Acted);
    }

    static void ChooseKind(TOrderAlertForm* form, const std::string& kind)
    {
        ChooseText(form->ComboBox501, kind);
        form->ComboBox501->OnChange(form->ComboBox501);
    }
    static void ChooseProduct(TOrderAlertForm* form)
    {
        form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
        form->ComplexLegLists()->ProductListsBuilt(form->ComboBox500);
    }
    static void SetSide(TOrderAlertForm* form, TComboBox* combo, const char* side)
    {
        ChooseText(combo, side);
        form->ComboBox511->OnChange(combo);
    }
};

// Each kind lists its strategies; a strategy presets and locks the legs; leg 1's side moves the
// straddle and the conversion between their two strategies.
TEST_F(AlertFormOptions, KindsStrategiesAndLegRules)
{
    WithOptions([&](TOrderAlertForm* form) {
        ChooseProduct(form);
        ChooseKind(form, "跨式組合");
        EXPECT_EQ((std::vector<std::intptr_t>{5, 6}), Objects(form->ComboBox504));
        EXPECT_EQ(5, Strategy(form));
        EXPECT_EQ("買", form->ComboBox511->Text());
        EXPECT_EQ("買", form->ComboBox521->Text());
        EXPECT_FALSE(form->ComboBox521->isEnabled());
        EXPECT_FALSE(form->ComboBox522->Visible());
        EXPECT_FALSE(form->ComboBox523->Visible());
        SetSide(form, form->ComboBox511, "賣");
        EXPECT_EQ(6, Strategy(form));
        EXPECT_EQ("賣", form->ComboBox521->Text());
        SetSide(form, form->ComboBox511, "買");
        EXPECT_EQ(5, Strategy(form));
        // Only IOC and FOK by the complex condition mode's default.
        EXPECT_EQ((std::vector<std::string>{"IOC立刻成交否則取消", "FOK全部成交否則取消"}), Items(form->ComboBox503));
        const QString path = QCoreApplication::applicationDirPath() + "/triggerpad-complex-straddle.png";
        EXPECT_TRUE(form->grab().toImage().save(path)) << path.toStdString();

        ChooseKind(form, "逆轉轉換");
        EXPECT_EQ((std::vector<std::intptr_t>{11, 12}), Objects(form->ComboBox504));
        for (const char* side : {"賣", "買", "賣"}) {
            SetSide(form, form->ComboBox511, side);
            EXPECT_EQ(std::string(side) == "買" ? 11 : 12, Strategy(form)) << side;
            EXPECT_NE(form->ComboBox511->Text(), form->ComboBox521->Text());
        }
        // The time spread's first strategy sells leg 1: the side lists start with "賣".
        ChooseKind(form, "時間價差");
        EXPECT_EQ((std::vector<std::intptr_t>{13, 14, 15, 16}), Objects(form->ComboBox504));
        EXPECT_EQ("賣", form->ComboBox511->ItemText(0));
        // The price spread locks leg 1 and both sides, and hides leg 2's month.
        ChooseKind(form, "價格價差");
        EXPECT_FALSE(form->ComboBox511->isEnabled());
        EXPECT_FALSE(form->ComboBox521->isEnabled());
        EXPECT_FALSE(form->ComboBox514->isEnabled());
        EXPECT_FALSE(form->ComboBox522->Visible());
        EXPECT_TRUE(form->ComboBox523->Visible());
    });
}

// A time spread is found from the legs only in their order; the other kinds also with the legs'
// sides exchanged. No match leaves the strategy as it was.
TEST_F(AlertFormOptions, StrategiesFoundFromTheLegs)
{
    WithOptions([&](TOrderAlertForm* form) {
        ChooseKind(form, "時間價差");
        Fill(form->ComboBox512, {"202403"});
        Fill(form->ComboBox513, {"18000"});
        ChooseText(form->ComboBox511, "買");
        ChooseText(form->ComboBox521, "賣");
        ChooseText(form->ComboBox514, "CALL");
        form->ComplexPanel()->MatchStrategyToLegs();
        EXPECT_EQ(15, Strategy(form)) << "buy call, sell call in order; 13 has them exchanged";

        ChooseKind(form, "價格價差");
        form->ComboBox504->SetItemIndex(3);
        Fill(form->ComboBox512, {"202403"});
        Fill(form->ComboBox513, {"18000"});
        Fill(form->ComboBox523, {"18100"});
        ChooseText(form->ComboBox511, "賣");
        ChooseText(form->ComboBox521, "買");
        ChooseText(form->ComboBox514, "CALL");
        form->ComplexPanel()->MatchStrategyToLegs();
        EXPECT_EQ(7, Strategy(form)) << "the call spread below with its sides exchanged";
        // Leg 2 below leg 1 with puts sold on leg 1: strategy 10 (buy put above) exchanged.
        form->ComboBox504->SetItemIndex(0);
        Fill(form->ComboBox523, {"17900"});
        ChooseText(form->ComboBox514, "PUT");
        form->ComplexPanel()->MatchStrategyToLegs();
        EXPECT_EQ(10, Strategy(form));
        // Without leg lists nothing is matched.
        form->ComboBox504->SetItemIndex(1);
        form->ComboBox512->Clear();
        form->ComplexPanel()->MatchStrategyToLegs();
        EXPECT_EQ(8, Strategy(form));
    });
}

// The product's contracts by code prefix, the legs' lists and what each builder leaves.
TEST_F(AlertFormOptions, ProductContractsAndLegLists)
{
    WithOptions([&](TOrderAlertForm* form) {
        ChooseKind(form, "時間價差");
        ChooseProduct(form);
        ASSERT_EQ(18u, form->FOptionPanel->FOptionChain.size()) << "ATXO18000C4 holds TXO elsewhere than at its start";
        EXPECT_EQ((std::vector<std::string>{"202403", "202404"}), Items(form->ComboBox512));
        EXPECT_EQ("202403", form->ComboBox512->Text());
        EXPECT_TRUE(form->ComboBox522->Visible());
        EXPECT_EQ("202404", form->ComboBox522->Text());
        ASSERT_GT(form->ComboBox513->ItemCount(), 0);

        // Leg 1's month changes: it stays chosen, leg 2 moves on, both strikes restart at the first.
        ChooseText(form->ComboBox512, "202404");
        form->ComboBox513->SetItemIndex(form->ComboBox513->ItemCount() - 1);
        form->ComboBox512->OnChange(form->ComboBox512);
        EXPECT_EQ("202404", form->ComboBox512->Text());
        EXPECT_EQ("202405", form->ComboBox522->Text());
        EXPECT_EQ(0, form->ComboBox513->ItemIndex());

        // A rebuild without a sender leaves the strikes as they are.
        Fill(form->ComboBox513, {"kept"});
        form->ComplexLegLists()->StrategyLists(nullptr);
        EXPECT_EQ((std::vector<std::string>{"kept"}), Items(form->ComboBox513));

        // A product whose code is a prefix of TXO lists TXO's contracts too; one without
        // contracts leaves the months as they were, while Ex1 empties them.
        records::ProductRecord tx{};
        tx.Key.exc = 2;
        tx.Key.sexc = 3;
        records::PutField(tx.Key.sno, "TX");
        records::ProductRecord none = tx;
        records::PutField(none.Key.sno, "ZZO");
        form->ComboBox500->AddItem("TX", &tx);
        form->ComboBox500->AddItem("ZZO", &none);
        ChooseText(form->ComboBox500, "TX");
        form->ComplexLegLists()->StrategyLists(form);
        EXPECT_GT(form->FOptionPanel->FOptionChain.size(), 18u) << "TXO's contracts and the other TX ones";
        const std::vector<std::string> months = Items(form->ComboBox512);
        ChooseText(form->ComboBox500, "ZZO");
        form->ComplexLegLists()->StrategyLists(form);
        EXPECT_TRUE(form->FOptionPanel->FOptionChain.empty());
        EXPECT_EQ(months, Items(form->ComboBox512));
        EXPECT_TRUE(form->ComplexLegLists()->EnableByProduct());
        EXPECT_EQ(0, form->ComboBox512->ItemCount());

        // An item without a product disables the twelve leg and price controls.
        form->ComboBox500->AddItem("--", nullptr);
        ChooseText(form->ComboBox500, "--");
        form->ComplexLegLists()->ProductListsBuilt(form);
        for (QWidget* control :
             std::initializer_list<QWidget*>{form->ComboBox511, form->ComboBox512, form->ComboBox513, form->ComboBox514,
                                             form->ComboBox521, form->ComboBox522, form->ComboBox523, form->ComboBox524,
                                             form->Edit501, form->Edit502, form->UpDown501, form->SpeedButton3})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    });
}

// Typed product texts are upper-cased and bounded.
TEST_F(AlertFormOptions, TypedProductText)
{
    WithOptions([&](TOrderAlertForm* form) {
        form->ComboBox500->AddItem("小台選", nullptr);
        form->ComboBox500->SetStyle(csDropDown);
        form->ComboBox500->SetItemIndex(1);
        form->ComboBox500->SetText("txo");
        form->ComboBox500->OnExit(form->ComboBox500);
        EXPECT_EQ(0, form->ComboBox500->ItemIndex());
        form->ComboBox500->SetText("txo45678901234567890");
        form->ComboBox500->OnExit(form->ComboBox500);
        EXPECT_NE(0, form->ComboBox500->ItemIndex()) << "a code longer than a key holds names nothing";
    });
}

// Leg 2's call/put sets leg 1's: the other in kinds 3 to 5, the same in 1 and 2. The simple
// panel's mode leaves the complex panels' colours.
TEST_F(AlertFormOptions, CallPutCouplingAndColours)
{
    WithOptions([&](TOrderAlertForm* form) {
        const struct {
            const char* kind;
            bool same;
        } cases[] = {
            {"價格價差", true}, {"時間價差", true}, {"跨式組合", false}, {"勒式組合", false}, {"逆轉轉換", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.kind);
            ChooseKind(form, c.kind);
            ASSERT_EQ(2, form->ComboBox524->ItemCount());
            for (int i : {0, 1}) {
                form->ComboBox524->SetItemIndex(i);
                form->ComplexPanel()->CoupleLegs(form->ComboBox524,
                                                 static_cast<std::int32_t>(form->ComboBox524->Tag()));
                EXPECT_EQ(c.same ? i : 1 - i, form->ComboBox514->ItemIndex());
            }
        }
        form->PanelOptComplex->SetColor(0x123456);
        form->RadioButtonSimple->SetChecked(true);
        form->ComplexPanel()->PaintLegColors();
        EXPECT_EQ(0x123456, form->PanelOptComplex->Color());
        form->RadioButtonComplex->SetChecked(true);
        form->ComplexPanel()->PaintLegColors();
        EXPECT_NE(0x123456, form->PanelOptComplex->Color());
    });
}

// Off line the kind, strategy, leg and side handlers change nothing.
TEST_F(AlertFormOptions, OffLineTheHandlersChangeNothing)
{
    WithOptions([&](TOrderAlertForm* form) {
        ChooseKind(form, "跨式組合");
        const auto strategies = Objects(form->ComboBox504);
        const int side = form->FOptionPanel->Side;
        // The order link's server dropped: the window's handlers see the link down.
        server_.Drop();
        ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
        ChooseText(form->ComboBox501, "逆轉轉換");
        form->ComboBox501->OnChange(form->ComboBox501);
        form->ComboBox504->OnChange(form->ComboBox504);
        EXPECT_FALSE(form->ComplexPanel()->ApplyLegChange(form->ComboBox511));
        form->FOptionPanel->SpeedButton17Click(form->SpeedButton19);
        EXPECT_EQ(strategies, Objects(form->ComboBox504));
        EXPECT_EQ(side, form->FOptionPanel->Side);
    });
}

class AlertFormStrategies : public AlertFormOptions {
protected:
    // The request of a strategy of that type and family over the legs, for quantity and price.
    struct TRequest {
        TOptStrategy strategy;
        TLinkedOptionStrategy block{};
        TRequest(std::uint8_t type, std::uint8_t family, TLeg& leg1, TLeg* leg2, std::int32_t quantity, float price)
            : strategy(type)
        {
            strategy.SetFamily(family);
            TStrategyTemplate* legs = strategy.GetTemplate();
            legs->Leg1Record = &leg1.quote;
            legs->Leg2Record = leg2 ? &leg2->quote : nullptr;
            block.Kind = 5;
            block.Strategy = &strategy;
            block.Quantity = quantity;
            block.Price = price;
        }
    };
    static void Send(TOrderAlertForm* form, TRequest& request)
    {
        TOrderFormSymbolMessage message{};
        message.Strategy = &request.block;
        ::SendMessage(form->Handle(), WM_ORDERFORMSYMBOL, 0, reinterpret_cast<LPARAM>(&message));
    }
};

// A single-leg sell put presses "賣出Put" and fills product, month, strike, quantity and the price
// by the leg's decimals; a price typed stays when a side button is pressed.
TEST_F(AlertFormStrategies, OneLegFillsTheSimplePanel)
{
    WithOptions([&](TOrderAlertForm* form) {
        form->RadioButtonComplex->SetChecked(false);
        form->RadioButtonSimple->SetChecked(true);
        form->ComboBox200->SetItemIndex(0);
        // The month and strike lists the product handler leaves.
        Fill(form->ComboBox212, {"202403", "202404"});
        Fill(form->ComboBox213, {"17900", "18000"});
        TLeg put("TXO18000O4", "202404", "18000", 'P');
        TRequest request(4, 0, put, nullptr, 3, 0.5f);
        Send(form, request);
        EXPECT_EQ(3, form->FOptionPanel->Side);
        EXPECT_EQ(0x8C8C8C, form->FHints->SideButtonHooks[7]->Color());
        EXPECT_EQ(clBtnFace, form->FHints->SideButtonHooks[4]->Color());
        EXPECT_EQ("台指選", form->ComboBox200->Text());
        EXPECT_EQ("202404", form->ComboBox212->Text());
        EXPECT_EQ("18000", form->ComboBox213->Text());
        EXPECT_EQ("3", form->Edit201->Text());
        EXPECT_EQ("0.50", form->Edit202->Text()) << "the decimals, not the float's expansion";
        EXPECT_EQ(3, form->PageControl1->ActivePageIndex());

        form->Edit202->SetText("12.5");
        form->FOptionPanel->SpeedButton16Click(form->SpeedButton16);
        EXPECT_EQ(0, form->FOptionPanel->Side);
        EXPECT_EQ("12.5", form->Edit202->Text());

        // A container's strategy item is read only at its full size.
        TLeg call("TXO17900C4", "202403", "17900", 'C');
        TRequest second(1, 0, call, nullptr, 7, 1.25f);
        TSyncItem item{SyncItemId(3, 0), static_cast<std::int32_t>(sizeof second.block) - 1, &second.block};
        form->FInput->ReceiveLinkItem(&item);
        EXPECT_EQ("3", form->Edit201->Text());
        item.Size = sizeof second.block;
        form->FInput->ReceiveLinkItem(&item);
        EXPECT_EQ("7", form->Edit201->Text());
        EXPECT_EQ("17900", form->ComboBox213->Text());
        EXPECT_EQ(0, form->FOptionPanel->Side);

        // A strategy number outside the tables, or a second leg missing, changes nothing.
        TRequest bad(1, 0, put, nullptr, 9, 2.0f);
        bad.strategy.GetTemplate()->LegCount = 2;
        Send(form, bad);
        EXPECT_EQ("7", form->Edit201->Text());
    });
}

// Two legs fill the complex panel: a straddle of equal strikes takes the kind of sub-name 3,
// different strikes the kind of sub-name 4; the price follows the leg's fraction byte.
TEST_F(AlertFormStrategies, TwoLegsFillTheComplexPanel)
{
    WithOptions([&](TOrderAlertForm* form) {
        TLeg call("TXO18000D4", "202404", "18000", 'C');
        TLeg put("TXO18000P4", "202404", "18000", 'P');
        TRequest straddle(5, 3, call, &put, 2, 0.5f);
        Send(form, straddle);
        EXPECT_EQ("跨式組合", form->ComboBox501->Text());
        EXPECT_EQ(5, Strategy(form));
        EXPECT_EQ("台指選", form->ComboBox500->Text());
        EXPECT_EQ("202404", form->ComboBox512->Text());
        EXPECT_EQ("2", form->Edit501->Text());
        EXPECT_EQ("0.50", form->Edit502->Text());

        TLeg lowPut("TXO17900P4", "202404", "17900", 'P');
        TLeg fractionCall("TXO18000D4", "202404", "18000", 'C', 2, 2);
        TRequest strangle(5, 4, fractionCall, &lowPut, 1, 0.5f);
        Send(form, strangle);
        EXPECT_EQ("勒式組合", form->ComboBox501->Text());
        EXPECT_EQ("50", form->Edit502->Text()) << "0.5 at fraction byte 2 and two decimals";

        // A kind outside the kind table changes nothing.
        TRequest unknownKind(5, 9, call, &put, 4, 0.5f);
        Send(form, unknownKind);
        EXPECT_EQ("1", form->Edit501->Text());

        // Without the complex mode a two-leg strategy is refused with a message.
        plat::test::MessageBoxRecorder boxes;
        form->RadioButtonComplex->SetVisible(false);
        Send(form, straddle);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無提供選擇權複式交易方式", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 無法帶價下單", boxes.Last().caption);
    });
}

} // namespace

} // namespace complexpanel_test
