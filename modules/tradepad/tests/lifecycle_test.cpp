// The order form as a module window: its window's registration with the order link across a
// handle change, sleep and wake (order notices and the host's hot-key notices), the room of the
// condition bar given back once, the stand-alone form's placement rules; and its texts: the
// language's font and character set after a language change, the name cells of the code tables,
// the one-word tab captions.
#include "modules/tradepad/tests/accounthost.h"
#include "modules/tradepad/orderproductlists.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/ordernotices.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QWidget>

#include <string>

namespace lifecycle_test {

namespace {

// The order form, counting the order link's notices its window receives.
class TCountingForm : public TTAccountForm {
public:
    using TTAccountForm::TTAccountForm;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Order reports: BookKeep relays them under its own message only, so they come as the
        // link's own notice only through the form's registration.
        if (msg == WM_ORDERNOTICE && NoticeCategory(wParam) == 1)
            ++Notices;
        return TTAccountForm::WndProc(msg, wParam, lParam);
    }
    int Notices = 0;
};

class TradePadLifeCycleFixture : public padtest::AccountHost {
protected:
    void TearDown() override
    {
        if (counting_)
            counting_->Free();
        counting_ = nullptr;
        if (probe_) {
            brokerlink::CloseOrderReport(probe_);
            DestroyWindow(probe_);
        }
        probe_ = 0;
        AccountHost::TearDown();
    }

    // A counting form whose owner is named as the host's frame, so that its saved state may ask
    // for hot keys.
    TCountingForm* OpenCounting(bool hosted)
    {
        ChildStatus = hosted ? 4 : 0;
        if (!Owner) {
            Owner = new padtest::TRecordingOwner(0);
            Owner->SetName("Vantoro");
        }
        counting_ = CreateForm<TCountingForm>(Owner);
        // A window registered after the form: once it has a notice, the form has had its own.
        probe_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            probeNotices_ += msg == WM_ORDERNOTICE && NoticeCategory(w) == 1;
            return 0;
        });
        brokerlink::OpenOrderReport(probe_);
        return counting_;
    }

    // Whether a notice of the order link reaches the form.
    bool NoticeReaches(TCountingForm* form)
    {
        const int before = form->Notices;
        PushReport();
        return plat::test::PumpUntil([&] { return form->Notices > before; });
    }
    // A new order's report from the order server, waited for until the link has taken it.
    void PushReport()
    {
        ++reports_;
        const std::string number = "A" + std::to_string(1000 + reports_);
        const Account account = AccountIn('T', "2222222", "");
        std::string bytes = plat::test::OrderServer::Envelope(plat::test::OrderServer::ReportBody(
            1, 1, account,
            {{13, "2330"}, {12, "C"}, {9, number}, {14, "2"}, {19, "20240102"}, {6, "I"}, {24, "Y"}, {195, number}}));
        bytes += plat::test::OrderServer::Envelope("1=12;2=4;");
        const int ends = CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > ends; }));
    }
    // Whether a notice passes the form by: the probe, registered after the form was, has its own
    // once the form would have had one. The first push drains what was posted before.
    bool NoticeMisses(TCountingForm* form)
    {
        const auto pushed = [this] {
            const int probeBefore = probeNotices_;
            PushReport();
            return plat::test::PumpUntil([&] { return probeNotices_ > probeBefore; });
        };
        if (!pushed())
            return false;
        const int before = form->Notices;
        return pushed() && form->Notices == before;
    }

    static void Import(TTAccountForm* form, const std::string& text)
    {
        TMemoryStream stream;
        stream.WriteBuffer(text.data(), static_cast<int>(text.size()));
        stream.SetPosition(0);
        form->ImportParam(&stream);
    }

    TCountingForm* counting_ = nullptr;
    HWND probe_ = 0;
    int probeNotices_ = 0;
    int reports_ = 0;
};
using TradePadLifeCycle = TradePadLifeCycleFixture;

TEST_F(TradePadLifeCycle, SleepAndWakeMoveTheRegistrations)
{
    TCountingForm* form = OpenCounting(false);
    EXPECT_TRUE(NoticeReaches(form)) << "the window registered when it was made";
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=use\r\n");
    ASSERT_EQ((std::vector<std::string>{"open"}), HotkeyNotices);

    form->GoSleep();
    EXPECT_TRUE(NoticeMisses(form));
    EXPECT_EQ((std::vector<std::string>{"open", "close"}), HotkeyNotices);
    form->WakeUp();
    EXPECT_TRUE(NoticeReaches(form));
    EXPECT_EQ((std::vector<std::string>{"open", "close", "open"}), HotkeyNotices);

    // Without hot keys asked for, sleep and wake leave the host's notices alone.
    Import(form, "[TRADECONTENTS]\r\nHotKeyUse=notwork\r\n");
    HotkeyNotices.clear();
    form->GoSleep();
    form->WakeUp();
    EXPECT_TRUE(HotkeyNotices.empty());
}

// A handle change without a new handle only lets go of the old one.
TEST_F(TradePadLifeCycle, HandleGoneUnregistersAndChangesNothingElse)
{
    TCountingForm* form = OpenCounting(true);
    const int clearLeft = form->BtnClear->Left();
    const int height = form->Height();
    form->MDIChildHandleChanged(form, form->Handle(), 0);
    EXPECT_TRUE(NoticeMisses(form));
    EXPECT_EQ(clearLeft, form->BtnClear->Left());
    EXPECT_EQ(height, form->Height());
    form->MDIChildHandleChanged(form, 0, form->Handle());
    EXPECT_TRUE(NoticeReaches(form));
}

// Every re-creation of the window reports a handle change; the condition bar's room goes once.
TEST_F(TradePadLifeCycle, ConditionBarRoomGoesOnceAcrossRecreations)
{
    TCountingForm* form = OpenCounting(true);
    const int height = form->Height();
    for (int i = 0; i < 3; ++i)
        form->RecreateWnd();
    EXPECT_EQ(height, form->Height());
    EXPECT_TRUE(NoticeReaches(form)) << "the re-created window is registered";
}

// Outside the container: no button-panel layout on a resize, no batch or condition controls.
TEST_F(TradePadLifeCycle, StandAloneFormKeepsItsButtonPanelAndHidesTheBatchControls)
{
    TCountingForm* form = OpenCounting(false);
    form->PanelButton->SetLeft(123);
    form->MDIChildResize();
    EXPECT_EQ(123, form->PanelButton->Left());
    form->MDIChildHandleChanged(form, form->Handle(), form->Handle());
    for (QWidget* control : std::initializer_list<QWidget*>{form->ComboBoxPacket, form->BtnBulkTicket,
                                                            form->BtnBatchAdvOption, form->CheckBoxCond})
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
}

// The language of a test root: the texts a case gives, in the language it names.
class TradePadLanguageFixture : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TongueBox.so"));
        ASSERT_TRUE(Root.CopyFromBuildRoot("Language"));
        // Longer than a name cell: "ROD" and fourteen characters of three bytes each.
        Root.Write("Language/0409.txt",
                   "[Language]\nName=Test\nEnglishName=Test\nFontName=Arial\nCodePage=1252\n"
                   "Charset=0\nLocaleId=1033\n[Texts]\n1=Arial\n3041=ROD當日有效直到收盤為止不再保留\n");
    }
    void TearDown() override
    {
        Store("Property", "ShowOrdTabOneWord", "0");
        PadHost::TearDown();
    }
    // The language library's own switch, which tells every registered window.
    bool ChangeLanguage(int language)
    {
        HMODULE tongue = ::LoadLibrary((Root.Path() + "CommonLib/TongueBox.so").c_str());
        auto change = reinterpret_cast<BOOL (*)(std::int32_t)>(::GetProcAddress(tongue, "LanguageChange"));
        const bool changed = change && change(language);
        ::FreeLibrary(tongue);
        plat::test::PumpEvents();
        return changed;
    }
};
using TradePadLanguage = TradePadLanguageFixture;

TEST_F(TradePadLanguage, LanguageChangeSetsFontCharsetAndTableNames)
{
    TTAccountForm* form = Open(false);
    const char* const sample[] = {"Label19", "LabelReferencePrice2", "SBtnRefPriceO", "BtnMktToLmt", "ComboBox002",
                                  "cbbBS1",  "ComboBox503",          "cbx703"};
    const auto charsets = [&](int expected) {
        for (const char* name : sample) {
            auto* control = dynamic_cast<QWidget*>(::FindComponent(form, name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(expected, control->property("FontCharset").toInt()) << name;
        }
    };
    charsets(136);
    EXPECT_EQ("下單", form->BtnOrder->Caption());

    ASSERT_TRUE(ChangeLanguage(1033));
    charsets(1);
    EXPECT_EQ("Arial", dynamic_cast<QWidget*>(::FindComponent(form, "Label19"))->font().family().toStdString());
    // A name longer than its cell is cut before the character that would not fit: 3 + 9 × 3.
    form->FProductLists->FillOpenCloseAndConditionLists();
    EXPECT_EQ("ROD當日有效直到收盤為", form->FutConditionBox->ItemText(0));
    // A number the language lacks keeps the caption the control had.
    EXPECT_EQ("下單", form->BtnOrder->Caption());

    ASSERT_TRUE(ChangeLanguage(0x404));
    charsets(136);
}

// The 50-pixel stock condition box shows its codes whole beside its arrow.
TEST_F(TradePadLanguage, ConditionBoxShowsItsCodesWhole)
{
    TTAccountForm* form = Open(false);
    QStyleOptionComboBox option;
    option.initFrom(form->ComboBox005);
    const QRect field = form->ComboBox005->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxEditField, form->ComboBox005);
    const QFontMetrics metrics(form->ComboBox005->font());
    for (const char* code : {"ROD", "IOC", "FOK"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(code)), field.width()) << code;
    EXPECT_GE(form->ComboBox005->font().pixelSize(), 8);
}

TEST_F(TradePadLanguage, OneWordTabCaptionsOnlyOutsideTheContainer)
{
    Store("Property", "ShowOrdTabOneWord", "1");
    TTAccountForm* form = Open(false);
    EXPECT_EQ(35, form->PageControl1->TabWidth());
    EXPECT_EQ(form->LanguageText(3842), form->TabSheet1->Caption());
    EXPECT_EQ(form->LanguageText(31093), form->TabSheet2->Caption());
    EXPECT_EQ(form->LanguageText(30284), form->TabSheet3->Caption());
    form = Open(true);
    EXPECT_EQ(0, form->PageControl1->TabWidth());
    EXPECT_EQ(form->LanguageText(3843), form->TabSheet1->Caption());
}

} // namespace

} // namespace lifecycle_test
