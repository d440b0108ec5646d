// Product, month and strike lists over reference data the real order link received from the
// loopback test order server after a log-in: BrokerLink bound from the application root as the modules bind it,
// and BookKeep's own month texts through the form's binding.
#include "testsupport/orderlinkfixture.h"
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderproductlists.h"

#include "common/bindings/bookkeepinterface.h"
#include "platform/ui/combobox.h"
#include "modules/tradepad/shared/optiontab.h"

#include <string>
#include <vector>

namespace accountreference_test {

namespace {

using plat::test::PumpUntil;

class TradePadReference : public padtest::PadHost, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        ASSERT_TRUE(brokerlink::OnLine && brokerlink::OnLine());
        // Logged in by account, as a user is when the reference data arrives.
        ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));

        // The exchange's trade date for futures (market kind 7) and options (8).
        PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushList(2, 4,
                 {Product("2", "2", "TXF", "台指"), Product("2", "5", "TXF", "台指價差"),
                  Product("2", "3", "TXO", "台指選"), Product("2", "3", "TEO", "電子選")});
        // Futures of the day session, one expired before the trade date and one of another
        // commodity; a night-session contract of the same commodity on market 12.
        Download(
            2, 2,
            {Contract("TXF202402", "TXF", "202402", "20240221"), Contract("TXF202401", "TXF", "202401", "20240110"),
             Contract("TXF202403", "TXF", "202403", "20240320"), Contract("MXF202403", "MXF", "202403", "20240320")});
        Download(12, 2, {Contract("TXF202405N", "TXF", "202405", "20240515")});
        // A calendar spread carries both months.
        Download(2, 5, {Contract("TXF02/03", "TXF", "202402-202403", "20240221")});
        // Options: the monthly contracts, a weekly one and an expired month.
        Download(2, 3,
                 {Option("TXO10000C4", "202403", "10000", "C"), Option("TXO09500C4", "202403", "9500", "C"),
                  Option("TXO10050O4", "202403", "10050", "P"), Option("TXO09900O4", "202403", "9900", "P"),
                  Option("TX110000C4", "202403W1", "10000", "C"), Contract("TXO09800A4", "TXO", "202401", "20240110")});
    }

    void TearDown() override
    {
        // The form lets go of BookKeep before the order link stops.
        if (Form)
            Form->Free();
        Form = nullptr;
        CloseOrderLink();
        PadHost::TearDown();
    }

    static std::vector<std::string> Items(const TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->ItemCount(); ++i)
            items.push_back(combo->ItemText(i));
        return items;
    }
};

TEST_F(TradePadReference, FuturesMonthsLeaveOutExpiredContractsAndTakeNightOnesOnlyWhenNightTradeIsHidden)
{
    for (const bool night : {true, false}) {
        SCOPED_TRACE(night);
        Store("Property", "ShowNightTrade", night ? "1" : "0");
        TTAccountForm* form = Open(true);
        // The form's own BookKeep gives the month texts.
        ASSERT_NE(form->BookKeepLink, nullptr);
        ASSERT_NE(bookkeep::TransMonth_F, nullptr);
        records::ProductRecord* product = FindProduct("TXF", 2);
        ASSERT_NE(product, nullptr);
        form->FProductLists->FillContractMonths(product, form->ComboBox103, true);
        EXPECT_EQ(Items(form->ComboBox103),
                  night ? (std::vector<std::string>{"202402", "202403"})
                        : (std::vector<std::string>{"202402", "202403", "202405"}));
        EXPECT_EQ(form->ComboBox103->ItemIndex(), 0);
        if (form->ComboBox103->ItemCount() == 3) {
            const auto* nightContract = static_cast<records::SymbolRecord*>(form->ComboBox103->ItemObject(2));
            EXPECT_EQ(nightContract->Key.exc, 12);
            EXPECT_EQ(records::FieldText(nightContract->Key.sno).bytes, "TXF202405N");
        }
        // The spread's month in BookKeep's words: the first month whole, the second's month.
        records::ProductRecord* spread = FindProduct("TXF", 5);
        ASSERT_NE(spread, nullptr);
        form->FProductLists->FillContractMonths(spread, form->ComboBox103, true);
        EXPECT_EQ(Items(form->ComboBox103), std::vector<std::string>{"202402/03"});
    }
}

TEST_F(TradePadReference, OptionListsPutWeeklyMonthsFirstAndTakeTheMiddleStrikeOnAHandMonthChange)
{
    TTAccountForm* form = Open(true);
    ASSERT_NE(bookkeep::TransMonth_F, nullptr);
    form->FProductLists->RebuildProductLists();
    ASSERT_EQ(Items(form->ComboBox200), (std::vector<std::string>{"台指選", "電子選"}));
    form->ComboBox200->SetItemIndex(0);
    auto* product = static_cast<records::ProductRecord*>(form->ComboBox200->SelectedObject());
    form->FProductLists->FillOptionMonths(product, form->ComboBox212, true);
    // The expired month is left out; the weekly month comes before its monthly one, which is chosen.
    EXPECT_EQ(Items(form->ComboBox212), (std::vector<std::string>{"202403W1", "202403"}));
    EXPECT_EQ(form->ComboBox212->Text(), "202403");

    form->FProductLists->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"9500", "9900", "10000", "10050"}));
    EXPECT_EQ(form->ComboBox213->ItemIndex(), 2);
    EXPECT_EQ(form->FOptionTab->CallContracts.size(), 2u);
    EXPECT_EQ(form->FOptionTab->PutContracts.size(), 2u);

    // The form's own refresh keeps the chosen strike; the user's month change takes the middle one.
    form->ComboBox213->SetItemIndex(3);
    form->FProductLists->ComboBox212Change(form);
    EXPECT_EQ(form->ComboBox213->Text(), "10050");
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(form->ComboBox213->Text(), "10000");

    // The weekly month lists its own week's contracts.
    form->ComboBox212->SetItemIndex(0);
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"10000"}));
}

} // namespace

} // namespace accountreference_test
