// TUploadForm: the connect and receive threads, the frames, uploads, downloads and the results
// file (see uploadform.h).
#include "uploader/uploadform.h"

#include "common/codecs/md5.h"
#include "common/net/connectmanager.h"
#include "components/workthread.h"
#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/syserror.h"
#include "platform/net/socket.h"
#include "platform/ui/label.h"
#include "uploader/configsync.h"
#include "uploader/downloadreceiver.h"
#include "uploader/folderlock.h"
#include "uploader/readbuffer.h"
#include "uploader/uploadcontrols.h"
#include "uploader/uploadframes.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr int SocketReadBytes = 256;
// The receive thread looks at its stop flags this often while the link is silent.
constexpr int ReceiveWaitMs = 200;
// An upload is read whole before its header goes out; a report or a settings file is small.
constexpr std::uintmax_t MaxUploadBytes = 256ULL * 1024 * 1024;

struct TUploadKind {
    const char* Mt;
    const char* St;
};

// The family and type of the job's upload; none for the download jobs.
bool UploadKind(TUploadJob job, TUploadKind& kind)
{
    switch (job) {
    case ujProblemReport:
        kind = {"logsys", "sndlog"};
        return true;
    case ujUploadConfig:
        kind = {"cfgsys", "sndcfgu"};
        return true;
    case ujBackupUpload:
        kind = {"cfgsys", "requplfn"};
        return true;
    default:
        return false;
    }
}

std::string NowStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
    return text;
}

} // namespace

void TUploadForm::ConnectThreadExecute()
{
    THandleThread* worker = ConnectThread->Worker();
    MSG msg{};
    while (!closing_ && !worker->Terminated()) {
        if (GetMessage(&msg, 0, 0, 0) <= 0)
            break;
        if (msg.message == uploadmsg::ConnectOrder && msg.lParam == 1)
            ConnectOrder();
        else
            DispatchMessage(&msg);
    }
}

// On the connect thread: connects (under the folder lock) and hands the first request of the job
// to the GUI thread.
void TUploadForm::ConnectOrder()
{
    const HWND self = Handle();
    const auto status = [self](const std::string& text) {
        auto* copy = new std::string(text);
        if (!PostMessage(self, uploadmsg::StatusText, reinterpret_cast<WPARAM>(copy), 0))
            delete copy;
    };
    if (manager_->Connected()) {
        const THostInfo* host = manager_->CurrentHost();
        status("連線訊息 : 已連線，不再重新連線 - " + (host ? host->Host + ":" + std::to_string(host->Port) : ""));
    } else {
        {
            TFolderLockHold hold(variant_ == TVariant::Module ? folderLock_.get() : nullptr);
            manager_->ConnectTo(job_ == ujProblemReport ? settings_.ReportServer : settings_.ConfigServer,
                                settings_.Port);
        }
        if (!manager_->Connected()) {
            const int error = manager_->LastError();
            PostMessage(self, uploadmsg::LinkProblem, 1, static_cast<LPARAM>(error != 0 ? error : 10061));
            return;
        }
        status("連線訊息 : 連線成功 - ");
    }
    UploadThread->Start();
    PostMessage(self, uploadmsg::LinkReady, 0, 0);
}

void TUploadForm::UploadThreadExecute()
{
    THandleThread* worker = UploadThread->Worker();
    const HWND self = Handle();
    char chunk[SocketReadBytes];
    while (!worker->Terminated() && !closing_) {
        std::shared_ptr<plat::TcpSocket> socket = manager_->Socket();
        if (!socket || !manager_->Connected()) {
            worker->Suspend();
            continue;
        }
        const int n = socket->Receive(chunk, sizeof chunk, ReceiveWaitMs);
        if (n < 0 && socket->LastError() == 10060)
            continue;
        if (n <= 0) {
            // A link this window closed itself (the socket was cancelled) is no problem to report.
            if (connected_ && manager_->Connected()) {
                PostMessage(self, uploadmsg::LinkProblem, 0, n < 0 ? static_cast<LPARAM>(socket->LastError()) : 0);
                manager_->Disconnect(n < 0 ? dmAddrError : dmServerOff);
            }
            continue;
        }
        // A ring that cannot take the bytes holds no frame that could still be completed.
        if (!ring_->Append(chunk, n)) {
            ring_->Clear();
            continue;
        }
        while (const int length = ring_->FindFrame()) {
            auto* copy = new char[static_cast<std::size_t>(length) + 1];
            const int got = ring_->ReadFrame(copy, length + 1);
            copy[got] = '\0';
            if (got <= 0 || !PostMessage(self, uploadmsg::Frame, reinterpret_cast<WPARAM>(copy), got))
                delete[] copy;
        }
    }
}

void TUploadForm::LinkReady()
{
    if (closing_)
        return;
    SetLamp(true);
    switch (job_) {
    case ujProblemReport:
        SendUploadHeader();
        break;
    case ujUploadConfig:
    case ujDownloadConfig:
    case ujSyncConfig:
        SendFrame(uploadframes::ListRequest(settings_.Company, settings_.Software, settings_.User));
        break;
    case ujBackupUpload:
        // The package is a plain name inside Upload; any other name reads nothing.
        fileOpen_ = false;
        if (PlainFileName(backupUploadPackage_))
            StartUpload(backupUploadPackage_, settings_.AppFolder + "/Upload");
        break;
    case ujBackupDownload:
        if (!backupDownloadPackage_.empty())
            SendFrame(uploadframes::BackupDownloadRequest(settings_.Company, settings_.Software, settings_.User,
                                                          backupDownloadPackage_));
        break;
    }
}

void TUploadForm::SendFrame(const std::string& frame)
{
    if (frame.empty())
        return;
    if (settings_.DebugCloudBackup)
        plat::OutputDebugText("<Uploader><Send>" + frame);
    if (manager_->Send(frame.data(), static_cast<int>(frame.size())) < 0) {
        const DWORD error = static_cast<DWORD>(manager_->LastError());
        SetStatus("Send Error : " + SysErrorMessage(error) + " (" + std::to_string(error) + ")");
    }
}

void TUploadForm::ParseFrame(const char* frame, int length)
{
    if (settings_.DebugCloudBackup)
        plat::OutputDebugText("<Uploader><Recv>" + std::string(frame, static_cast<std::size_t>(length)));
    TFrameFields f;
    SplitFrameFields(frame, length, f, '|');
    const std::string mt = f.Value("mt");
    if (mt != "logsys" && mt != "cfgsys") {
        SetStatus("不明回應 => " + std::string(frame, static_cast<std::size_t>(length)));
        manager_->Disconnect(dmProcError);
        SetLamp(false);
        return;
    }
    const std::string st = f.Value("st");
    if (st == "rcvlog" || st == "rcvcfgu" || st == "requplfn") {
        OnUploadAck(f);
    } else if (st == "rcvcfgd") {
        if (ReceiveDownload(f, downloadName_))
            PostMessage(Handle(), uploadmsg::JobDone, 0, 0);
    } else if (st == "rcvlst") {
        bool complete;
        {
            TFolderLockHold hold(folderLock_.get());
            complete = configList_->ReadListElement(f, settings_.ResultsFile);
        }
        if (complete)
            PostMessage(Handle(), uploadmsg::ListComplete, 0, 0);
    } else if (st == "reqdnlfn") {
        if (ReceiveDownload(f, backupDownloadPackage_))
            PostMessage(Handle(), uploadmsg::JobDone, 0, 0);
    }
}

void TUploadForm::OnUploadAck(const TFrameFields& f)
{
    const long long scnt = f.Number("scnt", -2);
    if (scnt == 0) {
        acknowledged_ = 0;
        PostMessage(Handle(), uploadmsg::Acknowledged, 0, 0);
    } else if (scnt > 0) {
        const long long trdsz = f.Number("trdsz", -1);
        // A count past the file's end would make the next frame read outside it.
        if (trdsz < 0 || trdsz > static_cast<long long>(uploadData_.size())) {
            SetStatus("伺服器回應長度錯誤");
            manager_->Disconnect(dmProcError);
        } else {
            acknowledged_ = trdsz;
            if (fileOpen_ && acknowledged_ > 0) {
                const std::int64_t elapsed = static_cast<std::int64_t>(GetTickCount() - uploadStart_);
                remainingMs_ =
                    (static_cast<std::int64_t>(uploadData_.size()) - acknowledged_) * elapsed / acknowledged_;
            }
            ProgressBar1->SetPosition(acknowledged_);
            PostMessage(Handle(), uploadmsg::Acknowledged, 0, static_cast<LPARAM>(acknowledged_));
        }
    } else if (scnt == -1) {
        acknowledged_ = 0;
        manager_->Disconnect(dmProcError);
        SetStatus("檔案傳輸完畢");
        ProgressBar1->SetPosition(ProgressBar1->Max());
        serverXTime_ = f.Value("xtime");
        if (job_ == ujUploadConfig || job_ == ujBackupUpload)
            RecordUpload(f.Value("st"), serverXTime_);
        PostMessage(Handle(), uploadmsg::UploadFinished, 0, 0);
    }
    const std::string msg = f.Value("msg");
    if (!msg.empty())
        LabelServer->SetCaption("主機訊息 : " + msg);
}

void TUploadForm::StartUpload(const std::string& fileName, const std::string& folder)
{
    const std::string path = folder.empty() ? fileName : folder + "/" + fileName;
    if (fileName.empty() || !FileExists(path))
        return;
    currentFile_ = fileName;
    uploadPath_ = path;
    if (!sendingAllowed_)
        return;
    if (!fileOpen_) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        if (ec || size > MaxUploadBytes || !in) {
            SetStatus("檔案讀取錯誤!!!");
            return;
        }
        uploadData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fileOpen_ = true;
    }
    unsigned char digest[17] = {};
    MD5Buffer(uploadData_.data(), static_cast<std::uint32_t>(uploadData_.size()), digest);
    md5Text_ = MD5DigestToHex(digest);
    acknowledged_ = 0;
    if (!manager_->Connected()) {
        PostToConnectThread();
        return;
    }
    if (configList_->ServerMd5.empty() || configList_->ServerMd5 != md5Text_)
        SendUploadHeader();
    else
        PostMessage(Handle(), uploadmsg::UploadFinished, 0, 1);
}

void TUploadForm::SendUploadHeader()
{
    if (!fileOpen_ || uploadData_.empty()) {
        PostMessage(Handle(), uploadmsg::AllAcknowledged, 0, 0);
        return;
    }
    TUploadKind kind{};
    if (!UploadKind(job_, kind))
        return;
    // The service stores the upload under its name; the folders it came from stay here.
    const std::string fn = fs::path(currentFile_).filename().string();
    const std::string header =
        uploadframes::UploadHeader(kind.Mt, kind.St, settings_.Company, settings_.Software, settings_.User, fn,
                                   static_cast<std::int64_t>(uploadData_.size()), md5Text_);
    if (header.empty()) {
        SetStatus("檔案名稱無法傳送 : " + fn);
        return;
    }
    SendFrame(header);
    ProgressBar1->SetFailed(false);
    ProgressBar1->SetMax(static_cast<long long>(uploadData_.size()));
    uploadStart_ = GetTickCount();
    remainingMs_ = 0;
    LabelTimeEstm->SetCaption("");
    LabelTimeEstm->Show();
}

void TUploadForm::SendDataFrame(std::int64_t offset)
{
    TUploadKind kind{};
    const std::int64_t size = static_cast<std::int64_t>(uploadData_.size());
    if (!fileOpen_ || offset >= size || !UploadKind(job_, kind)) {
        PostMessage(Handle(), uploadmsg::AllAcknowledged, 0, 0);
        return;
    }
    const int length = static_cast<int>(std::min<std::int64_t>(uploadframes::DataChunk, size - offset));
    char buffer[uploadframes::SendBufferSize];
    const int n = uploadframes::DataFrame(buffer, kind.Mt, kind.St, offset, uploadData_.data() + offset, length);
    if (n <= 0) {
        SetStatus("檔案讀取錯誤!!!");
        manager_->Disconnect(dmProcError);
        return;
    }
    SendFrame(std::string(buffer, static_cast<std::size_t>(n)));
}

void TUploadForm::SendEndFrame()
{
    TUploadKind kind{};
    if (UploadKind(job_, kind))
        SendFrame(uploadframes::EndFrame(kind.Mt, kind.St));
}

void TUploadForm::OnListComplete()
{
    if (job_ == ujSyncConfig) {
        if (configList_->ServerMd5.empty()) {
            if (FileExists(uploadFileText_)) {
                job_ = ujUploadConfig;
                fileOpen_ = false;
                StartUpload(uploadFileText_, "");
            } else {
                job_ = ujDownloadConfig;
                errorCode_ = 0;
                PostMessage(Handle(), uploadmsg::JobDone, 0, 0);
            }
            return;
        }
        TSyncDirection direction;
        const std::string stamp = PadStamp(configList_->ServerStamp);
        {
            TFolderLockHold hold(folderLock_.get());
            direction = DecideSync(settings_.ResultsFile, stamp, md5Text_, configList_->ServerMd5);
        }
        if (direction == TSyncDirection::Upload) {
            job_ = ujUploadConfig;
            fileOpen_ = false;
            StartUpload(uploadFileText_, "");
        } else if (direction == TSyncDirection::Download) {
            job_ = ujDownloadConfig;
            SendConfigDownloadRequest();
        } else {
            PostMessage(Handle(), uploadmsg::JobDone, 0, 0);
            RecordDownload("", "", stamp, "");
        }
        return;
    }
    if (job_ == ujUploadConfig) {
        fileOpen_ = false;
        StartUpload(uploadFileText_, "");
    } else if (job_ == ujDownloadConfig) {
        SendConfigDownloadRequest();
    }
}

void TUploadForm::SendConfigDownloadRequest()
{
    SendFrame(uploadframes::ConfigDownloadRequest(settings_.Company, settings_.Software, settings_.User));
    ProgressBar1->SetPosition(0);
    uploadStart_ = GetTickCount();
    LabelTimeEstm->SetCaption("");
    LabelTimeEstm->Show();
}

bool TUploadForm::ReceiveDownload(const TFrameFields& f, const std::string& name)
{
    if (closing_) {
        if (download_->Abort()) {
            ProgressBar1->SetFailed(true);
            SetStatus("使用者 中止下載");
        }
        return false;
    }
    // Only the closing frame names the digest the download is checked against.
    const std::string expected;
    const long long scnt = f.Number("scnt", -2);
    const TDownloadReceiver::TOutcome out = download_->Receive(f, name, expected);
    if (scnt == 0) {
        ProgressBar1->SetFailed(false);
        ProgressBar1->SetMax(download_->Size());
        uploadStart_ = GetTickCount();
    }
    ProgressBar1->SetPosition(download_->Received());
    if (!out.Status.empty())
        SetStatus(out.Status);
    else if (scnt > 0)
        SetStatus("下載中");
    if (out.Error != 0)
        ProgressBar1->SetFailed(true);
    if (!out.Ended) {
        if (out.Error == 206)
            errorCode_ = 206;
        return false;
    }
    errorCode_ = out.Error;
    const std::string target = settings_.TempFolder + "/" + name;
    const std::string serverMd5 = f.Value("md5").empty() ? expected : f.Value("md5");
    if (out.Error == 205) {
        TFolderLockHold hold(folderLock_.get());
        RecordMd5Mismatch(settings_.AppFolder, target, download_->ReceivedMd5(), serverMd5);
    }
    if (out.Error == 201)
        manager_->Disconnect(dmProcError);
    if (out.Error == 0 && (job_ == ujDownloadConfig || job_ == ujBackupDownload)) {
        if (serverMd5.empty())
            RecordDownload(target, name, configList_->ServerStamp, "");
        else
            RecordDownload(target, name, "", serverMd5);
    }
    return true;
}

void TUploadForm::RecordDownload(const std::string& path, const std::string& name, std::string stamp,
                                 const std::string& md5)
{
    TFolderLockHold hold(folderLock_.get());
    ForceDirectories(ExtractFilePath(settings_.ResultsFile));
    TMemIniFile ini(settings_.ResultsFile);
    if (job_ == ujDownloadConfig) {
        if (!stamp.empty())
            ini.WriteString("DownloadConfig", "SyncTime", stamp);
        if (!name.empty())
            ini.WriteString("DownloadConfig", "FileName", name);
        if (!md5.empty())
            ini.WriteString("DownloadConfig", "FileMD5", md5);
    } else if (job_ == ujBackupDownload) {
        if (stamp.empty())
            stamp = NowStamp();
        ini.WriteString(name, "DownloadSyncTime", stamp);
        ini.WriteString(name, "DownloadPath", path);
        ini.WriteString(name, "DownloadFileMD5", md5);
    }
    ini.WriteString("Common", "SyncTime", stamp);
    ini.UpdateFile();
}

void TUploadForm::RecordUpload(const std::string& st, const std::string& xtime)
{
    const std::string stamp = PadStamp(xtime);
    TFolderLockHold hold(folderLock_.get());
    ForceDirectories(ExtractFilePath(settings_.ResultsFile));
    TMemIniFile ini(settings_.ResultsFile);
    if (st == "requplfn") {
        ini.WriteString(backupUploadPackage_, "UploadSyncMode", "requplfn");
        ini.WriteString(backupUploadPackage_, "UploadSyncTime", stamp);
        ini.WriteString(backupUploadPackage_, "UploadPath", settings_.AppFolder + "/Upload");
        ini.WriteString(backupUploadPackage_, "UploadFileMD5", md5Text_);
    } else {
        ini.WriteString("UploadConfig", "SyncMode", st);
        ini.WriteString("UploadConfig", "SyncTime", stamp);
        ini.WriteString("UploadConfig", "FileName", uploadFileText_);
        ini.WriteString("UploadConfig", "FileMD5", md5Text_);
        ini.WriteString("Common", "SyncTime", stamp);
        ini.WriteString("LastSync", "SyncTime", stamp);
    }
    ini.UpdateFile();
}
