// The order button's gates and questions, the side hot keys, the account-choice rules and the
// caption the form announces to its host, on an order form logged in to the loopback order
// server; orders that pass reach the server, whose parser reads them.
#include "modules/tradepad/tests/accounthost.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orderbutton_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

class TradePadOrderButtonFixture : public padtest::AccountHost {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", ""), AccountIn('F', "1111111", ""), AccountIn('M', "3333333", "G2"),
                AccountIn('S', "4444444", "G2")};
    }

    void TearDown() override
    {
        for (const char* key : {"StkTradeMode", "EnableOrderBitsConfirmed", "AdmitInt"})
            Store("Property", key, "0");
        Store("VenderProperty", "FutPanelShowMode", "0");
        AccountHost::TearDown();
    }

    // The tab shown, without the tab change's handlers.
    static void ShowPage(TTAccountForm* form, int page)
    {
        form->PageControl1->Pages(page)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(page);
    }

    // The stock panel holds an order: the account, 2330, two lots at 600, ROD; no ticket.
    void TypeStockOrder(TTAccountForm* form, const char* number = "2222222")
    {
        form->OrderSetup.ShowTicket = false;
        form->ComboBox1->SetItemIndex(EntryOf(form, number));
        form->FAccounts->ComboBox1Change(form->ComboBox1);
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("2");
        form->Edit002->SetText("600");
        form->ComboBox005->SetItemIndex(form->ComboBox005->IndexOf("ROD"));
    }

    // Answers the order-password dialog once it shows with the text and Enter; counts it.
    void AnswerPassword(const char* text)
    {
        QTimer::singleShot(0, [this, text] {
            QWidget* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowTitle() == QString::fromUtf8("下單訊息 - 密碼確認"))
                    dialog = window;
            if (!dialog) {
                AnswerPassword(text);
                return;
            }
            ++passwordDialogs_;
            QApplication::setActiveWindow(dialog);
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(PumpUntil([&] { return dialog->focusWidget() == edit; }));
            QTest::keyClicks(edit, QString::fromUtf8(text));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    std::vector<std::map<int, std::string>> Orders() const { return server_.NewOrders("2330"); }
    // Waits for the server to have read that many orders of 2330.
    bool OrdersReach(std::size_t count)
    {
        return PumpUntil([&] { return Orders().size() >= count; });
    }

    int passwordDialogs_ = 0;
};
using TradePadOrderButton = TradePadOrderButtonFixture;

TEST_F(TradePadOrderButton, GatesRefuseWithTheirTexts)
{
    TTAccountForm* form = OpenWithAccounts(false);
    TypeStockOrder(form);
    form->PasswordConfirmed = true;
    struct TCase {
        const char* what;
        std::function<void()> set;
        std::string text;
        std::string caption;
    };
    const TCase cases[] = {
        {"no account pair", [&] { form->ComboBox1->SetTag(0); }, "ComboBox1->Tag NULL", "下單訊息(M) - 無法下單"},
        {"no entry chosen", [&] { form->ComboBox1->SetItemIndex(-1); }, form->LanguageText(30135),
         form->LanguageText(30173)},
        {"search open", [&] { form->Edit1->SetVisible(true); }, form->LanguageText(30720), form->LanguageText(30173)},
    };
    for (const TCase& c : cases) {
        TypeStockOrder(form);
        form->Edit1->SetVisible(false);
        c.set();
        MessageBoxRecorder boxes;
        form->BtnOrder->Click();
        ASSERT_EQ(1, boxes.Count()) << c.what;
        EXPECT_EQ(c.text, boxes.Last().text) << c.what;
        EXPECT_EQ(c.caption, boxes.Last().caption) << c.what;
        EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST) << c.what;
    }
    // A hidden button (the condition bar in its place) does nothing at all.
    TypeStockOrder(form);
    form->BtnOrder->SetVisible(false);
    MessageBoxRecorder boxes;
    form->BtnOrderClick(form->BtnOrder);
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(Orders().empty());
}

// After the link forgets the password the first press only asks for it; the second sends.
TEST_F(TradePadOrderButton, FirstPressAsksThePasswordSecondSends)
{
    TTAccountForm* form = OpenWithAccounts(false);
    TypeStockOrder(form);
    ::SendMessage(form->Handle(), WM_BOOKKEEPPASSWORD, 0, 0);
    ASSERT_FALSE(form->PasswordConfirmed);
    AnswerPassword("pw1");
    form->BtnOrder->Click();
    EXPECT_EQ(1, passwordDialogs_);
    EXPECT_TRUE(form->PasswordConfirmed);
    plat::test::PumpEvents();
    EXPECT_TRUE(Orders().empty()) << "the press that asked for the password sends nothing";

    form->BtnOrder->Click();
    ASSERT_TRUE(OrdersReach(1));
    EXPECT_EQ(1u, Orders().size());
    EXPECT_EQ("B", Orders()[0][17]);
    EXPECT_EQ(1, passwordDialogs_);
}

// The side cover is up and the stock panels preset no side: the question decides.
TEST_F(TradePadOrderButton, SideQuestionOnTheCoveredStockPanel)
{
    TTAccountForm* form = OpenWithAccounts(false);
    form->PasswordConfirmed = true;
    form->OrderSetup.UnselectBuySellOn = true;
    const auto cover = [&](std::int32_t side) {
        TypeStockOrder(form);
        form->PanelUnselectBuySell->SetVisible(true);
        form->FStockTab->Side = side;
    };

    // Side 1, OK: the sell button is pressed and the sell goes out.
    cover(1);
    {
        MessageBoxRecorder boxes(IDOK);
        form->BtnOrder->Click();
        ASSERT_GE(boxes.Count(), 1);
        const plat::MessageBoxInfo question = boxes.Shown().front();
        EXPECT_EQ(
            "因有設定「不預設證券下單買賣別」，\n按 \"確定\" 將執行「賣出」並繼續下單，\n按 \"取消\" 則執行「買進」並重"
            "新輸入下單欄位。",
            question.text);
        EXPECT_EQ(form->LanguageText(31170), question.caption);
        EXPECT_TRUE(question.flags & MB_OKCANCEL);
    }
    ASSERT_TRUE(OrdersReach(1));
    EXPECT_EQ("S", Orders()[0][17]);
    // The colour button took the cover away; once the order is sent the form lays it over the
    // side buttons again, so the next order asks its side too.
    EXPECT_TRUE(form->PanelUnselectBuySell->Visible());

    // Side 1, Cancel: the buy button is pressed instead and nothing goes.
    cover(1);
    {
        MessageBoxRecorder boxes(IDCANCEL);
        form->BtnOrder->Click();
        EXPECT_EQ(1, boxes.Count());
    }
    EXPECT_EQ(0, form->FStockTab->Side);
    plat::test::PumpEvents();
    EXPECT_EQ(1u, Orders().size());

    // Side 0: the buy text.
    cover(0);
    {
        MessageBoxRecorder boxes(IDCANCEL);
        form->BtnOrder->Click();
        ASSERT_EQ(1, boxes.Count());
        EXPECT_NE(std::string::npos, boxes.Last().text.find("將執行「買進」並繼續下單"));
    }
    EXPECT_EQ(1, form->FStockTab->Side) << "Cancel on buy turns to sell";

    // No side at all.
    cover(5);
    MessageBoxRecorder boxes;
    form->BtnOrder->Click();
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("請先選擇買賣別。", boxes.Last().text);
    EXPECT_EQ(form->LanguageText(31170), boxes.Last().caption);
    plat::test::PumpEvents();
    EXPECT_EQ(1u, Orders().size());
}

// The odd-lot notice shows once in the process, whichever window asks; with StkTradeMode 1 only
// for the intraday odd-lot session.
TEST_F(TradePadOrderButton, OddLotNoticeOncePerProcess)
{
    static TCodeRow sessions[] = {{"D", "盤後零股"}, {"L", "盤中零股"}};
    const auto oddLotTab = [&](TTAccountForm* form, int session) {
        form->PasswordConfirmed = true;
        form->OrderSetup.BitsConfirmOn = true;
        // The order stops at the confirmation ticket, which these tests have not: only the notice
        // counts.
        form->OrderSetup.ShowTicket = true;
        ShowPage(form, 6);
        form->ComboBox002->Clear();
        for (TCodeRow& row : sessions)
            form->ComboBox002->AddItem(row.Name, &row);
        form->ComboBox002->SetItemIndex(session);
    };
    const auto notices = [](const MessageBoxRecorder& boxes) {
        int n = 0;
        for (const plat::MessageBoxInfo& box : boxes.Shown())
            n += box.caption == "下單訊息(M) - 零股委託提示";
        return n;
    };
    const auto lastNotice = [](const MessageBoxRecorder& boxes) {
        plat::MessageBoxInfo found;
        for (const plat::MessageBoxInfo& box : boxes.Shown())
            if (box.caption == "下單訊息(M) - 零股委託提示")
                found = box;
        return found;
    };
    orderpanels::TStockTab::OddLotNoticeShown = false;
    Store("Property", "StkTradeMode", "1");
    TTAccountForm* first = OpenWithAccounts(false);
    MessageBoxRecorder boxes;
    oddLotTab(first, 0);
    first->BtnOrder->Click();
    EXPECT_EQ(0, notices(boxes)) << "after-hours session, mode 1";
    oddLotTab(first, 1);
    first->BtnOrder->Click();
    ASSERT_EQ(1, notices(boxes));
    EXPECT_NE(std::string::npos, lastNotice(boxes).text.find("0.1425％"));
    EXPECT_TRUE(lastNotice(boxes).flags & MB_TOPMOST);
    first->BtnOrder->Click();
    EXPECT_EQ(1, notices(boxes));

    // Another window of the process: not again, whatever its mode.
    Store("Property", "StkTradeMode", "0");
    TTAccountForm* second = OpenWithAccounts(false);
    oddLotTab(second, 0);
    second->BtnOrder->Click();
    EXPECT_EQ(1, notices(boxes));

    // A fresh process (the flag cleared): another mode shows notice B.
    orderpanels::TStockTab::OddLotNoticeShown = false;
    second->BtnOrder->Click();
    ASSERT_EQ(2, notices(boxes));
    EXPECT_EQ(0u, lastNotice(boxes).text.find("親愛的客戶您好：\r\r1.盤別說明："));
}

// Emerging odd lots of an "AU" symbol are refused and the symbol and price cleared; whole shares
// never are.
TEST_F(TradePadOrderButton, EmergingOddLotsOfAuSymbolsAreRefused)
{
    TTAccountForm* form = OpenWithAccounts(false);
    form->PasswordConfirmed = true;
    static TCodeRow kinds[] = {{"C", "整股"}, {"D", "零股"}};
    records::SymbolRecord symbol{};
    symbol.Key.exc = 1;
    symbol.Key.sexc = 4;
    records::PutField(symbol.Key.sno, "AU1234");
    const auto emerging = [&](int kind) {
        ShowPage(form, 1);
        form->cbbShare1->Clear();
        for (TCodeRow& row : kinds)
            form->cbbShare1->AddItem(row.Name, &row);
        form->cbbShare1->SetItemIndex(kind);
        form->cbbName1->SetText("AU1234");
        form->cbbName1->SetTag(reinterpret_cast<std::intptr_t>(&symbol));
        form->edtPrice1->SetText("12.5");
    };
    emerging(1);
    {
        MessageBoxRecorder boxes;
        form->BtnOrder->Click();
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(form->LanguageText(170), boxes.Last().text);
        EXPECT_EQ(form->LanguageText(31170), boxes.Last().caption);
    }
    EXPECT_EQ("", form->cbbName1->Text());
    EXPECT_EQ(0, form->cbbName1->Tag());
    EXPECT_EQ("", form->edtPrice1->Text());

    emerging(0);
    MessageBoxRecorder boxes;
    form->BtnOrder->Click();
    EXPECT_FALSE(boxes.Saw(form->LanguageText(170)));
    EXPECT_EQ("AU1234", form->cbbName1->Text());
}

// F1 and F7 as the host hands them over: the key record and the handled flag.
TEST_F(TradePadOrderButton, SideHotKeysPressTheActivePanelsSideThenTheOrderButton)
{
    TTAccountForm* form = OpenWithAccounts(false);
    padtest::EnablePanels(form);
    const auto press = [&](WORD vk, bool& handled, int& orderPresses) {
        TWMKey key;
        key.Msg = WM_KEYDOWN;
        key.CharCode = vk;
        handled = false;
        // The order button stops at its account gate: its box tells that it was pressed.
        form->ComboBox1->SetTag(0);
        MessageBoxRecorder boxes;
        form->FKeys->SideHotKey(&key, &handled);
        orderPresses = boxes.Count();
    };
    bool handled = false;
    int presses = 0;

    PickTab(form, 0);
    press(VK_F7, handled, presses);
    EXPECT_TRUE(handled);
    EXPECT_EQ(1, presses);
    EXPECT_EQ(1, form->FStockTab->Side);
    press(VK_F1, handled, presses);
    EXPECT_EQ(0, form->FStockTab->Side);

    // Futures panel A: its own buttons only.
    form->ComboBox1->SetItemIndex(EntryOf(form, "1111111"));
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    PickTab(form, 2);
    ASSERT_TRUE(form->PanelFutureA->Visible());
    press(VK_F7, handled, presses);
    EXPECT_TRUE(handled);
    EXPECT_EQ(1, presses);
    EXPECT_EQ(1, form->FFuturesTab->Side);
    press(VK_F1, handled, presses);
    EXPECT_EQ(0, form->FFuturesTab->Side);

    // Foreign futures: the sell radio button, then the order button.
    ShowPage(form, 4);
    press(VK_F7, handled, presses);
    EXPECT_TRUE(handled);
    EXPECT_EQ(1, presses);
    EXPECT_TRUE(form->RadioButton10->Checked());
    EXPECT_FALSE(form->RadioButton9->Checked());
    EXPECT_EQ(1, form->FForeignFuturesTab->Side);

    // Emerging: the side box turns to sell before the order button (the stock buttons would
    // leave it on buy).
    ShowPage(form, 1);
    static TCodeRow buy{"B", "買"}, sell{"S", "賣"};
    form->cbbBS1->Clear();
    form->cbbBS1->AddItem("買", &buy);
    form->cbbBS1->AddItem("賣", &sell);
    form->cbbBS1->SetItemIndex(0);
    press(VK_F7, handled, presses);
    EXPECT_TRUE(handled);
    EXPECT_EQ(1, form->cbbBS1->ItemIndex());
    EXPECT_EQ(1, form->FEmergingTab->Side);

    // Option panels: no key maps onto their four sides; the key goes on to the host.
    for (int page : {3, 5}) {
        ShowPage(form, page);
        for (bool simple : {true, false}) {
            form->PanelOption->SetVisible(page == 3 && simple);
            press(VK_F1, handled, presses);
            EXPECT_FALSE(handled) << page << simple;
            EXPECT_EQ(0, presses) << page << simple;
        }
    }
    // Other keys are the host's.
    ShowPage(form, 0);
    press(VK_F2, handled, presses);
    EXPECT_FALSE(handled);
    EXPECT_EQ(0, presses);
}

// F7 through the host's hot-key notice, which the form's saved state asked for: a sell of the
// typed stock reaches the server.
TEST_F(TradePadOrderButton, F7SendsASellOfTheTypedStock)
{
    TTAccountForm* form = OpenWithAccounts(false, WM_ORDERFORMCAPTION);
    const std::string state = "[TRADECONTENTS]\r\nHotKeyUse=use\r\n";
    TMemoryStream stream;
    stream.WriteBuffer(state.data(), static_cast<int>(state.size()));
    stream.SetPosition(0);
    form->ImportParam(&stream);
    ASSERT_NE(HotKey.Proc, nullptr) << "the form registered with the host";
    form->PasswordConfirmed = true;
    TypeStockOrder(form);
    TWMKey key;
    key.Msg = WM_KEYDOWN;
    key.CharCode = VK_F7;
    bool handled = false;
    HotKey.Proc(&key, &handled, HotKey.Data);
    EXPECT_TRUE(handled);
    ASSERT_TRUE(OrdersReach(1));
    EXPECT_EQ("S", Orders()[0][17]);
    EXPECT_EQ("2000", Orders()[0][14]);
}

// The account-combo entry that suits a tab or a symbol's category.
TEST_F(TradePadOrderButton, AccountChoiceByTabAndCategory)
{
    TTAccountForm* form = OpenWithAccounts(false);
    ASSERT_GE(EntryOf(form, "3333333"), 0);
    const auto pairOf = [&](const char* number) {
        return static_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(EntryOf(form, number)));
    };
    // The 'M' account is listed only as 'M': it is chosen on every tab, and for every category.
    for (int page = 0; page <= 6; ++page) {
        ShowPage(form, page);
        form->ComboBox1->SetItemIndex(0);
        EXPECT_EQ(EntryOf(form, "3333333"), form->FindAccountForActiveTab(pairOf("3333333"))) << page;
    }
    for (std::int16_t category : {1, 2, 12, 5})
        EXPECT_EQ(EntryOf(form, "3333333"), form->SelectAccountForCategory(pairOf("3333333"), category)) << category;
    // A stock account on the futures tab: the first entry that trades futures.
    ShowPage(form, 2);
    const int futures = form->FindAccountForActiveTab(pairOf("2222222"));
    const char type = static_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(futures))->AccountType;
    EXPECT_TRUE(type == 'F' || type == 'M') << type;
    // Another customer's account never answers a category.
    EXPECT_EQ(0, form->SelectAccountForCategory(pairOf("2222222"), 2));
    EXPECT_EQ(EntryOf(form, "2222222"), form->SelectAccountForCategory(pairOf("2222222"), 1));
    EXPECT_EQ(0, form->FindAccountForActiveTab(nullptr));
    EXPECT_EQ(0, form->SelectAccountForCategory(nullptr, 1));
}

class TradePadStockAndFuturesFixture : public TradePadOrderButtonFixture {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", ""), AccountIn('F', "1111111", "")};
    }
};
using TradePadStockAndFutures = TradePadStockAndFuturesFixture;

// The foreign options tab with no foreign account: a futures account when foreign markets are
// admitted, else the first entry.
TEST_F(TradePadStockAndFutures, ForeignOptionsTakeAFuturesAccountOnlyWhenAdmitted)
{
    for (const char* admit : {"1", "0"}) {
        Store("Property", "AdmitInt", admit);
        TTAccountForm* form = OpenWithAccounts(false);
        ShowPage(form, 5);
        const int futures = EntryOf(form, "1111111");
        ASSERT_GT(futures, 0) << "the stock account comes first";
        form->ComboBox1->SetItemIndex(futures);
        auto* pair = static_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(futures));
        EXPECT_EQ(admit[0] == '1' ? futures : 0, form->FindAccountForActiveTab(pair)) << admit;
    }
}

// The caption the hosted form announces: the account, then the symbol's name.
TEST_F(TradePadOrderButton, CaptionNoticeToTheHost)
{
    TTAccountForm* form = OpenWithAccounts(true, WM_ORDERFORMCAPTION);
    form->ComboBox1->SetItemIndex(EntryOf(form, "2222222"));
    if (form->ComboBox1->ItemIndex() < 0) {
        // The hosted form lists the accounts of its groups.
        ASSERT_GT(form->ComboBox1->ItemCount(), 0);
        form->ComboBox1->SetItemIndex(0);
    }
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    ShowPage(form, 0);
    Owner->Texts.clear();
    form->ComboBox004->SetTag(0);
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    ASSERT_EQ(1u, Owner->Texts.size());
    const std::string account = form->ComboBox1->Text();
    EXPECT_EQ(account + " : ", Owner->Texts.back()) << "the account part only without a symbol";

    records::SymbolRecord* symbol = OrderSymbol(1, "2330");
    ASSERT_NE(symbol, nullptr);
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    ASSERT_EQ(2u, Owner->Texts.size());
    EXPECT_EQ(account + " : 台積電", Owner->Texts.back());
    EXPECT_EQ(static_cast<int>(WM_ORDERFORMCAPTION), static_cast<int>(Owner->Messages.back()));

    // Not the active tab, or a reload repeating its tab: nothing.
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(2);
    form->FAccounts->AccountsReloading = true;
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    form->FAccounts->AccountsReloading = false;
    EXPECT_EQ(2u, Owner->Texts.size());
}

TEST_F(TradePadOrderButton, NoCaptionNoticeOutsideTheContainer)
{
    TTAccountForm* form = OpenWithAccounts(false, WM_ORDERFORMCAPTION);
    ShowPage(form, 0);
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    EXPECT_TRUE(Owner->Texts.empty());
}

// Option side buttons: 買進Call fills the buy default price only into an empty edit; a refresh
// without a sender on a fresh form starts on buy call.
TEST_F(TradePadOrderButton, OptionSideButtons)
{
    TTAccountForm* form = OpenWithAccounts(false);
    form->FOptionTab->Side = -1; // as created, before any panel set it
    form->ComboBox200->Clear();
    form->ComboBox200->SetItemIndex(form->ComboBox200->AddItem("TXO"));
    form->FOptionTab->SpeedButton16Click(nullptr);
    EXPECT_EQ(0, form->FOptionTab->Side);

    form->SpeedButton18->Click();
    EXPECT_EQ(2, form->FOptionTab->Side);
    form->SpeedButton16->Click();
    EXPECT_EQ(0, form->FOptionTab->Side);
    // Nothing without a product.
    form->ComboBox200->SetItemIndex(-1);
    form->SpeedButton19->Click();
    EXPECT_EQ(0, form->FOptionTab->Side);
}

// On the combination panel a side button paints the legs' colours: the leg panel takes its first
// leg's side, whatever colour it showed.
TEST_F(TradePadOrderButton, ASideButtonOnTheCombinationPanelPaintsItsLegs)
{
    TTAccountForm* form = OpenWithAccounts(false);
    ShowPage(form, 3);
    form->RadioButtonComplex->SetVisible(true);
    form->RadioButtonComplex->SetChecked(true);
    form->ComboBox200->Clear();
    form->ComboBox200->SetItemIndex(form->ComboBox200->AddItem("TXO"));
    // The side colours of the four-way sides: 0 buy, 2 sell.
    for (const auto& [side, fourWay] : {std::pair{"賣", 2}, std::pair{"買", 0}}) {
        SCOPED_TRACE(side);
        form->ComboBox511->SetItemIndex(form->ComboBox511->IndexOf(side));
        form->PanelComplex->SetColor(clGray);
        form->SpeedButton16->Click();
        EXPECT_EQ(form->FSideButtons->GetSideColor(fourWay, true), form->PanelComplex->Color());
    }
}

// With a quote for the chosen contract: the caption moves the form's registered quote to it, and
// 買進Call writes the buy default price (the last price) into an empty price edit only.
class TradePadQuotedFixture : public TradePadOrderButtonFixture {
protected:
    void PrepareRoot() override
    {
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefPrc]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefPrc]\nB=14\nS=18\n");
    }
    void SetUp() override
    {
        TradePadOrderButtonFixture::SetUp();
        findSymbol_ = pricelink::FindSymbol;
        activate_ = bookkeep::ActivateSymbol;
        findTick_ = brokerlink::FindTickBeat;
        std::memset(&quote_, 0, sizeof quote_);
        relation_.TickSize = &tick_;
        tick_.DecimalPoint = 2;
        Tick.DecimalPoint = 2;
        quote_.Relation = &relation_;
        quote_.LAST = 601.5;
        quote_.BID = 601;
        Quote = &quote_;
        pricelink::FindSymbol = [](const records::TSymbolKey*) { return Quote; };
        brokerlink::FindTickBeat = [](std::int16_t, std::int32_t, std::int32_t) { return &Tick; };
        // The registration as BookKeep keeps it: the slot takes the record.
        bookkeep::ActivateSymbol = [](records::TQuoteSymbolRecord** slot, records::TQuoteSymbolRecord* symbol,
                                      std::int32_t) {
            if (symbol)
                *slot = symbol;
            return true;
        };
    }
    void TearDown() override
    {
        if (Form)
            Form->CurrentQuoteSymbol = nullptr;
        pricelink::FindSymbol = findSymbol_;
        bookkeep::ActivateSymbol = activate_;
        brokerlink::FindTickBeat = findTick_;
        TradePadOrderButtonFixture::TearDown();
    }

    static inline records::TQuoteSymbolRecord* Quote = nullptr;
    static inline records::TTickBeatEntry Tick{};
    records::TQuoteSymbolRecord quote_;
    records::TSymbolRelation relation_{};
    records::TTickBeatEntry tick_{};
    decltype(pricelink::FindSymbol) findSymbol_ = nullptr;
    decltype(bookkeep::ActivateSymbol) activate_ = nullptr;
    decltype(brokerlink::FindTickBeat) findTick_ = nullptr;
};
using TradePadQuoted = TradePadQuotedFixture;

TEST_F(TradePadQuoted, CaptionMovesTheRegisteredQuote)
{
    TTAccountForm* form = OpenWithAccounts(true, WM_ORDERFORMCAPTION);
    ASSERT_GT(form->ComboBox1->ItemCount(), 0);
    ShowPage(form, 0);
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    form->CurrentQuoteSymbol = nullptr;
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    EXPECT_EQ(&quote_, form->CurrentQuoteSymbol);
    ASSERT_FALSE(Owner->Texts.empty());
    EXPECT_NE(std::string::npos, Owner->Texts.back().find("台積電")) << "the order symbol's name without a quote name";
    form->ComboBox004->SetTag(0);
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
    EXPECT_EQ(nullptr, form->CurrentQuoteSymbol) << "no symbol, no registered quote";
}

TEST_F(TradePadQuoted, BuyCallFillsTheDefaultPriceOnlyIntoAnEmptyEdit)
{
    TTAccountForm* form = OpenWithAccounts(false);
    ShowPage(form, 3);
    form->ComboBox200->Clear();
    form->ComboBox200->SetItemIndex(form->ComboBox200->AddItem("TXO"));
    form->ComboBox213->Clear();
    form->ComboBox213->SetItemIndex(form->ComboBox213->AddItem("18000"));
    form->ComboBox213->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    form->Edit202->SetText("");
    form->SpeedButton16->Click();
    EXPECT_EQ("601.50", form->Edit202->Text());
    form->Edit202->SetText("12");
    form->SpeedButton16->Click();
    EXPECT_EQ("12", form->Edit202->Text()) << "a typed price stays";
}

} // namespace

} // namespace orderbutton_test
