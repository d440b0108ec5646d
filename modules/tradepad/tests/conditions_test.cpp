// The conditional-order bar against the loopback order server: the bar's layout, the condition
// symbol typed and left, and the condition batches that BrokerLink sends for a conditional order
// and for an e-mail notice, as the server's parser reads them.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace conditions_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpUntil;

const char* const RiskNotice = "１．條件單的設定與觸價機制會受網路品質影響，不能保證條件下單絕無風險，請客戶於委\n"
                               "　　託前仔細評估可承擔之風險。\n\n"
                               "２．由於期交所採逐筆撮合且每筆交易揭示，故委託市價時成交價可能非所見之揭示價位。\n\n"
                               "３．每一條件設定僅於該交易日有效，收盤後若行情未達比價條件則該比價設定自動消失，\n"
                               "　　不會延續至下一個交易日。\n\n"
                               "４．條件下單設定時不會檢查保證金，但到價送單時仍會檢查保證金是否足夠，請客戶於設\n"
                               "　　定條件時自行做好保證金的控管。\n";

void SelectRow(TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && std::strcmp(row->Code, code) == 0) {
            combo->SetItemIndex(i);
            return;
        }
    }
    FAIL() << "no row " << code;
}

class TradePadConditionsFixture : public padtest::OrderPadHost {
protected:
    std::vector<int> MoreTexts() const override { return {30717, 30718, 168, 30207, 30173, 30135, 30097}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Named(Contract("TXFC4", "TXF", "202403", "20240320"), "台指03")}));
        ASSERT_NO_FATAL_FAILURE(
            Download(2, 5, {Named(Contract("TXFC4-D4", "TXS", "202403/04", "20240320"), "台指價差")}));
        Pairs option = Option("TXO17850C", "202403", "17850", "C");
        option[0].second = "TXO17850C4";
        ASSERT_NO_FATAL_FAILURE(Download(2, 3, {Named(option, "台選C")}));
        Store("Property", "ConditionEnabled", "1");
        Store("Property", "PacketOrderType", PacketOrderType());
    }

    virtual const char* PacketOrderType() const { return "2"; }

    static Pairs Named(Pairs contract, const char* name)
    {
        contract.emplace_back(53, plat::Utf8ToCp950(name));
        return contract;
    }

    // A hosted form with the log-in's account chosen, on the futures tab.
    TTAccountForm* OpenWithAccount()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->FAccounts->ReloadAccountLists();
        const auto entryOf = [form] {
            for (int i = 0; i < form->ComboBox1->ItemCount(); ++i) {
                const auto* pair = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(i));
                if (pair && records::FieldString(pair->AccountNo) == "1111111")
                    return i;
            }
            return -1;
        };
        // The account may be listed under another group than the first.
        for (int group = 0; entryOf() < 0 && group < form->ComboBox3->ItemCount(); ++group) {
            form->ComboBox3->SetItemIndex(group);
            form->FAccounts->ComboBox3Change(form->ComboBox3);
        }
        const int entry = entryOf();
        EXPECT_GE(entry, 0);
        form->ComboBox1->SetItemIndex(entry);
        form->FAccounts->ComboBox1Change(form->ComboBox1);
        form->PageControl1->SetActivePage(form->TabSheet2);
        return form;
    }

    static void Tick(TTAccountForm* form, bool on)
    {
        form->CheckBoxCond->SetChecked(on);
        form->FConditionBar->CheckBoxCondClick(form->CheckBoxCond);
    }

    static void TypeSymbol(TTAccountForm* form, const std::string& text)
    {
        form->ComboBox602->SetText(text);
        form->FConditionBar->ComboBox602Exit(form->ComboBox602);
    }

    // The bar filled: TXFC4 LAST >= 17850; the futures panel: buy one TXFC4 lot at 17800, ROD.
    void FillCondition(TTAccountForm* form)
    {
        Tick(form, true);
        TypeSymbol(form, "txfc4");
        form->ComboBox603->SetItemIndex(form->ComboBox603->IndexOf(">="));
        form->Edit601->SetText("17850");
        form->ComboBox102->SetText("TXFC4");
        form->FFuturesTab->ComboBox102Exit(form->ComboBox102);
        SelectRow(form->FutOpenCloseBox, "0");
        SelectRow(form->FutConditionBox, "ROD");
        form->FFuturesTab->Side = 0;
        form->FutQtyEdit->SetText("1");
        form->FutPriceEdit->SetText("17800");
    }

    // The condition messages (category 12) the server read, each as its tags and values.
    std::vector<std::map<int, std::string>> Conditions() const
    {
        std::vector<std::map<int, std::string>> out;
        for (const OrderServer::Inbound& in : server_.Received()) {
            if (in.body.rfind("1=12;", 0) != 0)
                continue;
            std::map<int, std::string> tags;
            for (const auto& [tag, value] : OrderServer::Split(in.body))
                tags.emplace(tag, value);
            tags[-1] = in.body;
            out.push_back(tags);
        }
        return out;
    }
    bool ConditionsReach(std::size_t count)
    {
        return PumpUntil([&] { return Conditions().size() >= count; });
    }
    // Lets anything in flight arrive before a test says that nothing was sent.
    void Settle()
    {
        server_.SendServerTime(20240115, 90000);
        PumpUntil([&] { return server_.CountContaining("1=8;2=8;") > 0; });
    }
};
using TradePadConditions = TradePadConditionsFixture;

TEST_F(TradePadConditions, TickingTheBoxShowsTheBarInPlaceOfTheOrderButton)
{
    TTAccountForm* form = OpenWithAccount();
    // The tab change offers the box on the futures tab.
    form->FTabPages->PageControl1Change(form->PageControl1);
    EXPECT_TRUE(form->CheckBoxCond->Visible());
    const int height = form->Height();
    const int orderLeft = form->BtnOrder->Left();
    Tick(form, true);
    EXPECT_TRUE(form->PanelCndOrder->Visible());
    EXPECT_TRUE(form->BtnCndOrder->Visible());
    EXPECT_FALSE(form->BtnOrder->Visible());
    EXPECT_EQ(form->BtnCndOrder->Left(), orderLeft);
    EXPECT_EQ(form->Height(), height + 28);
    // The bar starts afresh: touch price only, futures, the first comparison, yellow on black.
    EXPECT_EQ(form->ComboBox604->Text(), "觸價");
    EXPECT_FALSE(form->ComboBox604->Enabled());
    EXPECT_EQ(form->ComboBox601->Text(), "期貨");
    EXPECT_EQ(form->ComboBox603->ItemCount(), 4);
    EXPECT_EQ(form->ComboBox603->Text(), ">");
    EXPECT_EQ(form->ComboBox602->Tag(), 0);
    for (TWinControlOf<QComboBox>* combo : {static_cast<TWinControlOf<QComboBox>*>(form->ComboBox601),
                                            static_cast<TWinControlOf<QComboBox>*>(form->ComboBox602)}) {
        EXPECT_EQ(combo->palette().color(QPalette::Text), QColor(Qt::yellow));
    }
    TypeSymbol(form, "txfc4");
    form->Edit601->SetText("17850");
    form->show();
    ASSERT_TRUE(PumpUntil([&] { return form->PanelCndOrder->isVisible(); }));
    ASSERT_TRUE(
        form->PanelCndOrder->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-condition-bar.png"));
    // Ticked again: the form grows once.
    Tick(form, true);
    EXPECT_EQ(form->Height(), height + 28);
    Tick(form, false);
    EXPECT_FALSE(form->PanelCndOrder->Visible());
    EXPECT_FALSE(form->BtnCndOrder->Visible());
    EXPECT_TRUE(form->BtnOrder->Visible());
    EXPECT_EQ(form->Height(), height);
}

class TradePadConditionsWithoutBitFixture : public TradePadConditionsFixture {
protected:
    const char* PacketOrderType() const override { return "1"; }
};
using TradePadConditionsWithoutBit = TradePadConditionsWithoutBitFixture;

TEST_F(TradePadConditionsWithoutBit, TheBoxDoesNothing)
{
    TTAccountForm* form = OpenWithAccount();
    const int height = form->Height();
    Tick(form, true);
    EXPECT_FALSE(form->PanelCndOrder->Visible());
    EXPECT_FALSE(form->BtnCndOrder->Visible());
    EXPECT_TRUE(form->BtnOrder->Visible());
    EXPECT_EQ(form->Height(), height);
}

TEST_F(TradePadConditions, TypedSymbolsAreResolvedByTheirLength)
{
    TTAccountForm* form = OpenWithAccount();
    Tick(form, true);
    MessageBoxRecorder boxes(IDOK);
    struct Case {
        const char* typed;
        const char* code; // the symbol held afterwards
        const char* market;
        const char* shown;
    };
    const Case cases[] = {
        {"txfc4", "TXFC4", "期貨", "202403 台指03"},
        {"TXO17850C4", "TXO17850C4", "選擇權", "台選C"},
        {"txfc4-d4", "TXFC4-D4", "期貨", "202403/04 台指價差"},
        // Longer than an option code: ignored, the held symbol stays.
        {"TXO17850C44", "TXFC4-D4", "期貨", "TXO17850C44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeSymbol(form, c.typed);
        auto* held = reinterpret_cast<records::SymbolRecord*>(form->ComboBox602->Tag());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(records::FieldString(held->Key.sno), c.code);
        EXPECT_EQ(form->ComboBox601->Text(), c.market);
        EXPECT_EQ(form->ComboBox602->Text(), c.shown);
    }
    EXPECT_EQ(boxes.Count(), 0);
    // The history: most recent first; one symbol entered again moves to the top, once.
    TypeSymbol(form, "TXFC4");
    std::vector<std::string> history;
    for (int i = 0; i < form->ComboBox602->ItemCount(); ++i)
        history.push_back(form->ComboBox602->ItemText(i));
    EXPECT_EQ(history, (std::vector<std::string>{"202403 台指03", "202403/04 台指價差", "台選C"}));
    EXPECT_EQ(form->ComboBox602->ItemIndex(), 0);

    // The option's own display text (short enough to be looked up) keeps it without a message.
    TypeSymbol(form, "TXO17850C4");
    TypeSymbol(form, "台選C");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->ComboBox602->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXO17850C4")));

    // An unknown symbol asks; Cancel empties the text, OK keeps the text and the held symbol.
    boxes.AnswerNext({IDCANCEL});
    TypeSymbol(form, "ZZZ9");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T30182");
    EXPECT_EQ(boxes.Last().caption, "T30183");
    EXPECT_EQ(form->ComboBox602->Text(), "");
    TypeSymbol(form, "ZZZ9");
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(form->ComboBox602->Text(), "ZZZ9");
    EXPECT_EQ(form->ComboBox602->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXO17850C4")));
}

TEST_F(TradePadConditions, AConditionalOrderSendsItsConditionBatch)
{
    TTAccountForm* form = OpenWithAccount();
    FillCondition(form);
    MessageBoxRecorder boxes(IDOK);
    form->BtnCndOrder->Click();
    ASSERT_TRUE(ConditionsReach(4));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text, RiskNotice);
    EXPECT_EQ(boxes.Last().caption, "T30717");
    EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);
    const auto sent = Conditions();
    ASSERT_EQ(sent.size(), 4u);
    // 12-1 opens the batch for the account with the kind list of a conditional order.
    EXPECT_EQ(sent[0].at(2), "1");
    EXPECT_EQ(sent[0].at(4), "9A95");
    EXPECT_EQ(sent[0].at(5), "1111111");
    EXPECT_EQ(sent[0].at(48), "F");
    EXPECT_EQ(sent[0].at(213), "0:");
    // 12-2: the condition.
    EXPECT_EQ(sent[1].at(2), "2");
    EXPECT_EQ(sent[1].at(202), "*1#TXFC4*2#LAST");
    EXPECT_EQ(sent[1].at(203), ">=");
    EXPECT_EQ(sent[1].at(204), "*3#17850");
    // 12-3: the order waiting for it.
    EXPECT_EQ(sent[2].at(2), "3");
    EXPECT_EQ(sent[2].at(24), "C");
    EXPECT_NE(sent[2].at(-1).find("189=-1;94=HCND;"), std::string::npos) << sent[2].at(-1);
    EXPECT_EQ(sent[2].at(13), "TXFC4");
    // 12-9 closes the batch.
    EXPECT_EQ(sent[3].at(2), "9");
    EXPECT_EQ(sent[3].at(213), "0:");
    EXPECT_EQ(server_.NewOrders("TXFC4").size(), 1u) << "the order goes inside the condition only";
}

TEST_F(TradePadConditions, AnEmailNoticeSendsTheConditionAloneWithoutPasswordOrAccountCheck)
{
    TTAccountForm* form = OpenWithAccount();
    FillCondition(form);
    // A stock tab, on which the futures account could not order, and no password given.
    form->PageControl1->SetActivePage(form->TabSheet1);
    form->PasswordConfirmed = false;
    MessageBoxRecorder boxes(IDOK);
    form->SpeedButton602->Click();
    ASSERT_TRUE(ConditionsReach(3));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, "T30717");
    Settle();
    const auto sent = Conditions();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].at(2), "1");
    EXPECT_EQ(sent[0].at(213), "1:");
    EXPECT_EQ(sent[1].at(2), "2");
    EXPECT_EQ(sent[1].at(202), "*1#TXFC4*2#LAST");
    EXPECT_EQ(sent[2].at(2), "9");
    EXPECT_EQ(sent[2].at(213), "1:");
}

// Refusals before anything leaves: the risk notice cancelled, no resolved symbol, no price or
// one longer than its slot.
TEST_F(TradePadConditions, RefusalsSendNothing)
{
    TTAccountForm* form = OpenWithAccount();
    FillCondition(form);
    struct Case {
        const char* what;
        std::function<void()> set;
        int answer; // to the first box, 0 for the standing OK
        std::string text; // of the last box
    };
    const Case cases[] = {
        {"risk notice cancelled", [] {}, IDCANCEL, RiskNotice},
        {"no resolved symbol", [&] { form->ComboBox602->SetTag(0); }, 0, "T30182"},
        {"no price", [&] { form->Edit601->SetText(""); }, 0, "T30718"},
        {"price longer than its slot", [&] { form->Edit601->SetText("1234567890123456"); }, 0, "T30718"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillCondition(form);
        c.set();
        MessageBoxRecorder boxes(IDOK);
        if (c.answer)
            boxes.AnswerNext({c.answer});
        TOrderForm ticket;
        EXPECT_FALSE(form->FConditionBar->SendConditionOrder(1, &ticket));
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.text);
    }
    Settle();
    EXPECT_TRUE(Conditions().empty());
    // A price that fits goes whole.
    FillCondition(form);
    form->Edit601->SetText("123456789012345");
    MessageBoxRecorder boxes(IDOK);
    TOrderForm ticket;
    EXPECT_TRUE(form->FConditionBar->SendConditionOrder(1, &ticket));
    ASSERT_TRUE(ConditionsReach(4));
    EXPECT_EQ(Conditions()[1].at(204), "*3#123456789012345");
}

// The account's group leader may not order (authority 0x20): the form's own account check
// passes, BrokerLink refuses the order inside the open condition batch, which is closed all the
// same; the form says why and keeps the panel.
class TradePadRefusedConditionFixture : public TradePadConditionsFixture {
protected:
    void LogIn() override
    {
        OrderServer::Account leader = AccountOf('F', "7777777", 0x20);
        OrderServer::Account own = AccountOf('F', "1111111");
        own.groupId = "G2";
        own.leaderBranch = "9A95";
        own.leaderAccount = "7777777";
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw1", {leader, own}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    }
};
using TradePadRefusedCondition = TradePadRefusedConditionFixture;

TEST_F(TradePadRefusedCondition, TheBatchIsClosedAndTheRefusalShown)
{
    TTAccountForm* form = OpenWithAccount();
    form->OrderSetup.ClearAfterOrderOn = true;
    FillCondition(form);
    MessageBoxRecorder boxes(IDOK);
    TOrderForm ticket;
    EXPECT_FALSE(form->FConditionBar->SendConditionOrder(1, &ticket));
    ASSERT_TRUE(ConditionsReach(3));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, "T30097");
    EXPECT_EQ(boxes.Last().caption, "T30173");
    Settle();
    const auto sent = Conditions();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].at(2), "1");
    EXPECT_EQ(sent[1].at(2), "2");
    EXPECT_EQ(sent[2].at(2), "9");
    // Nothing cleared: the user can see what was refused.
    EXPECT_EQ(form->FutQtyEdit->Text(), "1");
    EXPECT_EQ(form->FutPriceEdit->Text(), "17800");
    EXPECT_EQ(form->Edit601->Text(), "17850");
    // The link's batch is closed: the next condition opens one.
    boxes.Clear();
    EXPECT_FALSE(form->FConditionBar->SendConditionOrder(1, &ticket));
    ASSERT_TRUE(ConditionsReach(6));
    EXPECT_EQ(boxes.Last().text, "T30097");
}

TEST_F(TradePadConditions, TheConditionButtonsGates)
{
    TTAccountForm* form = OpenWithAccount();
    FillCondition(form);
    // No account chosen: its text, focus on the account combo.
    form->ComboBox1->SetItemIndex(-1);
    {
        MessageBoxRecorder boxes(IDOK);
        form->BtnCndOrder->Click();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30135");
        EXPECT_EQ(boxes.Last().caption, "T31170");
    }
    form->ComboBox1->SetItemIndex(form->ComboBox1->ItemCount() - 1);
    // The password not yet confirmed: the dialog only, closed unanswered.
    form->PasswordConfirmed = false;
    int dialogs = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QString::fromUtf8("下單訊息 - 密碼確認")) {
                ++dialogs;
                window->close();
            }
    });
    poll.start(10);
    {
        MessageBoxRecorder boxes(IDOK);
        form->BtnCndOrder->Click();
        EXPECT_EQ(boxes.Count(), 0);
    }
    poll.stop();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(form->PasswordConfirmed);
    Settle();
    EXPECT_TRUE(Conditions().empty());
}

} // namespace

} // namespace conditions_test
