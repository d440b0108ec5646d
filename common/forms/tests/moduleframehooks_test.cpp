// A module library whose frame has hooks, called as the host calls it: its own Execute and
// ChildCreate answer, its extra attach work runs once whichever entry comes first, form-level
// hooks reach only its own forms, and an entry point of its own attaches like the frame's.
#include "common/forms/moduleframe.h"

#include "platform/core/library.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace moduleframehooks_test {

namespace {

// Loads the hooked sample module for each test and looks up its entry points, together with two of
// its variables: the attach counter and the shared form pointer. Unloading in TearDown lets the
// counter start at 0 again in the next test.
class ModuleFrameHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        const char* folder = std::getenv("VANTORO_TEST_LIBS");
        Module = LoadLibrary((std::string(folder ? folder : "") + "/sample_hooked_frame_module.so").c_str());
        ASSERT_NE(0u, Module);
        Execute = reinterpret_cast<TExecuteProc>(GetProcAddress(Module, "Execute"));
        ChildCreate = reinterpret_cast<TChildCreateProc>(GetProcAddress(Module, "ChildCreate"));
        ChildDestroy = reinterpret_cast<TChildDestroyProc>(GetProcAddress(Module, "ChildDestroy"));
        ImportParam = reinterpret_cast<TImportParamProc>(GetProcAddress(Module, "ImportParam"));
        ExportParam = reinterpret_cast<TExportParamProc>(GetProcAddress(Module, "ExportParam"));
        ShortCutEvent = reinterpret_cast<TShortCutEventProc>(GetProcAddress(Module, "ShortCutEvent"));
        SetupParam = reinterpret_cast<TSetupParamProc>(GetProcAddress(Module, "SetupParam"));
        // The counter is read straight from the module's memory. Reading it calls no entry point,
        // so a test can see 0 before the first call attaches the module.
        Attaches = static_cast<int*>(GetProcAddress(Module, "HookedFrameAttaches"));
        SharedForm = static_cast<TForm**>(GetProcAddress(Module, "HookedFrameForm"));
        // Checks all nine lookups at once, before a test can call through a null pointer.
        ASSERT_TRUE(Execute && ChildCreate && ChildDestroy && ImportParam && ExportParam && ShortCutEvent &&
                    SetupParam && Attaches && SharedForm);
    }

    // The module's forms are freed while their code is still loaded; foreign forms are left to the
    // test that made them.
    void TearDown() override
    {
        for (TForm* form : plat::LiveForms())
            if (form->Name() == "HookedFrameForm")
                form->Free();
        FreeLibrary(Module);
    }

    plat::test::TempAppRoot Root;
    HMODULE Module = 0;
    TExecuteProc Execute = nullptr;
    TChildCreateProc ChildCreate = nullptr;
    TChildDestroyProc ChildDestroy = nullptr;
    TImportParamProc ImportParam = nullptr;
    TExportParamProc ExportParam = nullptr;
    TShortCutEventProc ShortCutEvent = nullptr;
    TSetupParamProc SetupParam = nullptr;
    int* Attaches = nullptr;
    TForm** SharedForm = nullptr;
};

TEST_F(ModuleFrameHooks, TheModulesOwnExecuteAndChildCreateAnswerAndItsAttachWorkRunsOnce)
{
    EXPECT_EQ(0, *Attaches);
    EXPECT_FALSE(moduleframe::Attached());

    TForm* first = Execute(Application, nullptr, "one", nullptr);
    ASSERT_NE(nullptr, first);
    // Execute was the first entry called, so the module's own attach work has run exactly once by
    // now.
    EXPECT_EQ(1, *Attaches);
    EXPECT_EQ(first, *SharedForm);
    // The module's Execute makes its form with mode 7, which the constructor keeps in Tag;
    // ChildCreate below passes its own mode, 3, through the same way.
    EXPECT_EQ(7, first->Tag());
    EXPECT_EQ(first, Execute(Application, nullptr, "two", nullptr));
    // Both calls noted their data on one form, which shows that the second reused it.
    EXPECT_EQ("one;two;", first->Caption());

    TForm* child = ChildCreate(Application, 3);
    ASSERT_NE(nullptr, child);
    EXPECT_NE(first, child);
    EXPECT_EQ(3, child->Tag());
    EXPECT_EQ(1, *Attaches);

    // The frame's ChildDestroy still forgets the shared form it frees.
    ChildDestroy(first);
    EXPECT_EQ(nullptr, *SharedForm);
    ChildDestroy(child);
}

TEST_F(ModuleFrameHooks, FormHooksReachOnlyTheModulesOwnFormsAndAnExtraEntryAttaches)
{
    // An entry of the module's own is the first call: it attaches the module and its work.
    SetupParam(nullptr);
    // SetupParam attaches before it looks at the form, so even a null form counts as the first
    // call.
    EXPECT_EQ(1, *Attaches);

    TForm* own = ChildCreate(Application, 0);
    TForm* foreign = CreateForm<TForm>();
    foreign->SetCaption("foreign");
    // The foreign form and null go first, so a call that wrongly reached the module's form would
    // show as an extra entry in its caption.
    for (TForm* form : {foreign, static_cast<TForm*>(nullptr), own}) {
        TMemoryStream params;
        TMemoryStream extra;
        ImportParam(form, &params, &extra);
        TMemoryStream saved;
        ExportParam(form, &saved);
        bool handled = false;
        ShortCutEvent(form, nullptr, &handled);
        SetupParam(form);
        // The module's SaveState writes the four bytes "kept"; for the foreign form and for null
        // the stream stays empty.
        EXPECT_EQ(form == own ? 4 : 0, saved.Size());
        EXPECT_EQ(form == own, handled);
    }
    // One entry per call, in call order: import and export reach LoadState and SaveState through
    // the frame's hooks.
    EXPECT_EQ("Load;Save;Key;Setup;", own->Caption());
    EXPECT_EQ("foreign", foreign->Caption());
    // The many calls since the first SetupParam did not repeat the attach work.
    EXPECT_EQ(1, *Attaches);
    ChildDestroy(own);
    foreign->Free();
}

} // namespace

} // namespace moduleframehooks_test
