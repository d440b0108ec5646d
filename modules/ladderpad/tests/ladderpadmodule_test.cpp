// LadderPad as the host loads it: exactly its entry points; Execute's shared pop-up window and a
// new one with CL_NEWWINDOW=1, each loading the pop-up state from Config; a saved caption over the
// launch name; Terminate saving the pop-up state into Config before it frees the window.
#include "modules/ladderpad/pointform.h"

#include "testsupport/loadedladder.h"

#include "common/contracts/plugincontract.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "testsupport/elfsymbols.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ladderpadmodule_test {

namespace {

class PadModule : public ladder::test::LoadedLadder {
protected:
    PadModule() : LoadedLadder("LadderPad", "PointForm") { }
};

TEST_F(PadModule, ExportsExactlyItsEntryPointsAndSharesItsPopUp)
{
    const std::set<std::string> names = plat::test::DefinedDynamicSymbols(root_.Path() + "/ChildForms/LadderPad.so");
    EXPECT_EQ(
        (std::set<std::string>{"ChildCreate", "ChildDestroy", "Execute", "ExportParam", "FormSymbolSelector", "GoSleep",
                               "ImportParam", "Initialize", "PointForm", "ShortCutEvent", "Terminate", "WakeUp"}),
        names);
    TForm* first = Execute("CL_NAME=夜盤");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("夜盤", first->Caption());
    EXPECT_EQ(first, Execute(""));
    EXPECT_EQ(first, *shared_);
    TForm* other = Execute("CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    EXPECT_EQ(first, *shared_);
}

TEST_F(PadModule, ThePopUpStateComesFromConfigAndTerminateKeepsIt)
{
    root_.Write("Config/LadderPad.ini",
                "[System]\nClassName=TPointForm\nConfigVersion=20130527\n"
                "[Property]\nCaption=我的期權\n[LastStuff]\nOrderQuantity=4\n");
    TForm* form = Execute("CL_NAME=夜盤");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("我的期權", form->Caption());
    EXPECT_EQ("4", form->findChild<TEdit*>("EditOrderQty")->Text());
    form->findChild<TEdit*>("EditOrderQty")->SetText("6");
    made_.clear();
    terminate_(form);
    EXPECT_EQ(nullptr, *shared_);
    TMemIniFile saved(root_.Path() + "Config/LadderPad.ini");
    EXPECT_EQ(6, saved.ReadInteger("LastStuff", "OrderQuantity", 0));
    EXPECT_EQ("我的期權", saved.ReadString("Property", "Caption", ""));
    // Another version's state is not read: the launch name holds.
    root_.Write("Config/LadderPad.ini",
                "[System]\nClassName=TPointForm\nConfigVersion=20130101\n"
                "[Property]\nCaption=我的期權\n");
    form = Execute("CL_NAME=夜盤");
    EXPECT_EQ("夜盤", form->Caption());
}

} // namespace

} // namespace ladderpadmodule_test
