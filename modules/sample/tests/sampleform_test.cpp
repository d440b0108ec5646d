// The sample module as the host uses it: its library loaded by name from the application root's
// ChildForms folder, its window created in a frame offscreen and its buttons clicked; and the
// handlers its control table names that are not written yet (none). The picture goes beside the
// test programs (build/tests/sample-form.png).
#include "common/contracts/plugincontract.h"
#include "components/forms/formbuilder.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sampleform_test {

namespace {

namespace fs = std::filesystem;

// build/tests: the test libraries' folder's parent.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

class SampleModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed where the catalogue's "Sample.dll" points the host: <root>/ChildForms/.
        fs::copy_file(TestsFolder() / "libs" / "Sample.so", root_.Path() + "ChildForms/Sample.so");
        module_ = ::LoadLibrary("ChildForms\\Sample.dll");
        ASSERT_NE(0u, module_);
    }
    void TearDown() override
    {
        if (module_)
            ::FreeLibrary(module_);
    }

    template <class Proc>
    Proc Entry(int index) const
    {
        return reinterpret_cast<Proc>(::GetProcAddress(module_, LibFunctionNames[index]));
    }

    plat::test::TempAppRoot root_;
    HMODULE module_ = 0;
};

TEST_F(SampleModule, ExportsTheFrameEntryPointsAndItsSharedForm)
{
    for (int i = 0; i < LibFunctionCount; ++i) {
        const bool offered = i != lfTerminate && i != lfSetupParam && i != lfRemoveNotice;
        EXPECT_EQ(offered, ::GetProcAddress(module_, LibFunctionNames[i]) != nullptr) << LibFunctionNames[i];
    }
    EXPECT_NE(nullptr, ::GetProcAddress(module_, "SampleForm"));
}

// A window of the module still open when the host unloads the module goes with it, while its
// code is still there: left to the application, its shutdown would free it into code that is gone.
TEST_F(SampleModule, AWindowLeftOpenGoesWithTheLibrary)
{
    auto initialize = Entry<TInitializeProc>(lfInitialize);
    auto childCreate = Entry<TChildCreateProc>(lfChildCreate);
    ASSERT_TRUE(initialize && childCreate);
    initialize(Application);
    const int owned = Application->ComponentCount();
    QPointer<TForm> form(childCreate(Application, 0));
    ASSERT_FALSE(form.isNull());
    form->Show();
    EXPECT_EQ(Application->ComponentCount(), owned + 1);
    ASSERT_TRUE(::FreeLibrary(module_));
    module_ = 0;
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Application->ComponentCount(), owned);
}

TEST_F(SampleModule, WindowInAFrameCountsTheClicksOfItsButtonsAndHasNoUnboundHandler)
{
    auto initialize = Entry<TInitializeProc>(lfInitialize);
    auto childCreate = Entry<TChildCreateProc>(lfChildCreate);
    auto childDestroy = Entry<TChildDestroyProc>(lfChildDestroy);
    ASSERT_TRUE(initialize && childCreate && childDestroy);
    initialize(Application);

    // A frame as the host makes one: an fsMDIForm form whose client is the QMdiArea "MDIClient".
    TForm* frame = CreateForm<TForm>();
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("Frame");
    auto* client = new QMdiArea(frame);
    client->setObjectName("MDIClient");
    (new QVBoxLayout(frame))->addWidget(client);
    frame->resize(400, 240);
    frame->Show();

    TForm* form = childCreate(frame, 1);
    ASSERT_NE(nullptr, form);
    form->Show();
    ASSERT_EQ(1, client->subWindowList().size());
    EXPECT_EQ(form, client->subWindowList().front()->widget());

    auto* button = form->findChild<QPushButton*>("Button1");
    auto* label = form->findChild<QLabel*>("Label1");
    ASSERT_TRUE(button && label);
    EXPECT_EQ("Clicks: 0", label->text().toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ("Clicks: 2", label->text().toStdString());

    plat::test::PumpEvents();
    const fs::path shot = TestsFolder() / "sample-form.png";
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(shot.string()))) << shot;

    auto* reset = form->findChild<QPushButton*>("Button2");
    ASSERT_NE(nullptr, reset);
    EXPECT_EQ("Reset", reset->text().toStdString());
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ("Clicks: 0", label->text().toStdString());
    // Every event of the sample's table has its handler; a module lists here the names still
    // waiting for theirs.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), (std::vector<std::string>{}));

    childDestroy(form);
    EXPECT_TRUE(client->subWindowList().isEmpty());
    frame->Free();
}

} // namespace

} // namespace sampleform_test
