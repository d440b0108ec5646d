// The option panel and the account choice on the real form over the loopback order server, which
// serves three option products (TXO with two months, TEO with one of them, TFO with a weekly and
// another month): the month kept or defaulted on a product change, the strike change's link record
// at the host's relay, the market-price rule of each price edit, the condition boxes under their
// filters, the simple/complex switch, the strategy names and leg rules; the product tab an account
// or a symbol takes, its grey mark, the report request made once per account and the tab strip's
// width in UI style 1. A picture of the options tab in complex mode with a strategy chosen goes
// beside the test programs (build/tests/tradepad-option-complex.png).
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/orderformsync.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace optionpanel_test {

namespace {

// The main form relays a free-standing form's link lists to the linked windows; here it keeps
// the ids and bytes of their items.
class TLinkRelay : public TForm {
public:
    using TForm::TForm;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK)
            return TForm::WndProc(msg, wParam, lParam);
        const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        for (int i = 0; record && record->List && i < record->List->Count(); ++i) {
            const TSyncItem* item = record->List->GetItem(i);
            const auto* data = static_cast<const char*>(item->Data);
            Items.emplace_back(item->Id, std::string(data, data + item->Size));
        }
        return 1;
    }
    std::vector<std::pair<std::int32_t, std::string>> Items;
};

// The strategy sub-names as the language would give them: sub-names 0 and 6 also equal names of
// the strategy table, so that only the index keeps them out.
std::string StrategyTexts(int id)
{
    static const std::map<int, std::string> texts = {{3063, "一般單式"}, {3741, "價格價差"}, {3696, "時間價差"},
                                                     {3697, "跨式組合"}, {3479, "勒式組合"}, {3474, "逆轉轉換"},
                                                     {32428, "價格價差"}};
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}

// As the language words them, the general item its own name.
std::string ShownStrategyTexts(int id)
{
    return id == 32428 ? std::string("一般") : StrategyTexts(id);
}

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

void Choose(TComboBox* combo, const std::string& text)
{
    combo->SetItemIndex(combo->IndexOf(text));
}

records::AccountPairRecord PairOf(char kind, const char* number)
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, number);
    pair.AccountType = kind;
    return pair;
}

class TradePadOptionFixture : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefLot]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nO=4\nT=2\n");
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        TOptStrategy::SetTextSource(&StrategyTexts);
        PushList(2, 4,
                 {Product("2", "2", "TXF", "台指"), Product("2", "3", "TXO", "台指選"),
                  Product("2", "3", "TEO", "電選"), Product("2", "3", "TFO", "金選")});
        Download(2, 3,
                 {Option("TXO17900C4", "202403", "17900", "C"), Option("TXO18000C4", "202403", "18000", "C"),
                  Option("TXO18100C4", "202403", "18100", "C"), Option("TXO18000O4", "202403", "18000", "P"),
                  Option("TXO18000D4", "202404", "18000", "C"), OptionOf("TEO00500D4", "TEO", "202404", "500"),
                  OptionOf("TFO01000D4", "TFO", "202403W2", "1000"), OptionOf("TFO01000E4", "TFO", "202405", "1000")});
        relay_ = CreateForm<TLinkRelay>(nullptr);
        previousMain_ = Application->MainForm();
        Application->SetMainForm(relay_);
    }

    void TearDown() override
    {
        TOptStrategy::SetTextSource(nullptr);
        for (const auto& [key, value] :
             std::initializer_list<std::pair<const char*, const char*>>{{"Property/Sync", "0"},
                                                                        {"Property/OptionFixed", "0"},
                                                                        {"VenderProperty/OptOrdConditionMode", "0"},
                                                                        {"VenderProperty/OptComplexOrdCndMode", "6"},
                                                                        {"VenderProperty/TradePadUIStyle", "0"}}) {
            const std::string k = key;
            Store(k.substr(0, k.find('/')).c_str(), k.substr(k.find('/') + 1).c_str(), value);
        }
        OrderPadHost::TearDown();
        Application->SetMainForm(previousMain_);
        if (relay_)
            relay_->Free();
    }

    static Pairs OptionOf(const char* code, const char* commodity, const char* month, const char* strike)
    {
        Pairs p = Contract(code, commodity, month, "20240520");
        p.emplace_back(137, strike);
        p.emplace_back(138, "C");
        return p;
    }

    TTAccountForm* OpenForm()
    {
        TTAccountForm* form = Open(false);
        padtest::EnablePanels(form);
        return form;
    }

    // The user picks a tab: the control asks first, then changes.
    static void PickTab(TTAccountForm* form, int tab)
    {
        bool allow = true;
        form->FAccounts->TabWalk.PageControl1Changing(form->PageControl1, allow);
        form->PageControl1->Pages(tab)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(tab);
        form->FTabPages->PageControl1Change(form->PageControl1);
    }

    static void PickProduct(TTAccountForm* form, const char* name)
    {
        Choose(form->ComboBox200, name);
        form->FOptionTab->ComboBox200Change(form->ComboBox200);
    }

    TLinkRelay* relay_ = nullptr;
    TForm* previousMain_ = nullptr;
};

using TradePadOptionPanel = TradePadOptionFixture;

// A product change keeps the month the new product lists, else takes its first month that is not
// a weekly one; a clear takes the default month whatever is listed and keeps the quantity; off
// line the lists stay and only the default quantity is written.
TEST_F(TradePadOptionPanel, AProductChangeKeepsTheMonthItListsElseTheDefault)
{
    TTAccountForm* form = OpenForm();
    PickTab(form, 3);
    PickProduct(form, "台指選");
    EXPECT_EQ(Items(form->ComboBox212), (std::vector<std::string>{"202403", "202404"}));
    Choose(form->ComboBox212, "202404");
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    form->Edit201->SetText("9");
    PickProduct(form, "電選");
    EXPECT_EQ(form->ComboBox212->Text(), "202404") << "TEO lists the month";
    EXPECT_EQ(form->Edit201->Text(), "4") << "the option market's default quantity";
    PickProduct(form, "金選");
    EXPECT_EQ(Items(form->ComboBox212), (std::vector<std::string>{"202403W2", "202405"}));
    EXPECT_EQ(form->ComboBox212->Text(), "202405") << "the first month that is not a weekly one";

    // A clear: back on TXO, the default month although 202405 is not listed and 202404 would be.
    PickProduct(form, "台指選");
    Choose(form->ComboBox212, "202404");
    form->Edit201->SetText("7");
    form->FPanelClear->FClearing = true;
    PickProduct(form, "電選");
    PickProduct(form, "台指選");
    form->FPanelClear->FClearing = false;
    EXPECT_EQ(form->ComboBox212->Text(), "202403");
    EXPECT_EQ(form->Edit201->Text(), "7") << "a clear keeps the quantity";

    // Off line the month and strike lists stay as they are.
    const auto months = Items(form->ComboBox212);
    const auto strikes = Items(form->ComboBox213);
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    form->Edit201->SetText("9");
    PickProduct(form, "金選");
    brokerlink::OnLine = online;
    EXPECT_EQ(Items(form->ComboBox212), months);
    EXPECT_EQ(Items(form->ComboBox213), strikes);
    EXPECT_EQ(form->Edit201->Text(), "4");
}

// A strike the user chose is sent to the linked windows as id 0 with its contract's key, only with
// Sync on and no tab change running; the quantity goes back to the default.
TEST_F(TradePadOptionPanel, AStrikeChangeSendsItsContractOnlyWithSyncAndNoTabChange)
{
    TTAccountForm* form = OpenForm();
    PickTab(form, 3);
    PickProduct(form, "台指選");
    Choose(form->ComboBox212, "202403");
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    ASSERT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"17900", "18000", "18100"}));
    records::SymbolRecord* contract = OrderSymbol(2, "TXO18100C4");
    ASSERT_NE(contract, nullptr);
    struct Case {
        const char* Sync;
        int Depth;
        bool Sent;
    };
    for (const Case& c : {Case{"1", 0, true}, Case{"1", 1, false}, Case{"0", 0, false}}) {
        Store("Property", "Sync", c.Sync);
        relay_->Items.clear();
        form->FSync->SyncDepth = c.Depth;
        form->Edit201->SetText("9");
        Choose(form->ComboBox213, "18100");
        form->FOptionTab->ComboBox213Change(form->ComboBox213);
        form->FSync->SyncDepth = 0;
        std::vector<std::pair<std::int32_t, std::string>> ids;
        for (const auto& item : relay_->Items)
            if (item.first == 0)
                ids.push_back(item);
        SCOPED_TRACE(std::string("Sync ") + c.Sync + " depth " + std::to_string(c.Depth));
        ASSERT_EQ(ids.size(), c.Sent ? 1u : 0u);
        if (c.Sent) {
            EXPECT_EQ(ids.front().second,
                      std::string(reinterpret_cast<const char*>(&contract->Key), sizeof contract->Key));
        }
        EXPECT_EQ(form->Edit201->Text(), "4");
    }
}

// A month the user picks with Sync on sends the linked windows the contract the panel shows now
// (the new month at its middle strike), not the one composed before from the month left.
TEST_F(TradePadOptionPanel, AHandChangeOfTheMonthSendsTheContractNowShown)
{
    TTAccountForm* form = OpenForm();
    PickTab(form, 3);
    PickProduct(form, "台指選");
    Store("Property", "Sync", "1");
    const auto userPicks = [](TComboBox* combo, const std::string& text) {
        const int index = combo->IndexOf(text);
        ASSERT_GE(index, 0) << text;
        combo->SetItemIndex(index);
        Q_EMIT combo->activated(index);
    };
    const auto lastContract = [this]() -> std::string {
        for (auto item = relay_->Items.rbegin(); item != relay_->Items.rend(); ++item)
            if (item->first == 0)
                return item->second;
        return {};
    };
    const auto keyOf = [](const char* code) {
        records::SymbolRecord* contract = OrderSymbol(2, code);
        return contract ? std::string(reinterpret_cast<const char*>(&contract->Key), sizeof contract->Key)
                        : std::string();
    };
    ASSERT_NO_FATAL_FAILURE(userPicks(form->ComboBox212, "202403"));
    ASSERT_NO_FATAL_FAILURE(userPicks(form->ComboBox213, "18100"));
    ASSERT_EQ(lastContract(), keyOf("TXO18100C4"));

    relay_->Items.clear();
    ASSERT_NO_FATAL_FAILURE(userPicks(form->ComboBox212, "202404"));
    EXPECT_EQ(form->ComboBox213->Text(), "18000");
    EXPECT_EQ(lastContract(), keyOf("TXO18000D4")) << "the month shown, not 202403's 18100";

    // Back to the first month: its middle strike, at a strike index the month left had too.
    relay_->Items.clear();
    ASSERT_NO_FATAL_FAILURE(userPicks(form->ComboBox212, "202403"));
    EXPECT_EQ(form->ComboBox213->Text(), "18000");
    EXPECT_EQ(lastContract(), keyOf("TXO18000C4"));
}

// The market word typed into a price edit turns its own panel's condition to IOC and leaves the
// other panel's condition alone.
TEST_F(TradePadOptionPanel, AMarketWordTurnsOnlyItsOwnPanelsConditionToIoc)
{
    TTAccountForm* form = OpenForm();
    Store("VenderProperty", "OptComplexOrdCndMode", "0");
    struct Case {
        TEdit* Edit;
        TComboBox* Own;
        TComboBox* Other;
    };
    for (const Case& c : {Case{form->Edit502, form->ComboBox503, form->ComboBox203},
                          Case{form->Edit202, form->ComboBox203, form->ComboBox503}}) {
        form->ComboBox203->Clear();
        form->FOptionTab->FillOptionConditions(nullptr);
        ASSERT_EQ(form->ComboBox203->Text(), "ROD當盤有效");
        ASSERT_EQ(form->ComboBox503->Text(), "ROD當盤有效");
        c.Edit->SetText("18");
        form->FOptionTab->Edit202Change(c.Edit);
        EXPECT_EQ(c.Own->Text(), "ROD當盤有效") << "a price is no market word";
        c.Edit->SetText("市價");
        form->FOptionTab->Edit202Change(c.Edit);
        EXPECT_EQ(c.Own->Text(), "IOC立刻成交否則取消") << c.Edit->Name();
        EXPECT_EQ(c.Other->Text(), "ROD當盤有效") << c.Edit->Name();
    }
}

using TradePadOptionConditions = TradePadOptionFixture;

// Each filter admits row i by bit i, every row at 0 or above 7; a negative value by its bits.
TEST_F(TradePadOptionConditions, TheFiltersAdmitTheirRowsAndTheFirstIsChosen)
{
    TTAccountForm* form = OpenForm();
    const std::string rod = "ROD當盤有效", ioc = "IOC立刻成交否則取消", fok = "FOK全部成交否則取消";
    struct Case {
        const char* Simple;
        const char* Complex;
        std::vector<std::string> SimpleRows;
        std::vector<std::string> ComplexRows;
    };
    const Case cases[] = {{"0", "6", {rod, ioc, fok}, {ioc, fok}},
                          {"1", "0", {rod}, {rod, ioc, fok}},
                          {"5", "8", {rod, fok}, {rod, ioc, fok}},
                          {"2", "-1", {ioc}, {rod, ioc, fok}},
                          {"-2", "-4", {ioc, fok}, {fok}}};
    for (const Case& c : cases) {
        Store("VenderProperty", "OptOrdConditionMode", c.Simple);
        Store("VenderProperty", "OptComplexOrdCndMode", c.Complex);
        // A box as sender refills the simple panel's box too.
        form->FOptionTab->FillOptionConditions(form->ComboBox212);
        SCOPED_TRACE(std::string(c.Simple) + "/" + c.Complex);
        EXPECT_EQ(Items(form->ComboBox203), c.SimpleRows);
        EXPECT_EQ(Items(form->ComboBox503), c.ComplexRows);
        EXPECT_EQ(form->ComboBox203->ItemIndex(), 0);
        EXPECT_EQ(form->ComboBox503->ItemIndex(), 0);
    }
}

// The complex type box asks for the complex panel alone: its price is cleared, the simple box and
// its label stay; a button keeps a simple box that has items, and fills an empty one.
TEST_F(TradePadOptionConditions, TheComplexTypeBoxRefillsOnlyTheComplexPanel)
{
    TTAccountForm* form = OpenForm();
    ASSERT_NE(form->ComboBox501->Tag(), 0);
    form->ComboBox203->Clear();
    form->ComboBox203->AddItem("kept");
    form->Label18->SetCaption("label");
    form->Edit502->SetText("12");
    form->FOptionTab->FillOptionConditions(form->ComboBox501);
    EXPECT_EQ(Items(form->ComboBox503), (std::vector<std::string>{"IOC立刻成交否則取消", "FOK全部成交否則取消"}));
    EXPECT_EQ(form->ComboBox503->Text(), "IOC立刻成交否則取消");
    EXPECT_EQ(form->Edit502->Text(), "");
    EXPECT_EQ(Items(form->ComboBox203), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(form->Label18->Caption(), "label");

    form->FOptionTab->FillOptionConditions(form->BtnOrder);
    EXPECT_EQ(Items(form->ComboBox203), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(form->Label18->Caption(), "T3733");
    form->ComboBox203->Clear();
    form->FOptionTab->FillOptionConditions(form->BtnOrder);
    EXPECT_EQ(form->ComboBox203->ItemCount(), 3);
}

// To complex and back: each panel takes the month and strike the other shows; a box without a
// choice carries no text and leaves the other panel's box as it is.
TEST_F(TradePadOptionConditions, TheSwitchCarriesMonthAndStrikeBothWays)
{
    TTAccountForm* form = OpenForm();
    PickTab(form, 3);
    PickProduct(form, "台指選");
    Choose(form->ComboBox212, "202403");
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    Choose(form->ComboBox213, "18100");
    const auto fill = [](TComboBox* combo, std::vector<std::string> items) {
        combo->Clear();
        for (const std::string& item : items)
            combo->AddItem(item);
        combo->SetItemIndex(0);
    };
    fill(form->ComboBox512, {"202403", "202404"});
    fill(form->ComboBox513, {"17900", "18000", "18100"});

    form->RadioButtonComplex->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    EXPECT_TRUE(form->PanelOptComplex->Visible());
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    EXPECT_EQ(form->ComboBox513->Text(), "18100");

    Choose(form->ComboBox513, "17900");
    form->RadioButtonSimple->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonSimple);
    EXPECT_TRUE(form->PanelOption->Visible());
    EXPECT_EQ(form->ComboBox212->Text(), "202403");
    EXPECT_EQ(form->ComboBox213->Text(), "17900");

    // No strike chosen on the complex leg: the simple strike stays.
    form->ComboBox513->SetItemIndex(-1);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonSimple);
    EXPECT_EQ(form->ComboBox213->Text(), "17900");
}

// Sub-names 1 to 5 that name a strategy are listed with their rows, never 0 or 6 (which equal
// names of the table here too).
TEST_F(TradePadOptionConditions, TheStrategyNamesAreSubNamesOneToFive)
{
    TTAccountForm* form = OpenForm();
    form->ComboBox504->Clear();
    form->FOptionTab->FillStrategyNames(form->ComboBox504);
    EXPECT_EQ(Items(form->ComboBox504),
              (std::vector<std::string>{"價格價差", "時間價差", "跨式組合", "勒式組合", "逆轉轉換"}));
    for (int i = 0; i < form->ComboBox504->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(form->ComboBox504->ItemObject(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::atoi(row->Code), i + 1);
        EXPECT_EQ(form->ComboBox504->ItemText(i), row->Name);
    }
}

// Each strategy's legs: its kind's leg rules, one per strategy type in order, whose fields are
// the template's (padding 0xFF), and leg boxes with both legs' side and call/put words, leg 1's
// first; a second set-up of the same kind keeps one list.
TEST_F(TradePadOptionConditions, EachStrategyGivesTheLegRulesAndWordsOfItsTemplates)
{
    TTAccountForm* form = OpenForm();
    ASSERT_EQ(form->FOptionTab->StrategyTypes.size(), 5u) << "the set-up fills the kinds";
    form->ComboBox504->Clear();
    form->FOptionTab->FillStrategyNames(form->ComboBox504);
    // The set-up left the general panel's first category's rules.
    form->FOptionTab->OptionPolicies.clear();
    form->FOptionTab->SetupStrategyLegs(nullptr);
    EXPECT_TRUE(form->FOptionTab->OptionPolicies.empty()) << "nothing without a sender";
    for (int item = 0; item < form->ComboBox504->ItemCount(); ++item) {
        const int id = item + 1;
        SCOPED_TRACE("strategy " + std::to_string(id));
        form->ComboBox504->SetItemIndex(item);
        form->FOptionTab->SetupStrategyLegs(form->ComboBox504);
        form->FOptionTab->SetupStrategyLegs(form->ComboBox504);
        ASSERT_EQ(form->FOptionTab->OptionPolicies.size(), 1u);
        const std::vector<TAG_OPTPOLICY>& rules = form->FOptionTab->OptionPolicies.at(id);
        const std::vector<std::int32_t>& types = form->FOptionTab->StrategyTypes.at(id);
        ASSERT_EQ(rules.size(), types.size());
        std::vector<std::string> sides, kinds;
        const auto add = [](std::vector<std::string>& words, const std::string& word) {
            if (std::find(words.begin(), words.end(), word) == words.end())
                words.push_back(word);
        };
        for (std::size_t i = 0; i < types.size(); ++i) {
            TStrategyTemplate legs{};
            FillStrategyTemplate(static_cast<std::uint8_t>(types[i]), &legs);
            const TAG_OPTPOLICY& rule = rules[i];
            EXPECT_EQ(rule.LegCount, legs.LegCount);
            EXPECT_EQ(rule.Relation, legs.Relation);
            EXPECT_EQ(rule.Leg1CallPut, legs.Leg1CallPut);
            EXPECT_EQ(rule.Leg2CallPut, legs.Leg2CallPut);
            EXPECT_EQ(rule.Leg1Side, legs.Leg1Side);
            EXPECT_EQ(rule.Leg2Side, legs.Leg2Side);
            for (std::uint8_t pad : rule.Reserved5)
                EXPECT_EQ(pad, 0xFF);
            add(sides, legs.Leg1Side == kLegBuy ? "買" : "賣");
            add(sides, legs.Leg2Side == kLegBuy ? "買" : "賣");
            add(kinds, legs.Leg1CallPut == kLegCall ? "CALL" : "PUT");
            add(kinds, legs.Leg2CallPut == kLegCall ? "CALL" : "PUT");
        }
        EXPECT_EQ(form->FOptionTab->StrategyCode, types.back());
        EXPECT_EQ(Items(form->ComboBox511), sides);
        EXPECT_EQ(Items(form->ComboBox521), sides);
        EXPECT_EQ(Items(form->ComboBox514), kinds);
        EXPECT_EQ(Items(form->ComboBox524), kinds);
        const auto* row = static_cast<const TCodeRow*>(form->ComboBox511->ItemObject(0));
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Code, sides.front() == "買" ? "B" : "S");
    }
}

// The options tab in complex mode with a strategy chosen, as a person sees it.
TEST_F(TradePadOptionConditions, TheComplexPanelWithAStrategyChosen)
{
    Store("VenderProperty", "OptShowDoubleMode", "1");
    TOptStrategy::SetTextSource(&ShownStrategyTexts);
    TTAccountForm* form = OpenForm();
    form->resize(1000, form->height());
    PickTab(form, 3);
    form->RadioButtonComplex->SetVisible(true);
    form->RadioButtonComplex->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    form->FOptionTab->FillOptionConditions(form->ComboBox501);
    form->ComboBox504->Clear();
    form->FOptionTab->FillStrategyNames(form->ComboBox504);
    form->ComboBox504->SetItemIndex(0);
    form->FOptionTab->SetupStrategyLegs(form->ComboBox504);
    for (TComboBox* box : {form->ComboBox511, form->ComboBox514, form->ComboBox521, form->ComboBox524})
        box->SetItemIndex(box == form->ComboBox521 ? 1 : 0);
    Store("VenderProperty", "OptShowDoubleMode", "0");
    EXPECT_TRUE(form->PanelOptComplex->Visible());
    EXPECT_EQ(form->ComboBox504->Text(), "價格價差");
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string picture =
        (std::filesystem::path(libs ? libs : "libs").parent_path() / "tradepad-option-complex.png").string();
    EXPECT_TRUE(form->grab().save(QString::fromStdString(picture))) << picture;
}

class TradePadAccountTabFixture : public TradePadOptionFixture {
protected:
    // The account box lists these pairs (none of them the order link's), the first chosen.
    void ListAccounts(TTAccountForm* form, std::initializer_list<records::AccountPairRecord> pairs)
    {
        pairs_.assign(pairs.begin(), pairs.end());
        form->ComboBox1->Clear();
        for (records::AccountPairRecord& pair : pairs_)
            form->ComboBox1->AddItem(pair.AccountNo, &pair);
        form->ComboBox1->SetItemIndex(0);
    }
    std::deque<records::AccountPairRecord> pairs_;
};
using TradePadAccountTab = TradePadAccountTabFixture;

// The tab an account change picks: the options tab for a futures account with OptionFixed, but
// not for a symbol applier or right after a futures symbol; a combined account leaves the
// emerging tab for stocks and stays on odd lots; the chosen tab is marked grey, the one before
// goes back to the button face.
TEST_F(TradePadAccountTab, TheAccountsKindAndOptionFixedPickTheTab)
{
    TTAccountForm* form = OpenForm();
    for (int tab : {1, 6})
        form->PageControl1->Pages(tab)->SetTabVisible(true);
    Store("Property", "OptionFixed", "1");
    struct Case {
        char Kind;
        int From;
        int How; // 0 the account box, 1 a symbol applier (quiet), 2 after a futures symbol
        int Tab;
    };
    const Case cases[] = {{'F', 0, 0, 3}, {'F', 0, 1, 2}, {'F', 0, 2, 2}, {'F', 2, 1, 2},
                          {'M', 1, 0, 0}, {'M', 6, 0, 6}, {'T', 2, 0, 0}, {'M', 3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Kind) + " from " + std::to_string(c.From) + " how " + std::to_string(c.How));
        ListAccounts(form, {PairOf(c.Kind, "5000001")});
        form->PageControl1->SetActivePageIndex(c.From);
        form->PreviousSheet = nullptr;
        if (c.How == 1) {
            form->FAccounts->FAccountTabIndex = c.From;
            EXPECT_TRUE(form->FAccounts->ApplySelectedAccount(nullptr, true, 0));
        } else {
            form->FAccounts->FFutureSymbolApplied = c.How == 2;
            form->FAccounts->ComboBox1Change(form->ComboBox1);
        }
        EXPECT_FALSE(form->FAccounts->FFutureSymbolApplied) << "consumed";
        EXPECT_EQ(form->ActivePageNumber(), c.Tab);
        EXPECT_EQ(form->ComboBox1->Tag(), reinterpret_cast<std::intptr_t>(&pairs_.front()));
        EXPECT_EQ(form->PageControl1->ActivePage()->TabColor(), 0x8C8C8C);
        if (c.Tab != c.From) {
            EXPECT_EQ(form->PageControl1->Pages(c.From)->TabColor(), clBtnFace);
        }
    }

    // No account: no Tag, no hint, false.
    form->ComboBox1->Clear();
    EXPECT_FALSE(form->FAccounts->ApplySelectedAccount(nullptr, false, 0));
    EXPECT_EQ(form->ComboBox1->Tag(), 0);
    EXPECT_EQ(form->ComboBox1->Hint(), "");
}

// The futures account chosen in the dropped account list, by its keys or by a click on its row,
// is the account change of the box: with OptionFixed the options tab, the account applied.
TEST_F(TradePadAccountTab, ChoosingInTheDroppedListIsTheBoxsAccountChange)
{
    TTAccountForm* form = OpenForm();
    form->show();
    Store("Property", "OptionFixed", "1");
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "keys" : "click");
        ListAccounts(form, {PairOf('T', "5000001"), PairOf('F', "5000002")});
        form->FAccounts->ComboBox1Change(form->ComboBox1);
        ASSERT_EQ(form->ActivePageNumber(), 0);
        static_cast<QComboBox*>(form->ComboBox1)->showPopup();
        QAbstractItemView* list = form->ComboBox1->view();
        ASSERT_TRUE(list->isVisible());
        if (keys) {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 0)).center());
        }
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(form->ComboBox1->ItemIndex(), 1);
        EXPECT_EQ(form->ComboBox1->Tag(), reinterpret_cast<std::intptr_t>(&pairs_.back()));
        EXPECT_EQ(form->ActivePageNumber(), 3);
    }
}

// A symbol decides by its exchange: a foreign one by its strike text, exchange 2 sub-exchange 1
// leaves the tab; a market letter by its market.
TEST_F(TradePadAccountTab, TheSymbolOrTheMarketLetterPicksTheTab)
{
    TTAccountForm* form = OpenForm();
    for (int tab = 0; tab < form->PageControl1->PageCount(); ++tab)
        form->PageControl1->Pages(tab)->SetTabVisible(true);
    ListAccounts(form, {PairOf('M', "5000001")});
    const auto symbolOf = [](std::uint16_t exchange, std::uint16_t kind, const char* strike) {
        records::SymbolRecord symbol{};
        symbol.Key.exc = exchange;
        symbol.Key.sexc = kind;
        records::PutField(symbol.Key.sno, "X1");
        records::PutField(symbol.SecondShortText, strike);
        return symbol;
    };
    struct Case {
        records::SymbolRecord Symbol;
        char Letter;
        int Tab;
    };
    const Case cases[] = {
        {symbolOf(30, 0, ""), 0, 4},     {symbolOf(30, 0, "150"), 0, 5}, {symbolOf(2, 1, ""), 0, 6},
        {symbolOf(2, 3, "18000"), 0, 3}, {symbolOf(12, 2, ""), 0, 2},    {symbolOf(1, 4, ""), 0, 1},
        {symbolOf(1, 0, ""), 'E', 1},    {symbolOf(1, 0, ""), 'L', 6},   {symbolOf(1, 0, ""), 'X', 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Symbol.Key.exc) + "/" + std::to_string(c.Symbol.Key.sexc) + " " +
                     std::string(1, c.Letter ? c.Letter : '-'));
        form->PageControl1->SetActivePageIndex(6);
        form->FAccounts->FAccountTabIndex = 6;
        records::SymbolRecord symbol = c.Symbol;
        EXPECT_TRUE(form->FAccounts->ApplySelectedAccount(&symbol, true, c.Letter));
        EXPECT_EQ(form->ActivePageNumber(), c.Tab);
    }
}

// The marked tab shows its grey while another tab is active.
TEST_F(TradePadAccountTab, TheMarkedTabShowsGrey)
{
    TTAccountForm* form = OpenForm();
    ListAccounts(form, {PairOf('F', "5000001")});
    form->TabSheet2->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(0);
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    ASSERT_EQ(form->ActivePageNumber(), 2);
    form->PageControl1->SetActivePageIndex(0);
    const auto greyPixels = [form] {
        const QImage strip = form->PageControl1->grab().toImage();
        int grey = 0;
        for (int x = 0; x < strip.width(); ++x)
            for (int y = 0; y < strip.height(); ++y)
                grey += strip.pixelColor(x, y) == QColor(140, 140, 140);
        return grey;
    };
    EXPECT_GT(greyPixels(), 100) << "the futures tab's face";
    // The grey is the mark's: the tab on the button face shows none.
    form->TabSheet2->SetTabColor(clBtnFace);
    EXPECT_LT(greyPixels(), 10) << "a few of its caption's edge pixels at most";
}

// The reports of an account are asked for once: choosing it again sends nothing and leaves the
// trade methods; a rebuilt account list asks again.
TEST_F(TradePadAccountTab, TheReportsAreAskedForOncePerAccount)
{
    const auto reportRequests = [&] {
        int n = 0;
        for (const auto& in : server_.Received())
            n += in.body.rfind("1=2;2=8;", 0) == 0;
        return n;
    };
    TTAccountForm* form = OpenForm();
    form->FAccounts->ReloadAccountLists();
    ASSERT_GT(form->ComboBox1->ItemCount(), 0);
    auto* pair = static_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(0));
    const TAcctPair wrapper(pair);
    records::AccountRecord* account = brokerlink::OrderAccount(&wrapper.GetAccountKey());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(form->FAccounts->FReportAccount, nullptr) << "the account asks for no reports";
    // The account is one whose selection asks for its reports (AutoQueryReport).
    account->ReportRequest = 1;
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        const int before = reportRequests();
        plat::test::PumpEvents();
        return reportRequests() == before;
    }));
    const int before = reportRequests();
    form->ComboBox1->SetItemIndex(0);
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return reportRequests() == before + 1; }));
    EXPECT_EQ(form->FAccounts->FReportAccount, account);

    form->ComboBox003->AddItem("marker");
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    plat::test::PumpEvents();
    EXPECT_EQ(form->ComboBox003->IndexOf("marker"), form->ComboBox003->ItemCount() - 1) << "not refilled";
    EXPECT_EQ(reportRequests(), before + 1);

    form->FAccounts->ReloadAccountLists();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return reportRequests() == before + 2; }));
    form->FAccounts->ClearAccountState();
    EXPECT_EQ(form->FAccounts->FReportAccount, nullptr);
}

// UI style 1: the strip is as wide as its visible tabs (caption and "00" each) and the last once
// more, the account box right after it; no visible tab leaves it no width; style 0 moves nothing.
TEST_F(TradePadAccountTab, TheTabStripFitsItsTabsInUiStyleOne)
{
    TTAccountForm* form = OpenForm();
    const int width = form->PageControl1->width();
    const int left = form->ComboBox1->Left();
    form->FAccounts->FitTabWidths();
    EXPECT_EQ(form->PageControl1->width(), width);
    EXPECT_EQ(form->ComboBox1->Left(), left);

    Store("VenderProperty", "TradePadUIStyle", "1");
    const QFontMetrics metrics(form->PageControl1->font());
    int total = 0, last = 0;
    for (int i = 0; i < form->PageControl1->PageCount(); ++i)
        if (form->PageControl1->Pages(i)->TabVisible()) {
            last = metrics.horizontalAdvance(QString::fromStdString(form->PageControl1->Pages(i)->Caption())) +
                metrics.horizontalAdvance("00");
            total += last;
        }
    ASSERT_GT(last, 0);
    form->FAccounts->FitTabWidths();
    EXPECT_EQ(form->PageControl1->width(), total + last);
    EXPECT_EQ(form->ComboBox1->Left(), form->PageControl1->x() + form->PageControl1->width());

    for (int i = 0; i < form->PageControl1->PageCount(); ++i)
        form->PageControl1->Pages(i)->SetTabVisible(false);
    form->FAccounts->FitTabWidths();
    EXPECT_EQ(form->PageControl1->width(), 0);
    EXPECT_EQ(form->ComboBox1->Left(), form->PageControl1->x());
}

} // namespace

} // namespace optionpanel_test
