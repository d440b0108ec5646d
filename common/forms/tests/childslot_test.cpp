// The hosted-form slot over catalogue entries made here: a library that offers only ChildCreate
// is skipped for every other entry point (its stream kept), a class the host does not know gives
// an empty slot that nothing reaches, and the hosted form goes through its library's ChildDestroy
// unless it is already gone.
#include "common/forms/childslot.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace childslot_test {

namespace {

TLibInfo g_entry;
int g_destroyed = 0;

TForm* Create(TComponent* owner, std::int32_t mode)
{
    return mode == 0 ? new TForm(owner) : nullptr;
}

void Destroy(TForm* form)
{
    ++g_destroyed;
    form->Free();
}

TLibInfo* Find(const char* name)
{
    return name && std::strcmp(name, "TOnlyCreate") == 0 ? &g_entry : nullptr;
}

class ChildSlotEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFind_ = deskapi::GetLibraryInfo;
        savedParent_ = deskapi::SetDLLParent;
        deskapi::GetLibraryInfo = &Find;
        deskapi::SetDLLParent = nullptr;
        g_entry.Functions = TLibFunctions{};
        g_entry.ClassName = "TOnlyCreate";
        g_entry.Functions.ChildCreate = &Create;
        g_destroyed = 0;
    }
    void TearDown() override
    {
        deskapi::GetLibraryInfo = savedFind_;
        deskapi::SetDLLParent = savedParent_;
    }
    TForm shell;

private:
    TLibInfo* (*savedFind_)(const char*) = nullptr;
    void (*savedParent_)(HWND, HWND) = nullptr;
};

TEST_F(ChildSlotEntries, MissingEntryPointsAreSkippedAndTheStreamKept)
{
    TChildSlot slot(&shell, "TOnlyCreate");
    ASSERT_TRUE(slot.Live());
    EXPECT_EQ(slot.Form()->parentWidget(), &shell);
    slot.Param()->WriteBuffer("kept", 4);
    slot.Import();
    slot.Export();
    bool handled = false;
    slot.ShortCut(nullptr, &handled);
    slot.Sleep();
    slot.Wake();
    EXPECT_FALSE(handled);
    EXPECT_EQ(childslot::HexText(*slot.Param()), "6B657074");
    // Without ChildDestroy the form is freed as a form.
    QPointer<TForm> form = slot.Form();
    slot.DestroyForm();
    EXPECT_TRUE(form.isNull());
}

TEST_F(ChildSlotEntries, AnUnknownClassGivesAnEmptySlotAndAGoneFormIsLeftAlone)
{
    TChildSlot unknown(&shell, "TNoSuchForm");
    EXPECT_FALSE(unknown.Live());
    EXPECT_EQ(unknown.Library(), nullptr);
    EXPECT_EQ(unknown.Send(0x0400, 0, 0), 0);
    unknown.Place(0, 0, 10, 10);

    g_entry.Functions.ChildDestroy = &Destroy;
    {
        TChildSlot slot(&shell, "TOnlyCreate");
        ASSERT_TRUE(slot.Live());
    }
    EXPECT_EQ(g_destroyed, 1);
    {
        TChildSlot slot(&shell, "TOnlyCreate");
        delete slot.Form();
        EXPECT_FALSE(slot.Live());
    }
    EXPECT_EQ(g_destroyed, 1) << "a form already gone is not freed again";
}

} // namespace

} // namespace childslot_test
