#include "uploader/uploadform.h"

#include "common/codecs/md5.h"
#include "common/net/connectmanager.h"
#include "components/forms/formbuilder.h"
#include "components/workthread.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/syserror.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "uploader/configsync.h"
#include "uploader/downloadreceiver.h"
#include "uploader/folderlock.h"
#include "uploader/readbuffer.h"
#include "uploader/reportpackage.h"
#include "uploader/uploadcontrols.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using TUploadControlRow = formbuilder::TControlRow<TUploadForm, TPanel, TLabel, TBitBtn, TMemo, TProgressBar, TShape>;

constexpr int FormWidth = 470;
constexpr int FormHeight = 210;
constexpr int ProblemPanelHeight = 150;

// The window's controls: name, member, parent, place and size, design properties, events.
const TUploadControlRow ControlRows[] = {
    {"TSConfirm", &TUploadForm::TSConfirm, "UploadForm", 0, 0, FormWidth, FormHeight, "BevelOuter=bvNone", ""},
    {"LabelDistributor", &TUploadForm::LabelDistributor, "TSConfirm", 16, 8, 430, 18, "", ""},
    {"Label1", &TUploadForm::Label1, "TSConfirm", 16, 40, 430, 20, "Caption=問題回報將連同下列登入資訊傳送至客服中心：",
     ""},
    {"Label2", &TUploadForm::Label2, "TSConfirm", 36, 68, 400, 20, "", ""},
    {"Label3", &TUploadForm::Label3, "TSConfirm", 36, 90, 400, 20, "", ""},
    {"Label4", &TUploadForm::Label4, "TSConfirm", 36, 112, 400, 20, "", ""},
    {"Panel3", &TUploadForm::Panel3, "TSConfirm", 0, 146, FormWidth, 56, "BevelOuter=bvNone", ""},
    {"Button1", &TUploadForm::Button1, "Panel3", 12, 12, 84, 32, "Caption=回報", "OnClick=Button1Click"},
    {"Button3", &TUploadForm::Button3, "Panel3", 102, 12, 170, 32, "Caption=回報，但不傳送畫面",
     "OnClick=Button1Click"},
    {"BtnInput", &TUploadForm::BtnInput, "Panel3", 278, 12, 90, 32, "Caption=輸入問題", "OnClick=BtnInputClick"},
    {"BtnClose", &TUploadForm::BtnClose, "Panel3", 374, 12, 84, 32, "Caption=不回報", "OnClick=BtnCloseClick"},
    {"Panel1", &TUploadForm::Panel1, "UploadForm", 0, FormHeight, FormWidth, ProblemPanelHeight,
     "BevelOuter=bvNone\nVisible=False", ""},
    {"Memo1", &TUploadForm::Memo1, "Panel1", 12, 4, FormWidth - 24, ProblemPanelHeight - 12, "", ""},
    {"TSProgress", &TUploadForm::TSProgress, "UploadForm", 0, 0, FormWidth, FormHeight,
     "BevelOuter=bvNone\nVisible=False", ""},
    {"LabelStatus", &TUploadForm::LabelStatus, "TSProgress", 16, 12, 438, 44, "", ""},
    {"ProgressBar1", &TUploadForm::ProgressBar1, "TSProgress", 16, 62, 438, 20, "", ""},
    {"LabelTimeEstm", &TUploadForm::LabelTimeEstm, "TSProgress", 16, 90, 400, 20, "Visible=False", ""},
    {"ShapeDownLoad", &TUploadForm::ShapeDownLoad, "TSProgress", 440, 93, 14, 14, "", ""},
    {"LabelServer", &TUploadForm::LabelServer, "TSProgress", 16, 116, 438, 20, "", ""},
    {"BitBtnCancel", &TUploadForm::BitBtnCancel, "TSProgress", 185, 154, 100, 32, "Caption=取消",
     "OnClick=BtnCloseClick"},
    {"BitBtnOk", &TUploadForm::BitBtnOk, "TSProgress", 185, 154, 100, 32, "Caption=OK\nVisible=False",
     "OnClick=BitBtnOkClick"},
};

constexpr TColor LampGreen = 0x00C000;
constexpr TColor LampRed = 0x0000FF;

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

long long CommandNumber(const TCommandList& command, const char* key)
{
    const std::string v = CommandValue(command, key);
    char* end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    return v.empty() || *end ? 0 : n;
}

} // namespace

UINT TUploadForm::CompletionMessage()
{
    static const UINT message = RegisterWindowMessage(UploadCompletionMessageName);
    return message;
}

TUploadForm::TUploadForm(TComponent* owner, TVariant variant) : TForm(owner), variant_(variant)
{
    SetName("UploadForm");
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnDestroy = [this] { FormDestroy(); };
}

// A form deleted directly (not through Free) must still stop its threads before its members go.
TUploadForm::~TUploadForm()
{
    FormDestroy();
    OnDestroy = nullptr;
}

void TUploadForm::BuildControls()
{
    resize(FormWidth, FormHeight);
    formbuilder::Build(this, "UploadForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TUploadForm::Button1Click),
                                             formbuilder::Handler("BtnCloseClick", &TUploadForm::BtnCloseClick),
                                             formbuilder::Handler("BitBtnOkClick", &TUploadForm::BitBtnOkClick),
                                             formbuilder::Handler("BtnInputClick", &TUploadForm::BtnInputClick)));
    Memo1->SetText("姓名 :\n電話 :\n方便連絡的時間 :\n問題描述:");
    LabelStatus->setWordWrap(true);
    ConnectThread = new TWorkThread(this);
    ConnectThread->SetName("ConnectThread");
    ConnectThread->OnExecute = [this](void*) { ConnectThreadExecute(); };
    UploadThread = new TWorkThread(this);
    UploadThread->SetName("UploadThread");
    UploadThread->OnExecute = [this](void*) { UploadThreadExecute(); };
}

void TUploadForm::FormCreate()
{
    SetCaption(std::string("Vantoro問題回報工具 v") +
               (variant_ == TVariant::Program ? "1.2022.823.1" : "1.2022.923.1"));
    CompletionMessage();
    ring_ = std::make_unique<TReadBuffer>(TReadBuffer::UploaderCapacity);
    configList_ = std::make_unique<TConfigList>();

    std::string app = plat::AppRoot();
    while (app.size() > 1 && app.back() == '/')
        app.pop_back();
    folderLock_ = std::make_unique<TFolderLock>(app);
    settings_ = TUploadSettings::Read(app);
    download_ = std::make_unique<TDownloadReceiver>(settings_.TempFolder);
    download_->AcceptNonPositiveSize = variant_ == TVariant::Program;

    if (settings_.Distributor.empty()) {
        Label1->SetTop(24);
        LabelDistributor->Hide();
    } else {
        LabelDistributor->SetCaption(settings_.Distributor);
    }
    Label2->SetCaption("公司代碼 : " + settings_.Company);
    // The software code is the key the report service knows the installation by: the window
    // names the product instead.
    Label3->SetCaption("軟體類別 : " + (settings_.Product.empty() ? std::string("--") : settings_.Product));
    // Without a log-in the report goes as the anonymous user, which the trader reads in words.
    Label4->SetCaption("使用帳號 : " + (settings_.User == "ANONYMOUS" ? std::string("未登入") : settings_.User));
    sendingAllowed_ = settings_.UserKnown() && settings_.IdentityFits();
    if (!settings_.UserKnown()) {
        MessageBox(Handle(), "登入資訊不存在，無法上傳回報！", Caption().c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
    } else if (!sendingAllowed_) {
        // A company, software code or user that would break a frame is never sent.
        MessageBox(Handle(), "登入資訊含有無法傳送的字元，無法上傳回報！", Caption().c_str(),
                   MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
    TSConfirm->Show();
    TSProgress->Hide();
    connected_ = false;

    {
        // Uplifter creates its manager without the folder lock.
        TFolderLockHold hold(variant_ == TVariant::Module ? folderLock_.get() : nullptr);
        manager_ = std::make_unique<TConnectManager>(settings_.AppFolder + "/Config", settings_.AppFolder + "/Upload");
    }
    manager_->KeepHost = false;
    // A server that never answers must not keep the window from closing for minutes.
    manager_->ConnectTimeoutMs = 15000;
    const HWND self = Handle();
    manager_->OnConnected = [this](TConnectManager*) { connected_ = true; };
    manager_->OnDisconnected = [this, self](TConnectManager*) {
        connected_ = false;
        if (plat::IsGuiThread() && plat::FindForm(self) == this)
            SetLamp(false);
    };
    SetLamp(false);
    ConnectThread->Start();
}

void TUploadForm::SetStatus(const std::string& text)
{
    LabelStatus->SetCaption(text);
}

void TUploadForm::SetLamp(bool on)
{
    ShapeDownLoad->SetBrushColor(on ? LampGreen : LampRed);
    if (on)
        LabelTimeEstm->Show();
}

void TUploadForm::PostToConnectThread()
{
    if (ConnectThread->Worker())
        PostThreadMessage(ConnectThread->Worker()->ThreadID(), uploadmsg::ConnectOrder, 0, 1);
}

void TUploadForm::Dispatch(const TCommandList& command, bool fromCommandLine)
{
    fromCommandLine_ = fromCommandLine;
    command_ = command;
    job_ = SelectJob(command, job_);
    sendList_.clear();
    if (job_ == ujProblemReport) {
        sendList_ = ReportSendList(command, settings_.AppFolder);
        TSProgress->Hide();
        TSConfirm->Show();
        Show();
        return;
    }
    TSConfirm->Hide();
    TSProgress->Show();
    BitBtnCancel->Show();
    Panel3->Hide();
    Panel1->Hide();
    notifyHandle_ = static_cast<HWND>(CommandNumber(command, "NotifyHandle"));
    notifyWParam_ = static_cast<WPARAM>(CommandNumber(command, "NotifyWParam"));
    slaveNotifyHandle_ = static_cast<HWND>(CommandNumber(command, "SlaveNotifyHandle"));
    switch (job_) {
    case ujUploadConfig:
        uploadFileText_ = PathInsideApp(settings_.AppFolder, CommandValue(command, "SendConfigXML"));
        break;
    case ujDownloadConfig:
        downloadName_ = CommandValue(command, "RecvConfigXML");
        break;
    case ujSyncConfig: {
        std::string local = CommandValue(command, "SyncWithServer");
        if (local == "default")
            local = settings_.AppFolder + "/Config/" + Lower(settings_.Software) + "_" + Lower(settings_.Company) +
                "_" + Lower(settings_.User) + ".XML";
        uploadFileText_ = PathInsideApp(settings_.AppFolder, local);
        char text[33] = {};
        unsigned char digest[17] = {};
        MD5FileText(uploadFileText_.c_str(), digest, text);
        md5Text_ = text;
        // Downloads land in Temp under a plain name; the default names the synchronisation's file.
        downloadName_ = CommandValue(command, "RecvFileName");
        if (downloadName_.empty())
            downloadName_ = "SyncConfigDefault.xml";
        break;
    }
    case ujBackupUpload:
        backupUploadPackage_ = CommandValue(command, "PackageFileName");
        if (PlainFileName(backupUploadPackage_))
            reportpackage::BuildBackupPackage(
                settings_.AppFolder, settings_.AppFolder + "/Upload/" + backupUploadPackage_,
                CommandValue(command, "IncludePath"), CommandValue(command, "IncludeFile"));
        break;
    case ujBackupDownload:
        backupDownloadPackage_ = CommandValue(command, "PackageFileName");
        extractFolder_ = PathInsideApp(settings_.AppFolder, CommandValue(command, "ExtractPath"));
        break;
    default:
        break;
    }
    PostToConnectThread();
    if (Upper(CommandValue(command, "ShowWindow")) == "YES")
        Show();
    else
        Hide();
}

void TUploadForm::Notify(int code)
{
    if (code <= 0)
        return;
    lastCode_ = code;
    // Uplifter's command names DeskHost's windows, which only DeskHost's socket reaches; without a
    // DeskHost that takes it, the handle is tried in this process.
    const auto deliver = [this, code](HWND target, WPARAM wParam) {
        if (target == 0)
            return;
        if (variant_ == TVariant::Program &&
            instancechannel::SendPostRequest(ReadInstanceName(settings_.AppFolder), target, wParam, code))
            return;
        PostMessage(target, CompletionMessage(), wParam, static_cast<LPARAM>(code));
    };
    deliver(notifyHandle_, notifyWParam_);
    deliver(slaveNotifyHandle_, 0);
}

void TUploadForm::Completion(WPARAM wParam)
{
    closing_ = true;
    manager_->Disconnect(dmAsClosing);
    SetLamp(false);
    int code = 0;
    switch (job_) {
    case ujProblemReport:
        MessageBox(Handle(), "問題回報傳送成功。\n欲了解處理進度請洽券商或【Corvane】之客服人員。", Caption().c_str(),
                   MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        break;
    case ujUploadConfig:
        code = wParam == 1 ? 101 : 199;
        break;
    case ujDownloadConfig:
        if (errorCode_ != 0 || configList_->ServerMd5.empty()) {
            if (errorCode_ != 0 && !fromCommandLine_) {
                const std::string text =
                    "自選商品列表下載失敗!(code:" + std::to_string(errorCode_) + ")\n" + downloadName_;
                MessageBox(Handle(), text.c_str(), Caption().c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
            }
            code = errorCode_ != 0 ? errorCode_ : 300;
        } else {
            code = 299;
        }
        break;
    case ujSyncConfig:
        code = 399;
        break;
    case ujBackupUpload:
        code = 199;
        if (!settings_.DebugCloudBackup && PlainFileName(backupUploadPackage_)) {
            std::error_code ec;
            fs::remove(settings_.AppFolder + "/Upload/" + backupUploadPackage_, ec);
        }
        break;
    case ujBackupDownload:
        if (errorCode_ != 0) {
            if (!fromCommandLine_) {
                const std::string text = "雲端備份檔案下載失敗！\n" + backupDownloadPackage_;
                MessageBox(Handle(), text.c_str(), Caption().c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
            }
            code = errorCode_;
        } else {
            code = 299;
            ExtractBackupPackage();
        }
        break;
    }
    Notify(code);
    BtnCloseClick(nullptr);
}

void TUploadForm::LinkProblem(WPARAM wParam, LPARAM lParam)
{
    if (closing_)
        return;
    const int error = static_cast<int>(lParam);
    if (error != 0) {
        SetStatus("連線錯誤 : " + SysErrorMessage(static_cast<DWORD>(error)));
    } else {
        SetStatus("連線訊息 : 主機強制斷線");
        manager_->Disconnect(dmServerOff);
    }
    SetLamp(false);
    const bool configJob = job_ != ujProblemReport;
    if (fromCommandLine_ && configJob) {
        Notify(wParam == 1 ? 995 : 994);
        BtnCloseClick(nullptr);
        return;
    }
    std::string text;
    if (wParam == 1) {
        text = "連線錯誤 : \n" + SysErrorMessage(static_cast<DWORD>(error));
        text += configJob
            ? "\n\n請檢查網路連線並點選 "
              "【是】再次重新同步。\n或是點選【否】取消同步並離開本工具。\n雲端同步將於下次報價登入時自動執行。"
            : "\n\n請檢查網路連線並點選 【是】再次重新傳送。\n或是點選【否】取消傳送並離開本工具。";
    } else {
        text = configJob ? "傳送逾時或網路連線品質不佳，造成雲端同步失敗。\n請檢查網路連線並點選 "
                           "【是】再次重新同步。\n或是點選【否】取消同步。\n雲端同步將於下次報價登入時自動執行。"
                         : "傳送逾時或網路連線品質不佳，造成傳送失敗。\n請檢查網路連線並點選 "
                           "【是】再次重新傳送。\n或是點選【否】取消傳送並離開本工具。";
    }
    if (MessageBox(Handle(), text.c_str(), Caption().c_str(), MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) != IDYES) {
        BtnCloseClick(nullptr);
        return;
    }
    if (error != 0)
        manager_->Disconnect(dmUserAsked);
    if (configJob) {
        PostToConnectThread();
    } else {
        fileOpen_ = false;
        StartUpload(currentFile_, "");
    }
}

void TUploadForm::BtnCloseClick(TComponent*)
{
    if (destroying_)
        return;
    closeAction_ = caFree;
    closing_ = true;
    Close();
}

void TUploadForm::BitBtnOkClick(TComponent*)
{
    closeAction_ = caFree;
    Close();
}

void TUploadForm::BtnInputClick(TComponent*)
{
    if (Panel1->Visible())
        return;
    resize(width(), height() + ProblemPanelHeight);
    Panel1->Show();
}

void TUploadForm::FormClose(TCloseAction& action)
{
    action = closeAction_;
}

void TUploadForm::FormDestroy()
{
    if (destroying_)
        return;
    destroying_ = true;
    closing_ = true;
    UploadThread->StopBy(stmTerminate);
    // Also wakes a connect still under way, so that the connect thread can end.
    acknowledged_ = 0;
    if (manager_)
        manager_->Disconnect(dmAsClosing);
    ConnectThread->StopBy(stmQuitMessage);
    std::error_code ec;
    if (job_ == ujProblemReport && !currentFile_.empty())
        fs::remove(currentFile_, ec);
    fs::remove(settings_.AppFolder + "/" + reportpackage::SystemInfoName, ec);
    if (download_)
        download_->Abort();
    manager_.reset();
}

LRESULT TUploadForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroying_ && msg != uploadmsg::Frame && msg != uploadmsg::StatusText)
        return TForm::WndProc(msg, wParam, lParam);
    switch (msg) {
    case uploadmsg::JobDone:
    case uploadmsg::UploadFinished:
        Completion(msg == uploadmsg::UploadFinished ? static_cast<WPARAM>(lParam) : 0);
        return 0;
    case uploadmsg::LinkProblem:
        LinkProblem(wParam, lParam);
        return 0;
    case uploadmsg::Acknowledged: {
        const std::int64_t acked = static_cast<std::int64_t>(lParam);
        if (acked > 0) {
            if (remainingMs_ <= 1000) {
                LabelTimeEstm->SetCaption("預估剩餘傳輸時間 : 少於 1 秒");
            } else {
                char text[64];
                std::snprintf(text, sizeof text, "預估剩餘傳輸時間 : %02d 分 %02d 秒",
                              static_cast<int>(remainingMs_ / 60000), static_cast<int>(remainingMs_ / 1000 % 60));
                LabelTimeEstm->SetCaption(text);
            }
        }
        SendDataFrame(acked);
        return 0;
    }
    case uploadmsg::ListComplete:
        OnListComplete();
        return 0;
    case uploadmsg::AllAcknowledged:
        SendEndFrame();
        BitBtnCancel->Hide();
        BitBtnOk->Show();
        return 0;
    case uploadmsg::CommandLine: {
        if (!sendingAllowed_) {
            BtnCloseClick(nullptr);
            return 0;
        }
        TCommandList command;
        const QStringList args = QCoreApplication::arguments();
        for (int i = 1; i < args.size(); ++i) {
            const std::string a = args[i].toStdString();
            const std::size_t eq = a.find('=');
            if (eq != std::string::npos)
                command.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        }
        if (!command.empty())
            Dispatch(command, true);
        return 0;
    }
    case uploadmsg::Frame: {
        std::unique_ptr<char[]> frame(reinterpret_cast<char*>(wParam));
        if (!destroying_)
            ParseFrame(frame.get(), static_cast<int>(lParam));
        return 0;
    }
    case uploadmsg::StatusText: {
        std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(wParam));
        if (!destroying_)
            SetStatus(*text);
        return 0;
    }
    case uploadmsg::LinkReady:
        LinkReady();
        return 0;
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}
