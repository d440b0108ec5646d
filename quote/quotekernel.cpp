// TQuoteKernel's life (members declared in quotekernel.h): construction, Execute, Terminate,
// settings and locale; the registration of windows and the notice dispatcher; the log-in and
// subscription requests.
#include "quote/quotekernel.h"

#include "platform/core/prefetch.h"

#include "quote/histrequest.h"
#include "quote/newsmanager.h"

#include "common/base/charsetconverter.h"
#include "common/codecs/encodetext.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/prefetch.h"
#include "platform/core/timers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using records::TQuoteSymbolRecord;

namespace {

// The locale of the system's texts: Chinese traditional (0x0404).
std::int32_t SystemDefaultLocale()
{
    // SetLocaleIDs splits an id into the primary language in the low ten bits and the sublanguage
    // above them. For 0x0404 that gives 4 and 1.
    return 0x0404;
}

// The answer tells whether the list changed. Callers rely on that: a window added twice must not
// look like a first window and send a second subscription.
bool AddWindow(TWindowList& list, HWND window)
{
    if (std::find(list.begin(), list.end(), window) != list.end())
        return false;
    list.push_back(window);
    return true;
}

// AddWindow keeps the handles unique, so erasing one match removes the window completely. False
// means it was not on the list, and the caller then must not treat the list as just emptied.
bool RemoveWindow(TWindowList& list, HWND window)
{
    auto it = std::find(list.begin(), list.end(), window);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// A symbol's two window lists: where each hangs, the subscription kind the server knows it by
// and the relation block's mark that the server was asked.
struct TSymbolListKind {
    // Gives the symbol's list and may answer null, so callers test the result before they use it.
    TWindowList* (*List)(const TQuoteSymbolRecord*);
    // Passed on to the request object as the subscription kind: 1 for quotes, 2 for bid/ask.
    int Kind;
    // A pointer to member, applied as symbol->Relation->*Subscribed. With it the same code serves
    // both lists and still changes the right mark.
    std::uint8_t records::TSymbolRelation::*Subscribed;
};

constexpr TSymbolListKind QuoteListKind{&TQuoteManager::QuoteList, 1, &records::TSymbolRelation::QuoteSubscribed};
constexpr TSymbolListKind BidAskListKind{&TQuoteManager::BidAskList, 2, &records::TSymbolRelation::BidAskSubscribed};
// For loops that must treat both lists alike, as ResubscribeAll does. SymbolListKind picks one of
// them where a caller already knows which it needs.
constexpr const TSymbolListKind* SymbolListKinds[] = {&QuoteListKind, &BidAskListKind};

const TSymbolListKind& SymbolListKind(bool bidAsk)
{
    return bidAsk ? BidAskListKind : QuoteListKind;
}

} // namespace

// Members are initialised in the order of their declaration and not in the order written here. The
// two folders are built from base_, so base_ must stay declared before them.
TQuoteKernel::TQuoteKernel(HWND parentWindow, const std::string& baseFolder)
    : TManager(baseFolder),
      base_(IncludeTrailingPathDelimiter(baseFolder)),
      quoteFolder_(plat::ResolvePath(base_ + "Quote/")),
      configFolder_(plat::ResolvePath(base_ + "Quote/Config/"))
{
    // SetLocaleIDs returns early when the id is already the current one, so the flag needs a value
    // of its own first.
    convertBig5ToGb_ = 0;
    SetLocaleIDs(SystemDefaultLocale());
    parentWindow_ = parentWindow;

    // The index is the format number of a frame, and each entry pairs a function with the kernel
    // it runs on. The table is filled before Execute starts the threads that use it.
    router_.Handlers[0] = {&TQuoteKernel::DummyFormat, this};
    router_.Handlers[1] = {&TQuoteKernel::RealTimeFormat, this};
    router_.Handlers[4] = {&TQuoteKernel::Format4, this};
    // StoreFormat is a template over a method of the store, so the formats that belong to the
    // store alone need no kernel method each.
    router_.Handlers[5] = {&TQuoteKernel::StoreFormat<&TQuoteManager::BookFormat>, this};
    router_.Handlers[7] = {&TQuoteKernel::StoreFormat<&TQuoteManager::HistoryControl>, this};
    router_.Handlers[8] = {&TQuoteKernel::StoreFormat<&TQuoteManager::HistoryData>, this};
    for (int f : {2, 3, 6, 13})
        router_.Handlers[static_cast<std::size_t>(f)] = {&TQuoteKernel::IgnoredFormat, this};
    router_.Handlers[9] = {&TQuoteKernel::Format9, this};
    router_.Handlers[10] = {&TQuoteKernel::StoreFormat<&TQuoteManager::NewTradingDay>, this};
    router_.Handlers[11] = {&TQuoteKernel::StoreFormat<&TQuoteManager::ExchangeClassInfo>, this};
    router_.Handlers[12] = {&TQuoteKernel::StoreFormat<&TQuoteManager::Format12>, this};
    router_.Handlers[16] = {&TQuoteKernel::StoreFormat<&TQuoteManager::ServerClock>, this};
    router_.Handlers[18] = {&TQuoteKernel::StoreFormat<&TQuoteManager::ExchangeClassKeyed>, this};
    router_.Handlers[14] = {&TQuoteKernel::Format14, this};
    router_.Handlers[15] = {&TQuoteKernel::Format15, this};
    router_.Handlers[17] = {&TQuoteKernel::Format17, this};
    router_.Handlers[19] = {&TQuoteKernel::Format19, this};
    router_.OnRouted = [this] {
        linkWatch_.Received();
        PaceFrames();
    };

    for (const char* folder :
         {"Quote/Log/Routine/Recv", "Quote/Log/Routine/Send", "Quote/Log/Exception", "Quote/Config"})
        ForceDirectories(plat::ResolvePath(base_ + folder));

    connection_ = std::make_unique<TConnectManager>(configFolder_, quoteFolder_);
    connection_->SetProxyPath(plat::ResolvePath(base_ + "System/"));
    // These handlers capture the kernel's address. The destructor clears them before it lets the
    // connection go, so that closing it cannot call into a half-destroyed kernel.
    connection_->OnConnected = [this](TConnectManager*) { OnConnected(); };
    connection_->OnDisconnected = [this](TConnectManager*) { OnDisconnected(); };
    connection_->OnConnectError = [this](TConnectManager*, THostInfo*, int error, int port,
                                         const std::string& address) { OnConnectError(address, port, error); };

    receiveThread_ = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    frameThread_ = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    noticeThread_ = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    for (THandleThread* t : {receiveThread_.get(), frameThread_.get(), noticeThread_.get()}) {
        t->SetPriority(tpHighest);
        // Each thread is past its first steps (its message queue, its thread-local state) before
        // the kernel goes on: a thread still taking them when the library is unloaded would wait
        // for the loader's lock while the unload waits for it.
        t->ThreadID();
    }
    // Only the receive body is given its thread object. That thread is ended by its terminate mark
    // and a wake-up, whereas the frame and notice threads are ended by a quit message.
    receiveThread_->OnExecute = [this](void* sender) { ReceiveBody(static_cast<THandleThread*>(sender)); };
    frameThread_->OnExecute = [this](void*) { FrameBody(); };
    noticeThread_->OnExecute = [this](void*) { NoticeBody(); };

    // The notice thread's id is handed to the store by Execute, which starts the threads.
    store_ = std::make_unique<TQuoteManager>(0, baseFolder);
    store_->SetProgressCallback(stateCallback_.load());
    news_ = std::make_unique<TNewsManager>(0, baseFolder);
    news_->SetProgressCallback(stateCallback_.load());
    // The order matters: the stamps refer to the store, and the request object refers to the
    // stamps.
    stamps_ = std::make_unique<TStoreStamps>(*store_);
    // The request object knows neither the connection nor the threads. It sends through the first
    // function and reports its status through the second, which posts to the notice thread.
    // pendingSymbolExchanges_ is shared: DispatchNotice clears its bits.
    requests_ = std::make_unique<TQuoteRequests>(
        *stamps_,
        [this](const std::string& frame) { return SendFrame(frame.data(), static_cast<int>(frame.size())) != 0; },
        [this](WPARAM wParam, LPARAM lParam) { PostThreadMessage(NoticeThreadId(), WM_QUOTEREQSTAT, wParam, lParam); },
        pendingSymbolExchanges_);

    converter_ = std::make_unique<TCharsetConverter>();
    timerWindow_ = plat::CreateMessageTarget(
        [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return TimerProc(hwnd, msg, wParam, lParam); });

    // Must come before SetOptions, which passes on the two values read here.
    ReadSettings();
    requests_->SetOptions(enableOTC_ != 0, enableMinTick_);
}

TQuoteKernel::~TQuoteKernel()
{
    // Saves the window's bounds in logViewBounds_ while the window still exists. Terminate calls
    // this again, finds no window and writes the bounds kept here.
    DestroyLogForm();
    // Does nothing when Execute never ran or the program has already ended the run, so the threads
    // are also stopped one by one below.
    Terminate();
    stopping_ = true; // a wait of the notice thread on the windows ends
    // Threads that never ran end without their events.
    receiveThread_->Terminate();
    WakeReceiver();
    // Both are ended before the timer window and the objects they work on are destroyed.
    for (THandleThread* t : {noticeThread_.get(), frameThread_.get()})
        t->StopBy(stmQuitMessage);
    receiveThread_->StopBy(stmTerminate);
    // The notice thread posts to the timer window and sets its timer: it goes once they have ended.
    if (timerWindow_) {
        KillTimer(timerWindow_, HeartbeatTimerId);
        DestroyWindow(timerWindow_);
        timerWindow_ = 0;
    }
    converter_.reset();
    // The reverse of the order in the constructor: the requests refer to the stamps and the stamps
    // to the store, so each goes before what it refers to.
    requests_.reset();
    stamps_.reset();
    news_.reset();
    store_.reset();
    // The connection goes before the threads' objects: its events call back into the kernel.
    connection_->OnConnected = nullptr;
    connection_->OnDisconnected = nullptr;
    connection_->OnConnectError = nullptr;
    connection_.reset();
    noticeThread_.reset();
    frameThread_.reset();
    receiveThread_.reset();
}

void TQuoteKernel::ReadSettings()
{
    const std::string systemIni = configFolder_ + "System.ini";
    if (FileExists(systemIni)) {
        TMemIniFile ini(systemIni);
        // Any number other than zero in the file counts as 1. Without the file or the entry the
        // fallback applies and nothing fails.
        enableOTC_ = ini.ReadInteger("Property", "EnableOTC", 0) != 0 ? 1 : 0;
        enableMinTick_ = ini.ReadInteger("Property", "EnableMinTick", 0);
        // The scrambler's tables, when this deployment's server uses others than the defaults.
        LoadEncodeTextTables(ini);
    }
    const std::string configIni = configFolder_ + "Config.ini";
    if (FileExists(configIni)) {
        TMemIniFile ini(configIni);
        logFileDate_ = ini.ReadInteger("RecvSend", "LogFileDate", 0);
    }
}

void TQuoteKernel::SetStateEvent(TStateCallback callback)
{
    // Stored first, then passed to the store and the news manager, which report their own progress
    // through the same callback. A null callback switches the kernel's own reports off.
    stateCallback_ = callback;
    if (store_)
        store_->SetProgressCallback(callback);
    if (news_)
        news_->SetProgressCallback(callback);
}

void TQuoteKernel::State(int phase, const char* text)
{
    // The pointer is loaded once, so the one tested is the one called even if another thread
    // changes the callback in between.
    if (TStateCallback cb = stateCallback_.load())
        cb(phase, text);
}

void TQuoteKernel::Execute()
{
    // exchange sets the mark and tells its old value in one step, so of two callers only one goes
    // on to start the threads.
    if (executing_.exchange(true))
        return;
    // Terminate sets this mark, so it has to be cleared before the threads start again.
    stopping_ = false;
    // Marks of an earlier run went with its threads' queues.
    frameGate_.Reset();
    windowGate_.Reset();
    // The thread's id is already known although its work has not started, since the constructor
    // asked for it. The store and the news manager get it before they load, so they know where to
    // post their notices.
    store_->SetNoticeThread(noticeThread_->ThreadID());
    news_->SetNoticeThread(noticeThread_->ThreadID());
    StartRoutineLogs("StartUp");
    State(0, "Starting Thread");
    for (THandleThread* t : {receiveThread_.get(), frameThread_.get(), noticeThread_.get()})
        t->Start();
    State(0, "Starting Quote Object");
    // Loaded after the threads were started, so the store may already be in use by them while this
    // runs.
    store_->LoadStore();
    store_->MarkSubExchange4();
    State(0, "Starting News Object");
    try {
        news_->Load();
    } catch (const std::exception& e) {
        // An unreadable news file leaves the news store empty; the server fills it again.
        OutputDebugString((std::string("<KVPLK><News><Load>") + e.what()).c_str());
    }
    // Read after the load, because the maxima come from the stories now held. The request object
    // was built on these stamps.
    stamps_->SetMaxNewsId(static_cast<std::int32_t>(news_->MaxNewsId()));
    stamps_->SetMaxNewsSerial(static_cast<std::int32_t>(news_->MaxSerial()));
    bool enabled = false;
    try {
        TMemIniFile ini(configFolder_ + "Config.ini");
        // These values are the window's edges, not its size. When the file has no entries they are
        // 0, 0, 600 and 220.
        logViewBounds_ = {ini.ReadInteger("LogData", "Left", 0), ini.ReadInteger("LogData", "Top", 0),
                          ini.ReadInteger("LogData", "Right", 600), ini.ReadInteger("LogData", "Bottom", 220)};
        enabled = ini.ReadBool("LogData", "Enabled", false);
    } catch (const std::exception&) {
    }
    // Comes after the bounds have been read, because opening the window uses them.
    SetLogView(enabled);
}

namespace {

// The quote log window's calls into the kernel.
TQuoteConsoleCalls ConsoleCalls(TQuoteKernel* kernel)
{
    // A table of plain function pointers. The lambdas capture nothing, which is what lets them
    // convert, so the kernel travels as the untyped first argument and is cast back in each call
    // that needs it.
    TQuoteConsoleCalls calls{};
    calls.kernel = kernel;
    calls.Connected = [](void* k) { return static_cast<TQuoteKernel*>(k)->Connected() ? 1 : 0; };
    calls.FormatBytes = [](void* k, int format) { return static_cast<TQuoteKernel*>(k)->FormatBytes(format); };
    calls.Format9Bytes = [](void* k, int subtype) { return static_cast<TQuoteKernel*>(k)->Format9Bytes(subtype); };
    calls.RecvBytes = [](void* k) { return static_cast<std::int64_t>(static_cast<TQuoteKernel*>(k)->RecvBytes()); };
    calls.RenderFrame = [](const std::uint8_t* bytes, std::size_t length, char* text, std::size_t size) {
        // The text is cut to the buffer but the full length is returned. A frame that renders to
        // 100 characters into a buffer of 64 gives 63 characters and a zero, and answers 100. With
        // a null buffer the call only measures.
        const std::string rendered = TQuoteKernel::RenderFrame(bytes, length);
        if (text && size > 0) {
            const std::size_t n = std::min(rendered.size(), size - 1);
            std::memcpy(text, rendered.data(), n);
            text[n] = '\0';
        }
        return rendered.size();
    };
    calls.ReplayRawData = [](void* k, const std::uint8_t* bytes, std::size_t length) {
        // The bytes are copied into a vector of their own, so the replay does not depend on the
        // window's buffer.
        static_cast<TQuoteKernel*>(k)->ReplayRawData(std::vector<std::uint8_t>(bytes, bytes + length));
    };
    calls.ConsoleGone = [](void* k, void* console, const std::int32_t* bounds) {
        static_cast<TQuoteKernel*>(k)->LogFormGone(console, bounds);
    };
    return calls;
}

} // namespace

void TQuoteKernel::SetLogView(bool enable)
{
    // Asking for the state that is already set does nothing, so the window is neither made nor
    // destroyed a second time.
    if (enable == logViewEnabled_.load())
        return;
    if (enable) {
        if (!logForm_) {
            // The window is the window library's; without it the switch stays off.
            const TQuoteWindowTable* windows = quotewindows::Windows("the quote log window");
            if (!windows)
                return;
            // Kept in a member and not in a local, so the address given to the window stays valid
            // after this method returns.
            logCalls_ = ConsoleCalls(this);
            const auto& b = logViewBounds_;
            // The edges are turned into a width and a height with a lower limit of 540 by 240. The
            // default edges 0, 0, 600 and 220 give a window of 600 by 240.
            void* form =
                windows->CreateConsole(&logCalls_, b[0], b[1], std::max(b[2] - b[0], 540), std::max(b[3] - b[1], 240));
            if (!form)
                return;
            // LogSentFrame reads both members under this mutex, so they are set together. It never
            // sees a form without the table of functions that serves it.
            std::lock_guard lock(logFormMutex_);
            logForm_ = form;
            logWindows_ = windows;
        }
        // From here on the dispatcher posts its notices to this handle; zero means that no log
        // window is shown.
        logWindow_ = logWindows_->ConsoleHandle(logForm_);
        logWindows_->ShowConsole(logForm_);
    } else {
        DestroyLogForm();
    }
    logViewEnabled_ = enable;
}

void TQuoteKernel::DestroyLogForm()
{
    // Cleared first, so notices dispatched from now on are no longer posted to a window that is
    // about to go.
    logWindow_ = 0;
    void* form = nullptr;
    {
        std::lock_guard lock(logFormMutex_);
        // The pointer is taken out under the mutex, but the window is destroyed after its release.
        // LogFormGone takes the same mutex, and when it is called for this form it finds another
        // value in logForm_ and leaves at once.
        std::swap(form, logForm_);
    }
    if (!form)
        return;
    std::int32_t bounds[4] = {};
    // Read before the window is destroyed, since Terminate writes these bounds to Config.ini.
    logWindows_->ConsoleBounds(form, bounds);
    logViewBounds_ = {bounds[0], bounds[1], bounds[2], bounds[3]};
    logWindows_->DestroyConsole(form);
}

// Called through the ConsoleGone entry when the window goes by itself. It keeps the last bounds
// and switches the log view off, so Terminate stores "Enabled" as false.
void TQuoteKernel::LogFormGone(void* form, const std::int32_t* bounds)
{
    std::lock_guard lock(logFormMutex_);
    if (logForm_ != form)
        return; // the kernel itself is destroying it
    logForm_ = nullptr;
    logWindow_ = 0;
    logViewBounds_ = {bounds[0], bounds[1], bounds[2], bounds[3]};
    logViewEnabled_ = false;
}

void TQuoteKernel::LogSentFrame(const std::uint8_t* bytes, std::size_t n)
{
    // Held during the whole call. DestroyLogForm needs the same mutex before it can destroy the
    // form, so the form cannot disappear while the frame is being queued.
    std::lock_guard lock(logFormMutex_);
    if (logForm_)
        logWindows_->QueueSentFrame(logForm_, 1, bytes, static_cast<std::int32_t>(n));
}

std::uint32_t TQuoteKernel::FormatBytes(int format) const
{
    // A format outside the table answers 0 and never indexes the array. The counters are atomic
    // because the log window may ask while frames are being routed.
    return format >= 0 && format < QuoteFormatCount ? router_.FormatByteCounts[static_cast<std::size_t>(format)].load()
                                                    : 0;
}

std::uint32_t TQuoteKernel::Format9Bytes(int subtype) const
{
    return subtype >= 0 && subtype < QuoteFormat9Subtypes
        ? router_.Format9ByteCounts[static_cast<std::size_t>(subtype)].load()
        : 0;
}

void TQuoteKernel::OpenNews(HWND window)
{
    // The lock converts to false when it was not gained; the window is then not registered.
    // DispatchNotice takes the same lock when it goes through the registered windows.
    TLockGuard lock(newsLock_);
    if (lock)
        news_->Register(window, true);
}

void TQuoteKernel::CloseNews(HWND window)
{
    TLockGuard lock(newsLock_);
    if (lock)
        news_->Register(window, false);
}

void TQuoteKernel::Terminate()
{
    // Only the call that ends a run goes on. A second call, or the destructor's after the
    // program's own, finds the mark already cleared.
    if (!executing_.exchange(false))
        return;
    // Set before the threads are stopped, because it also ends a wait of the notice thread on the
    // windows.
    stopping_ = true;
    State(1, "Disconnect");
    // The connection is closed first, so no new data comes in while the threads are being ended.
    Disconnect(-1);
    State(1, "Closing Thread - Utility");
    noticeThread_->StopBy(stmQuitMessage);
    State(1, "Closing Thread - RowData");
    frameThread_->StopBy(stmQuitMessage);
    State(1, "Closing Thread - Receiving");
    receiveThread_->Terminate();
    // The receive thread is told to end first and woken afterwards, so when it wakes it finds the
    // mark already set.
    WakeReceiver();
    receiveThread_->StopBy(stmTerminate);
    State(1, "Free List Memory");
    // The window goes; LogViewEnabled keeps its value, so "Enabled" tells it was open.
    DestroyLogForm();
    try {
        // The file is read in before the entries are changed, so its other sections, such as the
        // one ReadSettings uses, are written back with it.
        TMemIniFile ini(configFolder_ + "Config.ini");
        ini.WriteInteger("LogData", "Left", logViewBounds_[0]);
        ini.WriteInteger("LogData", "Top", logViewBounds_[1]);
        ini.WriteInteger("LogData", "Right", logViewBounds_[2]);
        ini.WriteInteger("LogData", "Bottom", logViewBounds_[3]);
        ini.WriteBool("LogData", "Enabled", logViewEnabled_.load());
        // The changes are only in memory until this call writes the file.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The settings stay as they were.
    }
    bulk_.Clear(); // the frame thread has ended
    news_->Close();
    // Saved after the frame thread has ended, so the store no longer changes through incoming
    // frames.
    store_->SaveStore();
    {
        TLockGuard lock(messageLock_);
        if (lock)
            windows_[wkMessage].clear();
    }
    // Each dropped block's size is taken off the counter as it leaves the list, so rawBytes_ keeps
    // matching what the list still holds.
    while (std::optional<TQuoteBlock> dropped = rawList_.Pop())
        rawBytes_.fetch_sub(dropped->Data.size());
    sendList_.Clear();
}

void TQuoteKernel::SetLocaleIDs(std::int32_t id)
{
    if (id == localeId_.load())
        return;
    localeId_ = id;
    convertBig5ToGb_ = 0;
    // The low ten bits must be 4 and the six bits above them 1, as in 0x0404.
    const bool traditionalBase = (baseLocaleId_ & 0x3FF) == 4 && ((baseLocaleId_ >> 10) & 0x3F) == 1;
    // The flag is set only when traditional texts on code page 950 are wanted in the simplified
    // locale. With a base of 0x0404, the id 0x0804 splits into 4 and 2 and gives 1, while 0x0409
    // splits into 9 and 1 and gives 0.
    if (id != baseLocaleId_ && codePage_ == 950 && traditionalBase)
        convertBig5ToGb_ = ((id & 0x3FF) == 4 && ((id >> 10) & 0x3F) == 2) ? 1 : 0;
}

DWORD TQuoteKernel::NoticeThreadId() const
{
    return noticeThread_ ? noticeThread_->ThreadID() : 0;
}

DWORD TQuoteKernel::FrameThreadId() const
{
    return frameThread_ ? frameThread_->ThreadID() : 0;
}

// ---- registration -----------------------------------------------------------------------------

void TQuoteKernel::RegisterSymbol(HWND window, TQuoteSymbolRecord* symbol)
{
    ChangeSymbolWindow(window, symbol, false, true);
}

void TQuoteKernel::UnregisterSymbol(HWND window, TQuoteSymbolRecord* symbol)
{
    // The tick history's released mark belongs to the history records, which the history part
    // of the store attaches to the relation block.
    ChangeSymbolWindow(window, symbol, false, false);
}

void TQuoteKernel::RegisterBidAsk(HWND window, TQuoteSymbolRecord* symbol)
{
    ChangeSymbolWindow(window, symbol, true, true);
}

void TQuoteKernel::UnregisterBidAsk(HWND window, TQuoteSymbolRecord* symbol)
{
    ChangeSymbolWindow(window, symbol, true, false);
}

// The first window on a list subscribes the symbol; the last one off unsubscribes it.
void TQuoteKernel::ChangeSymbolWindow(HWND window, TQuoteSymbolRecord* symbol, bool bidAsk, bool add)
{
    // Both window lists and their marks belong to the relation block, so a symbol without one
    // cannot take a registration.
    if (!window || !symbol || !symbol->Relation)
        return;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    const TSymbolListKind& k = SymbolListKind(bidAsk);
    TWindowList* list = k.List(symbol);
    if (!list)
        return;
    // A reference into the relation block, so the assignments below change the symbol's own mark.
    std::uint8_t& subscribed = symbol->Relation->*k.Subscribed;
    if (add) {
        // With windows A and B on one symbol, adding A subscribes and adding B sends nothing.
        // Taking A off sends nothing either, and taking B off unsubscribes. The mark is set even
        // if SubscribeSymbol held the request back; ResubscribeAll rebuilds the marks later.
        if (AddWindow(*list, window) && !subscribed) {
            SubscribeSymbol(symbol, k.Kind, 0);
            subscribed = 1;
        }
    } else if (RemoveWindow(*list, window) && list->empty()) {
        SubscribeSymbol(symbol, k.Kind, -1);
        subscribed = 0;
    }
}

const TNamedLock* TQuoteKernel::WindowLock(TWindowKind kind) const
{
    // The kind is the index, so the order of the locks must follow the order of the window kinds.
    // A new kind needs its lock in the same place.
    const TNamedLock* const locks[wkCount] = {&reqStatLock_,  &utilityLock_, &exchLock_,     &acctLock_,
                                              &relationLock_, &messageLock_, &billboardLock_};
    // A kind outside the range answers null, and callers then leave without touching windows_.
    return kind >= 0 && kind < wkCount ? locks[kind] : nullptr;
}

void TQuoteKernel::RegisterWindow(TWindowKind kind, HWND window)
{
    const TNamedLock* l = WindowLock(kind);
    if (!window || !l)
        return;
    bool first = false;
    {
        // Whether this is the first window is settled under the lock, but the server is told after
        // the lock is released. Registering the same window again does not count as a first one,
        // because AddWindow then answers false.
        TLockGuard lock(*l);
        if (lock)
            first = AddWindow(windows_[kind], window) && windows_[kind].size() == 1;
    }
    // The first pop-up hint window switches the hint configurations on at the server.
    if (first && kind == wkPopupHint)
        SendHintConfigs(1);
}

void TQuoteKernel::UnregisterWindow(TWindowKind kind, HWND window)
{
    const TNamedLock* l = WindowLock(kind);
    if (!window || !l)
        return;
    bool last = false;
    {
        TLockGuard lock(*l);
        // False for a window that was not registered, so an extra close on an empty list does not
        // switch the hints off again.
        if (lock)
            last = RemoveWindow(windows_[kind], window) && windows_[kind].empty();
    }
    if (last && kind == wkPopupHint)
        SendHintConfigs(0);
}

void TQuoteKernel::PostToList(TWindowKind kind, WPARAM wParam, LPARAM lParam)
{
    const TNamedLock* l = WindowLock(kind);
    if (!l)
        return;
    TLockGuard lock(*l);
    if (!lock)
        return;
    // Request status windows get a message number of their own; all other kinds share
    // WM_QUOTEUPDATE and tell notices apart by lParam.
    const UINT message = kind == wkRequestStatus ? WM_QUOTEREQSTAT : WM_QUOTEUPDATE;
    for (HWND w : windows_[kind]) {
        // PostMessage queues the message and returns without waiting for the window, so holding
        // the lock over the loop does not depend on how quickly a window answers.
        PostMessage(w, message, wParam, lParam); // a window that has gone fails silently
        CountWindowPost();
    }
}

void TQuoteKernel::PostToSymbolList(TQuoteSymbolRecord* symbol, bool bidAsk, WPARAM wParam, LPARAM lParam)
{
    if (!symbol)
        return;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    // Read under symbolLock_, the lock under which ChangeSymbolWindow changes the same list.
    const TWindowList* list = SymbolListKind(bidAsk).List(symbol);
    if (!list)
        return;
    for (HWND w : *list) {
        PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
        CountWindowPost();
    }
}

namespace {
// A notice of SymbolNotice for the symbol's bid/ask windows.
bool BidAskNotice(LPARAM lParam)
{
    const int f = static_cast<int>(lParam & 0xFF);
    // For lParam 0x0559 the low byte is 89 and the next one 5, so the notice is for the bid/ask
    // windows. 0x0159 has 1 in the second byte and goes to the quote windows.
    return f == 5 || (f == 89 && ((lParam >> 8) & 0xFF) == 5);
}
} // namespace

// Tells which notices carry a symbol in wParam and need nothing but posting to its windows, so
// that PostSymbolNotices may take them in a run. It must agree with the cases 1, 5 and 89 of
// DispatchNotice. Format 19 also reaches symbol windows but needs more than a post in one of its
// cases.
bool TQuoteKernel::SymbolNotice(LPARAM lParam)
{
    const int f = static_cast<int>(lParam & 0xFF);
    const int s = static_cast<int>((lParam >> 8) & 0xFF);
    return f == 1 || f == 5 || (f == 89 && (s == 1 || s == 5));
}

// The notices must all be ones that SymbolNotice accepts, and n may not exceed NoticeRun, the size
// of the array below.
void TQuoteKernel::PostSymbolNotices(const MSG* run, std::size_t n)
{
    // Each notice's windows are three reads away from its record (the relation, its list, the
    // list's handles), each most likely a miss: one notice after another, the misses come one
    // after another. Run over all the notices read by read, so that each read's misses overlap,
    // under one take of the lock.
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    // Starts with null pointers, so a notice without a symbol is passed over by the later loops.
    std::array<const TWindowList*, NoticeRun> lists{};
    for (std::size_t i = 0; i < n; ++i)
        plat::PrefetchRead(&reinterpret_cast<const TQuoteSymbolRecord*>(run[i].wParam)->Relation);
    for (std::size_t i = 0; i < n; ++i)
        if (const auto* symbol = reinterpret_cast<const TQuoteSymbolRecord*>(run[i].wParam))
            plat::PrefetchRead(symbol->Relation);
    for (std::size_t i = 0; i < n; ++i)
        if (const auto* symbol = reinterpret_cast<const TQuoteSymbolRecord*>(run[i].wParam)) {
            lists[i] = SymbolListKind(BidAskNotice(run[i].lParam)).List(symbol);
            plat::PrefetchRead(lists[i]);
        }
    for (std::size_t i = 0; i < n; ++i)
        if (lists[i] && !lists[i]->empty())
            plat::PrefetchRead(lists[i]->data());
    // The quote log window sees every notice while it is shown, as DispatchNotice gives them.
    const HWND log = logWindow_.load();
    // Posted in the order of the run, so a window on several of these symbols still gets its
    // notices in the order they arrived.
    for (std::size_t i = 0; i < n; ++i) {
        if (lists[i])
            for (HWND w : *lists[i]) {
                PostMessage(w, WM_QUOTEUPDATE, run[i].wParam, run[i].lParam);
                CountWindowPost();
            }
        if (log)
            PostMessage(log, WM_QUOTEUPDATE, run[i].wParam, run[i].lParam);
    }
}

void TQuoteKernel::ResubscribeAll()
{
    // Held for the whole walk, so no window can be added or removed between clearing a symbol's
    // marks and setting them again.
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    for (int e = 0; e < QuoteExchangeSlots; ++e) {
        TQuoteManager::TSymbolTable* table = store_->SymbolTable(static_cast<std::uint32_t>(e));
        if (!table)
            continue;
        for (TQuoteSymbolRecord* r : *table) {
            if (!r->Relation)
                continue;
            // The marks tell what the server was asked earlier, and that no longer counts. They
            // are cleared for symbols without windows too; otherwise a later first window would
            // find the mark set and send nothing.
            r->Relation->QuoteSubscribed = 0;
            r->Relation->BidAskSubscribed = 0;
            for (const TSymbolListKind* k : SymbolListKinds) {
                const TWindowList* list = k->List(r);
                if (list && !list->empty()) {
                    SubscribeSymbol(r, k->Kind, 0);
                    r->Relation->*k->Subscribed = 1;
                }
            }
        }
    }
}

// ---- the notice dispatcher (notice thread) -----------------------------------------------------

void TQuoteKernel::DispatchNotice(WPARAM wParam, LPARAM lParam)
{
    // The notice is packed into lParam: the format in the low byte, a subtype in the next one and
    // an extra value in the 16 bits above. For 0x11009 that gives f = 9, s = 16 and x = 1.
    const int f = static_cast<int>(lParam & 0xFF);
    const int s = static_cast<int>((lParam >> 8) & 0xFF);
    const int x = static_cast<int>((static_cast<std::uint64_t>(lParam) >> 16) & 0xFFFF);
    // Only a reinterpretation. wParam is a symbol for some formats and an exchange number or
    // another record for others, so the pointer may be followed only in the cases that know it is
    // a symbol.
    auto* symbol = reinterpret_cast<TQuoteSymbolRecord*>(wParam);
    switch (f) {
    case 1:
        PostToSymbolList(symbol, false, wParam, lParam);
        break;
    case 5:
        PostToSymbolList(symbol, true, wParam, lParam);
        break;
    case 9:
        if (x == 1) {
            if (!symbol || !symbol->Relation)
                break;
            TLockGuard lock(symbolLock_);
            if (!lock)
                break;
            // Sends the subscriptions of this one symbol again for each list whose mark is set.
            // The marks themselves stay as they are.
            for (const TSymbolListKind* k : SymbolListKinds) {
                if (k->List(symbol) && symbol->Relation->*k->Subscribed)
                    SubscribeSymbol(symbol, k->Kind, 0);
            }
            break;
        }
        {
            // This lock ends with its block, before the pending exchanges are handled below.
            TLockGuard lock(relationLock_);
            if (lock) {
                for (HWND w : windows_[wkRelation]) {
                    PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
                    if (s == 16 || s == 17)
                        PostMessage(w, WM_QUOTEUPDATE, wParam, QuoteNotice(9, 1));
                }
            }
        }
        if (s == 16) {
            const std::uint32_t bit = 1u << (wParam % 32);
            // Clears the exchange's bit and gets the old mask in one atomic step, so the last one
            // is recognised exactly once. With the mask 6, exchange 1 leaves 4 and nothing is
            // posted; exchange 2 then leaves 0 and the closing notice goes out. An exchange that
            // reports again finds 0 and is ignored.
            const std::uint32_t before = pendingSymbolExchanges_.fetch_and(~bit);
            if (before != 0 && (before & ~bit) == 0)
                PostThreadMessage(NoticeThreadId(), WM_QUOTEUPDATE, 0, QuoteNotice(90, 3));
        }
        break;
    case 4: {
        TLockGuard lock(newsLock_);
        if (lock)
            for (HWND w : news_->Registrations())
                PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
        break;
    }
    case 7:
        if (s == 242)
            for (HWND w : HistoryWindows(reinterpret_cast<records::THistRecord*>(wParam)))
                PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
        break;
    case 10:
        RequestHistoryAgain(static_cast<int>(wParam & 0xFFFF), false);
        PostToList(wkExchInfo, wParam, lParam);
        break;
    case 12:
        if (s == 11) {
            PostToList(wkPopupHint, wParam, lParam);
        } else if (s == 12) {
            TLockGuard lock(billboardLock_);
            if (lock && wParam)
                for (HWND w : reinterpret_cast<records::TBillbrd*>(wParam)->Registrations)
                    PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
        } else if (s == 13) {
            if (wParam) {
                std::string id;
                int exchange = 0;
                {
                    // The id and exchange are copied under the mutex of the board lists, and the
                    // request is sent after its release.
                    std::lock_guard lock(store_->BoardsMutex());
                    const auto* head = reinterpret_cast<const records::TMessageHead*>(wParam);
                    id = head->MsgId;
                    exchange = head->mExch;
                }
                // One body request a message id: a server that answers a body request with the
                // head again would otherwise be asked for ever.
                if (requestedMessageIds_.insert(id).second)
                    requests_->RequestMessage(exchange, id);
            }
            PostToList(wkMessage, wParam, lParam);
        } else if (s == 14) {
            TLockGuard lock(boardLock_);
            if (lock && wParam)
                for (HWND w : reinterpret_cast<records::TBoardContents*>(wParam)->Registrations)
                    PostMessage(w, WM_QUOTEUPDATE, wParam, lParam);
        }
        break;
    case 11:
        // Asks for the exchange's lists before its tick histories are requested again.
        RequestExchangeData(static_cast<int>(wParam & 0xFFFF), true);
        RequestHistoryAgain(static_cast<int>(wParam & 0xFFFF), true);
        break;
    case 14:
        if (s == 25) {
            // What the program has registered is sent to the server again from here: symbols,
            // boards and, if a window waits for them, the hint configurations.
            requests_->RequestExchangeDataVersion();
            ResubscribeAll();
            RequestRegisteredBoards();
            bool hintWindows = false;
            {
                TLockGuard lock(*WindowLock(wkPopupHint));
                // Only noted under the lock; the configurations are sent after it has been
                // released.
                hintWindows = lock && !windows_[wkPopupHint].empty();
            }
            if (hintWindows)
                SendHintConfigs(1);
        }
        PostToList(wkAcctInfo, wParam, lParam);
        break;
    case 16:
    case 17:
        PostToList(wkUtility, wParam, lParam);
        break;
    case 18:
        if (s == 1) {
            RequestHistoryAgain(static_cast<int>(wParam & 0xFFFF), false);
            PostToList(wkExchInfo, wParam, lParam);
        } else if (s == 2) {
            RequestExchangeData(static_cast<int>(wParam & 0xFFFF), false);
        }
        break;
    case 19:
        if (s == 1 || s == 6) {
            PostToSymbolList(symbol, false, wParam, lParam);
        } else if (s == 5) {
            PostToSymbolList(symbol, true, wParam, lParam);
        } else if (s == 13) {
            PostToList(wkExchInfo, wParam, lParam);
        } else if (s == 11 && wParam) {
            // The brokers' quotes of an emerging stock go to the windows registered for it.
            const records::TSymbolKey key = reinterpret_cast<const records::TRecommendSymbol*>(wParam)->Key;
            // wParam is not a symbol record here, so the symbol is found through the key. If the
            // store has none, PostToSymbolList gets null and returns.
            PostToSymbolList(store_->FindSymbol(key), false, wParam, lParam);
        }
        break;
    case 89:
        if (s == 1)
            PostToSymbolList(symbol, false, wParam, lParam);
        else if (s == 5)
            PostToSymbolList(symbol, true, wParam, lParam);
        break;
    case 90:
        // The kernel deals with the change itself before the utility windows are told about it.
        ConnectionNotice(s, wParam);
        if (s == 10)
            RequestHistoryAgain(static_cast<int>(wParam & 0xFFFF), false);
        PostToList(wkUtility, wParam, lParam);
        break;
    default:
        break;
    }
    // The quote log window sees every notice while it is shown.
    if (const HWND log = logWindow_.load())
        PostMessage(log, WM_QUOTEUPDATE, wParam, lParam);
}

// ---- requests ----------------------------------------------------------------------------------

void TQuoteKernel::SubscribeSymbol(const TQuoteSymbolRecord* symbol, int kind, int action)
{
    // doRegister_ comes from the software entry chosen at log-in. While it is off no subscription
    // is sent, though windows can still be added to the lists.
    if (!symbol || !doRegister_.load())
        return;
    requests_->Subscribe(symbol->Key, kind, action);
}

void TQuoteKernel::RequestExchangeData(int exchange, bool withCategories)
{
    TQuoteRequests& r = *requests_;
    // The false in these calls is the reset argument, so what is already held is not asked for
    // from scratch.
    r.RequestSymbolLists(exchange, false);
    r.RequestExchTradeInfo(exchange, false);
    r.RequestTickBeat(exchange, false);
    r.RequestBoardIndex(exchange, false);
    if (!withCategories)
        return;
    r.RequestCategoryProperty(exchange, false);
    // Some data is not kept for each exchange and is therefore asked for once, together with one
    // particular exchange: dividends, the current date and the group heads with 1, the future
    // relations with 2.
    if (exchange == 1) {
        r.RequestDividend(false);
        r.RequestCurrentDate();
        r.RequestGroupHead(exchange, false);
    } else if (exchange == 2) {
        r.RequestFutureRelation(false);
    }
    // The exchange's tick histories follow with the history registrations.
}

std::int32_t TQuoteKernel::LoginServer(records::TQuoteLoginRecord* login)
{
    // A user, a password and a software name are required. They are checked before the connection,
    // so an incomplete record answers 2 even when off line.
    if (!login || !login->UserId[0] || !login->Password[0] || !login->Software[0])
        return 2;
    if (!OnLine())
        return 9256;
    // Empty fields get their defaults in the caller's own record, so they are in the text built
    // below and in the kept copy.
    if (!login->Version[0])
        std::snprintf(login->Version, sizeof login->Version, "%s", "2.1228");
    if (!login->Company[0])
        std::snprintf(login->Company, sizeof login->Company, "%s", "KVTR");
    std::string plain = TQuoteRequests::LoginText(*login);
    std::string frame = TQuoteRequests::LoginFrame(plain, TQuoteRequests::LoginStamp(Now()));
    std::fill(plain.begin(), plain.end(), '\0'); // the password does not linger in freed memory
    // The kept copy has no password.
    records::TQuoteLoginRecord* kept = store_->AccountInfo();
    *kept = *login;
    // QuoteAccountInfo gives this record to the program, so the password must not stay in it.
    std::memset(kept->Password, 0, sizeof kept->Password);
    // Set before the frame is queued: the server's acceptance may come back (and resubscribe
    // every symbol) before this call returns. The software entry of the record's software
    // decides (1 when the list has none of that key).
    doRegister_ = store_->SoftwareDoRegister(records::FieldString(login->Software));
    SendFrame(frame.data(), static_cast<int>(frame.size()));
    // The frame was built from the text with the password, so it is overwritten as well. The 0
    // returned next says that the request was made, not that the server accepted it.
    std::fill(frame.begin(), frame.end(), '\0');
    return 0;
}

// ---- history registrations -----------------------------------------------------------------------

bool TQuoteKernel::SendHistoryRequest(THistDataReg& reg)
{
    records::THistRecord* r = reg.Record;
    // The store empties what a reload forgets before the request reads what is held.
    const bool marginWithoutData = store_->PrepareHistoryRequest(r, reg.Request.Flags);
    THistoryTarget target;
    // The record keeps both numbers in one value: 0x00020001 is exchange 1 with sub-exchange 2.
    target.Exchange = static_cast<std::uint16_t>(r->Exchange & 0xFFFF);
    target.SubExchange = static_cast<std::uint16_t>(r->Exchange >> 16);
    std::memcpy(target.Code, r->Code, sizeof target.Code);
    target.Kind = r->Kind;
    target.Period = r->Period;
    target.Flags = r->Flags;
    // Date and time of the last data held. They are read after PrepareHistoryRequest, which may
    // just have emptied the record for a reload.
    target.LastDate = r->LastDate;
    target.LastTime = r->LastTime;
    THistoryContext context;
    // Without an exchange entry the two dates are passed as 0, and HasExchange tells that they
    // were not known.
    context.HasExchange = reg.Entry != nullptr;
    context.ValidDate = reg.Entry ? reg.Entry->vdDate : 0;
    context.TradeDate = reg.Entry ? reg.Entry->dtDate : 0;
    context.CurrentDate = store_->ServerDate();
    context.MarginWithoutData = marginWithoutData;
    // On failure the record's flags stay as they were, so they do not speak of a transfer that was
    // never asked for.
    if (!requests_->RequestHistory(reg.Request, target, context))
        return false;
    // The frame thread marks the record's transfer ended in the same flags.
    TLockGuard flags(store_->HistoryLock());
    r->Flags = target.Flags;
    return true;
}

records::THistRecord* TQuoteKernel::OpenHistory(HWND window, const records::THistRequest& request)
{
    const std::string code = records::FieldString(request.Key.sno);
    records::TExchClassEntry* entry = nullptr;
    records::THistRecord* record = store_->OpenHistory(TQuoteManager::MakeKey(request.Key.exc, request.Key.sexc),
                                                       code.c_str(), nullptr, &entry, request.Period, request.Kind);
    if (!record)
        return nullptr;
    TLockGuard lock(historyLock_);
    // Without the lock the record is still returned, but no request is sent and the window is not
    // registered.
    if (!lock)
        return record;
    // There is one registration for each record, shared by all the windows that opened it.
    auto it = std::find_if(histRegistrations_.begin(), histRegistrations_.end(),
                           [&](const auto& reg) { return reg->Record == record; });
    THistDataReg* reg = nullptr;
    if (it != histRegistrations_.end()) {
        reg = it->get();
    } else {
        // The registrations are held by pointer, so reg stays valid when the vector grows and
        // moves its elements.
        histRegistrations_.push_back(std::make_unique<THistDataReg>());
        reg = histRegistrations_.back().get();
        reg->Record = record;
        reg->Entry = entry;
    }
    // The latest request replaces the earlier one, and RequestHistoryAgain repeats this one later.
    reg->Request = request;
    SendHistoryRequest(*reg);
    // The window is added after the request has gone out, yet both happen under historyLock_.
    // HistoryWindows takes the same lock, so a notice about the answer finds the window on the
    // list.
    if (std::find(reg->Windows.begin(), reg->Windows.end(), window) == reg->Windows.end())
        reg->Windows.push_back(window);
    return record;
}

void TQuoteKernel::CloseHistory(HWND window, records::THistRecord* record)
{
    TLockGuard lock(historyLock_);
    if (!lock)
        return;
    // The registration remains even when its last window goes. RequestHistoryAgain then passes it
    // over, except for a tick history whose symbol is still subscribed.
    for (const auto& reg : histRegistrations_)
        if (reg->Record == record)
            reg->Windows.erase(std::remove(reg->Windows.begin(), reg->Windows.end(), window), reg->Windows.end());
}

std::vector<HWND> TQuoteKernel::HistoryWindows(const records::THistRecord* record)
{
    TLockGuard lock(historyLock_);
    for (const auto& reg : histRegistrations_)
        if (reg->Record == record)
            return reg->Windows;
    return {};
}

void TQuoteKernel::RequestHistoryAgain(int exchange, bool ticks)
{
    TLockGuard lock(historyLock_);
    if (!lock)
        return;
    for (const auto& reg : histRegistrations_) {
        records::THistRecord* r = reg->Record;
        // The tick histories are those of kind 0. With ticks true only these pass, with ticks
        // false only the other kinds, and histories of another exchange are skipped in both cases.
        if (static_cast<int>(r->Exchange & 0xFFFF) != exchange || (r->Kind == 0) != ticks)
            continue;
        // The stored request may have asked for a reload when it was first sent. The mark is
        // dropped, so repeating the request does not throw away what is held by now.
        reg->Request.Flags &= ~static_cast<std::uint32_t>(hrReload);
        r->Flags = 0;
        bool send = !reg->Windows.empty();
        // A tick history without windows is still fetched while its symbol is subscribed for
        // quotes. Other kinds without windows are left alone, with their flags already cleared for
        // the next time they are opened.
        if (!send && ticks) {
            const TQuoteSymbolRecord* symbol = store_->LookupSymbol(r->Exchange, records::FieldString(r->Code).c_str());
            send = symbol && symbol->Relation && symbol->Relation->QuoteSubscribed;
        }
        if (send)
            SendHistoryRequest(*reg);
    }
}
