// The enhanced warrant window over recording stand-ins of the two hosted modules (the host's
// class look-up answers from them): the launch's two slots, their places and the page view's
// default state; link notices passed on to every hosted window but the sender; new and reused
// windows; the saved state read back by Python's configparser, restored byte for byte, with a
// missing module's state kept and a bad entry emptying only its own slot; the hosted windows
// freed through their modules before the shell. Then the real DerivSheet and TickerWall modules
// in the shell. Screenshot: build/tests/certmatrix-window.png.
#include "modules/certmatrix/formcertmatrix.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/childslot.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"
#include "testsupport/childfixtures.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace formcertmatrix_test {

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

const std::vector<std::string> kClasses = {"TDerivSheetForm", "TFormCateView"};
// The search's result list item.
constexpr std::int32_t kResultItem = 0x90000;

std::string Text(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TFixtureForm* Hosted(TFormCertMatrix* shell, int slot)
{
    return dynamic_cast<TFixtureForm*>(shell->Children()[static_cast<std::size_t>(slot)]->Form());
}

class CertMatrixShell : public ::testing::Test {
protected:
    // The module's bindings are made before the look-up is replaced.
    void SetUp() override { moduleframe::Attach(); }
    void TearDown() override
    {
        CloseAll();
        libraries_.reset();
    }
    // The look-up knows these classes from now on; the shells opened so far are closed first,
    // as their hosted windows' libraries go.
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
    TFormCertMatrix* Launch(const char* params)
    {
        auto* shell = dynamic_cast<TFormCertMatrix*>(Execute(nullptr, nullptr, "", params));
        opened.emplace_back(shell);
        return shell;
    }
    std::vector<QPointer<TForm>> opened;
    std::unique_ptr<TFixtureLibraries> libraries_;
};

TEST_F(CertMatrixShell, ALaunchHostsTheSearchOverThePageViewOpenedOnTheWarrantBoard)
{
    TFixtureLibraries& libraries = Use(kClasses);
    TFormCertMatrix* shell = Launch("CL_NAME=權證看板&CL_WIDTH=700&CL_HEIGHT=500");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Caption(), "權證看板");
    EXPECT_EQ(shell->Width(), 700);
    EXPECT_EQ(shell->Height(), 500);
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ(shell->Left(), (area.Right - area.Left - 700) / 2);
    ASSERT_EQ(shell->Children().size(), 2u);
    EXPECT_EQ(libraries.Calls("Create"), (std::vector<std::string>{"Create TDerivSheetForm", "Create TFormCateView"}));

    TFixtureForm* search = Hosted(shell, 0);
    TFixtureForm* page = Hosted(shell, 1);
    ASSERT_TRUE(search && page);
    // Held inside the shell and owned by it.
    EXPECT_EQ(search->parentWidget(), shell);
    EXPECT_EQ(page->Owner(), shell);
    // A plain form inside the shell: the host takes the shell for the frame's child.
    EXPECT_EQ(page->FormStyle(), fsNormal);
    EXPECT_EQ(search->geometry(), QRect(0, 0, 700, 50));
    EXPECT_EQ(page->geometry(), QRect(0, 60, 700, 450));

    // The search starts empty; the page view gets its default state.
    EXPECT_EQ(search->State, "");
    TMemoryStream stream;
    stream.WriteBuffer(page->State.data(), static_cast<int>(page->State.size()));
    TMemIniFile state("");
    state.LoadFromStream(&stream);
    EXPECT_EQ(state.ReadString("CateView", "PageControl2BeShow", ""), "0");
    EXPECT_EQ(state.ReadInteger("ClassDefine", "Version", 0), 20160705);
    EXPECT_EQ(state.ReadString("CateView", "BoardName", ""), "WARRANTBOARD");

    shell->resize(400, 300);
    plat::test::PumpEvents();
    EXPECT_EQ(search->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(page->geometry(), QRect(0, 40, 400, 270));
}

// A hosted window's link reaches the other through the shell, linked in the frame or not: the
// search's result list is pulled by the page view from the shell; an answer the page view sends
// while it hears it reaches the search. The frame's notice of a hosted window's link (when the
// shell is linked) has reached the others already and goes no further; another window's reaches
// both.
TEST_F(CertMatrixShell, AHostedWindowsLinkReachesTheOtherOnceLinkedOrNot)
{
    Use(kClasses);
    TFormCertMatrix* shell = Launch("");
    TFixtureForm* search = Hosted(shell, 0);
    TFixtureForm* page = Hosted(shell, 1);
    ASSERT_TRUE(search && page);
    std::vector<std::string> heard;
    const auto listen = [&](TFixtureForm* form, const std::string& answer) {
        auto sync = std::make_shared<TSyncCtrl>(form);
        sync->OnSyncData = [&heard, form](TSyncItem* item) {
            heard.push_back(form->ClassName + " " + std::string(static_cast<const char*>(item->Data), item->Size));
        };
        form->OnMessage = [sync, answer, form](UINT msg, WPARAM, LPARAM lParam) {
            if (msg != VNTR_SYNCLINK)
                return;
            sync->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
            if (!answer.empty()) {
                TSyncCtrl reply(form);
                reply.AddData(0, static_cast<int>(answer.size()), answer.data());
                reply.Broadcast();
            }
        };
    };
    listen(search, "");
    listen(page, "shown");
    TSyncCtrl results(search);
    const std::string list = "2330 warrants";
    results.AddData(kResultItem, static_cast<int>(list.size()), list.data());
    results.Broadcast();
    EXPECT_EQ(heard, (std::vector<std::string>{"TFormCateView 2330 warrants", "TDerivSheetForm shown"}));

    heard.clear();
    search->Messages.clear();
    page->Messages.clear();
    TSyncNotice notice{0, 0, 1};
    ::SendMessage(shell->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&notice));
    ::SendMessage(shell->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(search), reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(search->Messages.empty());
    EXPECT_TRUE(page->Messages.empty());
    page->OnMessage = nullptr;
    search->OnMessage = nullptr;
    ::SendMessage(shell->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(search->Messages.size(), 1u);
    EXPECT_EQ(page->Messages.size(), 1u);
}

// Two hosted windows that answer every link they hear stop after a few relays; a window outside
// the shell is not relayed by it.
TEST_F(CertMatrixShell, AnEndlessExchangeOfAnswersStopsAndAStrangerIsNotRelayed)
{
    Use(kClasses);
    TFormCertMatrix* shell = Launch("");
    TFixtureForm* search = Hosted(shell, 0);
    TFixtureForm* page = Hosted(shell, 1);
    ASSERT_TRUE(search && page);
    int heard = 0;
    for (TFixtureForm* form : {search, page})
        form->OnMessage = [&heard, form](UINT msg, WPARAM, LPARAM) {
            if (msg != VNTR_SYNCLINK)
                return;
            ++heard;
            TSyncCtrl reply(form);
            reply.AddData(0, 1, "x");
            reply.Broadcast();
        };
    TSyncCtrl start(search);
    start.AddData(0, 1, "x");
    start.Broadcast();
    EXPECT_EQ(heard, TShellLinks::MaxDepth);

    heard = 0;
    TForm stranger(nullptr);
    TSyncLinkRecord record{&stranger, nullptr, shell, start.List()};
    ::SendMessage(shell->Handle(), VNTR_SYNCHOSTED, reinterpret_cast<WPARAM>(&stranger),
                  reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(heard, 0);
}

// Placed from the catalogue, the shell is restored from an empty state: the page view still
// opens on the warrant board. A saved state that holds the page view's own is kept.
TEST_F(CertMatrixShell, AShellPlacedFromTheCatalogueOpensThePageViewOnTheWarrantBoard)
{
    Use(kClasses);
    TForm* shell = ChildCreate(nullptr, 1);
    opened.emplace_back(shell);
    TMemoryStream empty;
    ImportParam(shell, &empty, nullptr);
    auto* cert = dynamic_cast<TFormCertMatrix*>(shell);
    ASSERT_EQ(cert->Children().size(), 2u);
    EXPECT_EQ(Hosted(cert, 0)->State, "");
    EXPECT_NE(Hosted(cert, 1)->State.find("BoardName=WARRANTBOARD"), std::string::npos) << Hosted(cert, 1)->State;

    TForm* again = ChildCreate(nullptr, 1);
    opened.emplace_back(again);
    const std::string text = "[CertMatrix]\r\nCaption=x\r\n[TFormCateView]\r\nParam=\r\n";
    TMemoryStream saved;
    saved.WriteBuffer(text.data(), static_cast<int>(text.size()));
    ImportParam(again, &saved, nullptr);
    EXPECT_EQ(Hosted(dynamic_cast<TFormCertMatrix*>(again), 1)->State, "");
}

TEST_F(CertMatrixShell, NewWindowLaunchesOpenTwoShellsAndAPlainLaunchReusesOne)
{
    TFixtureLibraries& libraries = Use(kClasses);
    TFormCertMatrix* first = Launch("CL_NEWWINDOW=1");
    TFormCertMatrix* second = Launch("CL_NEWWINDOW=1");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(libraries.Live.size(), 4u);
    EXPECT_EQ(Hosted(first, 0)->Owner(), first);
    EXPECT_EQ(Hosted(second, 0)->Owner(), second);

    TFormCertMatrix* shared = Launch("");
    TFixtureForm* page = Hosted(shared, 1);
    page->State = "changed";
    EXPECT_EQ(Launch(""), shared);
    // The same two hosted windows, given their default states again.
    EXPECT_EQ(libraries.Live.size(), 6u);
    EXPECT_EQ(Hosted(shared, 1), page);
    EXPECT_EQ(page->Imports, 2);
    EXPECT_NE(page->State.find("BoardName=WARRANTBOARD"), std::string::npos);
}

TEST_F(CertMatrixShell, TheSavedStateGivesEachHostedWindowBackItsOwnBytes)
{
    const std::string searchState("\x01\x00\xFF search\r\n[x]", 15);
    std::string saved;
    {
        TFixtureLibraries& libraries = Use(kClasses);
        TForm* shell = ChildCreate(nullptr, 1);
        opened.emplace_back(shell);
        TMemoryStream empty;
        TMemIniFile start("");
        start.WriteString("CertMatrix", "Caption", "Mine");
        start.SaveToStream(&empty);
        ImportParam(shell, &empty, nullptr);
        EXPECT_EQ(shell->Caption(), "Mine");
        auto* cert = dynamic_cast<TFormCertMatrix*>(shell);
        Hosted(cert, 0)->State = searchState;
        Hosted(cert, 1)->State = "[CateView]\r\nBoardName=WARRANTBOARD\r\n";
        TMemoryStream out;
        ExportParam(shell, &out);
        saved = Text(out);
        ChildDestroy(shell);
        opened.clear();
        // Both hosted windows went through their module, before the shell.
        EXPECT_EQ(libraries.Calls("Destroy").size(), 2u);
        EXPECT_TRUE(libraries.Live.empty());
    }

    plat::test::TempAppRoot root;
    const std::string file = root.Write("certmatrix.ini", saved);
    plat::test::PythonIni python(file);
    ASSERT_EQ(python.Error(), "");
    EXPECT_EQ(python.Value("CertMatrix", "Caption"), "Mine");
    EXPECT_EQ(python.Value("TDerivSheetForm", "Param"), childslot::HexText(searchState.data(), searchState.size()));
    EXPECT_EQ(*childslot::HexBytes(python.Value("TFormCateView", "Param"), 1000),
              "[CateView]\r\nBoardName=WARRANTBOARD\r\n");

    // Restored with the search module missing: the page view gets its bytes, the search's
    // state is written back untouched.
    Use(std::vector<std::string>{"TFormCateView"});
    TForm* shell = ChildCreate(nullptr, 1);
    opened.emplace_back(shell);
    TMemoryStream in;
    in.WriteBuffer(saved.data(), static_cast<int>(saved.size()));
    ImportParam(shell, &in, nullptr);
    auto* cert = dynamic_cast<TFormCertMatrix*>(shell);
    ASSERT_EQ(cert->Children().size(), 2u);
    EXPECT_EQ(cert->Children()[0]->Form(), nullptr);
    EXPECT_EQ(Hosted(cert, 1)->State, "[CateView]\r\nBoardName=WARRANTBOARD\r\n");
    TMemoryStream again;
    ExportParam(shell, &again);
    EXPECT_EQ(Text(again), saved);
}

TEST_F(CertMatrixShell, ABadHexEntryEmptiesOnlyItsOwnSlot)
{
    Use(kClasses);
    for (const char* bad : {"0G", "ABC", "zz", "4142 43"}) {
        TForm* shell = ChildCreate(nullptr, 1);
        opened.emplace_back(shell);
        const std::string text = std::string("[CertMatrix]\r\nCaption=x\r\n[TDerivSheetForm]\r\nParam=") + bad +
            "\r\n[TFormCateView]\r\nParam=414243\r\n";
        TMemoryStream in;
        in.WriteBuffer(text.data(), static_cast<int>(text.size()));
        ImportParam(shell, &in, nullptr);
        auto* cert = dynamic_cast<TFormCertMatrix*>(shell);
        EXPECT_EQ(Hosted(cert, 0)->State, "") << bad;
        EXPECT_EQ(Hosted(cert, 1)->State, "ABC") << bad;
    }
    EXPECT_EQ(childslot::HexBytes("0a0B", 2), std::string("\x0A\x0B"));
    EXPECT_FALSE(childslot::HexBytes("0A0B0C", 2));
}

TEST_F(CertMatrixShell, AnUnknownClassLeavesAnEmptySlotThatNothingReaches)
{
    Use(std::vector<std::string>{});
    TFormCertMatrix* shell = Launch("");
    ASSERT_EQ(shell->Children().size(), 2u);
    EXPECT_FALSE(shell->Children()[0]->Live());
    EXPECT_FALSE(shell->Children()[1]->Live());
    TSyncNotice notice{0, 0, 1};
    ::SendMessage(shell->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    shell->resize(300, 200);
    TMemoryStream out;
    ExportParam(shell, &out);
    // The page view's default state is kept for it.
    EXPECT_NE(Text(out).find("[TFormCateView]"), std::string::npos);
    EXPECT_NE(Text(*shell->Children()[1]->Param()).find("BoardName=WARRANTBOARD"), std::string::npos);
}

// The real modules in the shell, loaded as the host loads them.
TEST_F(CertMatrixShell, TheRealSearchAndPageViewShowInTheShell)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("ChildForms"));
    childfixtures::TLoadedModule derivSheet(root.Path() + "ChildForms/DerivSheet.so", "TDerivSheetForm");
    childfixtures::TLoadedModule tickerWall(root.Path() + "ChildForms/TickerWall.so", "TFormCateView");
    ASSERT_TRUE(derivSheet.Loaded() && tickerWall.Loaded());
    static TLibInfo* entries[2];
    entries[0] = derivSheet.Entry();
    entries[1] = tickerWall.Entry();
    childfixtures::THostParenting parenting;
    const auto saved = deskapi::GetLibraryInfo;
    deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
        for (TLibInfo* e : entries)
            if (e && e->ClassName == name)
                return e;
        return nullptr;
    };
    // Placed, the search raises none of its boxes: it takes its default underlying. (The page
    // view's boxes about the files this test root lacks are not the search's.)
    std::vector<std::string> boxes;
    const plat::MessageBoxAnswerer before = plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        if (info.caption == "提示" || info.caption == "權證專區 - 商品搜尋")
            boxes.push_back(info.text);
        return IDOK;
    });
    TFormCertMatrix* shell = Launch("CL_NAME=權證看板&CL_WIDTH=870&CL_HEIGHT=640");
    plat::test::PumpEvents();
    plat::SetMessageBoxAnswerer(before);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->Children()[0]->Live());
    ASSERT_TRUE(shell->Children()[1]->Live());
    TForm* search = shell->Children()[0]->Form();
    TForm* page = shell->Children()[1]->Form();
    EXPECT_EQ(search->objectName(), "DerivSheetForm");
    EXPECT_EQ(page->objectName(), "FormCateView");
    EXPECT_EQ(search->parentWidget(), shell);
    EXPECT_EQ(page->parentWidget(), shell);
    plat::test::PumpEvents();
    modulewindows::Shot(shell, "certmatrix-window.png");
    TMemoryStream out;
    ExportParam(shell, &out);
    EXPECT_NE(Text(out).find("[TDerivSheetForm]"), std::string::npos);
    ChildDestroy(shell);
    deskapi::GetLibraryInfo = saved;
}

} // namespace

} // namespace formcertmatrix_test
