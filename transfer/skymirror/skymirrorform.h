// TSkyMirrorForm: "雲端自選", the cloud watch-list groups. Upload sends the six groups the boards
// hold (one request a group); download first backs the local groups up to the cloud and then,
// only when the backup went through, applies the cloud's groups to the boards; restore applies
// the backup. Requests run off the GUI thread (TNMHTTP) one after another, with a time-out.
#pragma once

#include "platform/ui/form.h"
#include "transfer/skymirror/skymirrorprotocol.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TGroupBox;
class TLabel;
class TNMHTTP;
class TQuoteInterface;

namespace records {
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

class TSkyMirrorForm : public TForm {
public:
    explicit TSkyMirrorForm(TComponent* owner, int runMode = 1);
    ~TSkyMirrorForm() override;

    TGroupBox* GBMain = nullptr;
    TBitBtn* BtnUL = nullptr;
    TBitBtn* BtnDL = nullptr;
    TBitBtn* BtnDLBK = nullptr;
    TLabel* LabelUL = nullptr;
    TLabel* LabelDL = nullptr;
    TLabel* LabelBKDL = nullptr;
    TLabel* LabelMessage = nullptr;
    TGroupBox* GBBackup = nullptr;
    TLabel* LabelInfo1 = nullptr;
    TLabel* LabelInfo2 = nullptr;
    TLabel* LabelInfo3 = nullptr;
    TLabel* LabelInfo9 = nullptr;

    void BtnULClick(TComponent* sender);
    void BtnDLClick(TComponent* sender);

    // The silent upload at the host's end (set_group2 with the computer's address); waits at
    // most timeoutMs for the requests.
    void SilentUpload(int timeoutMs);

    // Quote-store look-ups; PriceLink's unless a test puts its own in place.
    struct SymbolSource {
        std::function<records::TQuoteSymbolRecord*(const records::TSymbolKey&)> find;
        std::function<std::vector<records::TQuoteSymbolRecord*>()> listed;
    };
    static SymbolSource& Symbols();

    const std::string& UserId() const { return userId_; }
    bool Busy() const;
    int RunMode() const { return runMode_; }

private:
    enum class Step { Table, Upload, Backup, Silent, Download, Restore };
    struct Request {
        Step step;
        std::string url;
    };
    void FormCreate();
    void ReadUserId();
    void QueueUpload(skymirror::Query query, Step step, const std::string& address);
    void RunNext();
    void Finished(bool ok);
    void UploadReply(Step step, const std::string& body);
    void DownloadReply(Step step, const std::string& body);
    void* Lookup(const skymirror::Product& product);
    void* FindProduct(const skymirror::Product& product);
    std::string ResultFile(const char* extension) const;
    void EnableActions(bool on);

    bool QuoteNotice(unsigned msg, LPARAM lParam);

    std::unique_ptr<TQuoteInterface> quotes_;
    int hook_ = 0;
    std::unique_ptr<TNMHTTP> http_;
    std::deque<Request> queue_;
    Request current_{};
    bool runFailed_ = false;
    std::string root_;
    std::string service1_, service2_, tableUrl_, brokerCode_;
    bool configured_ = false;
    std::string userId_;
    int runMode_ = 1;
    skymirror::CodeTable table_;
    std::vector<records::TQuoteSymbolRecord*> listed_;
    bool listedRead_ = false;
    std::string uploadTime_, downloadTime_, backupUploadTime_, backupDownloadTime_;
};
