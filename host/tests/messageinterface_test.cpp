// The host's message interface: folders by number, the frame look-up rules, frame services,
// notice registrations, and module windows reaching the host through DeskApi, down to two linked
// windows exchanging a symbol through the host and their frame.
#include "host/services/messageinterface.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/forms/synclist.h"
#include "components/trayicon.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/catalogue/childformlib.h"
#include "host/controller/formcontroller.h"
#include "host/controller/hostmessageinterface.h"
#include "host/frames/hotkeys.h"
#include "host/services/launchrunner.h"
#include "host/services/notices.h"
#include "host/tests/helpers/fakeservices.h"
#include "host/tests/hosttestkit.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace messageinterface_test {

using namespace deskapi;

namespace {

// Without the environment variable it looks in the current folder.
std::string TestLibrary(const std::string& name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

// Passing a form converts it to its TComponent part first, which may move the address; only then
// does it become a number. Casting a TForm* directly gives a different value.
WPARAM W(TComponent* c)
{
    return reinterpret_cast<WPARAM>(c);
}

// The controller: a form whose window procedure hands the service messages to the interface.
class HostMessages : public ::testing::Test {
protected:
    // Builds the chain a request takes: Send, the controller's window, the hook, Dispatch. The
    // host is passed twice because the one fake fills both parts the interface asks for.
    void SetUp() override
    {
        // Root.Path() ends with a slash. The host's root has none, so "/System" can be added to
        // it.
        Host.Root = Root.Path().substr(0, Root.Path().size() - 1);
        Controller = CreateForm<TForm>();
        Host.Handle = Controller->Handle();
        Services = std::make_unique<TMessageInterface>(Host, Host);
        Controller->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            // The controller's window can still get messages after TearDown has reset Services, so
            // the pointer is checked. The returned flag tells the window whether the message was
            // handled.
            return Services && Services->Dispatch(msg, w, l, result);
        });
        Application->SetMainForm(Controller);
    }
    // Services goes before the controller whose window calls it. The frames follow later as
    // members: Frames is declared last and so destroyed before Host, which only points to them.
    void TearDown() override
    {
        Application->SetMainForm(nullptr);
        Services.reset();
        delete Controller;
    }

    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(Host.Handle, msg, w, l); }

    // Enters the frame twice: Frames owns it, while Host.Frames is the list the interface
    // searches. A frame missing from the second is unknown to the look-ups.
    TForm* MakeFrame(const char* name)
    {
        auto* frame = CreateForm<TForm>();
        frame->SetName(name);
        frame->SetFormStyle(fsMDIForm);
        Frames.emplace_back(frame);
        Host.Frames.push_back(frame);
        return frame;
    }

    plat::test::TempAppRoot Root;
    FakeHost Host;
    TForm* Controller = nullptr;
    std::unique_ptr<TMessageInterface> Services;
    std::vector<std::unique_ptr<TForm>> Frames;
};

TEST_F(HostMessages, FolderTextsByIndex)
{
    struct Case {
        int index;
        std::string folder;
    };
    const std::string root = Host.Root;
    // Numbers without a folder answer with an empty text and never with null. Number 1 is the root
    // itself, without a closing slash.
    const Case cases[] = {{0, ""},
                          {17, ""},
                          {254, ""},
                          {-1, ""},
                          {1, root},
                          {2, root + "/System"},
                          {12, root + "/CommonLib"},
                          {16, root + "/Resource"},
                          {255, root + "/Temp"}};
    for (const Case& c : cases) {
        // The folder number travels in lParam; wParam is unused.
        auto* text = reinterpret_cast<const char*>(Send(VNTR_FOLDER, 0, c.index));
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(c.folder, std::string(text)) << c.index;
    }
    // The answer is the host's storage: the next request overwrites it.
    auto* first = reinterpret_cast<const char*>(Send(VNTR_FOLDER, 0, 2));
    Send(VNTR_FOLDER, 0, 3);
    // The pointer came from the request for folder 2 but now reads as folder 3. A caller who keeps
    // the text must copy it before asking again.
    EXPECT_EQ(root + "/Config", std::string(first));
    EXPECT_EQ(root, std::string(reinterpret_cast<const char*>(Send(VNTR_ROOTFOLDER))));
    EXPECT_EQ("Mine",
              std::string(reinterpret_cast<const char*>(Send(VNTR_PARAMTEXT, reinterpret_cast<WPARAM>("Mine")))));
    EXPECT_EQ("", std::string(reinterpret_cast<const char*>(Send(VNTR_PARAMTEXT, 0))));
}

TEST_F(HostMessages, FrameLookUpsFollowOwnersAndParents)
{
    TForm* frame = MakeFrame("Vantoro_A");
    // The chain: the frame owns child, child owns control, and control owns plain, which has no
    // window. Look-ups start at any link and climb. plain lies on the stack and ends before the
    // frame is freed.
    auto* child = new TForm(frame);
    child->SetFormStyle(fsMDIChild);
    auto* control = new TForm(child, child); // a control placed on the child
    TComponent plain(control);

    // The question carries the component address, while the answer is the address of the form.
    EXPECT_EQ(reinterpret_cast<LRESULT>(frame), Send(VNTR_GETMDIFORM, W(&plain)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(child), Send(VNTR_GETMDICHILD, W(&plain)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(child), Send(VNTR_GETMDICHILD, W(control)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(frame), Send(VNTR_PARENTFRAME, W(control)));
    EXPECT_EQ(0, Send(VNTR_GETMDIFORM, 0));
    // No owner and no parent, so climbing from it ends without a frame.
    TForm alone;
    EXPECT_EQ(0, Send(VNTR_GETMDIFORM, W(&alone)));
    EXPECT_EQ(0, Send(VNTR_GETMDICHILD, W(&alone)));

    // Child status: the owning frame answers for its children; others get 4.
    frame->HookWindowProc([&](UINT msg, WPARAM w, LPARAM, LRESULT& result) {
        if (msg != VNTR_CHILDSTATUS)
            return false;
        // The request below names control, but the frame is handed child. The 7 proves that the
        // host looked up the child window first; any other form would give 5.
        result = reinterpret_cast<TForm*>(w) == child ? 7 : 5;
        return true;
    });
    EXPECT_EQ(7, Send(VNTR_CHILDSTATUS, W(control), 1));
    auto* appOwned = new TForm(Application);
    EXPECT_EQ(4, Send(VNTR_CHILDSTATUS, W(appOwned)));
    appOwned->Free();
    // Owned by the pop-up owner and left to it, so it is not freed here.
    auto* popup = new TForm(Services->PopupOwner());
    EXPECT_EQ(4, Send(VNTR_CHILDSTATUS, W(popup)));
    EXPECT_EQ(4, Send(VNTR_CHILDSTATUS, W(&alone)));
    EXPECT_EQ(0, Send(VNTR_CHILDSTATUS, 0));
    EXPECT_EQ(1, Send(VNTR_FRAMECOUNT));
}

TEST_F(HostMessages, HidingShowingShrinkingAndRestoringFrames)
{
    TForm* a = MakeFrame("A");
    TForm* b = MakeFrame("B");
    a->Show();
    b->Show();
    auto* popup = new TForm(Services->PopupOwner());
    popup->Show();

    // lParam 0 hides and 1 shows. The frame is named in wParam, and a wParam of 0, as used further
    // down, means every frame.
    Send(VNTR_FRAMEPOS, W(a), 0);
    EXPECT_FALSE(a->Visible());
    // Frame B is still visible, so the frames do not count as hidden yet.
    EXPECT_EQ(0, Send(VNTR_FRAMESHIDDEN));
    Send(VNTR_FRAMEPOS, W(b), 0);
    EXPECT_EQ(1, Send(VNTR_FRAMESHIDDEN)); // the last visible frame went
    Send(VNTR_FRAMEPOS, 0, 1);
    EXPECT_TRUE(a->Visible() && b->Visible());
    EXPECT_EQ(0, Send(VNTR_FRAMESHIDDEN));

    // Shrink and restore: the active frame comes back last.
    Send(HM_ACTIVEFRAME, 0, reinterpret_cast<LPARAM>(a));
    std::vector<std::string> shown;
    // Set only now, so the first showing above is not recorded.
    a->OnShow = [&] { shown.push_back("A"); };
    b->OnShow = [&] { shown.push_back("B"); };
    Send(VNTR_SHRINK);
    EXPECT_FALSE(a->Visible() || b->Visible() || popup->Visible());
    EXPECT_EQ(1, Send(VNTR_FRAMESHIDDEN));
    // Shrinking hands the active frame to the host to keep, before the frames are hidden from
    // view.
    EXPECT_EQ(a, Host.Saved);
    Send(VNTR_RESTORE);
    EXPECT_TRUE(a->Visible() && b->Visible() && popup->Visible());
    // A was made first but is shown last, because it was the active frame.
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), shown);
    EXPECT_EQ(0, Send(VNTR_FRAMESHIDDEN));

    Send(VNTR_RELOADFRAMES);
    EXPECT_EQ(1, Host.Reloads);
}

TEST_F(HostMessages, FrameServicesReachTheFrameOfAComponent)
{
    TForm* frame = MakeFrame("F");
    auto* child = new TForm(frame);
    std::vector<UINT> received;
    WPARAM focused = 0;
    // Records every message that arrives and claims it, so nothing goes on to the form's own
    // handling. For "bad" it throws, to show what the host does with a failing frame.
    frame->HookWindowProc([&](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
        received.push_back(msg);
        if (msg == VNTR_CHILDFOCUS)
            focused = w;
        if (msg == VNTR_CHANGEVIEW) {
            if (std::strcmp(reinterpret_cast<const char*>(l), "bad") == 0)
                throw std::runtime_error("view");
            result = 1;
        }
        return true;
    });
    // Static because the notice takes a plain function pointer: its lambda cannot capture, so it
    // can reach only static storage.
    static std::vector<std::string> changed;
    TViewChangedRecord notice{[](TForm*, void* item, void*) { changed.emplace_back(static_cast<char*>(item)); },
                              nullptr};
    Send(VNTR_VIEWNOTICE, W(child), reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(1, Send(VNTR_CHANGEVIEW, W(child), reinterpret_cast<LPARAM>("Charts")));
    // The frame's exception stops at the host, and the caller gets 0. The view did not change, so
    // no notice runs, and "Charts" stays the only recorded entry.
    EXPECT_EQ(0, Send(VNTR_CHANGEVIEW, W(child), reinterpret_cast<LPARAM>("bad")));
    TForm stray;
    EXPECT_EQ(0, Send(VNTR_CHANGEVIEW, W(&stray), reinterpret_cast<LPARAM>("Charts")));
    EXPECT_EQ(std::vector<std::string>{"Charts"}, changed);

    TPreviewRecord preview{1, 2};
    EXPECT_EQ(1, Send(VNTR_SHOWPREVIEW, W(&stray), reinterpret_cast<LPARAM>(&preview)));
    EXPECT_EQ(0, Send(VNTR_SHOWPREVIEW, W(frame), reinterpret_cast<LPARAM>(&preview)));

    // Band items of the component's frame.
    Host.Bands = {"Clock", "Quote"};
    // The query holds an index and a component whose frame is asked. The count ignores the index;
    // the item request uses it, so 1 gives the second band, "Quote".
    TBandItemQuery query{1, child};
    EXPECT_EQ(2, Send(VNTR_ENUMBANDITEMS, VNTR_ENUMCOUNT, reinterpret_cast<LPARAM>(&query)));
    EXPECT_EQ("Quote",
              std::string(reinterpret_cast<const char*>(
                  Send(VNTR_ENUMBANDITEMS, VNTR_ENUMITEM, reinterpret_cast<LPARAM>(&query)))));
    TBandItemQuery strayQuery{0, &stray};
    EXPECT_EQ(0, Send(VNTR_ENUMBANDITEMS, VNTR_ENUMCOUNT, reinterpret_cast<LPARAM>(&strayQuery)));
    TBandItemStatusRecord status{0, child, "Clock"};
    Send(VNTR_BANDITEMSTATUS, 3, reinterpret_cast<LPARAM>(&status));
    EXPECT_EQ(std::vector<std::string>{"Clock+"}, Host.Shown);

    // Hot-key receivers: the frame's list for its windows, the host's for others.
    THotkeyPreviewer frameReceivers;
    // Gives the frame a receiver list of its own. The registration for child lands there and the
    // one for stray in the host's list, so each ends up with one.
    Host.Receivers[frame] = &frameReceivers;
    THotkeyRegistration reg{0, 4, [](TWMKey*, bool*, void*) {}, nullptr};
    EXPECT_EQ(0, Send(VNTR_HOTKEYNOTICE, W(child), reinterpret_cast<LPARAM>(&reg)));
    EXPECT_EQ(0, Send(VNTR_HOTKEYNOTICE, W(&stray), reinterpret_cast<LPARAM>(&reg)));
    EXPECT_EQ(1, frameReceivers.Count());
    EXPECT_EQ(1, frameReceivers.HighestLevel());
    EXPECT_EQ(1, Services->Notices().HostReceivers().Count());
    // A null record withdraws the registration. Asking again finds nothing to withdraw and gives
    // -1.
    EXPECT_EQ(0, Send(VNTR_HOTKEYNOTICE, W(child), 0));
    EXPECT_EQ(-1, Send(VNTR_HOTKEYNOTICE, W(child), 0));

    // A child's request reaches its owner with the form itself.
    Send(VNTR_CHILDFOCUS, W(child), 1);
    // Sent with the component address, received as the form address: the host converts it on the
    // way.
    EXPECT_EQ(reinterpret_cast<WPARAM>(child), focused);

    // Posted and sent commands reach the frame.
    received.clear();
    // Sent first but received second. The zoom request is posted and waits for the event loop,
    // while the broadcast reaches the frame inside the call. The request for stray reaches no
    // frame.
    Send(VNTR_ZOOMCHILD, W(frame));
    Send(VNTR_ZOOMCHILD, W(&stray));
    Send(VNTR_BROADCASTSEND, 0, 9);
    Send(0x8409, 0, 0);
    // Returns once three messages are in or the wait runs out; the comparison after it catches a
    // missing or a wrong one.
    plat::test::PumpUntil([&] { return received.size() >= 3; });
    EXPECT_EQ((std::vector<UINT>{VNTR_BROADCASTSEND, VNTR_ZOOMCHILD, 0x8409}), received);
}

// DeskApi hands a frame over as a TForm* (GetMultiView, ShowPreview ...), whose component part
// lies at another address: either address names the frame.
TEST_F(HostMessages, AFrameIsNamedByItsFormAddressAsByItsComponentAddress)
{
    TForm* frame = MakeFrame("F");
    // Answers one message with 77, so that value can only have come from this frame.
    frame->HookWindowProc([](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != FM_VIEWGROUP)
            return false;
        result = 77;
        return true;
    });
    // If the two addresses were equal, the next two checks would test the same thing.
    ASSERT_NE(reinterpret_cast<WPARAM>(frame), W(frame));
    EXPECT_EQ(77, Send(VNTR_FRAMEVIEWGROUP, reinterpret_cast<WPARAM>(frame)));
    EXPECT_EQ(77, Send(VNTR_FRAMEVIEWGROUP, W(frame)));
    TForm stray;
    EXPECT_EQ(0, Send(VNTR_FRAMEVIEWGROUP, reinterpret_cast<WPARAM>(&stray)));
}

TEST_F(HostMessages, RegistrationsThroughTheirMessages)
{
    // Only its address matters: it is the key a registration is stored under.
    int key = 0;
    TPopupFormNoticeRecord popup{[](TComponent*, BYTE, void*) {}, nullptr};
    Send(VNTR_POPUPNOTICE, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(&popup));
    Send(VNTR_POPUPNOTICE, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(&popup));
    // The second record under the same key does not add another entry.
    EXPECT_EQ(1, Services->Notices().PopupNoticeCount());
    Send(VNTR_POPUPNOTICE, reinterpret_cast<WPARAM>(&key), 0);
    EXPECT_EQ(0, Services->Notices().PopupNoticeCount());

    // The answers tell the cases apart: 0 for a new registration, 1 for a key already held, 0 for
    // a withdrawal, and 3 for a key never registered, here the address of idle.
    TIdleRegistration idle{&key, 60, [](std::int32_t, void*) {}, nullptr};
    EXPECT_EQ(0, Send(VNTR_IDLENOTICE, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(&idle)));
    EXPECT_EQ(1, Send(VNTR_IDLENOTICE, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(&idle)));
    EXPECT_EQ(0, Send(VNTR_IDLENOTICE, reinterpret_cast<WPARAM>(&key), 0));
    EXPECT_EQ(3, Send(VNTR_IDLENOTICE, reinterpret_cast<WPARAM>(&idle), 0));

    // Moving a pop-up window: only one the pop-up owner holds, and only to a position >= 0.
    auto* first = new TForm(Services->PopupOwner());
    auto* second = new TForm(Services->PopupOwner());
    TForm stray;
    Send(VNTR_POPUPSEQUENCE, W(&stray), 0);
    Send(VNTR_POPUPSEQUENCE, W(second), -1);
    // Both refused requests left the order alone, so first still stands at 0.
    EXPECT_EQ(first, Services->PopupOwner()->Components(0));
    Send(VNTR_POPUPSEQUENCE, W(second), 0);
    EXPECT_EQ(second, Services->PopupOwner()->Components(0));
    EXPECT_EQ(2, Send(VNTR_ENUMPOPUPS, VNTR_ENUMCOUNT));
    // second took place 0 and pushed first to 1. This answer is a component address, unlike the
    // frame look-ups, which give the form address.
    EXPECT_EQ(reinterpret_cast<LRESULT>(static_cast<TComponent*>(first)), Send(VNTR_ENUMPOPUPS, VNTR_ENUMITEM, 1));
}

// A module window: a form whose button asks the host through DeskApi, as module code does.
class ModuleWindow : public TForm {
public:
    ModuleWindow()
    {
        Button = new QPushButton(this);
        // All requests run in one click, and the answers are stored for the test to check
        // afterwards.
        QObject::connect(Button, &QPushButton::clicked, [this] {
            // 12 is the number of the CommonLib folder, as in the folder table tested above.
            CommonLib = PlatformFolder(12);
            Entry = deskapi::GetLibraryInfo("TSampleForm");
            Missing = deskapi::GetLibraryInfo("TNoSuchForm");
            TStringList lines;
            // Requests are lines of name=value. CL_FILE is relative to the application root.
            lines.SetText("CL_FILE=ChildForms/x.so\nSYMBOL=2330\n");
            Executed = deskapi::LibraryExecute(this, &lines);
            // SetText replaces the whole list, so SYMBOL is not carried over.
            lines.SetText("CL_FILE=ChildForms/missing.so\n");
            Failed = deskapi::LibraryExecute(this, &lines);
        });
    }
    QPushButton* Button;
    std::string CommonLib;
    TLibInfo* Entry = nullptr;
    TLibInfo* Missing = nullptr;
    BOOL Executed = FALSE;
    // Starts as FALSE, which is also the expected answer. The message box checked in the test
    // shows that the call really ran.
    BOOL Failed = FALSE;
};

TEST_F(HostMessages, AModuleWindowReachesTheHostThroughDeskApi)
{
    plat::test::MessageBoxRecorder boxes;
    // Copied before TVantoroPlatform is built, since the platform takes the library from this
    // root.
    ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
    // The copy named x.so serves twice: as the file of the catalogue entry and as the CL_FILE of
    // the run request.
    ASSERT_TRUE(CopyFile(TestLibrary("svc_menulib.so"), Root.Path() + "ChildForms/x.so", FALSE));
    Root.Write("ChildForms/ChildForms.ini",
               "[LibInfo.Sample]\nClassName=TSampleForm\nChildName=Sample\nFileName=x.so\nCategory=Tools\n");
    // Built after the ini file is written. It owns the entry that window.Entry points to, so it
    // must live until the last check.
    TChildFormLib catalogue(Root.Path() + "ChildForms");
    Host.Library = &catalogue;

    TVantoroPlatform platform;
    ASSERT_NE(0u, platform.Handle());
    auto registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(platform.Handle(), "RegisterDeskHost"));
    ASSERT_NE(nullptr, registerHost);
    // From here on, requests made through DeskApi are sent to the controller's window. Without it
    // the module window would reach no host.
    registerHost(Host.Handle);

    ModuleWindow window;
    // click() runs the handler before it returns, so the answers are ready on the next line.
    window.Button->click();
    // Withdraws the window, so that later tests do not send requests to a controller that is gone.
    registerHost(0);

    EXPECT_EQ(Host.Root + "/CommonLib", window.CommonLib);
    ASSERT_NE(nullptr, window.Entry);
    EXPECT_EQ("TSampleForm", window.Entry->ClassName);
    EXPECT_NE(0u, window.Entry->Handle); // bound on first use
    EXPECT_EQ(nullptr, window.Missing);
    // No factory was set in the library, so its Execute can only return null. The request still
    // counts as carried out.
    EXPECT_TRUE(window.Executed);
    EXPECT_FALSE(window.Failed);
    // Only x.so is held; the failed load leaves no entry.
    ASSERT_EQ(1, Services->Runner()->MenuLibraryCount());
    EXPECT_TRUE(boxes.Saw("LoadLibrary fail."));
}

// A frame of the smallest kind: one link group holding every window it owns. It keeps the
// link's items in its mailbox and tells every other window, which pulls them back.
class LinkFrame : public TForm {
public:
    // Plays the frame's part in a link: it stores the items, tells the other windows, then serves
    // their pulls. The pulls arrive while the first message is still being handled, so one hook
    // answers both kinds.
    LinkFrame()
    {
        SetFormStyle(fsMDIForm);
        HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            result = 0;
            if (msg == VNTR_SYNCLINK) {
                auto* link = reinterpret_cast<TSyncLinkRecord*>(l);
                // Filled before any window is told, because they pull from it during the
                // SendMessage below.
                Mailbox.Assign(link->List);
                for (int i = 0; i < ComponentCount(); ++i) {
                    auto* window = dynamic_cast<TForm*>(Components(i));
                    // Skips components that are not forms, and the sender, which would otherwise
                    // get its own symbol back.
                    if (!window || window == link->Source)
                        continue;
                    // Carries the frame's handle for the pull and a mask of what is there, not the
                    // items. It may lie on the stack because SendMessage returns only after the
                    // window is done with it.
                    TSyncNotice notice{Handle(), 0, Mailbox.Mask()};
                    ::SendMessage(window->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(link->Source),
                                  reinterpret_cast<LPARAM>(&notice));
                }
                return true;
            }
            if (msg == VNTR_SYNCPULL) {
                // Pulling takes two kinds of request: first the count, then each item by its index
                // in the high word of lParam. For example, 0x00020000 asks for item 2.
                if (w == VNTR_SYNCCOUNT)
                    result = Mailbox.Count();
                else if (w == VNTR_SYNCITEM)
                    result = reinterpret_cast<LRESULT>(Mailbox.GetItem(static_cast<int>((l >> 16) & 0xFFFF)));
                return true;
            }
            return false;
        });
    }
    // Holds the last link's items until the next one replaces them.
    TSyncList Mailbox;
};

// A module window that publishes and follows symbols.
class SymbolWindow : public TForm {
public:
    // The hook is in place from the start but Sync is not. Attach must run before a link notice
    // arrives, because the hook uses Sync without a check.
    explicit SymbolWindow(TComponent* owner) : TForm(owner)
    {
        SetFormStyle(fsMDIChild);
        HookWindowProc([this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != VNTR_SYNCLINK)
                return false;
            Sync->ReceiveSync(reinterpret_cast<TSyncNotice*>(l));
            result = 0;
            return true;
        });
    }
    // Kept out of the constructor: the control is made when the window is complete and has its
    // owner. The callback keeps the text as a copy, so Symbol does not depend on the frame's
    // mailbox.
    void Attach()
    {
        Sync = std::make_unique<TSyncCtrl>(this);
        Sync->OnSyncData = [this](TSyncItem* item) { Symbol = static_cast<const char*>(item->Data); };
    }
    void Publish(const char* symbol)
    {
        // Drops the items of the last call, or the old symbol would be sent along with the new
        // one.
        Sync->ClearData();
        // The length counts the terminator, as the receiver reads the data as a C string: "2330"
        // is sent as 5 bytes.
        Sync->AddData(1, static_cast<std::int32_t>(std::strlen(symbol) + 1), symbol);
        Sync->Broadcast();
    }
    std::unique_ptr<TSyncCtrl> Sync;
    std::string Symbol;
};

TEST_F(HostMessages, TwoLinkedWindowsExchangeASymbolThroughTheHostAndTheFrame)
{
    auto* frame = CreateForm<LinkFrame>();
    Frames.emplace_back(frame);
    // The host must know the frame, or the windows' links would find no way to it.
    Host.Frames.push_back(frame);
    auto* board = new SymbolWindow(frame);
    auto* chart = new SymbolWindow(frame);
    board->Attach();
    chart->Attach();
    // The control has worked out its frame and its child window from the window it was given.
    EXPECT_EQ(frame, board->Sync->MDIForm());
    EXPECT_EQ(board, board->Sync->MDIChild());

    board->Publish("2330");
    // Nothing is pumped. Sending, the frame's notice and the pull all run nested inside Broadcast,
    // so the symbol is there when Publish returns.
    EXPECT_EQ("2330", chart->Symbol);
    EXPECT_EQ("", board->Symbol); // the sender never hears itself
    // The other direction: a window that has just received can send, and the first sender now
    // listens.
    chart->Publish("2317");
    EXPECT_EQ("2317", board->Symbol);
    // The guard on links in progress is released after both exchanges; left set, it would hold up
    // the next one.
    EXPECT_FALSE(Services->Notices().Busy());
}

} // namespace

namespace {

// The controller's own message interface over the real controller with stand-in links.
TEST(ControllerServices, AnswersFromTheControllersStateAndReportsLinkLoopsInItsLanguage)
{
    plat::test::MessageBoxRecorder boxes;
    hosttest::HostRoot root;
    // Links, language texts and DeskApi have to be in the root before the controller starts, since
    // it reads them from there.
    root.InstallLinks();
    root.InstallLanguage();
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
    hosttest::ControllerScope controller;
    ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
    auto services = std::make_unique<THostMessageInterface>(*controller.Get());
    // DeskApi names this controller as the host of every module's requests.
    HMODULE deskApi = ::LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
    auto registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
    ASSERT_NE(nullptr, registerHost);
    EXPECT_EQ(controller->Handle(), registerHost(controller->Handle()));
    const std::string rootFolder = root.Path().substr(0, root.Path().size() - 1);

    LRESULT result = 0;
    // Calls Dispatch directly and not through a window. The return value says whether the message
    // is known, and result carries the answer.
    ASSERT_TRUE(services->Dispatch(VNTR_FOLDER, 0, 255, result));
    EXPECT_EQ(rootFolder + "/Temp", std::string(reinterpret_cast<const char*>(result)));
    tagApplicationProperty property;
    // Filled in beforehand to show that the request sets the fields it knows, such as Title and
    // RootFolder, and leaves this one alone.
    property.LogoName = "kept";
    ASSERT_TRUE(services->Dispatch(VNTR_APPPROPERTY, 0, reinterpret_cast<LPARAM>(&property), result));
    EXPECT_EQ(1, result);
    EXPECT_EQ("TestHost", property.Title);
    EXPECT_EQ(rootFolder, property.RootFolder);
    EXPECT_EQ("kept", property.LogoName);
    ASSERT_TRUE(services->Dispatch(VNTR_PROCESSSTATUS, 0, 0, result));
    EXPECT_EQ(controller->ProcessStatus(), result);
    services->Dispatch(VNTR_TRAYICON, 0, 1, result);
    EXPECT_TRUE(controller->Tray()->IconVisible());
    TForm frame;
    services->Dispatch(HM_ACTIVEFRAME, 0, reinterpret_cast<LPARAM>(&frame), result);
    EXPECT_EQ(&frame, controller->ActiveFrame);
    // The lambda sends the request and returns the fresh result within one expression. Menu number
    // 2 is PopupMenu2.
    EXPECT_EQ(controller->PopupMenu2, reinterpret_cast<QMenu*>([&] {
                  services->Dispatch(VNTR_SYSTEMMENU, 0, 2, result);
                  return result;
              }()));
    // A message the interface does not know is left to the window: Dispatch returns false.
    EXPECT_FALSE(services->Dispatch(WM_USER + 99, 0, 0, result));

    // A window that answers a link with the same data is a loop, reported with text 20502.
    auto* source = CreateForm<TForm>();
    source->SetCaption("Quote Board");
    auto* child = CreateForm<TForm>();
    child->SetCaption("Tick Chart");
    TSyncList list;
    // Five bytes are "2330" and its terminator. The const_cast only satisfies the type of the
    // field.
    list.AppendCopy(TSyncItem{1, 5, const_cast<char*>("2330")});
    TSyncLinkRecord link{source, nullptr, child, &list};
    // The same list with the two windows swapped: the answer that closes the loop.
    TSyncLinkRecord back{child, nullptr, source, &list};
    child->HookWindowProc([&](UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != VNTR_SYNCLINK)
            return false;
        // Runs while the first link is still being dispatched. This nesting, with the same data
        // coming back, is what marks a loop.
        services->Dispatch(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&back), r);
        return true;
    });
    // Starting the controller may have shown messages already, so only the increase counts.
    const int before = boxes.Count();
    services->Dispatch(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&link), result);
    ASSERT_EQ(before + 1, boxes.Count());
    const std::string pattern = LangText(LinkLoopText);
    // Without the language file both sides of the next comparison could be empty and still agree.
    ASSERT_FALSE(pattern.empty());
    // The window that answered is named first, then the one that began the link, each by caption
    // and class name.
    EXPECT_EQ(FillText(pattern, {"Tick Chart", "TForm", "Quote Board", "TForm"}), boxes.Last().text);
    EXPECT_EQ(Application->Title() + LangText(LinkLoopTitleText), boxes.Last().caption);

    services->Release();
    EXPECT_EQ(0u, registerHost(0)); // the controller is gone for DeskApi
    ::FreeLibrary(deskApi);
    // The hook on child holds references to locals of this test, so child has to go before they
    // do.
    child->Free();
    source->Free();
}

} // namespace

} // namespace messageinterface_test
