// The saved underlying lists of the 2018 boards: lines whose board the quote library holds come
// back in order, lines with a bad key or an unknown board are dropped, and an export writes at
// most the view's item count, keyed by the board's four numbers.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/shared/future2018.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formcatedataunderlyings_test {

using boardgrid::GridForm;

namespace {

// These two vectors own the test's boards. Each board keeps a raw pointer to its index record, so
// the boards are cleared before the indexes.
std::vector<std::unique_ptr<records::TBoardIndexRecord>> g_indexes;
std::vector<std::unique_ptr<records::TBoardContents>> g_boards;

// Stands in for the quote library's lookup. All four numbers must match, and no match gives null,
// which is how the line for board 099 comes to be dropped. The entry returned is the board's own
// address under another type, so a test can compare it with g_boards.
records::TBoardContentsEntry* FindBoard(const records::TBoardKey* key)
{
    for (auto& b : g_boards)
        if (b->Index->exc == key->Exchange && b->Index->grptp == key->Type && b->Index->sgrp == key->Group &&
            b->Index->grpid == key->Id)
            return reinterpret_cast<records::TBoardContentsEntry*>(b.get());
    return nullptr;
}

struct UnderlyingsFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    TFormCateData* form = nullptr;

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        for (int id = 1; id <= 5; ++id) {
            auto index = std::make_unique<records::TBoardIndexRecord>();
            *index = {};
            index->exc = 2;
            index->grptp = 7;
            index->sgrp = 3;
            index->grpid = 40 + id;
            auto board = std::make_unique<records::TBoardContents>();
            board->Index = index.get();
            g_indexes.push_back(std::move(index));
            g_boards.push_back(std::move(board));
        }
        pricelink::FindBoardContent = &FindBoard;
        form = grid.Create(700, 260);
    }
    void TearDown() override
    {
        // The grid goes first because its selector entries hold raw board pointers. The hook and
        // the records they came from are taken away after it.
        grid.Reset();
        pricelink::FindBoardContent = nullptr;
        g_boards.clear();
        g_indexes.clear();
    }
};

} // namespace

using SavedUnderlyings = UnderlyingsFixture;

// Ten lines go in and five survive: 041, 042, 043, 044 and 045. The unpadded key 2:7:3:44 is
// accepted too. Since dropped lines leave no gap, 金融 lands at position 2 and board 045 at position
// 4.
TEST_F(SavedUnderlyings, ImportKeepsKnownBoardsAndExportWritesAtMostTheItemCount)
{
    TStringList lines;
    for (const char* line :
         {"002:007:003:041=臺指", "002:007:003:042=電子", "-2:007:003:043=negative market",
          "70000:007:003:043=too wide", "x:007:003:043=not a number", "002:007:003=three parts",
          "002:007:003:099=no such board", "002:007:003:043=金融", "2:7:3:44=short", "002:007:003:045=小型"})
        lines.Add(line);
    form->Import2018Underlyings("Future2018", lines);
    TStrings* entries = form->Future2018->SelectorEntries();
    ASSERT_EQ(5, entries->Count());
    EXPECT_EQ("臺指", entries->Strings(0));
    EXPECT_EQ("金融", entries->Strings(2));
    EXPECT_EQ(g_boards[4].get(), entries->Objects(4));
    EXPECT_EQ(0, form->FutStk2018->SelectorEntries()->Count()) << "another board's list is untouched";

    TStringList out;
    // With a limit of 3, the first three of the five entries are written, and their keys are
    // padded to three digits.
    EXPECT_TRUE(form->Export2018Underlyings("Future2018", out, 3));
    ASSERT_EQ(3, out.Count());
    EXPECT_EQ("002:007:003:041=臺指", out.Strings(0));
    EXPECT_EQ("002:007:003:043=金融", out.Strings(2));

    TStringList other;
    // An unknown board name makes the export return false and leave the list empty. Importing
    // under that name must simply do nothing.
    EXPECT_FALSE(form->Export2018Underlyings("Future2019", other, 3));
    form->Import2018Underlyings("Future2019", lines);
    EXPECT_EQ(0, other.Count());
}

} // namespace formcatedataunderlyings_test
