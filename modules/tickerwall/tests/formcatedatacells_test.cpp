// The board's cell texts and colours on quote records laid out as the quote library keeps them:
// the special index volumes, traded amounts with their units, the credit marks of TRADEINFO, the
// change sign, the limit colours, the trade side of SIZE and a market-price bid. The number
// texts are checked against Python's own formatting.
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace formcatedatacells_test {

using boardgrid::GridForm;

namespace {

const char* g_stockInfos = nullptr;

struct CateDataCells : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    TFormCateData* form = nullptr;
    records::TQuoteSymbolRecord rec{};

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create();
        boardtest::InitSymbol(rec, 1, "2330");
        rec.Key.sexc = 1;
        pricelink::GetStockInfos = [](const records::TSymbolKey*) -> const char* { return g_stockInfos; };
    }
    void TearDown() override { pricelink::GetStockInfos = nullptr; }

    // The colours of a cell of the field in row 1.
    std::pair<TColor, TColor> Colors(const char* fieldKey)
    {
        TBoardColumn* column = NewBoardColumn("TEST", fieldKey, 0);
        form->AdvColumnGrid1->SetColCount(1);
        form->AdvColumnGrid1->SetRowCount(2);
        form->AdvColumnGrid1->SetObjects(0, 0, column);
        TCellBrush brush;
        TCellFont font;
        form->GetCellColors(form->AdvColumnGrid1, 0, &rec, font, brush, 0, 1);
        form->AdvColumnGrid1->SetObjects(0, 0, nullptr);
        delete column;
        return {brush.Color, font.Color};
    }
};

constexpr TColor kRed = 0x0000DB;
constexpr TColor kGreen = 0x00C800;
constexpr TColor kGrey = 0xC2C2C2;

} // namespace

TEST_F(CateDataCells, NumberTextsMatchPythonFormatting)
{
    const std::vector<std::string> expected =
        plat::test::RunPythonScript(root.Path(),
                                    "print('{:,.2f}'.format(123456789 * 0.01))\n"
                                    "print('%.2f' % (50000 * 0.01))\n"
                                    "print(('%.2f' % (1234 / 1000)).rstrip('0').rstrip('.') + 'M')\n"
                                    "print('%.0f' % (123456789 / 100000) + 'E')\n"
                                    "print('%.1f' % (2500000 / 100000) + 'E')\n"
                                    "print('{:,}'.format(1234567))\n"
                                    "for n in (7, 56, 123, 1234, 12345, 123456, 12345678): print('{:,}'.format(n))\n",
                                    {});
    ASSERT_EQ(13u, expected.size());

    records::TQuoteSymbolRecord index{};
    boardtest::InitSymbol(index, 1, "999999");
    index.VOLUME = 123456789;
    EXPECT_EQ(expected[0], form->GetCellText(&index, fields::VOLUME));
    index.VOLUME = 50000;
    EXPECT_EQ(expected[1], form->GetCellText(&index, fields::VOLUME));

    // SVAL in thousands: the amount is kept in the record in whole units.
    auto sval = [&](double thousands) {
        const auto amount = static_cast<std::uint64_t>(thousands * 1000);
        rec.SvalLow = static_cast<std::uint32_t>(amount % 1000000000);
        rec.SvalHigh = static_cast<std::uint32_t>(amount / 1000000000);
        rec.Key.sexc = 4; // no extra factor for the amount
        rec.grp = 1;
        return form->GetCellText(&rec, fields::SVAL);
    };
    EXPECT_EQ(expected[2], sval(1234));
    EXPECT_EQ(expected[3], sval(123456789));
    EXPECT_EQ(expected[4], sval(2500000));
    EXPECT_EQ("0", sval(0));
    rec.Key.exc = 2;
    EXPECT_EQ("--", sval(1234)) << "off exchange 1";
    rec.Key.exc = 1;
    rec.Key.sexc = 1;

    rec.BIDSIZE = 1234567;
    EXPECT_EQ(expected[5], form->GetCellText(&rec, fields::BIDSIZE));
    // Every length of number: the separators fall every three digits from the right.
    const std::uint32_t sizes[] = {7, 56, 123, 1234, 12345, 123456, 12345678};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        rec.BIDSIZE = sizes[i];
        EXPECT_EQ(expected[6 + i], form->GetCellText(&rec, fields::BIDSIZE));
    }
    EXPECT_EQ("--", form->GetCellText(nullptr, fields::LAST));
}

TEST_F(CateDataCells, CreditMarksOfTradeInfo)
{
    const std::string first = plat::Utf8ToCp950("1.1.2330=現股當沖:停止信用");
    g_stockInfos = first.c_str();
    EXPECT_EQ("NDX", form->GetCellText(&rec, 551));
    const std::string second = plat::Utf8ToCp950("1.1.2330=盤下可空:現沖先買");
    g_stockInfos = second.c_str();
    EXPECT_EQ("d", form->GetCellText(&rec, 551));
    g_stockInfos = nullptr;
    EXPECT_EQ("", form->GetCellText(&rec, 551));
}

TEST_F(CateDataCells, ChangeTextAndColours)
{
    rec.NET = 0;
    EXPECT_EQ("0", form->GetCellText(&rec, fields::NET));
    rec.NET = std::nan("");
    EXPECT_EQ("--", form->GetCellText(&rec, fields::NET));

    rec.PREV = 100;
    rec.CEIL = 110;
    rec.FLOOR = 90;
    rec.LAST = 110;
    EXPECT_EQ(std::make_pair(kRed, TColor(clBlack)), Colors("LAST")) << "limit-up: red ground, black text";
    rec.LAST = 90;
    EXPECT_EQ(std::make_pair(kGreen, TColor(clBlack)), Colors("LAST"));
    rec.LAST = 101;
    EXPECT_EQ(kRed, Colors("LAST").second);

    rec.MATCHTYPE = 3;
    EXPECT_EQ(kGreen, Colors("SIZE").second) << "odd trade type";
    rec.MATCHTYPE = 2;
    EXPECT_EQ(kRed, Colors("SIZE").second);
    rec.MATCHTYPE = 0xFFFFFFFF;
    EXPECT_EQ(kGrey, Colors("SIZE").second);

    // A best bid that holds market orders, its size equal to field 36.
    rec.MATCHTYPE = 1u << 4;
    rec.BIDSIZE = 12;
    rec.Value36 = 12;
    rec.BID = 100;
    EXPECT_EQ("市價", form->GetCellText(&rec, fields::BID));
    EXPECT_EQ(kGrey, Colors("BID").second);
    rec.Value36 = 11;
    EXPECT_NE("市價", form->GetCellText(&rec, fields::BID));
}

} // namespace formcatedatacells_test
