/*
 * Runs the quote log-in dialog from its construction through log-in, link loss and reconnect. A
 * connection attempt is asynchronous: StartLogin checks the fields, fills request_ and starts
 * driver_, and the outcome returns as window messages to WndProc. A made link leads to SendLogin,
 * and the server's verdict arrives later through OnQuoteNotice, which on acceptance hides the
 * dialog and writes saved_ to disk. A dropped link goes to LinkDropped, which picks a count-down,
 * a timed reconnect or a watch on the network; these start again from the kept request_. The flags
 * loggedIn_ and relinking_ tell a first attempt from a returning link.
 */
#include "modules/pricegate/formloginquote.h"
#include "modules/pricegate/shared/logindialog.h"
#include "components/forms/formbuilder.h"
#include "modules/pricegate/shared/loginformproperties.h"

#include "common/net/connectmanager.h"
#include "common/contracts/quotenotices.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/orderrecords.h"
#include "common/forms/moduleframe.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "common/bindings/tongueboxinterface.h"
#include "components/formex.h"
#include "components/imagelist.h"
#include "components/trayicon.h"
#include "modules/pricegate/shared/formreconndialog.h"
#include "modules/pricegate/formrequestdata.h"
#include "modules/pricegate/shared/loginedit.h"
#include "modules/pricegate/shared/loginrules.h"
#include "platform/net/networkstate.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstring>
#include <filesystem>
#include <random>

namespace {

// The default for a position key that is absent from the ini. RestorePosition centres the dialog
// when either coordinate still has this value, so zero and negative coordinates stay valid
// positions.
constexpr int kUnsetPosition = 2147483647;

// fromStdString reads the bytes as UTF-8. Text in code page 950, such as branch names and the
// server's messages, has to pass through plat::Cp950ToUtf8 before it comes here.
QString Q(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// The application root's path of a file named with Windows separators, or empty when the name
// leaves the root (absolute, or with ".." parts): a setting never names a file elsewhere.
std::string UnderRoot(const std::string& name)
{
    // "Temp\PriceGateInfo.ini" becomes "Temp/PriceGateInfo.ini" and is then appended to the root.
    // The backslashes go first, because where only "/" separates, "..\x" would be one single part
    // and the test for ".." would not see it.
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path path(relative);
    // has_root_name catches a name that carries a drive but is not absolute, such as "C:x" where
    // the platform knows drives.
    if (relative.empty() || path.is_absolute() || path.has_root_name())
        return {};
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would end up
    // inside the root.
    for (const auto& part : path)
        if (part == "..")
            return {};
    // Plain concatenation: this relies on AppRoot() ending in a separator, as the constructor does
    // for Quote/Config.
    return plat::AppRoot() + relative;
}

// The dialog's controls. The panels stand in a column sized from the texts and font
// (LayOutPanels), so the table gives no places.
using TRow = formbuilder::TControlRow<TFormLoginQuote, TPanel, QLabel, QComboBox, QLineEdit, TEdit, TLoginEdit,
                                      TCheckBox, TBitBtn>;
// The third column names the parent, and each panel's row stands ahead of the rows placed in it.
// The last column names handlers, and each name there has to match one registered in the
// constructor. ApplyTexts finds the labels by the names in the first column.
const TRow Rows[] = {
    {"PanelHost", &TFormLoginQuote::PanelHost, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelHost", &TFormLoginQuote::LabelHost, "PanelHost", 0, 0, 0, 0, "", ""},
    {"ComboBoxHost", &TFormLoginQuote::ComboBoxHost, "PanelHost", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelPort", &TFormLoginQuote::PanelPort, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelPort", &TFormLoginQuote::LabelPort, "PanelPort", 0, 0, 0, 0, "", ""},
    {"ComboBoxPort", &TFormLoginQuote::ComboBoxPort, "PanelPort", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelCompany", &TFormLoginQuote::PanelCompany, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelSoftware", &TFormLoginQuote::LabelSoftware, "PanelCompany", 0, 0, 0, 0, "", ""},
    {"ComboBoxAPID", &TFormLoginQuote::ComboBoxAPID, "PanelCompany", 0, 0, 0, 0, "", ""},
    {"LabelCompany", &TFormLoginQuote::LabelCompany, "PanelCompany", 0, 0, 0, 0, "", ""},
    {"ComboBoxCompany", &TFormLoginQuote::ComboBoxCompany, "PanelCompany", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelBranch", &TFormLoginQuote::PanelBranch, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelBranch", &TFormLoginQuote::LabelBranch, "PanelBranch", 0, 0, 0, 0, "", ""},
    {"ComboBoxBranch", &TFormLoginQuote::ComboBoxBranch, "PanelBranch", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelAccount", &TFormLoginQuote::PanelAccount, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelUsername", &TFormLoginQuote::LabelUsername, "PanelAccount", 0, 0, 0, 0, "", ""},
    {"EditUsername", &TFormLoginQuote::EditUsername, "PanelAccount", 0, 0, 0, 0, "MaxLength=95",
     "OnChange=UserNameEdited\nOnExit=UserNameLeft"},
    {"LabelPassword", &TFormLoginQuote::LabelPassword, "PanelAccount", 0, 0, 0, 0, "", ""},
    {"EditPassword", &TFormLoginQuote::EditPassword, "PanelAccount", 0, 0, 0, 0, "EchoMode=Password\nMaxLength=23", ""},
    {"PanelSaveConfig", &TFormLoginQuote::PanelSaveConfig, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"CheckBoxSavePassword", &TFormLoginQuote::CheckBoxSavePassword, "PanelSaveConfig", 0, 0, 0, 0, "",
     "OnClick=CheckBoxSavePasswordClick"},
    {"CheckBoxSaveUsername", &TFormLoginQuote::CheckBoxSaveUsername, "PanelSaveConfig", 0, 0, 0, 0, "",
     "OnClick=CheckBoxSaveUsernameClick"},
    {"PanelTransfer", &TFormLoginQuote::PanelTransfer, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"CheckBoxProxy", &TFormLoginQuote::CheckBoxProxy, "PanelTransfer", 0, 0, 0, 0, "", ""},
    {"SBtnTransfer", &TFormLoginQuote::SBtnTransfer, "PanelTransfer", 0, 0, 0, 0, "", "OnClick=SBtnTransferClick"},
    {"PanelProxy", &TFormLoginQuote::PanelProxy, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelProxyHost", &TFormLoginQuote::LabelProxyHost, "PanelProxy", 0, 0, 0, 0, "", ""},
    {"EditProxyHost", &TFormLoginQuote::EditProxyHost, "PanelProxy", 0, 0, 0, 0, "", ""},
    {"LabelProxyPort", &TFormLoginQuote::LabelProxyPort, "PanelProxy", 0, 0, 0, 0, "", ""},
    {"EditProxyPort", &TFormLoginQuote::EditProxyPort, "PanelProxy", 0, 0, 0, 0, "Text=80", ""},
    {"LabelProxyHint", &TFormLoginQuote::LabelProxyHint, "PanelProxy", 0, 0, 0, 0, "", ""},
    {"LabelProxyUsername", &TFormLoginQuote::LabelProxyUsername, "PanelProxy", 0, 0, 0, 0, "", ""},
    // The tunnel sends no credentials: the user name and password stay disabled, and the
    // password is never shown in the clear.
    {"EditProxyUsername", &TFormLoginQuote::EditProxyUsername, "PanelProxy", 0, 0, 0, 0, "Enabled=False", ""},
    {"LabelProxyPassword", &TFormLoginQuote::LabelProxyPassword, "PanelProxy", 0, 0, 0, 0, "", ""},
    {"EditProxyPassword", &TFormLoginQuote::EditProxyPassword, "PanelProxy", 0, 0, 0, 0,
     "Enabled=False\nEchoMode=Password", ""},
    {"PanelLogin", &TFormLoginQuote::PanelLogin, "FormLoginQuote", 0, 0, 0, 0, "BevelOuter=bvNone", ""},
    {"LabelForgetPassword", &TFormLoginQuote::LabelForgetPassword, "PanelLogin", 0, 0, 0, 0, "", ""},
    {"BitBtnDisconnect", &TFormLoginQuote::BitBtnDisconnect, "PanelLogin", 0, 0, 0, 0, "Enabled=False",
     "OnClick=BitBtnDisconnectClick"},
    {"BitBtnLogin", &TFormLoginQuote::BitBtnLogin, "PanelLogin", 0, 0, 0, 0, "", "OnClick=BitBtnLoginClick"},
    {"StatusBarConnect", &TFormLoginQuote::StatusBarConnect, "FormLoginQuote", 0, 0, 0, 0, "", ""},
};

} // namespace

// The order matters. The controls are built first because everything after uses them; settings and
// the saved log-in are read before FillLists, which needs both; and the size is settled before the
// position, since centring depends on it.
TFormLoginQuote::TFormLoginQuote(TComponent* owner) : TForm(owner)
{
    SetName("FormLoginQuote");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    formbuilder::Build(
        this, "FormLoginQuote", Rows,
        formbuilder::Handlers(
            formbuilder::Handler("BitBtnLoginClick", &TFormLoginQuote::BitBtnLoginClick),
            formbuilder::Handler("BitBtnDisconnectClick", &TFormLoginQuote::BitBtnDisconnectClick),
            formbuilder::Handler("SBtnTransferClick", &TFormLoginQuote::SBtnTransferClick),
            formbuilder::Handler("CheckBoxSavePasswordClick", &TFormLoginQuote::CheckBoxSavePasswordClick),
            formbuilder::Handler("CheckBoxSaveUsernameClick", &TFormLoginQuote::CheckBoxSaveUsernameClick),
            formbuilder::Handler("UserNameEdited", &TFormLoginQuote::UserNameEdited),
            formbuilder::Handler("UserNameLeft", &TFormLoginQuote::UserNameLeft)),
        logingate::TQtProperties());
    LayOutPanels();

    // With key preview on, the form sees keys before the focused control does; ShortCut decides
    // which it keeps and which it hands on through its handled argument.
    SetKeyPreview(true);
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { ShortCut(key, shift, handled); };
    OnActivate = [this] {
        FocusOnActivation();
        if (EditPassword->hasFocus())
            CapsLockHint();
    };
    // Closing hides the dialog, except while the host waits for the log-in to end the program.
    OnCloseQuery = [this](bool& canClose) {
        // The deskapi entries are function pointers that can be null, so each is tested before its
        // call. With status 2 and no quote link, the close request is passed to the host and the
        // dialog stays open.
        if (!OnLine() && deskapi::GetProcessStatus && deskapi::GetProcessStatus() == 2) {
            if (deskapi::FunctionExecute)
                deskapi::FunctionExecute(this, 2, nullptr);
            canClose = false;
        }
    };
    // caHide keeps the object alive, so its timers and WndProc go on working, and a hidden dialog
    // can still reconnect. The hint is cancelled because it belongs to a field that is going off
    // the screen.
    OnClose = [this](TCloseAction& action) {
        action = caHide;
        CancelCapsLockHint();
    };
    EditPassword->installEventFilter(this);
    LabelForgetPassword->installEventFilter(this);

    // Connected before FillLists runs, which depends on it: choosing a host there fires
    // HostChosen, and that fills the port list.
    QObject::connect(EditPassword, &QLineEdit::textChanged, this, &TFormLoginQuote::PasswordChanged);
    QObject::connect(ComboBoxHost, &QComboBox::currentIndexChanged, this, &TFormLoginQuote::HostChosen);
    QObject::connect(ComboBoxHost, &QComboBox::editTextChanged, this, &TFormLoginQuote::HostTyped);
    QObject::connect(ComboBoxAPID, &QComboBox::currentIndexChanged, this, &TFormLoginQuote::SoftwareChosen);

    // Holds the copy of a host entry that StartLogin narrows to one port. It is a member because
    // request_ may still point to it on a later reconnect.
    chosenHost_ = std::make_unique<THostInfo>();
    std::filesystem::create_directories(plat::AppRoot() + "Quote/Config");
    saved_ = savedlogin::LoadAndProtect(Folder(13) + "PriceGate_UserInfo.dat");
    // LoadPosition has to follow LoadSettings: it uses promptUpdate_ as a default and compares
    // restoreActiveHost_ with the stored token.
    LoadSettings();
    LoadPosition();
    LabelForgetPassword->setVisible(!forgetPasswordUrl_.empty());
    // The callback gets this as a raw pointer, so the registration must end before the dialog
    // does; tongueOpen_ tells the destructor whether there is one to close.
    if (tonguebox::OpenTongueBoxEx)
        tongueOpen_ = tonguebox::OpenTongueBoxEx(
            this, [](void* data) { static_cast<TFormLoginQuote*>(data)->ApplyAllTexts(); }, this);
    if (pricelink::Connecter)
        manager_ = pricelink::Connecter();
    // The dialog also works without a manager: the lists stay without hosts and StartLogin reports
    // the missing connection object. registered_ records that the five subscriptions were opened,
    // so that the destructor closes them with the same handle.
    if (manager_) {
        manager_->SortHosts = sortHostsAfterConnectUp_;
        const HWND handle = Handle();
        pricelink::OpenRequestStatus(handle);
        pricelink::OpenUtilityStatus(handle);
        pricelink::OpenNews(handle);
        pricelink::OpenRelation(handle);
        pricelink::OpenAcctInfo(handle);
        registered_ = true;
    }
    driver_.OnCancel = [] {
        if (pricelink::Disconnect)
            pricelink::Disconnect();
    };
    // Must come before FillLists, which offers this code as the one entry of the software list.
    if (!saved_.Software[0])
        records::PutField(saved_.Software, defaultSoftware_);
    PanelHost->setVisible(showHostPanel_);
    PanelTransfer->setVisible(showTransferPanel_);
    // Both switches have to be on for the password box to show. ShowSavePasswdPanel takes the
    // value of ShowSavePasswd when its key is absent, so one setting is enough to hide it.
    CheckBoxSavePassword->setVisible(showSavePasswdPanel_ && showSavePasswd_);
    CheckBoxSaveUsername->setVisible(showSaveUserName_);
    PanelSaveConfig->setVisible(showSaveUserName_ || showSavePasswd_);
    PanelBranch->setVisible(showPanelBranch_);
    // With password saving turned off, the name is set to be remembered and the password not,
    // whatever the file said. This stands before FillLists because the flags go from there into
    // the check boxes, and SendLogin reads the boxes back into saved_.
    if (!showSavePasswd_) {
        saved_.SaveUserName = 1;
        saved_.SavePassword = 0;
    }
    ApplyTexts();

    // The host's own tray icon gives way to the dialog's, which cycles while on line.
    if (deskapi::SetTrayIconVisible)
        deskapi::SetTrayIconVisible(FALSE);
    formEx_ = new TFormEx(this);
    TTrayIcon& tray = formEx_->TrayIcon();
    tray.SetIcon(QApplication::windowIcon());
    tray.SetHint(Application->Title());
    tray.SetShowHint(true);
    // It stands in for the host's icon: its clicks open the host's menus.
    tray.SetEnabled(true);
    if (deskapi::GetSystemPopupMenu) {
        // The menu handle is taken to be a QMenu pointer in disguise; the step through void* lets
        // the handle type be cast to it.
        tray.SetRightPopUpMenu(reinterpret_cast<QMenu*>(static_cast<void*>(deskapi::GetSystemPopupMenu(2))));
        tray.SetLeftPopupMenu(reinterpret_cast<QMenu*>(static_cast<void*>(deskapi::GetSystemPopupMenu(1))));
    }
    formEx_->OnTrayIconDblClick = [](TTrayIcon*) {
        if (deskapi::SetMultiFramePos)
            deskapi::SetMultiFramePos(nullptr, 1);
    };
    LoadTrayIcon();
    // Docked once the dialog is on the screen: the icon's window and the notification area's
    // work for it would otherwise go to the X server and the window manager with the dialog's
    // own window and hold it up.
    plat::AfterFirstPaint(this, this, [this] { formEx_->TrayIcon().SetIconVisible(true); });

    // FillLists puts in the branches of the ini file first, and the order link's table then
    // replaces them if it can be asked. SetIdle sets the buttons to match the link, and Relayout
    // gives the final size that RestorePosition needs to centre the dialog.
    FillLists();
    FillBranchesFromOrderLink();
    SetIdle(true);
    Relayout();
    RestorePosition();
}

// The timers, the saved position and the subscriptions all need the live window, so they are dealt
// with here rather than left to the base class.
TFormLoginQuote::~TFormLoginQuote()
{
    SetConnectDetect(false);
    for (UINT_PTR id : {ReconnectTimerId, StatusTimerId, OnlineTimerId})
        KillTimer(Handle(), id);
    SavePosition();
    // Ends the language callback, which would otherwise go on calling ApplyAllTexts on a destroyed
    // dialog.
    if (tongueOpen_ && tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    // The list and the count-down go with the dialog: their code goes with the module.
    if (reconnDialog_)
        reconnDialog_->Free();
    if (requestData_)
        requestData_->Free();
    // Mirrors the constructor: without a manager nothing was subscribed, and registered_ is false.
    if (registered_ && pricelink::CloseUtilityStatus) {
        const HWND handle = Handle();
        pricelink::CloseRequestStatus(handle);
        pricelink::CloseUtilityStatus(handle);
        pricelink::CloseNews(handle);
        pricelink::CloseRelation(handle);
        pricelink::CloseAcctInfo(handle);
    }
}

std::string TFormLoginQuote::Folder(int number) const
{
    return plat::AppFolder(number);
}

// The number picks a text of the current language and the fallback is the wording handed along
// with it. The child dialogs get this method as a callback, so they draw on the same texts.
std::string TFormLoginQuote::Text(int number, const char* fallback) const
{
    return logindialog::LanguageText(number, fallback);
}

void TFormLoginQuote::ApplyFont()
{
    // Text 1 names the font of the language; the character set follows the language.
    logindialog::ApplyLanguageFont(this);
}

// Can run again at any moment, as the language may change while a connection is being made. Fonts
// and captions alter the size hints, so the panel heights are measured anew at the end; a caller
// with the dialog already laid out must also call Relayout.
void TFormLoginQuote::ApplyTexts()
{
    ApplyFont();
    SetCaption(Text(33195, "看盤登入"));
    // Looks the label up by object name and does nothing when there is none, so a wrong name here
    // goes unnoticed instead of crashing.
    auto set = [this](const char* name, int number, const char* fallback) {
        if (auto* label = findChild<QLabel*>(name))
            label->setText(Q(Text(number, fallback)));
    };
    set("LabelHost", 3276, "主機");
    set("LabelPort", 33463, "連接埠");
    set("LabelSoftware", 33454, "軟體");
    set("LabelCompany", 3122, "公司");
    set("LabelBranch", 0, "分公司別");
    set("LabelUsername", 110, "帳號");
    set("LabelPassword", 3498, "密碼");
    // The captions of the settings file come after the language's own and overwrite them; an empty
    // one leaves the language's word in place.
    if (!displayTexts_[0].empty())
        set("LabelUsername", -1, displayTexts_[0].c_str());
    if (!displayTexts_[1].empty())
        set("LabelPassword", -1, displayTexts_[1].c_str());
    set("LabelProxyHost", 32400, "Proxy 伺服器");
    set("LabelProxyPort", 32401, "Proxy 連接埠");
    set("LabelProxyUsername", 32981, "Proxy 帳號");
    set("LabelProxyPassword", 32985, "Proxy 密碼");
    CheckBoxSavePassword->setText(Q(Text(33284, "記憶密碼")));
    CheckBoxSaveUsername->setText(Q(displayTexts_[2].empty() ? Text(33285, "記憶帳號") : displayTexts_[2]));
    LabelForgetPassword->setText(QStringLiteral("密碼專區"));
    EditPassword->setToolTip(QStringLiteral("Caps Lock is turned on."));
    CheckBoxProxy->setText(Q(Text(32977, "使用 Proxy 連接網路")));
    SBtnTransfer->setText(Q(Text(33435, "設定 Proxy")));
    set("LabelProxyHint", 33889, "代理伺服器位址格式：主機名稱或 IP");
    BitBtnDisconnect->setText(Q(Text(32585, "中斷連線")));
    // Read from the property that SetIdle keeps, so that a language change in the middle of an
    // attempt leaves the button reading as Cancel.
    BitBtnLogin->setText(Q(BitBtnLogin->property("connecting").toBool() ? Text(3341, "取消") : Text(3560, "連線")));
    StatusBarConnect->setToolTip(Q(Text(34963, "")));
    FixPanelHeights();
}

// The language callback. ApplyTexts changes the heights of the panels but not that of the dialog,
// so Relayout has to follow. The two child dialogs are made on demand and may not exist yet.
void TFormLoginQuote::ApplyAllTexts()
{
    ApplyTexts();
    Relayout();
    if (reconnDialog_)
        reconnDialog_->ApplyTexts();
    if (requestData_)
        requestData_->ApplyTexts();
}

// Reads three ini files: the dialog's own settings, the host's default software and the names of
// the two files written for others. A missing key takes the default given in the call, so a
// missing file would yield a usable set of defaults.
void TFormLoginQuote::LoadSettings()
{
    const TMemIniFile system(Folder(13) + "PriceGate_System.ini");
    showSavePasswd_ = system.ReadBool("Property", "ShowSavePasswd", true);
    keepUpLastHost_ = system.ReadBool("Property", "KeepUpLastHost", true);
    showHostPanel_ = system.ReadBool("Property", "ShowHostPanel", false);
    usernameMask_ = system.ReadBool("Property", "UsernameMask", false);
    showTransferPanel_ = system.ReadBool("Property", "ShowTransferPanel", true);
    sortHostsAfterConnectUp_ = system.ReadBool("Property", "SortHostsAfterConnectUp", true);
    showPanelBranch_ = system.ReadBool("Property", "ShowPanelBranchQMRX", false);
    promptUpdate_ = system.ReadBool("Property", "ShowRequestData", true);
    // A token, not a host name: LoadPosition compares it with the one stored at the last close to
    // decide whether the remembered host is dropped once.
    restoreActiveHost_ = system.ReadString("Reset", "RestoreActiveHost", "None");
    forgetPasswordUrl_ = system.ReadString("ForgetPassword", "URL", "");
    const std::string loginName = system.ReadString("Display", "LoginName", "");
    const std::string passwordName = system.ReadString("Display", "PasswordName", "");
    const std::string saveUserNameCaption = system.ReadString("Display", "SaveUserNameCaption", "");
    // An empty value does not overwrite displayTexts_, so ApplyTexts keeps to the language's
    // caption.
    if (!loginName.empty())
        displayTexts_[0] = loginName;
    if (!passwordName.empty())
        displayTexts_[1] = passwordName;
    if (!saveUserNameCaption.empty())
        displayTexts_[2] = saveUserNameCaption;
    // Has to be read after ShowSavePasswd, whose value is its default: with ShowSavePasswd=0 and
    // no key for the panel, both are false.
    showSavePasswdPanel_ = system.ReadBool("Property", "ShowSavePasswdPanel", showSavePasswd_);
    showSaveUserName_ = system.ReadBool("Property", "ShowSaveUserName", true);
    const TMemIniFile host(Folder(2) + "System.ini");
    defaultSoftware_ = host.ReadString("Application", "DefaultSoftware", "murzo");
    const TMemIniFile files(Folder(2) + "FileCtrl.ini");
    // Empty by default, in which case WriteConnectedHost writes nothing.
    quoteSyncFile_ = files.ReadString("Login", "QuoteSyncInfo", "");
    loginInfoFile_ = files.ReadString("Login", "PriceGateInfo", "Temp\\PriceGateInfo.ini");
}

// Fills the controls from three sources: the manager's hosts and proxy, the company ini and
// saved_. Clearing and adding items fires HostChosen and SoftwareChosen on the way, so both must
// cope with an index of -1.
void TFormLoginQuote::FillLists()
{
    for (QComboBox* box : {ComboBoxHost, ComboBoxPort, ComboBoxAPID, ComboBoxCompany, ComboBoxBranch})
        box->clear();
    if (manager_) {
        manager_->AutoMode = true;
        int selected = -1;
        for (int i = 0; i < manager_->GetHostCount(0); ++i) {
            THostInfo* entry = manager_->GetHost(0, i);
            // The item carries the manager's own entry as a bare pointer, which HostChosen and
            // StartLogin cast back. Nothing is copied here, so the entries must live as long as
            // the list shows them.
            ComboBoxHost->addItem(Q(entry->Name), QVariant::fromValue<void*>(entry));
            if (entry->Host == records::FieldView(saved_.Host))
                selected = i;
        }
        // If the saved host is the third entry, selected is 2 and stays so. It becomes 0 when no
        // entry matches, when KeepUpLastHost is off or when a reset is due, and -1 when the list
        // is empty.
        if (selected < 0 || !keepUpLastHost_ || resetHost_)
            selected = ComboBoxHost->count() ? 0 : -1;
        ComboBoxHost->setCurrentIndex(selected);
        // Comes after the host is selected, because that choice refills the port list. A saved
        // port the host does not offer gives way to its first one.
        const int port = ComboBoxPort->findText(QString::number(saved_.Port));
        ComboBoxPort->setCurrentIndex(port >= 0 ? port : 0);
    }
    // PriceLink lists no software entries yet: the saved (or default) code is the one choice.
    const std::string software(records::FieldView(saved_.Software));
    ComboBoxAPID->addItem(Q(software), Q(software));
    const TMemIniFile companies(Folder(13) + "PriceGate_Company.ini");
    // A branch belongs to its company: when the default company steps in for an empty one, the
    // saved branch is wiped as well.
    if (!saved_.Company[0]) {
        records::PutField(saved_.Company, companies.ReadString("Default", "Company", "Q9R4"));
        std::memset(saved_.Branch, 0, sizeof saved_.Branch);
    }
    TStringList keys;
    companies.ReadSection("Company", &keys);
    for (int i = 0; i < keys.Count(); ++i)
        ComboBoxCompany->addItem(Q(keys[i]));
    ComboBoxCompany->setCurrentText(Q(std::string(records::FieldView(saved_.Company))));
    // Each company has a section under its own code whose keys are its branches: for company Q9R4
    // the keys of [Q9R4] are listed.
    companies.ReadSection(std::string(records::FieldView(saved_.Company)), &keys);
    for (int i = 0; i < keys.Count(); ++i)
        ComboBoxBranch->addItem(Q(keys[i]));
    ComboBoxBranch->setCurrentText(Q(std::string(records::FieldView(saved_.Branch))));

    CheckBoxSavePassword->setChecked(saved_.SavePassword);
    CheckBoxSaveUsername->setChecked(saved_.SaveUserName);
    CheckBoxProxy->setChecked(saved_.UseProxy);
    // The field shows the masked form while saved_.UserName keeps the real name. The text of the
    // field is therefore not to be sent or stored unless the user has edited it; see
    // UserNameEdited.
    if (saved_.SaveUserName)
        EditUsername->setText(
            Q(logingate::MaskUserName(std::string(records::FieldView(saved_.UserName)), usernameMask_)));
    if (saved_.SavePassword)
        EditPassword->setText(Q(std::string(records::FieldView(saved_.Password))));
    if (manager_) {
        EditProxyHost->setText(Q(manager_->Proxy.Host));
        EditProxyPort->setText(QString::number(manager_->Proxy.Port));
        EditProxyUsername->setText(Q(manager_->Proxy.UserName));
        EditProxyPassword->setText(Q(manager_->Proxy.Password));
    }
}

// Freezes each panel at the height its present font and texts ask for, which lets Relayout add the
// heights up without waiting for a layout pass.
void TFormLoginQuote::FixPanelHeights()
{
    for (QWidget* panel :
         std::initializer_list<QWidget*>{PanelHost, PanelPort, PanelCompany, PanelBranch, PanelAccount, PanelSaveConfig,
                                         PanelTransfer, PanelLogin, static_cast<QWidget*>(StatusBarConnect)}) {
        // The limits set by the last call are lifted before the new height is fixed, so a panel
        // can shrink as well as grow.
        panel->setMinimumHeight(0);
        panel->setMaximumHeight(QWIDGETSIZE_MAX);
        panel->setFixedHeight(panel->sizeHint().height());
    }
    // An empty status bar is still one line high.
    StatusBarConnect->setFixedHeight(StatusBarConnect->fontMetrics().height() + 8);
    // The proxy panel is left out of the loop and has the same height in every language.
    PanelProxy->setFixedHeight(98);
}

void TFormLoginQuote::Relayout()
{
    // Each shown panel moves to the top in this order, so they stand top-down in the reverse
    // order; the account panel always counts.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Panels of 30, 62 and 34 pixels with a log-in row of 40 and a status line of 24 would make
    // the dialog 190 high. A panel that changes height or visibility needs a new call, since the
    // size is fixed.
    int height = 0;
    for (QWidget* panel :
         {PanelProxy, PanelTransfer, PanelSaveConfig, PanelAccount, PanelBranch, PanelCompany, PanelPort, PanelHost}) {
        // isHidden tells whether the panel itself was hidden. isVisible would not do here: before
        // the dialog is first shown it is false for every panel, and the constructor calls this at
        // that stage.
        if (panel != PanelAccount && panel->isHidden())
            continue;
        // Taken out and put back at index 0: of two shown panels the one handled later ends up
        // above. With PanelSaveConfig first and PanelAccount next, the account stands on top. The
        // log-in row and the status bar are not moved and so stay at the bottom.
        column->removeWidget(panel);
        column->insertWidget(0, panel);
        height += panel->height();
    }
    height += PanelLogin->height() + StatusBarConnect->height();
    setFixedSize(std::max(sizeHint().width(), 340), height);
    // The dialog may just have grown past the edge of the screen, so its position is corrected
    // after the size.
    logindialog::KeepInWorkArea(this);
}

// Runs once, right after the controls are built. The box layout made here is the one Relayout
// casts layout() to, so another kind of layout would break it.
void TFormLoginQuote::LayOutPanels()
{
    // The panels stand edge to edge: the client height is the sum of the shown panels' heights.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    auto labelled = [](QWidget* panel, QLabel* label, QWidget* field) {
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 4, 0, 4);
        label->setMinimumWidth(70);
        row->addWidget(label);
        row->addWidget(field, 1);
    };
    auto grid = [](QWidget* panel, QMargins margins, QLabel* label1, QWidget* field1, QLabel* label2, QWidget* field2) {
        auto* layout = new QGridLayout(panel);
        layout->setContentsMargins(margins);
        layout->addWidget(label1, 0, 0);
        layout->addWidget(field1, 0, 1);
        layout->addWidget(label2, 1, 0);
        layout->addWidget(field2, 1, 1);
    };
    labelled(PanelHost, LabelHost, ComboBoxHost);
    labelled(PanelPort, LabelPort, ComboBoxPort);
    grid(PanelCompany, QMargins(0, 4, 0, 4), LabelSoftware, ComboBoxAPID, LabelCompany, ComboBoxCompany);
    labelled(PanelBranch, LabelBranch, ComboBoxBranch);
    grid(PanelAccount, QMargins(0, 6, 0, 3), LabelUsername, EditUsername, LabelPassword, EditPassword);
    {
        auto* row = new QHBoxLayout(PanelSaveConfig);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(CheckBoxSavePassword);
        row->addWidget(CheckBoxSaveUsername);
    }
    {
        auto* row = new QHBoxLayout(PanelTransfer);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(CheckBoxProxy, 1);
        // A click on the proxy button leaves the focus in the field being filled in, and Tab
        // passes the button by.
        SBtnTransfer->setFocusPolicy(Qt::NoFocus);
        row->addWidget(SBtnTransfer);
    }
    {
        auto* layout = new QGridLayout(PanelProxy);
        layout->setContentsMargins(0, 4, 0, 4);
        auto place = [layout](QLabel* label, QLineEdit* edit, int row, int column) {
            layout->addWidget(label, row, column);
            layout->addWidget(edit, row, column + 1);
        };
        place(LabelProxyHost, EditProxyHost, 0, 0);
        place(LabelProxyPort, EditProxyPort, 0, 2);
        // The hint spans the four columns that the two label and field pairs take up in the other
        // rows.
        layout->addWidget(LabelProxyHint, 1, 0, 1, 4);
        place(LabelProxyUsername, EditProxyUsername, 2, 0);
        place(LabelProxyPassword, EditProxyPassword, 2, 2);
        layout->setColumnStretch(1, 3);
        layout->setColumnStretch(3, 2);
    }
    logindialog::LayOutLoginRow(PanelLogin, LabelForgetPassword, BitBtnDisconnect, BitBtnLogin);
    StatusBarConnect->setFrameShape(QFrame::StyledPanel);

    for (QWidget* w :
         std::initializer_list<QWidget*>{PanelHost, PanelPort, PanelCompany, PanelBranch, PanelAccount, PanelSaveConfig,
                                         PanelTransfer, PanelProxy, PanelLogin, StatusBarConnect})
        column->addWidget(w);
    // These three start hidden. F8 or a typed host brings up the port, F9 the company, and the
    // proxy button or a missing proxy entry the proxy panel.
    PanelPort->hide();
    PanelCompany->hide();
    PanelProxy->hide();
}

// One button with two roles: the connecting property, set by SetIdle, decides whether a click
// starts an attempt or cancels the running one.
void TFormLoginQuote::BitBtnLoginClick()
{
    if (BitBtnLogin->property("connecting").toBool())
        CancelConnect();
    else
        StartLogin();
}

void TFormLoginQuote::BitBtnDisconnectClick()
{
    CancelConnect();
}

// The proxy button shows or hides the proxy settings; the box only chooses the proxy.
void TFormLoginQuote::SBtnTransferClick()
{
    // isHidden is read before the change, so this flips the panel: a hidden one is shown and a
    // shown one hidden.
    PanelProxy->setVisible(PanelProxy->isHidden());
    Relayout();
}

void TFormLoginQuote::CheckBoxSavePasswordClick()
{
    saved_.SavePassword = CheckBoxSavePassword->isChecked();
    // A remembered password is of no use without its name, so ticking one ticks both. The flag is
    // set here too and does not depend on setChecked raising a click. Unticking the password
    // leaves the name box as it is.
    if (saved_.SavePassword) {
        CheckBoxSaveUsername->setChecked(true);
        saved_.SaveUserName = 1;
    }
}

void TFormLoginQuote::CheckBoxSaveUsernameClick()
{
    saved_.SaveUserName = CheckBoxSaveUsername->isChecked();
}

void TFormLoginQuote::PasswordChanged()
{
    // The text also changes from code, when FillLists or a reconnect puts the password in; the
    // hint is wanted just while the user is in the field.
    if (EditPassword->hasFocus())
        CapsLockHint();
}

// Refills the port list for the chosen host. An index of -1, as after clearing the list, or an
// item without an entry leaves it empty.
void TFormLoginQuote::HostChosen(int index)
{
    ComboBoxPort->clear();
    auto* entry = index >= 0 ? static_cast<THostInfo*>(ComboBoxHost->itemData(index).value<void*>()) : nullptr;
    if (!entry)
        return;
    std::string ports = entry->Ports;
    std::size_t start = 0;
    // "1660;;80;" gives 1660 and 80: the empty piece in the middle is skipped, and the last round
    // starts at 9, the length of the text, finds an empty rest and ends. That is why the loop
    // admits start equal to the size.
    while (start <= ports.size()) {
        const std::size_t end = ports.find(';', start);
        const std::string port = ports.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!port.empty())
            ComboBoxPort->addItem(Q(port));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // An entry without a port list still has its single Port, so a known host offers at least one
    // choice.
    if (ComboBoxPort->count() == 0)
        ComboBoxPort->addItem(QString::number(entry->Port));
    ComboBoxPort->setCurrentIndex(0);
}

void TFormLoginQuote::HostTyped(const QString& text)
{
    // Choosing from the list changes the edit text too. The port panel opens just for text that
    // differs from the current item, that is, a host typed by hand whose ports are not known. It
    // is not closed again from here.
    if (ComboBoxHost->currentIndex() < 0 ||
        ComboBoxHost->currentText() != ComboBoxHost->itemText(ComboBoxHost->currentIndex())) {
        if (PanelPort->isHidden() && logingate::IsHostTextComplete(S(text))) {
            PanelPort->show();
            Relayout();
        }
    }
}

void TFormLoginQuote::SoftwareChosen(int index)
{
    // Clearing the list reports -1. Without this test, FillLists would wipe the saved code at its
    // start, before it reads it to fill the list.
    if (index >= 0)
        records::PutField(saved_.Software, S(ComboBoxAPID->itemData(index).toString()));
}

// Replaces the ini file's branches with the order link's table. Without the two link functions, or
// with the branch panel hidden, the list stays as FillLists made it.
void TFormLoginQuote::FillBranchesFromOrderLink()
{
    // isVisibleTo(this) asks whether the panel would show along with the dialog. The constructor
    // calls this before the dialog is shown, when a plain isVisible would be false.
    if (!PanelBranch->isVisibleTo(this) || !brokerlink::CompanyChanged || !brokerlink::ListBranchTable)
        return;
    brokerlink::CompanyChanged("Q9R4");
    ComboBoxBranch->clear();
    // The lambda captures nothing so that it can serve as a plain function pointer; the combo box
    // travels through the data argument. The items are counted right after the call, so the table
    // has to be delivered during it.
    brokerlink::ListBranchTable(
        [](void* item, void* data) {
            const auto* record = static_cast<const records::BranchRecord*>(item);
            auto* box = static_cast<QComboBox*>(data);
            if (!record)
                return;
            const std::string code = plat::Cp950ToUtf8(std::string(records::FieldView(record->BranchCode)));
            const std::string name = plat::Cp950ToUtf8(std::string(records::FieldView(record->BranchName)));
            // The user sees code and name, the data holds the code alone. SendLogin sends the data
            // while the panel is visible, and findData below matches it with the saved branch.
            box->addItem(Q(code + " " + name), Q(code));
        },
        ComboBoxBranch);
    if (ComboBoxBranch->count() == 0)
        return;
    // The first branch is the fallback; the saved one takes its place if the table still lists it.
    ComboBoxBranch->setCurrentIndex(0);
    const int saved = ComboBoxBranch->findData(Q(std::string(records::FieldView(saved_.Branch))));
    if (saved >= 0)
        ComboBoxBranch->setCurrentIndex(saved);
}

void TFormLoginQuote::UserNameEdited()
{
    const std::string text = S(EditUsername->text());
    const std::string saved(records::FieldView(saved_.UserName));
    // The field counts as edited when it no longer shows the masked form of the saved name. Text
    // that FillLists or UserNameLeft put there themselves is not an edit, and typing the same form
    // back undoes one.
    userNameEdited_ = text.size() != saved.size() || text != logingate::MaskUserName(saved, usernameMask_);
}

// Moves an edited name into saved_ and masks the field. StartLogin calls it as well, because Enter
// can start the log-in while the cursor is still in the field.
void TFormLoginQuote::UserNameLeft()
{
    // Without this return, the masked text of an untouched field would overwrite the real name.
    if (!userNameEdited_)
        return;
    // The real name is stored before the field is masked, since afterwards the field no longer
    // holds it. The flag is cleared last, as setText can raise UserNameEdited.
    records::PutField(saved_.UserName, S(EditUsername->text()));
    EditUsername->setText(Q(logingate::MaskUserName(S(EditUsername->text()), usernameMask_)));
    userNameEdited_ = false;
}

// Sets the status line, its timer and both buttons. While connecting, the log-in button is enabled
// as Cancel; when idle it is enabled unless a link exists. The status text is cleared, so a caller
// that wants to show a message must set it afterwards.
void TFormLoginQuote::SetIdle(bool idle)
{
    animation_.Reset();
    StatusBarConnect->clear();
    if (idle)
        KillTimer(Handle(), StatusTimerId);
    else
        SetTimer(Handle(), StatusTimerId, 200);
    BitBtnLogin->setText(Q(idle ? Text(3560, "連線") : Text(3341, "取消")));
    BitBtnLogin->setProperty("connecting", !idle);
    const bool connected = manager_ && manager_->Connected();
    BitBtnLogin->setEnabled(!idle || !connected);
    BitBtnDisconnect->setEnabled(connected);
}

// Locks the input while an attempt runs. PanelLogin is left out on purpose of the Cancel button,
// which has to stay usable.
void TFormLoginQuote::EnablePanels(bool on)
{
    for (QWidget* panel :
         {PanelHost, PanelPort, PanelCompany, PanelAccount, PanelSaveConfig, PanelTransfer, PanelProxy})
        panel->setEnabled(on);
    SetIdle(on);
}

void TFormLoginQuote::ShowProxyPanel()
{
    if (!PanelProxy->isHidden())
        return;
    PanelProxy->show();
    Relayout();
}

void TFormLoginQuote::ShowBox(const std::string& text, const std::string& caption)
{
    // The box waits for an answer, and timers and messages still arrive meanwhile, so state may
    // have changed when it returns. The dialog stays on top of other windows, hence MB_TOPMOST for
    // its box. The handle makes the dialog its owner, by which CloseOwnedDialogs can find it.
    MessageBox(Handle(), text.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
}

// Checks the input, builds request_ and starts the driver. Nothing is logged in when this returns:
// WndProc receives either the made link, which leads to SendLogin, or the failure, which leads to
// ConnectFailed.
void TFormLoginQuote::StartLogin()
{
    // An attempt by hand is not a returning link: if it fails, the user is to see the box and the
    // dialog instead of a count-down.
    relinking_ = false;
    const std::string caption = Text(33287, "看盤登入");
    if (!manager_)
        return ShowBox(Text(32733, "No connection object."), caption);
    if (manager_->Connected())
        return ShowBox(Text(32553, "Already connected."), caption);
    UserNameLeft();
    if (EditUsername->text().isEmpty()) {
        ShowBox(Text(33899, "Please enter the user name."), caption);
        EditUsername->setFocus();
        EditUsername->selectAll();
        return;
    }
    if (EditPassword->text().isEmpty()) {
        ShowBox(Text(33900, "Please enter the password."), caption);
        EditPassword->setFocus();
        EditPassword->selectAll();
        return;
    }
    // Starts from an empty request so that nothing of the last one remains. The result is kept
    // after the attempt, because a reconnect hands the same request to the driver without asking
    // the controls again.
    request_ = TConnectDriver::TRequest{};
    logingate::TConnectPanels panels;
    panels.Proxy = CheckBoxProxy->isChecked();
    panels.HostShown = PanelHost->isVisible();
    panels.PortShown = PanelPort->isVisible();
    const int hostIndex = ComboBoxHost->currentIndex();
    // The index can still point to an entry after its text was altered by hand. The entry counts
    // only while the text equals its name; otherwise the text is taken as a typed host.
    auto* entry = hostIndex >= 0 && ComboBoxHost->currentText() == ComboBoxHost->itemText(hostIndex)
        ? static_cast<THostInfo*>(ComboBoxHost->itemData(hostIndex).value<void*>())
        : nullptr;
    panels.HostChosen = entry != nullptr;
    const std::string portText = S(ComboBoxPort->currentText());
    if (panels.Proxy) {
        if (EditProxyHost->text().isEmpty()) {
            ShowBox(Text(33894, "Please enter the proxy server."), caption);
            // The panel is opened before the focus is set, as a hidden field cannot take it.
            ShowProxyPanel();
            EditProxyHost->setFocus();
            return;
        }
        if (EditProxyPort->text().isEmpty()) {
            ShowBox(Text(33895, "Please enter the proxy port."), caption);
            ShowProxyPanel();
            EditProxyPort->setFocus();
            return;
        }
        manager_->Proxy.Enabled = true;
        manager_->Proxy.Host = S(EditProxyHost->text());
        manager_->Proxy.Port = logingate::PortFromText(S(EditProxyPort->text()), 80);
        manager_->Proxy.UserName = S(EditProxyUsername->text());
        manager_->Proxy.Password = S(EditProxyPassword->text());
        // The target is cleared first, or one left from an earlier attempt would stay in force. It
        // is set just when both host and port are on the screen; 1660 is handed along as the
        // fallback port.
        manager_->Proxy.TargetHost.clear();
        manager_->Proxy.TargetPort = 0;
        if (panels.HostShown && panels.PortShown) {
            manager_->Proxy.TargetHost = entry ? entry->Host : S(ComboBoxHost->currentText());
            manager_->Proxy.TargetPort = logingate::PortFromText(portText, 1660);
        }
    }
    const logingate::TConnectChoice choice = logingate::ChooseConnect(panels);
    request_.Kind = choice.Kind;
    if (choice.Kind == logingate::ckTyped) {
        request_.TypedHost = S(ComboBoxHost->currentText());
        request_.TypedPort = logingate::PortFromText(portText, 1660);
    } else if (choice.Kind == logingate::ckEntry && hostIndex >= 0) {
        auto* chosen = static_cast<THostInfo*>(ComboBoxHost->itemData(hostIndex).value<void*>());
        if (choice.CopyWithPort && chosen) {
            // The user's port is put on a copy, leaving the manager's entry with its full list.
            // Choosing port 80 makes the list of the copy "80;", the same form that HostChosen
            // takes apart.
            chosenHost_->Assign(*chosen);
            chosenHost_->Ports = portText + ";";
            request_.Entry = chosenHost_.get();
        } else {
            request_.Entry = chosen;
        }
    }
    // A host list that gave no server leaves nothing to connect to: the user learns why at once.
    if (request_.UsesHostList() && manager_->GetHostCount(0) == 0 && !manager_->HostListProblem().empty())
        return ShowBox(manager_->HostListProblem(), caption);
    // The dialog is put in its connecting state before the driver starts, and back again if the
    // driver declines; in that case no message is counted on to do it.
    EnablePanels(false);
    if (!driver_.Start(manager_, request_, Handle()))
        EnablePanels(true);
}

// Serves the Cancel role of the log-in button, the disconnect button and two of the ExecuteFlag
// cases. Clearing relinking_ ends the automatic round, so a failure that follows does not open the
// count-down again. The panels are not enabled here.
void TFormLoginQuote::CancelConnect()
{
    relinking_ = false;
    driver_.CountCancel();
    if (pricelink::Disconnect)
        pricelink::Disconnect();
}

void TFormLoginQuote::Reconnect()
{
    OutputDebugString("<PriceGate.dll><Reconnect() been called!>");
    ConnectAgainOrWaitForActiveNetwork();
}

// Reached from the count-down, from the reconnect timer and from ExecuteFlag. With the network
// down it starts a check every second, and the reconnect timer leads back here once the network is
// up.
void TFormLoginQuote::ConnectAgainOrWaitForActiveNetwork()
{
    if (!plat::IsNetworkUp()) {
        OutputDebugString("<PriceGate.dll><Call ConnectAgainOrWaitForActiveNetwork()><Reactive ConnectDetect Timer>");
        SetConnectDetect(true);
        return;
    }
    OutputDebugString("<PriceGate.dll><Call ConnectAgainOrWaitForActiveNetwork()><Connecting>");
    // A link coming back by itself connects without the dialog: it shows only when the server
    // refuses the log-in.
    if (!isVisible() && !relinking_)
        Show();
    // SendLogin empties the field when the password is not to be saved, but keeps it in saved_ for
    // the running session. It is put back here because SendLogin reads it from the field.
    if (!saved_.SavePassword)
        EditPassword->setText(Q(std::string(records::FieldView(saved_.Password))));
    EnablePanels(false);
    // Repeats the request of the last StartLogin; changes made to the host or port fields since
    // then play no part.
    if (!driver_.Start(manager_, request_, Handle()))
        EnablePanels(true);
    // The boxes this dialog left open (the dropped link's) are answered No.
    logingate::CloseOwnedDialogs(Handle());
}

// Leaves the codes and the user name for others to read; the password is not among them. A name
// outside the root means no file.
void TFormLoginQuote::WriteLoginInfo(const std::string& software, const std::string& company, const std::string& user)
{
    const std::string path = UnderRoot(loginInfoFile_);
    if (path.empty())
        return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TMemIniFile ini(path);
    ini.WriteString("Common", "Software", software);
    ini.WriteString("Common", "Company", company);
    ini.WriteString("Common", "Username", user);
    ini.WriteString("Common", "RegistryKey", registryKey_);
    // A file that cannot be updated does not stop the log-in.
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

void TFormLoginQuote::WriteConnectedHost()
{
    if (quoteSyncFile_.empty() || !manager_)
        return;
    const std::string path = UnderRoot(quoteSyncFile_);
    if (path.empty())
        return;
    THostInfo* current = manager_->CurrentHost();
    if (!current) {
        // Without a current host the old file is removed, so that a reader does not take the last
        // host for the connected one.
        std::filesystem::remove(path);
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The section is written to disk first and the ini opened after it. Opened earlier, the ini
    // would lack the section, and UpdateFile would write the file without it.
    current->WriteSection(path, "ConnectedHost");
    TMemIniFile ini(path);
    ini.WriteString("ConnectedHost", "UsedIP", manager_->ConnectedIP());
    ini.WriteInteger("ConnectedHost", "UsedPort", manager_->ConnectedPort());
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

// Runs when the link is made. It sends the record and, if the call succeeds, notes in saved_ what
// was sent. The file on disk changes later, when the server accepts, so a refused log-in does not
// reach it.
void TFormLoginQuote::SendLogin()
{
    WriteConnectedHost();
    const std::string user = logingate::TrimLeftBlanks(std::string(records::FieldView(saved_.UserName)));
    StatusBarConnect->setText(Q("Login : " + user));
    logingate::TLoginTexts texts;
    texts.UserName = user;
    texts.Password = S(EditPassword->text());
    texts.Software = S(ComboBoxAPID->currentData().toString());
    texts.Company = S(ComboBoxCompany->currentText());
    texts.Branch = PanelBranch->isVisible() && ComboBoxBranch->currentData().isValid()
        ? S(ComboBoxBranch->currentData().toString())
        : S(ComboBoxBranch->currentText());
    records::TQuoteLoginRecord record{};
    const logingate::TLoginTextError error = logingate::BuildLoginRecord(texts, record);
    if (error != logingate::TLoginTextError::None) {
        // Cut, the code could name another company or branch: nothing is sent.
        const char* what = error == logingate::TLoginTextError::Software ? "software"
            : error == logingate::TLoginTextError::Company               ? "company"
                                                                         : "branch";
        CancelConnect();
        EnablePanels(true);
        ShowBox(std::string("The ") + what + " code is too long for the log-in.", Text(33287, "看盤登入"));
        return;
    }
    const std::string password = texts.Password;
    // A password that is not to be saved leaves the field here. The copy taken above goes into
    // saved_ below, from where a reconnect fills the field again.
    if (!saved_.SavePassword)
        EditPassword->clear();
    WriteLoginInfo(texts.Software, texts.Company, user);
    // Without the function, the result is a code other than zero, so the call ends on the same
    // path as one that failed.
    const int result = pricelink::LoginServer ? pricelink::LoginServer(&record) : 9256;
    // The password in the record is blanked before the result is looked at, so this holds for both
    // outcomes. The company and branch of the record are still needed below.
    std::memset(record.Password, 0, sizeof record.Password);
    // Zero means that the request went out, not that the log-in was accepted: that comes as a
    // notice of format 14.
    if (result != 0) {
        ShowBox(logingate::LoginCallFailedText(result, Text(33550, "LoginServer failed.")), Text(3622, "Error"));
        return;
    }
    saved_.SaveUserName = CheckBoxSaveUsername->isChecked();
    saved_.SavePassword = CheckBoxSavePassword->isChecked();
    saved_.UseProxy = CheckBoxProxy->isChecked();
    THostInfo* current = manager_ ? manager_->CurrentHost() : nullptr;
    records::PutField(saved_.Host, current ? current->Host : std::string());
    saved_.Port = current ? manager_->ConnectedPort() : 1660;
    // Taken from the record and not from the controls, so the saved codes are the ones that were
    // sent.
    records::PutField(saved_.Company, std::string(records::FieldView(record.Company)));
    records::PutField(saved_.Branch, std::string(records::FieldView(record.Branch)));
    records::PutField(saved_.Password, password);
}

void TFormLoginQuote::ConnectFailed()
{
    const int code = pricelink::GetConnectLastError ? pricelink::GetConnectLastError() : 0;
    // An empty host list with a stated problem explains the failure better than the error code, so
    // its text is preferred.
    const bool noHosts =
        request_.UsesHostList() && manager_ && manager_->GetHostCount(0) == 0 && !manager_->HostListProblem().empty();
    const std::string text =
        noHosts ? manager_->HostListProblem() : logingate::ConnectErrorText(code, Text(20368, "Connect error (%d)"));
    // Has to precede setText: EnablePanels calls SetIdle, which clears the status bar.
    EnablePanels(true);
    StatusBarConnect->setText(Q(text));
    if (relinking_) {
        // The server is not back yet: count down again, the reason in the count-down, no box.
        OpenReconnectDialog(text);
        return;
    }
    // A negative code shows no box; the reason stands in the status bar alone, and the dialog
    // appears in either case.
    if (code >= 0)
        ShowBox(text, Application->Title() + " - " + Text(33192, "Connect failed"));
    Show();
}

void TFormLoginQuote::SaveUserInfo()
{
    savedlogin::Save(Folder(13) + "PriceGate_UserInfo.dat", saved_);
}

// The format and subtype are packed into lParam, and the meaning of wParam depends on them.
// Completed data requests are sorted out first, then log-in verdicts (14), then the dropped link
// (90 with subtype 2).
void TFormLoginQuote::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (TRequestDataRows::FollowsCompletion(format, subtype)) {
        // Format 5 with subtype 2 gives 5 + 256 * 2 = 517. WndProc forms the key for a started
        // request in the same way, so the completion finds the row that the start made.
        UpdateRequestData(format + 256 * subtype, std::int32_t(wParam), true);
        return;
    }
    if (format == 14) {
        // Both flags are cleared before the verdict is read: after a refusal, neither a drop nor a
        // failed connection may be treated as a returning link.
        loggedIn_ = false;
        relinking_ = false;
        if (subtype == logingate::LoginAccepted) {
            Hide();
            SaveUserInfo();
            loggedIn_ = true;
            if (trayFrames_ && trayFrames_->Count() > 0) {
                formEx_->TrayIcon().SetIconList(trayFrames_);
                formEx_->TrayIcon().SetCycleIcons(true);
                setProperty("TrayCycling", true);
            }
            lastRecvBytes_ = 0;
            SetTimer(Handle(), OnlineTimerId, 1000);
            // Only the idle state is restored; the input panels stay disabled while logged in,
            // until LinkDropped enables them.
            SetIdle(true);
            return;
        }
        // A refusal ends the count-down: trying again with the same log-in would get the same
        // answer unless the user changes something.
        if (reconnDialog_)
            reconnDialog_->Close();
        const std::string resultText = Text(logingate::LoginResultText(subtype), "登入失敗");
        // PriceLink keeps the server's words only for the known results (1 to 11); any other
        // subtype shows the general text instead of an index error.
        const bool hasEcho = logingate::LoginResultText(subtype) != logingate::UnknownResultText;
        const char* echo =
            hasEcho && pricelink::LoginEchoMessage ? pricelink::LoginEchoMessage(std::int32_t(wParam)) : nullptr;
        // The server's words come in code page 950; without them the general text for the subtype
        // is shown.
        ShowBox(echo ? plat::Cp950ToUtf8(echo) : resultText,
                logingate::RefusalCaption(Application->Title(), resultText, subtype));
        // The dialog comes back when the link is gone; while the program is still on line, the box
        // is enough.
        if (!(pricelink::OnLine && pricelink::OnLine()))
            Show();
        return;
    }
    // Narrowed to 32 bits with its sign, so a negative code survives the unsigned wParam.
    if (format == 90 && subtype == 2)
        LinkDropped(int(std::int32_t(wParam)));
}

// Chooses between doing nothing, a count-down and the automatic policy by the code of the drop.
// The policy depends on the network and on whether the user was logged in.
void TFormLoginQuote::LinkDropped(int code)
{
    EnablePanels(true);
    FocusOnActivation();
    const logingate::TDropAction action = logingate::DropActionFor(code);
    // Only a session that had been accepted comes back quietly. loggedIn_ itself is left set, so
    // another drop before the next verdict is treated alike.
    relinking_ = loggedIn_ && action != logingate::daNothing;
    switch (action) {
    case logingate::daNothing:
        return;
    case logingate::daReconnectDialog:
        OpenReconnectDialog(logingate::SystemErrorText(code));
        return;
    case logingate::daReconnectPolicy:
        break;
    }
    // The address just lost is put on the host's black list before any timer for a new attempt is
    // set.
    if (manager_ && manager_->CurrentHost()) {
        const std::string address = manager_->ConnectedIP();
        manager_->CurrentHost()->AddToBlackList(address);
        OutputDebugString(("<PriceGate.dll><Kernel Disconnect><AddToBlackList><" + address + ">").c_str());
    }
    switch (logingate::PolicyFor(plat::IsNetworkUp(), loggedIn_)) {
    case logingate::paReconnectIn3s:
        OutputDebugString("<PriceGate.dll><Kernel Disconnect><Wait for 3 sec. to reconnecting>");
        // The dialog's window timer 1 (on the platform's clock) reconnects; the box below does
        // not hold it up.
        SetTimer(Handle(), ReconnectTimerId, logingate::ReconnectDelayMs);
        break;
    case logingate::paWatchNetwork:
        OutputDebugString("<PriceGate.dll><Kernel Disconnect><Network failed! Reactive ConnectDetect Timer>");
        SetConnectDetect(true);
        break;
    case logingate::paNone:
        OutputDebugString("<PriceGate.dll><Kernel Disconnect><Network failed! Reactive ConnectDetect Timer>");
        break;
    }
    const std::string caption = Application->Title() + " - " + Text(33193, "Link dropped");
    // Posted to the event loop so that this method, and the notice being handled, finish first.
    // Naming this as the context drops the call if the dialog is gone by then, and the captured
    // values are copies because the locals no longer exist.
    QTimer::singleShot(0, this, [this, code, caption] { ShowBox(logingate::SystemErrorText(code), caption); });
}

// Flag 1 cancels and returns without bringing the window up. Flag 2 cancels and goes on as the
// default, 3 reconnects, 4 shows the dialog even on line, and 101 shows the data requests. The
// default shows the dialog, or a box when already on line.
void TFormLoginQuote::ExecuteFlag(int flag)
{
    if (flag == 2)
        CancelConnect(); // then as 0
    // Read after the cancel above, so flag 2 sees the link as it is after disconnecting.
    const bool online = pricelink::OnLine && pricelink::OnLine();
    switch (flag) {
    case 1:
        CancelConnect();
        return;
    case 3:
        Reconnect();
        break;
    case 4:
        if (caller_)
            CenterOnMonitorOf(caller_);
        Show();
        break;
    case 101:
        ShowRequestData();
        break;
    default:
        if (online) {
            ShowBox(Text(32554, "Already on line."), Application->Title());
        } else {
            if (caller_)
                CenterOnMonitorOf(caller_);
            Show();
        }
        break;
    }
    raise();
    activateWindow();
}

// The meeting point of everything asynchronous: the driver's outcome, the quote notices and the
// four timers. Messages and timer ids not named here go on to TForm.
LRESULT TFormLoginQuote::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LINKCONNECTED:
        SendLogin();
        return 0;
    case WM_LINKCONNECTFAILED:
        ConnectFailed();
        return 0;
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case WM_QUOTEREQSTAT:
        if (TRequestDataRows::FollowsStart(QuoteNoticeFormat(lParam), QuoteNoticeSubtype(lParam)))
            UpdateRequestData(QuoteNoticeFormat(lParam) + 256 * QuoteNoticeSubtype(lParam), std::int32_t(wParam),
                              false);
        return 0;
    case WM_TIMER:
        switch (wParam) {
        case ReconnectTimerId:
            // A window timer repeats until it is killed. It is stopped before the attempt, making
            // it fire once for each time it is set.
            KillTimer(Handle(), ReconnectTimerId);
            OutputDebugString("<PriceGate.dll><WM_TIMER><Call ConnectAgainOrWaitForActiveNetwork()>");
            ConnectAgainOrWaitForActiveNetwork();
            return 0;
        case StatusTimerId:
            StatusBarConnect->setText(Q(animation_.Next(Text(33464, "連線中"))));
            return 0;
        case OnlineTimerId:
            TimerOnlineTimer();
            return 0;
        case ConnectDetectTimerId:
            TimerConnectDetectTimer();
            return 0;
        default:
            return TForm::WndProc(msg, wParam, lParam);
        }
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}

// Counts a missing function as off line, so callers need no test of their own.
bool TFormLoginQuote::OnLine() const
{
    return pricelink::OnLine && pricelink::OnLine();
}

void TFormLoginQuote::ShowRequestData()
{
    // Made on first use and kept, so its rows survive being hidden; the destructor frees it.
    if (!requestData_) {
        requestData_ = new TFormRequestData(
            this, [this](int number, const char* fallback) { return Text(number, fallback); },
            Folder(13) + "PriceGate_Config.ini");
        requestData_->SetAutoClose(promptUpdate_);
        requestData_->SetPromptUpdate(promptUpdate_);
    }
    requestData_->Show();
}

// A started request makes the window if need be. A finished one does not: without a window there
// is no row to complete.
void TFormLoginQuote::UpdateRequestData(std::int32_t kindCode, std::int32_t exchange, bool finished)
{
    if (finished && !requestData_)
        return;
    if (requestData_) {
        // The user may have changed the choice in the window, so it is read back before it decides
        // about showing.
        promptUpdate_ = requestData_->PromptUpdate();
    } else {
        requestData_ = new TFormRequestData(
            this, [this](int number, const char* fallback) { return Text(number, fallback); },
            Folder(13) + "PriceGate_Config.ini");
        requestData_->SetAutoClose(promptUpdate_);
        requestData_->SetPromptUpdate(promptUpdate_);
    }
    if (promptUpdate_) {
        if (!requestData_->isVisible())
            requestData_->Show(); // shown without taking the focus
    } else {
        requestData_->Hide();
    }
    // The row is updated in a hidden window too, so it is current when ShowRequestData opens it.
    requestData_->UpdateRow(kindCode, exchange, finished);
}

void TFormLoginQuote::OpenReconnectDialog(const std::string& cause)
{
    // One count-down at a time: while one is running, a new call is ignored, its cause included.
    // This also lets ConnectFailed call here after every failed round.
    if (reconnDialog_ && !reconnDialog_->Done())
        return;
    reconnDialog_ = new TFormReconnDialog(
        this, [this](int number, const char* fallback) { return Text(number, fallback); }, [this] { Reconnect(); },
        [this] { return OnLine(); }, std::random_device{}());
    // F10 with Ctrl opens the count-down without a cause, and it then shows none.
    if (!cause.empty())
        reconnDialog_->SetCause(Application->Title() + " - " + Text(33193, "報價連線中斷"), cause);
}

void TFormLoginQuote::SetConnectDetect(bool on)
{
    connectDetect_ = on;
    if (on)
        SetTimer(Handle(), ConnectDetectTimerId, 1000);
    else
        KillTimer(Handle(), ConnectDetectTimerId);
}

// Runs every second while the network is down and sets the reconnect timer once it is back.
void TFormLoginQuote::TimerConnectDetectTimer()
{
    if (!plat::IsNetworkUp())
        return;
    // The check has to stop first. Setting a timer again under the same id restarts it, so a check
    // every second would keep pushing the three-second delay ahead and the reconnect would not
    // come.
    SetConnectDetect(false);
    OutputDebugString("<PriceGate.dll><Network Reactivete. Wait for 3 sec. to reconnect.>");
    SetTimer(Handle(), ReconnectTimerId, logingate::ReconnectDelayMs);
}

void TFormLoginQuote::TimerOnlineTimer()
{
    // The timer ends itself through StopTrayCycling once the link is gone, so no other method has
    // to stop it on a drop.
    if (!OnLine()) {
        StopTrayCycling();
        return;
    }
    const std::int64_t bytes = pricelink::RecvBytes ? pricelink::RecvBytes() : 0;
    // The speed of the icon follows the bytes received since the last tick, so the old count must
    // be used before it is replaced below.
    const int interval = logingate::TrayCycleInterval(lastRecvBytes_, bytes);
    formEx_->TrayIcon().SetCycleInterval(UINT(interval));
    setProperty("TrayCycleInterval", interval);
    lastRecvBytes_ = bytes;
}

// Cycling stops before the plain icon is set, or the next frame could replace it. The counter goes
// back to zero for the next session.
void TFormLoginQuote::StopTrayCycling()
{
    TTrayIcon& tray = formEx_->TrayIcon();
    tray.SetCycleIcons(false);
    tray.SetIcon(QApplication::windowIcon());
    setProperty("TrayCycling", false);
    KillTimer(Handle(), OnlineTimerId);
    lastRecvBytes_ = 0;
}

void TFormLoginQuote::LoadTrayIcon()
{
    // The frames are an image in the Resource folder, side by side; no library is loaded.
    const TMemIniFile system(Folder(13) + "PriceGate_System.ini");
    const std::string file = system.ReadString("TrayIcon", "FileName", "");
    const int width = system.ReadInteger("TrayIcon", "Width", 32);
    const int height = system.ReadInteger("TrayIcon", "Height", 32);
    const TColor mask = system.ReadInteger("TrayIcon", "MaskColor", 0);
    // No file name means no animation. A width of zero would keep the loop over the frames from
    // ever advancing.
    if (file.empty() || width <= 0 || height <= 0)
        return;
    const std::filesystem::path name(file);
    if (name.is_absolute() || name.has_parent_path())
        return; // a bare file name of the Resource folder only
    const std::string path = Folder(16) + file;
    if (!std::filesystem::exists(path))
        return;
    QImage image(Q(path));
    if (image.isNull())
        return;
    if (image.height() != height) {
        ShowBox(Format("Icon configure error : \n\nConfigure File is %s : \n[TrayIcon]\nWidth=%d\nHeight=%d\n\n"
                       "Resource size is %d x %d.",
                       "PriceGate_System.ini", width, height, image.width(), image.height()),
                Application->Title());
        return;
    }
    // Needed for the loop below: in this format setPixel writes a colour with alpha, so 0 is fully
    // transparent, whereas an indexed image would take the value as an index into its palette.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // A COLORREF has red in its lowest byte and QRgb has blue there, so the parts are taken one by
    // one: a mask of 255 is pure red. The default of 0 makes black transparent.
    const QRgb transparent = qRgb(GetRValue(COLORREF(mask)), GetGValue(COLORREF(mask)), GetBValue(COLORREF(mask)));
    trayFrames_ = new TImageList(this);
    // An image 100 wide with frames of 32 gives three, at 0, 32 and 64; the last 4 pixels are
    // dropped. An image narrower than one frame gives none, and the icon then stays still.
    for (int x = 0; x + width <= image.width(); x += width) {
        QImage frame = image.copy(x, 0, width, height);
        for (int py = 0; py < frame.height(); ++py)
            for (int px = 0; px < frame.width(); ++px)
                if ((frame.pixel(px, py) & 0xFFFFFF) == (transparent & 0xFFFFFF))
                    frame.setPixel(px, py, 0);
        trayFrames_->Add(QIcon(QPixmap::fromImage(frame)));
    }
    setProperty("TrayFrames", trayFrames_->Count());
}

void TFormLoginQuote::LoadPosition()
{
    const TMemIniFile config(Folder(13) + "PriceGate_Config.ini");
    // The user's own choice overrides the value from the system settings, which serves as the
    // default.
    promptUpdate_ = config.ReadBool("Property", "PromptUpdate", promptUpdate_);
    const std::string token = config.ReadString("Reset", "RestoreActiveHost", "None");
    // Drops the remembered host once for each new token. With "7" in the settings and "None"
    // stored, the reset is due and FillLists picks the first host; SavePosition then stores "7",
    // and the next start finds them equal. "None" in the settings asks for no reset.
    resetHost_ = restoreActiveHost_ != "None" && restoreActiveHost_ != token;
    savedLeft_ = config.ReadInteger("Position", "Left", kUnsetPosition);
    savedTop_ = config.ReadInteger("Position", "Top", kUnsetPosition);
}

void TFormLoginQuote::RestorePosition()
{
    if (savedLeft_ != kUnsetPosition && savedTop_ != kUnsetPosition) {
        const TMonitor monitor = Screen->MonitorFromPoint({savedLeft_, savedTop_});
        // A monitor may have been removed since the last run. If the saved corner lies on none,
        // the dialog is centred instead of opening out of sight.
        if (monitor.BoundsRect.Contains({savedLeft_, savedTop_})) {
            move(savedLeft_, savedTop_);
            return;
        }
    }
    CenterOnMonitorOf(Screen->ActiveForm());
}

void TFormLoginQuote::SavePosition()
{
    const std::string path = Folder(13) + "PriceGate_Config.ini";
    try {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The file is loaded before the keys are set, so its other entries are written back with
        // them.
        TMemIniFile config(path);
        // Marks the reset as done: the next LoadPosition compares this token with the settings.
        config.WriteString("Reset", "RestoreActiveHost", restoreActiveHost_);
        config.WriteInteger("Position", "Left", x());
        config.WriteInteger("Position", "Top", y());
        config.UpdateFile();
    } catch (const std::exception&) {
        // The position is a convenience; the dialog opens centred next time.
    }
}

void TFormLoginQuote::CenterOnMonitorOf(QWidget* form)
{
    const TMonitor monitor = form ? Screen->MonitorFromWindow(form) : Screen->Monitors(0);
    // Falls back to the full bounds when the monitor reports no work area. On one 1920 wide
    // starting at 0, a frame of 340 goes to (1920 - 340) / 2 = 790.
    const TRect area = monitor.WorkareaRect.Width() > 0 ? monitor.WorkareaRect : monitor.BoundsRect;
    const QSize size = frameGeometry().size();
    move(area.Left + (area.Width() - size.width()) / 2, area.Top + (area.Height() - size.height()) / 2);
}

void TFormLoginQuote::FocusOnActivation()
{
    // LinkDropped calls this with the dialog often hidden, where there is no focus to place.
    if (!isVisible())
        return;
    // Goes to the first thing still missing: name, password, then the button. While the panels are
    // locked the fields are passed over, and the focus goes to the button, which then cancels.
    if (PanelAccount->isEnabled() && EditUsername->text().isEmpty())
        EditUsername->setFocus();
    else if (PanelAccount->isEnabled() && EditPassword->text().isEmpty())
        EditPassword->setFocus();
    else if (BitBtnLogin->isEnabled())
        BitBtnLogin->setFocus();
}

void TFormLoginQuote::CapsLockHint()
{
    capsLockHint_.Update(EditPassword, [this] { return Text(32527, "Caps Lock is turned on."); });
}

void TFormLoginQuote::CancelCapsLockHint()
{
    capsLockHint_.Cancel(EditPassword);
}

bool TFormLoginQuote::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the password field and the forgotten-password label. True means that the event is
    // used up and does not reach the control.
    if (logindialog::FilterEvent(watched, event, capsLockHint_, EditPassword, LabelForgetPassword, forgetPasswordUrl_,
                                 [this] { return Text(32527, "Caps Lock is turned on."); }))
        return true;
    return TForm::eventFilter(watched, event);
}

void TFormLoginQuote::ShortCut(WORD key, TShiftState shift, bool& handled)
{
    const bool ctrl = shift.Contains(ssCtrl);
    // Keys count as handled unless a case says otherwise, so each one that is to reach the focused
    // control must set this back to false.
    handled = true;
    switch (key) {
    case VK_RETURN:
        // The button takes its own Enter; Enter in the password logs in, as the button does.
        handled = logindialog::Enter(this, BitBtnLogin, EditPassword, [this] { focusNextChild(); });
        break;
    case VK_ESCAPE:
        Close();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // In an edit the arrows move the caret; elsewhere they move between controls.
        if (qobject_cast<QLineEdit*>(focusWidget()) || qobject_cast<QComboBox*>(focusWidget())) {
            handled = false;
            break;
        }
        if (key == VK_LEFT)
            focusPreviousChild();
        else
            focusNextChild();
        break;
    case VK_F7:
        // A host panel that the settings keep on show cannot be switched off; the key is still
        // taken.
        if (showHostPanel_)
            break;
        PanelHost->setVisible(!PanelHost->isVisible());
        Relayout();
        break;
    case VK_F8:
        PanelPort->setVisible(!PanelPort->isVisible());
        Relayout();
        break;
    case VK_F9:
        PanelCompany->setVisible(!PanelCompany->isVisible());
        Relayout();
        break;
    case VK_F10:
        // Plain F10 is passed on with its usual meaning; with Ctrl it opens the count-down, or
        // says that the link is already up.
        if (!ctrl) {
            handled = false;
            break;
        }
        if (OnLine())
            ShowBox(Text(32554, "Already on line."), Application->Title());
        else
            OpenReconnectDialog();
        break;
    default:
        handled = false;
        break;
    }
}
