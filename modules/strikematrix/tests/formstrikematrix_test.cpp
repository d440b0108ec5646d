// The enhanced option board over recording stand-ins of its five hosted modules (the host's
// class look-up answers from them): the basic board a plain launch builds, its places, the
// strategy buttons' default state and the launch's last-to-first hand-over; a second launch that
// only shows it; "OptionAdvance" replacing all five through their modules; a restore that
// rebuilds in the saved mode, hands the states first to last and gives each its bytes back; a
// mode of no name; link notices to every hosted window but the sender. Then the real banner,
// strategy buttons and explanation in both modes.
// Screenshots: build/tests/strikematrix-basic.png and strikematrix-advance.png.
#include "modules/strikematrix/formstrikematrix.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/childslot.h"
#include "common/forms/synclist.h"
#include "common/forms/moduleframe.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/screen.h"
#include "testsupport/childfixtures.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <memory>
#include <string>
#include <vector>

namespace formstrikematrix_test {

extern "C" {
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using childfixtures::TFixtureForm;
using childfixtures::TFixtureLibraries;

const std::vector<std::string> kBasic = {"TMDICOptBanner", "TMDICSpreadKeys", "TOptStrategyQuote", "TMDICOptChart",
                                         "TMDICOptExplain"};
const std::vector<std::string> kAll = {"TMDICOptBanner",          "TMDICSpreadKeys", "TOptStrategyQuote",
                                       "TOptionAdvStrategyBoard", "TMDICOptChart",   "TMDICOptExplain"};

std::string Text(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::vector<std::string> ClassesOf(const TFormStrikeMatrix* shell)
{
    std::vector<std::string> names;
    for (const auto& slot : shell->Children())
        names.push_back(slot->ClassName());
    return names;
}

TFixtureForm* Hosted(const TFormStrikeMatrix* shell, int slot)
{
    return dynamic_cast<TFixtureForm*>(shell->Children()[static_cast<std::size_t>(slot)]->Form());
}

class StrikeMatrixShell : public ::testing::Test {
protected:
    void SetUp() override { moduleframe::Attach(); }
    void TearDown() override
    {
        CloseAll();
        libraries_.reset();
    }
    TFixtureLibraries& Use(std::vector<std::string> classes)
    {
        CloseAll();
        libraries_.reset();
        libraries_ = std::make_unique<TFixtureLibraries>(std::move(classes));
        return *libraries_;
    }
    void CloseAll()
    {
        for (QPointer<TForm>& form : opened)
            if (form)
                ChildDestroy(form);
        opened.clear();
    }
    TFormStrikeMatrix* Launch(const char* params)
    {
        auto* shell = dynamic_cast<TFormStrikeMatrix*>(Execute(nullptr, nullptr, "", params));
        opened.emplace_back(shell);
        return shell;
    }
    TFormStrikeMatrix* Restore(const std::string& text)
    {
        auto* shell = dynamic_cast<TFormStrikeMatrix*>(ChildCreate(nullptr, 1));
        opened.emplace_back(shell);
        TMemoryStream in;
        if (!text.empty())
            in.WriteBuffer(text.data(), static_cast<int>(text.size()));
        ImportParam(shell, &in, nullptr);
        return shell;
    }
    std::vector<QPointer<TForm>> opened;
    std::unique_ptr<TFixtureLibraries> libraries_;
};

TEST_F(StrikeMatrixShell, APlainLaunchBuildsTheBasicBoardAndAgainOnlyShowsIt)
{
    TFixtureLibraries& libraries = Use(kAll);
    TFormStrikeMatrix* shell = Launch("");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Mode(), "OptionBasic");
    EXPECT_EQ(shell->Caption(), "選擇權看板");
    EXPECT_EQ(shell->Width(), 1200);
    EXPECT_EQ(shell->Height(), 800);
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ(shell->Top(), (area.Bottom - area.Top - 800) / 2);
    EXPECT_EQ(ClassesOf(shell), kBasic);

    // Left column: banner, buttons, strategy board; right: chart over the explanation.
    const std::vector<QRect> places = {QRect(0, 0, 792, 40), QRect(0, 40, 792, 120), QRect(0, 160, 792, 640),
                                       QRect(792, 0, 408, 480), QRect(792, 480, 408, 320)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Hosted(shell, i), nullptr) << i;
        EXPECT_EQ(Hosted(shell, i)->geometry(), places[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Hosted(shell, i)->parentWidget(), shell) << i;
    }
    // Every state empty but the buttons' first selection, handed over last slot first.
    EXPECT_EQ(
        libraries.Calls("Import"),
        (std::vector<std::string>{"Import TMDICOptExplain ", "Import TMDICOptChart ", "Import TOptStrategyQuote ",
                                  "Import TMDICSpreadKeys [Config]\r\nSelected=0\r\n\r\n", "Import TMDICOptBanner "}));

    libraries.Log.clear();
    EXPECT_EQ(Launch(""), shell);
    EXPECT_TRUE(libraries.Log.empty());
    EXPECT_EQ(libraries.Live.size(), 5u);
}

TEST_F(StrikeMatrixShell, AnAdvanceLaunchReplacesAllFiveThroughTheirModules)
{
    TFixtureLibraries& libraries = Use(kAll);
    TFormStrikeMatrix* shell = Launch("CL_NAME=選擇權看板");
    libraries.Log.clear();
    EXPECT_EQ(Launch("CL_EXEPARAM=OptionAdvance&CL_WIDTH=1000&CL_HEIGHT=600"), shell);
    EXPECT_EQ(shell->Mode(), "OptionAdvance");
    EXPECT_EQ(ClassesOf(shell)[2], "TOptionAdvStrategyBoard");
    EXPECT_EQ(libraries.Calls("Destroy").size(), 5u);
    EXPECT_EQ(libraries.Calls("Create").size(), 5u);
    EXPECT_EQ(libraries.Live.size(), 5u);
    EXPECT_EQ(Hosted(shell, 3)->geometry(), QRect(660, 0, 340, 360));

    // A mode of no name gives an empty shell.
    Launch("CL_EXEPARAM=optionbasic");
    EXPECT_TRUE(shell->Children().empty());
    EXPECT_TRUE(libraries.Live.empty());
}

TEST_F(StrikeMatrixShell, ARestoreRebuildsInTheSavedModeAndGivesEachItsBytes)
{
    Use(kAll);
    TFormStrikeMatrix* launched = Launch("CL_EXEPARAM=OptionAdvance");
    for (int i = 0; i < 5; ++i)
        Hosted(launched, i)->State = std::string("\x00\x01state ", 8) + std::to_string(i) + "\xFE";
    TMemoryStream out;
    ExportParam(launched, &out);
    const std::string saved = Text(out);

    plat::test::TempAppRoot root;
    plat::test::PythonIni python(root.Write("strikematrix.ini", saved));
    ASSERT_EQ(python.Error(), "");
    EXPECT_EQ(python.Value("StrikeMatrix", "Mode"), "OptionAdvance");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*childslot::HexBytes(python.Value(ClassesOf(launched)[static_cast<std::size_t>(i)], "Param"), 100),
                  Hosted(launched, i)->State);

    // Restored with the chart's module missing: the others get their bytes first to last, and
    // the chart's state is written back untouched.
    TFixtureLibraries& libraries =
        Use({"TMDICOptBanner", "TMDICSpreadKeys", "TOptionAdvStrategyBoard", "TMDICOptExplain"});
    TFormStrikeMatrix* shell = Restore(saved);
    EXPECT_EQ(shell->Mode(), "OptionAdvance");
    EXPECT_FALSE(shell->Children()[3]->Live());
    const std::vector<std::string> imports = libraries.Calls("Import");
    ASSERT_EQ(imports.size(), 4u);
    EXPECT_EQ(imports[0].rfind("Import TMDICOptBanner ", 0), 0u);
    EXPECT_EQ(imports[3].rfind("Import TMDICOptExplain ", 0), 0u);
    EXPECT_EQ(Hosted(shell, 2)->State, std::string("\x00\x01state 2\xFE", 10));
    TMemoryStream again;
    ExportParam(shell, &again);
    EXPECT_EQ(Text(again), saved);

    // An empty stream (the shell placed from the catalogue) restores the basic board with the
    // first strategy selected, as a launch does.
    const std::size_t before = libraries.Calls("Import").size();
    TFormStrikeMatrix* placed = Restore("");
    EXPECT_EQ(ClassesOf(placed), kBasic);
    EXPECT_NE(Hosted(placed, 1)->State.find("Selected=0"), std::string::npos) << Hosted(placed, 1)->State;
    // ... handed last first, so that the buttons' announcement comes after the others' states.
    const std::vector<std::string> placedImports = libraries.Calls("Import");
    ASSERT_EQ(placedImports.size(), before + 3) << "the basic board's and the chart's modules are missing here";
    EXPECT_EQ(placedImports[before].rfind("Import TMDICOptExplain", 0), 0u);
    EXPECT_EQ(placedImports.back().rfind("Import TMDICOptBanner", 0), 0u);
}

TEST_F(StrikeMatrixShell, AStrategyTemplateFromTheButtonsReachesTheOthersButNotThemselves)
{
    Use(kAll);
    TFormStrikeMatrix* shell = Launch("");
    TFixtureForm* buttons = Hosted(shell, 1);
    // Through the shell itself, whether or not the frame links it.
    TSyncCtrl sync(buttons);
    const char strategy[72] = {1};
    sync.AddData(3 + 65536, sizeof strategy, strategy);
    sync.Broadcast();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Hosted(shell, i)->Messages.size(), i == 1 ? 0u : 1u) << i;
    // The frame's notice of the same link (a linked shell) reached them already.
    TSyncNotice notice{0, 0, 1};
    ::SendMessage(shell->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(buttons), reinterpret_cast<LPARAM>(&notice));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Hosted(shell, i)->Messages.size(), i == 1 ? 0u : 1u) << i;
}

// The real banner, strategy buttons and explanation in the shell, loaded as the host loads them.
TEST_F(StrikeMatrixShell, TheRealBannerButtonsAndExplanationShowInBothModes)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("ChildForms"));
    root.CopyFromBuildRoot("Icons");
    root.CopyFromBuildRoot("System");
    root.CopyFromBuildRoot("Language");
    childfixtures::TLoadedModule banner(root.Path() + "ChildForms/StrikeStrip.so", "TMDICOptBanner");
    childfixtures::TLoadedModule buttons(root.Path() + "ChildForms/SpreadKeys.so", "TMDICSpreadKeys");
    childfixtures::TLoadedModule explain(root.Path() + "ChildForms/StrikeGuide.so", "TMDICOptExplain");
    ASSERT_TRUE(banner.Loaded() && buttons.Loaded() && explain.Loaded());
    static TLibInfo* entries[3];
    entries[0] = banner.Entry();
    entries[1] = buttons.Entry();
    entries[2] = explain.Entry();
    childfixtures::THostParenting parenting;
    const auto saved = deskapi::GetLibraryInfo;
    deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
        for (TLibInfo* e : entries)
            if (e && e->ClassName == name)
                return e;
        return nullptr;
    };
    TFormStrikeMatrix* shell = Launch("CL_NAME=選擇權看板");
    ASSERT_NE(shell, nullptr);
    for (int i : {0, 1, 4}) {
        ASSERT_TRUE(shell->Children()[static_cast<std::size_t>(i)]->Live()) << i;
        EXPECT_EQ(shell->Children()[static_cast<std::size_t>(i)]->Form()->parentWidget(), shell) << i;
    }
    EXPECT_FALSE(shell->Children()[2]->Live());
    EXPECT_FALSE(shell->Children()[3]->Live());
    plat::test::PumpEvents();
    modulewindows::Shot(shell, "strikematrix-basic.png");
    Launch("CL_EXEPARAM=OptionAdvance");
    ASSERT_TRUE(shell->Children()[1]->Live());
    plat::test::PumpEvents();
    modulewindows::Shot(shell, "strikematrix-advance.png");
    ChildDestroy(shell);
    deskapi::GetLibraryInfo = saved;
}

} // namespace

} // namespace formstrikematrix_test
