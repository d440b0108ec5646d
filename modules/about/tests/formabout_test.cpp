// The about box behind the real DeskApi with a host that answers its questions: the product's
// texts and icon from GetAppProperty, the data sources and the maker's texts from About.Ini, the
// sizes the icon gives, the web address opened only as http or https; and the library's Execute
// as the tray menu runs it (one box, centred, closed when it loses the focus). The picture goes
// beside the test programs (build/tests/about-box.png).
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "modules/about/formabout.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formabout_test {

namespace {

using plat::test::PumpUntil;

// Plays the host for a DeskApi loaded from a temporary root. The message target answers the
// questions the form's bindings ask, and a test steers those answers through icon and
// answerProperty before it opens the box. The URL opener is replaced by a recorder, so a click
// leaves its address in opened and no browser starts.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        // Texts go back as plain pointers cast to LRESULT, so the storage behind them has to
        // outlive the handler.
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                // Kept in a member, because a local string would be gone once its pointer is
                // returned. The next folder question overwrites it.
                folder = plat::AppFolder(static_cast<int>(l));
                return reinterpret_cast<LRESULT>(folder.c_str());
            }
            if (msg == deskapi::VNTR_APPPROPERTY) {
                // Zero makes GetAppProperty fail, which sends ApplyAppProperty down its fallback
                // branch.
                if (!answerProperty)
                    return 0;
                auto* p = reinterpret_cast<tagApplicationProperty*>(l);
                p->Title = "Vantoro 交易終端";
                p->Version = "2.3.4.5";
                p->IconName = icon;
                return 1;
            }
            return 0;
        });
        desk = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(desk, HMODULE(0));
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(desk, "RegisterDeskHost"));
        registerHost(host);
        moduleframe::Attach();
        plat::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Undoes SetUp from the top layer down. The box goes first, while the functions its
    // FormDestroy calls are still bound; the host is unregistered before DeskApi is unloaded, and
    // its window is destroyed last.
    void TearDown() override
    {
        plat::SetUrlOpener({});
        if (box)
            box->Free();
        moduleframe::Detach();
        registerHost(0);
        FreeLibrary(desk);
        DestroyWindow(host);
    }
    // The path is relative to the temporary root and its suffix picks the picture format. A failed
    // assertion here ends only this helper, not the calling test.
    void WriteIcon(const std::string& relative, int size)
    {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QString::fromStdString(root.Path() + relative)));
    }
    // The steps of Execute without showing the box. The ini and the icon are read in here, so a
    // test writes them before the call.
    TFormAbout* Open()
    {
        box = CreateForm<TFormAbout>(nullptr);
        box->ApplyAppProperty();
        return box;
    }

    plat::test::TempAppRoot root;
    HWND host = 0;
    HMODULE desk = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
    bool answerProperty = true;
    std::string icon;
    std::vector<std::string> opened;
    TFormAbout* box = nullptr;
};

TEST_F(AboutBox, EveryConfigKeyIsOneSourceLineAndShowTelZeroHidesTheTelephone)
{
    root.Write("System/About.Ini", "[Config]\nShowTel=0\nOther=ABC\n");
    Open();
    // The raw text keeps the tab and blank after each line feed, and the value of ShowTel counts
    // as the first line; the label below shows the same lines flush.
    EXPECT_EQ(box->SourcesText(), "0\n\t ABC\n\t ");
    EXPECT_EQ(box->Label4->Caption(), "0\nABC\n");
    EXPECT_FALSE(box->Label8->Visible());
    EXPECT_FALSE(box->Label9->Visible());
}

TEST_F(AboutBox, WithoutTheFileTheDesignSourcesAndTheTelephoneStay)
{
    Open();
    // A find limited to position 0 is a prefix test, so the padding further on doesn't matter.
    EXPECT_EQ(box->SourcesText().rfind("資料來源：台灣證券交易所TWSE", 0), 0u);
    EXPECT_TRUE(box->Label8->Visible());
    EXPECT_TRUE(box->Label9->Visible());
}

TEST_F(AboutBox, TheHostsTitleVersionAndIconSizeTheBox)
{
    // Icon size, then panel height and form height. For 32, 32 + 18 = 50 is under the minimum of
    // 61, so 61 and 61 + 205 = 266. For 64, 64 + 18 = 82 and 82 + 205 = 287.
    const std::pair<int, std::pair<int, int>> cases[] = {{32, {61, 266}}, {64, {82, 287}}};
    for (const auto& [size, expected] : cases) {
        icon = "Icons/App" + std::to_string(size) + ".png";
        WriteIcon(icon, size);
        Open();
        EXPECT_EQ(box->Caption(), "Vantoro 交易終端版權說明");
        EXPECT_EQ(box->Label2->Caption(), "Vantoro 交易終端");
        EXPECT_EQ(box->Label10->Caption(), "2.3.4.5");
        EXPECT_EQ(box->Image1->Width(), size);
        EXPECT_EQ(box->Label2->Left(), 16 + size + 5);
        EXPECT_EQ(box->PanelTop->Height(), expected.first) << size;
        EXPECT_EQ(box->height(), expected.second) << size;
        box->Free();
        // Cleared so that TearDown doesn't free the box a second time.
        box = nullptr;
    }
}

TEST_F(AboutBox, AHostWithoutAnAnswerLeavesTheBaseCaptionAndTheFirstVersion)
{
    answerProperty = false;
    Open();
    EXPECT_EQ(box->Caption(), "版權說明");
    EXPECT_EQ(box->Label10->Caption(), "1.0.0.0");
}

TEST_F(AboutBox, TheMakersAddressOpensOnlyAsAWebAddress)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://www.palvenor.example/", true},
        {"http://palvenor.example", true},
        {"mailto:service@palvenor.example", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& [address, opens] : cases) {
        root.Write("System/About.Ini", std::string("[Maker]\nCompany=Palvenor\nWebAddress=") + address + "\n");
        // The recorder is shared by all the cases, so each starts from an empty one.
        opened.clear();
        Open();
        EXPECT_EQ(box->Label7->Caption(), "Palvenor");
        // A real mouse event, so the OnClick wiring from the control table is tested along with
        // the address check.
        QTest::mouseClick(box->Label7, Qt::LeftButton);
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << address;
        box->Free();
        box = nullptr;
    }
}

TEST_F(AboutBox, ExecuteShowsOneCentredBoxThatClosesWhenItLosesTheFocus)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("System/About.Ini"));
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/About.so"));
    icon = "Icons/App.png";
    WriteIcon(icon, 48);
    HMODULE library = LoadLibrary((root.Path() + "CustomLib/About.so").c_str());
    ASSERT_NE(library, HMODULE(0));
    auto execute =
        reinterpret_cast<TForm* (*)(TComponent*, void*, const char*, const char*)>(GetProcAddress(library, "Execute"));
    // The export is a variable, not a function: shared points at the library's own FormAbout and
    // sees it turn null when the box is destroyed.
    auto** shared = static_cast<TForm**>(GetProcAddress(library, "FormAbout"));
    ASSERT_TRUE(execute && shared);
    TForm* form = execute(nullptr, nullptr, nullptr, "");
    ASSERT_NE(form, nullptr);
    // A second call while the box is open must return the same form.
    EXPECT_EQ(execute(nullptr, nullptr, nullptr, ""), form);
    EXPECT_TRUE(form->isVisible());
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ(form->Left(), (area.Right - area.Left - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (area.Bottom - area.Top - form->Height()) / 2);
    auto* sources = form->findChild<QLabel*>("Label4");
    ASSERT_NE(sources, nullptr);
    EXPECT_NE(sources->text().toStdString().find("台灣期貨交易所"), std::string::npos);
    modulewindows::Shot(form, "about-box.png");

    // The event is sent by hand, so the test doesn't depend on the desktop really moving the
    // focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(form, &deactivate);
    // Waits with the event loop running, as the box may be destroyed only after the close returns.
    // It must be gone before the library that holds its code is unloaded.
    EXPECT_TRUE(PumpUntil([&] { return *shared == nullptr; }));
    FreeLibrary(library);
}

} // namespace

} // namespace formabout_test
