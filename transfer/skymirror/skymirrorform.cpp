/*
 * Moves the user's watch-list groups between the local boards and a web service, one queued HTTP
 * request at a time. A click builds complete request URLs and appends them to queue_; RunNext
 * starts the front one, and Finished handles its outcome by the step kept in current_ before
 * calling RunNext again, until the queue is empty. Upload replies set labels and times and can
 * take a pending download out of the queue, while download replies are parsed, matched to
 * quote-store records and saved as boards. The constructor calls FormCreate last, because that
 * reads settings, sets labels and may already start a request, so the controls and http_ must
 * exist by then.
 */
#include "transfer/skymirror/skymirrorform.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/tilebankbinding.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/symbol.h"
#include "common/records/boardnotice.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"
#include "platform/net/nmhttp.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using skymirror::Query;

using TSkyMirrorControlRow = formbuilder::TControlRow<TSkyMirrorForm, TGroupBox, TBitBtn, TLabel>;

// The third column names the parent, and a group box's row stands before the rows placed inside
// it. BtnUL and BtnDL share the handler BtnULClick, which tells them apart by its sender, while
// BtnDLBK goes to BtnDLClick. The handler names here must match those registered in the
// constructor.
const TSkyMirrorControlRow ControlRows[] = {
    {"GBMain", &TSkyMirrorForm::GBMain, "SkyMirrorForm", 8, 8, 575, 160, "Caption=自選股設定", ""},
    {"BtnUL", &TSkyMirrorForm::BtnUL, "GBMain", 16, 28, 200, 30, "Caption=上傳至雲端資料庫", "OnClick=BtnULClick"},
    {"BtnDL", &TSkyMirrorForm::BtnDL, "GBMain", 16, 66, 200, 30, "Caption=從雲端資料庫下載", "OnClick=BtnULClick"},
    {"BtnDLBK", &TSkyMirrorForm::BtnDLBK, "GBMain", 16, 104, 200, 30, "Caption=回復前次群組商品", "OnClick=BtnDLClick"},
    {"LabelUL", &TSkyMirrorForm::LabelUL, "GBMain", 228, 34, 330, 20, "", ""},
    {"LabelDL", &TSkyMirrorForm::LabelDL, "GBMain", 228, 72, 330, 20, "", ""},
    {"LabelBKDL", &TSkyMirrorForm::LabelBKDL, "GBMain", 228, 110, 330, 20, "", ""},
    {"LabelMessage", &TSkyMirrorForm::LabelMessage, "GBMain", 16, 136, 540, 20, "FontColor=clRed", ""},
    {"GBBackup", &TSkyMirrorForm::GBBackup, "SkyMirrorForm", 8, 176, 575, 212, "Caption=雲端自選股功能說明", ""},
    {"LabelInfo1", &TSkyMirrorForm::LabelInfo1, "GBBackup", 12, 28, 550, 20,
     "Caption=1. 上傳：將本機六個自選群組存到雲端資料庫。", ""},
    {"LabelInfo2", &TSkyMirrorForm::LabelInfo2, "GBBackup", 12, 54, 550, 20,
     "Caption=2. 下載：先將本機群組備份到雲端，再以雲端群組取代本機群組。", ""},
    {"LabelInfo3", &TSkyMirrorForm::LabelInfo3, "GBBackup", 12, 80, 550, 20,
     "Caption=3. 回復：以前次下載前的備份取代本機群組。", ""},
    {"LabelInfo9", &TSkyMirrorForm::LabelInfo9, "GBBackup", 12, 106, 550, 40, "WordWrap=True", ""},
};

// An empty path stays empty instead of turning into "/", so a caller can still test it for
// emptiness.
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// What a product text needs of a quote-store record.
skymirror::ProductSymbol Describe(records::TQuoteSymbolRecord* record)
{
    skymirror::ProductSymbol s;
    s.market = record->Key.exc;
    s.kind = record->Key.sexc;
    s.symbol = records::FieldString(record->Key.sno);
    s.commodity = records::FieldString(record->comn);
    // The store marks a missing commodity with "-" and a missing month with "--"; both become
    // empty text here, so that ProductText and FindProduct have one form of "none" to deal with.
    if (s.commodity == "-")
        s.commodity.clear();
    TOptSym sym(record);
    s.setmon = sym.GetText(333).bytes;
    if (s.setmon == "--")
        s.setmon.clear();
    s.typeCode = static_cast<int>(sym.GetTypeCode());
    s.callPut = sym.GetSide();
    s.strike = sym.GetStrike();
    return s;
}

} // namespace

// One source shared by all forms of the process, built on first use. Its functions test the
// pricelink pointers at each call, not when the source is built, so a quote library bound later is
// still picked up.
TSkyMirrorForm::SymbolSource& TSkyMirrorForm::Symbols()
{
    static SymbolSource source{[](const records::TSymbolKey& key) -> records::TQuoteSymbolRecord* {
                                   return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
                               },
                               []() {
                                   std::vector<records::TQuoteSymbolRecord*> all;
                                   if (!pricelink::CodeFinder)
                                       return all;
                                   // A callback without captures, so that it converts to a plain
                                   // function pointer; the vector to fill travels through the data
                                   // argument instead.
                                   const TItemCallback add = [](void* item, void* data) {
                                       static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(
                                           static_cast<records::TQuoteSymbolRecord*>(item));
                                   };
                                   // Exchange 2 under any sub-exchange; a quote store that takes the exchange alone
                                   // lists nothing for that key, and is asked for exchange 2.
                                   pricelink::CodeFinder(add, static_cast<std::int32_t>(2u | (65535u << 16)), &all);
                                   if (all.empty())
                                       pricelink::CodeFinder(add, 2, &all);
                                   return all;
                               }};
    return source;
}

TSkyMirrorForm::TSkyMirrorForm(TComponent* owner, int runMode) : TForm(owner), runMode_(runMode)
{
    SetName("SkyMirrorForm");
    SetCaption("雲端自選");
    resize(591, 396);
    setFixedSize(591, 396);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(16);
    setFont(font);
    formbuilder::Build(this, "SkyMirrorForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("BtnULClick", &TSkyMirrorForm::BtnULClick),
                                             formbuilder::Handler("BtnDLClick", &TSkyMirrorForm::BtnDLClick)));
    LabelInfo9->SetCaption("   每個群組可設定50檔商品，共提供6個自選群組設定；超過的群組/商品不會上傳。");
    LabelInfo9->setWordWrap(true);
    // In run mode 2 closing only hides the form, so its state lives on for the next showing; in
    // the other modes closing frees it.
    OnClose = [this](TCloseAction& action) { action = runMode_ == 2 ? caHide : caFree; };
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        move(work.x() + (work.width() - width()) / 2, work.y() + (work.height() - height()) / 2);
    }
    http_ = std::make_unique<TNMHTTP>();
    http_->SetTimeOut(15000);
    // Both outcomes lead to Finished, so the queue moves on after a failure as well as after a
    // success.
    http_->OnSuccess = [this](TNMHTTP*, TCmdType) { Finished(true); };
    http_->OnFailure = [this](TNMHTTP*, TCmdType) { Finished(false); };
    FormCreate();
}

// The window hook goes first because its lambda holds this. The pricelink closings need the form's
// Handle, so they run while the form still exists, and only if quotes_ was created. The four times
// are written last, under the file name of the current user; with no usable user id nothing is
// stored.
TSkyMirrorForm::~TSkyMirrorForm()
{
    if (hook_)
        UnhookWindowProc(hook_);
    if (quotes_) {
        if (pricelink::CloseUtilityStatus)
            pricelink::CloseUtilityStatus(Handle());
        if (pricelink::CloseAcctInfo)
            pricelink::CloseAcctInfo(Handle());
    }
    quotes_.reset();
    http_.reset();
    tilebankbinding::Release();
    const std::string file = ResultFile(".ini");
    if (!file.empty()) {
        TMemIniFile ini(file);
        ini.WriteString("Result", "UploadTime", uploadTime_);
        ini.WriteString("Result", "DownloadTime", downloadTime_);
        ini.WriteString("Result", "BKUploadTime", backupUploadTime_);
        ini.WriteString("Result", "BKDownloadTime", backupDownloadTime_);
        ini.UpdateFile();
    }
}

// The order matters: the root is needed for the bindings and paths, and brokerCode_ and
// configured_ must be set before ReadUserId, which uses both. The hook is installed before the
// pricelink windows are opened, so that a notice sent during the opening already finds its
// handler.
void TSkyMirrorForm::FormCreate()
{
    // A missing function, a null result and an empty string are treated alike: each falls back to
    // the platform's own root.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    root_ = WithSlash(root && *root ? std::string(root) : plat::AppRoot());
    tilebankbinding::Bind(root_);
    std::string custom = PlatformFolder(13);
    if (custom.empty())
        custom = root_ + "CustomLib";
    TMemIniFile settings(WithSlash(custom) + "SkyMirror.ini");
    service1_ = settings.ReadString("Service", "Endpoint1", "");
    service2_ = settings.ReadString("Service", "Endpoint2", "");
    tableUrl_ = settings.ReadString("Service", "ProductTable", "");
    brokerCode_ = settings.ReadString("Service", "BrokerCode", "");
    // Only the first endpoint decides whether the buttons work. The second serves the silent
    // upload alone, which tests it for itself.
    configured_ = !service1_.empty();
    ReadUserId();
    // The quote log-in's notices: an accepted log-in brings the user, a lost link stops the actions.
    quotes_ = std::make_unique<TQuoteInterface>(PlatformFolder(12));
    hook_ = HookWindowProc([this](UINT msg, WPARAM, LPARAM lParam, LRESULT&) { return QuoteNotice(msg, lParam); });
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(Handle());
    if (pricelink::OpenUtilityStatus)
        pricelink::OpenUtilityStatus(Handle());
    if (pricelink::OnLine && !pricelink::OnLine())
        GBMain->setEnabled(false);
    // Each showing follows the quote link: the actions need it up (and a user and a service).
    OnShow = [this] {
        // Without an OnLine function the link state is unknown, and the showing leaves the group
        // box as it was.
        if (pricelink::OnLine)
            GBMain->setEnabled(pricelink::OnLine() && configured_ && userId_ != "Anonymous");
    };
    if (!configured_) {
        LabelMessage->SetCaption("雲端自選服務尚未設定");
        EnableActions(false);
    }
    if (!tableUrl_.empty()) {
        // The table request makes Busy true, so a click is turned away until the request has
        // ended. Uploads from the buttons therefore start with the table in place, or with an
        // empty one if fetching it failed. This does not depend on configured_.
        queue_.push_back({Step::Table, tableUrl_});
        RunNext();
    }
}

// Runs at start and again after each accepted log-in, so everything that depends on the user is
// refreshed here: the id, the result labels, the stored times and the enabled state.
void TSkyMirrorForm::ReadUserId()
{
    TMemIniFile info(root_ + "Temp/PriceGateInfo.ini");
    userId_ = skymirror::NormaliseUserId(info.ReadString("Common", "Username", "Anonymous"), brokerCode_);
    // NormaliseUserId can turn the name into "ANONYMOUS", which the comparisons elsewhere in the
    // form would not recognise, so the exact spelling is put back.
    if (info.ReadString("Common", "Username", "Anonymous") == "Anonymous")
        userId_ = "Anonymous";
    LabelUL->SetCaption("");
    LabelDL->SetCaption("");
    LabelBKDL->SetCaption("");
    // The file name is made from userId_, so this has to follow the lines that set it.
    const std::string file = ResultFile(".ini");
    if (!file.empty()) {
        TMemIniFile ini(file);
        uploadTime_ = ini.ReadString("Result", "UploadTime", "");
        downloadTime_ = ini.ReadString("Result", "DownloadTime", "");
        backupUploadTime_ = ini.ReadString("Result", "BKUploadTime", "");
        backupDownloadTime_ = ini.ReadString("Result", "BKDownloadTime", "");
    }
    const bool on = userId_ != "Anonymous" && configured_;
    GBMain->setEnabled(on);
    GBBackup->setEnabled(on);
}

// Returns false on every path, also for the notices it acts on. A lost link disables the group box
// but leaves queued requests alone.
bool TSkyMirrorForm::QuoteNotice(unsigned msg, LPARAM lParam)
{
    if (msg != WM_QUOTEUPDATE)
        return false;
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == quotenotice::LoginResult && subtype == quotenotice::LoginAccepted) {
        ReadUserId();
        GBMain->setEnabled(configured_ && userId_ != "Anonymous");
    } else if (format == quotenotice::Connection && subtype == quotenotice::Disconnected) {
        GBMain->setEnabled(false);
    }
    return false;
}

void TSkyMirrorForm::EnableActions(bool on)
{
    GBMain->setEnabled(on);
}

// With root "C:/App/", user "AB12" and ".ini" this gives "C:/App/Config/SkyMirror-AB12.ini". Empty
// text means that there is no file to use, either because the root is unknown or because the id
// cannot serve as part of a file name; callers must test for it.
std::string TSkyMirrorForm::ResultFile(const char* extension) const
{
    const std::string id = skymirror::FileNameUserId(userId_);
    if (id.empty() || root_.empty())
        return std::string();
    return root_ + "Config/SkyMirror-" + id + extension;
}

// The queue counts as well as the running request, so a run still reads as busy in the moment
// between one reply and the next request.
bool TSkyMirrorForm::Busy() const
{
    return http_->Busy() || !queue_.empty();
}

// Appends one request per group and starts none; the caller does that with RunNext. Each URL is
// finished here, with the groups and the code table as they are now, so a backup queued ahead of a
// download holds the groups from before the replacement. If the boards cannot be read, nothing is
// queued, and the caller sees that only from the queue.
void TSkyMirrorForm::QueueUpload(Query query, Step step, const std::string& address)
{
    if (!tilebankbinding::InquirySonBoard)
        return;
    TList groups;
    if (!tilebankbinding::InquirySonBoard(6, &groups))
        return;
    for (int n = 0; n < groups.Count(); ++n) {
        auto* board = static_cast<TBoardNotice*>(groups.Items(n));
        // A null entry is passed over but keeps its number: if the second of three is null, the
        // others go up as groups 1 and 3.
        if (!board)
            continue;
        std::vector<skymirror::ProductSymbol> symbols;
        if (board->List)
            for (int i = 0; i < board->List->Count(); ++i)
                if (auto* record = static_cast<records::TQuoteSymbolRecord*>(board->List->Items(i))) {
                    // The quote store's own record of the key, when it has one, carries every field.
                    records::TQuoteSymbolRecord* stored = Symbols().find ? Symbols().find(record->Key) : nullptr;
                    symbols.push_back(Describe(stored ? stored : record));
                }
        const std::string caption = plat::Cp950ToUtf8(records::FieldString(board->SourceTag));
        const std::string part = skymirror::GroupPart(n + 1, caption, skymirror::ProductsPart(symbols, table_));
        queue_.push_back({step, skymirror::RequestUrl(query, service1_, service2_, userId_, address, part)});
        // The records and their lists are ours now.
        delete board->List;
        delete board;
    }
}

// Handles upload and download, told apart by sender. With six groups a download queues seven
// requests: six backups and then the download itself, which has to stay last because a failing
// backup cancels it by removing it from the queue.
void TSkyMirrorForm::BtnULClick(TComponent* sender)
{
    if (!tilebankbinding::InquirySonBoard || !configured_)
        return;
    if (Busy()) {
        LabelMessage->SetCaption("雲端自選服務處理中，請稍候");
        return;
    }
    LabelMessage->SetCaption("");
    // Cleared once per run and not per request, so that one failed group marks the whole run as
    // failed.
    runFailed_ = false;
    if (sender == BtnDL) {
        LabelDL->SetCaption("");
        QueueUpload(Query::BackupUpload, Step::Backup, "");
        queue_.push_back(
            {Step::Download, skymirror::RequestUrl(Query::Download, service1_, service2_, userId_, "", "")});
    } else {
        LabelUL->SetCaption("");
        QueueUpload(Query::Upload, Step::Upload, "");
        // Without a group nothing goes up; the user is told rather than left guessing.
        if (queue_.empty()) {
            LabelUL->SetCaption("上傳失敗");
            LabelMessage->SetCaption("沒有自選群組可上傳");
            return;
        }
    }
    RunNext();
}

// Queues the single restore request. Unlike the download, it makes no backup of the local groups
// first.
void TSkyMirrorForm::BtnDLClick(TComponent*)
{
    if (!configured_)
        return;
    if (Busy()) {
        LabelMessage->SetCaption("雲端自選服務處理中，請稍候");
        return;
    }
    LabelMessage->SetCaption("");
    LabelBKDL->SetCaption("");
    queue_.push_back({Step::Restore, skymirror::RequestUrl(Query::Restore, service1_, service2_, userId_, "", "")});
    RunNext();
}

// Blocks its caller while still serving events, because the request handlers that empty the queue
// run from the event loop. The time is checked between slices of up to 50 ms, so the wait can run
// slightly over timeoutMs.
void TSkyMirrorForm::SilentUpload(int timeoutMs)
{
    if (service2_.empty() || userId_ == "Anonymous")
        return;
    runFailed_ = false;
    QueueUpload(Query::SilentUpload, Step::Silent, plat::LocalAddressToward(service2_));
    RunNext();
    QElapsedTimer clock;
    clock.start();
    while (Busy() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Busy()) {
        // The queue is emptied before the abort, so if the abort ends in Finished, RunNext finds
        // nothing more to start.
        queue_.clear();
        http_->Abort();
    }
}

// Does nothing while a request is running, so it may be called at any time. current_ keeps the
// started request, since Finished gets no other hint of which step has ended.
void TSkyMirrorForm::RunNext()
{
    while (!queue_.empty() && !http_->Busy()) {
        current_ = queue_.front();
        queue_.pop_front();
        if (http_->Get(current_.url))
            return;
        // A request that could not even be started is reported as failed right here. Finished
        // calls RunNext itself, so the loop tests the queue and http_ afresh afterwards.
        Finished(false);
    }
}

void TSkyMirrorForm::Finished(bool ok)
{
    // Body and step are copied first, because the RunNext at the end replaces current_ and may
    // begin another transfer.
    const std::string body = ok ? http_->Body() : std::string();
    const Step step = current_.step;
    if (!ok) {
        if (step == Step::Table)
            ; // the table is optional: codes are sent as they are
        else
            LabelMessage->SetCaption("雲端自選服務連線失敗");
        if (step == Step::Backup) {
            // The local groups were not saved: nothing may replace them.
            runFailed_ = true;
            // Only the download is dropped. Backups of further groups stay in the queue and are
            // still sent.
            std::erase_if(queue_, [](const Request& r) { return r.step == Step::Download; });
            LabelDL->SetCaption("備份失敗，未下載");
        } else if (step == Step::Upload || step == Step::Silent) {
            runFailed_ = true;
            LabelUL->SetCaption("上傳失敗");
        }
    } else if (step == Step::Table) {
        table_ = skymirror::ParseCodeTable(body);
    } else if (step == Step::Upload || step == Step::Backup || step == Step::Silent) {
        UploadReply(step, body);
    } else {
        DownloadReply(step, body);
    }
    // Must come last: the steps above may have removed the download from the queue, and the next
    // request must not start before that.
    RunNext();
}

// A reply counts as success only if it parses and carries no message. Since runFailed_ stays set
// for the run, a refusal of group 2 leaves the label at 上傳失敗 even when groups 3 to 6 are accepted.
void TSkyMirrorForm::UploadReply(Step step, const std::string& body)
{
    skymirror::Reply reply;
    const bool read = !body.empty() && skymirror::ParseReply(body, &reply);
    if (!read || !reply.message.empty()) {
        LabelMessage->SetCaption(read ? reply.message : "雲端自選服務回覆格式錯誤");
        runFailed_ = true;
    }
    const std::string time = skymirror::TimeText("最後上傳時間 ", reply.datatime);
    const char* result = runFailed_ ? "上傳失敗" : "上傳成功";
    if (step == Step::Backup) {
        // TimeText gives empty text for a missing or malformed time; the last known time is then
        // kept.
        if (!time.empty())
            backupUploadTime_ = time;
        LabelDL->SetCaption(result);
        if (runFailed_)
            std::erase_if(queue_, [](const Request& r) { return r.step == Step::Download; });
    } else {
        if (!time.empty())
            uploadTime_ = time;
        LabelUL->SetCaption(result);
    }
}

// Wraps FindProduct to leave a debug line for a product without a record. The null is passed on,
// and BuildBoards then leaves that product out.
void* TSkyMirrorForm::Lookup(const skymirror::Product& p)
{
    void* found = FindProduct(p);
    if (!found && plat::DebugOutputEnabled())
        ::OutputDebugString(("[TSkyMirrorForm] no symbol for " + p.type + " " + p.id + " " + p.trade + " " + p.mth +
                             (pricelink::FindSymbol ? "" : " (no quote store)"))
                                .c_str());
    return found;
}

// Turns a product of the service back into a quote-store record, the reverse of Describe and
// ProductText. Stocks ("S") are looked up by key; futures and options ("F") are searched for in
// the listed records, as the service gives commodity and month instead of a key. Returns null when
// nothing fits.
void* TSkyMirrorForm::FindProduct(const skymirror::Product& p)
{
    const auto& source = Symbols();
    if (p.type == "S") {
        if (p.id.empty() || p.trade.empty())
            return nullptr;
        const std::string code = skymirror::FromServiceCode(table_, p.id);
        records::TSymbolKey key{};
        key.exc = 1;
        // The key starts out zeroed and one byte is held back, so sno stays terminated even when
        // the code is cut.
        std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
        if (p.trade == "E") {
            // Sub-exchange 4 pairs with the letter E that ProductText writes for kind 4. Any other
            // letter goes through 0, then 1, then 0xFFFF, stopping at the first hit.
            key.sexc = 4;
            return source.find ? source.find(key) : nullptr;
        }
        key.sexc = 0;
        records::TQuoteSymbolRecord* found = source.find ? source.find(key) : nullptr;
        if (!found && source.find) {
            key.sexc = 1;
            found = source.find(key);
        }
        // A quote server that lists its stocks under no sub-exchange: the code under any.
        if (!found && source.find) {
            key.sexc = 0xFFFF;
            found = source.find(key);
        }
        return found;
    }
    if (p.type != "F")
        return nullptr;
    // The list is fetched once per form and then reused, as a download may look up many products.
    // An empty answer also counts as read and is not asked for again.
    if (!listedRead_) {
        listed_ = source.listed ? source.listed() : std::vector<records::TQuoteSymbolRecord*>{};
        listedRead_ = true;
    }
    const std::string code = skymirror::FromServiceCode(table_, p.id);
    for (records::TQuoteSymbolRecord* record : listed_) {
        if (!record || record->Key.exc != 2)
            continue;
        const skymirror::ProductSymbol s = Describe(record);
        if (s.commodity != code)
            continue;
        if (p.trade == "F" && s.kind != 3) {
            // Undoes the change made by ProductText: a setmon of "202406-202409" is sent as
            // "202406/202409" and has to get its dash back before the comparison.
            std::string month = p.mth;
            const auto slash = month.find('/');
            if (slash != std::string::npos)
                month[slash] = '-';
            std::string setmon = s.setmon;
            // A record without a month can match only if its typeCode is 243, under the name
            // NEARMM that ProductText sends for that type. Other records without a month are
            // skipped.
            if (setmon.empty()) {
                if (s.typeCode != 243)
                    continue;
                setmon = "NEARMM";
            }
            if (setmon == month)
                return record;
        } else if (p.trade == "O" && s.kind == 3) {
            // The strike arrives as padded text, such as "0000000018000.00", so it is compared as
            // a number with a small tolerance and not as a string.
            if (s.setmon != p.mth || std::abs(s.strike - std::atof(p.strike.c_str())) > 1e-6)
                continue;
            const std::string cp = p.cp == "c" ? "C" : p.cp == "p" ? "P" : p.cp;
            // Side 1 must meet C and side 2 must meet P; a lower-case c or p from the service is
            // accepted too.
            if ((s.callPut == 1 && cp != "C") || (s.callPut == 2 && cp != "P"))
                continue;
            return record;
        }
    }
    return nullptr;
}

// Applies the groups of a download or a restore. A message from the service is shown but does not
// stop the work: what counts is whether a dataset came with it.
void TSkyMirrorForm::DownloadReply(Step step, const std::string& body)
{
    skymirror::Reply reply;
    const bool read = skymirror::ParseReply(body, &reply);
    if (!read)
        LabelMessage->SetCaption("雲端自選服務回覆格式錯誤");
    else if (!reply.message.empty())
        LabelMessage->SetCaption(reply.message);
    if (!read || !reply.hasDataset) {
        // No groups came back: the local ones stay, and the result says so.
        if (read && reply.message.empty())
            LabelMessage->SetCaption("雲端無自選群組資料");
        if (step == Step::Download)
            LabelDL->SetCaption(LabelDL->Caption().empty() ? std::string("下載失敗")
                                                           : LabelDL->Caption() + ",下載失敗");
        else
            LabelBKDL->SetCaption("下載失敗");
        return;
    }
    if (reply.groupCount != 0) {
        // BuildBoards yields six boards whatever the reply holds, so a group missing from the
        // reply is saved as an empty board with its default caption.
        auto boards = skymirror::BuildBoards(reply, [this](const skymirror::Product& p) { return Lookup(p); });
        if (tilebankbinding::SaveBoardToFile)
            for (TBoardNotice* board : boards)
                tilebankbinding::SaveBoardToFile(6, board);
        // Frees the boards and their lists but not the records in them, which belong to the quote
        // store. The reset follows once all six boards have been handed to the save.
        skymirror::FreeBoards(boards);
        if (tilebankbinding::ResetAllSonBoard)
            tilebankbinding::ResetAllSonBoard(6);
    }
    const std::string time = skymirror::TimeText("最後下載時間 ", reply.datatime);
    if (step == Step::Download) {
        downloadTime_ = time;
        LabelDL->SetCaption(LabelDL->Caption().empty() ? std::string("下載成功") : LabelDL->Caption() + ",下載成功");
    } else {
        backupDownloadTime_ = time;
        LabelBKDL->SetCaption("下載成功");
    }
    // Keeps the reply byte for byte, replacing the copy of the previous run. A folder that cannot
    // be created sets ec instead of throwing, so the result already shown stands.
    const std::string copy = ResultFile(".XML");
    if (!copy.empty()) {
        std::error_code ec;
        fs::create_directories(fs::path(copy).parent_path(), ec);
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << body;
    }
}
