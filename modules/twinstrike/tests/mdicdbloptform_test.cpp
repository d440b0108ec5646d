// The double option board over a recording stand-in of StrikeGrid's board (the host's class
// look-up answers from it): no boards before the restore, both after it; an older version
// ignored and each board restored from its own entry; the routing table of calls, puts, stocks,
// pairs and sides; a click in the right half making the right board the one quotes reach.
#include "modules/twinstrike/mdicdbloptform.h"
#include "modules/twinstrike/dbloptstate.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/panel.h"
#include "testsupport/childfixtures.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mdicdbloptform_test {

extern "C" {
// C linkage carries no parameter types, so these hand-written signatures must match the entries
// that VN_MODULE_FRAME_ENTRIES defines; the linker would accept a differing one.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using childfixtures::TFixtureForm;
using childfixtures::TFixtureLibraries;
using TMessages = std::vector<std::pair<UINT, WPARAM>>;

// Answers the pulls of a link notice with one item.
class TLinkSource : public TForm {
public:
    std::int32_t id = 0;
    std::string data;

protected:
    // The form under test calls back here while it handles VNTR_SYNCLINK: VNTR_SYNCCOUNT gets the
    // number of items, another wParam the address of the one item.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCPULL)
            return TForm::WndProc(msg, wParam, lParam);
        if (wParam == VNTR_SYNCCOUNT)
            return 1;
        // item_ is a member because its address is returned and read after this call has ended. It
        // points into data without copying, so data must not change until the receiver is done.
        item_ = TSyncItem{id, static_cast<std::int32_t>(data.size()), data.data()};
        return reinterpret_cast<LRESULT>(&item_);
    }
    TSyncItem item_{};
};

records::TQuoteSymbolRecord Record(int exc, int sexc, const char* code, const char* name)
{
    // Zero-filled first, then copied with one byte held back, so code and name end in a zero even
    // when they are cut to fit.
    records::TQuoteSymbolRecord r{};
    r.Key.exc = static_cast<std::uint16_t>(exc);
    r.Key.sexc = static_cast<std::uint16_t>(sexc);
    std::strncpy(r.Key.sno, code, sizeof r.Key.sno - 1);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

class DoubleOptionBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        moduleframe::Attach();
        libraries_ = std::make_unique<TFixtureLibraries>(std::vector<std::string>{"TMDICOptDllForm"});
    }
    void TearDown() override
    {
        // A QPointer turns null when its form is deleted, so a form that went during the test is
        // not destroyed twice. The forms go before libraries_, which supplied their boards.
        for (QPointer<TForm>& form : opened)
            if (form)
                ChildDestroy(form);
        libraries_.reset();
    }
    // Goes through the exported entries. restore = false skips ImportParam altogether, while empty
    // bytes with restore = true still restore, from a stream of length zero; the first test
    // depends on that difference. The size is set before the restore, and the expected board
    // geometry follows from 600 by 300.
    TMDICDblOptForm* Open(const std::string& bytes, bool restore = true)
    {
        auto* form = dynamic_cast<TMDICDblOptForm*>(ChildCreate(nullptr, 0));
        opened.emplace_back(form);
        form->resize(600, 300);
        if (restore) {
            TMemoryStream in;
            if (!bytes.empty())
                in.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
            ImportParam(form, &in, nullptr);
        }
        form->Show();
        plat::test::PumpEvents();
        return form;
    }
    static TFixtureForm* Board(TMDICDblOptForm* form, int i) { return dynamic_cast<TFixtureForm*>(form->Board(i)); }
    // Copies size raw bytes, so pointers inside data are copied but not what they point to: the
    // records of a TSyncOptionPair must live until Link returns. SendMessage is synchronous, so
    // the notice can stay on the stack.
    void Link(TMDICDblOptForm* form, std::int32_t id, const void* data, std::size_t size)
    {
        source.id = id;
        source.data.assign(static_cast<const char*>(data), size);
        TSyncNotice notice{source.Handle(), 0, 1};
        ::SendMessage(form->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    }
    TLinkSource source;
    std::vector<QPointer<TForm>> opened;
    std::unique_ptr<TFixtureLibraries> libraries_;
};

TEST_F(DoubleOptionBoard, TheBoardsComeWithTheRestoreEachFromItsOwnEntry)
{
    TMDICDblOptForm* empty = Open("", false);
    EXPECT_EQ(empty->Board(0), nullptr);
    EXPECT_EQ(empty->Board(1), nullptr);

    TMDICDblOptForm* fresh = Open("");
    ASSERT_TRUE(Board(fresh, 0) && Board(fresh, 1));
    EXPECT_EQ(Board(fresh, 0)->parentWidget(), fresh);
    // Across the bevel in the middle.
    EXPECT_EQ(fresh->BevelMid->x(), 298);
    // In a form 600 wide the left board takes x 0 to 296, the bevel starts at 298, and the right
    // board runs from 301 up to 301 + 295 = 596. Both are 299 high in a form of 300.
    EXPECT_EQ(Board(fresh, 0)->geometry(), QRect(0, 0, 297, 299));
    EXPECT_EQ(Board(fresh, 1)->geometry(), QRect(301, 0, 295, 299));

    // The length 6 is given because a plain literal would end at its zero byte. Zero and 0xFF show
    // that a board's state travels as raw bytes, and the export below must give back exactly the
    // same ones.
    const std::string saved = EncodeDblOptState({std::string("left\x00\xFF", 6), "right"});
    TMDICDblOptForm* restored = Open(saved);
    EXPECT_EQ(Board(restored, 0)->State, std::string("left\x00\xFF", 6));
    EXPECT_EQ(Board(restored, 1)->State, "right");
    TMemoryStream out;
    ExportParam(restored, &out);
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size())), saved);

    // One version older: boards without their data.
    std::string old = saved;
    const std::int32_t version = kDblOptVersion - 1;
    // The version follows the 32-byte tag, so it lies at offset 32. The other bytes stay valid, so
    // the empty states come from the version alone.
    std::memcpy(old.data() + 32, &version, 4);
    TMDICDblOptForm* ignored = Open(old);
    EXPECT_EQ(Board(ignored, 0)->State, "");
    EXPECT_EQ(Board(ignored, 1)->State, "");
}

// The directory as another program reads it, with Python's struct.
TEST_F(DoubleOptionBoard, TheDirectoryReadsWithPythonsStruct)
{
    TMDICDblOptForm* form = Open(EncodeDblOptState({"left", std::string("\x00right", 6)}));
    TMemoryStream out;
    ExportParam(form, &out);
    plat::test::TempAppRoot root;
    const std::string file = root.Write(
        "dblopt.bin", std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size())));
    const std::string script = root.Write("read.py",
                                          "import struct,sys\n"
                                          "b=open(sys.argv[1],'rb').read()\n"
                                          "tag,ver,n=struct.unpack_from('<32sii',b,0)\n"
                                          "out=[tag.rstrip(b'\\0').decode(),str(ver),str(n)]\n"
                                          "for i in range(n):\n"
                                          "  c,o,z=struct.unpack_from('<32sii',b,40+40*i)\n"
                                          "  out.append(c.rstrip(b'\\0').decode()+':'+str(o)+':'+b[o:o+z].hex())\n"
                                          "print(' '.join(out))\n");
    FILE* pipe = ::popen(("python3 " + script + " " + file).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    ::pclose(pipe);
    // The header takes 32 + 4 + 4 = 40 bytes and the two entries 40 each, so the first state
    // starts at 40 + 80 = 120. Its 4 bytes put the second at 124, whose hex begins with the 00 of
    // the leading zero.
    EXPECT_EQ(std::string(line),
              "TMDICDblOptForm 20070329 2 TMDICOptDllForm:120:6c656674 TMDICOptDllForm:124:007269676874\n");
}

TEST_F(DoubleOptionBoard, CallsGoLeftPutsRightAndAStockToTheActiveBoard)
{
    TMDICDblOptForm* form = Open("");
    TFixtureForm* left = Board(form, 0);
    TFixtureForm* right = Board(form, 1);
    auto call = Record(2, 3, "TXO22800A7", "TXO Call 22800");
    auto put = Record(2, 3, "TXO22800M7", "TXO01P22800P");
    auto stock = Record(1, 0, "2330", "2330C");
    struct Case {
        records::TQuoteSymbolRecord* record;
        TFixtureForm* board;
        int lastRouted;
    };
    // The order matters: the stock comes after the put, so lastRouted staying 2 shows that a stock
    // leaves it unchanged, and it reaches the left board because board 0 is active. Its name ends
    // in C, yet it does not count as a call.
    const Case cases[] = {{&call, left, 1}, {&put, right, 2}, {&stock, left, 2}};
    for (const Case& c : cases) {
        left->Messages.clear();
        right->Messages.clear();
        form->RouteSymbol(c.record, false);
        EXPECT_EQ(c.board->Messages, (TMessages{{deskapi::VNTR_CUSTOMNOTICE, 1}})) << c.record->name;
        EXPECT_EQ((c.board == left ? right : left)->Messages.size(), 0u) << c.record->name;
        EXPECT_EQ(form->LastRouted(), c.lastRouted) << c.record->name;
    }

    // A pair of kind 7: each board its symbol, then its first page.
    left->Messages.clear();
    right->Messages.clear();
    TSyncOptionPair pair;
    pair.Kind = 7;
    pair.Call = &call;
    pair.Put = &put;
    Link(form, SyncItemId(3, 7), &pair, sizeof pair);
    EXPECT_EQ(left->Messages, (TMessages{{deskapi::VNTR_CUSTOMNOTICE, 1}, {WM_OPTIONSHOWTICKS, 0}}));
    EXPECT_EQ(right->Messages, (TMessages{{deskapi::VNTR_CUSTOMNOTICE, 1}, {WM_OPTIONSHOWTICKS, 0}}));

    // After a call was routed, a side reaches only the left board.
    form->RouteSymbol(&call, false);
    left->Messages.clear();
    right->Messages.clear();
    const std::int16_t sell = 2;
    Link(form, SyncItemId(1, 0), &sell, sizeof sell);
    EXPECT_EQ(left->Messages, (TMessages{{WM_OPTIONLEGSIDE, 0}}));
    EXPECT_TRUE(right->Messages.empty());
}

TEST_F(DoubleOptionBoard, AClickInTheRightHalfMakesTheRightBoardTheOneQuotesReach)
{
    TMDICDblOptForm* form = Open("");
    TFixtureForm* left = Board(form, 0);
    TFixtureForm* right = Board(form, 1);
    EXPECT_EQ(form->ActiveBoard(), 0);
    // The click lands on the child board, not on the form, so the form has to notice a click on
    // its child. The point is in the board's coordinates: x 40 is 301 + 40 = 341 in the form.
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(form->ActiveBoard(), 1);
    ::SendMessage(form->Handle(), WM_QUOTEUPDATE, 1, QuoteNotice(9, 7));
    ::SendMessage(form->Handle(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 7));
    // Of the two updates only the one with wParam 1 is passed on, and the click itself leaves no
    // entry.
    EXPECT_EQ(right->Messages, (TMessages{{WM_QUOTEUPDATE, 1}}));
    EXPECT_TRUE(left->Messages.empty());
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(form->ActiveBoard(), 0);
}

} // namespace

} // namespace mdicdbloptform_test
