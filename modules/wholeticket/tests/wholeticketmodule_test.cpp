// WholeTicket loaded as the host loads it (ChildForms/WholeTicket.so in a test root, with the
// fixture hosted forms): shared and new-window launches, the param stream through the exports,
// exports handed a form of another class, and the registry that the containers reach through the
// library's own exports, with CreateWholeTicketForm delivering to the last activated container.
#include "modules/wholeticket/tests/containerhost.h"

#include "common/contracts/linkmessages.h"
#include "components/message.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace wholeticketmodule_test {

using wholetickettest::ContainerHost;

namespace {

// Each test loads the library afresh and reaches it only through the addresses looked up here by
// export name. Forms given to Keep are freed in TearDown before the library is unloaded, so a test
// that frees one itself must also take it out of forms_.
class WholeTicketModule : public ContainerHost {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function only ends that function, so the wrapper is
        // what stops SetUp here when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(ContainerHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
        ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/WholeTicket.so"));
        module_ = LoadLibrary((Root.Path() + "ChildForms/WholeTicket.so").c_str());
        ASSERT_NE(0u, module_);
        execute_ = reinterpret_cast<TExecuteProc>(GetProcAddress(module_, "Execute"));
        childCreate_ = reinterpret_cast<TChildCreateProc>(GetProcAddress(module_, "ChildCreate"));
        import_ = reinterpret_cast<TImportParamProc>(GetProcAddress(module_, "ImportParam"));
        export_ = reinterpret_cast<TExportParamProc>(GetProcAddress(module_, "ExportParam"));
        shortCut_ = reinterpret_cast<TShortCutEventProc>(GetProcAddress(module_, "ShortCutEvent"));
        activate_ = reinterpret_cast<void (*)(TForm**)>(GetProcAddress(module_, "SetActivateForm"));
        bringForward_ = reinterpret_cast<void (*)(TComponent*, TContainerMessage*)>(
            GetProcAddress(module_, "CreateWholeTicketForm"));
        shared_ = reinterpret_cast<TForm**>(GetProcAddress(module_, "_FromOrdContainer"));
        // The tests call through these pointers without looking at them again, so one missing
        // export ends the set-up and the test body is skipped.
        ASSERT_TRUE(execute_ && childCreate_ && import_ && export_ && shortCut_ && activate_ && bringForward_ &&
                    shared_);
        ASSERT_NE(nullptr, GetProcAddress(module_, "_FormExchInfo"));
        // These exports are only looked up, not stored; EXPECT lets the loop go on and report each
        // missing name.
        for (const char* name :
             {"Initialize", "ChildDestroy", "SetupParam", "InputWholeTicketForm", "RemoveWholeTicketForm"})
            EXPECT_NE(nullptr, GetProcAddress(module_, name)) << name;
        auto initialize = reinterpret_cast<TInitializeProc>(GetProcAddress(module_, "Initialize"));
        initialize(Application);
    }
    void TearDown() override
    {
        // The containers' code lies in the library, so they are freed and the pending events run
        // while it is still loaded. TearDown also runs after a failed SetUp, hence the check of
        // module_.
        for (TForm* form : forms_)
            if (form)
                form->Free();
        plat::test::PumpEvents();
        if (module_)
            FreeLibrary(module_);
        ContainerHost::TearDown();
    }
    // Adds a form once only: a shared launch can return a container that is already listed, and a
    // second entry would free it twice. Null may be kept, as TearDown passes over it.
    TForm* Keep(TForm* form)
    {
        if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
            forms_.push_back(form);
        return form;
    }
    std::string Exported(TForm* form)
    {
        TMemoryStream stream;
        export_(form, &stream);
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }

    HMODULE module_ = 0;
    TExecuteProc execute_ = nullptr;
    TChildCreateProc childCreate_ = nullptr;
    TImportParamProc import_ = nullptr;
    TExportParamProc export_ = nullptr;
    TShortCutEventProc shortCut_ = nullptr;
    void (*activate_)(TForm**) = nullptr;
    void (*bringForward_)(TComponent*, TContainerMessage*) = nullptr;
    // The address of the library's own pointer variable, not a copy of it, so each *shared_ shows
    // what the library holds at that moment.
    TForm** shared_ = nullptr;
    std::vector<TForm*> forms_;
};

TEST_F(WholeTicketModule, SharedLaunchesReuseOneContainerAndNewWindowsMakeTheirOwn)
{
    TForm* first = Keep(execute_(nullptr, nullptr, "", "CL_NAME=甲&"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, *shared_);
    EXPECT_EQ("FromOrdContainer", first->Name());
    // Not passed to Keep, because this must be the container that is already listed.
    TForm* again = execute_(nullptr, nullptr, "", "CL_NEWWINDOW=0&");
    EXPECT_EQ(first, again);
    const std::string log = LogOf("TTAccountForm");
    // The first and the last place of the text are the same when it occurs no more than once, so a
    // second hosted form made by the second launch would show here.
    EXPECT_EQ(log.find("ChildCreate"), log.rfind("ChildCreate")) << log;
    TForm* own = Keep(execute_(nullptr, nullptr, "CL_ACCOUNTFORMTYPE=0", "CL_NEWWINDOW=1&"));
    EXPECT_NE(first, own);
    // A launch into a new window must leave the shared pointer as it was.
    EXPECT_EQ(first, *shared_);
    // Every launch sets the caption again, so the 甲 of the first launch has given way to the
    // default by now.
    const std::string text = Exported(first);
    EXPECT_EQ("[Property]\r\nStayOnTop=0\r\nAccountFormType=255\r\nFormCaption=下單帳務\r\n", text)
        << "the second launch's caption (no CL_NAME) is the default";
    first->Free();
    forms_.erase(std::find(forms_.begin(), forms_.end(), first));
    EXPECT_EQ(nullptr, *shared_) << "the shared container is forgotten when it goes";
}

TEST_F(WholeTicketModule, TheParamStreamGoesInAndOutThroughTheExportsAndOtherFormsAreLeftAlone)
{
    TForm* c = Keep(childCreate_(nullptr, 1));
    ASSERT_NE(nullptr, c);
    const std::string saved = "[Property]\r\nStayOnTop=1\r\nAccountFormType=0\r\nFormCaption=乙\r\n";
    TMemoryStream in;
    in.WriteBuffer(saved.data(), static_cast<int>(saved.size()));
    // Writing leaves the position at the end of the stream; without the rewind the import would
    // find nothing left to read.
    in.SetPosition(0);
    import_(c, &in, nullptr);
    // ChildCreate makes the container without showing it, so being visible here is the import's
    // work.
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(saved, Exported(c));
    EXPECT_TRUE(std::filesystem::exists(Root.Path() + "Config/TFromOrdContainer.dat")) << "ExportParam saves the state";

    TForm other;
    other.SetName("Other");
    TMemoryStream stream;
    import_(&other, &stream, nullptr);
    export_(&other, &stream);
    EXPECT_EQ(0, stream.Size());
    TWMKey key;
    key.CharCode = 65;
    // Starts as true so that both outcomes can be told apart: the call with the other form leaves
    // it alone, and the call with the container sets it to false because key 65 is not used.
    bool handled = true;
    shortCut_(&other, &key, &handled);
    EXPECT_TRUE(handled);
    shortCut_(c, &key, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(WholeTicketModule, CreateWholeTicketFormDeliversToTheLastActivatedContainer)
{
    // Both launches ask for windows of their own, which leaves the shared pointer null for the
    // last part of the test.
    TForm* a = Keep(execute_(nullptr, nullptr, "", "CL_NEWWINDOW=1&"));
    TForm* b = Keep(execute_(nullptr, nullptr, "", "CL_NEWWINDOW=1&"));
    plat::test::PumpEvents();
    std::vector<std::string> got;
    for (TForm* form : {a, b})
        form->HookWindowProc([&got, form, a](UINT msg, WPARAM w, LPARAM, LRESULT&) {
            // Notes the receiver and WParam, so a message with 7 that reaches the second form
            // becomes "B7". The hooks hold got by reference; it outlives them because both forms
            // are freed within this test.
            if (msg == WM_USER + 90)
                got.push_back((form == a ? "A" : "B") + std::to_string(w));
            return false;
        });
    TContainerMessage message{WM_USER + 90, 7, 0};
    // The order matters: b is activated last, so 7 goes to B. Activating a again moves it to the
    // front, and 8 goes to A.
    activate_(&a);
    activate_(&b);
    bringForward_(nullptr, &message);
    activate_(&a);
    message.WParam = 8;
    bringForward_(nullptr, &message);
    // No events are pumped before this check, so each message must have arrived by the time its
    // call returned.
    EXPECT_EQ((std::vector<std::string>{"B7", "A8"}), got);

    // A container that goes leaves the registry; with none left and a shared one made never,
    // the shared container is made, shown and told.
    a->Free();
    b->Free();
    // Both forms are already freed, and TearDown would free them again if they stayed listed.
    forms_.clear();
    ASSERT_EQ(nullptr, *shared_);
    bringForward_(nullptr, &message);
    ASSERT_NE(nullptr, *shared_);
    // The export made this container without returning it, so it is taken from the shared pointer
    // to be freed in TearDown.
    Keep(*shared_);
    EXPECT_TRUE((*shared_)->isVisible());
}

} // namespace

} // namespace wholeticketmodule_test
