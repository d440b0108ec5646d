// The grid form's dispatch tables: its window messages, its quote notices by format and subtype,
// and the category boxes' handlers by board kind, each on a form whose steps record their calls
// instead of working; and the option month labels, weekly series before the monthly ones.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/boardloaders.h"

#include "common/contracts/framemessages.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace formcatedatanotices_test {

using boardgrid::GridForm;
namespace bk = boardkind;

namespace {

using Calls = std::vector<std::string>;

// Every step the tables reach records its name.
struct RecordingForm : TFormCateData {
    using TFormCateData::TFormCateData;
    // Names stand in call order and the tests compare the whole list, so an extra call, a missing
    // one or a changed order fails just like a wrong name.
    Calls calls;
    void Note(const char* name) { calls.emplace_back(name); }

    // The overrides below replace the form's steps completely: nothing is laid out or filled.
    // Whatever state changes during a test comes from the dispatch code around the steps, not from
    // the steps.
    void LayoutOptionChain() override { Note("LayoutOptionChain"); }
    void FillOptionChain() override { Note("FillOptionChain"); }
    void FillOptionMonths() override { Note("FillOptionMonths"); }
    void RegisterBoard() override { Note("RegisterBoard"); }
    // The flag is dropped here, as it is in UpdateCountdown and FitOptionBoard, so the tables
    // prove that the call was made but not with which value.
    void LayoutRows(bool) override { Note("LayoutRows"); }
    void ApplyBoardMode() override { Note("ApplyBoardMode"); }
    void InsertProfileSymbol(LPARAM) override { Note("InsertProfileSymbol"); }
    void BuildStrikeBoard() override { Note("BuildStrikeBoard"); }
    void ClickFilterButton() override { Note("ClickFilterButton"); }
    void RefreshReserveBoard() override { Note("RefreshReserveBoard"); }
    void UpdateCountdown(bool) override { Note("UpdateCountdown"); }
    void FitOptionBoard(bool) override { Note("FitOptionBoard"); }
    // Defined further down because it builds the recording loaders, which themselves need the
    // complete RecordingForm for Note.
    std::unique_ptr<TBoardLoader> MakeLoader(int kind) override;
};

// The loaders' steps record their names on the form too.
template <class Loader>
struct Recording : Loader {
    // Loader's constructor runs before the member reference is bound, and a virtual call made
    // there would not reach the overrides of the derived structs. A step started from a loader's
    // constructor is therefore not recorded. The further arguments go to Loader as they came.
    template <class... Args>
    Recording(RecordingForm& form, int kind, Args&&... args)
        : Loader(form, kind, std::forward<Args>(args)...), form(form)
    {
    }
    // Typed as RecordingForm so that the overrides can reach Note. It is a plain reference, so the
    // form must outlive the loader.
    RecordingForm& form;
};

// Serves two kinds, CME and TWOTC4. The pointer to member picks which of the form's content
// objects the board works on, and the last constructor argument is true just for TWOTC4. The
// recorded names are fixed, so Categories would note LoadTwOtcCategories for a CME board as well.
struct RecordingMarket : Recording<TMarketBoard> {
    RecordingMarket(RecordingForm& form, int kind, std::unique_ptr<TContentObj> TFormCateData::*content)
        : Recording(form, kind, content, nullptr, kind == bk::TWOTC4)
    {
    }
    void Categories() override { form.Note("LoadTwOtcCategories"); }
    void SubItems() override { form.Note("RunCategoryStep"); }
    void Symbols() override { form.Note("RunSymbolsStep"); }
};

// Here Symbols notes RunCategoryStep, the name RecordingMarket gives to SubItems. The expected
// RunCategoryStep thus means SubItems on a CME board and Symbols on a SELECTION board.
struct RecordingFileBoard : Recording<TFileBoard> {
    using Recording::Recording;
    void Symbols() override { form.Note("RunCategoryStep"); }
};

struct RecordingProfile : Recording<TProfileBoard> {
    using Recording::Recording;
    void ReloadGroup() override { form.Note("ReloadProfileGroup"); }
};

// The entry index is ignored, so the tests see that an entry was loaded, not which one. The same
// holds for RecordingSpreadGroup.
struct RecordingTwft : Recording<TTwftBoard> {
    using Recording::Recording;
    void LoadEntry(int) override { form.Note("LoadTwftBoard"); }
};

struct RecordingSpreadGroup : Recording<TSpreadGroupBoard> {
    using Recording::Recording;
    void LoadEntry(int) override { form.Note("LoadSpreadBoard"); }
};

struct RecordingNewFile : Recording<TNewFileBoard> {
    using Recording::Recording;
    void Symbols() override { form.Note("LoadNewFileBoardSymbols"); }
};

struct RecordingIndustry : Recording<TIndustryBoard> {
    using Recording::Recording;
    void FillGroupCategories() override { form.Note("FillGroupCategories"); }
    void FillGroupSubCategories() override { form.Note("FillGroupSubCategories"); }
    void FillGroupSymbols() override { form.Note("FillGroupSymbols"); }
};

struct RecordingInternational : Recording<TInternationalBoard> {
    using Recording::Recording;
    void FillInternationalBoard() override { form.Note("FillInternationalBoard"); }
};

struct RecordingRanking : Recording<TRankingBoard> {
    using Recording::Recording;
    void FillRankingGroups() override { form.Note("FillRankingGroups"); }
    void FillRankingItems() override { form.Note("FillRankingItems"); }
    void OpenRankingBillboard() override { form.Note("OpenRankingBillboard"); }
};

struct RecordingQuorOption : Recording<TQuorOptionBoard> {
    using Recording::Recording;
    void FillChain() override { form.Note("FillQuorOptionChain"); }
    void SplitChain() override { form.Note("SplitQuorOptionChain"); }
};

struct RecordingEurexOption : Recording<TEurexOptionBoard> {
    using Recording::Recording;
    void FillProducts() override { form.Note("FillEurexOptionProducts"); }
    void FillChain() override { form.Note("FillEurexOptionChain"); }
    void SplitChain() override { form.Note("SplitEurexOptionChain"); }
};

// All three steps note names of their own, so the notice table can tell a fresh product fill
// (FillOptionProducts) from a reload of the chain (FillOptionChainSymbols, then SplitOptionChain).
struct RecordingOption : Recording<TOptionBoard> {
    using Recording::Recording;
    void FillOptionProducts() override { form.Note("FillOptionProducts"); }
    void FillOptionChainSymbols() override { form.Note("FillOptionChainSymbols"); }
    void SplitOptionChain() override { form.Note("SplitOptionChain"); }
};

// Just the split is replaced; the loader's other steps run as they are. The months still show up
// in the list, because FillOptionMonths is a step of the form and is recorded there.
struct RecordingOption2018 : Recording<TOption2018Board> {
    using Recording::Recording;
    void SplitOptionChain() override { form.Note("SplitOptionChain"); }
};

// BuildStrikeBoard is the form's step and this one the loader's. Both write to the form's one
// list, so their order relative to each other can be checked.
struct RecordingStrike : Recording<TStrikeBoard> {
    using Recording::Recording;
    void LoadStrikeBoardStrikes() override { form.Note("LoadStrikeBoardStrikes"); }
};

struct RecordingStockFutures : Recording<TStockFuturesBoard> {
    using Recording::Recording;
    void Search(records::TQuoteSymbolRecord*, bool) override { form.Note("SearchStockFutures"); }
};

// The form's choice of loader is replaced here, so the dispatch code under test works with
// recording loaders without knowing it. A kind whose loader has steps to be checked needs its own
// case.
std::unique_ptr<TBoardLoader> RecordingForm::MakeLoader(int kind)
{
    switch (kind) {
    case bk::CME:
        return std::make_unique<RecordingMarket>(*this, kind, &TFormCateData::CmeContent);
    case bk::TWOTC4:
        return std::make_unique<RecordingMarket>(*this, kind, &TFormCateData::TwOtcContent);
    case bk::SELECTION:
        return std::make_unique<RecordingFileBoard>(*this, kind);
    case bk::PROFILE:
        return std::make_unique<RecordingProfile>(*this, kind);
    case bk::TWFT:
        return std::make_unique<RecordingTwft>(*this, kind);
    case bk::TWGRPFSPREAD:
        return std::make_unique<RecordingSpreadGroup>(*this, kind);
    case bk::NEWLOADFILE:
        return std::make_unique<RecordingNewFile>(*this, kind);
    case bk::INDUSTRY:
        return std::make_unique<RecordingIndustry>(*this, kind);
    case bk::INTERNATIONAL:
        return std::make_unique<RecordingInternational>(*this, kind);
    case bk::POTENIALITY:
        return std::make_unique<RecordingRanking>(*this, kind);
    case bk::QuorOPTION:
        return std::make_unique<RecordingQuorOption>(*this, kind);
    case bk::OPTION:
        return std::make_unique<RecordingOption>(*this, kind);
    case bk::OPTION2018:
        return std::make_unique<RecordingOption2018>(*this, kind);
    case bk::OPTIONCHANGE1:
        return std::make_unique<RecordingStrike>(*this, kind);
    case bk::TWFXFUTDS:
        return std::make_unique<RecordingStockFutures>(*this, kind);
    case bk::EUREXOPTION:
        return std::make_unique<RecordingEurexOption>(*this, kind);
    default:
        // Kinds without a case, such as FUTURE, get the real loader; the form's steps it reaches
        // are still recorded. The qualified name is needed, since a plain MakeLoader call would
        // come back here without end.
        return TFormCateData::MakeLoader(kind);
    }
}

// Members are destroyed in reverse order, so grid goes before the message box recorder and the
// temporary root it may still use. The form pointer comes from grid.Create and is not deleted by
// the fixture.
struct CateDataTables : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    RecordingForm* form = nullptr;

    void SetUp() override
    {
        // The field definitions are written before Create, so they are in place while the form is
        // being built.
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create<RecordingForm>();
    }
    // SendMessage returns after the handler has run, so the copy holds every step called directly
    // by it. Work the handler posts comes later and is missing from the result; such a test has to
    // pump messages. Clearing first drops calls left by earlier steps.
    Calls Send(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        form->calls.clear();
        SendMessage(form->Handle(), msg, wParam, lParam);
        return form->calls;
    }
    // The kind is set before the notice goes out, because the dispatch depends on it, and it stays
    // set afterwards. Format and subtype travel together in lParam, the value in wParam.
    Calls Quote(int kind, int format, int subtype, WPARAM wParam)
    {
        form->BoardKind = kind;
        return Send(WM_QUOTEUPDATE, wParam, QuoteNotice(format, subtype));
    }
};

} // namespace

TEST_F(CateDataTables, QuoteNoticesByFormatSubtypeAndKind)
{
    // withGroups says whether the first category box holds an entry when the notice arrives; some
    // notices take another path when it is empty.
    struct Case {
        int kind, format, subtype;
        WPARAM wParam;
        bool withGroups;
        Calls expected;
    };
    // For format 9, subtype 6 on INDUSTRY, value 1 fills the categories while the first box is
    // empty and the subcategories once it has an entry, and value 0 does nothing. With subtype 16
    // RegisterBoard comes first for each kind listed, followed by that kind's own reload, if it
    // has one.
    const Case cases[] = {
        {bk::OPTION, 1, 0, 0, false, {}},
        {bk::FUTURE, 1, 0, 5, false, {}},
        {bk::INDUSTRY, 9, 6, 1, false, {"FillGroupCategories"}},
        {bk::INDUSTRY, 9, 6, 1, true, {"FillGroupSubCategories"}},
        {bk::INDUSTRY, 9, 6, 0, true, {}},
        {bk::INDUSTRY, 9, 7, 1, false, {"FillGroupSymbols"}},
        {bk::FUTURE, 9, 7, 1, false, {}},
        {bk::OPTION, 9, 16, 2, false, {"RegisterBoard", "FillOptionProducts"}},
        {bk::OPTION, 9, 16, 2, true, {"RegisterBoard", "FillOptionChainSymbols", "SplitOptionChain"}},
        {bk::INTERNATIONAL, 9, 16, 16, false, {"RegisterBoard", "FillInternationalBoard"}},
        {bk::INTERNATIONAL, 9, 16, 3, false, {"RegisterBoard"}},
        {bk::TWOTC4, 9, 16, 1, false, {"RegisterBoard", "LoadTwOtcCategories", "LayoutRows"}},
        {bk::QuorOPTION, 9, 16, 0, false, {"RegisterBoard", "SplitQuorOptionChain"}},
        {bk::EUREXOPTION, 9, 16, 0, false, {"RegisterBoard", "SplitEurexOptionChain"}},
        {bk::OPTIONCHANGE1, 9, 16, 0, false, {"RegisterBoard"}},
        {bk::FUTURE, 9, 16, 0, false, {"RegisterBoard", "LayoutRows"}},
        {bk::OPTION2018, 10, 0, 2, false, {"FillOptionMonths"}},
        {bk::INTERNATIONAL, 10, 0, 0, false, {"FillInternationalBoard"}},
        {bk::INDUSTRY, 10, 0, 1, false, {"FillGroupSymbols"}},
        {bk::POTENIALITY, 16, 0, 0, false, {"UpdateCountdown"}},
        {bk::FUTURE, 16, 0, 0, false, {}},
        {bk::INTERNATIONAL, 18, 1, 0, false, {"FillInternationalBoard"}},
        {bk::INTERNATIONAL, 18, 2, 0, false, {}},
        {bk::OPTION, 19, 13, 12, false, {"LayoutOptionChain"}},
        {bk::OPTION, 19, 13, 3, false, {}},
        {bk::OPTION, 99, 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        form->ComboBox1->Clear();
        if (c.withGroups)
            form->ComboBox1->AddItem("group");
        // Any value other than zero would do: it is a marker set afresh for each case, so a zero
        // afterwards shows that this very notice cleared it.
        form->RowStamps[5] = 7;
        EXPECT_EQ(c.expected, Quote(c.kind, c.format, c.subtype, c.wParam))
            << "kind " << c.kind << " format " << c.format << "/" << c.subtype << " value " << c.wParam;
        if (c.format == 10) {
            EXPECT_EQ(0u, form->RowStamps[5]) << "format 10 clears the stamps";
        }
    }
    // The first format 1 after a new chain lays the board out, the next ones rewrite its rows.
    form->OptionPainted = false;
    // The recording LayoutOptionChain does not touch OptionPainted, so the switch to
    // FillOptionChain on the second notice has to come from the notice handler itself.
    EXPECT_EQ(Calls{"LayoutOptionChain"}, Quote(bk::OPTION, 1, 0, 5));
    EXPECT_EQ(Calls{"FillOptionChain"}, Quote(bk::OPTION, 1, 0, 5));
}

TEST_F(CateDataTables, WindowMessages)
{
    // The order of the two titles matters: INDUSTRY becomes titles[0] and SELECTION titles[1],
    // which the 0x87D2 check below looks up by index.
    TBoardTitle* industry = grid.AddTitle("INDUSTRY", "INDUSTRY", bk::INDUSTRY);
    grid.AddTitle("Selection", "SELECTION", bk::SELECTION);
    form->BoardKey = "INDUSTRY";

    // 1040: the first title of the kind goes to the frame; an unknown kind does nothing.
    grid.frame->got.clear();
    // WM_USER is 1024, so WM_USER + 16 is 1040. Neither title added above has kind 27, which makes
    // it the unknown kind.
    EXPECT_EQ(Calls{}, Send(WM_USER + 16, 0, 27));
    EXPECT_TRUE(grid.frame->got.empty());
    EXPECT_EQ(Calls{}, Send(WM_USER + 16, 0, bk::INDUSTRY));
    ASSERT_EQ(1u, grid.frame->got.size());
    EXPECT_EQ(std::make_pair(UINT(WM_USER + 16), reinterpret_cast<WPARAM>(industry)), grid.frame->got[0]);
    EXPECT_EQ(Calls{"ClickFilterButton"}, Send(WM_USER + 16, 1, bk::SELECTION));

    // 1041: only from another board showing the same board.
    GridForm sibling;
    auto* other = sibling.Create<RecordingForm>();
    other->BoardKey = "INDUSTRY";
    EXPECT_EQ(Calls{"ApplyBoardMode"}, Send(WM_USER + 17, reinterpret_cast<WPARAM>(other), 0));
    other->BoardKey = "OTHER";
    EXPECT_EQ(Calls{}, Send(WM_USER + 17, reinterpret_cast<WPARAM>(other), 0));
    // The form's own key matches too, but a notice that names the form itself as sender must not
    // apply the mode a second time.
    EXPECT_EQ(Calls{}, Send(WM_USER + 17, reinterpret_cast<WPARAM>(form), 0));
    EXPECT_EQ(Calls{}, Send(WM_USER + 17, 0, 0));
    EXPECT_EQ(Calls{}, Send(WM_USER + 17, 13, 0)) << "a value that is no grid form is never read";

    // 0x87D2 wParam 3 asks the frame for the selection board by a posted 1040.
    grid.frame->got.clear();
    // The recorded calls are ignored here, because the answer goes to the frame as a posted
    // message that arrives after Send has returned.
    Send(0x87D2, 3, 0);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !grid.frame->got.empty(); }));
    EXPECT_EQ(reinterpret_cast<WPARAM>(grid.titles[1].get()), grid.frame->got[0].second);
    form->BoardKind = bk::PROFILE;
    // The flag works once: the first notice inserts the symbol and clears it, so the same notice
    // sent again does nothing.
    form->ProfileLinkPending = true;
    EXPECT_EQ(Calls{"InsertProfileSymbol"}, Send(0x87D2, 1, 0));
    EXPECT_FALSE(form->ProfileLinkPending);
    EXPECT_EQ(Calls{}, Send(0x87D2, 1, 0));

    // 0x87D3: reloads, then the rows of the kind; a page index beyond the titles is ignored.
    form->BoardKind = bk::FUTURE;
    // (The resize that comes first lays out as well: the rows, the strike list, the chain.)
    EXPECT_EQ((Calls{"LayoutRows", "LayoutRows"}), Send(FM_CLASSNOTICE, 0, (150 << 8) | 1));
    form->BoardKind = bk::OPTIONCHANGE1;
    // The two names come from different stages: the resize reloads the strike list through the
    // loader, then the reload of the kind builds the board.
    EXPECT_EQ((Calls{"LoadStrikeBoardStrikes", "BuildStrikeBoard"}), Send(FM_CLASSNOTICE, 0, 2));
    form->BoardKind = bk::QuorOPTION;
    EXPECT_EQ((Calls{"LayoutOptionChain", "LayoutOptionChain"}), Send(FM_CLASSNOTICE, 0, 0));

    // 1025: the reserve notices of the position board.
    form->BoardKind = bk::NEWPOSITION;
    // The low word is 2 and the high word 34, together 0x220002. The next check changes just the
    // high word, to 7, and expects no refresh.
    EXPECT_EQ(Calls{"RefreshReserveBoard"}, Send(WM_USER + 1, 2 | (34 << 16), -1));
    EXPECT_EQ(Calls{}, Send(WM_USER + 1, 2 | (7 << 16), -1));
    form->BoardKind = bk::TWFXFUTDS;
    // Message 1039 on this kind must reach the loader, since SearchStockFutures is noted by the
    // loader and not by a step of the form.
    EXPECT_EQ(Calls{"SearchStockFutures"}, Send(WM_USER + 15, 1, 0));
}

TEST_F(CateDataTables, CategoryBoxesByKind)
{
    // first lists the calls of ComboBox1Change and second those of ComboBox2Change, each recorded
    // separately.
    struct Case {
        int kind;
        Calls first;
        Calls second;
    };
    // The recording steps fill no box: after the first box's handler the second is empty and
    // its own handler stops at once.
    const Case cases[] = {
        {bk::OPTION, {"FillOptionChainSymbols", "FitOptionBoard"}, {"SplitOptionChain", "FitOptionBoard"}},
        {bk::INTERNATIONAL, {"FillInternationalBoard"}, {}},
        {bk::INDUSTRY, {"FillGroupSubCategories"}, {"FillGroupSymbols"}},
        {bk::POTENIALITY, {"FillRankingItems"}, {"OpenRankingBillboard"}},
        {bk::QuorOPTION, {"FillQuorOptionChain", "FitOptionBoard"}, {"SplitQuorOptionChain", "FitOptionBoard"}},
        {bk::PROFILE, {"ReloadProfileGroup"}, {}},
        {bk::CME, {"RunCategoryStep"}, {"RunSymbolsStep"}},
        {bk::SELECTION, {"RunCategoryStep"}, {}},
        {bk::OPTIONCHANGE1, {"LoadStrikeBoardStrikes"}, {"BuildStrikeBoard"}},
        {bk::TWFT, {"LoadTwftBoard"}, {}},
        {bk::NEWLOADFILE, {"LoadNewFileBoardSymbols"}, {}},
        {bk::TWGRPFSPREAD, {"LoadSpreadBoard"}, {}},
        {bk::EUREXOPTION, {"FillEurexOptionChain"}, {"SplitEurexOptionChain", "FitOptionBoard"}},
        {bk::FUTURE, {}, {}},
        {bk::OPTION2018, {}, {"SplitOptionChain", "FitOptionBoard"}},
    };
    for (const Case& c : cases) {
        form->BoardKind = c.kind;
        form->ComboBox1->Clear();
        form->ComboBox1->AddItem("one");
        form->ComboBox2->Clear();
        form->ComboBox2->AddItem("month");
        // Cleared after the boxes are filled, so calls set off by the filling do not count as the
        // handler's own.
        form->calls.clear();
        form->ComboBox1Change();
        EXPECT_EQ(c.first, form->calls) << "kind " << c.kind;
        // Box two needs its entry again, as the first handler has left it empty; without it, every
        // second list would come out empty.
        form->ComboBox2->Clear();
        form->ComboBox2->AddItem("month");
        form->calls.clear();
        form->ComboBox2Change();
        EXPECT_EQ(c.second, form->calls) << "kind " << c.kind;
    }
    // The ranking row runs early in the table, so this also shows that the kinds after it leave
    // the label's text alone.
    EXPECT_EQ("更新時間 --:--:--", form->Label4->Caption()) << "a ranking board without update time";

    // With an empty first box the chain stops before any handler.
    form->BoardKind = bk::INDUSTRY;
    // With an entry in the box the same kind called FillGroupSubCategories above, so the empty box
    // alone makes the difference.
    form->ComboBox1->Clear();
    form->calls.clear();
    form->ComboBox1Change();
    EXPECT_EQ(Calls{}, form->calls);
}

TEST_F(CateDataTables, WeeklySeriesStandBeforeTheMonthlyOnes)
{
    struct Series {
        const char* text;
        std::uint32_t setm;
        std::uint32_t days;
    };
    // Weekly and monthly series are mixed on purpose and 202606 appears twice, so the sorting and
    // the merging of duplicates both have work to do.
    const Series series[] = {{"202606", 202606, 20},
                             {"202605W2", 202605, 5},
                             {"202607", 202607, 50},
                             {"202605W4", 202605, 12},
                             {"202606", 202606, 20}};
    // Sized once and not grown afterwards, because ChainSymbols keeps pointers to the elements and
    // a reallocation would leave them dangling.
    std::vector<records::TQuoteSymbolRecord> records(std::size(series));
    for (std::size_t i = 0; i < std::size(series); ++i) {
        records::TQuoteSymbolRecord& r = records[i];
        // The whole record is zeroed first, then the range of quote values is set to 0xFF, and the
        // key, series and dates come last. In another order the fills would overwrite them.
        std::memset(&r, 0, sizeof r);
        std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key = {2, 3, "TXO"};
        r.setm = series[i].setm;
        std::strcpy(r.SetmText, series[i].text);
        r.PDATE = 20260501;
        // The label counts both the first and the last day, hence the minus one: 20 days from
        // 20260501 end on 20260520 and must read 20天.
        r.ldate = 20260501 + series[i].days - 1;
        form->ChainSymbols.push_back(&r);
    }
    // The qualified name calls the real step; a plain call would reach the override, which just
    // notes its name and leaves the box unfilled.
    form->TFormCateData::FillOptionMonths();
    std::vector<std::string> labels;
    for (int i = 0; i < form->ComboBox2->ItemCount(); ++i)
        labels.push_back(form->ComboBox2->ItemText(i));
    // Five records give four labels, as the two 202606 entries share one. The W suffix of the
    // series text is kept in the label.
    EXPECT_EQ((std::vector<std::string>{"2026/05W2(5天)", "2026/05W4(12天)", "2026/06(20天)", "2026/07(50天)"}),
              labels);
    // Entries 0 and 1 are the weekly series W2 and W4, so index 2 is 2026/06, the first monthly
    // one.
    EXPECT_EQ(2, form->ComboBox2->ItemIndex()) << "the nearest monthly series is the default";
    // The form lives on until the fixture is destroyed, but the records are local to this test, so
    // the pointers to them are dropped before they go.
    form->ChainSymbols.clear();
}

} // namespace formcatedatanotices_test
