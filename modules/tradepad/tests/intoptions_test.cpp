// The international options panel against the option categories and contracts the loopback order
// server sends: the product's months and strikes, the side buttons' strike lists, the methods and
// conditions of a product without its own, and the condition list at set-up.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/foreignorderlists.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <string>
#include <vector>

namespace intoptions_test {

namespace {

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

class TradePadIntOptions : public padtest::OrderPadHost {
protected:
    static Pairs Ref(const char* field, const char* code, const char* name)
    {
        return {{131, field}, {132, code}, {53, plat::Utf8ToCp950(name)}, {67, "1"}, {90, "1"}};
    }
    static Pairs Category(const char* id, const char* sub, const char* code, const char* name, const char* classText,
                          const char* orderTypes = "", const char* trustTypes = "")
    {
        return {{126, id},        {127, sub},        {51, "18"},
                {52, "-1"},       {109, code},       {53, plat::Utf8ToCp950(name)},
                {197, classText}, {128, orderTypes}, {129, trustTypes},
                {67, "1"},        {90, "1"}};
    }
    static Pairs Contract(const char* code, const char* strike, const char* side)
    {
        return {{13, code}, {109, "ES"}, {46, "202406"}, {89, "20240621"}, {137, strike}, {138, side}};
    }

    // CME options with 小S&P選 (five calls, three puts in June), its methods and conditions from
    // the exchange's category alone.
    void Serve()
    {
        ASSERT_NO_FATAL_FAILURE(PushList(
            2, 26, {Ref("11", "9", "自動"), Ref("101", "ROD", "ROD 當日有效"), Ref("101", "IOC", "IOC 立即成交")}));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25,
                                         {Category("9", "-1", "CMEO", "CME選擇權", "NAT-OPT", "9", "ROD|IOC"),
                                          Category("9", "1", "ES", "小S&P選", "")}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "18"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "ES"}}));
        ASSERT_NO_FATAL_FAILURE(Download(18, -1,
                                         {Contract("ES5000F4", "5000", "C"), Contract("ES5100F4", "5100", "C"),
                                          Contract("ES5200F4", "5200", "C"), Contract("ES4900F4", "4900", "C"),
                                          Contract("ES4800F4", "4800", "C"), Contract("ES5000R4", "5000", "P"),
                                          Contract("ES5300R4", "5300", "P"), Contract("ES4700R4", "4700", "P")}));
    }
    TTAccountForm* OpenIntOptions()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->Pages(5)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(5);
        return form;
    }
};

TEST_F(TradePadIntOptions, AProductsStrikesAreCentredAndFollowTheSide)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    TTAccountForm* form = OpenIntOptions();
    form->FForeignFuturesTab->LoadForeignExchanges();
    EXPECT_EQ(Items(form->cbx620), std::vector<std::string>{"CME選擇權"});
    EXPECT_EQ(Items(form->cbx600), std::vector<std::string>{"小S&P選"});
    form->FForeignOptionTab->Side = 0;
    form->cbx600->OnChange(form->cbx600);
    EXPECT_EQ(Items(form->cbx612), std::vector<std::string>{"202406"});
    EXPECT_EQ(Items(form->cbx613), (std::vector<std::string>{"4800", "4900", "5000", "5100", "5200"}));
    EXPECT_EQ(form->cbx613->Text(), "5000") << "five strikes: the third";
    EXPECT_EQ(form->cbx613->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(18, "ES5000F4")));
    // The product has no methods or conditions of its own: the exchange's are listed.
    EXPECT_EQ(Items(form->cbx602), std::vector<std::string>{"自動"});
    EXPECT_EQ(Items(form->cbx603), (std::vector<std::string>{"ROD 當日有效", "IOC 立即成交"}));

    // 買進Put keeps 5000, which the puts list too; 4800 is no put, so back on the calls it is kept
    // and on the puts none is chosen.
    form->spbtnBP->Click();
    EXPECT_EQ(form->FForeignOptionTab->Side, 1);
    EXPECT_EQ(Items(form->cbx613), (std::vector<std::string>{"4700", "5000", "5300"}));
    EXPECT_EQ(form->cbx613->Text(), "5000");
    EXPECT_EQ(form->cbx613->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(18, "ES5000R4")));
    form->spbtnBC->Click();
    form->cbx613->SetItemIndex(0);
    form->cbx613->OnChange(form->cbx613);
    form->spbtnSP->Click();
    EXPECT_EQ(form->cbx613->ItemIndex(), -1);
    EXPECT_EQ(form->cbx613->Tag(), 0);
    // A refill without a user's choice keeps the strike text.
    form->spbtnSC->Click();
    form->cbx613->SetItemIndex(form->cbx613->IndexOf("5200"));
    form->cbx600->OnChange(nullptr);
    EXPECT_EQ(form->cbx613->Text(), "5200");
    form->Show();
    ASSERT_TRUE(form->pnlINTOPT->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-intoptions.png"));

    // Off line the side buttons do nothing.
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    form->spbtnBP->Click();
    brokerlink::OnLine = online;
    EXPECT_EQ(form->FForeignOptionTab->Side, 2);
}

TEST_F(TradePadIntOptions, TheConditionModeFiltersTheSetUpList)
{
    Store("VenderProperty", "OptOrdConditionMode", "2");
    TTAccountForm* form = OpenIntOptions();
    Store("VenderProperty", "OptOrdConditionMode", "0");
    EXPECT_EQ(Items(form->cbx603), std::vector<std::string>{"IOC立刻成交否則取消"});
    // The complex panel's list by its own mode, IOC and FOK as shipped.
    EXPECT_EQ(Items(form->cbx703), (std::vector<std::string>{"IOC立刻成交否則取消", "FOK全部成交否則取消"}));
    // The hidden complex panel's type change lists the strategy names and refills its conditions.
    form->cbx703->Clear();
    form->cbx701->SetItemIndex(1);
    form->FForeignLists->cbx701Change(form->cbx701);
    EXPECT_EQ(Items(form->cbx703), (std::vector<std::string>{"IOC立刻成交否則取消", "FOK全部成交否則取消"}));
    EXPECT_EQ(form->cbx704->IndexOf("台指"), -1) << "the design's placeholder items are gone";
}

} // namespace

} // namespace intoptions_test
