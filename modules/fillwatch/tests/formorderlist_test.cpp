// The order detail pop-up over an order report made in memory: the order alone when it has no
// history, paging over its history records, the history's order, the status message's two
// lines cut at a code-page character, and the second-quantity column. No service library is
// bound, so the store's formatted texts are empty; the tests read the pop-up's own texts.
#include "modules/fillwatch/formorderlist.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace formorderlist_test {

namespace {

struct TReport {
    records::EntrustRecord main{};
    std::vector<std::unique_ptr<records::EntrustRecord>> history;
    std::vector<void*> items;
    records::TRecordList requests{};
    records::ReportEntry entry{};
    std::string message;

    explicit TReport(int n)
    {
        std::strcpy(main.BranchCode, "9A95");
        std::strcpy(main.AccountNo, "2222222");
        std::strcpy(main.SheetNo, "S0001");
        std::strcpy(main.TransactionNo, "T0001");
        main.ProductClass = 'S';
        main.FunctionCode = 'I';
        main.Side = 'B';
        for (int i = 0; i < n; ++i) {
            auto record = std::make_unique<records::EntrustRecord>();
            record->ProductClass = 'S';
            record->FunctionCode = i % 2 ? 'C' : 'I';
            record->Side = i % 2 ? 'S' : 'B';
            record->OrderTime = 90000000 + i * 1000; // one second apart
            std::snprintf(record->TransactionNo, sizeof record->TransactionNo, "T%04d", i);
            items.push_back(record.get());
            history.push_back(std::move(record));
        }
        requests.Items = items.data();
        requests.Count = static_cast<std::int32_t>(items.size());
        requests.Capacity = requests.Count;
        entry.Main = &main;
        entry.Requests = &requests;
    }
    void SetMessage(const std::string& cp950)
    {
        message = cp950;
        main.Message = message.data();
    }
};

class FormOrderListTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (FormOrderList)
            FormOrderList->Free();
        EXPECT_EQ(nullptr, FormOrderList);
    }
    TFormOrderList* Open(TReport& report, bool second = false)
    {
        FormOrderList = CreateForm<TFormOrderList>(nullptr);
        FormOrderList->ShowOrder(&report.entry, second);
        plat::test::PumpEvents();
        return FormOrderList;
    }
    // The first column's record of every filled row.
    static std::vector<void*> Rows(TFormOrderList* form)
    {
        std::vector<void*> rows;
        for (int r = 1; r < form->AdvColumnGrid1->RowCount(); ++r)
            if (void* record = form->AdvColumnGrid1->Objects(0, r))
                rows.push_back(record);
        return rows;
    }
};

TEST_F(FormOrderListTest, AnOrderWithoutHistoryShowsItselfOnPageOneOfNone)
{
    TReport report(0);
    TFormOrderList* form = Open(report);
    EXPECT_EQ("委託明細", form->Caption());
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    EXPECT_EQ(2, form->RowCount());
    EXPECT_EQ(std::vector<void*>{&report.main}, Rows(form));
    EXPECT_EQ("1/0 頁 ", form->LabelCount->Caption());
    EXPECT_EQ("9A95-2222222", form->LabelAct->Caption());
    EXPECT_EQ("S0001", form->LabelSheet->Caption());
    EXPECT_EQ("T0001", form->LabelOrdNum->Caption());
    // Paging does nothing and reads nothing.
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(0, form->PageIndex());
    EXPECT_EQ(std::vector<void*>{&report.main}, Rows(form));
    // Esc closes and frees it.
    QTest::keyClick(form, Qt::Key_Escape);
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, FormOrderList);
}

TEST_F(FormOrderListTest, PagesOverTheHistoryLatestFirst)
{
    // A page's size follows from the grid; the history spans that many pages and a remainder.
    TReport probe(1);
    const int perPage = Open(probe)->RowCount() - 1;
    ASSERT_GT(perPage, 0);
    FormOrderList->Free();

    for (const int n : {perPage, 2 * perPage + 1}) {
        TReport report(n);
        TFormOrderList* form = Open(report);
        ASSERT_EQ(perPage + 1, form->RowCount()) << n;
        const int pages = (n + perPage - 1) / perPage;
        EXPECT_EQ(pages, form->PageCount()) << n;
        // Latest first: the last record (the latest time) heads the first page.
        ASSERT_EQ(std::size_t(n), form->History().size());
        EXPECT_EQ(report.history.back().get(), form->History().front()) << n;
        EXPECT_EQ(form->History().front(), Rows(form).front()) << n;
        EXPECT_EQ("1/" + std::to_string(pages) + " 頁 ", form->LabelCount->Caption());

        QTest::mouseClick(form->BitBtn2, Qt::LeftButton); // 下一頁
        EXPECT_EQ(pages > 1 ? 1 : 0, form->PageIndex()) << n;
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton); // 最末頁
        EXPECT_EQ(pages - 1, form->PageIndex()) << n;
        const std::size_t last = std::size_t(n - perPage * (pages - 1));
        EXPECT_EQ(last, Rows(form).size()) << n;
        EXPECT_EQ(form->History().back(), Rows(form).back()) << n;
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton); // stays on the last page
        EXPECT_EQ(pages - 1, form->PageIndex()) << n;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton); // 上一頁
        EXPECT_EQ(std::max(0, pages - 2), form->PageIndex()) << n;
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton); // 第一頁
        EXPECT_EQ(0, form->PageIndex()) << n;
        EXPECT_EQ(std::size_t(perPage), Rows(form).size()) << n;
        form->Free();
    }
}

// The stop price of a history row: a decimal symbol shows the server's text as it came; only a
// symbol whose prices are shown shifted is written again with its tick table's decimals.
records::TTickBeatEntry stopTick{};
records::SymbolRecord stopSymbol{};

TEST_F(FormOrderListTest, TheStopPriceShowsAsTheServerWroteItUnlessTheSymbolShiftsItsPrices)
{
    stopSymbol.TickBeat = &stopTick;
    brokerlink::FindOrderSymbol = [](const records::TSymbolKey*) { return &stopSymbol; };
    struct Case {
        std::uint8_t displayShift;
        const char* stop;
        const char* shown;
    } cases[] = {
        {0, "105.5", "105.5"},
        {0, "17500", "17500"},
        {0, "", ""},
        {1, "105.5", "105.50"},
    };
    for (const Case& c : cases) {
        stopTick.DecimalPoint = 2;
        stopTick.DisplayDP = c.displayShift;
        TReport report(1);
        std::strcpy(report.main.Symbol, "2330");
        std::strcpy(report.history[0]->StopPrice, c.stop);
        TFormOrderList* form = Open(report);
        EXPECT_EQ(c.shown, form->AdvColumnGrid1->Cells(8, 1)) << c.stop << " shift " << int(c.displayShift);
        form->Free();
    }
    brokerlink::FindOrderSymbol = nullptr;
}

TEST_F(FormOrderListTest, HistoryComparesLatestFirstAndMissingRecordsLast)
{
    records::EntrustRecord early{}, late{}, lateB{};
    early.OrderTime = 90000000;
    late.OrderTime = 100000000;
    lateB.OrderTime = 100000000;
    std::strcpy(late.TransactionNo, "A");
    std::strcpy(lateB.TransactionNo, "B");
    EXPECT_LT(TFormOrderList::CompareHistory(&late, &early), 0);
    EXPECT_GT(TFormOrderList::CompareHistory(&early, &late), 0);
    EXPECT_LT(TFormOrderList::CompareHistory(&lateB, &late), 0);
    EXPECT_EQ(0, TFormOrderList::CompareHistory(&late, &late));
    EXPECT_EQ(-1, TFormOrderList::CompareHistory(nullptr, &late));
    EXPECT_EQ(-1, TFormOrderList::CompareHistory(&late, nullptr));
}

// The code-page bytes of the fixtures are checked with iconv: 59 single bytes then a two-byte
// character is 61 bytes up to the character's end.
TEST_F(FormOrderListTest, TheStatusMessageIsCutWithoutSplittingACharacter)
{
    const std::string wide = plat::Utf8ToCp950("單"); // two bytes, lead byte first
    ASSERT_EQ(2u, wide.size());
    FILE* iconv = popen(("printf '%s' '" + wide + "' | iconv -f CP950 -t UTF-8").c_str(), "r");
    ASSERT_NE(nullptr, iconv);
    char decoded[16] = "";
    const std::size_t got = std::fread(decoded, 1, sizeof decoded - 1, iconv);
    pclose(iconv);
    EXPECT_EQ("單", std::string(decoded, got));

    const std::string sixtyTwo = std::string(59, 'a') + wide + "b";
    ASSERT_EQ(62u, sixtyTwo.size());
    auto [first, second] = TFormOrderList::SplitMessage(sixtyTwo);
    EXPECT_EQ(61u, first.size());
    EXPECT_EQ("b", second);
    std::tie(first, second) = TFormOrderList::SplitMessage(std::string(61, 'a'));
    EXPECT_EQ(60u, first.size());
    EXPECT_EQ("a", second);
    std::tie(first, second) = TFormOrderList::SplitMessage(std::string(60, 'a'));
    EXPECT_EQ(60u, first.size());
    EXPECT_EQ("", second);
    // Double-byte characters before the cut are counted whole: 30 of them end at byte 60.
    std::string thirty;
    for (int i = 0; i < 31; ++i)
        thirty += wide;
    std::tie(first, second) = TFormOrderList::SplitMessage(thirty);
    EXPECT_EQ(60u, first.size());
    EXPECT_EQ(wide, second);

    // Shown as plain text in the two message labels.
    TReport report(0);
    report.SetMessage(std::string(59, '<') + wide + "b");
    TFormOrderList* form = Open(report);
    EXPECT_EQ(Qt::PlainText, form->LabelMsg->textFormat());
    EXPECT_EQ("委託狀態：" + std::string(59, '<') + "單", form->LabelMsg->Caption());
    EXPECT_EQ("b", form->LabelMsg2->Caption());
}

TEST_F(FormOrderListTest, TheSecondQuantityColumnShiftsTheLaterColumns)
{
    TReport report(2);
    TFormOrderList* form = Open(report, false);
    ASSERT_EQ(14, form->AdvColumnGrid1->ColCount());
    EXPECT_EQ("成交\n價格", form->AdvColumnGrid1->Cells(7, 0));
    EXPECT_EQ("委託\n類別", form->AdvColumnGrid1->Cells(0, 0));
    form->Free();
    form = Open(report, true);
    ASSERT_EQ(15, form->AdvColumnGrid1->ColCount());
    EXPECT_EQ("成交\n價格", form->AdvColumnGrid1->Cells(8, 0));
    // The price columns: "--" where the record has no match yet.
    EXPECT_EQ("--", form->AdvColumnGrid1->Cells(8, 1));
}

} // namespace

} // namespace formorderlist_test
