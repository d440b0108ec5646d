#include "order/brokerlink/windows/formcertfile.h"

#include "order/brokerlink/certoption.h"
#include "order/brokerlink/windows/pathselect.h"
#include "order/brokerlink/signerrortexts.h"
#include "order/brokerlink/sysstring.h"

#include "common/records/codepagetext.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/web/webview.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using records::AccountRecord;
using records::FieldView;

namespace {

constexpr int kPanel2Height = 112;
constexpr int kPanel1Height = 50;
constexpr int kPanel3Height = 130;
constexpr int kPanel4Height = 125;
constexpr const char* kTooLongText = "憑證檔案路徑過長（最多 127 位元組），請選擇較短的路徑：\n";
constexpr int kFileTypes[] = {6, 10, 14, 18, 20};

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && SameText(text.substr(0, n), prefix);
}

// A template's folder as this desktop has it: "\" becomes "/", a Windows drive ("C:", "D:\x")
// stands for the user's home folder, and doubled separators are folded.
std::string DesktopPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path = plat::HomeFolder() + path.substr(2);
    std::string out;
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out += c;
    return out;
}

std::string HomeWithoutSlash()
{
    std::string home = plat::HomeFolder();
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

// The Qt form of a "name (patterns)|patterns|..." filter: "name (patterns);;...".
QString QtFilter(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString name = parts[i];
        const int open = name.indexOf('(');
        out << (open >= 0 ? name.left(open).trimmed() : name) + " (" + patterns + ")";
    }
    return out.join(";;");
}

bool DefaultChooseFolder(QWidget* over, const std::string& start, std::string& chosen)
{
    (void)over;
    auto* select = new TPathSelect(nullptr);
    if (!select->Execute(start))
        return false;
    chosen = select->Result();
    return true;
}

bool DefaultChooseFile(QWidget* over, const std::string& start, const std::string& filter, std::string& chosen)
{
    QFileDialog dialog(over, QString::fromUtf8("憑證選取"), QString::fromStdString(start), QtFilter(filter));
    plat::PrepareFileDialog(dialog, QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix("pfx");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles().front().toStdString();
    return true;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

} // namespace

TFormCertFile::TFormCertFile(TComponent* owner, TCertFormServices services)
    : TForm(owner), services_(std::move(services))
{
    options_ = std::make_unique<TCertOption>(root_);
    ChooseFolder = [this](const std::string& start, std::string& chosen) {
        return DefaultChooseFolder(this, start, chosen);
    };
    ChooseFile = [this](const std::string& start, const std::string& filter, std::string& chosen) {
        return DefaultChooseFile(this, start, filter, chosen);
    };
    Build();
    ApplyTexts();
    ApplyLayout();
    OnActivate = [this] {
        if (!isVisible())
            return;
        if (Edit1->text().isEmpty())
            Edit1->setFocus();
        else
            FocusPassword();
    };
}

// Freeing the options writes the remember-password flag.
TFormCertFile::~TFormCertFile() = default;

void TFormCertFile::Build()
{
    SetName("FormCertFile");
    SetCaption("憑證設定");
    SetFormStyle(fsStayOnTop);
    // A window of its own (its own task-bar entry) with a title and no border icons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    SetKeyPreview(true);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Label3 = MakeLabel(Panel2, "Label3", "帳    號：", 12, 10, 78, 22);
    LabelAccount = MakeLabel(Panel2, "LabelAccount", "--", 92, 10, 340, 22);
    LabelVerifyCert = MakeLabel(Panel2, "LabelVerifyCert", "(雙因子驗證)", 436, 10, 176, 22);
    LabelVerifyCert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelVerifyCert->setStyleSheet("color: #0000FF; font-weight: bold;");
    LabelVerifyCert->hide();
    Label1 = MakeLabel(Panel2, "Label1", "憑證檔案：", 12, 42, 78, 24);
    Edit1 = new QLineEdit(QString::fromUtf8("C:\\ekey"), Panel2);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setGeometry(92, 42, 420, 24);
    Button3 = MakeButton(Panel2, "Button3", "瀏覽", 520, 41, 92, 26);
    Label2 = MakeLabel(Panel2, "Label2", "憑證密碼：", 12, 76, 78, 24);
    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName("Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    // The account record holds 19 characters and the terminating zero.
    Edit2->setMaxLength(PasswordLimit);
    Edit2->setGeometry(92, 76, 180, 24);
    CheckBoxSavePasswd = new QCheckBox(QString::fromUtf8("記住憑證密碼"), Panel2);
    CheckBoxSavePasswd->setObjectName("CheckBoxSavePasswd");
    QFont bold = CheckBoxSavePasswd->font();
    bold.setBold(true);
    CheckBoxSavePasswd->setFont(bold);
    CheckBoxSavePasswd->setGeometry(284, 76, 220, 24);
    Button4 = MakeButton(Panel2, "Button4", "檢查憑證", 520, 75, 92, 26);

    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    AdvColumnGrid1 = new TAdvStringGrid(this, Panel3);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    AdvColumnGrid1->setObjectName("AdvColumnGrid1");
    AdvColumnGrid1->setGeometry(4, 0, ClientWidth - 8, kPanel3Height - 4);
    AdvColumnGrid1->SetColCount(3);
    AdvColumnGrid1->SetRowCount(2);
    AdvColumnGrid1->SetFixedRows(1);
    AdvColumnGrid1->SetColWidths(0, 179);
    AdvColumnGrid1->SetColWidths(1, 370);
    AdvColumnGrid1->SetColWidths(2, 50);
    AdvColumnGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Panel3->hide();

    Panel4 = new QFrame(this);
    Panel4->setObjectName("Panel4");
    WebBrowser1 = new plat::TWebView(Panel4);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setGeometry(0, 0, ClientWidth, kPanel4Height);
    Panel4->hide();

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    auto* bevel = new QFrame(Panel1);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 2, ClientWidth - 16, 4);
    ButtonCertOpt01 = MakeButton(Panel1, "ButtonCertOpt01", "憑證選項01", 12, 12, 110, 28);
    ButtonCertOpt02 = MakeButton(Panel1, "ButtonCertOpt02", "憑證選項02", 130, 12, 110, 28);
    ButtonCertOpt01->hide();
    ButtonCertOpt02->hide();
    Button1 = MakeButton(Panel1, "Button1", "確定", 420, 12, 92, 28);
    Button2 = MakeButton(Panel1, "Button2", "取消", 520, 12, 92, 28);
    Button1->setDefault(true);

    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    QObject::connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    QObject::connect(ButtonCertOpt01, &QPushButton::clicked, this, [this] { ButtonCertOpt01Click(); });
    QObject::connect(ButtonCertOpt02, &QPushButton::clicked, this, [this] { ButtonCertOpt02Click(); });
    QObject::connect(CheckBoxSavePasswd, &QCheckBox::clicked, this, [this] { CheckBoxSavePasswdClick(); });
    QObject::connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyDown(); });
    QObject::connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit2KeyDown(); });
    QObject::connect(Edit2, &QLineEdit::editingFinished, this, [this] { Edit2Exit(); });
    AdvColumnGrid1->OnClickCell = [this](TAdvStringGrid*, int row, int col) { AdvColumnGrid1SelectCell(col, row); };
    AdvColumnGrid1->OnButtonClick = [this](TAdvStringGrid*, int col, int row) { AdvColumnGrid1ButtonClick(col, row); };
    AdvColumnGrid1->OnGetAlignment = [](TAdvStringGrid*, int row, int, TAlignment& h, TVAlignment&) {
        if (row > 0)
            h = taLeftJustify;
    };
}

std::string TFormCertFile::Text(int number, const char* fallback) const
{
    std::string text = services_.texts ? services_.texts(number) : std::string();
    if (text.empty() || text == TSysString::FallbackText)
        return fallback;
    return text;
}

void TFormCertFile::ApplyTexts()
{
    auto set = [this](auto* control, int number) {
        control->setText(QString::fromStdString(Text(number, control->text().toStdString().c_str())));
    };
    set(Label3, 33357);
    set(Label1, 33971);
    set(Label2, 33966);
    SetCaption(Text(3791, Caption().c_str()));
    set(Button3, 3833);
    set(Button4, 3822);
    set(Button1, 3761);
    set(Button2, 3341);
    set(ButtonCertOpt01, 33969);
    set(ButtonCertOpt02, 33970);
    set(CheckBoxSavePasswd, 33283);
    AdvColumnGrid1->SetCells(0, 0, Text(110, "帳號"));
    AdvColumnGrid1->SetCells(1, 0, Text(3788, "憑證路徑"));
    AdvColumnGrid1->SetCells(2, 0, Text(3456, "套用"));
}

int TFormCertFile::Box(const std::string& text, const std::string& caption)
{
    return MessageBox(Handle(), text.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
}

void TFormCertFile::SetRootPath(const std::string& root)
{
    if (root.empty() || root == root_)
        return;
    root_ = root;
    options_->SetRoot(root);
    libType_ = 0; // the options were read for type 0
    ApplyLayout();
}

void TFormCertFile::SetSigner(TCertDialogSigner* signer)
{
    signer_ = signer;
}

void TFormCertFile::ApplyLayout()
{
    const TCertOption& o = *options_;
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = i == 0 ? ButtonCertOpt01 : ButtonCertOpt02;
        b->setVisible(!o.Options[i].name.empty());
        if (!o.Options[i].name.empty())
            b->setText(QString::fromStdString(o.Options[i].name));
    }
    Panel4->setVisible(!o.CustomURL.empty());
    CheckBoxSavePasswd->setVisible(o.ShowSavePassword);
    int y = 0;
    Panel2->setGeometry(0, y, ClientWidth, kPanel2Height);
    y += kPanel2Height;
    if (!Panel3->isHidden()) {
        Panel3->setGeometry(0, y, ClientWidth, kPanel3Height);
        y += kPanel3Height;
    }
    if (!Panel4->isHidden()) {
        Panel4->setGeometry(0, y, ClientWidth, kPanel4Height);
        y += kPanel4Height;
    }
    Panel1->setGeometry(0, y, ClientWidth, kPanel1Height);
    y += kPanel1Height;
    setFixedSize(ClientWidth, y);
}

std::string TFormCertFile::AccountText(const AccountRecord* a) const
{
    if (!a)
        return "--";
    std::string kind;
    switch (a->AccountType) {
    case 'T':
        kind = Text(3843, "證券");
        break;
    case 'F':
        kind = Text(30252, "期貨");
        break;
    case 'M':
        kind = Text(3845, "證期");
        break;
    case 'S':
        kind = Text(30254, "國外");
        break;
    default:
        kind = " -- ";
    }
    const std::string number(FieldView(a->AccountNo));
    char digits[24];
    std::snprintf(digits, sizeof digits, "%07ld", std::strtol(number.c_str(), nullptr, 10));
    std::string label = "(" + kind + ")" + plat::Cp950ToUtf8(FieldView(a->BranchCode)) + "-" + digits;
    const std::string name = plat::Cp950ToUtf8(FieldView(a->Text29));
    if (!name.empty())
        label += " " + name;
    return label;
}

void TFormCertFile::FillAccountGrid()
{
    TAdvStringGrid* g = AdvColumnGrid1;
    for (int r = 1; r < g->RowCount(); ++r)
        g->RemoveButton(2, r);
    const int rows = static_cast<int>(accountsCopy_.size());
    g->SetRowCount(std::max(2, rows + 1));
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < 3; ++c) {
            g->SetCells(c, r, "");
            g->SetObjects(c, r, nullptr);
        }
    const std::string apply = Text(3456, "套用");
    for (int i = 0; i < rows; ++i) {
        AccountRecord* a = accountsCopy_[static_cast<std::size_t>(i)];
        g->SetObjects(0, i + 1, a);
        g->SetCells(0, i + 1, AccountText(a));
        g->SetCells(1, i + 1, plat::Cp950ToUtf8(FieldView(a->CertFile)));
        g->AddButton(2, i + 1, 46, 20, apply);
    }
    g->SetRow(-1);
}

void TFormCertFile::SetAccounts(AccountRecord* account, const std::vector<AccountRecord*>* accounts, bool verify)
{
    account_ = account;
    // The caller's list is its own (often a temporary): the dialog outlives the call.
    std::vector<AccountRecord*> copy = accounts ? *accounts : std::vector<AccountRecord*>();
    accountsCopy_ = std::move(copy);
    accounts_ = accounts ? &accountsCopy_ : nullptr;
    FillAccountGrid();
    Panel3->setVisible(accounts_ != nullptr);
    ApplyLayout();
    if (accounts_)
        for (std::size_t i = 0; i < accountsCopy_.size(); ++i)
            if (accountsCopy_[i] == account)
                AdvColumnGrid1->SetRow(static_cast<int>(i) + 1);
    ShowAccount();
    if (verify && options_->VerifyAcctCert) {
        const records::TOrderLoginRecord login =
            services_.loginRecord ? services_.loginRecord() : records::TOrderLoginRecord{};
        const auto* bytes = reinterpret_cast<const unsigned char*>(&login);
        const bool hasLogin = std::any_of(bytes, bytes + sizeof login, [](unsigned char c) { return c != 0; });
        if (confirmedOnce_ && hasLogin) {
            const char kind = loginCopy_.LoginKind;
            bool same = login.LoginKind == kind;
            if (same && kind != ' ' && kind != 0)
                same = std::strncmp(login.AccountNo, loginCopy_.AccountNo, sizeof login.AccountNo) == 0;
            else if (same)
                same = std::strncmp(login.IdentityNo, loginCopy_.IdentityNo, sizeof login.IdentityNo) == 0;
            if (!same)
                confirmedOnce_ = false;
        }
        if (confirmedOnce_ && hasLogin) {
            autoConfirm_ = true;
            if (account_) {
                records::PutField(account_->CertFile, rememberedPath_);
                records::PutField(account_->CertPassword, rememberedPassword_);
            }
        } else {
            verifyPending_ = true;
            loginCopy_ = login;
            if (services_.disconnect)
                services_.disconnect();
        }
    }
    LabelVerifyCert->setVisible(verifyPending_);
}

void TFormCertFile::ShowForLibrary(int libType, bool reopen)
{
    cancelLocked_ = false;
    Button2->setEnabled(true);
    SelectLibrary(libType);
    if (reopen) {
        if (isVisible())
            Hide();
        QCoreApplication::processEvents();
        Show();
    } else {
        QCoreApplication::processEvents();
        if (!isVisible())
            Show();
    }
    raise();
    activateWindow();
    if (autoConfirm_) {
        autoConfirm_ = false;
        if (signer_)
            signer_->StoreCertificateFiles(options_->SavePassword);
        result_ = true;
        Close();
    }
}

void TFormCertFile::DoShow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    TForm::DoShow();
}

void TFormCertFile::SelectLibrary(int libType)
{
    result_ = false;
    if (libType != libType_) {
        options_->LoadCertOptions(libType);
        ApplyLayout();
    }
    libType_ = libType;
    ShowAccount();
}

std::string TFormCertFile::BuildDefaultPath(const AccountRecord* a) const
{
    const std::string& tmpl = options_->DefaultPath;
    std::string path;
    for (std::size_t i = 0; i < tmpl.size();) {
        if (tmpl[i] != '<') {
            path += tmpl[i++];
            continue;
        }
        const std::size_t close = tmpl.find('>', i + 1);
        if (close == std::string::npos) {
            path += tmpl.substr(i);
            break;
        }
        const std::string name = tmpl.substr(i + 1, close - i - 1);
        i = close + 1;
        if (StartsWithNoCase(name, "CSIDL")) {
            const std::string folder = plat::ShellFolder(std::atoi(name.c_str() + 5));
            path = folder.empty() ? plat::HomeFolder() : folder;
            continue;
        }
        // Account values are record texts (code page 950); paths are the file system's UTF-8.
        switch (std::atoi(name.c_str())) {
        case 4:
            path += a ? plat::Cp950ToUtf8(FieldView(a->BranchCode)) : Text(32610, "bhno");
            break;
        case 5:
            path += a ? plat::Cp950ToUtf8(FieldView(a->AccountNo)) : Text(3331, "cseq");
            break;
        case 28:
            path += a ? plat::Cp950ToUtf8(FieldView(a->UserId)) : Text(32974, "idno");
            break;
        case 48:
            path += a ? (a->AccountType ? std::string(1, a->AccountType) : std::string()) : Text(3514, "kind");
            break;
        default:
            break; // a placeholder this dialog does not know inserts nothing
        }
    }
    path = DesktopPath(path);
    const std::string& file = options_->CertFileName;
    if (!file.empty() && path.find(file) == std::string::npos) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += file;
    }
    if (path.size() < 4)
        path = HomeWithoutSlash();
    return path;
}

void TFormCertFile::ShowAccount()
{
    LabelAccount->setText(QString::fromStdString(AccountText(account_)));
    std::string path;
    if (account_ && FieldView(account_->CertFile).size() >= 4) {
        path = plat::Cp950ToUtf8(FieldView(account_->CertFile));
    } else {
        path = BuildDefaultPath(account_);
        if (account_ && plat::Utf8ToCp950(path).size() <= PathLimit)
            records::PutField(account_->CertFile, plat::Utf8ToCp950(path));
    }
    Edit1->setText(QString::fromStdString(path));
    // The account's row shows the path it has now.
    for (int r = 1; account_ && r < AdvColumnGrid1->RowCount(); ++r)
        if (AdvColumnGrid1->Objects(0, r) == account_)
            AdvColumnGrid1->SetCells(1, r, plat::Cp950ToUtf8(FieldView(account_->CertFile)));
    Edit2->setText(account_ ? QString::fromStdString(std::string(FieldView(account_->CertPassword))) : QString());
    ShowInformationPage();
    CheckBoxSavePasswd->setChecked(!CheckBoxSavePasswd->isHidden() && options_->SavePassword);
}

void TFormCertFile::ShowInformationPage()
{
    if (Panel4->isHidden())
        return;
    const std::string& page = options_->CustomURL;
    if (StartsWithNoCase(page, "http://") || StartsWithNoCase(page, "https://")) {
        WebBrowser1->Navigate(page);
        return;
    }
    // Any other text names a page inside the order folder, and never one outside it.
    const std::optional<std::string> local = plat::SafeJoin(root_, page);
    if (local && FileExists(*local) && WebBrowser1->NavigateLocal(*local))
        return;
    WebBrowser1->Navigate("about:blank");
}

bool TFormCertFile::TakePath(AccountRecord* account, const std::string& path)
{
    const std::string bytes = plat::Utf8ToCp950(path);
    if (bytes.size() > PathLimit) {
        Box(kTooLongText + path, Text(3787, "憑證"));
        return false;
    }
    if (account)
        records::PutField(account->CertFile, bytes);
    return true;
}

void TFormCertFile::TakePassword(AccountRecord* account, const std::string& password)
{
    if (account)
        records::PutField(account->CertPassword, password);
}

void TFormCertFile::FocusPassword()
{
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFormCertFile::Button3Click()
{
    if (!account_) {
        Box(Text(30135, "請先選擇下單帳號。"), Text(32462, "憑證設定"));
        return;
    }
    const std::string current = Edit1->text().toStdString();
    const std::string& file = options_->CertFileName;
    std::string chosen;
    std::string path;
    if (!file.empty()) {
        const std::size_t at = current.find(file);
        const std::string start = at == std::string::npos ? current : current.substr(0, at);
        if (!ChooseFolder || !ChooseFolder(start, chosen))
            return;
        path = TrimFolder(DesktopPath(chosen));
        if (path.empty() || path.back() != '/')
            path += '/';
        path += file;
    } else {
        const std::string id(FieldView(account_->UserId));
        const std::string filter = "PFX Files (" + id + ".pfx, certsig.p12)|" + id + ".pfx;certsig.p12|All (*.*)|*.*";
        if (!ChooseFile || !ChooseFile(ExtractFilePath(DesktopPath(current)), filter, chosen))
            return;
        path = chosen;
    }
    if (!TakePath(account_, path))
        return;
    Edit1->setText(QString::fromStdString(path));
    FocusPassword();
    SetAccounts(account_, accounts_, false);
    FocusPassword();
}

bool TFormCertFile::VerifyCertificate(AccountRecord* account, bool explicitCheck)
{
    const std::string caption = Text(3787, "憑證");
    if (!signer_ || !account)
        return false;
    const bool fileType = std::find(std::begin(kFileTypes), std::end(kFileTypes), libType_) != std::end(kFileTypes);
    std::string signature;
    if (!fileType || !signer_->SignSequence(libType_, account, TestText, signature, false)) {
        std::string text = fileType ? signer_->Message() : std::string();
        if (text.empty())
            text = signtexts::FillFormat(Text(20022, "不支援的憑證元件類型：%d"), {libType_});
        Box(text, caption);
        return false;
    }
    if (explicitCheck) {
        Box(Text(33348, "憑證測試成功。"), caption);
        return true;
    }
    if (!signer_->SignOrder(account, TestText, signature))
        return false;
    bool expired = false;
    std::string notice;
    if (signer_->CheckCertExpiry(expired, notice)) {
        // The notice is what tells the user why the certificate is refused or soon must be renewed.
        Box(notice, caption);
        if (expired)
            return false;
    }
    Box(Text(34368, "憑證檢查完成。"), caption);
    return true;
}

void TFormCertFile::Button4Click()
{
    if (!account_) {
        Box(Text(30135, "請先選擇下單帳號。"), Text(3787, "憑證"));
        return;
    }
    // The password typed is the one to check, as leaving the box would have taken it.
    TakePassword(account_, Edit2->text().toStdString());
    if (!VerifyCertificate(account_, true))
        FocusPassword();
}

void TFormCertFile::Button1Click()
{
    const std::string path = Edit1->text().toStdString();
    const std::string& file = options_->CertFileName;
    if (!file.empty() && path.find(file) == std::string::npos) {
        Box(path, Text(34057, "憑證檔名不符"));
        return;
    }
    if (!FileExists(path)) {
        Box(path, Text(34061, "找不到憑證檔案"));
        return;
    }
    bool ok = false;
    if (account_) {
        if (!TakePath(account_, path))
            return;
        const std::string password = Edit2->text().toStdString();
        TakePassword(account_, password);
        rememberedPath_ = plat::Utf8ToCp950(path);
        rememberedPassword_ = std::string(FieldView(account_->CertPassword));
        ok = VerifyCertificate(account_, false);
    }
    if (!ok) {
        FocusPassword();
        return;
    }
    result_ = true;
    if (signer_)
        signer_->StoreCertificateFiles(options_->SavePassword);
    bool moved = false;
    const std::string id(FieldView(account_->UserId));
    if (accounts_ && !id.empty()) {
        for (int r = 1; r < AdvColumnGrid1->RowCount() && !moved; ++r) {
            auto* other = static_cast<AccountRecord*>(AdvColumnGrid1->Objects(0, r));
            if (!other || other == account_ || std::string(FieldView(other->UserId)) != id)
                continue;
            if (((records::AccountLoginWord(*other) >> 8) & 0xFFFF) == 0)
                continue;
            AdvColumnGrid1->SetRow(r);
            account_ = other;
            SelectLibrary(libType_);
            moved = true;
        }
    }
    confirmedOnce_ = true;
    if (verifyPending_) {
        verifyPending_ = false;
        LabelVerifyCert->hide();
        if (services_.confirmed)
            services_.confirmed();
    }
    if (!moved)
        Close();
}

void TFormCertFile::Button2Click()
{
    result_ = false;
    Close();
}

void TFormCertFile::CheckBoxSavePasswdClick()
{
    const bool on = CheckBoxSavePasswd->isChecked();
    options_->SavePassword = on;
    if (signer_)
        signer_->SetSavePassword(on);
    cancelLocked_ = true;
    Button2->setEnabled(false);
}

void TFormCertFile::OpenOptionPage(int index)
{
    if (!account_)
        return;
    const TCertOption::TPageOption& page = options_->Options[index];
    const std::string url = TCertOption::BuildOptionUrl(account_, page.params, page.url);
    // Only a web page is opened, never a program or a local file.
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
        plat::OpenUrl(url);
}

void TFormCertFile::ButtonCertOpt01Click()
{
    OpenOptionPage(0);
}

void TFormCertFile::ButtonCertOpt02Click()
{
    OpenOptionPage(1);
}

void TFormCertFile::Edit1KeyDown()
{
    FocusPassword();
}

void TFormCertFile::Edit2KeyDown()
{
    Button1Click();
}

void TFormCertFile::Edit2Exit()
{
    TakePassword(account_, Edit2->text().toStdString());
}

void TFormCertFile::AdvColumnGrid1SelectCell(int, int ARow)
{
    if (ARow < 1 || ARow >= AdvColumnGrid1->RowCount())
        return;
    auto* a = static_cast<AccountRecord*>(AdvColumnGrid1->Objects(0, ARow));
    if (!a)
        return;
    account_ = a;
    SelectLibrary(libType_);
}

void TFormCertFile::AdvColumnGrid1ButtonClick(int, int ARow)
{
    if (ARow < 1 || ARow >= AdvColumnGrid1->RowCount() || !account_)
        return;
    auto* a = static_cast<AccountRecord*>(AdvColumnGrid1->Objects(0, ARow));
    if (!a)
        return;
    if (a != account_) {
        std::memcpy(a->CertFile, account_->CertFile, sizeof a->CertFile);
        std::memcpy(a->CertPassword, account_->CertPassword, sizeof a->CertPassword);
    }
    AdvColumnGrid1->SetCells(1, ARow, plat::Cp950ToUtf8(FieldView(a->CertFile)));
}
