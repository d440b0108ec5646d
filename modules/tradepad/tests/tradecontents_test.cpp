// The order form's saved state with real symbols, against the loopback order and quote servers:
// each tab's [TRADECONTENTS] text put back into the controls once the account lists load and
// written again as it was (the golden text per tab, read back by Python's configparser), the
// exchange-16 symbol written without the quote code's leading "2" and found again by it, an
// expired contract that stops the restore after the account, the combination's legs restored and
// its caption reaching the hosting owner; what the user chose kept through a dropped link, a
// principal's account until the principal has logged in again.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/tests/accounthost.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "testsupport/pythonini.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"

#include <QtGui/QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tradecontents_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

std::string Export(TTAccountForm* form)
{
    TMemoryStream stream;
    form->ExportParam(&stream);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void Import(TTAccountForm* form, const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
    form->ImportParam(&stream);
}

// The order form hosted by a recording owner, over both loopback servers: the futures account
// 1111111 and the stock account 2222222 of one log-in; the quote server lists 2330, TXFH4, the
// option legs and the exchange-16 contract under its quote code "2CLH4".
class TradePadTradeContents : public padtest::OrderPadHost, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        Download(2, 3,
                 {Option("TXO18000C4", "202403", "18000", "C"), Option("TXO18100C4", "202403", "18100", "C"),
                  Option("TXO18000O4", "202403", "18000", "P"), Option("TXO18100O4", "202403", "18100", "P")});
        // A contract past its last trade day (the futures market trades 20240115).
        Download(2, 2,
                 {Contract("TXFH4", "TXF", "202403", "20240320"), Contract("TXFA4", "TXF", "202401", "20240110")});
        // The foreign futures: CME with 小S&P, its methods 新倉 and 自動 and its order types.
        const auto ref = [](const char* field, const char* code, const char* name) {
            return Pairs{{131, field}, {132, code}, {53, plat::Utf8ToCp950(name)}, {67, "1"}, {90, "1"}};
        };
        const auto category = [](const char* sub, const char* code, const char* name, const char* classText,
                                 const char* orderTypes, const char* trustTypes) {
            return Pairs{{126, "7"},       {127, sub},        {51, "16"},
                         {52, "-1"},       {109, code},       {53, plat::Utf8ToCp950(name)},
                         {197, classText}, {128, orderTypes}, {129, trustTypes},
                         {67, "1"},        {90, "1"}};
        };
        ASSERT_NO_FATAL_FAILURE(PushList(2, 26,
                                         {ref("11", "1", "新倉"), ref("11", "9", "自動"),
                                          ref("101", "ROD", "ROD 當日有效"), ref("101", "MIT", "MIT 觸價轉市價")}));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 25,
                                         {category("-1", "CME", "CME", "NAT-FUT", "", ""),
                                          category("1", "ES", "小S&P", "", "1|9", "ROD:mkt=Y|MIT:mkt=N:stp=Y")}));
        ASSERT_NO_FATAL_FAILURE(Download(16, -1, {Contract("ESH4", "ES", "202403", "20240315")}));
        quoteServer_.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), quoteServer_));
        std::string frames;
        const auto symbol = [&frames](int exchange, int sub, const std::string& code, const std::string& name,
                                      const std::string& more = std::string()) {
            frames +=
                QuoteServer::TextFrame(static_cast<std::uint8_t>(exchange), "0", 9, 16,
                                       "cnt=1,exc=" + std::to_string(exchange) + ",sexc=" + std::to_string(sub) +
                                           ",sno=" + code + ",flag=1,name=" + plat::Utf8ToCp950(name) + "," + more);
        };
        const auto end = [&frames](int exchange) {
            frames += QuoteServer::TextFrame(static_cast<std::uint8_t>(exchange), "0", 9, 16,
                                             "cnt=-1,exc=" + std::to_string(exchange) + ",xtime=20240115080000,");
        };
        symbol(1, 0, "2330", "台積電");
        end(1);
        symbol(2, 2, "TXFH4", "台指03");
        symbol(2, 3, "TXO18000C4", "台指選C18000", "setm=202403,eprc=18000,poc=C,");
        symbol(2, 3, "TXO18100C4", "台指選C18100", "setm=202403,eprc=18100,poc=C,");
        end(2);
        symbol(16, 2, "2CLH4", "輕原油03");
        symbol(16, 2, "2ESH4", "小S&P03");
        end(16);
        ASSERT_TRUE(quoteServer_.Send(frames));
        ASSERT_TRUE(PumpUntil([] { return Quote(1, "2330") && Quote(2, "TXFH4") && Quote(16, "2CLH4"); }));
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        if (owner_)
            owner_->Free();
        owner_ = nullptr;
        CloseQuoteLink();
        OrderPadHost::TearDown();
    }

    void LogIn() override
    {
        server_.AcceptLogin(
            {'F', "9A95", "1111111", "", "pw1", {AccountOf('F', "1111111"), AccountOf('T', "2222222")}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    }

    // The strategy names of the complex panel, as the language file holds them.
    std::string MoreTextLines() const override
    {
        return "3063=一般單式\n3741=價格價差\n3696=時間價差\n3697=跨式組合\n3479=勒式組合\n3474=逆轉轉換\n"
               "32428=一般\n33601=買權多頭價差\n33938=賣權多頭價差\n33602=買權空頭價差\n33939=賣權空頭價差\n"
               "33318=買進跨式\n33317=賣出跨式\n";
    }

    void BeforeOrderLink() override
    {
        // A default lot for the stock sessions only: the other tabs take the saved count.
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefLot]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nC=2\n");
    }

    // A new hosted form in a frame window (its owner's name holds "Vantoro"), the account lists
    // loaded.
    TTAccountForm* OpenHosted()
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        if (!owner_) {
            owner_ = new padtest::TRecordingOwner(WM_ORDERFORMCAPTION);
            owner_->SetName("Vantoro");
        }
        ChildStatus = 4;
        Form = CreateForm<TTAccountForm>(owner_);
        padtest::EnablePanels(Form);
        return Form;
    }

    // The entry of the account list whose text holds the number.
    static std::string AccountText(TTAccountForm* form, const char* number)
    {
        for (int i = 0; i < form->ComboBox1->ItemCount(); ++i)
            if (form->ComboBox1->ItemText(i).find(number) != std::string::npos)
                return form->ComboBox1->ItemText(i);
        return std::string();
    }

    static records::TQuoteSymbolRecord* Quote(std::uint16_t exchange, const char* code)
    {
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::PutField(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    QuoteServer quoteServer_;
    padtest::TRecordingOwner* owner_ = nullptr;
};

// Each tab's text comes back into the controls and is written again as it was; configparser
// reads every file back to the same keys and values.
TEST_F(TradePadTradeContents, EachTabsSavedTextComesBackAndIsWrittenAgainAsItWas)
{
    TTAccountForm* probe = OpenHosted();
    probe->FAccounts->ReloadAccountLists();
    const std::string futures = AccountText(probe, "1111111");
    const std::string stock = AccountText(probe, "2222222");
    ASSERT_FALSE(futures.empty());
    ASSERT_FALSE(stock.empty());

    struct TCase {
        const char* Name;
        std::string Account;
        const char* PanelShowMode;
        const char* Setting; // a setting of the order configuration turned on (the tabs it shows)
        std::string Text; // after "[TRADECONTENTS]" CR LF
        std::uint16_t QuoteExchange = 0; // the quote the restore makes current, none without
        const char* QuoteCode = nullptr;
    };
    const std::string hot = "HotKeyUse=notwork";
    const TCase cases[] = {
        {"stock", stock, "0", nullptr,
         "ActivePageIndex=0\r\nAccount=" + stock +
             "\r\nBSTYPE=1\r\nStkTradeType=C\r\nStkOpenCloseV1=0\r\nCount=2\r\nPrice=580\r\n"
             "Symbol=2330\r\nMExch=1\r\nSExch=0\r\n" +
             hot,
         1, "2330"},
        {"futuresA", futures, "0", nullptr,
         "ActivePageIndex=2\r\nAccount=" + futures +
             "\r\nBSTYPE=1\r\nFutCombineOrd= \r\nOrdType=9\r\nFutOrdCondition=R\r\nCount=3\r\nPrice=17000\r\n"
             "Symbol=TXFH4\r\nMExch=2\r\nSExch=2\r\n" +
             hot,
         2, "TXFH4"},
        {"futuresB", futures, "1", nullptr,
         "ActivePageIndex=2\r\nAccount=" + futures +
             "\r\nBSTYPE=0\r\nFutCombineOrd= \r\nOrdType=9\r\nFutOrdCondition=R\r\nCount=4\r\nPrice=16900\r\n"
             "Symbol=TXFH4\r\nMExch=2\r\nSExch=2\r\n" +
             hot,
         2, "TXFH4"},
        {"options", futures, "0", nullptr,
         "ActivePageIndex=3\r\nAccount=" + futures +
             "\r\nOptionType=0\r\nBSTYPE=2\r\nOptOpenClose=9\r\nFordt=R\r\nCount=5\r\nPrice=120\r\n"
             "Symbol=TXO18000C4\r\nMExch=2\r\nSExch=3\r\n" +
             hot,
         2, "TXO18000C4"},
        // A price spread: its type with the strategy's number, both legs, and no key-hook line.
        {"complex", futures, "0", nullptr,
         "ActivePageIndex=3\r\nAccount=" + futures +
             "\r\nOptionType=1\r\nRegulator=0\r\nOptCombineOrd=1\r\nOptionStrategy=7\r\nFordt=I\r\n"
             "OptOpenClose=9\r\nBSTYPE=0\r\nBSTYPE2=1\r\nCount=6\r\nPrice=30\r\n"
             "Symbol=TXO18000C4\r\nMExch=2\r\nSExch=3\r\nSymbol2=TXO18100C4",
         2, "TXO18000C4"},
        // The foreign futures contract is written with its quote's code less the leading "2".
        {"foreign", futures, "0", "AdmitInt",
         "ActivePageIndex=4\r\nAccount=" + futures +
             "\r\nBSTYPE=1\r\nOrdType=9\r\nFordt=R\r\nTouchPriceType=-1\r\nCount=2\r\nPrice=4800\r\n"
             "DenominatorPrice=0\r\nTouchPrice=\r\nTouchPriceDenominator=0\r\nSymbol=ESH4\r\nMExch=16\r\nSExch=2\r\n" +
             hot,
         16, "2ESH4"},
        // The emerging tab writes no lines of its own; the exchange-16 quote made current by the
        // restore is written without its code's leading "2".
        {"emerging", stock, "0", "NTCMode",
         "ActivePageIndex=1\r\nAccount=" + stock + "\r\nSymbol=CLH4\r\nMExch=16\r\nSExch=2\r\n" + hot, 16, "2CLH4"},
        // The foreign options tab forgets its symbol on reading.
        {"foreignoptions", futures, "0", "AdmitInt",
         "ActivePageIndex=5\r\nAccount=" + futures + "\r\nSymbol=\r\nMExch=1\r\nSExch=0\r\n" + hot},
    };
    std::vector<std::string> read;
    std::vector<std::string> expected;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Store("VenderProperty", "FutPanelShowMode", c.PanelShowMode);
        for (const char* setting : {"NTCMode", "AdmitInt"})
            Store("Property", setting, c.Setting && std::string(c.Setting) == setting ? "1" : "0");
        TTAccountForm* form = OpenHosted();
        const std::string text = "[TRADECONTENTS]\r\n" + c.Text;
        Import(form, text);
        EXPECT_EQ(form->ComboBox1->Text(), c.Account);
        // An exchange-16 code is looked up among the quotes with its leading "2".
        EXPECT_EQ(form->CurrentQuoteSymbol, c.QuoteCode ? Quote(c.QuoteExchange, c.QuoteCode) : nullptr);
        EXPECT_EQ(Export(form), text);

        const std::string file = std::string("tradecontents-") + c.Name + ".ini";
        std::ofstream(Root.Path() + file, std::ios::binary) << text;
        plat::test::PythonIni ini(Root.Path() + file);
        EXPECT_EQ(ini.Error(), "");
        for (const auto& [key, value] : ini.ItemsOf("TRADECONTENTS"))
            read.push_back(file + "|" + key + "=" + value);
        for (std::size_t at = 0; at < c.Text.size();) {
            std::size_t end = c.Text.find("\r\n", at);
            if (end == std::string::npos)
                end = c.Text.size();
            const std::string line = c.Text.substr(at, end - at);
            const std::size_t eq = line.find('=');
            std::string value = line.substr(eq + 1);
            // configparser trims the blanks around a value.
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            expected.push_back(file + "|" + line.substr(0, eq) + "=" + value);
            at = end + 2;
        }
    }
    EXPECT_EQ(read, expected);
}

// The combination set by the user: a price spread of 台指選 on 202403, legs 18000 and 18100. Its
// caption (type\leg 1\leg 2) reaches the hosting owner through the caption message; its text
// names both legs and no key-hook line, and a new form restores the legs, month and strikes from
// it and writes the same text again.
TEST_F(TradePadTradeContents, TheCombinationsLegsComeBackAndItsCaptionReachesTheOwner)
{
    Store("VenderProperty", "FutPanelShowMode", "0");
    TTAccountForm* form = OpenHosted();
    form->FAccounts->ReloadAccountLists();
    const std::string account = AccountText(form, "1111111");
    form->ComboBox1->SetItemIndex(form->ComboBox1->IndexOf(account));
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    form->PageControl1->SetActivePage(form->TabSheet3);
    form->FTabPages->PageControl1Change(form->PageControl1);
    form->RadioButtonComplex->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    form->ComboBox501->SetItemIndex(form->ComboBox501->IndexOf("價格價差"));
    form->FOptionTab->FComplexOptionPanel->KindChanged(form->ComboBox501);
    ASSERT_EQ(form->ComboBox513->Text(), "18000");
    ASSERT_EQ(form->ComboBox523->Text(), "18100");
    form->Edit501->SetText("6");
    form->Edit502->SetText("30");

    owner_->Texts.clear();
    form->FSideButtons->OwnerCaption.NotifyOwnerCaption(3);
    ASSERT_FALSE(owner_->Texts.empty());
    EXPECT_EQ(owner_->Texts.back(), account + " : 價格價差\\台指選C18000\\台指選C18100");

    const std::string text = Export(form);
    EXPECT_EQ(text.find("HotKeyUse"), std::string::npos);

    TTAccountForm* next = OpenHosted();
    Import(next, text);
    EXPECT_EQ(next->ActivePageNumber(), 3);
    EXPECT_TRUE(next->RadioButtonComplex->Checked());
    EXPECT_EQ(next->ComboBox500->Text(), "台指選");
    EXPECT_EQ(next->ComboBox501->Text(), "價格價差");
    EXPECT_EQ(next->ComboBox512->Text(), "202403");
    EXPECT_EQ(next->ComboBox513->Text(), "18000");
    EXPECT_EQ(next->ComboBox523->Text(), "18100");
    EXPECT_EQ(next->Edit501->Text(), "6");
    EXPECT_EQ(next->Edit502->Text(), "30");
    EXPECT_EQ(Export(next), text);
    // The picture of the restored panel goes beside the test programs.
    next->resize(1000, next->height());
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string picture =
        (std::filesystem::path(libs ? libs : "libs").parent_path() / "tradepad-complex-restored.png").string();
    EXPECT_TRUE(next->grab().save(QString::fromStdString(picture))) << picture;
}

// A contract past its last trade day stops the restore once the account is chosen: the tab, the
// side and the prices stay as they were.
TEST_F(TradePadTradeContents, AnExpiredContractStopsTheRestoreAfterTheAccount)
{
    Store("VenderProperty", "FutPanelShowMode", "0");
    TTAccountForm* form = OpenHosted();
    form->FAccounts->ReloadAccountLists();
    const std::string futures = AccountText(form, "1111111");
    form->PageControl1->SetActivePage(form->TabSheet3);
    form->FTabPages->PageControl1Change(form->PageControl1);
    form->EnsureBookKeep();
    ASSERT_TRUE(form->BookKeepLink->IsOrderExpired(OrderSymbol(2, "TXFA4")));
    const int sideBefore = form->FFuturesTab->Side;
    form->FutPriceEdit->SetText("");
    Import(form,
           "[TRADECONTENTS]\r\nActivePageIndex=2\r\nAccount=" + futures +
               "\r\nBSTYPE=1\r\nFutCombineOrd= \r\nOrdType=9\r\nFutOrdCondition=R\r\nCount=3\r\n"
               "Price=17000\r\nSymbol=TXFA4\r\nMExch=2\r\nSExch=2\r\nHotKeyUse=notwork");
    form->FAccounts->ReloadAccountLists();
    EXPECT_EQ(form->ComboBox1->Text(), futures);
    EXPECT_EQ(form->ActivePageNumber(), 3);
    EXPECT_EQ(form->FFuturesTab->Side, sideBefore);
    EXPECT_EQ(form->FutPriceEdit->Text(), "");
    EXPECT_NE(form->FutQtyEdit->Text(), "3");
    // Used once: the next reload restores nothing.
    EXPECT_EQ(form->PendingState.PageIndex, -1);
}

// The saved state is used once: after the order link drops and the user logs in again, the form
// keeps the side and the price the user chose since the restore.
TEST_F(TradePadTradeContents, ALogInAgainAfterADroppedLinkKeepsWhatTheUserEntered)
{
    TTAccountForm* probe = OpenHosted();
    probe->FAccounts->ReloadAccountLists();
    const std::string stock = AccountText(probe, "2222222");
    TTAccountForm* form = OpenHosted();
    Import(form,
           "[TRADECONTENTS]\r\nActivePageIndex=0\r\nAccount=" + stock +
               "\r\nBSTYPE=1\r\nStkTradeType=C\r\nStkOpenCloseV1=0\r\nCount=2\r\nPrice=580\r\n"
               "Symbol=2330\r\nMExch=1\r\nSExch=0\r\nHotKeyUse=notwork");
    ASSERT_EQ(form->FStockTab->Side, 1);
    ASSERT_EQ(form->Edit002->Text(), "580");
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton3);
    form->Edit002->SetText("590");
    form->Edit001->SetText("3");
    const std::string count = form->Edit001->Text();
    const int side = form->FStockTab->Side;
    const std::string unit = form->LabelTradeUnit->Caption();
    ASSERT_NE(unit.find_first_of("0123456789"), std::string::npos) << unit;

    // The link drops: the form lets go of its accounts.
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine() && form->ComboBox1->ItemCount() == 0; }));
    // Connected and logged in again: the accounts come back, the entries stay.
    const int announced = Count(NoticeKind(1001, 1), 0);
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > announced && server_.ClientConnected(); }));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBox1->ItemCount() > 0; }));
    // The stock account stays chosen (not the log-in's own futures one), on its tab, with the
    // side, the count and the price as typed and the symbol's trade unit shown again.
    EXPECT_EQ(form->ComboBox1->Text(), stock);
    EXPECT_EQ(form->ActivePageNumber(), 0);
    EXPECT_EQ(form->FStockTab->Side, side);
    EXPECT_EQ(form->Edit001->Text(), count);
    EXPECT_EQ(form->Edit002->Text(), "590");
    EXPECT_NE(form->ComboBox004->Tag(), 0);
    EXPECT_EQ(form->LabelTradeUnit->Caption(), unit);
    EXPECT_EQ(form->PendingState.PageIndex, -1);
}

// A reconnect after which the principal (stock account 3333333) logs in again after the user.
struct PrincipalReturn {
    const char* name;
    int drops; // the link drops this often before the principal logs in again
    bool pickByHand; // the user picks the own stock account after the last drop
};

void PrintTo(const PrincipalReturn& c, std::ostream* out)
{
    *out << c.name;
}

class TradePadPrincipalReturn : public TradePadTradeContents, public ::testing::WithParamInterface<PrincipalReturn> {
protected:
    void LogInPrincipal(TTAccountForm* form)
    {
        server_.AcceptLogin({'T', "9A95", "3333333", "", "pw3", {AccountOf('T', "3333333")}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "3333333");
        std::strcpy(login.Password, "pw3");
        login.LoginKind = 'T';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return !AccountText(form, "3333333").empty(); }));
    }

    static void UserPicks(TTAccountForm* form, const std::string& text)
    {
        const int index = form->ComboBox1->IndexOf(text);
        ASSERT_GE(index, 0) << text;
        form->ComboBox1->SetItemIndex(index);
        Q_EMIT form->ComboBox1->activated(index);
    }
};

// After a reconnect the principal logs in after the user's own list has come: the principal's
// account chosen before the drop is chosen again once it is listed (only the account and its tab:
// what the user typed since stays), also after a second drop before it came; a hand pick after
// the drop replaces it.
TEST_P(TradePadPrincipalReturn, ThePrincipalsAccountComesBackWhenItIsListedAgain)
{
    const PrincipalReturn& c = GetParam();
    TTAccountForm* form = OpenHosted();
    form->FAccounts->ReloadAccountLists();
    ASSERT_NO_FATAL_FAILURE(LogInPrincipal(form));
    const std::string principal = AccountText(form, "3333333");
    ASSERT_NO_FATAL_FAILURE(UserPicks(form, principal));
    ASSERT_EQ(form->ComboBox1->Text(), principal);
    const int page = form->ActivePageNumber();
    form->FutPriceEdit->SetText("17000");

    for (int drop = 0; drop < c.drops; ++drop) {
        server_.Drop();
        ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine() && form->ComboBox1->ItemCount() == 0; }));
        const int announced = Count(NoticeKind(1001, 1), 0);
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > announced && server_.ClientConnected(); }));
        // The user's own accounts come first, without the principal's.
        const int lists = Count(NoticeKind(9, 1), -1);
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > lists && form->ComboBox1->ItemCount() > 0; }));
        ASSERT_EQ(AccountText(form, "3333333"), "");
    }
    const std::string fallback = form->ComboBox1->Text();
    ASSERT_NE(form->ActivePageNumber(), page) << fallback;
    const std::string stock = AccountText(form, "2222222");
    if (c.pickByHand) {
        ASSERT_NO_FATAL_FAILURE(UserPicks(form, stock));
    }
    // Typed on the tab the list end chose.
    form->FutPriceEdit->SetText("17100");

    ASSERT_NO_FATAL_FAILURE(LogInPrincipal(form));
    if (c.pickByHand) {
        EXPECT_EQ(form->ComboBox1->Text(), stock);
    } else {
        EXPECT_EQ(form->ComboBox1->Text(), principal) << "instead of " << fallback;
        EXPECT_EQ(form->ActivePageNumber(), page);
        EXPECT_EQ(form->FutPriceEdit->Text(), "17100");
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, TradePadPrincipalReturn,
                         ::testing::Values(PrincipalReturn{"OneDrop", 1, false}, PrincipalReturn{"TwoDrops", 2, false},
                                           PrincipalReturn{"AHandPick", 1, true}),
                         [](const ::testing::TestParamInfo<PrincipalReturn>& info) { return info.param.name; });

} // namespace

} // namespace tradecontents_test
