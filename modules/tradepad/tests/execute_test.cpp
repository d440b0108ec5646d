// The order road's own checks on a stand-alone order form: the ticket and account it needs, and
// which account type may trade on which product tab, with the language texts it shows.
#include "modules/tradepad/tests/padhost.h"

#include "platform/core/sysutils.h"

#include "common/orderform.h"
#include "common/records/orderrecords.h"
#include "common/tongueboxinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

class TradePadExecutionFixture : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                                 "CommonLib/TongueBox.so", "Language"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        language_ = std::make_unique<TTongueBoxInterface>(Root.Path() + "CommonLib");
    }
    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        language_.reset();
        PadHost::TearDown();
    }

    std::string Text(int number) { return Form ? Form->LanguageText(number) : std::string(); }

    std::unique_ptr<TTongueBoxInterface> language_;
};

using TradePadExecution = TradePadExecutionFixture;

TEST_F(TradePadExecution, RefusesWithoutTicketOrAccount)
{
    Open(false);
    plat::test::MessageBoxRecorder boxes;
    EXPECT_FALSE(Form->OrderExecute(nullptr, false));
    EXPECT_EQ("OrderExecute() - OrderForm is NULL.", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);

    TOrderForm ticket;
    Form->ComboBox1->SetTag(0);
    EXPECT_FALSE(Form->OrderExecute(&ticket, false));
    EXPECT_EQ("OrderExecute() - AcctPair is NULL.", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);
    EXPECT_TRUE((boxes.Last().flags & MB_TOPMOST) != 0);
    EXPECT_EQ(2, boxes.Count());
}

TEST_F(TradePadExecution, AccountTypesTradeOnTheirOwnTabs)
{
    Open(false);
    ASSERT_FALSE(Text(30138).empty()) << "the language texts are loaded";
    TTabSheetes* const tabs[] = {Form->TabSheet1, Form->TabSheet5, Form->TabSheet7, Form->TabSheet2,
                                 Form->TabSheet3, Form->TabSheet4, Form->TabSheet6};
    // Per account type, the tabs that pass in the order above, and the refusal's texts.
    struct TCase {
        char type;
        const char* passes;
        int text;
        int caption;
    };
    const TCase cases[] = {
        {'T', "1110000", 30137, 30170},
        {'F', "0001100", 30138, 30171},
        {'S', "0000011", 30133, 30170},
        {'M', "1111111", 0, 0},
    };
    records::AccountRecord account{};
    for (const TCase& c : cases) {
        account.AccountType = c.type;
        for (int i = 0; i < 7; ++i) {
            plat::test::MessageBoxRecorder boxes;
            const bool passes = c.passes[i] == '1';
            EXPECT_EQ(passes, Form->CheckOrderAccount02(tabs[i], &account)) << c.type << " tab " << i;
            if (passes) {
                EXPECT_EQ(0, boxes.Count());
            } else {
                ASSERT_EQ(1, boxes.Count());
                EXPECT_EQ(Text(c.text), boxes.Last().text);
                EXPECT_EQ(Text(c.caption), boxes.Last().caption);
            }
        }
    }

    plat::test::MessageBoxRecorder boxes;
    account.AccountType = 'X';
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, &account));
    EXPECT_EQ("CheckOrderAccount02() - OrderAcct->Type is out of definition.", boxes.Last().text);
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, nullptr));
    EXPECT_EQ("CheckOrderAccount02()- Account is NULL.", boxes.Last().text);
}

TEST_F(TradePadExecution, FuturesAccountsTradeForeignMarketsWhenAdmitted)
{
    Store("Property", "AdmitInt", "1");
    Open(false);
    records::AccountRecord account{};
    account.AccountType = 'F';
    plat::test::MessageBoxRecorder boxes;
    EXPECT_TRUE(Form->CheckOrderAccount02(Form->TabSheet4, &account));
    EXPECT_TRUE(Form->CheckOrderAccount02(Form->TabSheet6, &account));
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, &account));
    EXPECT_EQ(1, boxes.Count());
}

TEST_F(TradePadExecution, LanguageTextsAreFilledNeverFormatted)
{
    Open(false);
    // Text 147 asks for one field; a component name with fields of its own stays as it is.
    const std::string filled = TTAccountForm::FillText(Text(147), {FormatArg("%s%n%d")});
    EXPECT_EQ(0u, filled.find("%s%n%d"));
    EXPECT_NE(std::string::npos, filled.find("無法下單"));
}

} // namespace
