#include "platform/ui/form.h"

#include "platform/core/lasterror.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <string>
#include <vector>

namespace form_test {

using plat::test::PumpUntil;

namespace {

constexpr UINT WM_FINISH = WM_USER + 1;
constexpr UINT WM_ECHO = WM_USER + 2;

class EchoForm : public TForm {
public:
    using TForm::TForm;
    std::vector<UINT> seen;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(msg);
        if (msg == WM_ECHO)
            return static_cast<LRESULT>(wParam + lParam);
        if (msg == WM_FINISH) {
            SetModalResult(static_cast<TModalResult>(wParam));
            return 1;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

void SendKey(QWidget* to, int key, const QString& text = QString(), QEvent::Type type = QEvent::KeyPress)
{
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &e);
}

} // namespace

TEST(Form, MessagesToItsHandleRunWndProc)
{
    EchoForm form;
    ASSERT_NE(form.Handle(), 0u);
    EXPECT_EQ(plat::FindForm(form.Handle()), &form);
    EXPECT_EQ(SendMessage(form.Handle(), WM_ECHO, 2, 3), 5);
    EXPECT_EQ(form.Perform(WM_USER + 50), 0); // not handled: 0
    ASSERT_TRUE(PostMessage(form.Handle(), WM_ECHO, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return form.seen.size() == 3; }));

    // A hook sees the message first and may keep it from WndProc.
    const int hook = form.HookWindowProc([](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        result = 42;
        return msg == WM_ECHO;
    });
    EXPECT_EQ(form.Perform(WM_ECHO, 1, 1), 42);
    form.UnhookWindowProc(hook);
    EXPECT_EQ(form.Perform(WM_ECHO, 1, 1), 2);
}

TEST(Form, AHookPassesOnThroughTheOlderHooksAndSeesTheAnswer)
{
    EchoForm form;
    std::vector<std::string> order;
    const int older = form.HookWindowProc([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_ECHO)
            order.push_back("older");
        return false;
    });
    int newer = 0;
    newer = form.HookWindowProc([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (msg != WM_ECHO)
            return false;
        order.push_back("newer");
        // Asks the rest of the chain first, then changes its answer.
        result = form.CallNextHook(newer, msg, wParam, lParam) * 10;
        order.push_back("after");
        return true;
    });
    EXPECT_EQ(form.Perform(WM_ECHO, 2, 3), 50);
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older", "after"}));
    EXPECT_EQ(form.seen.back(), WM_ECHO);

    // Passing on from a hook that is gone still skips every newer hook.
    form.UnhookWindowProc(newer);
    order.clear();
    EXPECT_EQ(form.CallNextHook(newer, WM_ECHO, 1, 1), 2);
    EXPECT_EQ(order, std::vector<std::string>{"older"});
    form.UnhookWindowProc(older);
}

TEST(Form, HandleIsReleasedWhenTheFormGoes)
{
    HWND handle = 0;
    {
        TForm form;
        handle = form.Handle();
        EXPECT_TRUE(IsWindow(handle));
    }
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(plat::FindForm(handle), nullptr);
    EXPECT_FALSE(PostMessage(handle, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Form, ShowModalReturnsTheModalResultSetWhileItRuns)
{
    // From a posted message.
    EchoForm form;
    ASSERT_TRUE(PostMessage(form.Handle(), WM_FINISH, mrYes, 0));
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());

    // From a button clicked once the loop runs.
    auto* ok = new QPushButton("OK", &form);
    QObject::connect(ok, &QPushButton::clicked, [&] { form.SetModalResult(mrOk); });
    QTimer::singleShot(0, ok, [&] {
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(form.Modal());
        ok->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);

    // Closing a modal form gives mrCancel.
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// A dialog form opened over another window (as a pop-up module opens its dialog) is the active
// window at once and answers the first click on its button, given as the window system gives
// it; shown modal, it keeps the clicks meant for the window behind from reaching it.
TEST(Form, ANewDialogTakesTheFocusAndTheFirstClick)
{
    const auto windowClick = [](QWidget* w) {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
    };
    TForm frame;
    frame.resize(600, 400);
    auto* behind = new QPushButton(QStringLiteral("市價賣出"), &frame);
    behind->setGeometry(0, 0, 600, 400);
    int behindClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    frame.Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &frame; }));

    TForm dialog(&frame);
    dialog.resize(300, 200);
    auto* ok = new QPushButton(QStringLiteral("確定"), &dialog);
    ok->setGeometry(100, 150, 96, 28);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog.Show();
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &dialog; }));
    windowClick(ok);
    EXPECT_EQ(okClicks, 1);
    dialog.Close();

    TForm modal(&frame);
    modal.resize(300, 200);
    auto* yes = new QPushButton(QStringLiteral("確定"), &modal);
    yes->setGeometry(100, 150, 96, 28);
    QObject::connect(yes, &QPushButton::clicked, [&] { modal.SetModalResult(mrOk); });
    bool modalActive = false;
    QTimer::singleShot(0, [&] {
        modalActive = PumpUntil([&] { return QApplication::activeWindow() == &modal; }, 5000);
        windowClick(behind);
        windowClick(yes);
    });
    EXPECT_EQ(modal.ShowModal(), mrOk);
    EXPECT_TRUE(modalActive);
    EXPECT_EQ(behindClicks, 0);
}

// A dialog hidden and shown again at once, modally a second time or by Hide and Show, is the
// active window again and answers the first click, also when the window system's word that the
// window behind took the focus (as the dialog hid) comes only after the dialog shows again.
TEST(Form, ADialogShownModallyASecondTimeTakesTheFocusAndTheFirstClick)
{
    const auto windowClick = [](QWidget* w) {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
    };
    TForm frame;
    frame.resize(600, 400);
    auto* behind = new QPushButton(QStringLiteral("市價賣出"), &frame);
    behind->setGeometry(0, 0, 600, 400);
    int behindClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    frame.Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &frame; }));

    TForm modal(&frame);
    modal.resize(300, 200);
    auto* yes = new QPushButton(QStringLiteral("確定"), &modal);
    yes->setGeometry(100, 150, 96, 28);
    QObject::connect(yes, &QPushButton::clicked, [&] { modal.SetModalResult(mrOk); });
    for (const bool lateWord : {false, false, true, true}) {
        SCOPED_TRACE(lateWord ? "the window behind's focus reported late" : "plain");
        bool modalActive = false;
        QTimer::singleShot(0, [&] {
            if (lateWord)
                frame.windowHandle()->requestActivate();
            modalActive = PumpUntil([&] { return QApplication::activeWindow() == &modal; }, 3000);
            windowClick(behind);
            windowClick(yes);
            if (modal.Modal() && modal.ModalResult() == mrNone)
                modal.SetModalResult(mrCancel); // the click was lost: end the loop all the same
        });
        EXPECT_EQ(modal.ShowModal(), mrOk);
        EXPECT_TRUE(modalActive);
        EXPECT_EQ(behindClicks, 0);
    }

    // Hidden and shown again at once, not modal.
    TForm dialog(&frame);
    dialog.resize(300, 200);
    auto* ok = new QPushButton(QStringLiteral("確定"), &dialog);
    ok->setGeometry(100, 150, 96, 28);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &dialog; }));
    dialog.Hide();
    dialog.Show();
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &dialog; }, 3000));
    windowClick(ok);
    EXPECT_EQ(okClicks, 1);
}

TEST(Form, ModalFormThatRefusesToCloseStaysOpen)
{
    TForm form;
    int asked = 0;
    form.OnCloseQuery = [&](bool& canClose) { canClose = ++asked > 1; };
    QTimer::singleShot(0, &form, [&] {
        form.SetModalResult(mrOk); // refused: the loop goes on with no result
        QTimer::singleShot(0, &form, [&] {
            EXPECT_TRUE(form.Visible());
            EXPECT_EQ(form.ModalResult(), mrNone);
            form.SetModalResult(mrNo);
        });
    });
    EXPECT_EQ(form.ShowModal(), mrNo);
    EXPECT_EQ(asked, 2);
}

TEST(Form, ModalFormFreedWhileShownReturnsCancel)
{
    auto* form = new TForm;
    QTimer::singleShot(0, qApp, [&] { delete form; });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST(Form, CloseDoesWhatOnCloseDecides)
{
    struct Case {
        const char* name;
        bool allowClose;
        TCloseAction action;
        bool visibleAfter;
        bool aliveAfter;
    };
    const Case cases[] = {
        {"hide", true, caHide, false, true},
        {"free", true, caFree, false, false},
        {"none", true, caNone, true, true},
        {"refused", false, caFree, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TForm> form = new TForm;
        bool destroyed = false;
        form->OnCloseQuery = [&](bool& canClose) { canClose = c.allowClose; };
        form->OnClose = [&](TCloseAction& action) {
            EXPECT_EQ(action, caHide); // the default for a plain form
            action = c.action;
        };
        form->OnDestroy = [&] { destroyed = true; };
        form->Show();
        ASSERT_TRUE(PostMessage(form->Handle(), WM_CLOSE, 0, 0)); // as another window would close it
        ASSERT_TRUE(PumpUntil([&] { return !form || form->Visible() == c.visibleAfter; }));
        plat::test::PumpEvents();
        EXPECT_EQ(!form.isNull(), c.aliveAfter);
        EXPECT_EQ(destroyed, !c.aliveAfter);
        if (form) {
            EXPECT_EQ(form->Visible(), c.visibleAfter);
        }
        delete form.data();
    }
}

TEST(Form, OwnerFreesOwnedFormsAndParentOnlyPlacesThem)
{
    std::vector<std::string> events;
    auto* owner = new TForm;
    auto* owned = new TForm(owner); // a window of its own
    auto* host = new TForm;
    auto* embedded = new TForm(owner, host); // owned by owner, shown inside host
    owned->OnDestroy = [&] { events.push_back("owned"); };
    embedded->OnDestroy = [&] { events.push_back("embedded"); };
    EXPECT_EQ(owned->Owner(), owner);
    EXPECT_EQ(owned->Parent(), nullptr);
    EXPECT_TRUE(owned->isWindow());
    EXPECT_EQ(embedded->Parent(), host);
    EXPECT_FALSE(embedded->isWindow());
    EXPECT_EQ(owner->ComponentCount(), 2);

    // An owned form freed first leaves its owner's list.
    QPointer<TForm> watchOwned(owned);
    owned->Free();
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"owned"});

    // The owner frees what it owns even when it lies inside another form.
    QPointer<TForm> watchEmbedded(embedded);
    owner->Free();
    EXPECT_TRUE(watchEmbedded.isNull());
    EXPECT_EQ(events, (std::vector<std::string>{"owned", "embedded"}));
    for (QObject* child : host->children())
        EXPECT_EQ(dynamic_cast<TForm*>(child), nullptr);

    // Re-parenting: the form becomes a window again and keeps its owner.
    auto* form = new TForm(host, host);
    form->SetParent(nullptr);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->Owner(), host);
    host->Free();
}

// An owner whose component's library was unloaded while the component lived (a plug-in that
// left a window of its own behind) lets go of it rather than free it into code that is gone; the
// others it still frees.
TEST(Form, AComponentOfAnUnloadedLibraryIsLetGoOfNotFreed)
{
    const char* dir = std::getenv("VANTORO_TEST_LIBS");
    const std::string path = std::string(dir ? dir : ".") + "/formlib.so";
    const HMODULE library = LoadLibrary(path.c_str());
    ASSERT_NE(library, 0u) << plat::LastLoadError();
    auto create = reinterpret_cast<void (*)(TComponent*)>(GetProcAddress(library, "formlib_create"));
    ASSERT_NE(create, nullptr);
    TComponent owner;
    auto* own = new TForm(&owner);
    create(&owner);
    EXPECT_EQ(owner.LetGoOfUnloadedComponents(), 0);
    ASSERT_TRUE(FreeLibrary(library));
    EXPECT_EQ(owner.LetGoOfUnloadedComponents(), 1);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), own);
}

TEST(Form, OnCreateFiresOnceAfterConstruction)
{
    struct Made : TForm {
        int created = 0;
        Made()
        {
            OnCreate = [this] { ++created; };
        }
    };
    Made* viaCreate = CreateForm<Made>();
    EXPECT_EQ(viaCreate->created, 1);
    viaCreate->Show();
    EXPECT_EQ(viaCreate->created, 1);
    viaCreate->Free();

    Made plain; // fires at first Show
    EXPECT_EQ(plain.created, 0);
    plain.Show();
    plain.Show();
    EXPECT_EQ(plain.created, 1);
}

TEST(Form, PropertiesRoundTrip)
{
    TForm form;
    form.SetCaption("下單訊息 - 密碼確認");
    form.SetTag(reinterpret_cast<std::intptr_t>(&form));
    form.SetBounds(10, 20, 300, 200);
    form.SetName("MessageSmallForm");
    EXPECT_EQ(form.Caption(), "下單訊息 - 密碼確認");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("下單訊息 - 密碼確認"));
    EXPECT_EQ(form.Tag(), reinterpret_cast<std::intptr_t>(&form));
    EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 300, 200));
    EXPECT_EQ(form.objectName(), "MessageSmallForm");
    EXPECT_FALSE(form.Visible());
    form.SetVisible(true);
    EXPECT_TRUE(form.Visible());
}

TEST(Form, KeyPreviewAndShortCutSeeControlKeysFirst)
{
    TForm form;
    auto* edit = new QLineEdit(&form);
    form.Show();
    std::vector<WORD> downs;
    form.OnKeyDown = [&](WORD& key, TShiftState) {
        downs.push_back(key);
        if (key == 'A')
            key = 0; // swallowed: the edit never sees it
    };
    form.OnShortCut = [&](WORD key, TShiftState, bool& handled) { handled = key == VK_F12; };

    // Without key preview the form does not see its controls' keys.
    SendKey(edit, Qt::Key_B, "b");
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(edit->text(), "b");

    form.SetKeyPreview(true);
    SendKey(edit, Qt::Key_A, "a");
    SendKey(edit, Qt::Key_C, "c");
    EXPECT_EQ(edit->text(), "bc");
    // F5 is not the edit's: it comes up to the form, whose OnKeyDown must not run twice.
    SendKey(edit, Qt::Key_F5);
    EXPECT_EQ(downs, (std::vector<WORD>{'A', 'C', VK_F5}));

    // The short cut takes F12 before anything else.
    SendKey(edit, Qt::Key_F12);
    EXPECT_EQ(downs.size(), 3u);

    // Keys of the form itself (no focused control) reach its handlers too.
    SendKey(&form, Qt::Key_Escape);
    EXPECT_EQ(downs.back(), VK_ESCAPE);
}

TEST(Form, ScreenKnowsTheMonitorsAndTheLiveForms)
{
    ASSERT_GE(Screen->MonitorCount(), 1);
    const TRect desktop = Screen->DesktopRect();
    const TRect work = Screen->WorkAreaRect();
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_TRUE(desktop.Contains(TPoint{work.Left, work.Top}));
    EXPECT_TRUE(Screen->Monitors(0).Primary);
    // A point off every monitor belongs to the nearest one.
    EXPECT_EQ(Screen->MonitorFromPoint(TPoint{desktop.Right + 5000, desktop.Top}).BoundsRect.Width(),
              Screen->Monitors(0).BoundsRect.Width());

    TForm first;
    TForm second;
    const auto forms = Screen->Forms();
    const auto at = [&](TForm* f) { return std::find(forms.begin(), forms.end(), f) - forms.begin(); };
    ASSERT_LT(at(&second), static_cast<long>(forms.size()));
    EXPECT_LT(at(&first), at(&second));
}

} // namespace form_test
