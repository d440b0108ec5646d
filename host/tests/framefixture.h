// What the frame tests share: a temporary application root with the two sample module
// libraries in its catalogue, the host's settings, catalogue and view groups in FrameHost, a
// small main form that records what frames tell the host and answers the catalogue look-up,
// and helpers to write views and to reach the samples' test exports.
#pragma once

#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "host/base/hostmessages.h"
#include "host/base/systemparam.h"
#include "host/catalogue/childformlib.h"
#include "host/frames/framehost.h"
#include "host/frames/vantoro.h"
#include "host/frames/viewgroups.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

// One message as TTestHost received it, copied before the base form handles it. Pointers stay raw
// numbers in WParam and LParam, so a test can compare them with an address, as the close test does
// with its frame.
struct TRecordedMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// The host's main form as far as frames see it.
class TTestHost : public TForm {
public:
    TTestHost() : TForm(nullptr) { SetName("FormController"); }
    std::vector<TRecordedMessage> Messages;
    // Counts over everything recorded since the host was made, so expecting 1 also fails when a
    // message arrives twice.
    int Count(UINT msg) const
    {
        int n = 0;
        for (const auto& m : Messages)
            n += m.Msg == msg ? 1 : 0;
        return n;
    }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Answered before the recording step, so look-ups never appear in Messages. wParam carries
        // the address of the class name.
        if (msg == deskapi::VNTR_LIBRARYINFO)
            return reinterpret_cast<LRESULT>(FindCatalogueEntry(reinterpret_cast<const char*>(wParam)));
        // Messages below WM_USER, such as WM_CLOSE, are left out, so Messages.back() is the last
        // application message and not window traffic.
        if (msg >= WM_USER)
            Messages.push_back({msg, wParam, lParam});
        return TForm::WndProc(msg, wParam, lParam);
    }
};

inline std::string TestLibs()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    // A std::string must not be built from null, so an unset variable becomes the empty string
    // that SetUp rejects.
    return libs ? std::string(libs) : std::string();
}

// The children text is appended as it stands after [Children.Property], so it has to open with its
// own section header or its keys would land in that section.
inline std::string ViewFile(int version, const std::string& children, int clientWidth = 800, int clientHeight = 600)
{
    return "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=" + std::to_string(version) +
        "\nClientWidth=" + std::to_string(clientWidth) + "\nClientHeight=" + std::to_string(clientHeight) +
        "\n[Children.Property]\nPattern=0\nBorderStyle=2\n" + children;
}

// A child section: class, rectangle and the state text as its param stream.
inline std::string Child(const std::string& section, const std::string& className, const std::string& state,
                         int left = 0, int top = 0, int width = 300, int height = 200)
{
    std::string hex;
    static const char digits[] = "0123456789ABCDEF";
    // The unsigned type keeps both digit indexes within 0 to 15 for bytes from 0x80 up. Example:
    // "a1" is 0x61 0x31 and becomes "6131".
    for (unsigned char c : state) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    std::string text = "[" + section + "]\nClassName=" + className + "\nLeft=" + std::to_string(left) +
        "\nTop=" + std::to_string(top) + "\nWidth=" + std::to_string(width) + "\nHeight=" + std::to_string(height) +
        "\n";
    // An empty state leaves the Param key out altogether instead of writing an empty value.
    if (!hex.empty())
        text += "Param=" + hex + "\n";
    return text;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // A failed assertion here ends SetUp, but GoogleTest still runs TearDown, which therefore
        // has to cope with a null host and empty pointers.
        ASSERT_FALSE(TestLibs().empty());
        for (const char* lib : {"framesamplea.so", "framesampleb.so"}) {
            std::error_code ec;
            // copy_file creates no directories, so ChildForms must already exist under the root.
            fs::copy_file(fs::path(TestLibs()) / lib, fs::path(root.Path()) / "ChildForms" / lib,
                          fs::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << lib << ": " << ec.message();
        }
        // A has a category and B has none, which gives the module menu test both cases: a submenu
        // and an item at the root.
        root.Write("ChildForms/ChildForms.ini",
                   "[LibInfo.A]\nClassName=TFormSampleA\nChildName=Sample A\nFileName=framesamplea.so\nCategory=Quote\n"
                   "[LibInfo.B]\nClassName=TFormSampleB\nChildName=Sample B\nFileName=framesampleb.so\nCategory=\n");
        root.Write("ChildForms/Category.ini", "[Quote]\nName=Quotes\n");
        root.Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nViewPath=Palvenor\n");
        params = std::make_unique<TSystemParam>(root.Path());
        catalogue = std::make_unique<TChildFormLib>(root.Path() + "ChildForms");
        groups = std::make_unique<TViewsGroup>(root.Path());
        // FrameHost gets plain pointers while the fixture keeps ownership. A test that replaces
        // one of these objects must set the pointer again, as NamesAndDefaultGroups does with the
        // groups.
        FrameHost().SystemParam = params.get();
        FrameHost().Catalogue = catalogue.get();
        FrameHost().ViewsGroup = groups.get();
        host = new TTestHost;
        Application->SetMainForm(host);
        // Bind both samples now, so their counters start from nothing.
        for (const char* cls : {"TFormSampleA", "TFormSampleB"})
            if (TLibInfo* entry = catalogue->FindLibrary(cls))
                Call<void (*)()>(entry, "SampleReset")();
    }

    void TearDown() override
    {
        for (TVantoro* frame : frames)
            if (frame)
                frame->Free();
        frames.clear();
        // Runs what freeing the frames left queued while the host form and the catalogue still
        // exist.
        plat::test::PumpEvents();
        Application->SetMainForm(nullptr);
        delete host;
        // Clears the borrowed pointers before their objects go, and also HotkeyFunction, which may
        // hold references to a finished test's locals.
        FrameHost() = TFrameHost{};
        catalogue.reset();
        groups.reset();
        params.reset();
    }

    // The cast checks nothing: F must match the export's real signature.
    template <typename F>
    F Call(TLibInfo* entry, const char* name)
    {
        void* address = entry ? ::GetProcAddress(entry->Handle, name) : nullptr;
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<F>(address);
    }
    TLibInfo* Entry(const char* cls) { return catalogue->FindLibrary(cls); }
    // cls picks the library and entry the counter inside it.
    int Count(const char* cls, const char* entry)
    {
        return Call<int (*)(const char*)>(Entry(cls), "SampleCount")(entry);
    }
    int WindowCount(const char* cls, TForm* form, const char* entry)
    {
        return Call<int (*)(TForm*, const char*)>(Entry(cls), "SampleWindowCount")(form, entry);
    }
    std::string State(const char* cls, TForm* form)
    {
        const char* text = Call<const char* (*)(TForm*)>(Entry(cls), "SampleState")(form);
        return text ? text : "<none>";
    }
    void SetState(const char* cls, TForm* form, const char* text)
    {
        Call<void (*)(TForm*, const char*)>(Entry(cls), "SampleSetState")(form, text);
    }
    // A null message withdraws the failure again.
    void Fail(const char* cls, const char* entry, const char* message)
    {
        Call<void (*)(const char*, const char*)>(Entry(cls), "SampleFail")(entry, message);
    }

    // A frame as the host makes one: created, bounds, caption and band switches, name.
    TVantoro* OpenFrame(const std::string& name = "", int width = 800, int height = 600)
    {
        auto* frame = CreateForm<TVantoro>(Application);
        frames.push_back(frame);
        frame->SetBounds(0, 0, width, height);
        frame->show();
        plat::test::PumpEvents();
        frame->SetShowCaption(true);
        frame->SetShowBand(true);
        // The frame may settle on another name: "Vantoro_3" given to a second frame ends as
        // "Vantoro_1", so tests build file paths from FrameName().
        frame->SetFrameName(name);
        plat::test::PumpEvents();
        return frame;
    }

    // The window of a view record of the frame's current view.
    static TForm* WindowOf(TVantoro* frame, const std::string& section)
    {
        // Null can mean that no record has this section or that the record has no window at
        // present.
        for (int i = 0; i < frame->CurrentView->Count(); ++i)
            if (frame->CurrentView->Get(i)->SectionName == section)
                return frame->CurrentView->Get(i)->Form;
        return nullptr;
    }

    std::string Group() const { return root.Path() + "MultiFrame/Palvenor/"; }

    // Declared first and so destroyed last, after the objects built on its path.
    plat::test::TempAppRoot root;
    std::unique_ptr<TSystemParam> params;
    std::unique_ptr<TChildFormLib> catalogue;
    std::unique_ptr<TViewsGroup> groups;
    TTestHost* host = nullptr;
    // An entry turns null when a test frees its frame itself, which keeps TearDown from freeing it
    // twice.
    std::vector<QPointer<TVantoro>> frames;
};

} // namespace frametest
