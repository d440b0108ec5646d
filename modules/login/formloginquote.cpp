#include "modules/login/formloginquote.h"

#include "common/connectmanager.h"
#include "common/contracts/quotenotices.h"
#include "common/quoteinterface.h"
#include "common/moduleframe.h"
#include "common/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "common/tongueboxinterface.h"
#include "modules/login/loginrules.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QTimer>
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

namespace {

constexpr UINT_PTR ReconnectTimerId = 1;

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
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path path(relative);
    if (relative.empty() || path.is_absolute() || path.has_root_name())
        return {};
    for (const auto& part : path)
        if (part == "..")
            return {};
    return plat::AppRoot() + relative;
}

QWidget* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

TFormLoginQuote::TFormLoginQuote(TComponent* owner) : TForm(owner)
{
    SetName("FormLoginQuote");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 4);
    column->setSpacing(4);

    auto labelled = [this](QWidget* panel, const char* labelName, QWidget* field) {
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(panel);
        label->setObjectName(labelName);
        label->setMinimumWidth(70);
        row->addWidget(label);
        row->addWidget(field, 1);
        return label;
    };

    PanelHost = Panel(this, "PanelHost");
    ComboBoxHost = new QComboBox(PanelHost);
    ComboBoxHost->setObjectName("ComboBoxHost");
    ComboBoxHost->setEditable(true);
    labelled(PanelHost, "LabelHost", ComboBoxHost);
    PanelPort = Panel(this, "PanelPort");
    ComboBoxPort = new QComboBox(PanelPort);
    ComboBoxPort->setObjectName("ComboBoxPort");
    ComboBoxPort->setEditable(true);
    labelled(PanelPort, "LabelPort", ComboBoxPort);
    PanelCompany = Panel(this, "PanelCompany");
    {
        auto* grid = new QGridLayout(PanelCompany);
        grid->setContentsMargins(0, 0, 0, 0);
        ComboBoxAPID = new QComboBox(PanelCompany);
        ComboBoxAPID->setObjectName("ComboBoxAPID");
        ComboBoxCompany = new QComboBox(PanelCompany);
        ComboBoxCompany->setObjectName("ComboBoxCompany");
        ComboBoxCompany->setEditable(true);
        auto* software = new QLabel(PanelCompany);
        software->setObjectName("LabelSoftware");
        auto* company = new QLabel(PanelCompany);
        company->setObjectName("LabelCompany");
        grid->addWidget(software, 0, 0);
        grid->addWidget(ComboBoxAPID, 0, 1);
        grid->addWidget(company, 1, 0);
        grid->addWidget(ComboBoxCompany, 1, 1);
    }
    PanelBranch = Panel(this, "PanelBranch");
    ComboBoxBranch = new QComboBox(PanelBranch);
    ComboBoxBranch->setObjectName("ComboBoxBranch");
    ComboBoxBranch->setEditable(true);
    labelled(PanelBranch, "LabelBranch", ComboBoxBranch);
    PanelAccount = Panel(this, "PanelAccount");
    {
        auto* grid = new QGridLayout(PanelAccount);
        grid->setContentsMargins(0, 0, 0, 0);
        EditUsername = new QLineEdit(PanelAccount);
        EditUsername->setObjectName("EditUsername");
        EditUsername->setMaxLength(95);
        EditPassword = new QLineEdit(PanelAccount);
        EditPassword->setObjectName("EditPassword");
        EditPassword->setEchoMode(QLineEdit::Password);
        EditPassword->setMaxLength(23);
        auto* user = new QLabel(PanelAccount);
        user->setObjectName("LabelUsername");
        auto* password = new QLabel(PanelAccount);
        password->setObjectName("LabelPassword");
        grid->addWidget(user, 0, 0);
        grid->addWidget(EditUsername, 0, 1);
        grid->addWidget(password, 1, 0);
        grid->addWidget(EditPassword, 1, 1);
    }
    PanelSaveConfig = Panel(this, "PanelSaveConfig");
    {
        auto* row = new QHBoxLayout(PanelSaveConfig);
        row->setContentsMargins(0, 0, 0, 0);
        CheckBoxSavePassword = new QCheckBox(PanelSaveConfig);
        CheckBoxSavePassword->setObjectName("CheckBoxSavePassword");
        CheckBoxSaveUsername = new QCheckBox(PanelSaveConfig);
        CheckBoxSaveUsername->setObjectName("CheckBoxSaveUsername");
        row->addWidget(CheckBoxSavePassword);
        row->addWidget(CheckBoxSaveUsername);
    }
    PanelTransfer = Panel(this, "PanelTransfer");
    {
        auto* row = new QHBoxLayout(PanelTransfer);
        row->setContentsMargins(0, 0, 0, 0);
        CheckBoxProxy = new QCheckBox(PanelTransfer);
        CheckBoxProxy->setObjectName("CheckBoxProxy");
        row->addWidget(CheckBoxProxy);
    }
    PanelProxy = Panel(this, "PanelProxy");
    {
        auto* grid = new QGridLayout(PanelProxy);
        grid->setContentsMargins(0, 0, 0, 0);
        EditProxyHost = new QLineEdit(PanelProxy);
        EditProxyHost->setObjectName("EditProxyHost");
        EditProxyPort = new QLineEdit(QStringLiteral("80"), PanelProxy);
        EditProxyPort->setObjectName("EditProxyPort");
        EditProxyUsername = new QLineEdit(PanelProxy);
        EditProxyUsername->setObjectName("EditProxyUsername");
        EditProxyPassword = new QLineEdit(PanelProxy);
        EditProxyPassword->setObjectName("EditProxyPassword");
        EditProxyPassword->setEchoMode(QLineEdit::Password); // never shown in the clear
        int row = 0;
        for (QLineEdit* edit : {EditProxyHost, EditProxyPort, EditProxyUsername, EditProxyPassword}) {
            auto* label = new QLabel(PanelProxy);
            label->setObjectName(QStringLiteral("Label") + edit->objectName().mid(4));
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row++, 1);
        }
    }
    PanelLogin = Panel(this, "PanelLogin");
    {
        auto* row = new QHBoxLayout(PanelLogin);
        row->setContentsMargins(0, 4, 0, 0);
        BitBtnDisconnect = new QPushButton(PanelLogin);
        BitBtnDisconnect->setObjectName("BitBtnDisconnect");
        BitBtnDisconnect->setEnabled(false);
        BitBtnLogin = new QPushButton(PanelLogin);
        BitBtnLogin->setObjectName("BitBtnLogin");
        BitBtnLogin->setDefault(true);
        row->addStretch(1);
        row->addWidget(BitBtnDisconnect);
        row->addWidget(BitBtnLogin);
    }
    StatusBarConnect = new QLabel(this);
    StatusBarConnect->setObjectName("StatusBarConnect");
    StatusBarConnect->setFrameShape(QFrame::StyledPanel);
    StatusBarConnect->setMinimumHeight(20);
    for (QWidget* w : {PanelHost, PanelPort, PanelCompany, PanelBranch, PanelAccount, PanelSaveConfig, PanelTransfer,
                       PanelProxy, PanelLogin, static_cast<QWidget*>(StatusBarConnect)})
        column->addWidget(w);
    PanelPort->hide();
    PanelCompany->hide();
    PanelProxy->hide();

    timerStatus_ = new QTimer(this);
    timerStatus_->setInterval(200);
    QObject::connect(timerStatus_, &QTimer::timeout, this,
                     [this] { StatusBarConnect->setText(Q(animation_.Next(Text(33464, "連線中")))); });

    QObject::connect(BitBtnLogin, &QPushButton::clicked, this, [this] {
        if (BitBtnLogin->property("connecting").toBool())
            CancelConnect();
        else
            StartLogin();
    });
    QObject::connect(BitBtnDisconnect, &QPushButton::clicked, this, [this] { CancelConnect(); });
    QObject::connect(EditUsername, &QLineEdit::textEdited, this, [this] { UserNameEdited(); });
    QObject::connect(EditUsername, &QLineEdit::editingFinished, this, [this] { UserNameLeft(); });
    QObject::connect(CheckBoxSavePassword, &QCheckBox::clicked, this, [this](bool on) {
        saved_.SavePassword = on;
        if (on) {
            CheckBoxSaveUsername->setChecked(true);
            saved_.SaveUserName = 1;
        }
    });
    QObject::connect(CheckBoxSaveUsername, &QCheckBox::clicked, this, [this](bool on) { saved_.SaveUserName = on; });
    QObject::connect(CheckBoxProxy, &QCheckBox::toggled, this, [this](bool on) {
        PanelProxy->setVisible(on);
        Relayout();
    });
    QObject::connect(ComboBoxHost, &QComboBox::currentIndexChanged, this, [this](int index) {
        ComboBoxPort->clear();
        auto* entry = index >= 0 ? static_cast<THostInfo*>(ComboBoxHost->itemData(index).value<void*>()) : nullptr;
        if (!entry)
            return;
        std::string ports = entry->Ports;
        std::size_t start = 0;
        while (start <= ports.size()) {
            const std::size_t end = ports.find(';', start);
            const std::string port = ports.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!port.empty())
                ComboBoxPort->addItem(Q(port));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (ComboBoxPort->count() == 0)
            ComboBoxPort->addItem(QString::number(entry->Port));
        ComboBoxPort->setCurrentIndex(0);
    });
    QObject::connect(ComboBoxHost, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (ComboBoxHost->currentIndex() < 0 ||
            ComboBoxHost->currentText() != ComboBoxHost->itemText(ComboBoxHost->currentIndex())) {
            if (PanelPort->isHidden() && logingate::IsHostTextComplete(S(text))) {
                PanelPort->show();
                Relayout();
            }
        }
    });
    QObject::connect(ComboBoxAPID, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            records::PutField(saved_.Software, S(ComboBoxAPID->itemData(index).toString()));
    });

    chosenHost_ = std::make_unique<THostInfo>();
    std::filesystem::create_directories(plat::AppRoot() + "Quote/Config");
    saved_ = savedlogin::LoadAndProtect(Folder(13) + "PriceGate_UserInfo.dat");
    LoadSettings();
    if (pricelink::Connecter)
        manager_ = pricelink::Connecter();
    if (manager_) {
        manager_->SortHosts = true;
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
    if (!saved_.Software[0])
        records::PutField(saved_.Software, defaultSoftware_);
    PanelHost->setVisible(showHostPanel_);
    PanelTransfer->setVisible(showTransferPanel_);
    PanelSaveConfig->setVisible(true);
    if (!showSavePasswd_) {
        saved_.SaveUserName = 1;
        saved_.SavePassword = 0;
        CheckBoxSavePassword->hide();
    }
    ApplyTexts();
    FillLists();
    SetIdle(true);
    Relayout();
}

TFormLoginQuote::~TFormLoginQuote()
{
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

std::string TFormLoginQuote::Text(int number, const char* fallback) const
{
    if (tonguebox::GetString) {
        const char* text = tonguebox::GetString(number, 0);
        if (text && *text)
            return text;
    }
    return fallback;
}

void TFormLoginQuote::ApplyTexts()
{
    SetCaption(Text(33195, "看盤登入"));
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
    set("LabelProxyHost", 32400, "Proxy 伺服器");
    set("LabelProxyPort", 32401, "Proxy 連接埠");
    set("LabelProxyUsername", 32981, "Proxy 帳號");
    set("LabelProxyPassword", 32985, "Proxy 密碼");
    CheckBoxSavePassword->setText(Q(Text(33284, "記憶密碼")));
    CheckBoxSaveUsername->setText(Q(Text(33285, "記憶帳號")));
    CheckBoxProxy->setText(Q(Text(32977, "使用 Proxy 連接網路")));
    BitBtnDisconnect->setText(Q(Text(32585, "中斷連線")));
}

void TFormLoginQuote::LoadSettings()
{
    const TMemIniFile system(Folder(13) + "PriceGate_System.ini");
    showSavePasswd_ = system.ReadBool("Property", "ShowSavePasswd", true);
    keepUpLastHost_ = system.ReadBool("Property", "KeepUpLastHost", true);
    showHostPanel_ = system.ReadBool("Property", "ShowHostPanel", false);
    usernameMask_ = system.ReadBool("Property", "UsernameMask", false);
    showTransferPanel_ = system.ReadBool("Property", "ShowTransferPanel", true);
    const TMemIniFile host(Folder(2) + "System.ini");
    defaultSoftware_ = host.ReadString("Application", "DefaultSoftware", "murzo");
    const TMemIniFile files(Folder(2) + "FileCtrl.ini");
    quoteSyncFile_ = files.ReadString("Login", "QuoteSyncInfo", "");
    loginInfoFile_ = files.ReadString("Login", "PriceGateInfo", "Temp\\PriceGateInfo.ini");
}

void TFormLoginQuote::FillLists()
{
    for (QComboBox* box : {ComboBoxHost, ComboBoxPort, ComboBoxAPID, ComboBoxCompany, ComboBoxBranch})
        box->clear();
    if (manager_) {
        manager_->AutoMode = true;
        int selected = -1;
        for (int i = 0; i < manager_->GetHostCount(0); ++i) {
            THostInfo* entry = manager_->GetHost(0, i);
            ComboBoxHost->addItem(Q(entry->Name), QVariant::fromValue<void*>(entry));
            if (entry->Host == records::FieldView(saved_.Host))
                selected = i;
        }
        if (selected < 0 || !keepUpLastHost_)
            selected = ComboBoxHost->count() ? 0 : -1;
        ComboBoxHost->setCurrentIndex(selected);
        const int port = ComboBoxPort->findText(QString::number(saved_.Port));
        ComboBoxPort->setCurrentIndex(port >= 0 ? port : 0);
    }
    // PriceLink lists no software entries yet: the saved (or default) code is the one choice.
    const std::string software(records::FieldView(saved_.Software));
    ComboBoxAPID->addItem(Q(software), Q(software));
    const TMemIniFile companies(Folder(13) + "PriceGate_Company.ini");
    if (!saved_.Company[0]) {
        records::PutField(saved_.Company, companies.ReadString("Default", "Company", "Q9R4"));
        std::memset(saved_.Branch, 0, sizeof saved_.Branch);
    }
    TStringList keys;
    companies.ReadSection("Company", &keys);
    for (int i = 0; i < keys.Count(); ++i)
        ComboBoxCompany->addItem(Q(keys[i]));
    ComboBoxCompany->setCurrentText(Q(std::string(records::FieldView(saved_.Company))));
    companies.ReadSection(std::string(records::FieldView(saved_.Company)), &keys);
    for (int i = 0; i < keys.Count(); ++i)
        ComboBoxBranch->addItem(Q(keys[i]));
    ComboBoxBranch->setCurrentText(Q(std::string(records::FieldView(saved_.Branch))));

    CheckBoxSavePassword->setChecked(saved_.SavePassword);
    CheckBoxSaveUsername->setChecked(saved_.SaveUserName);
    CheckBoxProxy->setChecked(saved_.UseProxy);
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

void TFormLoginQuote::Relayout()
{
    adjustSize();
}

void TFormLoginQuote::UserNameEdited()
{
    const std::string text = S(EditUsername->text());
    const std::string saved(records::FieldView(saved_.UserName));
    userNameEdited_ = text.size() != saved.size() || text != logingate::MaskUserName(saved, usernameMask_);
}

void TFormLoginQuote::UserNameLeft()
{
    if (!userNameEdited_)
        return;
    records::PutField(saved_.UserName, S(EditUsername->text()));
    EditUsername->setText(Q(logingate::MaskUserName(S(EditUsername->text()), usernameMask_)));
    userNameEdited_ = false;
}

void TFormLoginQuote::SetIdle(bool idle)
{
    animation_.Reset();
    StatusBarConnect->clear();
    if (idle)
        timerStatus_->stop();
    else
        timerStatus_->start();
    BitBtnLogin->setText(Q(idle ? Text(3560, "連線") : Text(3341, "取消")));
    BitBtnLogin->setProperty("connecting", !idle);
    const bool connected = manager_ && manager_->Connected();
    BitBtnLogin->setEnabled(!idle || !connected);
    BitBtnDisconnect->setEnabled(connected);
}

void TFormLoginQuote::EnablePanels(bool on)
{
    for (QWidget* panel :
         {PanelHost, PanelPort, PanelCompany, PanelAccount, PanelSaveConfig, PanelTransfer, PanelProxy})
        panel->setEnabled(on);
    SetIdle(on);
}

void TFormLoginQuote::ShowBox(const std::string& text, const std::string& caption)
{
    MessageBox(Handle(), text.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
}

void TFormLoginQuote::StartLogin()
{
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
    request_ = TConnectDriver::TRequest{};
    logingate::TConnectPanels panels;
    panels.Proxy = CheckBoxProxy->isChecked();
    panels.HostShown = PanelHost->isVisible();
    panels.PortShown = PanelPort->isVisible();
    const int hostIndex = ComboBoxHost->currentIndex();
    auto* entry = hostIndex >= 0 && ComboBoxHost->currentText() == ComboBoxHost->itemText(hostIndex)
        ? static_cast<THostInfo*>(ComboBoxHost->itemData(hostIndex).value<void*>())
        : nullptr;
    panels.HostChosen = entry != nullptr;
    const std::string portText = S(ComboBoxPort->currentText());
    if (panels.Proxy) {
        if (EditProxyHost->text().isEmpty()) {
            ShowBox(Text(33894, "Please enter the proxy server."), caption);
            PanelProxy->show();
            EditProxyHost->setFocus();
            return;
        }
        if (EditProxyPort->text().isEmpty()) {
            ShowBox(Text(33895, "Please enter the proxy port."), caption);
            PanelProxy->show();
            EditProxyPort->setFocus();
            return;
        }
        manager_->Proxy.Enabled = true;
        manager_->Proxy.Host = S(EditProxyHost->text());
        manager_->Proxy.Port = logingate::PortFromText(S(EditProxyPort->text()), 80);
        manager_->Proxy.UserName = S(EditProxyUsername->text());
        manager_->Proxy.Password = S(EditProxyPassword->text());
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
            chosenHost_->Assign(*chosen);
            chosenHost_->Ports = portText + ";";
            request_.Entry = chosenHost_.get();
        } else {
            request_.Entry = chosen;
        }
    }
    EnablePanels(false);
    if (!driver_.Start(manager_, request_, Handle()))
        EnablePanels(true);
}

void TFormLoginQuote::CancelConnect()
{
    driver_.CountCancel();
    if (pricelink::Disconnect)
        pricelink::Disconnect();
}

void TFormLoginQuote::Reconnect()
{
    OutputDebugString("<PriceGate.dll><Reconnect() been called!>");
    ConnectAgainOrWaitForActiveNetwork();
}

void TFormLoginQuote::ConnectAgainOrWaitForActiveNetwork()
{
    OutputDebugString("<PriceGate.dll><Call ConnectAgainOrWaitForActiveNetwork()><Connecting>");
    if (!isVisible())
        Show();
    if (!saved_.SavePassword)
        EditPassword->setText(Q(std::string(records::FieldView(saved_.Password))));
    EnablePanels(false);
    if (!driver_.Start(manager_, request_, Handle()))
        EnablePanels(true);
    // The boxes this dialog left open (the dropped link's) are answered No.
    plat::CloseMessageBoxes(Handle(), IDNO);
}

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
        std::filesystem::remove(path);
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    current->WriteSection(path, "ConnectedHost");
    TMemIniFile ini(path);
    ini.WriteString("ConnectedHost", "UsedIP", manager_->ConnectedIP());
    ini.WriteInteger("ConnectedHost", "UsedPort", manager_->ConnectedPort());
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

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
    texts.Branch = S(ComboBoxBranch->currentText());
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
    if (!saved_.SavePassword)
        EditPassword->clear();
    WriteLoginInfo(texts.Software, texts.Company, user);
    const int result = pricelink::LoginServer ? pricelink::LoginServer(&record) : 9256;
    std::memset(record.Password, 0, sizeof record.Password);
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
    records::PutField(saved_.Company, std::string(records::FieldView(record.Company)));
    records::PutField(saved_.Branch, std::string(records::FieldView(record.Branch)));
    records::PutField(saved_.Password, password);
}

void TFormLoginQuote::ConnectFailed()
{
    const int code = pricelink::GetConnectLastError ? pricelink::GetConnectLastError() : 0;
    const std::string text = logingate::ConnectErrorText(code, Text(20368, "Connect error (%d)"));
    EnablePanels(true);
    StatusBarConnect->setText(Q(text));
    if (code >= 0)
        ShowBox(text, Application->Title() + " - " + Text(33192, "Connect failed"));
    Show();
}

void TFormLoginQuote::SaveUserInfo()
{
    savedlogin::Save(Folder(13) + "PriceGate_UserInfo.dat", saved_);
}

void TFormLoginQuote::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == 14) {
        loggedIn_ = false;
        if (subtype == logingate::LoginAccepted) {
            Hide();
            SaveUserInfo();
            loggedIn_ = true;
            SetIdle(true);
            return;
        }
        const std::string resultText = Text(logingate::LoginResultText(subtype), "Login failed");
        const char* echo = pricelink::LoginEchoMessage ? pricelink::LoginEchoMessage(std::int32_t(wParam)) : nullptr;
        ShowBox(echo ? plat::Cp950ToUtf8(echo) : std::string(),
                logingate::RefusalCaption(Application->Title(), resultText, subtype));
        if (!(pricelink::OnLine && pricelink::OnLine()))
            Show();
        return;
    }
    if (format == 90 && subtype == 2)
        LinkDropped(int(std::int32_t(wParam)));
}

void TFormLoginQuote::LinkDropped(int code)
{
    EnablePanels(true);
    switch (logingate::DropActionFor(code)) {
    case logingate::daNothing:
    case logingate::daReconnectDialog: // the count-down dialog is not built yet: the user reconnects
        return;
    case logingate::daReconnectPolicy:
        break;
    }
    if (manager_ && manager_->CurrentHost()) {
        const std::string address = manager_->ConnectedIP();
        manager_->CurrentHost()->AddToBlackList(address);
        OutputDebugString(("<PriceGate.dll><Kernel Disconnect><AddToBlackList><" + address + ">").c_str());
    }
    OutputDebugString("<PriceGate.dll><Kernel Disconnect><Wait for 3 sec. to reconnecting>");
    // The dialog's window timer 1 (on the platform's clock) reconnects; the box below does not
    // hold it up.
    SetTimer(Handle(), ReconnectTimerId, logingate::ReconnectDelayMs);
    const std::string caption = Application->Title() + " - " + Text(33193, "Link dropped");
    QTimer::singleShot(0, this, [this, code, caption] { ShowBox(logingate::SystemErrorText(code), caption); });
}

void TFormLoginQuote::ExecuteFlag(int flag)
{
    if (flag == 2)
        CancelConnect(); // then as 0
    const bool online = pricelink::OnLine && pricelink::OnLine();
    switch (flag) {
    case 1:
        CancelConnect();
        return;
    case 3:
        Reconnect();
        break;
    case 4:
        Show();
        break;
    default:
        if (online)
            ShowBox(Text(32554, "Already on line."), Application->Title());
        else
            Show();
        break;
    }
    raise();
    activateWindow();
}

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
    case WM_TIMER:
        if (wParam == ReconnectTimerId) {
            KillTimer(Handle(), ReconnectTimerId);
            OutputDebugString("<PriceGate.dll><WM_TIMER><Call ConnectAgainOrWaitForActiveNetwork()>");
            ConnectAgainOrWaitForActiveNetwork();
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}
