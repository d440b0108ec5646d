// TUploadForm: the whole uploader, UpliftCore's window inside DeskHost and Uplifter's main form.
// It takes one command (name=value entries), runs one job with the report and configuration
// service and reports the outcome: the problem report to the user, the other jobs to the windows
// the command names, by the registered completion message.
//
// Three threads meet here: the GUI thread runs the window, the frame parser, uploads and the
// completion; ConnectThread connects (under the folder lock) when it gets WM_USER+3; UploadThread
// reads the socket and cuts frames with the ring buffer. They meet only through posted messages
// and the connection unit's connected flag.
//
// The members spread over three sources: uploadform.cpp (controls, creation, dispatch,
// completion, closing), uploadform_transfer.cpp (threads, frames, uploads, downloads, results
// file) and uploadform_packages.cpp (report and backup packages, screenshot).
#pragma once

#include "common/base/instancename.h"
#include "platform/core/winmessages.h"
#include "platform/ui/form.h"
#include "uploader/uploadsettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TConfigList;
class TConnectManager;
class TDownloadReceiver;
class TFolderLock;
class TFrameFields;
class TLabel;
class TMemo;
class TPanel;
class TProgressBar;
class TReadBuffer;
class TShape;
class TWorkThread;

namespace uploadmsg {
inline constexpr UINT JobDone = WM_USER + 1;
inline constexpr UINT ConnectOrder = WM_USER + 3; // to the connect thread, second parameter 1
inline constexpr UINT LinkProblem = WM_USER + 5; // first: 1 connect failed, 0 lost; second: error
inline constexpr UINT Acknowledged = WM_USER + 15;
inline constexpr UINT ListComplete = WM_USER + 17;
inline constexpr UINT AllAcknowledged = WM_USER + 18;
inline constexpr UINT UploadFinished = WM_USER + 19; // second: 1 when nothing had to be sent
inline constexpr UINT CommandLine = WM_USER + 50;
inline constexpr UINT Frame = WM_USER + 90; // first: heap copy of the frame, second: its length
// Our own: status text from the connect thread (first: heap copy), and the connected link's first
// request, which the GUI thread sends because it owns the transfer's state.
inline constexpr UINT StatusText = WM_USER + 91;
inline constexpr UINT LinkReady = WM_USER + 92;
} // namespace uploadmsg

// Registered at start; its number is the completion message. Uplifter's posts reach DeskHost's
// windows through DeskHost's instance socket, which relays this one message.
inline constexpr const char* UploadCompletionMessageName = instancechannel::RelayedMessageName;

class TUploadForm : public TForm {
public:
    // The caption's version text: UpliftCore's window and Uplifter's differ in a few steps.
    enum class TVariant { Module, Program };

    explicit TUploadForm(TComponent* owner, TVariant variant = TVariant::Module);
    ~TUploadForm() override;

    // Selects and starts a job (UpliftCore's Execute with false, WM_USER+50 with true).
    void Dispatch(const TCommandList& command, bool fromCommandLine);

    // Controls, named as the design names them.
    TPanel* TSConfirm = nullptr;
    TPanel* TSProgress = nullptr;
    TPanel* Panel1 = nullptr; // the problem text panel
    TPanel* Panel3 = nullptr; // the report's buttons
    TLabel* Label1 = nullptr;
    TLabel* LabelDistributor = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* LabelStatus = nullptr;
    TLabel* LabelServer = nullptr;
    TLabel* LabelTimeEstm = nullptr;
    TBitBtn* Button1 = nullptr;
    TBitBtn* Button3 = nullptr;
    TBitBtn* BtnClose = nullptr;
    TBitBtn* BtnInput = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TMemo* Memo1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TShape* ShapeDownLoad = nullptr;
    TWorkThread* ConnectThread = nullptr;
    TWorkThread* UploadThread = nullptr;

    void Button1Click(TComponent* sender);
    void BtnCloseClick(TComponent* sender);
    void BitBtnOkClick(TComponent* sender);
    void BtnInputClick(TComponent* sender);

    // What a caller and the tests read.
    static UINT CompletionMessage();
    TUploadJob Job() const { return job_; }
    int ErrorCode() const { return errorCode_; }
    bool SendingAllowed() const { return sendingAllowed_; }
    bool StartedFromCommandLine() const { return fromCommandLine_; }
    const TUploadSettings& Settings() const { return settings_; }
    // The last completion code the window reported (0 before any).
    int LastCompletionCode() const { return lastCode_; }
    // The report package's path once built.
    const std::string& CurrentFileName() const { return currentFile_; }
    // How long the window stays hidden before the screenshot (5,000 ms).
    int ScreenshotDelayMs = 5000;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void FormCreate();
    void FormClose(TCloseAction& action);
    void FormDestroy();
    void SetStatus(const std::string& text);
    void SetLamp(bool on);
    void PostToConnectThread();

    // Threads (uploadform_transfer.cpp).
    void ConnectThreadExecute();
    void UploadThreadExecute();
    void ConnectOrder();
    void LinkReady();

    // Frames and transfers (uploadform_transfer.cpp).
    void SendFrame(const std::string& frame);
    void ParseFrame(const char* frame, int length);
    void OnUploadAck(const TFrameFields& f);
    void StartUpload(const std::string& fileName, const std::string& folder);
    void SendUploadHeader();
    void SendDataFrame(std::int64_t offset);
    void SendEndFrame();
    void OnListComplete();
    void SendConfigDownloadRequest();
    bool ReceiveDownload(const TFrameFields& f, const std::string& name);
    void RecordDownload(const std::string& path, const std::string& name, std::string stamp, const std::string& md5);
    void RecordUpload(const std::string& st, const std::string& xtime);
    void Completion(WPARAM wParam);
    void LinkProblem(WPARAM wParam, LPARAM lParam);
    void Notify(int code);

    // Packages (uploadform_packages.cpp).
    void BuildAndSendReport(bool screenshot);
    bool CaptureDesktop(const std::string& fileName);
    void ExtractBackupPackage();
    void RecordUpdateDigests(const std::string& folder, const std::vector<std::string>& files);

    TVariant variant_;
    std::unique_ptr<TFolderLock> folderLock_;
    std::unique_ptr<TConnectManager> manager_;
    std::unique_ptr<TReadBuffer> ring_;
    std::unique_ptr<TDownloadReceiver> download_;
    std::unique_ptr<TConfigList> configList_;
    TUploadSettings settings_;
    std::atomic<bool> connected_{false};
    bool sendingAllowed_ = false;
    bool fileOpen_ = false;
    std::string uploadData_; // the file being uploaded
    std::int64_t acknowledged_ = 0;
    std::string currentFile_;
    std::string uploadPath_;
    std::uint32_t uploadStart_ = 0;
    std::int64_t remainingMs_ = 0;
    std::string md5Text_;
    bool fromCommandLine_ = true;
    std::vector<std::string> sendList_;
    TCommandList command_;
    std::atomic<bool> closing_{false};
    TCloseAction closeAction_ = caHide;
    std::atomic<TUploadJob> job_{ujProblemReport};
    bool destroying_ = false;
    int errorCode_ = 0;
    HWND notifyHandle_ = 0;
    WPARAM notifyWParam_ = 0;
    HWND slaveNotifyHandle_ = 0;
    std::string uploadFileText_;
    std::string downloadName_;
    std::string backupUploadPackage_;
    std::string backupDownloadPackage_;
    std::string extractFolder_;
    std::string serverXTime_;
    int lastCode_ = 0;
};
