// TradePad as the host uses it: the library loaded by name from the application root's
// ChildForms folder, its order window created in a frame offscreen. The pictures go beside the
// test programs (build/tests/tradepad-form.png and tradepad-form-style1.png).
#include "modules/tradepad/tests/padhost.h"

#include "common/contracts/plugincontract.h"

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>
#include <filesystem>

namespace tradepadmodule_test {

namespace {

namespace fs = std::filesystem;

// The tests drive the library only through the entry points it exports, looked up by their place
// in LibFunctionNames. OpenInFrame makes the whole round trip: initialize, create the order window
// inside an MDI frame, grab and save the picture, then destroy the window and the frame.
// ChildStatus and stored settings must therefore be in place before it is called. Pictures go to
// the parent of the folder VANTORO_TEST_LIBS names; the fallback "libs" has an empty parent, so
// they land in the working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

class TradePadModule : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        // The library has to be in the root's ChildForms folder before LoadLibrary asks for it. A
        // failed assertion here leaves SetUp with module_ still 0.
        ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/TradePad.so"));
        module_ = ::LoadLibrary("ChildForms\\TradePad.dll");
        ASSERT_NE(0u, module_);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a fatal failure in SetUp too, so the handle may be 0.
        if (module_)
            ::FreeLibrary(module_);
        PadHost::TearDown();
    }

    template <class Proc>
    Proc Entry(int index) const
    {
        // The cast checks nothing: Proc must be the type that belongs to the index. A name the
        // library does not export gives null.
        return reinterpret_cast<Proc>(::GetProcAddress(module_, LibFunctionNames[index]));
    }

    // Opens the order window in a frame, takes the frame's picture and closes both.
    QImage OpenInFrame(const std::string& picture)
    {
        auto initialize = Entry<TInitializeProc>(lfInitialize);
        auto childCreate = Entry<TChildCreateProc>(lfChildCreate);
        auto childDestroy = Entry<TChildDestroyProc>(lfChildDestroy);
        EXPECT_TRUE(initialize && childCreate && childDestroy);
        // EXPECT_TRUE does not stop the function, and ASSERT_TRUE needs a void one, so the early
        // return hands back a null image for the caller to assert on.
        if (!initialize || !childCreate || !childDestroy)
            return {};
        initialize(Application);

        TForm* frame = CreateForm<TForm>();
        frame->SetFormStyle(fsMDIForm);
        frame->SetCaption("Frame");
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(client);
        frame->resize(1340, 260);
        frame->Show();

        TForm* form = childCreate(frame, 0);
        EXPECT_NE(form, nullptr);
        if (!form) {
            frame->Free();
            return {};
        }
        form->Show();
        // value(0) gives null for an empty list, so a form that got no sub-window is only left
        // unsized.
        if (QMdiSubWindow* sub = client->subWindowList().value(0))
            sub->setGeometry(0, 0, form->width() + 16, form->height() + 40);
        plat::test::PumpEvents();

        // What a person sees: the product tabs and the grey buy button of the stock panel.
        auto* tabs = form->findChild<QTabWidget*>("PageControl1");
        EXPECT_NE(tabs, nullptr);
        auto* buy = form->findChild<QPushButton*>("KVSpeedButton3");
        EXPECT_NE(buy, nullptr);
        if (buy) {
            EXPECT_TRUE(buy->isVisible());
        }

        QImage image = frame->grab().toImage();
        const fs::path path = TestsFolder() / picture;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()))) << path;
        // The window goes back to the library that made it while its frame still exists.
        childDestroy(form);
        frame->Free();
        return image;
    }

    HMODULE module_ = 0;
};

TEST_F(TradePadModule, ExportsTheFrameEntryPointsAndItsSharedForm)
{
    for (int i = 0; i < LibFunctionCount; ++i) {
        // Comparing both ways catches a missing export as well as an unexpected one: for
        // lfTerminate the lookup must give null.
        const bool offered = i != lfTerminate && i != lfSetupParam && i != lfRemoveNotice;
        EXPECT_EQ(offered, ::GetProcAddress(module_, LibFunctionNames[i]) != nullptr) << LibFunctionNames[i];
    }
    EXPECT_NE(nullptr, ::GetProcAddress(module_, "TAccountForm"));
}

TEST_F(TradePadModule, OrderWindowOpensInAFrame)
{
    ChildStatus = 0;
    const QImage image = OpenInFrame("tradepad-form.png");
    ASSERT_FALSE(image.isNull());
    // The frame is resized to 1340, which leaves 40 pixels of slack.
    EXPECT_GE(image.width(), 1300);
}

TEST_F(TradePadModule, OrderWindowInUiStyleOne)
{
    ChildStatus = 4;
    Store("VenderProperty", "TradePadUIStyle", "1");
    const QImage image = OpenInFrame("tradepad-form-style1.png");
    ASSERT_FALSE(image.isNull());
}

} // namespace

} // namespace tradepadmodule_test
