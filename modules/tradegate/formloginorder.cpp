#include "modules/tradegate/formloginorder.h"
#include "modules/pricegate/shared/logindialog.h"
#include "components/forms/formbuilder.h"
#include "modules/pricegate/shared/loginformproperties.h"

#include "modules/tradegate/formcerterrornotify.h"
#include "modules/tradegate/formrequestorderdata.h"
#include "modules/tradegate/formservermessage.h"
#include "modules/pricegate/shared/loginedit.h"
#include "modules/pricegate/shared/loginflow.h"
#include "modules/pricegate/shared/loginrules.h"
#include "modules/tradegate/orderloginrules.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/syserror.h"
#include "platform/core/textcodec.h"
#include "platform/core/timers.h"
#include "platform/crypto/storedsecret.h"
#include "platform/ui/application.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <cstdlib>

namespace {

constexpr const char* kVersionText = "7.20231103";
constexpr std::uint16_t kDefaultPort = 2991;

// The seed of the hosts' random order: the clock, unless the environment names one (tests).
std::uint32_t HostOrderSeed()
{
    if (const char* seed = std::getenv("VANTORO_HOST_ORDER_SEED"); seed && *seed)
        return std::uint32_t(std::strtoul(seed, nullptr, 10));
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Puts a host list in the given order.
void Reorder(std::vector<std::unique_ptr<THostInfo>>& hosts, const std::vector<std::size_t>& order)
{
    std::vector<std::unique_ptr<THostInfo>> sorted;
    for (std::size_t index : order)
        sorted.push_back(std::move(hosts[index]));
    hosts = std::move(sorted);
}

QString Q(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// Wipes a record that held a password.
[[gnu::noinline]] void Wipe(void* data, std::size_t size)
{
    explicit_bzero(data, size);
}

// A typed text that would not fit its 15-byte field goes back to what it was: nothing is cut.
void LimitToField(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString before = edit->property("fieldText").toString();
        if (!ordergate::FitsField(text.toStdString())) {
            const int cursor = std::max(0, edit->cursorPosition() - int(text.size() - before.size()));
            edit->setText(before);
            edit->setCursorPosition(std::min(cursor, int(before.size())));
            return;
        }
        edit->setProperty("fieldText", text);
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString& text) { edit->setProperty("fieldText", text); });
}

// The dialog's controls. The panels stand in a column whose height is summed from the shown
// panels (ArrangePanels), so the table gives each panel its height and no places.
using TRow = formbuilder::TControlRow<TFormLoginOrder, TPanel, QLabel, QComboBox, QLineEdit, TLoginEdit, TCheckBox,
                                      TBitBtn, TGroupBox>;
const TRow Rows[] = {
    {"BevelTopSpacer", &TFormLoginOrder::BevelTopSpacer, "FormLoginOrder", 0, 0, 0, 15, "BevelOuter=bvNone", ""},
    {"PanelHost", &TFormLoginOrder::PanelHost, "FormLoginOrder", 0, 0, 0, 30, "BevelOuter=bvNone", ""},
    {"Label1", &TFormLoginOrder::Label1, "PanelHost", 0, 0, 0, 0, "Caption=主機", ""},
    {"ComboBoxHost", &TFormLoginOrder::ComboBoxHost, "PanelHost", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelPort", &TFormLoginOrder::PanelPort, "FormLoginOrder", 0, 0, 0, 30, "BevelOuter=bvNone", ""},
    {"Label2", &TFormLoginOrder::Label2, "PanelPort", 0, 0, 0, 0, "Caption=連接埠", ""},
    {"ComboBoxPort", &TFormLoginOrder::ComboBoxPort, "PanelPort", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelCompany", &TFormLoginOrder::PanelCompany, "FormLoginOrder", 0, 0, 0, 55, "BevelOuter=bvNone", ""},
    {"Label10", &TFormLoginOrder::Label10, "PanelCompany", 0, 0, 0, 0, "Caption=帳號類別", ""},
    {"ComboBoxAcctType", &TFormLoginOrder::ComboBoxAcctType, "PanelCompany", 0, 0, 0, 0, "", ""},
    {"Label11", &TFormLoginOrder::Label11, "PanelCompany", 0, 0, 0, 0, "Caption=分公司別", ""},
    {"ComboBoxCompany", &TFormLoginOrder::ComboBoxCompany, "PanelCompany", 0, 0, 0, 0, "Editable=True", ""},
    {"PanelAccount", &TFormLoginOrder::PanelAccount, "FormLoginOrder", 0, 0, 0, 55, "BevelOuter=bvNone", ""},
    {"Label3", &TFormLoginOrder::Label3, "PanelAccount", 0, 0, 0, 0, "Caption=下單帳號", ""},
    {"LabelDispName", &TFormLoginOrder::LabelDispName, "PanelAccount", 0, 0, 0, 0, "", ""},
    {"EditUsername", &TFormLoginOrder::EditUsername, "PanelAccount", 0, 0, 0, 0, "", ""},
    {"Label4", &TFormLoginOrder::Label4, "PanelAccount", 0, 0, 0, 0, "Caption=下單密碼", ""},
    {"EditPassword", &TFormLoginOrder::EditPassword, "PanelAccount", 0, 0, 0, 0, "EchoMode=Password\nMaxLength=23", ""},
    {"PanelTransfer", &TFormLoginOrder::PanelTransfer, "FormLoginOrder", 0, 0, 0, 40, "BevelOuter=bvNone", ""},
    {"CheckBoxProxy", &TFormLoginOrder::CheckBoxProxy, "PanelTransfer", 0, 0, 0, 0, "Caption=使用 Proxy 連接網路", ""},
    {"SBtnTransfer", &TFormLoginOrder::SBtnTransfer, "PanelTransfer", 0, 0, 0, 0, "Caption=設定",
     "OnClick=SBtnTransferClick"},
    {"PanelProxy", &TFormLoginOrder::PanelProxy, "FormLoginOrder", 0, 0, 0, 92, "BevelOuter=bvNone", ""},
    {"GroupBoxProxy", &TFormLoginOrder::GroupBoxProxy, "PanelProxy", 0, 0, 0, 0, "Caption=使用 Proxy 連接網路", ""},
    {"LabelProxyHost", &TFormLoginOrder::LabelProxyHost, "GroupBoxProxy", 0, 0, 0, 0, "Caption=Proxy 主機", ""},
    {"EditProxyHost", &TFormLoginOrder::EditProxyHost, "GroupBoxProxy", 0, 0, 0, 0, "", ""},
    {"LabelProxyPort", &TFormLoginOrder::LabelProxyPort, "GroupBoxProxy", 0, 0, 0, 0, "Caption=Proxy 連接埠", ""},
    {"EditProxyPort", &TFormLoginOrder::EditProxyPort, "GroupBoxProxy", 0, 0, 0, 0, "Text=80", ""},
    {"Label9", &TFormLoginOrder::Label9, "GroupBoxProxy", 0, 0, 0, 0, "Caption=請視需要輸入使用者名稱及密碼", ""},
    {"LabelProxyUsername", &TFormLoginOrder::LabelProxyUsername, "GroupBoxProxy", 0, 0, 0, 0, "Caption=使用者名稱", ""},
    // The tunnel sends no credentials: the user name and password stay disabled, and the
    // password is never shown in the clear.
    {"EditProxyUsername", &TFormLoginOrder::EditProxyUsername, "GroupBoxProxy", 0, 0, 0, 0, "Enabled=False", ""},
    {"LabelProxyPassword", &TFormLoginOrder::LabelProxyPassword, "GroupBoxProxy", 0, 0, 0, 0, "Caption=密碼", ""},
    {"EditProxyPassword", &TFormLoginOrder::EditProxyPassword, "GroupBoxProxy", 0, 0, 0, 0,
     "Enabled=False\nEchoMode=Password", ""},
    {"PanelLogin", &TFormLoginOrder::PanelLogin, "FormLoginOrder", 0, 0, 0, 49, "BevelOuter=bvNone", ""},
    {"LabelForgetPassword", &TFormLoginOrder::LabelForgetPassword, "PanelLogin", 0, 0, 0, 0, "Caption=密碼專區", ""},
    {"BitBtnDisconnect", &TFormLoginOrder::BitBtnDisconnect, "PanelLogin", 0, 0, 0, 0,
     "Caption=中斷連線\nEnabled=False", "OnClick=BitBtnDisconnectClick"},
    {"BitBtnLogin", &TFormLoginOrder::BitBtnLogin, "PanelLogin", 0, 0, 0, 0, "Caption=登入",
     "OnClick=BitBtnLoginClick"},
    {"StatusBarConnect", &TFormLoginOrder::StatusBarConnect, "FormLoginOrder", 0, 0, 0, 22, "Caption=連線狀態", ""},
};
} // namespace

TFormLoginOrder::TFormLoginOrder(TComponent* owner) : TForm(owner)
{
    SetName("FormLoginOrder");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetCaption("下單登入");
    formbuilder::Build(
        this, "FormLoginOrder", Rows,
        formbuilder::Handlers(formbuilder::Handler("BitBtnLoginClick", &TFormLoginOrder::BitBtnLoginClick),
                              formbuilder::Handler("BitBtnDisconnectClick", &TFormLoginOrder::BitBtnDisconnectClick),
                              formbuilder::Handler("SBtnTransferClick", &TFormLoginOrder::SBtnTransferClick)),
        logingate::TQtProperties());
    LayOutPanels();

    SetKeyPreview(true);
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { ShortCut(key, shift, handled); };
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_F6 && keyDownShow_) {
            PanelTransfer->setVisible(PanelTransfer->isHidden());
            ArrangePanels();
        }
    };
    OnActivate = [this] {
        FocusFirstEmpty();
        if (isVisible() && EditPassword->hasFocus())
            CapsLockHint();
    };
    OnCloseQuery = [this](bool& canClose) {
        if (canClose)
            CancelCapsLockHint();
    };
    OnClose = [](TCloseAction& action) { action = caHide; };
    EditPassword->installEventFilter(this);
    LabelForgetPassword->installEventFilter(this);

    QObject::connect(ComboBoxHost, &QComboBox::currentIndexChanged, this, &TFormLoginOrder::ComboBoxHostChange);
    QObject::connect(ComboBoxHost, &QComboBox::editTextChanged, this, &TFormLoginOrder::HostTyped);
    QObject::connect(ComboBoxAcctType, &QComboBox::currentIndexChanged, this, &TFormLoginOrder::ComboBoxAcctTypeChange);
    QObject::connect(EditPassword, &QLineEdit::textChanged, this, &TFormLoginOrder::PasswordChanged);
    // The start of the dialog.
    ownHost_ = std::make_unique<THostInfo>();
    openedPages_ = std::make_unique<TStringList>();
    if (brokerlink::Connecter)
        manager_ = brokerlink::Connecter();
    const HWND handle = Handle();
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(handle);
    if (pricelink::OpenUtilityStatus)
        pricelink::OpenUtilityStatus(handle);
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(handle);
    registered_ = true;
    driver_.OnCancel = [] {
        if (brokerlink::Disconnect)
            brokerlink::Disconnect();
    };
    std::error_code error;
    std::filesystem::create_directories(Folder(13), error);
    ReadSettings();
    LoadUserInfo();
    if (keyDownShow_)
        PanelTransfer->hide();
    if (logoutWhenIdle_ > 0 && deskapi::OpenIdleNotice)
        deskapi::OpenIdleNotice(
            this, logoutWhenIdle_ * 60,
            [](std::int32_t, void* data) { static_cast<TFormLoginOrder*>(data)->IdleNotice(); }, this);
    if (tonguebox::OpenTongueBoxEx)
        tongueOpen_ = tonguebox::OpenTongueBoxEx(
            this, [](void* data) { static_cast<TFormLoginOrder*>(data)->ApplyLanguage(); }, this);
    ApplyLanguage();
    if (showFirstAcctCertError_ && brokerlink::NotifyFirstAccountCertError)
        brokerlink::NotifyFirstAccountCertError();
    FillFromSettings();
    ArrangePanels();
    const TRect area = Screen->MonitorFromWindow(this).WorkareaRect;
    if (area.Width() > 0)
        move(area.Left + (area.Width() - width()) / 2, area.Top + (area.Height() - height()) / 2);
}

TFormLoginOrder::~TFormLoginOrder()
{
    KillTimer(Handle(), StatusTimerId);
    KillTimer(Handle(), IdleTimerId);
    if (logoutWhenIdle_ > 0 && deskapi::CloseIdleNotice)
        deskapi::CloseIdleNotice(this);
    if (certNotice_)
        certNotice_->Free();
    if (requestData_)
        requestData_->Free();
    if (registered_) {
        const HWND handle = Handle();
        if (brokerlink::CloseOrderReport)
            brokerlink::CloseOrderReport(handle);
        if (pricelink::CloseUtilityStatus)
            pricelink::CloseUtilityStatus(handle);
        if (pricelink::CloseAcctInfo)
            pricelink::CloseAcctInfo(handle);
    }
    if (tongueOpen_ && tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    // The connect thread ends here, before the dialog's fields go (the driver's destructor).
    std::memset(&userInfo_, 0, sizeof userInfo_);
    Wipe(&reconnectRecord_, sizeof reconnectRecord_);
}

std::string TFormLoginOrder::Folder(int number) const
{
    return plat::AppFolder(number);
}

std::string TFormLoginOrder::Text(int number, const char* fallback) const
{
    return logindialog::LanguageText(number, fallback);
}

std::string TFormLoginOrder::Title() const
{
    return Application ? Application->Title() : std::string();
}

bool TFormLoginOrder::OrderOnLine() const
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

int TFormLoginOrder::Box(const std::string& text, const std::string& caption, UINT flags, bool owned)
{
    // While the dialog is on the screen its boxes are its own, so that they stand in front of
    // it and it takes no input behind them.
    const HWND owner = owned || isVisible() ? Handle() : HWND(0);
    return MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}

// ---- settings and saved choices ----

void TFormLoginOrder::ReadSettings()
{
    TMemIniFile ini(Folder(13) + "TradeGate_System.ini");
    loginType_ = ini.ReadInteger("Property", "LoginType", -1);
    logoutWhenIdle_ = ini.ReadInteger("Property", "LogoutWhenIdle", 0);
    autoIdleLogout_ = ini.ReadInteger("Property", "AutoIdleLogout", 0);
    showHost_ = ini.ReadBool("Property", "ShowHost", false);
    randomHost_ = ini.ReadBool("Property", "RandomHost", false);
    logoutWarn_ = ini.ReadInteger("Property", "LogoutWarn", 0);
    alwaysBranch_ = ini.ReadInteger("Property", "AlwaysBranch", 0) != 0;
    const std::string stored = ini.ReadString("Property", "Password", "");
    rememberedPassword_ = plat::UnprotectStoredSecret(stored);
    keyDownShow_ = ini.ReadBool("Property", "KeyDownShow", false);
    showRequestData_ = ini.ReadBool("Property", "ShowRequestData", true);
    showFirstAcctCertError_ = ini.ReadBool("Property", "ShowFirstAcctCertError", false);
    forgetPasswordUrl_ = ini.ReadString("ForgetPassword", "URL", "");
    certificateCenterUrl_ = ini.ReadString("CertificateCenter", "URL", "");
    const TMemIniFile config(Folder(13) + "TradeGate_Config.ini");
    promptUpdate_ = config.ReadBool("Property", "PromptUpdate", showRequestData_);
    LabelForgetPassword->setVisible(!forgetPasswordUrl_.empty());
    // A password written there in the clear (an older version) is protected at once.
    if (!stored.empty() && stored.rfind("ENC1:", 0) != 0 && !rememberedPassword_.empty())
        SaveRememberedPassword();
}

void TFormLoginOrder::SaveRememberedPassword()
{
    try {
        TMemIniFile ini(Folder(13) + "TradeGate_System.ini");
        ini.WriteString("Property", "Password", plat::ProtectStoredSecret(rememberedPassword_));
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The remembered password stays in memory; the next click writes it again.
    }
}

void TFormLoginOrder::LoadUserInfo()
{
    const std::string path = Folder(13) + "TradeGate_UserInfo.dat";
    orderuserinfo::TLoadResult loaded = orderuserinfo::Load(path);
    userInfo_ = loaded.Record;
    if (loaded.ClearPassword)
        orderuserinfo::Save(path, userInfo_);
    explicit_bzero(&loaded.Record, sizeof loaded.Record);
}

void TFormLoginOrder::SaveUserInfo()
{
    orderuserinfo::Save(Folder(13) + "TradeGate_UserInfo.dat", userInfo_);
}

// ---- lists ----

THostInfo* TFormLoginOrder::ChosenHost() const
{
    const int index = ComboBoxHost->currentIndex();
    if (index < 0 || ComboBoxHost->currentText() != ComboBoxHost->itemText(index))
        return nullptr;
    return static_cast<THostInfo*>(ComboBoxHost->itemData(index).value<void*>());
}

int TFormLoginOrder::ChosenType() const
{
    const int index = ComboBoxAcctType->currentIndex();
    return index < 0 ? -1 : ComboBoxAcctType->itemData(index).toInt();
}

std::string TFormLoginOrder::BranchText() const
{
    const int index = ComboBoxCompany->currentIndex();
    if (index >= 0 && ComboBoxCompany->currentText() == ComboBoxCompany->itemText(index))
        return S(ComboBoxCompany->itemData(index).toString());
    return S(ComboBoxCompany->currentText());
}

void TFormLoginOrder::FillFromSettings()
{
    for (QComboBox* box : {ComboBoxHost, ComboBoxPort, ComboBoxAcctType, ComboBoxCompany})
        box->clear();
    for (QLineEdit* edit : {EditUsername, static_cast<QLineEdit*>(EditPassword), EditProxyHost, EditProxyPort,
                            EditProxyUsername, EditProxyPassword})
        edit->clear();
    PanelHost->setVisible(showHost_);
    if (!manager_)
        return;
    manager_->AutoMode = true;
    if (randomHost_) {
        const std::uint32_t seed = HostOrderSeed();
        const ordergate::THostOrder hosts = ordergate::RandomHostOrder(manager_->Hosts.size(), seed);
        Reorder(manager_->Hosts, hosts.Order);
        Reorder(manager_->OtherHosts, ordergate::RandomHostOrder(manager_->OtherHosts.size(), seed + 1).Order);
        std::string trace = Format("<TradeGate.dll><RandomNum=%d>", hosts.Number);
        for (const auto& entry : manager_->Hosts)
            trace += entry->Name + " & ";
        OutputDebugString(trace.c_str());
    }
    int selected = -1;
    for (int i = 0; i < manager_->GetHostCount(0); ++i) {
        THostInfo* entry = manager_->GetHost(0, i);
        ComboBoxHost->addItem(Q(entry->Name), QVariant::fromValue<void*>(entry));
        if (!randomHost_ && entry->Host == records::FieldView(userInfo_.Host))
            selected = i;
    }
    if (selected < 0 && ComboBoxHost->count() > 0)
        selected = 0;
    {
        const QSignalBlocker block(ComboBoxHost);
        ComboBoxHost->setCurrentIndex(selected);
    }
    ComboBoxHostChange();
    const int port = ComboBoxPort->findText(QString::number(userInfo_.Port));
    if (port > 0)
        ComboBoxPort->setCurrentIndex(port);
    {
        const QSignalBlocker block(ComboBoxAcctType);
        int type = -1;
        for (int index : ordergate::OfferedTypes(loginType_)) {
            const ordergate::TAccountTypeEntry& entry = ordergate::AccountTypeTable()[index];
            ComboBoxAcctType->addItem(Q(entry.Name), index);
            if (type < 0 && entry.Letter == userInfo_.AcctType)
                type = ComboBoxAcctType->count() - 1;
        }
        ComboBoxAcctType->setCurrentIndex(type >= 0 ? type : (ComboBoxAcctType->count() ? 0 : -1));
    }
    ComboBoxAcctTypeChange();
    CheckBoxProxy->setChecked(userInfo_.UseProxy != 0);
    const std::string user = plat::Cp950ToUtf8(records::FieldView(userInfo_.UserName));
    LabelDispName->setText(Q(plat::Cp950ToUtf8(records::FieldView(userInfo_.DispName))));
    LabelDispName->setToolTip(Q(user));
    EditUsername->setText(Q(user));
    EditPassword->setText(Q(std::string(records::FieldView(userInfo_.Password))));
    EditProxyHost->setText(Q(manager_->Proxy.Host));
    EditProxyPort->setText(QString::number(manager_->Proxy.Port));
    EditProxyUsername->setText(Q(manager_->Proxy.UserName));
    EditProxyPassword->setText(Q(manager_->Proxy.Password));
    ApplyDisplayName();
}

void TFormLoginOrder::ApplyDisplayName()
{
    const std::string display = S(LabelDispName->text());
    const bool userShown =
        display.empty() || ordergate::UpperCase(display) == ordergate::UpperCase(S(LabelDispName->toolTip()));
    EditUsername->setVisible(userShown);
    LabelDispName->setVisible(!userShown);
    Label3->setText(userShown && !Label3->toolTip().isEmpty() ? Label3->toolTip() : Q(accountCaption_));
    if (!userShown && PanelCompany->isVisible()) {
        PanelCompany->hide();
        ArrangePanels();
    }
}

void TFormLoginOrder::ComboBoxHostChange()
{
    ComboBoxPort->clear();
    THostInfo* entry = ChosenHost();
    if (entry) {
        for (const std::string& port : ordergate::PortsOf(entry->Ports, entry->Port))
            ComboBoxPort->addItem(Q(port));
        if (ComboBoxPort->count() > 0)
            ComboBoxPort->setCurrentIndex(0);
        ComboBoxCompany->clear();
        if (brokerlink::CompanyChanged)
            brokerlink::CompanyChanged(entry->Comp.c_str());
        const bool listed =
            brokerlink::ListBranchTable &&
            brokerlink::ListBranchTable(
                [](void* item, void* data) {
                    auto* record = static_cast<records::BranchRecord*>(item);
                    if (!record)
                        return;
                    const TOrderBranch branch(record);
                    const std::string code = plat::Cp950ToUtf8(branch.GetBranchCode().bytes);
                    const std::string name = plat::Cp950ToUtf8(branch.GetBranchName().bytes);
                    auto* box = static_cast<QComboBox*>(data);
                    box->addItem(Q(code + " " + name), Q(code));
                    box->setItemData(box->count() - 1, QString(QChar(branch.GetAccountType())), Qt::UserRole + 1);
                },
                ComboBoxCompany);
        if (listed)
            ComboBoxAcctTypeChange();
        return;
    }
    if (PanelPort->isHidden() && logingate::IsHostTextComplete(S(ComboBoxHost->currentText()))) {
        PanelPort->show();
        ArrangePanels();
    }
}

void TFormLoginOrder::ComboBoxAcctTypeChange()
{
    const int type = ChosenType();
    if (type < 0)
        return;
    const ordergate::TAccountTypeEntry& entry = ordergate::AccountTypeTable()[type];
    if (entry.Letter == ' ') {
        ComboBoxCompany->setEnabled(alwaysBranch_);
        if (alwaysBranch_ && ComboBoxCompany->count() > 0)
            ComboBoxCompany->setCurrentIndex(0);
    } else {
        ComboBoxCompany->setEnabled(true);
        const std::string saved(records::FieldView(userInfo_.Branch));
        int first = -1;
        int match = -1;
        for (int i = 0; i < ComboBoxCompany->count(); ++i) {
            if (ComboBoxCompany->itemData(i, Qt::UserRole + 1).toString() != QString(QChar(entry.Letter)))
                continue;
            if (first < 0)
                first = i;
            if (match < 0 && S(ComboBoxCompany->itemData(i).toString()) == plat::Cp950ToUtf8(saved))
                match = i;
        }
        if (match >= 0 || first >= 0)
            ComboBoxCompany->setCurrentIndex(match >= 0 ? match : first);
    }
    Label3->setText(Q(entry.Name));
    Label3->setToolTip(Q(entry.Name));
}

// ---- language and layout ----

void TFormLoginOrder::ApplyLanguage()
{
    logindialog::ApplyLanguageFont(this);
    std::vector<std::string> names;
    static const char* const fallback[] = {"身分證登入", "證券帳號", "期貨帳號",
                                           "證期帳號",   "國外帳號", "身分證登入(二)"};
    for (int i = 0; i < ordergate::AccountTypeCount; ++i)
        names.push_back(Text(ordergate::AccountTypeTexts[i], fallback[i]));
    ordergate::SetAccountTypeNames(names);
    for (int i = 0; i < ComboBoxAcctType->count(); ++i)
        ComboBoxAcctType->setItemText(i, Q(ordergate::AccountTypeTable()[ComboBoxAcctType->itemData(i).toInt()].Name));
    auto set = [this](const char* name, int number, const char* text) {
        if (auto* label = findChild<QLabel*>(name))
            label->setText(Q(Text(number, text)));
    };
    set("Label1", 32644, "主機");
    set("Label3", 32495, "下單帳號");
    set("Label4", 3623, "下單密碼");
    set("Label2", 33463, "連接埠");
    set("Label10", 3514, "帳號類別");
    set("Label11", 3127, "分公司別");
    set("Label9", 33889, "請視需要輸入使用者名稱及密碼");
    SBtnTransfer->setText(Q(Text(3555, "設定")));
    CheckBoxProxy->setText(Q(Text(32977, "使用 Proxy 連接網路")));
    if (auto* group = findChild<QGroupBox*>("GroupBoxProxy"))
        group->setTitle(Q(Text(32977, "使用 Proxy 連接網路")));
    BitBtnLogin->setText(Q(BitBtnLogin->property("tag").toInt() ? Text(3341, "取消") : Text(3617, "登入")));
    BitBtnDisconnect->setText(Q(Text(32585, "中斷連線")));
    StatusBarConnect->setText(Q(Text(34963, "連線狀態")));
    StatusBarConnect->setToolTip(QString());
    accountCaption_ = S(Label3->text());
    if (const int type = ChosenType(); type >= 0 && EditUsername->isVisible())
        Label3->setText(Q(ordergate::AccountTypeTable()[type].Name));
    const bool fromOrderServer = brokerlink::LoadSymbolFromOrderServer && brokerlink::LoadSymbolFromOrderServer();
    // Never an empty title: the window manager would show the program's file name instead.
    SetCaption(fromOrderServer ? Text(3082, "下單登入")
                               : ordergate::FillChecked("%s (v%s)", Text(3082, "下單登入"), kVersionText));
}

void TFormLoginOrder::ArrangePanels()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    int height = BevelTopSpacer->height() + PanelAccount->height();
    for (QWidget* panel : {PanelProxy, PanelTransfer, PanelAccount, PanelCompany, PanelPort, PanelHost}) {
        column->removeWidget(panel);
        column->insertWidget(1, panel);
        if (panel != PanelAccount && !panel->isHidden())
            height += panel->height();
    }
    height += PanelLogin->height() + StatusBarConnect->height();
    setFixedHeight(height);
    logindialog::KeepInWorkArea(this);
}

void TFormLoginOrder::LayOutPanels()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    auto labelled = [](QWidget* panel, QLabel* label, QWidget* field) {
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 2, 0, 2);
        label->setFixedWidth(70);
        row->addWidget(label);
        row->addWidget(field, 1);
    };
    labelled(PanelHost, Label1, ComboBoxHost);
    labelled(PanelPort, Label2, ComboBoxPort);
    {
        LimitToField(ComboBoxCompany->lineEdit());
        auto* grid = new QGridLayout(PanelCompany);
        grid->setContentsMargins(0, 2, 0, 2);
        Label10->setFixedWidth(70);
        grid->addWidget(Label10, 0, 0);
        grid->addWidget(ComboBoxAcctType, 0, 1);
        grid->addWidget(Label11, 1, 0);
        grid->addWidget(ComboBoxCompany, 1, 1);
    }
    {
        LimitToField(EditUsername);
        auto* grid = new QGridLayout(PanelAccount);
        grid->setContentsMargins(0, 2, 0, 2);
        Label3->setFixedWidth(70);
        // The display name stands where the user name is typed; one of both is shown.
        grid->addWidget(Label3, 0, 0);
        grid->addWidget(LabelDispName, 0, 1);
        grid->addWidget(EditUsername, 0, 1);
        grid->addWidget(Label4, 1, 0);
        grid->addWidget(EditPassword, 1, 1);
    }
    {
        auto* row = new QHBoxLayout(PanelTransfer);
        row->setContentsMargins(0, 4, 0, 4);
        SBtnTransfer->setFocusPolicy(Qt::NoFocus);
        row->addWidget(CheckBoxProxy, 1);
        row->addWidget(SBtnTransfer);
    }
    {
        auto* outer = new QVBoxLayout(PanelProxy);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(GroupBoxProxy);
        auto* grid = new QGridLayout(GroupBoxProxy);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(1);
        grid->addWidget(LabelProxyHost, 0, 0);
        grid->addWidget(EditProxyHost, 0, 1);
        grid->addWidget(LabelProxyPort, 0, 2);
        grid->addWidget(EditProxyPort, 0, 3);
        grid->addWidget(Label9, 1, 0, 1, 4);
        grid->addWidget(LabelProxyUsername, 2, 0);
        grid->addWidget(EditProxyUsername, 2, 1);
        grid->addWidget(LabelProxyPassword, 2, 2);
        grid->addWidget(EditProxyPassword, 2, 3);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(3, 2);
    }
    logindialog::LayOutLoginRow(PanelLogin, LabelForgetPassword, BitBtnDisconnect, BitBtnLogin);
    StatusBarConnect->setFrameShape(QFrame::StyledPanel);
    // Each panel keeps the table's height: ArrangePanels sums the shown ones.
    for (QWidget* w : std::initializer_list<QWidget*>{BevelTopSpacer, PanelHost, PanelPort, PanelCompany, PanelAccount,
                                                      PanelTransfer, PanelProxy, PanelLogin, StatusBarConnect}) {
        w->setFixedHeight(w->height());
        column->addWidget(w);
    }
    PanelPort->hide();
    PanelProxy->hide();
    LabelDispName->hide();
    setFixedWidth(304);
}

void TFormLoginOrder::BitBtnLoginClick()
{
    if (BitBtnLogin->property("tag").toInt() != 0)
        DisconnectOrder();
    else
        StartLogin();
    if (!rememberedPassword_.empty()) {
        rememberedPassword_ = S(EditPassword->text());
        SaveRememberedPassword();
    }
}

void TFormLoginOrder::BitBtnDisconnectClick()
{
    DisconnectOrder();
    FocusFirstEmpty();
}

void TFormLoginOrder::SBtnTransferClick()
{
    PanelProxy->setVisible(PanelProxy->isHidden());
    ArrangePanels();
}

void TFormLoginOrder::HostTyped()
{
    if (!ChosenHost())
        ComboBoxHostChange();
}

void TFormLoginOrder::PasswordChanged()
{
    if (EditPassword->hasFocus())
        CapsLockHint();
}

// ---- keyboard, focus and hints ----

void TFormLoginOrder::ShortCut(WORD key, TShiftState, bool& handled)
{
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
        focusPreviousChild();
        break;
    case VK_RIGHT:
        focusNextChild();
        break;
    case VK_F7:
        PanelHost->setVisible(PanelHost->isHidden());
        ArrangePanels();
        break;
    case VK_F8:
        PanelPort->setVisible(PanelPort->isHidden());
        ArrangePanels();
        break;
    case VK_F9:
        PanelCompany->setVisible(PanelCompany->isHidden());
        ArrangePanels();
        break;
    default:
        handled = false;
        break;
    }
}

void TFormLoginOrder::FocusFirstEmpty()
{
    if (!isVisible())
        return;
    if (EditUsername->isVisible() && EditUsername->text().isEmpty())
        EditUsername->setFocus();
    else if (EditPassword->text().isEmpty())
        EditPassword->setFocus();
    else
        BitBtnLogin->setFocus();
}

void TFormLoginOrder::CapsLockHint()
{
    capsLockHint_.Update(EditPassword, [this] { return Text(32527, "Caps Lock 已開啟"); });
}

void TFormLoginOrder::CancelCapsLockHint()
{
    capsLockHint_.Cancel(EditPassword);
}

bool TFormLoginOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (logindialog::FilterEvent(watched, event, capsLockHint_, EditPassword, LabelForgetPassword, forgetPasswordUrl_,
                                 [this] { return Text(32527, "Caps Lock 已開啟"); }))
        return true;
    return TForm::eventFilter(watched, event);
}

// ---- launch actions ----

void TFormLoginOrder::ExecuteFlag(int flag)
{
    switch (flag) {
    case 1:
        Logout();
        return;
    case 2:
        if (ConfirmLogout()) {
            Logout();
            ShowDialog();
        }
        return;
    case 3:
        ShowAndLogin();
        return;
    case 4:
        LoginWithQuoteAccount();
        return;
    case 101:
        ShowRequestData();
        return;
    default:
        ShowDialog();
        return;
    }
}

void TFormLoginOrder::ShowDialog()
{
    EditUsername->selectAll();
    EditPassword->setText(Q(rememberedPassword_));
    Show();
    raise();
    activateWindow();
}

void TFormLoginOrder::ShowAndLogin()
{
    Show();
    BitBtnLogin->click();
}

void TFormLoginOrder::Logout()
{
    DisconnectOrder();
}

bool TFormLoginOrder::ConfirmLogout()
{
    if (logoutWarn_ != 1)
        return true;
    return Box(Text(34300, "確定要登出下單主機嗎?"), Text(3083, "下單登出"), MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void TFormLoginOrder::ShowAndFocus(int mode)
{
    StatusBarConnect->clear();
    StatusBarConnect->setToolTip(QString());
    Show();
    raise();
    activateWindow();
    if (mode == 1) {
        EditUsername->setFocus();
        EditUsername->selectAll();
    } else if (mode == 2) {
        EditPassword->setFocus();
        EditPassword->selectAll();
    } else {
        FocusFirstEmpty();
    }
}

void TFormLoginOrder::LoginWithQuoteAccount()
{
    if (OrderOnLine() || !(pricelink::OnLine && pricelink::OnLine()) || !pricelink::QuoteAccountInfo)
        return;
    const auto* account = reinterpret_cast<const records::TQuoteAccountInfo*>(pricelink::QuoteAccountInfo());
    if (!account)
        return;
    EditUsername->show();
    if (account->Text16[0] == 'Y') {
        const std::string user = plat::Cp950ToUtf8(records::FieldView(account->Login.UserId));
        const std::string orderId = plat::Cp950ToUtf8(records::FieldView(account->UserName));
        ordergate::TSignOnAccount signOn;
        signOn.LoginId = orderId.empty() ? user : orderId;
        signOn.Company = plat::Cp950ToUtf8(records::FieldView(account->Login.Company));
        signOn.Branch = plat::Cp950ToUtf8(records::FieldView(account->Login.Branch));
        // PriceLink keeps the account with its password cleared: what it holds is used, and an
        // empty password is asked for when the log-in starts.
        const std::string password(records::FieldView(account->Login.Password));
        LabelDispName->setText(Q(user));
        LabelDispName->setToolTip(Q(signOn.LoginId));
        ApplyDisplayName();

        bool hostMissing = false;
        if (!(randomHost_ && ChosenHost())) {
            int found = -1;
            for (int i = 0; i < ComboBoxHost->count() && found < 0; ++i) {
                auto* entry = static_cast<THostInfo*>(ComboBoxHost->itemData(i).value<void*>());
                if (entry && entry->Comp == signOn.Company)
                    found = i;
            }
            if (found >= 0) {
                const QSignalBlocker block(ComboBoxHost);
                ComboBoxHost->setCurrentIndex(found);
            }
            if (found >= 0)
                ComboBoxHostChange();
            hostMissing = found < 0;
        }
        ordergate::TSignOnLists lists;
        for (int i = 0; i < ComboBoxAcctType->count(); ++i)
            lists.Types.push_back(ComboBoxAcctType->itemData(i).toInt());
        lists.AlwaysBranch = alwaysBranch_;
        for (int i = 0; i < ComboBoxCompany->count(); ++i)
            lists.BranchCodes.push_back(S(ComboBoxCompany->itemData(i).toString()));
        const ordergate::TSignOnPlan plan = ordergate::PlanSignOn(signOn, lists);
        if (plan.TypeItem >= 0) {
            const QSignalBlocker block(ComboBoxAcctType);
            ComboBoxAcctType->setCurrentIndex(plan.TypeItem);
        }
        if (plan.TypeItem >= 0)
            ComboBoxAcctTypeChange();
        if (plan.BranchItem >= 0)
            ComboBoxCompany->setCurrentIndex(plan.BranchItem);
        else if (!plan.BranchText.empty())
            ComboBoxCompany->setEditText(Q(plan.BranchText));
        EditUsername->setText(Q(ordergate::UpperCase(plan.LoginId)));
        EditPassword->setText(Q(password));
        if (!hostMissing && plan.Missing == ordergate::TSignOnMissing::None) {
            BitBtnLogin->click();
        } else {
            const int text = hostMissing ? 32441 : plan.Missing == ordergate::TSignOnMissing::Branch ? 32611 : 33367;
            const char* fallback = hostMissing                      ? "找不到此帳號公司的主機"
                : plan.Missing == ordergate::TSignOnMissing::Branch ? "找不到此帳號的分公司"
                                                                    : "沒有相符的帳號類別";
            Box(Text(text, fallback), Title() + Text(32197, " - 單一登入"), MB_OK);
            ShowDialog();
            EditPassword->setText(Q(password));
        }
    }
    ApplyDisplayName();
}

void TFormLoginOrder::ShowRequestData()
{
    if (!requestData_) {
        requestData_ = new TFormRequestOrderData(this);
        requestData_->SetAutoClose(promptUpdate_);
        requestData_->SetPromptUpdate(promptUpdate_);
    }
    requestData_->Show();
}

// ---- the log-in ----

void TFormLoginOrder::StartLogin()
{
    const std::string caption = Text(32458, "下單登入");
    if (!manager_) {
        Box(Text(32732, "沒有連線物件"), caption, MB_OK);
        return;
    }
    if (EditUsername->text().isEmpty()) {
        Box(Text(33897, "請輸入下單帳號"), caption, MB_OK);
        EditUsername->setFocus();
        EditUsername->selectAll();
        return;
    }
    if (EditPassword->text().isEmpty()) {
        Box(Text(33896, "請輸入下單密碼"), caption, MB_OK);
        EditPassword->setFocus();
        EditPassword->selectAll();
        return;
    }
    const int type = ChosenType();
    if (type < 0) {
        Box(Text(32727, "請選擇帳號類別"), caption, MB_OK);
        return;
    }
    ordergate::TOrderLoginInput input;
    input.Letter = ordergate::AccountTypeTable()[type].Letter;
    input.AlwaysBranch = alwaysBranch_;
    input.Branch = BranchText();
    input.UserId = S(EditUsername->text());
    input.Password = S(EditPassword->text());
    records::TOrderLoginRecord record{};
    const bool built = ordergate::BuildOrderLoginRecord(input, record);
    explicit_bzero(input.Password.data(), input.Password.size());
    if (!built) {
        // The edits keep every text within its field; a text that still does not fit is not cut.
        Box(Text(33897, "請輸入下單帳號"), caption, MB_OK);
        return;
    }
    std::memcpy(&loginRecord_, &record, sizeof record);
    Wipe(&record, sizeof record);

    request_ = TConnectDriver::TRequest{};
    request_.TypedPort = kDefaultPort;
    THostInfo* entry = ChosenHost();
    const std::string portText = S(ComboBoxPort->currentText());
    logingate::TConnectPanels panels;
    panels.Proxy = CheckBoxProxy->isChecked();
    panels.HostShown = PanelHost->isVisible();
    panels.PortShown = PanelPort->isVisible();
    panels.HostChosen = entry != nullptr;
    if (panels.Proxy) {
        std::string targetHost;
        std::uint16_t targetPort = 0;
        if (panels.HostShown && panels.PortShown) {
            const bool portChosen = ComboBoxPort->currentIndex() >= 0 &&
                ComboBoxPort->currentText() == ComboBoxPort->itemText(ComboBoxPort->currentIndex());
            if (entry && portChosen) {
                targetHost = entry->Host;
                targetPort = entry->Port;
            } else {
                targetHost = S(ComboBoxHost->currentText());
                targetPort = logingate::PortFromText(portText, kDefaultPort);
            }
        }
        if (EditProxyHost->text().isEmpty()) {
            Box(Text(33894, "請輸入 Proxy Host"), caption, MB_OK);
            ShowProxyPanel();
            EditProxyHost->setFocus();
            EditProxyHost->selectAll();
            return;
        }
        if (EditProxyPort->text().isEmpty()) {
            Box(Text(33895, "請輸入 Proxy Port"), caption, MB_OK);
            ShowProxyPanel();
            EditProxyPort->setFocus();
            EditProxyPort->selectAll();
            return;
        }
        manager_->Proxy.Enabled = true;
        manager_->Proxy.Host = S(EditProxyHost->text());
        manager_->Proxy.Port = logingate::PortFromText(S(EditProxyPort->text()), 80);
        manager_->Proxy.UserName = ordergate::UpperCase(S(EditProxyUsername->text()));
        manager_->Proxy.Password = S(EditProxyPassword->text());
        manager_->Proxy.TargetHost = targetHost;
        manager_->Proxy.TargetPort = targetPort;
    }
    const logingate::TConnectChoice choice = logingate::ChooseConnect(panels);
    request_.Kind = choice.Kind;
    if (choice.Kind == logingate::ckTyped) {
        request_.TypedHost = S(ComboBoxHost->currentText());
        request_.TypedPort = logingate::PortFromText(portText, kDefaultPort);
    } else if (choice.Kind == logingate::ckEntry) {
        THostInfo* chosen = entry;
        if (!chosen && ComboBoxHost->currentIndex() >= 0)
            chosen = static_cast<THostInfo*>(ComboBoxHost->itemData(ComboBoxHost->currentIndex()).value<void*>());
        if (choice.CopyWithPort && chosen) {
            ownHost_->Assign(*chosen);
            ownHost_->Ports = portText + ";";
            request_.Entry = ownHost_.get();
        } else {
            request_.Entry = chosen;
        }
    }
    // A host list that gave no server leaves nothing to connect to: the user learns why at once.
    if (request_.UsesHostList() && manager_->GetHostCount(0) == 0 && !manager_->HostListProblem().empty()) {
        Box(manager_->HostListProblem(), Text(32458, "下單登入"), MB_OK);
        return;
    }
    connectMode_ = int(choice.Kind);
    EnablePanels(false);
    if (!driver_.Start(manager_, request_, Handle()))
        EnablePanels(true);
}

void TFormLoginOrder::DisconnectOrder()
{
    ForgetReconnect();
    driver_.CountCancel();
    if (brokerlink::Disconnect)
        brokerlink::Disconnect();
}

void TFormLoginOrder::ShowProxyPanel()
{
    if (!PanelProxy->isHidden())
        return;
    PanelProxy->show();
    ArrangePanels();
}

void TFormLoginOrder::EnablePanels(bool enabled)
{
    for (QWidget* panel : {PanelHost, PanelPort, PanelCompany, PanelAccount, PanelTransfer, PanelProxy})
        panel->setEnabled(enabled);
    SetConnectState(enabled);
}

void TFormLoginOrder::SetConnectState(bool idle)
{
    const bool online = OrderOnLine();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBoxHost, ComboBoxPort, CheckBoxProxy, EditProxyHost, EditProxyPort})
        w->setEnabled(!online);
    if (auto* group = findChild<QGroupBox*>("GroupBoxProxy"))
        group->setEnabled(!online);
    statusStep_ = 0;
    if (idle)
        KillTimer(Handle(), StatusTimerId);
    else
        SetTimer(Handle(), StatusTimerId, 200);
    StatusBarConnect->clear();
    StatusBarConnect->setToolTip(QString());
    BitBtnLogin->setText(Q(idle ? Text(3617, "登入") : Text(3341, "取消")));
    BitBtnLogin->setProperty("tag", idle ? 0 : 1);
    BitBtnDisconnect->setEnabled(online);
}

void TFormLoginOrder::ConnectSucceeded()
{
    THostInfo* current = manager_ ? manager_->CurrentHost() : nullptr;
    WriteOrderSyncInfo(current);
    const QString user = EditUsername->text();
    if (user != LabelDispName->toolTip()) {
        LabelDispName->setText(user);
        LabelDispName->setToolTip(user);
    }
    loggingIn_ = true;
    std::memcpy(&reconnectRecord_, &loginRecord_, sizeof reconnectRecord_);
    if (brokerlink::LoginOrderServer)
        brokerlink::LoginOrderServer(&loginRecord_);
    userInfo_.UseProxy = CheckBoxProxy->isChecked() ? 1 : 0;
    std::memset(userInfo_.Host, 0, sizeof userInfo_.Host);
    records::PutField(userInfo_.Host, current ? current->Host : std::string());
    userInfo_.Port = current ? current->Port : kDefaultPort;
    if (current && manager_->ConnectedPort())
        userInfo_.Port = manager_->ConnectedPort();
    userInfo_.AcctType = loginRecord_.LoginKind;
    std::memset(userInfo_.Branch, 0, sizeof userInfo_.Branch);
    records::PutField(userInfo_.Branch, records::FieldView(loginRecord_.CompanyCode));
    std::memset(userInfo_.UserName, 0, sizeof userInfo_.UserName);
    records::PutField(userInfo_.UserName,
                      loginRecord_.LoginKind == ' ' ? records::FieldView(loginRecord_.IdentityNo)
                                                    : records::FieldView(loginRecord_.AccountNo));
    std::memset(userInfo_.Password, 0, sizeof userInfo_.Password);
    records::PutField(userInfo_.Password, records::FieldView(loginRecord_.Password));
    std::memset(userInfo_.DispName, 0, sizeof userInfo_.DispName);
    records::PutField(userInfo_.DispName, plat::Utf8ToCp950(ordergate::UpperCase(S(LabelDispName->text()))));
    SaveUserInfo();
    Wipe(&loginRecord_, sizeof loginRecord_);
    EnablePanels(true);
    StatusBarConnect->setText(QStringLiteral("Login : ") + user);
    StatusBarConnect->setToolTip(QString());
}

void TFormLoginOrder::ConnectFailed()
{
    Wipe(&loginRecord_, sizeof loginRecord_);
    const int code = manager_ ? manager_->LastError() : 0;
    const bool noHosts =
        request_.UsesHostList() && manager_ && manager_->GetHostCount(0) == 0 && !manager_->HostListProblem().empty();
    const std::string text = noHosts ? manager_->HostListProblem()
        : code != 0                  ? logingate::SystemErrorText(code)
                                     : Text(3563, "連線失敗");
    StatusBarConnect->setText(Q(text));
    StatusBarConnect->setToolTip(Q(text));
    if (reconnecting_) {
        // The server is not back yet: count down again, with the reason in the count-down.
        reconnecting_ = false;
        EnablePanels(true);
        OpenReconnectDialog(text);
        return;
    }
    if (code != 10053)
        Box(text, Text(32458, "下單登入"), MB_OK);
    EnablePanels(true);
    StatusBarConnect->setText(Q(text));
    StatusBarConnect->setToolTip(Q(text));
    Show();
}

void TFormLoginOrder::WriteOrderSyncInfo(THostInfo* entry)
{
    namespace fs = std::filesystem;
    const std::string path = Folder(255) + "OrderSyncInfo.ini";
    std::error_code error;
    if (!entry) {
        fs::remove(path, error);
        return;
    }
    // Written beside the file and moved over it, so a reader never sees half a file.
    fs::create_directories(fs::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    fs::remove(temporary, error);
    try {
        entry->WriteSection(temporary, "ConnectedHost");
        TMemIniFile ini(temporary);
        ini.WriteString("ConnectedHost", "UsedIP", manager_ ? manager_->ConnectedIP() : std::string());
        ini.WriteInteger("ConnectedHost", "UsedPort", manager_ ? manager_->ConnectedPort() : 0);
        ini.UpdateFile();
        fs::rename(temporary, path, error);
    } catch (const std::exception&) {
        fs::remove(temporary, error);
    }
}

// ---- notices ----

LRESULT TFormLoginOrder::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LINKCONNECTED:
        ConnectSucceeded();
        return 0;
    case WM_LINKCONNECTFAILED:
        ConnectFailed();
        return 0;
    case WM_ORDERNOTICE:
        OrderNotice(wParam, lParam);
        return 0;
    case WM_ORDERMESSAGE:
        ServerTextNotice(wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE:
        if (QuoteNoticeFormat(lParam) == 90)
            QuoteSessionNotice(lParam);
        return 0;
    case WM_TIMER:
        if (wParam == StatusTimerId) {
            if (statusStep_ == 0)
                StatusBarConnect->setText(Q(Text(33464, "連線中")));
            else
                StatusBarConnect->setText(StatusBarConnect->text() + QStringLiteral("."));
            StatusBarConnect->setToolTip(QString());
            statusStep_ = statusStep_ >= 6 ? 0 : statusStep_ + 1;
            return 0;
        }
        if (wParam == IdleTimerId) {
            IdleLogout();
            KillTimer(Handle(), IdleTimerId);
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}

void TFormLoginOrder::OrderNotice(WPARAM wParam, LPARAM lParam)
{
    const int category = NoticeCategory(wParam);
    const int function = NoticeFunction(wParam);
    switch (category) {
    case 2:
        if (function == 4 || function == 5 || function == 14 || function == 25 || function == 26)
            UpdateRequestData(wParam, lParam == -1);
        break;
    case 9:
        LoginResultNotice(function, lParam);
        break;
    case 1001:
        ConnectionNotice(function, lParam);
        break;
    default:
        break;
    }
}

void TFormLoginOrder::UpdateRequestData(WPARAM key, bool done)
{
    if (done && !requestData_)
        return;
    if (requestData_) {
        promptUpdate_ = requestData_->PromptUpdate();
    } else {
        requestData_ = new TFormRequestOrderData(this);
        requestData_->SetAutoClose(promptUpdate_);
        requestData_->SetPromptUpdate(promptUpdate_);
    }
    if (promptUpdate_) {
        requestData_->Show();
        requestData_->raise();
    } else {
        requestData_->Hide();
    }
    requestData_->UpdateItem(std::uint32_t(key), done);
}

void TFormLoginOrder::LoginResultNotice(int function, LPARAM lParam)
{
    switch (function) {
    case 1:
    case 4:
    case 16:
        loggedIn_ = true;
        reconnecting_ = false;
        Close();
        SetConnectState(true);
        break;
    case 2:
    case 3:
    case 5:
    case 9:
        ForgetReconnect();
        if (loggingIn_)
            ShowAndFocus(function == 2 ? 1 : function == 3 ? 2 : 0);
        break;
    case 13: {
        const TOrderAcct account(reinterpret_cast<records::AccountRecord*>(lParam));
        const std::int32_t code = account.GetCertResult();
        if (code < 0)
            break;
        const char* echo = brokerlink::OrderEchoMessage ? brokerlink::OrderEchoMessage(code) : nullptr;
        const std::string message = echo ? plat::Cp950ToUtf8(echo) : std::string();
        const std::string caption = Title() + " － 下單登入憑證檢查";
        RunCommand("LoginAgain");
        const std::string text = ordergate::FillChecked(
            "憑證驗證錯誤，已斷線登出。\r\n\r\n帳號：(%s)%s-%s %s\r\n訊息：%s",
            ordergate::AccountKindText(account.GetAccountType()), plat::Cp950ToUtf8(account.GetBranchCode().bytes),
            plat::Cp950ToUtf8(account.GetAccountNo().bytes), plat::Cp950ToUtf8(account.GetHolderName().bytes), message);
        Box(text, caption, MB_OK, false);
        if (!certificateCenterUrl_.empty())
            OpenPage(certificateCenterUrl_);
        break;
    }
    case 103: {
        const TOrderAcct account(reinterpret_cast<records::AccountRecord*>(lParam));
        const std::int32_t code = account.GetCertResult();
        const char* echo = brokerlink::OrderEchoMessage ? brokerlink::OrderEchoMessage(code) : nullptr;
        const std::string message = echo ? plat::Cp950ToUtf8(echo) : std::string();
        RunCommand("LoginAgain");
        if (!certNotice_) {
            certNotice_ = new TFormCertErrorNotify(this, certificateCenterUrl_);
            certNotice_->FOnCommand = [this](const std::string& command) { RunCommand(command); };
        }
        certNotice_->ShowNotice(message);
        break;
    }
    default:
        break;
    }
    loggingIn_ = false;
}

void TFormLoginOrder::ConnectionNotice(int function, LPARAM lParam)
{
    if (function == 1) {
        if (lParam == 1)
            ShowAndLogin();
        return;
    }
    if (function != 2)
        return;
    logingate::CloseOwnedDialogs(Handle());
    const std::string caption = Title() + " － " + Text(32465, "下單連線");
    const int code = int(std::int32_t(lParam));
    if (code == 0) {
        openedPages_->Clear();
        OutputDebugString(ordergate::FillChecked("<TradeGate><%s><The Server Closed Socket><%s>",
                                                 FormatDateTime("yyyy/mm/dd ampm hh:nn:ss", Now()), caption)
                              .c_str());
    }
    if (!ordergate::ReconnectsAfter(code))
        ForgetReconnect();
    if (loggedIn_) {
        // A link the server had accepted comes back by itself: the reason stands in the
        // count-down, which keeps clear of the quote link's windows.
        OpenReconnectDialog(ordergate::LinkLostText(code));
    } else if (code != -1 && code != -3) {
        Box(ordergate::LinkLostText(code), caption, MB_OK, false);
    }
    EnablePanels(true);
    if (code == -3)
        ShowDialog();
}

void TFormLoginOrder::OpenReconnectDialog(const std::string& cause)
{
    const std::string caption = Title() + " － " + Text(32465, "下單連線");
    if (!reconnDialog_ || reconnDialog_->Done())
        reconnDialog_ = new TFormReconnDialog(
            this, [this](int number, const char* fallback) { return Text(number, fallback); }, [this] { Reconnect(); },
            [this] { return OrderOnLine(); }, std::random_device{}(), TFormReconnDialog::rpAboveCentre,
            "TradeGate.dll");
    reconnDialog_->SetCause(caption, cause);
}

void TFormLoginOrder::Reconnect()
{
    OutputDebugString("<TradeGate.dll><Reconnect() been called!>");
    if (!loggedIn_ || !manager_ || OrderOnLine() || driver_.Attempting())
        return;
    std::memcpy(&loginRecord_, &reconnectRecord_, sizeof loginRecord_);
    reconnecting_ = true;
    EnablePanels(false);
    if (!driver_.Start(manager_, request_, Handle())) {
        reconnecting_ = false;
        Wipe(&loginRecord_, sizeof loginRecord_);
        EnablePanels(true);
    }
}

void TFormLoginOrder::ForgetReconnect()
{
    loggedIn_ = false;
    reconnecting_ = false;
    Wipe(&reconnectRecord_, sizeof reconnectRecord_);
    if (reconnDialog_)
        reconnDialog_->Close();
}

void TFormLoginOrder::ServerTextNotice(WPARAM wParam, LPARAM lParam)
{
    const char* echo = brokerlink::OrderEchoMessage ? brokerlink::OrderEchoMessage(std::int32_t(lParam)) : nullptr;
    if (!echo || !*echo)
        return;
    const std::string text = plat::Cp950ToUtf8(echo);
    const int category = NoticeCategory(wParam);
    const int function = NoticeFunction(wParam);
    if (category == 1 && function == 1) {
        activateWindow();
        Box(text, Title() + Text(32192, " - 公告"), MB_OK | MB_ICONINFORMATION, false);
    } else if (category == 8 && function == 1) {
        Box(text, Title() + Text(32193, " - 訊息"), MB_OK | MB_ICONINFORMATION);
    } else if (category == 8 && function == 2) {
        const std::string key = ordergate::PageKey(Date(), text);
        if (openedPages_->IndexOf(key) < 0) {
            openedPages_->Add(key);
            OpenPage(text);
        }
    } else if (category == 8 && function == 7) {
        TFormServerMessage::ShowServerMessage(text);
    } else if (category == 9) {
        if ((function >= 2 && function <= 5) || function == 9 || function == 16) {
            activateWindow();
            Box(text, Title() + Text(32195, " - 登入訊息"), MB_OK | MB_ICONINFORMATION, false);
            if (loggingIn_)
                ShowAndFocus(function == 2 ? 1 : function == 3 ? 2 : 0);
        }
        loggingIn_ = false;
    }
}

void TFormLoginOrder::OpenPage(const std::string& address)
{
    // An address from the server or a setting opens in the browser only when it is a web address:
    // never a file, a program or another scheme.
    if (!ordergate::IsWebAddress(address)) {
        OutputDebugString(("<TradeGate.dll><Refused address><" + address + ">").c_str());
        return;
    }
    plat::OpenUrl(address);
}

void TFormLoginOrder::QuoteSessionNotice(LPARAM lParam)
{
    static bool questionOpen = false;
    const int subtype = QuoteNoticeSubtype(lParam);
    if (subtype == 1) {
        logingate::CloseOwnedDialogs(Handle());
        return;
    }
    if (subtype != 2 || questionOpen || !manager_ || !manager_->Connected())
        return;
    questionOpen = true;
    const int answer = Box(Text(33187, "報價連線已中斷，是否一併中斷下單連線?"), Title() + Text(32196, " - 報價斷線"),
                           MB_YESNO | MB_ICONQUESTION);
    questionOpen = false;
    if (answer == IDYES)
        DisconnectOrder();
}

// ---- idle log-out and commands ----

void TFormLoginOrder::IdleNotice()
{
    if (idleOpen_ || !OrderOnLine())
        return;
    idleOpen_ = true;
    if (deskapi::ShrinkApplication)
        deskapi::ShrinkApplication(0);
    try {
        if (autoIdleLogout_ > 0) {
            SetTimer(Handle(), IdleTimerId, UINT(autoIdleLogout_) * 1000u);
            const std::string text =
                ordergate::FillChecked(Text(20297, "您已閒置 %d 分鐘，系統將於 %d 秒後自動登出，是否繼續使用?"),
                                       logoutWhenIdle_, autoIdleLogout_);
            if (Box(text, Title(), MB_YESNO | MB_ICONQUESTION) == IDYES)
                KillTimer(Handle(), IdleTimerId);
        } else {
            const std::string text =
                ordergate::FillChecked(Text(20296, "您已閒置 %d 分鐘，是否繼續使用?"), logoutWhenIdle_);
            if (Box(text, Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
                IdleLogout();
        }
    } catch (...) {
        if (deskapi::RestoreApplication)
            deskapi::RestoreApplication(0);
        idleOpen_ = false;
        throw;
    }
    if (deskapi::RestoreApplication)
        deskapi::RestoreApplication(0);
    idleOpen_ = false;
}

void TFormLoginOrder::IdleLogout()
{
    if (OrderOnLine() && brokerlink::Disconnect)
        brokerlink::Disconnect();
}

void TFormLoginOrder::RunCommand(const std::string& command)
{
    if (command == "LoginAgain") {
        Logout();
        TStringList lines;
        lines.Add("CL_FILE=CustomLib\\PriceGate.dll");
        lines.Add("Flag=2");
        if (deskapi::LibraryExecute)
            deskapi::LibraryExecute(this, &lines);
    } else if (command == "CloseApp") {
        Logout();
        TStringList lines;
        lines.Add("NoConfirm=1");
        if (deskapi::FunctionExecute)
            deskapi::FunctionExecute(this, 2, &lines);
    }
}
