// DeskApi against a test host window: every export arrives as its service message with its
// parameters, and returns the host's answer.
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace deskapi_test {

using namespace deskapi;

namespace {

struct Received {
    UINT Message = 0;
    WPARAM W = 0;
    LPARAM L = 0;
};

// The test host: records what arrives, answers what the case sets, and looks into the records
// that DeskApi builds on its stack while the message is being handled.
class DeskApiHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform = std::make_unique<TVantoroPlatform>();
        ASSERT_NE(0u, Platform->Handle());
        Register = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(Platform->Handle(), "RegisterDeskHost"));
        ASSERT_NE(nullptr, Register);
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        Register(Host);
    }

    void TearDown() override
    {
        Register(0);
        DestroyWindow(Host);
        Platform.reset();
    }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        Log.push_back(Received{msg, w, l});
        if (Inspect)
            Inspect(msg, w, l);
        if (msg == VNTR_FOLDER) {
            FolderText = plat::AppFolder(static_cast<int>(l));
            if (!FolderText.empty())
                FolderText.pop_back();
            return reinterpret_cast<LRESULT>(FolderText.c_str());
        }
        if (Answers.count(msg))
            return Answers[msg](w, l);
        return Reply;
    }

    const Received& Last() const { return Log.back(); }

    std::unique_ptr<TVantoroPlatform> Platform;
    HWND (*Register)(HWND) = nullptr;
    HWND Host = 0;
    std::vector<Received> Log;
    LRESULT Reply = 0;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> Answers;
    std::function<void(UINT, WPARAM, LPARAM)> Inspect;
    std::string FolderText;
};

template <typename T>
LPARAM P(T* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

} // namespace

TEST_F(DeskApiHost, EveryRequestArrivesAsItsMessageAndReturnsTheAnswer)
{
    auto* component = reinterpret_cast<TComponent*>(0x1000);
    auto* form = reinterpret_cast<TForm*>(0x2000);
    auto* formComponent = reinterpret_cast<TComponent*>(0x2000);
    auto* lines = reinterpret_cast<TStrings*>(0x3000);
    char record[16] = {};
    const char* text = "TFormKBar";
    Reply = 0x4242;
    const LRESULT reply = Reply;

    // Each row: the call (its result as a number), then the message, wParam and lParam that must
    // arrive, and the result the call must give for the host's answer 0x4242.
    struct Case {
        const char* name;
        std::function<LRESULT()> call;
        UINT message;
        WPARAM w;
        LPARAM l;
        LRESULT result;
    };
    const Case cases[] = {
        {"GetProcessStatus", [] { return deskapi::GetProcessStatus(); }, VNTR_PROCESSSTATUS, 0, 0, reply},
        {"GetMDIParent", [&] { return P(deskapi::GetMDIParent(component)); }, VNTR_GETMDIFORM, 0x1000, 0, reply},
        {"GetMDIFormCount", [] { return deskapi::GetMDIFormCount(); }, VNTR_FRAMECOUNT, 0, 0, reply},
        {"GetLibraryInfo", [&] { return P(deskapi::GetLibraryInfo(text)); }, VNTR_LIBRARYINFO,
         reinterpret_cast<WPARAM>(text), 0, reply},
        {"GetCategoryInfo", [&] { return P(deskapi::GetCategoryInfo(text)); }, VNTR_CATEGORYINFO,
         reinterpret_cast<WPARAM>(text), 0, reply},
        {"GetPopupFormOwner", [] { return P(deskapi::GetPopupFormOwner()); }, VNTR_POPUPOWNER, 0, 0, reply},
        {"GetSystemPopupMenu", [] { return P(deskapi::GetSystemPopupMenu(2)); }, VNTR_SYSTEMMENU, 0, 2, reply},
        {"GetAppRootDir", [] { return P(deskapi::GetAppRootDir()); }, VNTR_ROOTFOLDER, 0, 0, reply},
        {"GetPrimaryKey", [&] { return P(deskapi::GetPrimaryKey(component)); }, VNTR_PARENTFRAME, 0x1000, 0, reply},
        {"GetMDIChildStatus", [&] { return deskapi::GetMDIChildStatus(formComponent); }, VNTR_CHILDSTATUS, 0x2000, 0,
         reply},
        {"GetParamInfo", [&] { return P(deskapi::GetParamInfo(text)); }, VNTR_PARAMTEXT, reinterpret_cast<WPARAM>(text),
         0, reply},
        {"GetAppProperty", [&] { return deskapi::GetAppProperty(reinterpret_cast<tagApplicationProperty*>(record)); },
         VNTR_APPPROPERTY, 0, P(record), 1},
        {"GetMultiView", [&] { return P(deskapi::GetMultiView(form)); }, VNTR_FRAMEVIEWGROUP, 0x2000, 0, reply},
        {"GetNowViewItem", [&] { return P(deskapi::GetNowViewItem(form)); }, VNTR_FRAMEVIEWITEM, 0x2000, 0, reply},
        {"SetTrayIconVisible",
         [] {
             deskapi::SetTrayIconVisible(TRUE);
             return LRESULT(0);
         },
         VNTR_TRAYICON, 0, 1, 0},
        {"GetFocusedChild", [&] { return P(deskapi::GetFocusedChild(component)); }, VNTR_GETMDICHILD, 0x1000, 0, reply},
        {"SetChildFormFocus",
         [&] {
             deskapi::SetChildFormFocus(formComponent);
             return LRESULT(0);
         },
         VNTR_CHILDFOCUS, 0x2000, 1, 0},
        {"Broadcasting send",
         [&] {
             deskapi::Broadcasting(formComponent, 0x301, 1);
             return LRESULT(0);
         },
         VNTR_BROADCASTSEND, 0x2000, 0x301, 0},
        {"Broadcasting post",
         [&] {
             deskapi::Broadcasting(formComponent, 0x301, 0);
             return LRESULT(0);
         },
         VNTR_BROADCASTPOST, 0x2000, 0x301, 0},
        {"ChildFormSize",
         [&] {
             deskapi::ChildFormSize(formComponent);
             return LRESULT(0);
         },
         VNTR_CHILDSIZE, 0x2000, 1, 0},
        {"ChildFormSizeEx",
         [&] {
             deskapi::ChildFormSizeEx(formComponent, 0);
             return LRESULT(0);
         },
         VNTR_CHILDSIZE, 0x2000, 0, 0},
        {"SetDLLParent",
         [] {
             deskapi::SetDLLParent(7, 9);
             return LRESULT(0);
         },
         VNTR_SETDLLPARENT, 7, 9, 0},
        {"ReloadVantoro",
         [] {
             deskapi::ReloadVantoro();
             return LRESULT(0);
         },
         VNTR_RELOADFRAMES, 0, 0, 0},
        {"RecreateVantoro",
         [] {
             deskapi::RecreateVantoro();
             return LRESULT(0);
         },
         VNTR_RECREATEFRAMES, 0, 0, 0},
        {"LibraryExecute", [&] { return deskapi::LibraryExecute(component, lines); }, VNTR_RUNLIBRARY, 0x1000, 0x3000,
         1},
        {"LoadVNTRLibrary", [&] { return static_cast<LRESULT>(deskapi::LoadVNTRLibrary(text)); }, VNTR_LOADLIBRARY, 0,
         P(text), reply},
        {"ChangeView", [&] { return deskapi::ChangeView(component, record); }, VNTR_CHANGEVIEW, 0x1000, P(record),
         reply},
        {"PopupActiveMDIChild",
         [&] {
             deskapi::PopupActiveMDIChild(form);
             return LRESULT(0);
         },
         VNTR_POPUPCHILD, 0x2000, 0, 0},
        {"ZoomActiveMDIChild",
         [&] {
             deskapi::ZoomActiveMDIChild(form);
             return LRESULT(0);
         },
         VNTR_ZOOMCHILD, 0x2000, 0, 0},
        {"SetMultiFramePos",
         [] {
             deskapi::SetMultiFramePos(nullptr, 1);
             return LRESULT(0);
         },
         VNTR_FRAMEPOS, 0, 1, 0},
        {"ShrinkApplication",
         [] {
             deskapi::ShrinkApplication(0);
             return LRESULT(0);
         },
         VNTR_SHRINK, 0, 0, 0},
        {"RestoreApplication",
         [] {
             deskapi::RestoreApplication(0);
             return LRESULT(0);
         },
         VNTR_RESTORE, 0, 0, 0},
        {"AllVantorosWereIconic", [] { return deskapi::AllVantorosWereIconic(); }, VNTR_FRAMESHIDDEN, 0, 0, 1},
        {"PopupHint",
         [&] {
             deskapi::PopupHint(component, text);
             return LRESULT(0);
         },
         VNTR_CONTROLHINT, 0x1000, P(text), 0},
        {"CancelHint",
         [&] {
             deskapi::CancelHint(component);
             return LRESULT(0);
         },
         VNTR_CONTROLHINT, 0x1000, 0, 0},
        {"PopupFormSequenceChange",
         [&] {
             deskapi::PopupFormSequenceChange(form, 3);
             return LRESULT(0);
         },
         VNTR_POPUPSEQUENCE, 0x2000, 3, 0},
        {"ClosePopupFormNotice",
         [&] {
             deskapi::ClosePopupFormNotice(form);
             return LRESULT(0);
         },
         VNTR_POPUPNOTICE, 0x2000, 0, 0},
        {"CloseViewChanged",
         [&] {
             deskapi::CloseViewChanged(form);
             return LRESULT(0);
         },
         VNTR_VIEWNOTICE, 0x2000, 0, 0},
        {"CloseHotkeyNotice", [&] { return deskapi::CloseHotkeyNotice(formComponent); }, VNTR_HOTKEYNOTICE, 0x2000, 0,
         reply},
        {"CloseIdleNotice", [&] { return deskapi::CloseIdleNotice(form); }, VNTR_IDLENOTICE, 0x2000, 0, reply},
        {"SpecifySymbol",
         [&] {
             deskapi::SpecifySymbol(formComponent, record);
             return LRESULT(0);
         },
         VNTR_SPECIFYSYMBOL, 0x2000, P(record), 0},
        {"CollectSymbol",
         [&] {
             deskapi::CollectSymbol(5, record);
             return LRESULT(0);
         },
         VNTR_COLLECTSYMBOL, 5, P(record), 0},
        {"ResetControlFontName",
         [&] {
             deskapi::ResetControlFontName(component, text);
             return LRESULT(0);
         },
         VNTR_CONTROLFONT, 0x1000, P(text), 0},
    };
    for (const Case& c : cases) {
        Log.clear();
        const LRESULT result = c.call();
        ASSERT_EQ(1u, Log.size()) << c.name;
        EXPECT_EQ(c.message, Last().Message) << c.name;
        EXPECT_EQ(c.w, Last().W) << c.name;
        EXPECT_EQ(c.l, Last().L) << c.name;
        EXPECT_EQ(c.result, result) << c.name;
    }
}

TEST_F(DeskApiHost, RequestsWithRecordsHandTheHostTheirContents)
{
    auto* form = reinterpret_cast<TForm*>(0x2000);
    auto* formComponent = reinterpret_cast<TComponent*>(0x2000);
    auto* lines = reinterpret_cast<TStrings*>(0x3000);
    std::vector<std::string> seen;
    Inspect = [&](UINT msg, WPARAM w, LPARAM l) {
        const auto p = reinterpret_cast<const void*>(l);
        if (msg == VNTR_RUNFUNCTION) {
            auto* r = static_cast<const THostFunctionRecord*>(p);
            seen.push_back("function " + std::to_string(r->Function) + (r->Lines == lines ? " lines" : ""));
        } else if (msg == VNTR_SHOWPREVIEW) {
            auto* r = static_cast<const TPreviewRecord*>(p);
            seen.push_back("preview " + std::to_string(r->Mode) + " " + std::to_string(r->Value));
        } else if (msg == VNTR_BANDITEMSTATUS) {
            auto* r = static_cast<const TBandItemStatusRecord*>(p);
            seen.push_back(std::string("band ") + r->ItemName + " " + std::to_string(w) +
                           (r->Component == formComponent ? " frame" : ""));
        } else if (msg == VNTR_HOTKEYNOTICE && l) {
            auto* r = static_cast<const THotkeyRegistration*>(p);
            seen.push_back("hotkey " + std::to_string(r->Level) + (r->Data == form ? " data" : ""));
        } else if (msg == VNTR_IDLENOTICE && l) {
            auto* r = static_cast<const TIdleRegistration*>(p);
            seen.push_back("idle " + std::to_string(r->Seconds) + (r->Key == reinterpret_cast<void*>(w) ? " key" : ""));
        } else if (msg == VNTR_POPUPNOTICE || msg == VNTR_VIEWNOTICE) {
            auto* r = static_cast<void* const*>(p);
            seen.push_back(std::string(msg == VNTR_POPUPNOTICE ? "popup" : "view") + (r[1] == form ? " data" : ""));
        }
    };
    Reply = 1;
    EXPECT_TRUE(deskapi::FunctionExecute(nullptr, 2, lines));
    deskapi::ShowPreview(form, 2, 7);
    deskapi::SetBandItemStatus(formComponent, "MenuBar", TRUE);
    const THotkeyHandler handler{nullptr, form};
    EXPECT_EQ(1, deskapi::OpenHotkeyNotice(formComponent, 3, &handler));
    EXPECT_EQ(1, deskapi::OpenIdleNotice(form, 600, nullptr, nullptr));
    const TPopupFormNoticeRecord popup{nullptr, form};
    deskapi::OpenPopupFormNotice(form, &popup);
    const TViewChangedRecord view{nullptr, form};
    deskapi::OpenViewChanged(form, &view);
    EXPECT_EQ((std::vector<std::string>{"function 2 lines", "preview 2 7", "band MenuBar 1 frame", "hotkey 3 data",
                                        "idle 600 key", "popup data", "view data"}),
              seen);
}

TEST_F(DeskApiHost, GetVNTRPathGivesEachNumberedFolder)
{
    const std::string root = plat::AppRoot();
    const std::map<int, std::string> folders = {
        {1, ""},           {2, "System"},      {3, "Config"},   {4, "Update"},    {5, "Backup"},   {6, "MultiFrame"},
        {7, "Icons"},      {8, "Graphics"},    {9, "Language"}, {10, "AutoRun"},  {11, "Dialogs"}, {12, "CommonLib"},
        {13, "CustomLib"}, {14, "ChildForms"}, {15, "MDIBand"}, {16, "Resource"}, {255, "Temp"}};
    for (const auto& [index, name] : folders) {
        const char* path = deskapi::GetVNTRPath(index);
        ASSERT_NE(nullptr, path) << index;
        const std::string expected = name.empty() ? root.substr(0, root.size() - 1) : root + name;
        EXPECT_EQ(expected, path) << index;
        EXPECT_EQ(expected, PlatformFolder(index)) << index;
    }
    for (int index : {0, 17, 254})
        EXPECT_STREQ("", deskapi::GetVNTRPath(index)) << index;
}

TEST_F(DeskApiHost, EnumerationsAskForTheCountThenEachItem)
{
    static int items[3];
    Answers[VNTR_ENUMPOPUPS] = [](WPARAM w, LPARAM l) -> LRESULT {
        return w == VNTR_ENUMCOUNT ? 3 : reinterpret_cast<LRESULT>(&items[l]);
    };
    Answers[VNTR_ENUMBANDITEMS] = [](WPARAM w, LPARAM l) -> LRESULT {
        const auto* query = reinterpret_cast<const TBandItemQuery*>(l);
        if (w == VNTR_ENUMCOUNT)
            return query->Component ? 2 : -1;
        return reinterpret_cast<LRESULT>(&items[query->Index]);
    };
    std::vector<void*> got;
    auto collect = [](void* item, void* list) { static_cast<std::vector<void*>*>(list)->push_back(item); };

    EXPECT_TRUE(deskapi::EnumPopupForm(collect, &got));
    EXPECT_EQ((std::vector<void*>{&items[0], &items[1], &items[2]}), got);

    got.clear();
    EXPECT_TRUE(deskapi::EnumBandItem(reinterpret_cast<TComponent*>(0x1000), collect, &got));
    EXPECT_EQ((std::vector<void*>{&items[0], &items[1]}), got);
    // A frame without a band list.
    EXPECT_FALSE(deskapi::EnumBandItem(nullptr, collect, &got));

    const std::pair<BOOL (*)(TItemCallback, void*), UINT> simple[] = {
        {deskapi::EnumMultiView, VNTR_ENUMVIEWS},
        {deskapi::EnumChildLibrary, VNTR_ENUMLIBRARIES},
        {deskapi::EnumChildCategory, VNTR_ENUMCATEGORIES}};
    for (const auto& [enumerate, message] : simple) {
        got.clear();
        EXPECT_TRUE(enumerate(collect, &got)); // the host has none of them
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(message, Last().Message);
        EXPECT_EQ(VNTR_ENUMCOUNT, Last().W);
        EXPECT_FALSE(enumerate(nullptr, &got));
    }
}

TEST_F(DeskApiHost, CustomNoticeGoesToTheTargetWindow)
{
    int record = 0;
    Reply = 5;
    EXPECT_EQ(5, deskapi::CustomNotice(Host, 1, &record));
    ASSERT_EQ(1u, Log.size());
    EXPECT_EQ(VNTR_CUSTOMNOTICE, Last().Message);
    EXPECT_EQ(1u, Last().W);
    EXPECT_EQ(P(&record), Last().L);
    EXPECT_EQ(0, deskapi::CustomNotice(0, 1, &record));
}

TEST_F(DeskApiHost, WithoutAHostEveryRequestAnswersNothing)
{
    Register(0);
    EXPECT_EQ(nullptr, deskapi::GetVNTRPath(12));
    EXPECT_EQ("", PlatformFolder(12));
    EXPECT_EQ(0u, deskapi::LoadVNTRLibrary("/nowhere/X.dll"));
    EXPECT_EQ(nullptr, deskapi::GetLibraryInfo("TFormKBar"));
    EXPECT_FALSE(deskapi::EnumPopupForm([](void*, void*) {}, nullptr));
    deskapi::ReloadVantoro();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(0u, Register(Host));
}

} // namespace deskapi_test
