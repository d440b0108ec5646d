// TOrderKernel's life cycle (members declared in orderkernel.h): construction, start-up and stop
// orders with their state texts, connection events, the silence watch's actions, the kernel
// window and the close-code map.
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/serialnumber.h"

#include "order/brokerlink/orderstate.h"

#include "order/brokerlink/certsignature.h"
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/certdialoglink.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/riskmanager.h"
#include "order/brokerlink/sysstring.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/net/connectmanager.h"
#include "common/quotes/format009.h"
#include "common/records/orderrecords.h"
#include "platform/core/workthread.h"

#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/net/socket.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// The module's message texts (one per library).
std::atomic<TSysString*> g_sysString{nullptr};

// Kernel-window messages of this library only.
constexpr UINT kStartSilenceWatch = WM_USER + 20;
constexpr UINT kLinkDown = WM_USER + 21;
// Timers and message boxes are handled in WindowProc; other code asks for them by posting these
// messages.
constexpr UINT kArmReserveTimer = WM_USER + 22; // lParam: the delay in ms
constexpr UINT_PTR kSilenceTimer = 1;
constexpr UINT_PTR kReserveTimer = 2;

// Gives a Windows locale number from the environment. LC_ALL wins over LANG, and an empty LC_ALL
// counts as unset. "zh_CN.UTF-8" gives 2052 and "en_US" 1033; anything else, no variable at all
// included, ends at 1028.
std::int32_t SystemLocaleId()
{
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang)
        lang = std::getenv("LANG");
    const std::string l = lang ? lang : "";
    if (l.rfind("zh_CN", 0) == 0 || l.rfind("zh_SG", 0) == 0)
        return 2052;
    if (l.rfind("en", 0) == 0)
        return 1033;
    return 1028;
}

// The data pointer is the kernel that was passed to OpenTongueBox. The destructor hands this same
// function to CloseTongueBox.
void OnLanguageSwitch(void* data)
{
    static_cast<TOrderKernel*>(data)->ReadLanguageInfo();
}

std::string TimeText(TDateTime t)
{
    return FormatDateTime("hh:nn:ss", t);
}

} // namespace

// Usable at any time: before a kernel has published its texts, or after it has withdrawn them, the
// fallback text is returned.
std::string SysText(std::int32_t number)
{
    TSysString* texts = g_sysString.load();
    return texts ? texts->GetText(number) : std::string(TSysString::FallbackText);
}

// The order of the steps counts. The texts are published before the parts that ask for them are
// built, the folder names are read before the folders are made, and the connection exists before
// its events are attached. The window comes last, when the members its messages work on have been
// built. Nothing connects and no worker thread is created here; that begins with StartKernel.
TOrderKernel::TOrderKernel(HWND parent)
{
    // The root folder and the creation stamp.
    root_ = plat::AppRoot();
    createdAt_ = Now();
    // Identity, language, parent (the named locks are members, made before this body runs).
    currentLanguage_ = SystemLocaleId();
    parent_ = parent;
    // Message texts, handler table, account records.
    sysString_ = std::make_unique<TSysString>();
    g_sysString.store(sysString_.get());
    SetupMessageHandlers();
    // The fixed part of every outbound envelope.
    envelopeOverhead_ = orderwire::EnvelopeOverhead(encodingId_.c_str());
    // Records of the log-in.
    firstRecvAccount_ = std::make_unique<records::AccountRecord>();
    errorAccount_ = std::make_unique<records::AccountRecord>();
    std::memset(firstRecvAccount_.get(), 0, sizeof(records::AccountRecord));
    std::memset(errorAccount_.get(), 0, sizeof(records::AccountRecord));
    signer_ = std::make_unique<TNullCertSigner>();
    // Folders.
    LoadDirectoryIni(root_, folders_);
    CreateFolders();
    signer_ = MakeCertificateSigner();
    InstallCertFileDialog();
    // The connection object with the kernel's events.
    connection_ = std::make_unique<TConnectManager>(OrderPath(root_, orderfolders::Config),
                                                    OrderPath(root_, orderfolders::Order));
    connection_->SetProxyPath(OrderPath(root_, orderfolders::System));
    connection_->OnConnected = [this](TConnectManager*) { OnConnected(); };
    connection_->OnDisconnected = [this](TConnectManager*) { OnDisconnected(); };
    connection_->OnConnectError = [this](TConnectManager*, THostInfo* host, int error, int port,
                                         const std::string& address) { OnConnectError(host, error, port, address); };
    // The language library.
    tongueBox_ = std::make_unique<TTongueBoxInterface>(OrderPath(root_, "CommonLib"));
    // These library entry points are function pointers and may be null; then the language found
    // from the environment stays.
    if (tonguebox::OpenTongueBox) {
        tonguebox::OpenTongueBox(&OnLanguageSwitch, this);
        ReadLanguageInfo();
    }
    // The trade-info tables, the risk manager and the reference lists (which read the trade
    // groups at once).
    format009_ = std::make_unique<TFormat009>(OrderPath(root_, orderfolders::Order), "Config");
    riskManager_ = std::make_unique<TRiskManager>(OrderPath(root_, orderfolders::Symbols));
    reference_ = std::make_unique<TReferenceData>(OrderPath(root_, orderfolders::Symbols));
    serial_ = std::make_unique<TSerialNumber>(OrderFolder(2));
    // Lines of the reference lists go to the debug output as they are and to the exception log
    // with the time in front.
    reference_->SetLogger([this](const std::string& line) {
        OutputDebugString(line.c_str());
        exceptionLog_.WriteLine("<" + TimeText(Now()) + ">" + line);
    });
    reference_->SetTickFinder([this](std::int16_t exchange, std::int32_t tickClass, std::uint32_t date) {
        return FindTickBeat(exchange, tickClass, date);
    });
    // The envelope scanners.
    socketScanner_.SetBodyCallback(&TOrderKernel::AcceptOrderBody, this);
    unzipScanner_.SetBodyCallback(&TOrderKernel::AcceptUnzippedBody, this);
    // The kernel window.
    window_ = plat::CreateMessageTarget(
        [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(hwnd, msg, wParam, lParam); });
    OutputDebugString("<BrokerLink><TOrderKernel><Create>");
}

// Takes the parts down so that nothing can call into a part already gone. StopKernel returns at
// once on a kernel that was never started or is already stopped, so the lists, texts and secrets
// are released here again in any case.
TOrderKernel::~TOrderKernel()
{
    // The hook is shared by the whole library, so it is cleared only while it still points at this
    // kernel's dialog. This comes before the dialog is freed, or the hook would be left dangling.
    if (TCertificateSignature::CertFileDialog() == certDialog_.get())
        TCertificateSignature::SetCertFileDialog(nullptr);
    certDialog_.reset();
    StopKernel();
    CloseConsole();
    WipeLoginSecrets();
    if (window_) {
        KillTimer(window_, kSilenceTimer);
        KillTimer(window_, kReserveTimer);
        DestroyWindow(window_);
        window_ = 0;
    }
    if (tongueBox_ && tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&OnLanguageSwitch);
    // The connection's events capture this kernel and use its lists, so the connection goes before
    // the lists do.
    connection_.reset();
    {
        std::lock_guard entries(EntriesLock());
        DropCarriedOrders();
        lists_.FreeAll();
        entryIndex_.Clear();
    }
    FreeRetiredTexts();
    FreeBackServers();
    tongueBox_.reset();
    // Withdrawn only if the published texts are still this kernel's own; otherwise another
    // kernel's texts would vanish. SysText falls back from here on.
    if (g_sysString.load() == sysString_.get())
        g_sysString.store(nullptr);
    sysString_.reset();
    OutputDebugString("<BrokerLink><TOrderKernel><Destroy>");
}

// The services capture this kernel, so the dialog must not outlive it. The static hook gets a bare
// pointer while certDialog_ keeps the ownership.
void TOrderKernel::InstallCertFileDialog()
{
    TCertFormServices services;
    services.disconnect = [this] { CertFormDisconnect(); };
    services.loginRecord = [this] { return CertFormFirstLogin(); };
    services.confirmed = [this] { CertFormNotice(); };
    services.texts = [](std::int32_t number) { return SysText(number); };
    certDialog_ = std::make_unique<TCertDialogLink>(std::move(services));
    TCertificateSignature::SetCertFileDialog(certDialog_.get());
}

std::unique_ptr<TCertSigner> TOrderKernel::MakeCertificateSigner()
{
    TCertificateSignature::Services services;
    services.texts = [](std::int32_t number) { return SysText(number); };
    // The server's date with the time of day it last gave.
    services.serverTime = [this](TDateTime& when) {
        // The date is packed as decimal year, month and day: dividing by 10000 leaves the year,
        // and the last two pairs of digits are month and day. A value that is no calendar date
        // makes the service return false and leaves the caller's time untouched.
        const std::uint32_t date = tradeDate_.load();
        TDateTime day = 0;
        if (!TryEncodeDate(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                           static_cast<int>(date % 100), day))
            return false;
        // A TDateTime counts whole days and keeps the time of day in its fraction, so adding the
        // two gives the full moment.
        when = day + serverTimeOfDay_.load();
        return true;
    };
    services.certFileStore = [this](bool withPassword) { TakeCertificateFiles(withPassword); };
    return std::make_unique<TCertificateSignature>(OrderPath(root_, orderfolders::Order), 0, std::move(services));
}

void TOrderKernel::CreateFolders()
{
    const char* folders[] = {orderfolders::Config,     orderfolders::Symbols, orderfolders::ExceptionLog,
                             orderfolders::RecvLog,    orderfolders::SendLog, orderfolders::SentLog,
                             orderfolders::CertSignLog};
    for (const char* f : folders)
        ForceDirectories(OrderPath(root_, f));
    // These two folders come from the settings and may have no path; then nothing is created for
    // them.
    for (const std::string& f : {folders_.ReserveFolder, folders_.RiskFolder}) {
        const std::string path = OrderPath(root_, f);
        if (!path.empty())
            ForceDirectories(path);
    }
}

void TOrderKernel::StateEvent(std::int32_t state, const char* text)
{
    // The callback is loaded once into a local. Testing and calling the atomic separately could
    // find it set and then call a null one.
    if (TStateCallback callback = stateCallback_.load())
        callback(state, text);
}

// ---------------------------------------------------------------------------------------------
// Start and stop

void TOrderKernel::StartKernel()
{
    // The exchange lets one caller through; a second start returns without loading anything.
    // StopKernel sets the flag back, so the kernel can be started again.
    if (executed_.exchange(true))
        return;
    stopping_ = false;
    const std::string config = OrderPath(root_, orderfolders::Config);
    StateEvent(0, "Loading File-Ctrl.");
    LoadFileCtrlIni(root_, folders_);
    StateEvent(0, "Loading Versions");
    LoadVersionsIni(config + "/Versions.ini", versions_);
    StateEvent(0, "Loading System & Config. Ini");
    LoadSystemIni(config + "/System.ini", system_);
    LoadConfigIni(config + "/Config.ini", console_);
    if (console_.Enabled) { // the console was open at the last end
        // The flag read from the file speaks of the last run, not of a console open now. It is
        // cleared so that ShowConsole starts from a closed console.
        console_.Enabled = false;
        ShowConsole(true);
    }
    // Waits for System.ini, which has just supplied the setting. The symbol layout and the branch
    // table below depend on that file too.
    signer_->SetSignLibType(system_.UseCertificate);
    ApplySymbolLayout(versions_, system_.UseOrderSymbols);
    LoadBranchTable(); // the broker of System.ini
    // "Loading Field Reference" ... "Loading Cert-File Information".
    LoadReferenceFiles();
    // Links entries of the loaded lists to each other, so it has to follow LoadReferenceFiles.
    LinkSymbolsToAdvInfo(-1);
    LinkSymbolsToTickBeats(-1);

    // Marks of an earlier run went with its threads' queues.
    noticeGate_.Reset();
    windowGate_.Reset();
    // Threads come after the settings, lists and links, so that none of them works on a
    // half-loaded table.
    CreateThreads();
    SetVellonMode(system_.VellonMode);
    OutputDebugString("<BrokerLink><TOrderKernel><Execute>");
}

// Undoes StartKernel in reverse: first the link, then the threads, and only then the memory they
// worked on. State events carry 1 here and 0 at start-up. The connection object, window and signer
// stay, ready for another StartKernel.
void TOrderKernel::StopKernel()
{
    if (!executed_.exchange(false))
        return;
    // Set before the connection closes and the threads are stopped, so that they can see the end
    // coming.
    stopping_ = true;
    StateEvent(1, "Close Connection");
    CloseConnection(CloseCodeUser);
    StopThreads();
    ReleaseTransfer(); // the process thread has ended
    StateEvent(1, "Saving Config.");
    CloseConsole(); // its bounds are saved; it opens again at the next start
    try {
        SaveConfigIni(OrderPath(root_, orderfolders::Config) + "/Config.ini", console_);
    } catch (const std::exception&) {
        // A settings file that cannot be written loses the console bounds only.
    }
    StateEvent(1, "Free Memory 01");
    ClearQueues();
    {
        TLockGuard lock(echoLock_);
        // The lock may not have been obtained; the echo state is touched only when it is held.
        if (lock.Held()) {
            echoMessages_.clear();
            echoBase_ = 0;
            reportStatus_.clear();
        }
    }
    {
        std::lock_guard entries(EntriesLock());
        DropCarriedOrders();
        lists_.FreeAll();
        entryIndex_.Clear();
    }
    WipeLoginSecrets();
    StateEvent(1, "Free Memory 02");
    // Clearing a vector frees its memory without overwriting it, so the passwords are wiped first.
    for (records::CertFileRecord& entry : certFileInfo_)
        explicit_bzero(entry.CertPassword, sizeof entry.CertPassword);
    certFileInfo_.clear();
    reference_->FreeAll();
    riskManager_->ReleaseReplacedLines();
    FreeRetiredTexts();
    OutputDebugString("<BrokerLink><TOrderKernel><Terminate>");
}

// ---------------------------------------------------------------------------------------------
// Connection

bool TOrderKernel::OnLine() const
{
    // False as well while there is no connection object, as late in the destructor.
    return connection_ && connection_->Connected();
}

std::string TOrderKernel::ServerName() const
{
    // Returns a copy made under the lock, since the connection events change this text.
    std::lock_guard lock(textMutex_);
    return serverName_;
}

std::string TOrderKernel::LocalAddress() const
{
    std::lock_guard lock(textMutex_);
    return localAddress_;
}

// Translates a reason for closing into the connection's disconnect mode and the code reported
// later. Silence is stored as 10060, the Winsock number for a timed-out connection, and a code
// such as 10053 is stored unchanged.
void TOrderKernel::CloseConnection(std::int32_t code)
{
    int mode;
    std::int32_t stored;
    switch (code) {
    case CloseCodeSilence:
        mode = dmAsTimeout;
        stored = 10060;
        break;
    case CloseCodeUser:
        mode = dmUserAsked;
        stored = CloseCodeUser;
        break;
    case 0:
        // A receive of 0 bytes: the server closed the connection, no network error.
        mode = dmServerOff;
        stored = 0;
        break;
    default:
        // Every other code, 10053 (connection aborted) included, ends the link at once.
        mode = dmAddrError;
        stored = code;
        break;
    }
    // Stored before Disconnect, because OnDisconnected puts this code into its notice.
    lastCloseCode_ = stored;
    if (connection_)
        connection_->Disconnect(mode);
}

// Resets what belonged to the previous session, opens the day's logs and only then declares the
// link active. Threads waiting on linkCv_ are woken after that, so they start with clean state and
// open logs. The notice to the outside comes last.
void TOrderKernel::OnConnected()
{
    {
        TLockGuard lock(echoLock_);
        if (lock.Held()) {
            echoMessages_.clear();
            echoBase_ = 0;
        }
    }
    accountTypes_ = 0;
    {
        std::lock_guard lock(loginMutex_);
        std::memset(firstAccount_, 0, sizeof firstAccount_);
    }
    std::memset(firstRecvAccount_.get(), 0, sizeof(records::AccountRecord));
    {
        // Tag 190 of the log-in names this computer by its host name's address.
        std::string address = LocalAddressText();
        // The address was looked up before the lock was taken, so a slow lookup does not hold up
        // readers of the two texts.
        std::lock_guard lock(textMutex_);
        localAddress_ = std::move(address);
    }
    // A new day empties the day's routine log files (reused from a week ago).
    const std::int32_t packed = PackedFileDate(Date());
    TVersionsIni versions;
    {
        // The reference handlers write the stamps on the process thread.
        std::lock_guard lock(serialMutex_);
        // The copy keeps the old stamp for the comparison below, while the shared record already
        // carries today's. The file is then written from the copy, without holding the lock during
        // disk work.
        versions = versions_;
        versions_.RecvSend = packed;
    }
    const bool newDay = packed != versions.RecvSend;
    if (newDay) {
        versions.RecvSend = packed;
        try {
            SaveVersionsIni(OrderPath(root_, orderfolders::Config) + "/Versions.ini", versions);
        } catch (const std::exception&) {
        }
    }
    // On a second connection of the same day newDay is false, and the logs are not emptied.
    OpenRoutineLogs(newDay);
    {
        std::lock_guard entries(EntriesLock());
        openTransfers_.clear();
    }
    reportsLive_ = true;
    linkWatch_.Received(); // a new connection starts without silence
    {
        std::lock_guard lock(linkMutex_);
        // Remembers which socket was announced; OnDisconnected uses it to recognise the late end
        // of an earlier one.
        linkSocket_ = connection_->Socket();
        linkActive_ = true;
    }
    // The flag was set under the mutex, so a thread about to wait cannot miss the change.
    linkCv_.notify_all();
    // Posted, so that the watch and its timer are started from WindowProc.
    if (window_)
        PostMessage(window_, kStartSilenceWatch, 0, 0);
    PostNotice("OrderTran_01", NoticeKind(1001, 1), 0);
}

// Ends the session: tells the outside, stops the silence watch, marks the link inactive, and then
// empties the queues and lists. Everything after the first check applies only to the end of the
// link announced last.
void TOrderKernel::OnDisconnected()
{
    {
        // Suppose link A ends while B is already connected and announced. The connection then
        // holds B, which is also the remembered socket, so A's late end is ignored and B's state
        // survives. With no socket, or one not announced, the end is handled.
        std::lock_guard lock(linkMutex_);
        const std::shared_ptr<plat::TcpSocket> current = connection_->Socket();
        if (current && current == linkSocket_.lock())
            return; // the old connection's end, told after the new one was announced
    }
    {
        std::lock_guard lock(textMutex_);
        serverName_.clear();
    }
    PostNotice("OrderTran_02", NoticeKind(1001, 2), lastCloseCode_.load());
    if (window_)
        KillTimer(window_, kSilenceTimer);
    linkWatch_.Stop();
    {
        std::lock_guard lock(linkMutex_);
        // Socket and flag change together under the mutex, so a reader holding it never sees one
        // without the other.
        linkSocket_.reset();
        linkActive_ = false;
    }
    referencesSent_ = false;
    if (window_)
        PostMessage(window_, kLinkDown, 0, 0);
    ClearQueues();
    // A transfer the link was carrying never ends now; the process thread lets it go.
    PostToThread(thProc, "OrderProc_02", static_cast<LPARAM>(receivedLink_.load()), 0, ordermsg::DropTransfer);
    {
        std::lock_guard entries(EntriesLock());
        // Orders sent and not yet answered outlast the lists: the next connection's reports tell.
        CarryUnansweredOrders();
        // Retired only after the unanswered orders have been carried over from them. The index is
        // cleared under the same lock, so no lookup finds an entry that has left the lists.
        lists_.Retire();
        entryIndex_.Clear();
    }
}

// The host may be null; the plain address is then written in its place. A line looks like
// <09:30:05><ConnectError><name:port><ErrorCode=10061>.
void TOrderKernel::OnConnectError(THostInfo* host, int error, int port, const std::string& address)
{
    const std::string line = "<" + TimeText(Now()) + "><ConnectError><" + (host ? host->Host : address) + ":" +
        std::to_string(port) + "><ErrorCode=" + std::to_string(error) + ">";
    sendLog_.WriteLine(line);
}

void TOrderKernel::SendHeartbeat()
{
    // The order link has no heartbeat (LinkRules).
}

// Only posts the request; WindowProc then calls CloseConnection. The caller gets control back
// before the link is closed.
void TOrderKernel::CloseLink(std::int32_t code)
{
    PostMessage(window_, ordermsg::CloseRequest, 0, code);
}

// Switches the four logs to the file of the day and writes their headings. Since this runs at each
// connection, a log can hold several headings for one day.
void TOrderKernel::OpenRoutineLogs(bool newDay)
{
    const TDateTime now = Now();
    const std::string name = RoutineLogFileName(now);
    const std::uint32_t date = DecimalDate(now);
    struct Slot {
        TLogFile* log;
        const char* folder;
    } logs[] = {{&recvLog_, orderfolders::RecvLog},
                {&sendLog_, orderfolders::SendLog},
                {&sentLog_, orderfolders::SentLog},
                {&exceptionLog_, orderfolders::ExceptionLog}};
    char head[96];
    std::snprintf(head, sizeof head, "[DT=%u,V=%s]", date, VersionText);
    for (const Slot& s : logs) {
        // A log that cannot be opened is reported in a message box and skipped; the others are
        // still tried. The exception log has its own text number.
        if (!s.log->SwitchFile(OrderPath(root_, s.folder) + "/" + name, newDay)) {
            const std::string text = SysText(s.log == &exceptionLog_ ? 33344 : 33624);
            const std::string caption = SysText(32451);
            orderwindows::MessageBox(0, text.c_str(), caption.c_str(), orderwindows::BoxOk | orderwindows::BoxTopmost);
            continue;
        }
        // The exception log gets a separator line and a heading with the time, in place of the
        // common heading.
        if (s.log == &exceptionLog_) {
            s.log->WriteLine(std::string(79, '#'));
            char line[128];
            std::snprintf(line, sizeof line, "[DT=%u,V=%s,SYSTIME=%s]", date, VersionText, TimeText(now).c_str());
            s.log->WriteLine(line);
            continue;
        }
        s.log->WriteLine(head);
        if (s.log == &sentLog_) {
            s.log->WriteLine(std::string(78, '#'));
            // Legend for the times in the sent log. The Chinese lines say: A - B is the time spent
            // in the send call; A minus FIX tag 52 runs from the finished FIX message to its
            // sending; tag 52 minus tag 224 is the time taken for signing.
            s.log->WriteLine("A : Local Time of After Sending");
            s.log->WriteLine("B : Local Time of Before Sending");
            s.log->WriteLine("S : Server Time");
            s.log->WriteLine("A - B = 執行送單時間：呼叫 send(...) 的時間。");
            s.log->WriteLine("A - FIX Tag52 = 製作出 FIX 電文後到送出電文的時間。");
            s.log->WriteLine("FIX Tag52 - KVT Tag224 = 計算簽章時間：製作出委託電文後到轉出 FIX 電文的時間。");
            s.log->WriteLine(std::string(78, '#'));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Kernel window

LRESULT TOrderKernel::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Work that other code asks for by message is done here, one message after the other. Pointers
    // and numbers travel in wParam and lParam, so each case must cast back to exactly the type the
    // sender posted.
    switch (msg) {
    case WM_TIMER:
        if (wParam == kSilenceTimer) {
            linkWatch_.Tick(plat::CurrentClock().NowMs());
        } else if (wParam == kReserveTimer) {
            // A window timer repeats until it is killed; killing it first makes this a single
            // requery for each arming.
            KillTimer(hwnd, kReserveTimer);
            RequeryReserves();
        }
        return 0;
    case kArmReserveTimer:
        // Setting a timer whose number is already in use replaces it, so arming again restarts the
        // wait with the new delay.
        SetTimer(hwnd, kReserveTimer, static_cast<UINT>(lParam));
        return 0;
    case ordermsg::CloseRequest:
        CloseConnection(static_cast<std::int32_t>(lParam));
        return 0;
    case ordermsg::AccountsComplete:
        // The certificate review of the log-in works on this copy; the copy is the kernel's.
        OnAccountsComplete(std::unique_ptr<std::vector<void*>>(reinterpret_cast<std::vector<void*>*>(wParam)));
        return 0;
    case ordermsg::SignerType:
        signer_->SetSignLibType(signerType_.load());
        return 0;
    case ordermsg::WindowMark:
        windowGate_.Reached(static_cast<std::uint64_t>(lParam));
        return 0;
    case ordermsg::RegistrationDump:
        WriteRegistrationDump();
        return 0;
    case ordermsg::TellNotSent:
        ShowNotSent(reinterpret_cast<const char*>(lParam));
        return 0;
    case kStartSilenceWatch:
        // The link may have ended between the post and this moment; then neither watch nor timer
        // is started.
        if (linkActive_.load()) {
            linkWatch_.Start(plat::CurrentClock().NowMs());
            SetTimer(hwnd, kSilenceTimer, LinkRules.TickMs);
        }
        return 0;
    case kLinkDown:
        // Order message boxes of the link close with it (none are open before the window
        // library that shows them is loaded).
        if (const TBrokerWindowTable* windows = orderwindows::LoadedWindows())
            windows->CloseMessageBoxes("下單訊息");
        return 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Small operations

std::string TOrderKernel::OrderFolder(int kind) const
{
    // The kinds are fixed numbers that callers pass, with gaps; the constructor asks for 2, the
    // settings folder. An unlisted number gives an empty string, not the root folder.
    const char* folder = nullptr;
    switch (kind) {
    case 1:
        folder = orderfolders::Order;
        break;
    case 2:
        folder = orderfolders::Config;
        break;
    case 5:
        folder = orderfolders::Symbols;
        break;
    case 7:
        folder = orderfolders::Log;
        break;
    case 8:
        folder = orderfolders::ExceptionLog;
        break;
    case 9:
        folder = orderfolders::Routine;
        break;
    case 10:
        folder = orderfolders::RecvLog;
        break;
    case 11:
        folder = orderfolders::SendLog;
        break;
    case 12:
        folder = orderfolders::SentLog;
        break;
    case 13:
        folder = orderfolders::CertSignLog;
        break;
    default:
        return {};
    }
    return OrderPath(root_, folder);
}

void TOrderKernel::SetBrokerName(const char* name)
{
    // A null name counts as an empty one. An unchanged name returns early, which spares reloading
    // the branch table.
    const std::string text = name ? name : "";
    if (text == system_.BrokerName)
        return;
    system_.BrokerName = text;
    LoadBranchTable();
}

void TOrderKernel::ArmReserveTimer()
{
    // A delay of 1 to 60 seconds, drawn when the timer is armed.
    std::mt19937 random(std::random_device{}());
    // Both ends can be drawn; 37 seconds are posted as 37000 ms.
    const int seconds = std::uniform_int_distribution<int>(1, 60)(random);
    if (window_)
        PostMessage(window_, kArmReserveTimer, 0, static_cast<LPARAM>(seconds) * 1000);
}

// A time of day without a date; MakeCertificateSigner shows how the trade date is added to it.
TDateTime TOrderKernel::NowTime() const
{
    return serverTimeOfDay_.load();
}

TDateTime TOrderKernel::ClockDifference() const
{
    return clockDifference_.load();
}

// Runs once from the constructor and again at every language switch. Each path ends by reloading
// the message texts, after the language members are set. Without the library, or when it gives no
// answer, those members stay as they are.
void TOrderKernel::ReadLanguageInfo()
{
    TLanguageInfo info{};
    if (!tonguebox::GetLanguageInfo || !tonguebox::GetLanguageInfo(&info)) {
        sysString_->Load();
        return;
    }
    // Reset first, so that switching away from Simplified Chinese turns the conversion off again.
    big5ToGb_ = false;
    const std::int32_t id = info.LocaleId;
    if (id != BaseLanguage) {
        currentLanguage_ = id;
        // The low 10 bits of a locale number are the language and the bits above them the regional
        // variant. 2052 is 0x0804: language 4, Chinese, and variant 2, so the flag is set. 1028 is
        // 0x0404 with variant 1, so it is not.
        if ((id & 0x3FF) == 4 && (id >> 10) == 2)
            big5ToGb_ = true;
    }
    sysString_->Load();
}

void TOrderKernel::SendReserveRequest(records::AccountRecord* account)
{
    if (!account)
        return;
    // Marks the reports as outstanding before the request goes out. While the flag is not 1, the
    // two watch methods below send no request of their own.
    records::StoreShared(account->HasReports, std::uint8_t(0));
    char body[512];
    BuildRequestBody(account->AccountType == 'S' ? 34 : 6, account, nullptr, 0, nullptr, body, sizeof body);
    if (system_.QueryReserveProfit && account->AccountType != 'S') {
        const std::size_t n = std::strlen(body);
        // Appends at the terminator of the body just built and passes only the space left, so a
        // full buffer cuts the text and is not overrun. The addition reads 405=PosProfit; and is
        // left out for accounts of type 'S'.
        std::snprintf(body + n, sizeof body - n, "%d=PosProfit%s", 405, ";");
    }
    SendCommand(body);
}

// Takes one account's entries out of the order list, under the lock that guards list and index. An
// entry without an owner is left alone.
void TOrderKernel::RetireAccountReports(const records::AccountRecord* account)
{
    if (!account)
        return;
    std::lock_guard entries(EntriesLock());
    lists_.RetireWhere(TOrderListKind::OrderEntries, [this, account](void* r) {
        auto* entry = static_cast<records::ReportEntry*>(r);
        const records::AccountRecord* owner = entry->Account;
        // The owner may be another record of the same account, so a match of branch, number and
        // type counts as much as the same pointer.
        const bool taken = owner == account ||
            (owner && std::strncmp(owner->BranchCode, account->BranchCode, sizeof owner->BranchCode) == 0 &&
             std::strncmp(owner->AccountNo, account->AccountNo, sizeof owner->AccountNo) == 0 &&
             owner->AccountType == account->AccountType);
        if (taken) {
            // The entry leaves the index before it leaves the list, so the index never leads to a
            // retired entry.
            entryIndex_.Remove(entry);
            // An order of the last connection that the reports have not found yet waits for the
            // reports asked for now.
            CarryAwaited(entry);
        }
        return taken;
    });
}

// Counts the watchers of an account's orders and asks for its reserves when the first one arrives.
// If an order watcher comes first and a match watcher second, only the first causes a request,
// because the other count is no longer 0. Nothing is sent unless HasReports is 1.
void TOrderKernel::QueryReserveOnOrder(records::AccountRecord* account, bool query)
{
    if (!account)
        return;
    if (query) {
        if (++account->OrderWatchCount == 1 && account->MatchWatchCount == 0 &&
            records::LoadShared(account->HasReports) == 1)
            SendReserveRequest(account);
    } else if (account->OrderWatchCount > 0) {
        // The count stops at 0, so a surplus call to end a watch cannot make it negative and spoil
        // the test for the first watcher.
        --account->OrderWatchCount;
    }
}

// The mirror of QueryReserveOnOrder with the two counts exchanged; a change to one belongs in the
// other as well.
void TOrderKernel::QueryReserveOnMatch(records::AccountRecord* account, bool query)
{
    if (!account)
        return;
    if (query) {
        if (++account->MatchWatchCount == 1 && account->OrderWatchCount == 0 &&
            records::LoadShared(account->HasReports) == 1)
            SendReserveRequest(account);
    } else if (account->MatchWatchCount > 0) {
        --account->MatchWatchCount;
    }
}

// Runs when the reserve timer fires. It asks again for each account of type 'F' or 'M' that still
// has a watcher of either kind; an account whose watchers have all gone is passed over.
void TOrderKernel::RequeryReserves()
{
    lists_.ForEach(TOrderListKind::OrderAccounts, [this](void* r) {
        auto* a = static_cast<records::AccountRecord*>(r);
        if ((a->AccountType == 'F' || a->AccountType == 'M') && (a->OrderWatchCount > 0 || a->MatchWatchCount > 0)) {
            // Set before the call, since the request is built from this record.
            a->QueryLetter = 'N';
            SendReserveRequest(a);
        }
        return true;
    });
}
