// FillWatch as the host uses it: its library loaded by name from the application root's
// ChildForms, its exports, Execute's shared and new windows, a window in a frame, and the
// launching window told when the report window goes.
#include "modules/fillwatch/fillwatchform.h"

#include "common/contracts/plugincontract.h"
#include "platform/core/library.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fillwatch_test {

namespace {

namespace fs = std::filesystem;

// Walks every widget the application holds, hidden ones included, so a window counts until it is
// destroyed and not merely until it is closed from view.
int ReportWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += w->objectName() == "FillWatchForm";
    return n;
}

// A window that launches the report window and counts the message that it has gone.
class TLauncher : public TForm {
public:
    using TForm::TForm;
    int gone = 0;

protected:
    // Counts the notice only when both parameters are zero, then passes every message on, so the
    // form's own handling is unchanged.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_FILLWATCHGONE && wParam == 0 && lParam == 0)
            ++gone;
        return TForm::WndProc(msg, wParam, lParam);
    }
};

class FillWatchModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("ChildForms/FillWatch.so"));
        // The Windows-style name, with its backslash and .dll, has to resolve to the .so copied
        // into the root just above.
        module_ = ::LoadLibrary("ChildForms\\FillWatch.dll");
        // A failed assertion leaves SetUp here, before the lookups use the handle; TearDown still
        // runs, hence its own check of module_.
        ASSERT_NE(0u, module_);
        execute_ = reinterpret_cast<TExecuteProc>(::GetProcAddress(module_, "Execute"));
        childDestroy_ = reinterpret_cast<TChildDestroyProc>(::GetProcAddress(module_, "ChildDestroy"));
        // This export is a variable, not a function: the lookup gives the address of the library's
        // pointer, so reading *shared_ later shows its current value.
        shared_ = reinterpret_cast<TForm**>(::GetProcAddress(module_, "FillWatchForm"));
        ASSERT_TRUE(execute_ && childDestroy_ && shared_);
        reinterpret_cast<TInitializeProc>(::GetProcAddress(module_, "Initialize"))(Application);
    }
    void TearDown() override
    {
        if (module_)
            ::FreeLibrary(module_);
    }

    plat::test::TempAppRoot root_;
    HMODULE module_ = 0;
    TExecuteProc execute_ = nullptr;
    TChildDestroyProc childDestroy_ = nullptr;
    TForm** shared_ = nullptr;
};

TEST_F(FillWatchModule, ExportsTheEntryPointsAndBothWindowPointers)
{
    for (int i = 0; i < LibFunctionCount; ++i) {
        // The comparison works both ways: these three names must be absent, and every other name
        // in the table must resolve.
        const bool offered = i != lfTerminate && i != lfSetupParam && i != lfRemoveNotice;
        EXPECT_EQ(offered, ::GetProcAddress(module_, LibFunctionNames[i]) != nullptr) << LibFunctionNames[i];
    }
    EXPECT_NE(nullptr, ::GetProcAddress(module_, "FormOrderList"));
}

TEST_F(FillWatchModule, ExecuteWithoutAnItemCreatesNothingAndNewWindowsOnAsk)
{
    const int before = ReportWindows();
    // With no launcher and no shared window yet the answer is null. The same call further down
    // returns the shared window, because by then it exists.
    EXPECT_EQ(nullptr, execute_(nullptr, nullptr, "", ""));
    EXPECT_EQ(before, ReportWindows());

    TLauncher* launcher = CreateForm<TLauncher>(nullptr);
    TForm* shared = execute_(nullptr, launcher, "", "");
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, *shared_);
    EXPECT_TRUE(shared->isVisible());
    EXPECT_EQ(shared, execute_(nullptr, launcher, "", ""));
    EXPECT_EQ(shared, execute_(nullptr, nullptr, "", ""));
    // As wide as its columns (each with its line) and 3 pixels, never below the minimum.
    auto* watch = static_cast<TFillWatchForm*>(shared);
    int columns = 0;
    for (int c = 0; c < watch->AdvColumnGrid->ColCount(); ++c)
        columns += watch->AdvColumnGrid->ColWidths(c) + 1;
    EXPECT_GT(columns, 0);
    // Columns adding up to 700 with their lines ask for a width of 703; a sum too small gives the
    // minimum instead.
    EXPECT_EQ(std::max(TFillWatchForm::MinimumClientWidth, columns + 3), shared->width()) << columns;

    TForm* first = execute_(nullptr, launcher, "", "CL_NEWWINDOW=1");
    TForm* second = execute_(nullptr, launcher, "", "CL_NEWWINDOW=1");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(shared, first);
    // The shared window and the two asked for with CL_NEWWINDOW=1; the repeated plain calls added
    // none.
    EXPECT_EQ(before + 3, ReportWindows());

    // Each window that goes tells its launcher; the shared pointer is forgotten.
    childDestroy_(first);
    childDestroy_(second);
    shared->Close();
    plat::test::PumpEvents();
    // One notice each from first, second and shared. The later call without a launcher did not
    // make the shared window forget the one it had.
    EXPECT_EQ(3, launcher->gone);
    EXPECT_EQ(nullptr, *shared_);
    EXPECT_EQ(before, ReportWindows());
    // Freed last, since the windows send their notices to it as they go.
    launcher->Free();
}

TEST_F(FillWatchModule, AWindowOfAFrameIsItsMdiChild)
{
    auto childCreate = reinterpret_cast<TChildCreateProc>(::GetProcAddress(module_, "ChildCreate"));
    ASSERT_NE(nullptr, childCreate);
    TForm* frame = CreateForm<TForm>();
    frame->SetFormStyle(fsMDIForm);
    auto* client = new QMdiArea(frame);
    client->setObjectName("MDIClient");
    (new QVBoxLayout(frame))->addWidget(client);
    frame->resize(800, 600);
    frame->Show();
    TForm* form = childCreate(frame, 1);
    ASSERT_NE(nullptr, form);
    form->Show();
    // Stops the test on an empty list, which front() below must not be called on.
    ASSERT_EQ(1, client->subWindowList().size());
    EXPECT_EQ(form, client->subWindowList().front()->widget());
    EXPECT_EQ("搶價下單 即時回報明細", form->Caption());
    childDestroy_(form);
    // Checked without pumping events first, so ChildDestroy itself must have taken the window out
    // of the area.
    EXPECT_TRUE(client->subWindowList().isEmpty());
    frame->Free();
}

} // namespace

} // namespace fillwatch_test
