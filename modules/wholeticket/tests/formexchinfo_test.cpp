// The exchange information dialog as a real window offscreen over records made here: the
// columns' texts, a status button only where there is a status (its click shows the whole text),
// "--" for a missing date and a short price check, the colours by trading state and the refresh
// of one record. Screenshot: build/tests/wholeticket-exchinfo.png.
#include "modules/wholeticket/formexchinfo.h"

#include "common/records/codepagetext.h"
#include "components/forms/formbuilder.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formexchinfo_test {

namespace {

// Keeps a record together with the texts it points at. A short string may hold its characters
// inside the object itself, so a filled row must not be moved or copied: the record's pointers
// would still lead to the old place.
struct TExchangeRow {
    records::ExchangeInfoRecord Record{};
    std::string Status;
    std::string Section;
};

// Fills one row as the dialog receives it, with name and status turned from UTF-8 into code page
// 950. The fields set to the same value for all rows give the "01/C/ALL" and "01/-1" columns
// checked later.
void Fill(TExchangeRow& row, const char* name, std::uint8_t state, std::int32_t date, const char* check,
          const char* status, const char* section)
{
    row.Record.Exchange = 1;
    row.Record.SubExchange = -1;
    row.Record.MarketKind = 1;
    row.Record.ProductClass = 'C';
    row.Record.SessionState = state;
    row.Record.TradeDate = date;
    records::PutField(row.Record.Text110, plat::Utf8ToCp950(name));
    records::PutField(row.Record.Text167, check);
    records::PutField(row.Record.TradeSection, "ALL");
    row.Status = plat::Utf8ToCp950(status);
    row.Section = section;
    // No status is a null pointer, not an empty text. The pointers are taken only after both
    // strings have their final content, since an assignment can move a string's storage.
    row.Record.StatusText = row.Status.empty() ? nullptr : row.Status.data();
    row.Record.SectionText = row.Section.data();
}

// Holds the rows, the pointer list handed to the dialog, and the dialog. The dialog works on the
// records themselves, so a test can change one and then ask for a refresh.
class ExchangeInfoDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All rows are made before the first Fill, because a later resize could move them and
        // break the pointers inside the records and in records_.
        rows_.resize(3);
        Fill(rows_[0], "上市", 1, 20240102, "7%", "", "09:00-13:30");
        Fill(rows_[1], "上櫃", 9, 0, "7", "收盤 今日交易已結束", "09:00-13:30");
        Fill(rows_[2], "期貨", 3, 20240102, "", "暫停", "08:45-13:45");
        for (TExchangeRow& r : rows_)
            records_.push_back(&r.Record);
        dialog_ = CreateForm<TFormExchInfo>(nullptr);
        // The dialog is created directly here, so the module's pointer has to be set by hand;
        // TearDown checks that it is cleared when the dialog is freed.
        _FormExchInfo = dialog_;
    }
    void TearDown() override
    {
        // The answerer of a test refers to that test's local variables, which are gone by now, so
        // it is taken away before the dialog is freed.
        plat::SetMessageBoxAnswerer({});
        if (dialog_)
            dialog_->Free();
        EXPECT_EQ(nullptr, _FormExchInfo) << "the module's pointer goes with the dialog";
    }

    std::vector<TExchangeRow> rows_;
    std::vector<records::ExchangeInfoRecord*> records_;
    TFormExchInfo* dialog_ = nullptr;
};

TEST_F(ExchangeInfoDialog, ListsTheRecordsWithTheirStatusButtonsDatesAndColours)
{
    dialog_->ShowWithList(records_);
    TAdvStringGrid* grid = dialog_->AdvStringGrid1;
    EXPECT_EQ("交易類別資訊", dialog_->Caption());
    EXPECT_TRUE(formbuilder::UnboundHandlers(dialog_).empty());
    // Three records and the heading row. Cells and HasButton take the column first, then the row,
    // so record i stands in grid row i + 1.
    ASSERT_EQ(4, grid->RowCount());
    EXPECT_EQ("類別", grid->Cells(0, 0));
    EXPECT_EQ("開收盤時間", grid->Cells(6, 0));
    EXPECT_EQ("上市", grid->Cells(0, 1));
    EXPECT_FALSE(grid->HasButton(1, 1)) << "no status, no button";
    EXPECT_TRUE(grid->HasButton(1, 2));
    EXPECT_EQ("2024/01/02", grid->Cells(2, 1));
    EXPECT_EQ("--", grid->Cells(2, 2)) << "date 0";
    EXPECT_EQ("7%", grid->Cells(3, 1));
    EXPECT_EQ("--", grid->Cells(3, 2)) << "a one-character price check";
    EXPECT_EQ("--", grid->Cells(3, 3));
    EXPECT_EQ("01/C/ALL", grid->Cells(4, 1));
    EXPECT_EQ("01/-1", grid->Cells(5, 1));
    EXPECT_EQ("09:00-13:30", grid->Cells(6, 1));
    // The whole status fits its button, and the column its button.
    const TRect button = grid->ButtonRect(1, 2);
    EXPECT_GE(button.Width(), grid->TextWidth("收盤 今日交易已結束"));
    EXPECT_LE(button.Width(), grid->ColWidths(1));

    // One colour for each row's trading state: state 1 gives the first, 9 the second, 3 the third.
    // The rows do not follow the states' numeric order.
    const TColor expected[] = {clLime, static_cast<TColor>(8421631), clYellow};
    for (int row = 1; row <= 3; ++row) {
        TCellBrush brush;
        TCellFont font;
        grid->CellColors(0, row, 0, brush, font);
        EXPECT_EQ(expected[row - 1], brush.Color) << row;
    }
    EXPECT_EQ(taLeftJustify, grid->CellAlignment(0, 1).first);
    EXPECT_EQ(taRightJustify, grid->CellAlignment(3, 1).first);
    EXPECT_EQ(taLeftJustify, grid->CellAlignment(5, 1).first);
    modulewindows::Shot(dialog_, "wholeticket-exchinfo.png");

    // The list is declared before the answerer that refers to it. The answerer replies IDOK in
    // place of a person, so the click below returns at once instead of waiting for a box to be
    // closed.
    std::vector<plat::MessageBoxInfo> boxes;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        boxes.push_back(info);
        return IDOK;
    });
    // The handler is called directly with column 1, row 2, the second record. The box must show
    // its whole status, turned back from code page 950.
    dialog_->AdvStringGrid1ButtonClick(dialog_->AdvStringGrid1, 1, 2);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("收盤 今日交易已結束", boxes[0].text);
    EXPECT_EQ("下單訊息 - 交易狀態", boxes[0].caption);
}

TEST_F(ExchangeInfoDialog, ARefreshRefillsTheRowsOfItsRecord)
{
    dialog_->ShowWithList(records_);
    rows_[0].Status = plat::Utf8ToCp950("收盤");
    // The new text may lie elsewhere in memory, so the record's pointer is set again after the
    // assignment.
    rows_[0].Record.StatusText = rows_[0].Status.data();
    rows_[0].Record.SessionState = 9;
    // Changed without a refresh message of its own: grid row 3 must go on showing 2024/01/02,
    // which proves that the message below refills only the record it names.
    rows_[2].Record.TradeDate = 20240103;
    ::SendMessage(dialog_->Handle(), TFormExchInfo::RefreshRecordMessage, 0,
                  reinterpret_cast<LPARAM>(&rows_[0].Record));
    EXPECT_TRUE(dialog_->AdvStringGrid1->HasButton(1, 1));
    EXPECT_EQ("2024/01/02", dialog_->AdvStringGrid1->Cells(2, 3)) << "another record's row stays as it was";
    // A list handed again replaces the rows.
    dialog_->ShowWithList({&rows_[2].Record});
    EXPECT_EQ(2, dialog_->AdvStringGrid1->RowCount());
    EXPECT_EQ("期貨", dialog_->AdvStringGrid1->Cells(0, 1));
}

} // namespace

} // namespace formexchinfo_test
