/*
 * Builds the about box from a table of controls and fills it in two stages. The constructor lays
 * out the design texts and hooks the form events. FormCreate then registers for language changes,
 * sets the base caption and reads About.Ini. ApplyAppProperty runs after that, because it joins
 * the host's title to the base caption, and it ends in LayOut, which sizes the box by the icon.
 * ShowCentred comes last, since it reads the final size. Losing the focus or pressing the button
 * closes the box, and closing frees it.
 */
#include "modules/about/formabout.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "components/forms/formbuilder.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

using TAboutControlRow = formbuilder::TControlRow<TFormAbout, TPanel, TLabel, TBitBtn>;

// The data sources as the design lists them, each padded so that it takes a line of its own.
const char* const DesignSources = "資料來源：台灣證券交易所TWSE                    "
                                  "財團法人櫃檯買賣中心                    台灣期貨交易所";

// Each row names its parent, and a panel's row stands above those of its children. An OnClick name
// must match a Handler passed to Build in the constructor. The heights fit the first form size: 61
// + 232 = 293.
const TAboutControlRow ControlRows[] = {
    {"PanelTop", &TFormAbout::PanelTop, "FormAbout", 0, 0, 365, 61, "Align=alTop\nBevelOuter=None", ""},
    {"Image1", &TFormAbout::Image1, "PanelTop", 16, 6, 48, 48, "", ""},
    {"Label2", &TFormAbout::Label2, "PanelTop", 72, 10, 280, 18, "Caption=版本名稱\nFontColor=clRed", ""},
    {"Label3", &TFormAbout::Label3, "PanelTop", 72, 34, 44, 18, "Caption=版本：", ""},
    {"Label10", &TFormAbout::Label10, "PanelTop", 116, 34, 200, 18, "", ""},
    {"Panel1", &TFormAbout::Panel1, "FormAbout", 0, 61, 365, 232, "Align=alClient\nBevelOuter=Lowered", ""},
    {"Label4", &TFormAbout::Label4, "Panel1", 16, 8, 333, 84, "", ""},
    {"Label6", &TFormAbout::Label6, "Panel1", 16, 96, 76, 18, "Caption=系統設計：", ""},
    {"Label7", &TFormAbout::Label7, "Panel1", 92, 96, 257, 18, "FontColor=clBlue", "OnClick=Label7Click"},
    {"Label8", &TFormAbout::Label8, "Panel1", 16, 118, 76, 18, "Caption=電    話：", ""},
    {"Label9", &TFormAbout::Label9, "Panel1", 92, 118, 257, 18, "", ""},
    {"Label5", &TFormAbout::Label5, "Panel1", 16, 140, 333, 32, "", "OnClick=Label7Click"},
    {"BitBtn1", &TFormAbout::BitBtn1, "Panel1", 140, 174, 85, 26, "Caption=關閉", "OnClick=BitBtn1Click"},
};

// Empty when the binding is absent or answers null; JoinRoot then leaves the path relative.
std::string Root()
{
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    return root ? std::string(root) : std::string();
}

// Adds a slash only where the root lacks one: "/a" and "/a/" both give "/a/System/About.Ini".
std::string JoinRoot(const std::string& root, const std::string& relative)
{
    if (root.empty())
        return relative;
    const char last = root.back();
    return (last == '/' || last == '\\') ? root + relative : root + "/" + relative;
}

// The data pointer is the form FormCreate registered, so it holds only until FormDestroy
// unregisters this function.
void LanguageChanged(void* data)
{
    static_cast<TFormAbout*>(data)->ApplyLanguage();
}

bool IsWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

TFormAbout::TFormAbout(TComponent* owner) : TForm(owner)
{
    SetName("FormAbout");
    SetCaption("關於");
    resize(365, 293);
    formbuilder::Build(this, "FormAbout", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Label7Click", &TFormAbout::Label7Click),
                                             formbuilder::Handler("BitBtn1Click", &TFormAbout::BitBtn1Click)));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Set before the ini is read, so these texts stay when [Config] has no keys.
    ShowSources(DesignSources);
    Label7->setCursor(Qt::PointingHandCursor);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setWordWrap(true);
    Image1->setScaledContents(true);
    // Only the system menu: no minimise or maximise box. On top, as the windows it is opened over
    // (the message centre) may be; it closes as soon as it loses the focus.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    OnCreate = [this] { FormCreate(); };
    OnDeactivate = [this] { Close(); };
    // Close alone would only hide the form; caFree has it destroyed, so the next Execute makes a
    // new one.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnDestroy = [this] { FormDestroy(); };
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::FormCreate()
{
    tongue_ = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&LanguageChanged, this);
    // Called directly as well, so the base caption is set even if no language callback ever comes.
    ApplyLanguage();
    Image1->resize(48, 48);
    LoadAboutIni();
}

// Unregisters first: a later language change would otherwise call into a form that is gone.
void TFormAbout::FormDestroy()
{
    if (tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&LanguageChanged);
    tongue_.reset();
}

void TFormAbout::ApplyLanguage()
{
    baseCaption_ = "版權說明";
}

// A missing file falls back on the defaults: telephone shown, design sources kept, maker's texts
// and web address empty.
void TFormAbout::LoadAboutIni()
{
    TMemIniFile ini(JoinRoot(Root(), "System/About.Ini"));
    if (!ini.ReadBool("Config", "ShowTel", true)) {
        Label8->SetVisible(false);
        Label9->SetVisible(false);
    }
    TStringList keys;
    ini.ReadSection("Config", &keys);
    if (keys.Count() > 0) {
        std::string text;
        // ShowTel is a key like the others, so its value becomes a line too: ShowTel=0 and
        // Other=ABC give "0", then "ABC". The text grows with each pass and the last call shows it
        // whole.
        for (int i = 0; i < keys.Count(); ++i) {
            text += ini.ReadString("Config", keys.Strings(i), "");
            text += "\n\t ";
            ShowSources(text);
        }
    }
    Label7->SetCaption(ini.ReadString("Maker", "Company", ""));
    Label9->SetCaption(ini.ReadString("Maker", "Telephone", ""));
    Label5->SetCaption(ini.ReadString("Maker", "Copyright", ""));
    webAddress_ = ini.ReadString("Maker", "WebAddress", "");
}

void TFormAbout::ShowSources(const std::string& text)
{
    sources_ = text;
    // The tab and blank after each line break indented the next line where the label did not
    // expand tabs; here they would, so the lines are shown flush.
    std::string shown;
    // "0\n\t ABC\n\t " is shown as "0\nABC\n". The inner loop stops on the last blank and the
    // outer step moves past it; blanks elsewhere in a line stay.
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == '\n')
            while (i + 1 < text.size() && (text[i + 1] == '\t' || text[i + 1] == ' '))
                ++i;
    }
    Label4->SetCaption(shown);
}

void TFormAbout::ApplyAppProperty()
{
    tagApplicationProperty property;
    std::string iconPath;
    if (deskapi::GetAppProperty && deskapi::GetAppProperty(&property)) {
        SetCaption(property.Title + baseCaption_);
        Label2->SetCaption(property.Title);
        Label10->SetCaption(property.Version);
        if (!property.IconName.empty())
            iconPath = JoinRoot(PlatformFolder(1), property.IconName);
    } else {
        SetCaption(baseCaption_);
        Label2->SetCaption(QApplication::applicationName().toStdString());
        Label10->SetCaption("1.0.0.0");
    }
    QPixmap icon;
    if (!iconPath.empty() && FileExists(iconPath))
        icon = QPixmap(QString::fromStdString(iconPath));
    // A picture that can't be read also gives a null pixmap, so it falls back on the application's
    // icon like a missing one. With neither, Image1 keeps its size.
    if (icon.isNull()) {
        const QIcon appIcon = QApplication::windowIcon();
        if (!appIcon.isNull())
            icon = appIcon.pixmap(48, 48);
    }
    if (!icon.isNull()) {
        Image1->setPixmap(icon);
        Image1->resize(icon.width(), icon.height());
    }
    // Last, because the layout follows the size Image1 has just been given.
    LayOut();
}

void TFormAbout::LayOut()
{
    Label2->SetLeft(Image1->Left() + Image1->Width() + 5);
    Label3->SetLeft(Label2->Left());
    Label10->SetLeft(Label3->Left() + Label3->Width());
    // The icon's height plus 18, but at least 61. A 32 pixel icon gives 61 and a form height of 61
    // + 205 = 266; a 64 pixel one gives 82 and 287.
    PanelTop->SetHeight(std::max(61, Image1->Height() + 18));
    resize(width(), PanelTop->Height() + 205);
    // After both resizes, so that the aligned panels take up the new sizes.
    plat::AlignChildren(this);
}

void TFormAbout::ShowCentred()
{
    Show();
    setWindowState(Qt::WindowNoState);
    const TRect area = Screen->WorkAreaRect();
    SetLeft((area.Right - area.Left - Width()) / 2);
    SetTop((area.Bottom - area.Top - Height()) / 2);
    Show();
    raise();
    activateWindow();
}

// Serves both Label7 and Label5 through their rows; an empty address fails the test and does
// nothing.
void TFormAbout::Label7Click(TComponent*)
{
    // Only a web address: a setting never starts a program or opens a local file.
    if (IsWebAddress(webAddress_))
        plat::OpenUrl(webAddress_);
}

void TFormAbout::BitBtn1Click(TComponent*)
{
    Close();
}
