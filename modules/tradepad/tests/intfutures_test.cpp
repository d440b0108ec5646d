// The foreign futures panel against the exchange categories, order types and trust types the
// loopback order server sends: the exchange, product, contract, method and type boxes, what a
// reload keeps, and the fraction price edits of a contract quoted in 32nds.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/records/ticketrequests.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/panelclear.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <string>
#include <vector>

namespace intfutures_test {

namespace {

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

void Choose(TComboBox* combo, const std::string& text)
{
    const int index = combo->IndexOf(text);
    ASSERT_GE(index, 0) << text;
    combo->SetItemIndex(index);
}

class TradePadForeignPanel : public padtest::OrderPadHost {
protected:
    void BeforeOrderLink() override { }

    // CME with 小S&P (two months, methods 新倉 and 自動, three types, SLO linking the stop kinds)
    // and 美債 (one method, one type) and 那斯達克 without contracts; EUREX without products; an
    // option exchange the futures boxes leave out.
    void Serve()
    {
        ASSERT_NO_FATAL_FAILURE(PushList(
            2, 26,
            {ForeignRef("11", "1", "新倉"), ForeignRef("11", "9", "自動"), ForeignRef("101", "ROD", "ROD 當日有效"),
             ForeignRef("101", "SLO", "SLO 停損限價", "201"), ForeignRef("101", "MIT", "MIT 觸價轉市價"),
             ForeignRef("201", "1", "停損"), ForeignRef("201", "2", "停利")}));
        categories_ = {ForeignCategory("7", "-1", "16", "CME", "CME", "NAT-FUT"),
                       ForeignCategory("7", "1", "16", "ES", "小S&P", "", "1|9", "ROD:mkt=Y|SLO:mkt=Y|MIT:mkt=N:stp=Y"),
                       ForeignCategory("7", "2", "16", "ZB", "美債", "", "1", "ROD:mkt=Y"),
                       ForeignCategory("7", "3", "16", "NQ", "那斯達克", "", "9", "ROD:mkt=Y"),
                       ForeignCategory("8", "-1", "17", "EUX", "EUREX", "NAT-FUT"),
                       ForeignCategory("9", "-1", "18", "OPT", "CME選擇權", "NAT-OPT")};
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25, categories_));
        ASSERT_NO_FATAL_FAILURE(
            Download(16, -1,
                     {Contract("ESH4", "ES", "202403", "20240315"), Contract("ESM4", "ES", "202406", "20240621"),
                      Contract("ZBM4", "ZB", "202406", "20240618")}));
    }

    TTAccountForm* OpenForeign()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->Pages(4)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(4);
        return form;
    }

    std::vector<Pairs> categories_;
};

TEST_F(TradePadForeignPanel, TheBoxesFollowTheCategoriesAndAReloadKeepsTheChoices)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    TTAccountForm* form = OpenForeign();
    plat::test::MessageBoxRecorder boxes;
    form->FForeignFuturesTab->LoadForeignExchanges();
    EXPECT_EQ(Items(form->ComboBox300), (std::vector<std::string>{"CME", "EUREX"}));
    EXPECT_EQ(Items(form->cbx620), std::vector<std::string>{"CME選擇權"});
    Choose(form->ComboBox300, "CME");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    EXPECT_EQ(Items(form->ComboBox302), (std::vector<std::string>{"小S&P", "美債", "那斯達克"}));
    EXPECT_EQ(form->ComboBox302->Text(), "小S&P");
    EXPECT_EQ(Items(form->ComboBox303), (std::vector<std::string>{"202403", "202406"}));
    // The exchange change keeps the method the load chose (the first, none being remembered);
    // a product change chooses the automatic one. SLO brings its linked stop kinds.
    EXPECT_EQ(Items(form->ComboBox306), (std::vector<std::string>{"新倉", "自動"}));
    EXPECT_EQ(form->ComboBox306->Text(), "新倉");
    EXPECT_EQ(Items(form->ComboBox304), (std::vector<std::string>{"ROD 當日有效", "SLO 停損限價", "MIT 觸價轉市價"}));
    EXPECT_EQ(Items(form->ComboBox305), (std::vector<std::string>{"停損", "停利"}));

    // 202406 stays chosen on 美債, which lists it too; the method box follows the product.
    Choose(form->ComboBox303, "202406");
    form->FForeignFuturesTab->ContractBox.ComboBox303Change(form->ComboBox303);
    Choose(form->ComboBox302, "美債");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_EQ(form->ComboBox303->Text(), "202406");
    EXPECT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(16, "ZBM4")));
    EXPECT_EQ(Items(form->ComboBox306), std::vector<std::string>{"新倉"});
    // Back on 小S&P the same text is kept, and 自動 is chosen again.
    Choose(form->ComboBox302, "小S&P");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_EQ(form->ComboBox303->Text(), "202406");
    EXPECT_EQ(form->ComboBox306->Text(), "自動");

    // A reload keeps the exchange, product, contract and type.
    Choose(form->ComboBox304, "SLO 停損限價");
    form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
    ASSERT_NO_FATAL_FAILURE(PushList(2, 25, categories_));
    form->FForeignFuturesTab->LoadForeignExchanges();
    EXPECT_EQ(form->ComboBox300->Text(), "CME");
    EXPECT_EQ(form->ComboBox302->Text(), "小S&P");
    EXPECT_EQ(form->ComboBox303->Text(), "202406");
    EXPECT_EQ(form->ComboBox304->Text(), "SLO 停損限價");
    EXPECT_TRUE(form->ComboBox305->Visible());

    // A product without live contracts: no contract, no resolve, the boxes of its methods and types.
    Choose(form->ComboBox302, "那斯達克");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_EQ(form->ComboBox303->ItemCount(), 0);
    EXPECT_EQ(Items(form->ComboBox306), std::vector<std::string>{"自動"});
    EXPECT_EQ(Items(form->ComboBox304), std::vector<std::string>{"ROD 當日有效"});
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;

    // Back from no contract the first month is chosen. An exchange without products empties the
    // product box and resolves the contract still chosen.
    Choose(form->ComboBox302, "小S&P");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_EQ(form->ComboBox303->Text(), "202403");
    Choose(form->ComboBox300, "EUREX");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    EXPECT_EQ(form->ComboBox302->ItemCount(), 0);
    EXPECT_EQ(form->ComboBox303->Text(), "202403");
    EXPECT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(16, "ESH4")));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
}

TEST_F(TradePadForeignPanel, OffLineOrWhileClearingTheProductBoxLeavesTheRestAlone)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    TTAccountForm* form = OpenForeign();
    form->FForeignFuturesTab->LoadForeignExchanges();
    Choose(form->ComboBox300, "CME");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    Choose(form->ComboBox303, "202406");
    form->FForeignFuturesTab->ContractBox.ComboBox303Change(form->ComboBox303);

    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    Choose(form->ComboBox302, "美債");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    brokerlink::OnLine = online;
    EXPECT_EQ(Items(form->ComboBox306), (std::vector<std::string>{"新倉", "自動"}));
    EXPECT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(16, "ESM4")));

    // A clear in progress wrote its quantity; the product change keeps it.
    form->Edit301->SetText("7");
    form->FPanelClear->FClearing = true;
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    form->FPanelClear->FClearing = false;
    EXPECT_EQ(form->Edit301->Text(), "7");
    EXPECT_EQ(Items(form->ComboBox306), std::vector<std::string>{"新倉"});
}

TEST_F(TradePadForeignPanel, AContractIn32ndsShowsTheFractionEditsInEveryWindow)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    records::TTickBeatEntry thirtySeconds{};
    thirtySeconds.Denominator = 32;
    records::SymbolRecord* zb = OrderSymbol(16, "ZBM4");
    records::SymbolRecord* es = OrderSymbol(16, "ESM4");
    ASSERT_TRUE(zb && es);
    records::TTickBeatEntry* const zbTick = zb->TickBeat;
    records::TTickBeatEntry* const esTick = es->TickBeat;
    zb->TickBeat = &thirtySeconds;
    es->TickBeat = &thirtySeconds;

    TTAccountForm* form = OpenForeign();
    form->FForeignFuturesTab->LoadForeignExchanges();
    Choose(form->ComboBox300, "CME");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    Choose(form->ComboBox302, "美債");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_TRUE(form->Edit305->Visible());
    EXPECT_TRUE(form->LabelDenominator1->Visible());
    EXPECT_EQ(form->LabelDenominator1->Caption(), "/32");
    EXPECT_FALSE(form->Edit306->Visible()) << "no touch price on a limit order";

    // With the touch price of MIT the second pair shows; another fraction product empties the four
    // price edits once.
    Choose(form->ComboBox302, "小S&P");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    for (TEdit* edit : {form->Edit303, form->Edit304, form->Edit305, form->Edit306})
        edit->SetText("1");
    Choose(form->ComboBox304, "MIT 觸價轉市價");
    form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
    EXPECT_TRUE(form->Edit304->Visible());
    EXPECT_TRUE(form->Edit306->Visible());
    EXPECT_EQ(form->LabelDenominator2->Caption(), "/32");
    EXPECT_EQ(form->Edit303->Text(), "");
    EXPECT_EQ(form->Edit306->Text(), "");
    for (TEdit* edit : {form->Edit303, form->Edit304})
        edit->SetText("2");
    form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
    EXPECT_EQ(form->Edit303->Text(), "2") << "emptied once for the product";
    form->Show();
    ASSERT_TRUE(form->PanelIntFut->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-foreign-32nds.png"));

    // A second window on the same contract shows its own fraction edits.
    TTAccountForm* second = CreateForm<TTAccountForm>(nullptr);
    padtest::EnablePanels(second);
    second->PageControl1->Pages(4)->SetTabVisible(true);
    second->PageControl1->SetActivePageIndex(4);
    second->FForeignFuturesTab->LoadForeignExchanges();
    Choose(second->ComboBox300, "CME");
    second->FForeignFuturesTab->ComboBox300Change(second->ComboBox300);
    Choose(second->ComboBox303, "202406");
    second->FForeignFuturesTab->ContractBox.ComboBox303Change(second->ComboBox303);
    EXPECT_TRUE(second->Edit305->Visible());
    EXPECT_EQ(second->LabelDenominator1->Caption(), "/32");
    second->Free();

    // A decimal contract hides them.
    zb->TickBeat = zbTick;
    Choose(form->ComboBox302, "美債");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    EXPECT_FALSE(form->Edit305->Visible());
    EXPECT_FALSE(form->LabelDenominator1->Visible());
    es->TickBeat = esTick;
}

// A side button resolves the contract the month box shows before it takes that contract's
// default price, whatever contract the box tagged last.
TEST_F(TradePadForeignPanel, TheSideButtonResolvesTheContractTheBoxShows)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    TTAccountForm* form = OpenForeign();
    form->FForeignFuturesTab->LoadForeignExchanges();
    Choose(form->ComboBox300, "CME");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    Choose(form->ComboBox302, "小S&P");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    Choose(form->ComboBox303, "202403");
    form->FForeignFuturesTab->ContractBox.ComboBox303Change(form->ComboBox303);
    ASSERT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(16, "ESH4")));
    {
        // The month moves on without its change handler, as a restored month does.
        const QSignalBlocker quiet(form->ComboBox303);
        Choose(form->ComboBox303, "202406");
    }
    form->Edit303->SetText("");
    form->FForeignFuturesTab->RadioButton9Click(form->RadioButton9);
    EXPECT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(16, "ESM4")));
    EXPECT_TRUE(form->RadioButton9->Checked());
}

records::TPriceTableRequest Request{};
int Tables = 0;

TEST_F(TradePadForeignPanel, ThePriceTableOfThePriceAndTheTouchPrice)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    records::TTickBeatEntry thirtySeconds{};
    thirtySeconds.Denominator = 32;
    records::SymbolRecord* es = OrderSymbol(16, "ESH4");
    ASSERT_NE(es, nullptr);
    records::TTickBeatEntry* const esTick = es->TickBeat;
    es->TickBeat = &thirtySeconds;
    TTAccountForm* form = OpenForeign();
    form->FForeignFuturesTab->LoadForeignExchanges();
    Choose(form->ComboBox300, "CME");
    form->FForeignFuturesTab->ComboBox300Change(form->ComboBox300);
    form->EnsureTicketKit();
    auto* const table = ticketkit::CreatePriceTable;
    ticketkit::CreatePriceTable = [](TComponent*, records::TPriceTableRequest* request) {
        ++Tables;
        Request = *request;
        return true;
    };
    struct Case {
        TComponent* sender;
        TEdit* price;
        TEdit* numerator;
    };
    for (const Case& c : {Case{form->SBtnRefPriceI301, form->Edit303, form->Edit305},
                          Case{form->SBtnRefPriceI302, form->Edit304, form->Edit306}}) {
        Tables = 0;
        form->FSymbolResolver->PriceTables.SBtnRefPriceClick(c.sender);
        ASSERT_EQ(Tables, 1);
        EXPECT_EQ(Request.OrderSymbol, es);
        EXPECT_EQ(Request.PriceEdit, reinterpret_cast<TCustomEdit*>(c.price));
        EXPECT_EQ(Request.NumeratorEdit, reinterpret_cast<TCustomEdit*>(c.numerator));
        EXPECT_EQ(Request.Side, 0);
        // The first type's market flag is "Y": neither of the two market kinds.
        EXPECT_EQ(Request.MarketMode, 0);
    }
    // No contract: nothing.
    Tables = 0;
    Choose(form->ComboBox302, "那斯達克");
    form->FForeignFuturesTab->ComboBox302Change(form->ComboBox302);
    form->ComboBox303->SetTag(0);
    form->FSymbolResolver->PriceTables.SBtnRefPriceClick(form->SBtnRefPriceI301);
    EXPECT_EQ(Tables, 0);
    ticketkit::CreatePriceTable = table;
    es->TickBeat = esTick;
}

} // namespace

} // namespace intfutures_test
