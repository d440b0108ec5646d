// The scale-order panel with the TierFill stand-in, on an order form logged in to the loopback
// order server: when the panel is offered, the items of the chosen account, the scale order
// button's road (TierFill instead of the order server) and TierFill's notices from a thread of its
// own.
#include "modules/tradepad/tests/accounthost.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>

#include <string>
#include <vector>

namespace scaleorders_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

using TControl = const char* (*)(const char*);

TControl LoadControl(const std::string& root, HMODULE& library)
{
    library = ::LoadLibrary((root + "CustomLib/TierFill.so").c_str());
    return library ? reinterpret_cast<TControl>(::GetProcAddress(library, "TierFillControl")) : nullptr;
}

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

// Two stock accounts of one group: 2222222 with the scale right (authority bit 16), 6666666
// without.
class TradePadScalePanelFixture : public padtest::AccountHost {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", "", 0x10000), AccountIn('T', "6666666", "")};
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AccountHost::SetUp());
        Store("Property", "EnableScaleTrade", "1");
        control_ = LoadControl(Root.Path(), tierFill_);
        ASSERT_NE(control_, nullptr);
        control_("items 0");
        control_("answer 0");
    }

    void TearDown() override
    {
        AccountHost::TearDown();
        if (tierFill_)
            ::FreeLibrary(tierFill_);
    }

    // The form on the stock tab, regular session, with that account chosen.
    TTAccountForm* OpenOn(const char* number)
    {
        TTAccountForm* form = OpenWithAccounts(true);
        form->OrderSetup.ShowTicket = false;
        form->PageControl1->SetActivePage(form->TabSheet1);
        for (TPanel* panel : {form->PanelFutureA, form->PanelFutureB, form->PanelOption, form->PanelOptComplex,
                              form->PanelIntFut, form->pnlINTOPT})
            panel->SetEnabled(false);
        form->PanelStock->SetEnabled(true);
        form->ComboBox002->Clear();
        form->ComboBox002->AddItem("普通", &Regular);
        form->ComboBox002->AddItem("定盤", &Fixed);
        form->ComboBox002->AddItem("盤後零股", &OddShares);
        form->ComboBox002->SetItemIndex(0);
        Choose(form, number);
        return form;
    }

    void Choose(TTAccountForm* form, const char* number)
    {
        form->ComboBox1->SetItemIndex(EntryOf(form, number));
        form->FAccounts->ComboBox1Change(form->ComboBox1);
    }

    static inline TCodeRow Regular = {"C", "普通"};
    static inline TCodeRow Fixed = {"F", "定盤"};
    static inline TCodeRow OddShares = {"D", "盤後零股"};

    HMODULE tierFill_ = 0;
    TControl control_ = nullptr;
};
using TradePadScalePanel = TradePadScalePanelFixture;

TEST_F(TradePadScalePanel, TheAccountsRightShowsThePanelAndItsItemsAreReloadedEitherWay)
{
    control_("items 2222222 3");
    control_("items 6666666 1");
    TTAccountForm* form = OpenOn("2222222");
    EXPECT_TRUE(form->FScaleOrderBar->ScaleAccount());
    EXPECT_TRUE(form->PanelScaleOrder->Visible());
    EXPECT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{"分批1", "分批2", "分批3"}));
    EXPECT_EQ(form->ComboBoxScaleItem->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBoxScaleItem->toolTip().toStdString(), "分批1：2222222");
    // The user's choice is kept by a reload that still lists it.
    form->ComboBoxScaleItem->SetItemIndex(2);
    form->FScaleOrderBar->ComboBoxScaleItemChange(form->ComboBoxScaleItem);
    form->FScaleOrderBar->LoadScaleItems();
    EXPECT_EQ(form->ComboBoxScaleItem->ItemIndex(), 2);
    EXPECT_EQ(form->ComboBoxScaleItem->toolTip().toStdString(), "分批3：2222222");
    form->show();
    ASSERT_TRUE(PumpUntil([&] { return form->PanelScaleOrder->isVisible(); }));
    ASSERT_TRUE(form->PanelButton->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-scale-panel.png"));

    // Without the right: the panel hides, but the items are those of the new account; the chosen
    // one is no longer listed, so the first is selected.
    control_("log clear");
    Choose(form, "6666666");
    EXPECT_FALSE(form->FScaleOrderBar->ScaleAccount());
    EXPECT_FALSE(form->PanelScaleOrder->Visible());
    EXPECT_NE(std::string(control_("")).find("ListScaleItem 6666666"), std::string::npos);
    EXPECT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{"分批1"}));
    EXPECT_EQ(form->ComboBoxScaleItem->ItemIndex(), 0);
    // Back: the panel returns.
    Choose(form, "2222222");
    EXPECT_TRUE(form->PanelScaleOrder->Visible());
    // The set-up button opens TierFill's own window.
    form->BtnScaleSetup->Click();
    EXPECT_NE(std::string(control_("")).find("ShowScaleSetup"), std::string::npos);
}

TEST_F(TradePadScalePanel, OnTheStockTabOnlyTheRegularSessionOffersIt)
{
    control_("items 1");
    TTAccountForm* form = OpenOn("2222222");
    const struct {
        int entry;
        bool offered;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        form->ComboBox002->SetItemIndex(c.entry);
        EXPECT_EQ(form->FScaleOrderBar->ScaleOrderApplicable(), c.offered);
        form->FScaleOrderBar->LoadScaleItems();
        EXPECT_EQ(form->PanelScaleOrder->Visible(), c.offered);
    }
    // A stand-alone window never offers it.
    form->ComboBox002->SetItemIndex(0);
    form->ChildStatus = 0;
    EXPECT_FALSE(form->FScaleOrderBar->ScaleOrderApplicable());
}

TEST_F(TradePadScalePanel, TheScaleOrderButtonSendsThroughTierFillOnly)
{
    TTAccountForm* form = OpenOn("2222222");
    form->ComboBox004->SetText("2330");
    form->Edit001->SetText("2");
    form->Edit002->SetText("600");
    form->ComboBox005->SetItemIndex(form->ComboBox005->IndexOf("ROD"));
    form->FStockTab->Side = 0;
    // No item (" -- "): the message, nothing sent, the mode off again.
    ASSERT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{" -- "}));
    control_("log clear");
    {
        MessageBoxRecorder boxes(IDOK);
        form->BitBtnScaleOrder->Click();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, form->LanguageText(177));
        EXPECT_EQ(boxes.Last().caption, form->LanguageText(149));
        EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);
    }
    EXPECT_FALSE(form->FScaleOrderBar->ScaleOrderMode);
    EXPECT_EQ(std::string(control_("")).find("ScaleOrder"), std::string::npos);

    // With an item and the confirmation ticket set up: no ticket, the order to TierFill with the
    // symbol's trade unit, nothing to the order server, the mode off again.
    control_("items 2");
    form->FScaleOrderBar->LoadScaleItems();
    form->ComboBoxScaleItem->SetItemIndex(1);
    form->OrderSetup.ShowTicket = true;
    {
        MessageBoxRecorder boxes(IDOK);
        form->BitBtnScaleOrder->Click();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    }
    EXPECT_FALSE(form->FScaleOrderBar->ScaleOrderMode);
    EXPECT_NE(std::string(control_("")).find("ScaleOrder 1 1000 2330 B 2000"), std::string::npos) << control_("");
    server_.SendServerTime(20240102, 90000);
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=8;2=8;") > 0; }));
    EXPECT_TRUE(server_.NewOrders("2330").empty());

    // A refusal of TierFill is worded as an order-server result; the mode goes off as well.
    control_("answer 1003");
    MessageBoxRecorder boxes(IDOK);
    form->BitBtnScaleOrder->Click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, form->LanguageText(149));
    EXPECT_FALSE(form->FScaleOrderBar->ScaleOrderMode);
}

// TierFill's notice from a thread of its own reaches the form as a posted message and reloads
// the items on the GUI thread (run under ThreadSanitizer by hand).
TEST_F(TradePadScalePanel, ANoticeFromTierFillsThreadReloadsOnTheGuiThread)
{
    TTAccountForm* form = OpenOn("2222222");
    ASSERT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{" -- "}));
    control_("items 2222222 2");
    control_("log clear");
    const std::string log = control_("thread-notice 1");
    EXPECT_NE(log.find("thread-notice 1"), std::string::npos);
    // The reload waits for the form's message queue.
    EXPECT_EQ(log.find("ListScaleItem"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBoxScaleItem->ItemCount() == 2; }));
    EXPECT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{"分批1", "分批2"}));
    // Other notice kinds are ignored.
    control_("items 2222222 4");
    control_("thread-notice 2");
    // A notice of kind 1 posted after it arrives after it too: once that one is handled, so is 2.
    control_("items 2222222 3");
    control_("thread-notice 1");
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBoxScaleItem->ItemCount() != 2; }));
    EXPECT_EQ(form->ComboBoxScaleItem->ItemCount(), 3);
}

// A scale order whose symbol the order link does not know: 1001, and TierFill is not asked.
class TradePadScaleWithoutSymbolFixture : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        Store("Property", "EnableScaleTrade", "1");
        Store("VenderProperty", "FutPanelShowMode", "1");
        control_ = LoadControl(Root.Path(), tierFill_);
        ASSERT_NE(control_, nullptr);
        control_("items 1");
    }
    void TearDown() override
    {
        OrderPadHost::TearDown();
        if (tierFill_)
            ::FreeLibrary(tierFill_);
    }
    HMODULE tierFill_ = 0;
    TControl control_ = nullptr;
};
using TradePadScaleWithoutSymbol = TradePadScaleWithoutSymbolFixture;

TEST_F(TradePadScaleWithoutSymbol, AnswersTheMissingSymbolWithoutCallingTierFill)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->FAccounts->ReloadAccountLists();
    form->ComboBox1->SetItemIndex(0);
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    form->PageControl1->SetActivePage(form->TabSheet2);
    ASSERT_TRUE(form->FutLayoutB());
    // A spread the order link has never listed, chosen as panel B's contract.
    records::SymbolRecord spread{};
    spread.Key.exc = 2;
    spread.Key.sexc = 5;
    records::PutField(spread.Key.sno, "TXF02/03");
    form->ComboBox102B->SetItemIndex(form->ComboBox102B->IndexOf("台指"));
    for (int i = 0; i < form->ComboBox105B->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(form->ComboBox105B->ItemObject(i));
        if (row && records::FieldString(row->Code) == "2")
            form->ComboBox105B->SetItemIndex(i);
    }
    form->ComboBox103->Clear();
    form->ComboBox103->AddItem("202402-202403", &spread);
    form->ComboBox103->SetItemIndex(0);
    form->FFuturesTab->Side = 0;
    form->FutQtyEdit->SetText("1");
    form->FutPriceEdit->SetText("-5");
    form->FScaleOrderBar->LoadScaleItems();
    control_("log clear");
    form->FScaleOrderBar->ScaleOrderMode = true;
    MessageBoxRecorder boxes(IDOK);
    TOrderForm ticket;
    EXPECT_TRUE(form->OrderExecute(&ticket, false)) << boxes.Last().text;
    ASSERT_EQ(boxes.Count(), 1) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text, form->LanguageText(148));
    EXPECT_EQ(boxes.Last().caption, form->LanguageText(149));
    EXPECT_EQ(std::string(control_("")).find("ScaleOrder"), std::string::npos);
}

} // namespace

} // namespace scaleorders_test
