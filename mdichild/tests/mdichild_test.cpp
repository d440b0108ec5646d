// Module windows as real widgets under the offscreen platform: where an MDI child is created
// (its owner frame's client area, the main form's, or a window of its own) and the order of the
// events that report its window.
#include "mdichild/mdichild.h"

#include "common/forms/moduleframe.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace mdichild_test {

namespace {

// A frame as frames are recognised: an fsMDIForm form holding a QMdiArea named "MDIClient".
struct TestFrame {
    TForm* Form = nullptr;
    QMdiArea* Area = nullptr;

    explicit TestFrame(const char* areaName = "MDIClient")
    {
        Form = CreateForm<TForm>();
        Form->SetFormStyle(fsMDIForm);
        auto* layout = new QVBoxLayout(Form);
        // A frame has more than its client among its widgets.
        layout->addWidget(new QWidget(Form));
        Area = new QMdiArea(Form);
        Area->setObjectName(areaName);
        layout->addWidget(Area);
        Form->resize(900, 700);
        Form->Show();
    }
    ~TestFrame() { Form->Free(); }

    bool Holds(const TForm* form) const
    {
        for (QMdiSubWindow* sub : Area->subWindowList())
            if (sub->widget() == form)
                return true;
        return false;
    }
};

class TLoggingChild : public TMDIChild {
public:
    TLoggingChild(TComponent* owner, std::vector<std::string>* log, TFormStyle style = fsNormal) : TMDIChild(owner)
    {
        OnResourceLoaded = [log](TComponent*) { log->push_back("loaded"); };
        OnCreate = [log] { log->push_back("create"); };
        OnDestroy = [log] { log->push_back("destroy"); };
        OnBeforeDestroyHandle = [log](TComponent*) { log->push_back("before-destroy-handle"); };
        OnHandleChanged = [log, this](TComponent* sender, HWND oldHandle, HWND newHandle) {
            EXPECT_EQ(this, sender);
            auto name = [this](HWND h) { return h == 0 ? std::string("0") : h == Handle() ? "h" : "?"; };
            log->push_back("changed " + name(oldHandle) + ">" + name(newHandle));
        };
        SetFormStyle(style);
    }
};

class MDIChild : public ::testing::Test {
protected:
    void TearDown() override { Application->SetMainForm(nullptr); }
    std::vector<std::string> Log;
};

TEST_F(MDIChild, AnMDIChildGoesToItsOwnersClientAnythingElseIsAWindowOfItsOwn)
{
    TestFrame main;
    TestFrame second(""); // a frame whose client has no name is still found
    Application->SetMainForm(main.Form);
    TForm* plainOwner = CreateForm<TForm>();

    struct Case {
        const char* what;
        TComponent* owner;
        TFormStyle style;
        const TestFrame* expectedFrame; // null: a top-level window
        bool clientThroughOwner;
    };
    const Case cases[] = {
        {"MDI child of the main frame", main.Form, fsMDIChild, &main, true},
        {"MDI child of a frame that is not the main form", second.Form, fsMDIChild, &second, true},
        {"normal form owned by a frame", second.Form, fsNormal, nullptr, false},
        // The standard path: an MDI child without a frame owner goes to the main form's client.
        {"MDI child owned by a plain form", plainOwner, fsMDIChild, &main, false},
        {"MDI child owned by the application", Application, fsMDIChild, &main, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = CreateForm<TLoggingChild>(c.owner, &Log, c.style);
        form->Show();
        EXPECT_TRUE(form->HandleAllocated());
        EXPECT_EQ(c.expectedFrame == &main, main.Holds(form));
        EXPECT_EQ(c.expectedFrame == &second, second.Holds(form));
        EXPECT_EQ(c.expectedFrame == nullptr, form->isWindow());
        EXPECT_EQ(c.clientThroughOwner ? c.expectedFrame->Area : nullptr, form->MDIClient());
        EXPECT_TRUE(form->Visible());
        if (c.expectedFrame) {
            EXPECT_TRUE(form->MDISubWindow()->isVisible());
            EXPECT_EQ(form->MDISubWindow(), c.expectedFrame->Area->activeSubWindow());
            EXPECT_EQ(320, form->Width()); // the subwindow frames the form's own size
            EXPECT_EQ(240, form->Height());
        }
        form->Free();
        EXPECT_FALSE(main.Holds(form));
        EXPECT_FALSE(second.Holds(form));
    }

    // Without a frame as main form, an MDI child that no frame owns is a window of its own.
    Application->SetMainForm(nullptr);
    auto* lone = CreateForm<TLoggingChild>(plainOwner, &Log, fsMDIChild);
    lone->Show();
    EXPECT_TRUE(lone->isWindow());
    EXPECT_FALSE(main.Holds(lone));
    plainOwner->Free(); // frees lone with it
}

TEST_F(MDIChild, AWindowMadeBeforeCreateIsReportedByCreateOnce)
{
    TestFrame frame;
    // The MDI style set in the constructor makes the window at once, before OnCreate.
    auto* form = CreateForm<TLoggingChild>(frame.Form, &Log, fsMDIChild);
    EXPECT_TRUE(frame.Holds(form));
    form->Show();
    EXPECT_EQ((std::vector<std::string>{"loaded", "create", "changed 0>h"}), Log);

    Log.clear();
    form->RecreateWnd();
    EXPECT_EQ((std::vector<std::string>{"before-destroy-handle", "changed h>h"}), Log);
    EXPECT_TRUE(frame.Holds(form));
    EXPECT_TRUE(form->Visible());

    Log.clear();
    form->Free();
    EXPECT_EQ((std::vector<std::string>{"changed h>0", "destroy", "before-destroy-handle"}), Log);
    EXPECT_TRUE(frame.Area->subWindowList().isEmpty());
}

TEST_F(MDIChild, AWindowMadeAfterCreateIsReportedByItsCreationOnce)
{
    TestFrame frame;
    auto* form = CreateForm<TLoggingChild>(frame.Form, &Log);
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_EQ((std::vector<std::string>{"loaded", "create"}), Log);

    form->Show();
    form->Hide();
    form->Show();
    EXPECT_EQ((std::vector<std::string>{"loaded", "create", "changed 0>h"}), Log);
    EXPECT_TRUE(form->isWindow());

    // Turning it into an MDI child re-creates the window inside the owner frame.
    Log.clear();
    form->SetFormStyle(fsMDIChild);
    EXPECT_EQ((std::vector<std::string>{"before-destroy-handle", "changed h>h"}), Log);
    EXPECT_TRUE(frame.Holds(form));
    EXPECT_TRUE(form->Visible());

    // And back out again.
    Log.clear();
    form->SetFormStyle(fsNormal);
    EXPECT_EQ((std::vector<std::string>{"before-destroy-handle", "changed h>h"}), Log);
    EXPECT_FALSE(frame.Holds(form));
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->Visible());
    form->Free();
}

TEST_F(MDIChild, AFormMadeWithNewAndShownAsAnyFormKeepsItsPlaceAndOrder)
{
    TestFrame frame;
    const std::vector<std::string> expected{"loaded", "create", "changed 0>h"};

    // Shown through the base class, never made by CreateForm.
    {
        TForm* form = new TLoggingChild(frame.Form, &Log, fsMDIChild);
        EXPECT_TRUE(Log.empty());
        form->Show();
        EXPECT_EQ(expected, Log);
        EXPECT_TRUE(frame.Holds(form));
        EXPECT_EQ(static_cast<TMDIChild*>(form)->MDISubWindow(), frame.Area->activeSubWindow());
        form->Free();
    }

    // Shown modal: placed in the frame before the loop runs.
    Log.clear();
    auto* form = new TLoggingChild(frame.Form, &Log, fsMDIChild);
    bool heldWhileModal = false;
    QTimer::singleShot(0, form, [&] {
        heldWhileModal = frame.Holds(form) && form->Visible();
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(mrOk, static_cast<TForm*>(form)->ShowModal());
    EXPECT_TRUE(heldWhileModal);
    EXPECT_EQ(expected, Log);
    form->Free();
}

TEST_F(MDIChild, AFormNeverShownReportsOnlyItsEnd)
{
    auto* form = CreateForm<TLoggingChild>(nullptr, &Log);
    Log.clear();
    form->Free();
    EXPECT_EQ((std::vector<std::string>{"changed 0>0", "destroy"}), Log);
}

TEST_F(MDIChild, ClosingTheFrameTakesItsChildrenWithIt)
{
    auto* frame = new TestFrame;
    auto* form = CreateForm<TLoggingChild>(frame->Form, &Log, fsMDIChild);
    form->Show();
    Log.clear();
    delete frame; // the owner frees the form
    EXPECT_EQ((std::vector<std::string>{"changed h>0", "destroy", "before-destroy-handle"}), Log);

    // A child that the main frame only hosts goes with the frame's client all the same, and
    // leaves its owner's list.
    auto* main = new TestFrame;
    Application->SetMainForm(main->Form);
    TForm* plainOwner = CreateForm<TForm>();
    auto* hosted = CreateForm<TMDIChild>(plainOwner, fsMDIChild);
    hosted->Show();
    ASSERT_TRUE(main->Holds(hosted));
    delete main;
    EXPECT_EQ(0, plainOwner->ComponentCount());
    plainOwner->Free();
}

TEST_F(MDIChild, MinimisingAnMDIChildMinimisesItsSubwindow)
{
    TestFrame frame;
    auto* form = CreateForm<TLoggingChild>(frame.Form, &Log, fsMDIChild);
    form->Show();
    // Closing an MDI child minimises it by default.
    form->Close();
    EXPECT_TRUE(form->MDISubWindow()->isMinimized());
    form->Free();
}

// A frame that is being rebuilt is hidden while its windows are shown again: a maximised child
// shown then must come up maximised once, not bounce its state between form and subwindow until
// the stack runs out.
TEST_F(MDIChild, AMaximisedChildShownInAHiddenFrameComesUpMaximisedWithoutLooping)
{
    TestFrame frame;
    auto* form = CreateForm<TLoggingChild>(frame.Form, &Log, fsMDIChild);
    form->Show();
    QWidget* widget = form;
    form->MDISubWindow()->showMaximized();
    widget->setVisible(false);
    frame.Form->Hide();
    widget->setWindowState(Qt::WindowMaximized);
    widget->setVisible(true);
    EXPECT_TRUE(form->MDISubWindow()->isMaximized());
    frame.Form->Show();
    EXPECT_TRUE(form->MDISubWindow()->isMaximized());
    EXPECT_TRUE(form->MDISubWindow()->isVisible());
    form->Free();
}

// The frame remembers which control had the focus last; a child that goes takes that memory with
// it, or the frame would point at a dead control (and crash when it is itself destroyed).
TEST_F(MDIChild, AChildThatGoesLeavesTheFrameNoFocusInsideIt)
{
    TestFrame frame;
    frame.Form->activateWindow();
    auto* form = CreateForm<TLoggingChild>(frame.Form, &Log, fsMDIChild);
    auto* button = new QPushButton("go", form);
    form->Show();
    button->setFocus();
    plat::test::PumpEvents();
    ASSERT_EQ(frame.Form->focusWidget(), button);
    // Another window (a message box, say) is in front when the child goes.
    QWidget box;
    box.show();
    box.activateWindow();
    plat::test::PumpEvents();
    const void* gone = button;
    form->Free();
    EXPECT_NE(static_cast<const void*>(frame.Form->focusWidget()), gone);
}

// ---- the module frame over an MDI child form ----

std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

TEST_F(MDIChild, ChildCreateLeavesPlacementToTheOwnerWhateverTheMode)
{
    HMODULE module = LoadLibrary(TestLibrary("sample_mdi_module.so").c_str());
    ASSERT_NE(0u, module);
    auto childCreate = reinterpret_cast<TChildCreateProc>(GetProcAddress(module, "ChildCreate"));
    auto childDestroy = reinterpret_cast<TChildDestroyProc>(GetProcAddress(module, "ChildDestroy"));
    ASSERT_TRUE(childCreate && childDestroy);
    {
        TestFrame frame;
        std::vector<TForm*> forms;
        for (int mode : {0, 1}) {
            TForm* form = childCreate(frame.Form, mode);
            ASSERT_NE(nullptr, form);
            form->Show();
            EXPECT_TRUE(frame.Holds(form)) << "mode " << mode;
            forms.push_back(form);
        }
        for (int mode : {0, 1}) {
            TForm* form = childCreate(Application, mode);
            form->Show();
            EXPECT_TRUE(form->isWindow()) << "mode " << mode;
            EXPECT_FALSE(frame.Holds(form));
            forms.push_back(form);
        }
        for (TForm* form : forms)
            childDestroy(form);
        EXPECT_TRUE(frame.Area->subWindowList().isEmpty());
    }
    FreeLibrary(module);
}

} // namespace

} // namespace mdichild_test
