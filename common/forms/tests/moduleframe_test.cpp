// The plug-in exports of a sample module library built over the module frame, called as the
// host calls them: attach at the first call and detach at unload, the shared form of Execute,
// and exports that leave forms of other modules alone.
#include "common/forms/moduleframe.h"

#include "platform/core/library.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace moduleframe_test {

namespace {

// Without the environment variable the path becomes "/" plus the name, so the load fails at an
// assertion; building a std::string from a null pointer would be undefined.
std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

// Each test loads the module in SetUp and unloads it in TearDown, so its static state, the form
// serial and the shared form, starts afresh. Tests that expect Tag 1 for their first form depend
// on that.
class ModuleFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module binds DeskApi from the application root when it attaches.
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        Module = LoadLibrary(TestLibrary("sample_frame_module.so").c_str());
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so the members it
        // uses need the null defaults given below.
        ASSERT_NE(0u, Module);
        Bind(Initialize, "Initialize");
        Bind(Execute, "Execute");
        Bind(ChildCreate, "ChildCreate");
        Bind(ChildDestroy, "ChildDestroy");
        Bind(ImportParam, "ImportParam");
        Bind(ExportParam, "ExportParam");
        Bind(GoSleep, "GoSleep");
        Bind(WakeUp, "WakeUp");
        Bind(ShortCutEvent, "ShortCutEvent");
        // This export is a variable, not a function: the address found is that of the module's own
        // form pointer, so each later *SharedForm reads its current value.
        SharedForm = static_cast<TForm**>(GetProcAddress(Module, "SampleFrameForm"));
        ASSERT_NE(nullptr, SharedForm);
    }

    // Forms are picked by the name the sample form gives itself. A plain TForm made by a test is
    // not swept up here and has to be freed by that test.
    void TearDown() override
    {
        // Forms go before the code that made them.
        for (TForm* form : plat::LiveForms())
            if (form->Name() == "SampleFrameForm")
                form->Free();
        FreeLibrary(Module);
    }

    // F is deduced from the member passed in, so each export is cast to that member's own
    // procedure type. A failed assertion leaves only Bind; SetUp goes on to the next name, and the
    // test body is then skipped.
    template <class F>
    void Bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(GetProcAddress(Module, name));
        ASSERT_NE(nullptr, f) << name;
    }

    plat::test::TempAppRoot Root;
    HMODULE Module = 0;
    TInitializeProc Initialize = nullptr;
    TExecuteProc Execute = nullptr;
    TChildCreateProc ChildCreate = nullptr;
    TChildDestroyProc ChildDestroy = nullptr;
    TImportParamProc ImportParam = nullptr;
    TExportParamProc ExportParam = nullptr;
    TGoSleepProc GoSleep = nullptr;
    TWakeUpProc WakeUp = nullptr;
    TShortCutEventProc ShortCutEvent = nullptr;
    TForm** SharedForm = nullptr;
};

TEST_F(ModuleFrame, TheModuleAttachesAtItsFirstCallAndDetachesWhenUnloaded)
{
    // Loading ran none of its code: no binding exists yet.
    EXPECT_EQ(0u, GetModuleHandle("DeskApi.so"));
    Initialize(nullptr);
    EXPECT_NE(0u, GetModuleHandle("DeskApi.so"));
    Initialize(nullptr); // attaches once

    // One release of the module must take DeskApi with it. If the second Initialize had bound
    // DeskApi again, a reference would be left and its handle would still be found.
    FreeLibrary(Module);
    // Cleared so that TearDown does not release the old handle a second time.
    Module = 0;
    EXPECT_EQ(0u, GetModuleHandle("DeskApi.so"));
}

TEST_F(ModuleFrame, ExecuteReusesTheSharedFormUnlessANewWindowIsAsked)
{
    struct Case {
        const char* params;
        bool newForm;
    };
    // The key is matched in any letter case and at any place in the list, but only the value 1
    // asks for a new window: 0, 2 and x reuse the shared form, as do null parameters.
    const Case cases[] = {
        {"", false},
        {"CL_NEWWINDOW=0&", false},
        {"CL_NEWWINDOW=2&", false},
        {"CL_NEWWINDOW=x&", false},
        {"CL_LEFT=10&", false},
        {nullptr, false},
        {"CL_NEWWINDOW=1&", true},
        {"CL_LEFT=10&cl_newwindow=1&", true},
    };
    TForm* shared = Execute(nullptr, nullptr, "Data=1&", "");
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, *SharedForm);
    // No owner was passed and Initialize was not called, so the form falls to the global
    // Application.
    EXPECT_EQ(Application, shared->Owner());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params ? c.params : "null");
        TForm* form = Execute(nullptr, nullptr, "", c.params);
        ASSERT_NE(nullptr, form);
        EXPECT_EQ(!c.newForm, form == shared);
        // A new window leaves the shared pointer alone. Its launch is noted in its own caption, so
        // the shared caption below holds seven entries: the first call and the six reusing cases.
        EXPECT_EQ(shared, *SharedForm);
        EXPECT_EQ(Application, form->Owner());
    }
    // Every call ran the launch handler with the split list and the data text.
    EXPECT_EQ("Launch(0,Data=1&);Launch(0,);Launch(1,);Launch(1,);Launch(1,);Launch(1,);Launch(0,);",
              shared->Caption());
}

// The serial in Tag tells the forms apart. Comparing addresses would not do, since a new form may
// be given the memory of a freed one.
TEST_F(ModuleFrame, ADestroyedSharedFormIsNeverHandedOutAgain)
{
    TForm* first = Execute(nullptr, nullptr, "", "");
    EXPECT_EQ(1, first->Tag());
    ChildDestroy(first);
    EXPECT_EQ(nullptr, *SharedForm);

    TForm* second = Execute(nullptr, nullptr, "", "");
    EXPECT_EQ(2, second->Tag());
    EXPECT_EQ(second, *SharedForm);

    // Gone another way (its owner, a close that frees it): forgotten all the same.
    second->Free();
    EXPECT_EQ(nullptr, *SharedForm);
    EXPECT_EQ(3, Execute(nullptr, nullptr, "", "")->Tag());
}

TEST_F(ModuleFrame, InitializeGivesTheOwnerOfExecutesForms)
{
    TApplication hostApplication;
    Initialize(&hostApplication);
    Initialize(nullptr); // a null application changes nothing
    TForm* form = Execute(nullptr, nullptr, "", "CL_NEWWINDOW=1&");
    EXPECT_EQ(&hostApplication, form->Owner());
    // Freed while its owner, a local of this test, still exists.
    form->Free();
}

TEST_F(ModuleFrame, ChildCreateMakesAFormOwnedByTheOwnerForEveryMode)
{
    TForm* frame = CreateForm<TForm>();
    // The plain frame accepts any of these modes and makes the same kind of form for each.
    for (int mode : {0, 1, 7}) {
        TForm* form = ChildCreate(frame, mode);
        ASSERT_NE(nullptr, form) << mode;
        EXPECT_EQ(frame, form->Owner());
        EXPECT_EQ("SampleFrameForm", form->Name());
    }
    EXPECT_EQ(nullptr, *SharedForm);
    EXPECT_EQ(3, frame->ComponentCount());
    // The frame owns the three forms and takes them with it, while the module that holds their
    // code is still loaded.
    frame->Free();
}

TEST_F(ModuleFrame, FormExportsReachOnlyTheModulesOwnForms)
{
    TForm* own = ChildCreate(Application, 1);
    TForm* foreign = CreateForm<TForm>();
    foreign->SetCaption("foreign");

    // The cast gives the null entry the type TForm*, without which the braced list would have no
    // single element type.
    for (TForm* form : {foreign, static_cast<TForm*>(nullptr), own}) {
        TMemoryStream params;
        params.WriteBuffer("state", 5);
        TMemoryStream extra;
        ImportParam(form, &params, &extra);
        TMemoryStream saved;
        ExportParam(form, &saved);
        GoSleep(form);
        WakeUp(form);
        bool handled = false;
        ShortCutEvent(form, nullptr, &handled);

        if (form == own) {
            EXPECT_EQ("Import(state);Export;Sleep;Wake;Key;", own->Caption());
            EXPECT_EQ(5, saved.Size());
            EXPECT_TRUE(handled);
        } else {
            EXPECT_EQ(0, saved.Size());
            EXPECT_FALSE(handled);
            EXPECT_EQ(5, params.Position()); // not even read
        }
    }
    // The sample form's handlers append to the caption, so an unchanged text shows that none of
    // them ran on the foreign form.
    EXPECT_EQ("foreign", foreign->Caption());
    ChildDestroy(nullptr);
    ChildDestroy(own);
    foreign->Free();
}

} // namespace

} // namespace moduleframe_test
