// A test host for the quote board: a temporary application root with DeskApi (and, when asked,
// TongueBox), a host window that answers the platform's folder, library, child-status, hot-key,
// size and view requests, and a main form that relays window links as the host does (it keeps the
// sender's items and lets each linked window pull them). The module is attached in process.
#pragma once

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/bindings/bindingtypes.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "components/message.h"
#include "platform/core/list.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace walltest {

inline std::string TestLibs()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return libs ? libs : "libs";
}

// A title file of the given boards: name, caption, kind, page index and tab state each.
struct TBoardLine {
    const char* Name;
    const char* Caption;
    const char* Kind;
    int Index;
    int Tab;
};
inline std::string TitleFile(const std::vector<TBoardLine>& boards)
{
    std::string text = "[TickerWall]\nQuoteCount=" + std::to_string(boards.size()) + "\n";
    for (std::size_t i = 0; i < boards.size(); ++i)
        text += "BoardName_" + std::to_string(i) + "=" + boards[i].Name + "\n";
    for (const TBoardLine& b : boards)
        text += std::string("[") + b.Name + "]\ncName=" + b.Caption + "\ncWhichKind=" + b.Kind +
            "\niIndex=" + std::to_string(b.Index) + "\nbTag=" + std::to_string(b.Tab) + "\n";
    return text;
}

class WallHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes_ = std::make_unique<plat::test::MessageBoxRecorder>();
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        if (WithTongueBox()) {
            ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TongueBox.so") && Root.CopyFromBuildRoot("Language"));
        }
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
        Main = CreateForm<TForm>();
        Main->SetName("FormController");
        Application->SetMainForm(Main);
        Main->HookWindowProc(
            [this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) { return Relay(msg, w, l, result); });
        Prepare();
        tickerwall::Attach();
    }

    void TearDown() override
    {
        for (TFormCateView* frame : FramesToFree())
            frame->Free();
        tickerwall::Detach();
        Application->SetMainForm(nullptr);
        delete Main;
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        if (DeskApi)
            FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    // Writes the fixture's files before the module attaches.
    virtual void Prepare() { }
    virtual bool WithTongueBox() const { return false; }

    std::vector<TFormCateView*> FramesToFree() const
    {
        std::vector<TFormCateView*> frames;
        if (TList* views = tickerwall::BoardViews())
            for (void* v : views->Items())
                frames.push_back(static_cast<TFormCateView*>(v));
        return frames;
    }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        switch (msg) {
        case deskapi::VNTR_ROOTFOLDER:
            RootText = Root.Path();
            return reinterpret_cast<LRESULT>(RootText.c_str());
        case deskapi::VNTR_FOLDER:
            Folder = plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty() && Folder.back() == '/')
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        case deskapi::VNTR_LOADLIBRARY:
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        case deskapi::VNTR_CHILDSTATUS:
            return ChildStatus;
        case deskapi::VNTR_GETMDIFORM:
            return reinterpret_cast<LRESULT>(Main);
        case deskapi::VNTR_FRAMEVIEWGROUP:
            return reinterpret_cast<LRESULT>(ViewGroup);
        case deskapi::VNTR_FRAMEVIEWITEM:
            return reinterpret_cast<LRESULT>(ViewItem);
        case deskapi::VNTR_CHILDSIZE:
            SizeToggles.push_back(reinterpret_cast<TComponent*>(w));
            return 0;
        case deskapi::VNTR_HOTKEYNOTICE:
            if (l) {
                const auto* r = reinterpret_cast<const deskapi::THotkeyRegistration*>(l);
                HotKeys[reinterpret_cast<TComponent*>(w)] = THotkeyHandler{r->Proc, r->Data};
            } else {
                HotKeys.erase(reinterpret_cast<TComponent*>(w));
            }
            return 1;
        default:
            return 0;
        }
    }

    // The link relay: the sender's items are kept and every linked window is told to pull them.
    bool Relay(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
    {
        if (msg == VNTR_SYNCLINK) {
            const auto* link = reinterpret_cast<const TSyncLinkRecord*>(l);
            Mailbox.Clear();
            Mailbox.Assign(link->List);
            for (TForm* target : LinkTargets)
                if (target != link->Source) {
                    TSyncNotice notice{Main->Handle(), 7, Mailbox.Mask()};
                    ::SendMessage(target->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
                }
            result = 0;
            return true;
        }
        if (msg == VNTR_SYNCPULL) {
            if (w == VNTR_SYNCCOUNT)
                result = Mailbox.Count();
            else
                result = reinterpret_cast<LRESULT>(Mailbox.GetItem(static_cast<int>(l >> 16)));
            return true;
        }
        return false;
    }

    // Presses a host hot key in a frame as the host hands it on.
    bool PressHotKey(TFormCateView* frame, WORD code)
    {
        auto it = HotKeys.find(frame);
        if (it == HotKeys.end())
            return false;
        TWMKey key;
        key.CharCode = code;
        bool handled = false;
        it->second.Proc(&key, &handled, it->second.Data);
        return handled;
    }

    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    TForm* Main = nullptr;
    std::string RootText;
    std::string Folder;
    std::int32_t ChildStatus = 0;
    std::vector<TComponent*> SizeToggles;
    std::map<TComponent*, THotkeyHandler> HotKeys;
    std::vector<TForm*> LinkTargets;
    // The view group of the frames' parent and the view shown now (GetMultiView,
    // GetNowViewItem); none unless a test sets them.
    TMultiViewData* ViewGroup = nullptr;
    TViewItemData* ViewItem = nullptr;
    TSyncList Mailbox;

private:
    std::unique_ptr<plat::test::MessageBoxRecorder> boxes_;

protected:
    plat::test::MessageBoxRecorder& Boxes() { return *boxes_; }
};

} // namespace walltest
