// The order form as a person and the other groups meet it: controls with their texts on their
// panels, the tab order, the handlers not written yet; the set-up over configuration tables,
// hosted and stand-alone; the panels' item lists; the shared colours; and the small routines of
// the form object.
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/orderformlinks.h"

#include "common/forms/bitbtncolorhook.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "components/controls/pages.h"
#include "platform/net/nmhttp.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/foreignorderlists.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace accountform_test {

namespace {

using padtest::PadHost;

// Reads the rows in list order, so one comparison with a vector checks their number, order and
// wording together. A box without rows gives an empty vector.
std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

// The text a person reads on a control: a button's or a label's, or a tab's caption.
std::string TextOf(TComponent* component)
{
    // The casts are tried in turn and the first that fits gives the text. A page is asked for its
    // caption, since that is the word the tab shows.
    if (auto* sheet = dynamic_cast<TTabSheetes*>(component))
        return sheet->Caption();
    if (auto* button = dynamic_cast<QAbstractButton*>(component))
        return button->text().toStdString();
    if (auto* label = dynamic_cast<QLabel*>(component))
        return label->text().toStdString();
    // No expected text in the tables is "?", so a control of another kind fails the comparison
    // with a readable value.
    return "?";
}

class TradePadControls : public PadHost { };

TEST_F(TradePadControls, ControlsShowTheirDesignTextsOnTheirPanels)
{
    struct TCase {
        const char* Name;
        const char* Parent;
        const char* Text;
    };
    // Each row gives the name to search for, the expected parent and the expected text. The name
    // is the key because texts repeat: 買進 stands on both KVSpeedButton3 and ColorButtonBuy.
    const TCase cases[] = {
        {"KVSpeedButton3", "PanelStock", "買進"},
        {"KVSpeedButton4", "PanelStock", "賣出"},
        {"ColorButtonBuy", "PanelUnselectBuySell", "買進"},
        {"ColorButtonSell", "PanelUnselectBuySell", "賣出"},
        {"SpeedButton16", "PanelOption", "買進Call"},
        {"SpeedButton19", "PanelOption", "賣出Put"},
        {"Label14", "PanelOption", "商品"},
        {"Label18", "PanelOption", "價位"},
        {"SBtnRefPriceO", "PanelOption", "▼"},
        {"RadioButtonComplex", "Panel3", "複式"},
        {"TabSheet1", "PageControl1", "證券"},
        {"TabSheet2", "PageControl1", "期貨"},
        {"TabSheet7", "PageControl1", "零股"},
    };
    TTAccountForm* form = Open(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TComponent* component = FindComponent(form, c.Name);
        // The lines below use the pointer, so a missing control must end the test here. The trace
        // above puts its name in the failure message.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(TextOf(component), c.Text);
        std::string parent;
        // A page names its page control through PageControl(), while other controls are asked for
        // their Qt parent. That parent must itself be a TComponent, because Name() is called on
        // the result of the cast.
        if (auto* sheet = dynamic_cast<TTabSheetes*>(component))
            parent = dynamic_cast<TComponent*>(sheet->PageControl())->Name();
        else
            parent = dynamic_cast<TComponent*>(dynamic_cast<QWidget*>(component)->parentWidget())->Name();
        EXPECT_EQ(parent, c.Parent);
    }
    EXPECT_NE(form->NMHttpQuery, nullptr);
}

TEST_F(TradePadControls, TabWalksTheStockPanelInItsDesignOrder)
{
    TTAccountForm* form = Open(false);
    form->PageControl1->SetActivePageIndex(0);
    // The change handler is called directly, so the layout of the stock page does not depend on
    // the index setter raising it.
    form->FTabPages->PageControl1Change(form->PageControl1);
    padtest::EnablePanels(form);
    form->Show();
    form->activateWindow();
    // Qt gives keyboard focus only within the active window, and the window system activates it
    // some time after the request. Events are therefore pumped until it has happened, before any
    // control is given the focus.
    ASSERT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
    form->ComboBox004->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return form->ComboBox004->hasFocus(); }));
    // The control a focused inner editor belongs to.
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        // Climbs from the focused widget to the nearest one with an object name, so an unnamed
        // line edit inside a combo box counts as that box. Without any focus the result is an
        // empty string, which shows up in the walk as a mismatch.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    };
    std::vector<std::string> walk;
    // Each Tab goes to the widget focused at that moment, so every step builds on the one before
    // and one wrong stop shifts the rest. The name is read after the key, which is why the
    // starting ComboBox004 is not in the list of eight.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.push_back(focusName());
    }
    // The regular session asks the time in force right after the symbol (the condition is not
    // asked last): symbol, time in force, quantity, price, trade type, stock type, the sides,
    // then on to the account bar (the side cover is hidden while a side may be preset).
    EXPECT_EQ(walk,
              (std::vector<std::string>{"ComboBox005", "Edit001", "Edit002", "ComboBox002", "ComboBox003",
                                        "KVSpeedButton3", "KVSpeedButton4", "ComboBox1"}));
}

// Events of the design whose handlers are not written yet: each is a control that looks live and
// does nothing (the sell side, Clear, Refresh, market price, batch add and set-up, single-account
// entry, the scale buttons ...). The list shrinks as handlers come; it never grows without a
// reason.
TEST_F(TradePadControls, HandlersNotWrittenYetAreExactlyThese)
{
    TTAccountForm* form = Open(true);
    // The expected list is empty, so a single event left without a handler fails the test, and the
    // failure prints what UnboundHandlers returned.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
}

// The product tabs: taking the focus they note the active tab's place among the visible tabs;
// losing it, a tab coloured by the next-tab key keeps its colour only while active; no tab shows
// a picture.
TEST_F(TradePadControls, TheProductTabsNoteTheirPlaceAndDropTheColourOfTabsLeft)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    // A hidden tab must not count towards the place noted when the page control takes the focus.
    form->TabSheet5->SetTabVisible(false);
    form->PageControl1->SetActivePage(form->TabSheet3);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
    const TColor coloured = static_cast<TColor>(0x8C8C8C);
    // One inactive and one active tab get the same colour, so the loss of focus has to tell them
    // apart: TabSheet2 goes back to clBtnFace and TabSheet3 keeps the colour.
    form->TabSheet2->SetTabColor(coloured);
    form->TabSheet3->SetTabColor(coloured);
    form->Edit002->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return form->Edit002->hasFocus(); }));
    // Reset once Edit002 has the focus, so the 2 awaited below can come only from the page control
    // taking it.
    form->FKeys->TabPosition = -1;
    form->PageControl1->setFocus();
    // 證券, 期貨, 選擇權: the third visible tab.
    ASSERT_TRUE(plat::test::PumpUntil([form] { return form->FKeys->TabPosition == 2; }));
    form->Edit002->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return form->TabSheet2->TabColor() == clBtnFace; }));
    // Checked after the wait on TabSheet2, when the handler has done its work. Before that the
    // colour would still be there in any case and the check would prove nothing.
    EXPECT_EQ(form->TabSheet3->TabColor(), coloured);
    for (int tab = 0; tab < form->PageControl1->count(); ++tab)
        EXPECT_EQ(form->PageControl1->TabImageIndex(tab), -1) << tab;
}

// The stock symbol box emptied by keys keeps no symbol; a key in a box with text keeps it.
TEST_F(TradePadControls, EmptyingTheStockSymbolBoxByKeysDropsItsSymbol)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->PageControl1->SetActivePage(form->TabSheet1);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
    // Static, because the form keeps the record's address in a tag and may still hold it after the
    // test body returns.
    static records::SymbolRecord symbol{};
    QLineEdit* edit = form->ComboBox004->lineEdit();
    form->ComboBox004->setFocus();
    QTest::keyClicks(form->ComboBox004, "2330");
    ASSERT_EQ(form->ComboBox004->Text(), "2330") << edit->text().toStdString();
    // The tag holds the symbol's address as an integer, and 0 stands for no symbol. It is set
    // after the typing, so the typed keys cannot have changed it.
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(&symbol));
    // Shift raises key events without changing the text, so this shows that a key alone does not
    // drop the symbol.
    QTest::keyClick(form->ComboBox004, Qt::Key_Shift);
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(&symbol));
    // Every character selected: the box is not empty yet.
    edit->selectAll();
    QTest::keyClick(form->ComboBox004, Qt::Key_Shift);
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(&symbol));
    // With everything selected, one Backspace takes the text from "2330" to empty, and the tag has
    // to follow on that same key.
    QTest::keyClick(form->ComboBox004, Qt::Key_Backspace);
    EXPECT_EQ(form->ComboBox004->Text(), "");
    EXPECT_EQ(form->ComboBox004->Tag(), 0);
}

TEST_F(TradePadControls, DesignPropertiesHoldWhereNoSetUpRuleChangesThem)
{
    TTAccountForm* form = Open(true);
    EXPECT_FALSE(form->TabSheet4->TabVisible());
    EXPECT_FALSE(form->TabSheet6->TabVisible());
    EXPECT_TRUE(form->TabSheet7->TabVisible());
    EXPECT_EQ(form->TabSheet1->Caption(), "證券");
    EXPECT_EQ(form->KVSpeedButton4->Tag(), 1);
    EXPECT_EQ(form->KVSpeedButton4->Caption(), "賣出");
    // Under the owner-draw style the list leaves the painting of its rows to a handler.
    // ComboBox005DrawItem depends on this to give IOC and FOK their own background.
    EXPECT_EQ(form->ComboBox005->Style(), csOwnerDrawFixed);
    EXPECT_EQ(Items(form->ComboBox005), (std::vector<std::string>{"ROD", "IOC", "FOK"}));
    // Four characters limit a typed quantity to 9999.
    EXPECT_EQ(form->Edit001->MaxLength(), 4);
    EXPECT_EQ(form->UpDown001->Associate(), form->Edit001);
    EXPECT_EQ(form->UpDown301->Position(), 1);
    EXPECT_EQ(form->Edit301->Text(), "1");
    // With a minimum of 0 and no wrapping, a step down from 0 stays at 0 instead of jumping to the
    // maximum or going negative.
    for (TUpDown* upDown : {form->UpDown001, form->UpDown101A, form->UpDown1, form->udNtcQty}) {
        EXPECT_EQ(upDown->Min(), 0);
        EXPECT_FALSE(upDown->Wrap());
    }
    EXPECT_EQ(form->SBtnRefPriceO->Hint(), "參考價");
    EXPECT_TRUE(form->ComboBox004->UpperCase());
    EXPECT_EQ(form->ColorButtonBuy->BackColor(), clRed);
    EXPECT_TRUE(form->RadioButtonSimple->Checked());
    EXPECT_EQ(form->PanelAccount->Align(), alTop);
    EXPECT_EQ(form->Panel4->Align(), alClient);
    // The order types come from the server's categories: none served, none listed.
    EXPECT_EQ(Items(form->ComboBox304).size(), 0u);
}

class TradePadSetup : public PadHost { };

TEST_F(TradePadSetup, AllDefaultsGiveAHostedFormItsStandardLayout)
{
    TTAccountForm* form = Open(true);
    EXPECT_EQ(form->ChildStatus, 4);
    EXPECT_FALSE(form->Standalone);
    EXPECT_EQ(form->FutPanel, form->PanelFutureA);
    EXPECT_EQ(form->FutBuyButton, form->KVSpeedButton7A);
    // 706 + 4 * 23 = 798: each of the four buttons adds 23 to the width of the panel.
    EXPECT_EQ(form->PanelStock->Width(), 706 + 4 * 23) << "room for the four price buttons";
    EXPECT_TRUE(form->RadioButtonComplex->Visible());
    for (TComboBox* group : {form->ComboBox107B, form->ComboBox299, form->ComboBox599})
        EXPECT_EQ(Items(group), (std::vector<std::string>{"指數", "股票", "夜盤"}));
    EXPECT_FALSE(form->TabSheet5->TabVisible());
    EXPECT_FALSE(form->CheckBoxCond->Visible());
    EXPECT_FALSE(form->StopLostBefPanel->Visible());
    EXPECT_EQ(form->RiskLabel, form->LabelRiskControlA);
    EXPECT_FALSE(form->ComboBoxPacket->Visible());
    EXPECT_FALSE(form->BtnBulkTicket->Visible());
    EXPECT_TRUE(form->PasswordConfirmed);
    EXPECT_EQ(form->FStockTab->Side, 0);
    EXPECT_EQ(form->FForeignOptionTab->Side, 0);
    EXPECT_EQ(form->CurrentOrdSym != nullptr, true);
    // The tab pages carry the page numbers every group uses.
    EXPECT_EQ(form->TabSheet5->Tag(), 1);
    EXPECT_EQ(form->TabSheet7->Tag(), 6);
    // The packet letters of a hosted form.
    ASSERT_EQ(form->ComboBoxPacket->ItemCount(), 26);
    EXPECT_EQ(form->ComboBoxPacket->ItemText(25), "Z");
    // The item object is not a pointer to anything: it carries the letter's character code, 65 for
    // A in row 0 up to 90 for Z in row 25. Code that reads it must cast it back to a number and
    // never dereference it.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBoxPacket->ItemObject(0)), 65);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBoxPacket->ItemObject(25)), 90);
    // CheckBoxCond keeps the gap of BtnRefresh and BtnOrderFast.
    EXPECT_EQ(form->CheckBoxCond->Left(), 2 * 45 + 34 - 9 - 34);
    // The hosted form's height: the design's bars less the account bar (no order link), the
    // conditional-order bar and the risk line.
    EXPECT_EQ(form->Height(), 23 + 28 + 51 + 23 - 23 - 28 - 23);
}

TEST_F(TradePadSetup, FuturesLayoutFollowsFutPanelShowModeWithOneRuleForEveryGroup)
{
    struct Case {
        int mode;
        bool layoutB;
        bool movedColumns;
    };
    // Modes 1 and 2 show layout B, and 0 and 3 show layout A. Only mode 1 also moves the columns,
    // so the layout and the column shift have to be tested apart.
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}, Case{3, false, false}}) {
        SCOPED_TRACE(c.mode);
        // Stored before Open, because the form picks its layout while it is set up. A new form is
        // opened for each mode for the same reason.
        Store("VenderProperty", "FutPanelShowMode", std::to_string(c.mode));
        TTAccountForm* form = Open(true);
        EXPECT_EQ(form->FutLayoutB(), c.layoutB);
        EXPECT_EQ(form->FutPanel, c.layoutB ? form->PanelFutureB : form->PanelFutureA);
        EXPECT_EQ(form->FutQtyEdit, c.layoutB ? form->Edit101B : form->Edit101A);
        EXPECT_EQ(form->FutOpenCloseBox, c.layoutB ? form->ComboBox104B : form->ComboBox104A);
        // The moved label starts at 383 + 130 + 10 = 523, just 3 away from the unmoved 520, so an
        // approximate comparison would miss the shift.
        EXPECT_EQ(form->Label22->Left(), c.movedColumns ? 383 + 130 + 10 : 520);
        // The moved controls form a chain in which each starts where the one before it ends:
        // label, quantity edit, up-down. The expected values use the actual widths, so the check
        // holds whatever the width of the label.
        if (c.movedColumns) {
            EXPECT_EQ(form->Edit101B->Left(), form->Label22->Left() + form->Label22->Width());
            EXPECT_EQ(form->UpDown101B->Left(), form->Edit101B->Left() + form->Edit101B->Width());
        }
        // The order kinds go to the shown panel's list only (the other keeps its design items):
        // mode 3 shows layout A, so its order kinds must be there too.
        const std::vector<std::string> kinds = {"一般單式", "時間價差"};
        const std::vector<std::string> design = {"新倉", "平倉"};
        // The two checks mirror each other: in every mode one list has the order kinds and the
        // other its design items. Filling both lists, or the hidden one, would fail.
        EXPECT_EQ(Items(form->ComboBox105B), c.layoutB ? kinds : design);
        EXPECT_EQ(Items(form->ComboBox105), c.layoutB ? design : kinds);
        // On the futures tab the chosen panel shows, the other does not.
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->FTabPages->PageControl1ChangeEx(form->PageControl1);
        EXPECT_TRUE(form->FutPanel->Visible());
        EXPECT_FALSE((c.layoutB ? form->PanelFutureA : form->PanelFutureB)->Visible());
    }
}

TEST_F(TradePadSetup, StandAloneFormShowsNoBatchOrAccountControlsWhateverTheSettings)
{
    // The settings that could bring these controls up are switched on first, so their absence is
    // due to the form being stand-alone and not to a default.
    Store("Property", "ConditionEnabled", "1");
    Store("Property", "PacketOrderType", "1");
    Store("Property", "BatchOptionMode", "1");
    Store("Property", "BatchOptionMode", "1", 0);
    TTAccountForm* form = Open(false);
    EXPECT_TRUE(form->Standalone);
    // isHidden() tells whether the control itself was hidden. Qt's isVisible() is also false for
    // every child of a window that has not been shown, so it could not tell the two cases apart.
    for (QWidget* control : std::initializer_list<QWidget*>{form->PanelAccount, form->CheckBoxCond, form->BtnBulkTicket,
                                                            form->ComboBoxPacket, form->BtnBatchAdvOption})
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    EXPECT_EQ(form->ComboBoxPacket->ItemCount(), 0) << "no packet letters for a stand-alone form";
    EXPECT_NE(form->FSync->SyncIn, nullptr);

    // Hosted, the condition check box follows the setting on the futures tab; the stock tab
    // never shows it.
    form = Open(true);
    // The settings stored above still apply to this second form. The check box is off on the stock
    // page and comes on once the futures page is active.
    EXPECT_FALSE(form->CheckBoxCond->Visible());
    form->PageControl1->SetActivePage(form->TabSheet2);
    form->FTabPages->PageControl1ChangeEx(form->PageControl1);
    EXPECT_TRUE(form->CheckBoxCond->Visible());
    EXPECT_EQ(form->FSync->SyncIn, nullptr);
}

TEST_F(TradePadSetup, UiStyleOneBlanksTheTabCaptionsExceptForeignFutures)
{
    Store("VenderProperty", "TradePadUIStyle", "1");
    TTAccountForm* form = Open(true);
    EXPECT_EQ(form->TabSheet1->Caption(), " 證券 ");
    EXPECT_EQ(form->TabSheet7->Caption(), " 零股 ");
    EXPECT_EQ(form->TabSheet6->Caption(), " 外選 ");
    EXPECT_EQ(form->TabSheet4->Caption(), "外期");
    // In this style Panel5 stands between the form and the page control, so the page control's own
    // position is relative to Panel5. The sizes below are read from the live controls because they
    // depend on one another.
    EXPECT_EQ(form->Panel5->parentWidget(), form);
    EXPECT_EQ(form->PageControl1->parentWidget(), form->Panel5);
    EXPECT_EQ(form->Panel3->Left(), 0);
    EXPECT_EQ(form->Panel5->Height(), form->PageControl1->height() + 8);
    EXPECT_EQ(form->ComboBox1->Left(), form->PageControl1->x() + form->PageControl1->width());
}

TEST_F(TradePadSetup, NightTradeOffLeavesTwoProductGroups)
{
    Store("Property", "ShowNightTrade", "0");
    TTAccountForm* form = Open(true);
    // The night group 夜盤 is the last of the three default rows, so leaving it out does not move
    // the other two, which keep indexes 0 and 1.
    for (TComboBox* group : {form->ComboBox107B, form->ComboBox299, form->ComboBox599})
        EXPECT_EQ(Items(group), (std::vector<std::string>{"指數", "股票"}));
}

TEST_F(TradePadSetup, EmergingStocksAndScaleTradingFollowTheirSettings)
{
    Store("Property", "NTCMode", "2");
    Store("Property", "ShowNTCRefPrice", "1");
    Store("Property", "EnableScaleTrade", "1");
    // The test holds its own handle on the library the form works with. Both share one loaded copy
    // and its call log, and the log can still be read after the form has gone.
    HMODULE tierFill = LoadLibrary((Root.Path() + "CustomLib/TierFill.so").c_str());
    ASSERT_NE(0u, tierFill);
    auto control = reinterpret_cast<const char* (*)(const char*)>(GetProcAddress(tierFill, "TierFillControl"));
    ASSERT_NE(control, nullptr);
    // The log is compared as a whole further down, so it has to start empty.
    control("log clear");

    TTAccountForm* form = Open(true);
    EXPECT_TRUE(form->TabSheet5->TabVisible());
    EXPECT_TRUE(form->cbbShare1->isHidden()) << "mode 2 lists no lot kinds";
    EXPECT_EQ(Items(form->cbbBS1), (std::vector<std::string>{"買", "賣"}));
    ASSERT_EQ(form->cbbHolder1->ItemCount(), 1);
    EXPECT_NE(form->cbbHolder1->ItemObject(0), nullptr);
    EXPECT_FALSE(form->SpeedButton4->isHidden());
    EXPECT_EQ(form->lblDollar1->Left(), 577 + 14 + 2);

    EXPECT_TRUE(form->OrderSetup.ScaleTradeEnabled);
    ASSERT_NE(form->FScaleOrderBar->ScaleTradeLink, nullptr);
    EXPECT_EQ(std::string(control("")), "OpenScaleNotice\n");
    // A notice of kind 1 reaches the form as a posted message and reloads the scale items (none
    // without an account: the panel stays hidden and offers " -- ").
    control("notice 1");
    // A posted message is handled only when events are processed, so the reload cannot be expected
    // straight after the notice. The pump runs until the call appears in the log.
    ASSERT_TRUE(
        plat::test::PumpUntil([&] { return std::string(control("")).find("ListScaleItem -") != std::string::npos; }));
    EXPECT_FALSE(form->PanelScaleOrder->Visible());
    EXPECT_EQ(Items(form->ComboBoxScaleItem), (std::vector<std::string>{" -- "}));
    // Freed here and not left to the fixture, so that the closing call is in the log before it is
    // compared. The fixture's pointer is cleared because the form it named no longer exists.
    Form->Free();
    Form = nullptr;
    // The whole log shows the order and the number of calls: one opening, one reload for the one
    // notice, and the closing at the end.
    EXPECT_EQ(std::string(control("")), "OpenScaleNotice\nListScaleItem -\nCloseScaleNotice\n");
    // Released last, because control points into the library and must not be called once it is
    // unloaded.
    FreeLibrary(tierFill);
}

class TradePadLists : public PadHost { };

TEST_F(TradePadLists, FuturesOpenCloseRowsAndTheirDefault)
{
    struct Case {
        const char* storeType;
        const char* defaultType;
        std::vector<std::string> items;
        std::string selected;
    };
    // The first value decides which rows are listed and the second which one is selected. With "2"
    // and "4" the wanted 自動 is not listed, so the selection falls on the single row 平倉; with "0"
    // and "3" it falls on the first row, 新倉.
    const Case cases[] = {
        {"0", "4", {"新倉", "平倉", "自動", "當沖"}, "自動"},
        {"2", "4", {"平倉"}, "平倉"},
        {"5", "1", {"新倉", "自動"}, "新倉"},
        {"0", "3", {"新倉", "平倉", "自動", "當沖"}, "新倉"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storeType) + "/" + c.defaultType);
        Store("VenderProperty", "FutStoreType", c.storeType);
        Store("VenderProperty", "DefaultFutStoreType", c.defaultType);
        TTAccountForm* form = Open(true);
        EXPECT_EQ(Items(form->FutOpenCloseBox), c.items);
        EXPECT_EQ(form->FutOpenCloseBox->Text(), c.selected);
        // Each item keeps its table row, whose code an order carries.
        const auto* row = static_cast<const TCodeRow*>(form->FutOpenCloseBox->SelectedObject());
        // An order takes its code from this row, so an item without an object would leave it
        // nothing to read. The names are compared by their characters, not by address.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Name, c.selected.c_str());
    }
}

TEST_F(TradePadLists, StockTradeTypesByOddLotModeAndDayTradeAuthority)
{
    static const TCodeRow oddLotMode = {"D", "零股"};
    records::AccountRecord account{};
    records::AccountPairRecord pair{};
    // The pair holds a pointer to the account, so the authority set in each pass below is seen
    // through it without rebuilding the pair.
    pair.OwnAccount = &account;
    struct Case {
        const char* what;
        bool oddLot;
        bool agency;
        const char* stockDayTrade;
        const char* canBitsDayTrade;
        std::uint32_t authority;
        std::vector<std::string> items;
    };
    // The authority value 0x8000 is 1 << 15, the day-trade bit. In a regular session it adds 現沖賣.
    // In the odd-lot session it does so only when CanBitsDayTrade is "1", and the margin, short
    // and agency rows are left out there.
    const Case cases[] = {
        {"plain", false, false, "0", "0", 0, {"現股", "融資", "融券"}},
        {"agency", false, true, "0", "0", 0, {"現股", "資代", "券代", "資自", "券自"}},
        {"authority bit 15", false, false, "0", "0", 0x8000, {"現股", "融資", "融券", "現沖賣"}},
        {"configured day-trade row", false, false, "2", "0", 0, {"現股", "融資", "融券", "現沖"}},
        {"odd lots", true, true, "0", "0", 0x8000, {"現股"}},
        {"odd lots with day trades", true, false, "0", "1", 0x8000, {"現股", "現沖賣"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three settings are written in every pass, so no case inherits a value from the one
        // before.
        Store("Property", "StockOCTP", c.agency ? "1" : "0");
        Store("Property", "StockDayTrade", c.stockDayTrade);
        Store("Property", "CanBitsDayTrade", c.canBitsDayTrade);
        TTAccountForm* form = Open(true);
        if (c.oddLot)
            form->ComboBox002->SetItemIndex(
                form->ComboBox002->AddItem(oddLotMode.Name, const_cast<TCodeRow*>(&oddLotMode)));
        account.Authority = c.authority;
        form->FStockTab->FillStockTradeTypes(&pair);
        EXPECT_EQ(Items(form->ComboBox003), c.items);
        EXPECT_EQ(form->ComboBox003->ItemIndex(), 0);
    }
}

TEST_F(TradePadLists, TradeTypeChoiceSurvivesARefillAndNoAccountAddsNothing)
{
    TTAccountForm* form = Open(true);
    EXPECT_EQ(Items(form->ComboBox002), (std::vector<std::string>{"普通", "定盤"}));
    // Row 2 is 融券, the last of the three default rows. A refill that fell back to row 0 would show
    // 現股 instead.
    form->ComboBox003->SetItemIndex(2);
    form->FStockTab->FillStockTradeTypes(nullptr);
    EXPECT_EQ(form->ComboBox003->Text(), "融券");
    EXPECT_EQ(form->ComboBox003->ItemCount(), 3);
}

TEST_F(TradePadLists, OptionStrategiesMatchTheirGroupNames)
{
    // Without the language library's texts no group matches: only the inserted last group.
    TTAccountForm* form = Open(true);
    EXPECT_EQ(form->ComboBox501->ItemCount(), 1);
    EXPECT_EQ(form->ComboBox501->ItemObject(0), nullptr);
    EXPECT_TRUE(form->FOptionTab->StrategyTypes.empty());

    // Names that equal a row's name list that row, with the row's strategy types.
    TOptStrategy::SetTextSource([](int) -> std::string { return "價格價差"; });
    form->FProductLists->FillOptionStrategies();
    // Six rows are one without an object on top and five with the matched name. Those five share
    // the code "1", so StrategyTypes still has a single entry, under key 1.
    ASSERT_EQ(form->ComboBox501->ItemCount(), 6);
    EXPECT_EQ(form->ComboBox501->ItemObject(0), nullptr) << "the last group goes on top without a row";
    EXPECT_STREQ(static_cast<const TCodeRow*>(form->ComboBox501->ItemObject(1))->Code, "1");
    EXPECT_EQ(form->ComboBox501->ItemIndex(), 0);
    ASSERT_EQ(form->FOptionTab->StrategyTypes.size(), 1u);
    EXPECT_EQ(form->FOptionTab->StrategyTypes[1], (std::vector<std::int32_t>{7, 8, 9, 10}));
    // The text source is static and outlives this form, so it is cleared before another test opens
    // one.
    TOptStrategy::SetTextSource(nullptr);
}

TEST_F(TradePadLists, OptionOpenCloseListsFollowShowOCTPOAndTheirDefaults)
{
    Store("Property", "ShowOCTPO", "0");
    Store("VenderProperty", "OptStoreType", "3");
    Store("VenderProperty", "DefaultOptStoreType", "2");
    TTAccountForm* form = Open(true);
    for (TComboBox* combo : {form->ComboBox202, form->ComboBox502, form->cbx602, form->cbx702}) {
        // Hiding the boxes does not stop them being filled: each still has its rows and a
        // selection. The default "2" selects 平倉 in ComboBox202, while cbx602 stays on 新倉.
        EXPECT_TRUE(combo->isHidden());
        EXPECT_EQ(Items(combo), (std::vector<std::string>{"新倉", "平倉"}));
    }
    EXPECT_EQ(form->ComboBox202->Text(), "平倉");
    EXPECT_EQ(form->cbx602->Text(), "新倉");
    EXPECT_EQ(Items(form->FutConditionBox),
              (std::vector<std::string>{"ROD當盤有效", "IOC立刻成交否則取消", "FOK全部成交否則取消"}));
}

class TradePadColors : public PadHost { };

TEST_F(TradePadColors, WithoutColoursEverySlotIsMinusOneAndControlsKeepTheirDefault)
{
    TTAccountForm* form = Open(true);
    // No order data library: every written slot is unknown.
    EXPECT_EQ(form->ComboBox003->Color(), -1);
    EXPECT_EQ(form->RadioButton9->Color(), -1);
    EXPECT_EQ(form->Edit001->FontColor(), -1);
    EXPECT_FALSE(form->Edit001->autoFillBackground()) << "painted in the edit's own colour";
    // The side buttons: grey for the selected side of each panel.
    const TBitBtn* selected[] = {form->KVSpeedButton3, form->FutBuyButton, form->SpeedButton16, form->spbtnBC};
    for (std::size_t i = 0; i < form->FSideButtons->SideButtonHooks.size(); ++i) {
        const auto* button = form->FSideButtons->SideButtonHooks[i]->Button();
        ASSERT_NE(button, nullptr);
        const bool grey = std::find(std::begin(selected), std::end(selected), button) != std::end(selected);
        EXPECT_EQ(form->FSideButtons->SideButtonHooks[i]->Color(), grey ? 0x8C8C8C : clBtnFace);
    }
    // The order of the hooks is fixed. Slot 2 belongs to the buy button of futures layout A, which
    // is the layout shown by default.
    EXPECT_EQ(form->FSideButtons->SideButtonHooks[2]->Button(), form->KVSpeedButton7A);
    EXPECT_EQ(form->FSideButtons->SideButtonHooks[11]->Button(), form->spbtnSP);
}

class TradePadObject : public PadHost { };

TEST_F(TradePadObject, CompareNumericTextsReadsNumbers)
{
    const std::vector<std::string> list = {"12.5", "12.50", "x", "1", "9500", "10000", ""};
    struct Case {
        int a;
        int b;
        int result;
    };
    // 12.5 and 12.50 are equal by value though their texts differ, and 9500 comes before 10000,
    // which a comparison of texts would reverse. A text that is not a number, an empty one and
    // index 9, past the seven entries, all give 0.
    for (const Case c :
         {Case{0, 1, 0}, Case{2, 3, 0}, Case{3, 2, 0}, Case{4, 5, -1}, Case{5, 4, 1}, Case{6, 3, 0}, Case{0, 9, 0}}) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        EXPECT_EQ(TOrderProductLists::CompareNumericTexts(list, c.a, c.b), c.result);
    }
}

TEST_F(TradePadObject, ConstructionStartsTheIndexesAndEnsureBookKeepBindsOnce)
{
    TTAccountForm* form = Open(true);
    // This form is constructed but not set up, so it shows the constructor's own values: its stock
    // side is -1, where a hosted form that has been set up has 0.
    auto* fresh = new TTAccountForm(nullptr);
    EXPECT_EQ(fresh->FStockTab->Side, -1);
    EXPECT_EQ(fresh->FEmergingTab->Side, 0);
    EXPECT_EQ(fresh->FOptionTab->Side, -1);
    EXPECT_EQ(fresh->FSideButtons->OwnerCaptionTab, -1);
    EXPECT_EQ(fresh->PendingState.PageIndex, -1);
    EXPECT_EQ(fresh->FLinks->LinkedSymbol.Valid, 0);
    EXPECT_EQ(fresh->FForeignFuturesTab->ExchangeCategories, nullptr);
    EXPECT_EQ(fresh->BookKeepLink, nullptr);
    fresh->Free();

    // The address is kept for comparison only. A second call of EnsureBookKeep must leave the same
    // object in place, or pointers taken from the first binding would dangle.
    const auto* binding = form->BookKeepLink.get();
    ASSERT_NE(binding, nullptr);
    form->EnsureBookKeep();
    EXPECT_EQ(form->BookKeepLink.get(), binding);
}

TEST_F(TradePadObject, MonthListOrderPutsWeeklyMonthsFirst)
{
    std::vector<std::string> months = {"202404", "202403", "202403W1", "202403w2", "202312"};
    // A month with a W or w suffix goes before every plain month, even the earlier 202312. Within
    // each group the order is by text, and as std::sort requires, the comparison must be a strict
    // ordering.
    std::sort(months.begin(), months.end(), &TOrderProductLists::MonthTextBefore);
    EXPECT_EQ(months, (std::vector<std::string>{"202403W1", "202403w2", "202312", "202403", "202404"}));
}

TEST_F(TradePadObject, TopCategoryOfASymbolIsFoundInTwoPasses)
{
    records::TExchCateData top{};
    top.CategoryId = 7;
    // The -1 marks an entry as the category itself; the member below has a real subcategory, 3.
    top.SubCategoryId = -1;
    top.Exchange = 5;
    top.Enabled = 1;
    records::TExchCateData member{};
    member.CategoryId = 7;
    member.SubCategoryId = 3;
    member.Exchange = 5;
    member.Enabled = 1;
    char code[] = "CN";
    member.CommodityCode = code;
    records::SymbolRecord symbol{};
    symbol.Key.exc = 5;
    std::strcpy(symbol.CommodityCode, "CN");
    // The member stands first, so returning the first entry that fits would be wrong. Exchange 5
    // and code CN match the member, whose category 7 then leads to the entry with the same
    // category and subcategory -1.
    const TItemList categories = {&member, &top};
    EXPECT_EQ(TTAccountForm::FindTopCategoryOfSymbol(&symbol, categories), &top);
    std::strcpy(symbol.CommodityCode, "JP");
    // No member carries JP, so there is no category to follow. That the top entry has the same
    // exchange is not enough.
    EXPECT_EQ(TTAccountForm::FindTopCategoryOfSymbol(&symbol, categories), nullptr);
    EXPECT_EQ(TTAccountForm::FindTopCategoryOfSymbol(nullptr, categories), nullptr);
}

TEST_F(TradePadObject, SetupWindowNeedsItsCatalogueEntry)
{
    TTAccountForm* form = Open(true);
    // The third argument is null, so the call is refused and returns false. No window exists
    // afterwards, which is why there is none to bring to the front either.
    EXPECT_FALSE(TTAccountForm::ShowOrderSetupWindow(form, form, nullptr, 2));
    EXPECT_FALSE(TTAccountForm::BringSetupWindowToFront());
}

} // namespace

} // namespace accountform_test
