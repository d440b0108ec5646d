// The real module windows of the build's catalogue in a frame, opened from the first view the
// application root ships: every window a user can see, and every message box shown meanwhile,
// is captioned in the system's own words, never with a class or component name.
#include "framefixture.h"

#include "host/catalogue/libinfo.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QMdiSubWindow>

#include <set>

namespace modulecaptions_test {

namespace {

using frametest::FrameTest;

class ModuleCaptions : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        for (const char* part :
             {"ChildForms/ChildForms.ini", "ChildForms/Category.ini", "ChildForms/TradePad.so",
              "ChildForms/TickerWall.so", "ChildForms/TickerWall", "CommonLib/BookKeep.so", "CommonLib/TicketPrefs.so",
              "CustomLib/TierFill.so", "CustomLib/Alarm.so", "CustomLib/LayoutKit.so", "CustomLib/CellWright.so",
              "CustomLib/FieldDefine.ini", "Order", "Config", "Icons", "Language", "MultiFrame/ViewsGroup.ini",
              "MultiFrame/Palvenor/0.ini"})
            ASSERT_TRUE(root.CopyFromBuildRoot(part)) << part;
        catalogue = std::make_unique<TChildFormLib>(root.Path() + "ChildForms");
        groups = std::make_unique<TViewsGroup>(root.Path());
        FrameHost().Catalogue = catalogue.get();
        FrameHost().ViewsGroup = groups.get();
    }

    // Where a class or component name shows in a text: the names themselves, with and without
    // their "T", and any word written the way the code names its classes.
    static std::string ClassNameIn(const std::string& text, const std::set<std::string>& names)
    {
        for (const std::string& name : names)
            if (!name.empty() && text.find(name) != std::string::npos)
                return name;
        static const QRegularExpression codeWord(QStringLiteral("\\b[A-Z]+[a-z]+[A-Z][A-Za-z]*\\b"));
        const QRegularExpressionMatch match = codeWord.match(QString::fromStdString(text));
        return match.hasMatch() ? match.captured().toStdString() : std::string();
    }
};

TEST_F(ModuleCaptions, EveryModuleWindowAndMessageBoxOfTheFirstViewSpeaksTheSystemsWords)
{
    plat::test::MessageBoxRecorder boxes{IDOK};
    TVantoro* frame = OpenFrame("Vantoro", 1280, 960);
    frame->SwitchView(frame->CurrentViewItem()); // the frame's own view, as the host shows it
    plat::test::PumpEvents();

    std::set<std::string> names;
    std::vector<TForm*> windows;
    for (int i = 0; i < frame->CurrentView->Count(); ++i) {
        const TChildForm* record = frame->CurrentView->Get(i);
        ASSERT_NE(record->Form, nullptr) << record->ClassName;
        windows.push_back(record->Form);
    }
    // The shipped view holds both modules of the catalogue.
    ASSERT_EQ(windows.size(), 2u);
    for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
        const std::string cls = catalogue->GetLibrary(i)->ClassName;
        names.insert(cls);
        names.insert(cls.substr(1));
    }
    for (TForm* form : plat::LiveForms()) {
        names.insert(form->Name());
        names.insert(WindowClassName(form));
    }
    names.erase("TForm");
    names.erase("Form");
    names.erase(frame->Name());
    names.erase(WindowClassName(frame));

    for (TForm* form : windows) {
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(sub, nullptr);
        const std::string title = sub->windowTitle().toStdString();
        EXPECT_FALSE(title.empty()) << WindowClassName(form);
        EXPECT_EQ(ClassNameIn(title, names), "") << title;
        EXPECT_EQ(ClassNameIn(form->Caption(), names), "") << form->Caption();
    }
    // The captions are the catalogue's menu names, or texts the module gives its own windows.
    EXPECT_EQ(frame->CurrentView->Get(1)->Form->Caption(), "下單匣");
    // Any other window the modules show, and the boxes shown meanwhile.
    for (TForm* form : plat::LiveForms())
        if (form != frame && form->isVisible() && form->isWindow()) {
            EXPECT_EQ(ClassNameIn(form->Caption(), names), "") << form->Caption();
        }
    for (const plat::MessageBoxInfo& box : boxes.Shown()) {
        EXPECT_EQ(ClassNameIn(box.caption, names), "") << box.caption;
        EXPECT_EQ(ClassNameIn(box.text, names), "") << box.text;
    }
}

// The order form's close button (its subwindow's) closes it: it does not linger minimised, and
// the frame forgets it.
TEST_F(ModuleCaptions, TheOrderFormsCloseButtonClosesIt)
{
    plat::test::MessageBoxRecorder boxes{IDOK};
    TVantoro* frame = OpenFrame("Vantoro", 1280, 960);
    frame->SwitchView(frame->CurrentViewItem());
    plat::test::PumpEvents();
    QPointer<TForm> form;
    for (int i = 0; i < frame->CurrentView->Count(); ++i)
        if (frame->CurrentView->Get(i)->ClassName == "TTAccountForm")
            form = frame->CurrentView->Get(i)->Form;
    ASSERT_TRUE(form);
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    frame->MDIClient()->setActiveSubWindow(sub);
    frame->TrackActiveChild();
    sub->close();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form.isNull(); }));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return frame->LiveChildren().size() == 1u; }));
    EXPECT_EQ(frame->MDIClient()->subWindowList().size(), 1);
}

} // namespace

} // namespace modulecaptions_test
