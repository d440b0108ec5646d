// For the ladder modules' tests of the module as the host loads it: the module copied from the
// build's application root into a temporary one, loaded, its entry points looked up and
// Initialize called; the windows Execute made are freed with ChildDestroy before the module goes.
// Here beside the other test support, since the tests of LadderPad, LadderPro and QuickFlip share
// it and one module's tests may not reach into another's.
#pragma once

#include "common/contracts/plugincontract.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ladder::test {

class LoadedLadder : public ::testing::Test {
protected:
    // name: the module's file name below ChildForms without its ending ("LadderPad"); window:
    // the export that holds its shared pop-up window ("PointForm").
    LoadedLadder(const char* name, const char* window) : name_(name), window_(window) { }

    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("ChildForms/" + name_ + ".so"));
        module_ = ::LoadLibrary(("ChildForms\\" + name_ + ".dll").c_str());
        ASSERT_NE(0u, module_);
        execute_ = reinterpret_cast<TExecuteProc>(::GetProcAddress(module_, "Execute"));
        terminate_ = reinterpret_cast<TTerminateProc>(::GetProcAddress(module_, "Terminate"));
        childDestroy_ = reinterpret_cast<TChildDestroyProc>(::GetProcAddress(module_, "ChildDestroy"));
        shortCut_ = reinterpret_cast<TShortCutEventProc>(::GetProcAddress(module_, "ShortCutEvent"));
        shared_ = reinterpret_cast<TForm**>(::GetProcAddress(module_, window_.c_str()));
        ASSERT_TRUE(execute_ && terminate_ && childDestroy_ && shared_);
        reinterpret_cast<TInitializeProc>(::GetProcAddress(module_, "Initialize"))(Application);
    }
    void TearDown() override
    {
        for (TForm* form : made_)
            childDestroy_(form);
        if (module_)
            ::FreeLibrary(module_);
    }
    TForm* Execute(const char* params)
    {
        TForm* form = execute_(Application, nullptr, nullptr, params);
        if (form && std::find(made_.begin(), made_.end(), form) == made_.end())
            made_.push_back(form);
        return form;
    }

    const std::string name_;
    const std::string window_;
    plat::test::TempAppRoot root_;
    HMODULE module_ = 0;
    TExecuteProc execute_ = nullptr;
    TTerminateProc terminate_ = nullptr;
    TChildDestroyProc childDestroy_ = nullptr;
    TShortCutEventProc shortCut_ = nullptr;
    TForm** shared_ = nullptr;
    std::vector<TForm*> made_;
};

} // namespace ladder::test
