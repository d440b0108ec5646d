// TicketSetup loaded as the order windows load it, through ExecOrderSetup from the CustomLib
// folder: the page each tab code opens, the report grid the caller's Tag preselects, and which
// calls make, reuse or forget the shared dialog.
#include "modules/ticketsetup/tests/setuphost.h"

#include "common/forms/moduleroutines.h"
#include "platform/core/library.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <string>

namespace ordersetupexec_test {

namespace {

class OrderSetupExecCalls : public setuptest::SetupHost {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CustomLib/TicketSetup.so"));
        ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages("[FIELDCONFIG]\nOrders=0\nFills=5\nAll=20\n")));
        // The same library ExecOrderSetup loads, for the exports it does not call.
        Module = LoadLibrary((Root.Path() + "CustomLib/TicketSetup.so").c_str());
        ASSERT_NE(0u, Module);
        Current = Fn<TForm* (*)()>("CurrentOrderSetup");
        Execute = Fn<TForm* (*)(TComponent*, void*, const char*, const char*)>("Execute");
        Release = Fn<void (*)(TForm*)>("ReleaseOrderSetup");
        ASSERT_TRUE(Current && Execute && Release);
        Caller = CreateForm<TForm>();
    }
    void TearDown() override
    {
        for (TForm* form : Made)
            form->Free();
        if (Current && Current())
            Current()->Free();
        delete Caller;
        // ExecOrderSetup keeps its load of the library: both loads go.
        FreeLibrary(Module);
        FreeLibrary(Module);
        SetupHost::TearDown();
    }

    template <typename F>
    F Fn(const char* name)
    {
        return reinterpret_cast<F>(GetProcAddress(Module, name));
    }

    // The tab code with the caller's Tag; the dialog's shown page and sub-page.
    void Exec(int code, std::intptr_t tag = 0)
    {
        Caller->SetTag(tag);
        ASSERT_TRUE(ExecOrderSetup(nullptr, static_cast<BYTE>(code), nullptr, Caller));
    }
    std::string ShownPage() const
    {
        auto* pages = Current()->findChild<QTabWidget*>("PageControl1");
        return pages && pages->currentWidget() ? pages->currentWidget()->objectName().toStdString() : "?";
    }
    bool FontsShown() const { return Current()->findChild<QWidget*>("PanelFonts")->isVisibleTo(Current()); }
    int FontGrid() const { return Current()->findChild<QComboBox*>("ComboBox3")->currentIndex(); }

    HMODULE Module = 0;
    TForm* (*Current)() = nullptr;
    TForm* (*Execute)(TComponent*, void*, const char*, const char*) = nullptr;
    void (*Release)(TForm*) = nullptr;
    TForm* Caller = nullptr;
    std::vector<TForm*> Made;
};

TEST_F(OrderSetupExecCalls, TabCodesOpenTheirPages)
{
    const struct {
        int code;
        const char* page;
        bool fonts;
    } cases[] = {
        {2, "TabSheet4", false}, {9, "TabSheet4", false}, {3, "TabSheet5", false}, {4, "TabSheet10", false},
        {0, "TabSheet1", false}, {1, "TabSheet1", true},  {-1, "TabSheet1", true}, {5, "TabSheet1", true},
    };
    EXPECT_EQ(nullptr, Current());
    TForm* first = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Exec(c.code);
        ASSERT_NE(nullptr, Current());
        if (!first)
            first = Current();
        EXPECT_EQ(first, Current()) << "one dialog for every call";
        EXPECT_TRUE(Current()->isVisible());
        EXPECT_EQ("下單程式 - 相關設定", Current()->windowTitle().toStdString());
        EXPECT_EQ(c.page, ShownPage());
        EXPECT_EQ(c.fonts, FontsShown());
    }
}

TEST_F(OrderSetupExecCalls, CallerTagPreselectsAFontGrid)
{
    // Grids 0, 5 and 20 in that order; tags outside 1..30 keep the choice.
    const struct {
        std::intptr_t tag;
        int index;
    } cases[] = {{0, 0}, {5, 1}, {31, 1}, {0, 1}, {20, 2}, {7, 2}, {5, 1}};
    for (const auto& c : cases) {
        Exec(1, c.tag);
        EXPECT_EQ(c.index, FontGrid()) << c.tag;
    }
}

// A report window's font command (code 1) shows the font sub-page as a sample: its panel reads
// "示範字型", the password panel is hidden and the free dialog comes to the front, above another
// window that was active. The menu's own opening of the same page (Execute with TabCode=1) keeps
// the panel as it was.
TEST_F(OrderSetupExecCalls, TheFontCommandShowsASampleFontPageInFront)
{
    auto panelCaption = [&](TForm* dialog) {
        auto* panel = dynamic_cast<TPanel*>(dialog->findChild<QWidget*>("PanelFonts"));
        return panel ? panel->Caption() : std::string("?");
    };
    TForm* menuDialog = Execute(nullptr, nullptr, "TabCode=1", "CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, menuDialog);
    Made.push_back(menuDialog);
    EXPECT_NE("示範字型", panelCaption(menuDialog));

    Caller->Show();
    Caller->activateWindow();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return QApplication::activeWindow() == Caller; }));
    Exec(1, 5);
    ASSERT_NE(nullptr, Current());
    EXPECT_EQ("示範字型", panelCaption(Current()));
    EXPECT_FALSE(Current()->findChild<QWidget*>("PanelPassword")->isVisibleTo(Current()));
    EXPECT_TRUE(FontsShown());
    EXPECT_TRUE(plat::test::PumpUntil([&] { return QApplication::activeWindow() == Current(); }))
        << "the dialog comes to the front";
}

TEST_F(OrderSetupExecCalls, NewWindowsAreTheirOwnAndReleaseForgetsOnlyTheShared)
{
    TForm* a = Execute(nullptr, nullptr, "", "CL_NEWWINDOW=1");
    TForm* b = Execute(nullptr, nullptr, "", "CL_NEWWINDOW=1");
    Made = {a, b};
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isVisible()) << "returned, not shown";
    EXPECT_EQ(nullptr, Current());
    Exec(5);
    TForm* shared = Current();
    ASSERT_NE(nullptr, shared);
    EXPECT_TRUE(shared != a && shared != b);
    EXPECT_EQ(shared, Execute(nullptr, nullptr, "", "CL_NEWWINDOW=0"));

    Release(a);
    EXPECT_EQ(shared, Current());
    // A menu item's tab code shows the shared dialog at that tab.
    shared->Hide();
    EXPECT_EQ(shared, Execute(nullptr, nullptr, "TabCode=5&", ""));
    EXPECT_TRUE(shared->isVisible());

    Release(shared);
    EXPECT_EQ(nullptr, Current());
    EXPECT_TRUE(shared->isVisible()) << "released, not freed";
    Made.push_back(shared);
    // Closing a dialog forgets it as well.
    Exec(5);
    ASSERT_NE(nullptr, Current());
    Current()->Free();
    EXPECT_EQ(nullptr, Current());
}

// The settings window takes the shared dialog in as its page; the menu's item then opens a
// dialog of its own, a window of its own, instead of showing the page inside that window.
TEST_F(OrderSetupExecCalls, ADialogEmbeddedElsewhereIsNoLongerTheSharedOne)
{
    QWidget host;
    TForm* embedded = Execute(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, embedded);
    ASSERT_EQ(embedded, Current());
    embedded->SetParent(&host);
    embedded->setWindowFlags(Qt::Widget);
    embedded->Show();

    TForm* opened = Execute(nullptr, nullptr, "TabCode=5&", "");
    ASSERT_NE(nullptr, opened);
    Made.push_back(opened);
    EXPECT_NE(embedded, opened);
    EXPECT_EQ(opened, Current());
    EXPECT_TRUE(opened->isWindow());
    EXPECT_TRUE(opened->isVisible());
    Exec(5);
    EXPECT_EQ(opened, Current());
    EXPECT_EQ(embedded->parentWidget(), &host);
    embedded->Free(); // with the page's window; the shared dialog stays
    EXPECT_EQ(opened, Current());
}

// The plug-in entry points as the host calls them: ChildCreate makes a new dialog each time,
// never the shared one; ShortCutEvent hands keys to a dialog of this library only and claims
// none; ChildDestroy frees the dialog it is given and takes a null one.
TEST_F(OrderSetupExecCalls, ThePluginEntryPointsMakeFeedAndFreeTheirOwnDialogs)
{
    auto initialize = Fn<void (*)(TApplication*)>("Initialize");
    auto childCreate = Fn<TForm* (*)(TComponent*, std::int32_t)>("ChildCreate");
    auto childDestroy = Fn<void (*)(TForm*)>("ChildDestroy");
    auto shortCut = Fn<void (*)(TForm*, TWMKey*, bool*)>("ShortCutEvent");
    ASSERT_TRUE(initialize && childCreate && childDestroy && shortCut);
    initialize(Application);
    TForm* a = childCreate(Caller, 0);
    TForm* b = childCreate(Caller, 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(nullptr, Current()) << "neither is the shared dialog";
    EXPECT_EQ(a->metaObject()->className(), b->metaObject()->className());
    EXPECT_EQ(Caller, a->Owner());

    for (WORD code : {WORD(VK_F2), WORD('A'), WORD(VK_ESCAPE)}) {
        TWMKey key{};
        key.CharCode = code;
        bool handled = false;
        shortCut(a, &key, &handled);
        EXPECT_FALSE(handled) << code;
        EXPECT_TRUE(a->findChild<QTabWidget*>("PageControl1")) << "the dialog is still whole";
        shortCut(Caller, &key, &handled);
        EXPECT_FALSE(handled) << "another window's key is left alone";
    }
    shortCut(a, nullptr, nullptr);

    QPointer<TForm> first(a);
    QPointer<TForm> second(b);
    childDestroy(a);
    childDestroy(nullptr);
    plat::test::PumpEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    childDestroy(b);
    plat::test::PumpEvents();
    EXPECT_TRUE(second.isNull());
}

} // namespace

} // namespace ordersetupexec_test
