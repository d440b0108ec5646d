// The emerging-stock panel against the loopback order server's emerging stocks and recommended
// brokers: the typed code resolved, a listed code offered to the securities tab, the broker box,
// the AU odd-share refusal, the price check and the trade kind's colours.
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <string>
#include <vector>

namespace emerging_test {

namespace {

using plat::test::MessageBoxRecorder;

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

void SelectCode(TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        combo->SetItemIndex(i);
        if (TTAccountForm::SelectedRowCode(combo) == code)
            return;
    }
    FAIL() << "no row " << code;
}

class TradePadEmergingPanel : public padtest::OrderPadHost {
protected:
    std::vector<int> MoreTexts() const override { return {170, 174, 3078, 30180, 30181, 30196, 32484}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(Download(1, 4,
                                         {{{13, "6488"}, {53, plat::Utf8ToCp950("甲公司")}, {189, "1000"}},
                                          {{13, "AU12"}, {53, plat::Utf8ToCp950("乙公司")}, {189, "1000"}}}));
        // Two brokers of 6488 offered, one withdrawn.
        const auto broker = [](const char* code, const char* name, const char* offered) {
            return Pairs{{134, code}, {51, "1"},  {52, "4"},    {13, "6488"}, {61, plat::Utf8ToCp950(name)},
                         {135, "a"},  {136, "b"}, {67, offered}};
        };
        ASSERT_NO_FATAL_FAILURE(PushList(
            2, 27, {broker("9A00", "甲券商", "1"), broker("9B00", "乙券商", "0"), broker("9C00", "丙券商", "1")}));
        Store("Property", "NTCMode", "1");
    }
    void TearDown() override
    {
        Store("Property", "NTCMode", "0");
        OrderPadHost::TearDown();
    }
    TTAccountForm* OpenEmerging()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->Pages(1)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(1);
        return form;
    }
    static void Leave(TTAccountForm* form, const std::string& text)
    {
        form->cbbName1->SetText(text);
        form->FEmergingTab->cbbName1Exit(form->cbbName1);
    }
};

TEST_F(TradePadEmergingPanel, ATypedCodeResolvesAndListsItsOfferedBrokersAfterTheWholeMarket)
{
    TTAccountForm* form = OpenEmerging();
    MessageBoxRecorder boxes;
    Leave(form, "6488 甲公司");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_EQ(form->cbbName1->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "6488")));
    EXPECT_EQ(Items(form->cbbHolder1), (std::vector<std::string>{"000T 全市場", "9A00 甲券商", "9C00 丙券商"}));
    EXPECT_EQ(form->cbbHolder1->ItemIndex(), 0);
    ASSERT_GT(form->cbbName1->ItemCount(), 0);
    EXPECT_EQ(form->cbbName1->ItemText(0), "6488 甲公司");
    // The whole market carries no broker code; a request's broker is chosen by its code.
    std::string holder;
    ASSERT_TRUE(form->EmergingPanel().HolderCode(holder));
    EXPECT_EQ(holder, "");
    const records::TSymbolKey key = OrderSymbol(1, "6488")->Key;
    EXPECT_TRUE(form->FEmergingTab->SelectRecommendedBroker("9C00", key));
    ASSERT_TRUE(form->EmergingPanel().HolderCode(holder));
    EXPECT_EQ(holder, "9C00");
    EXPECT_FALSE(form->FEmergingTab->SelectRecommendedBroker("9B00", key)) << "withdrawn";
    EXPECT_EQ(form->cbbHolder1->ItemIndex(), 0);
    form->FEmergingTab->ResetRecommendedBrokers();
    EXPECT_EQ(Items(form->cbbHolder1), std::vector<std::string>{"000T 全市場"});

    // A code longer than the key holds finds nothing, and is not cut to a shorter one.
    boxes.Clear();
    Leave(form, "6488000000000000000000");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(form->cbbName1->Tag(), 0);
}

TEST_F(TradePadEmergingPanel, AListedCodeIsOfferedToTheSecuritiesTab)
{
    TTAccountForm* form = OpenEmerging();
    {
        MessageBoxRecorder boxes(IDNO);
        Leave(form, "2330");
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text,
                  "欲下上市/櫃股票請選擇《證券類別》\n現在切換到上市/櫃下單請按『是(Y)』\n回到興櫃下單請按『否(N)』 ");
        EXPECT_EQ(boxes.Last().caption, "T3078");
        EXPECT_EQ(form->cbbName1->Text(), "");
        EXPECT_EQ(form->PageControl1->ActivePageIndex(), 1);
    }
    MessageBoxRecorder boxes(IDYES);
    Leave(form, "2330");
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    EXPECT_EQ(form->ComboBox004->Text().rfind("2330", 0), 0u) << form->ComboBox004->Text();
}

TEST_F(TradePadEmergingPanel, OddSharesOfAnAuCodeAndAPriceWordAreRefused)
{
    TTAccountForm* form = OpenEmerging();
    ASSERT_GE(form->cbbShare1->ItemCount(), 2);
    {
        MessageBoxRecorder boxes;
        SelectCode(form->cbbShare1, "C");
        form->FEmergingTab->cbbShare1Change(form->cbbShare1);
        Leave(form, "AU12");
        EXPECT_EQ(boxes.Count(), 0);
        SelectCode(form->cbbShare1, "D");
        form->FEmergingTab->cbbShare1Change(form->cbbShare1);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T170");
        EXPECT_EQ(boxes.Last().caption, "T31170");
        EXPECT_EQ(form->cbbName1->Text(), "");
        EXPECT_EQ(form->cbbName1->Tag(), 0);
    }
    {
        // Leaving the symbol with odd shares chosen is refused the same way.
        MessageBoxRecorder boxes;
        Leave(form, "AU12");
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T170");
        EXPECT_EQ(form->cbbName1->Tag(), 0);
    }
    MessageBoxRecorder boxes;
    for (const char* price : {"", "55.5"}) {
        form->edtPrice1->SetText(price);
        form->FEmergingTab->edtPrice1Exit(form->edtPrice1);
        EXPECT_EQ(form->edtPrice1->Text(), price);
    }
    EXPECT_EQ(boxes.Count(), 0);
    form->edtPrice1->SetText("漲停");
    form->FEmergingTab->edtPrice1Exit(form->edtPrice1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T174");
    EXPECT_EQ(boxes.Last().caption, "T32484");
    EXPECT_EQ(form->edtPrice1->Text(), "");
}

TEST_F(TradePadEmergingPanel, TheTradeKindColoursThePanelsBoxes)
{
    TTAccountForm* form = OpenEmerging();
    const KMWCOLOR* colors = form->OrderConfig ? form->OrderConfig->GetKMWCOLORPtr() : nullptr;
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->Slots[3], colors->Slots[11]) << "the two colours tell the kinds apart";
    for (const auto& [code, slot] : {std::pair{"C", 3}, std::pair{"D", 11}}) {
        SCOPED_TRACE(code);
        SelectCode(form->cbbShare1, code);
        form->FEmergingTab->cbbShare1Change(form->cbbShare1);
        EXPECT_EQ(form->cbbName1->Color(), colors->Slots[slot]);
        EXPECT_EQ(form->edtPrice1->Color(), colors->Slots[slot]);
    }
}

} // namespace

} // namespace emerging_test
