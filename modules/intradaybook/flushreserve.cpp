// TFlushReserve: life, notices, accounts, books and the log.
#include "modules/intradaybook/flushreserve.h"

#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushquote.h"
#include "modules/intradaybook/stopparam.h"

#include "common/base/routinelog.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderreport.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <variant>

namespace {

constexpr int kHeaderVersion = 20120803;
const std::string kRule(80, '=');

// The first pass writes nothing and returns the length, the second fills a string of that size;
// size() + 1 covers the terminator the string already keeps room for. A format error (n below 0)
// gives an empty text.
std::string Printf(const char* form, auto... args)
{
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

// Packs the date into one integer, year in front: month 3 and day 7 become 0307 in the last four
// digits. OpenLog compares it with the stored log date.
std::int32_t Today()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    return y * 10000 + m * 100 + d;
}

bool LinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

std::string ConfigFolder()
{
    const char* folder = deskapi::GetVNTRPath ? deskapi::GetVNTRPath(3) : nullptr;
    return folder ? folder : "";
}

// Setup values may arrive as bool or as integer; any other alternative, the empty one included,
// reads as false.
bool AsBool(const TSetupValue& v)
{
    if (const bool* b = std::get_if<bool>(&v))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v))
        return *i != 0;
    return false;
}

} // namespace

std::string StatusText(std::int32_t status)
{
    switch (status) {
    case ssIdle:
        return "未執行";
    case ssRunning:
        return "執行中";
    case ssTouched:
        return "執行中(已觸價)";
    case ssDone:
        return "已執行";
    default:
        return Printf("Code : %d", status);
    }
}

// param_ comes first because OpenLog and each book use it, and window_ must exist before the timer
// and the order reports can be tied to it.
TFlushReserve::TFlushReserve()
{
    param_ = std::make_unique<TStopParam>(ConfigFolder());
    param_->OnStopChanged = [this](const TStopPercents& p) { OnStopParamChanged(p); };
    param_->OnFeeChanged = [this](double rate) { OnTradeFeeChanged(rate); };
    quote_ = std::make_unique<TFlushQuote>([this](TFlushCondition& c, std::int32_t& state, std::uint8_t& remove,
                                                  std::uint8_t& fired, std::uint8_t& update,
                                                  double price) { OnTrigger(c, state, remove, fired, update, price); });
    log_ = std::make_unique<TLogFile>();
    {
        TBookKeepInterface bookKeep;
        // Item 4 is "no confirmation before sending", as every order window reads it: an order
        // is confirmed while it is off. A setting that cannot be read sends without a ticket, so
        // that a close-out never waits on a ticket library that is not there.
        const TSetupValue noPrompt = bookKeep.GetOrderSetupData(4, 4);
        confirm_ = !std::holds_alternative<std::monostate>(noPrompt) && !AsBool(noPrompt);
        if (bookkeep::GetSystemColor) {
            colors_.FixedBack = bookKeep.GetSystemColor("GridFixedRow", 'B');
            colors_.FixedText = bookKeep.GetSystemColor("GridFixedRow", 'F');
            colors_.OddBack = bookKeep.GetSystemColor("GridFreeRowOdd", 'B');
            colors_.EvenBack = bookKeep.GetSystemColor("GridFreeRowEven", 'B');
            colors_.Panel = bookKeep.GetSystemColor("ActiveTabSheet", 'B');
            colors_.Text = bookKeep.GetSystemColor("Other", 'F');
            colors_.Grid = bookKeep.GetSystemColor("Window", 'B');
        }
    }
    if (confirm_)
        ticketKit_ = std::make_unique<TTicketKitInterface>();
    window_ = plat::CreateMessageTarget(
        [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(hwnd, msg, wParam, lParam); });
    SetTimer(window_, kCloseOutTimer, kCloseOutPeriodMs);
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(window_);
    OpenLog();
    ReloadAccounts();
}

TFlushReserve::~TFlushReserve()
{
    Log("############################# END ######################################\r\n\r\n");
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(window_);
    KillTimer(window_, kCloseOutTimer);
    ClearCloses();
    // Book rows hold pointers to the stop entries, so the books go before settings_ is cleared.
    books_.clear();
    // The conditions point at the entries: the engine goes first.
    quote_.reset();
    settings_.Clear();
    if (IsWindow(window_))
        DestroyWindow(window_);
    ticketKit_.reset();
}

// A ticket callback takes the place of the ticket kit, which is therefore built only when none is
// given. Switching confirmation off keeps a kit that exists, so switching it on again does not
// build a second one.
void TFlushReserve::SetConfirm(bool on, std::function<int(TOrderForm*)> ticket)
{
    confirm_ = on;
    ticket_ = std::move(ticket);
    if (on && !ticket_ && !ticketKit_)
        ticketKit_ = std::make_unique<TTicketKitInterface>();
}

// ---- windows and books ----

void TFlushReserve::AddForm(HWND window)
{
    if (window && std::find(forms_.begin(), forms_.end(), window) == forms_.end())
        forms_.push_back(window);
}

void TFlushReserve::RemoveForm(HWND window)
{
    std::erase(forms_, window);
}

// One book per window, made on first request. It borrows settings_ and param_, so it must not
// outlive this object; books_ owns it until FreeBook. The returned pointer stays valid when books_
// grows because the vector holds unique_ptrs.
TDayTradeProfit* TFlushReserve::GetBook(HWND window)
{
    for (const auto& b : books_)
        if (b->Window() == window)
            return b.get();
    auto book = std::make_unique<TDayTradeProfit>(window_, &settings_, window, param_.get());
    book->OnAccountChange = [this](TDayTradeProfit* b, records::AccountRecord* old, records::AccountRecord* now) {
        OnAccountChanged(b, old, now);
    };
    book->SettleRemaining = [this](TStopEntry& e) { SettleRemaining(e); };
    books_.push_back(std::move(book));
    return books_.back().get();
}

void TFlushReserve::FreeBook(TDayTradeProfit* book)
{
    std::erase_if(books_, [book](const auto& b) { return b.get() == book; });
}

void TFlushReserve::PostToForms(UINT msg, WPARAM wParam, HWND excluded, LPARAM lParam)
{
    // PostMessage only queues, so a form reacts after the current handler is done and any pointer
    // in lParam must still be valid then. Passing 0 as excluded reaches every listed form.
    for (HWND form : forms_)
        if (form != excluded)
            PostMessage(form, msg, wParam, lParam);
}

// ---- notices ----

LRESULT TFlushReserve::WndProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        if (wParam == kCloseOutTimer)
            CloseOutTimer();
        return 0;
    case WM_DTP_SENDCLOSES:
        SendQueuedCloses();
        return 0;
    case WM_ORDERNOTICE:
        OnOrderNotice(wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE: {
        // Same test as in TFlushQuote::WndProc, but for notices sent to this window: these are
        // passed on to the books, while the quote engine's own window evaluates the conditions.
        const int format = QuoteNoticeFormat(lParam);
        if (format == 1 || (format == 19 && QuoteNoticeSubtype(lParam) == 1))
            OnQuote(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam));
        return 0;
    }
    default:
        return 0;
    }
}

void TFlushReserve::ConnectLog()
{
    Log(Printf("<OrderKernelConnectStatus=%s>", LinkOnLine() ? "OnLine" : "OffLine"));
}

// lParam changes its type with the notice: a report entry for category 1, an account for category
// 2 and a plain number for category 9, so each cast holds only inside its own branch.
void TFlushReserve::OnOrderNotice(WPARAM wParam, LPARAM lParam)
{
    const int category = NoticeCategory(wParam);
    const int function = NoticeFunction(wParam);
    if (category == 1 && function == 1)
        OnOrderReport(reinterpret_cast<records::ReportEntry*>(lParam));
    else if (category == 2 && function == 106)
        OnReserve(reinterpret_cast<records::AccountRecord*>(lParam));
    else if (category == 9 && ((function == 1 && lParam == -1) || function == 11))
        ReloadAccounts();
    else if (category == 1001 && function == 1)
        ConnectLog();
    else if (category == 1001 && function == 2) {
        DropAllEntries();
        ReloadAccounts();
        ConnectLog();
    }
}

// Rebuilds the list from the link. If the list function is unbound, accounts_ stays empty, and
// every watched account is then dropped below.
void TFlushReserve::ReloadAccounts()
{
    accounts_.clear();
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(
            [](void* item, void* data) {
                auto* account = static_cast<records::AccountRecord*>(item);
                const char type = TOrderAcct(account).GetAccountType();
                if (type == 'T' || type == 'M')
                    static_cast<std::vector<records::AccountRecord*>*>(data)->push_back(account);
            },
            &accounts_);
    // Accounts that are gone are no longer watched.
    std::erase_if(watched_, [this](records::AccountRecord* a) {
        return std::find(accounts_.begin(), accounts_.end(), a) == accounts_.end();
    });
    PostToForms(WM_DTP_ACCOUNTS, 0, 0, 0);
}

void TFlushReserve::OnQuote(records::TQuoteSymbolRecord* record)
{
    for (const auto& b : books_)
        if (b->ShowsRecord(record))
            PostMessage(b->Window(), WM_DTP_QUOTE, 0, reinterpret_cast<LPARAM>(record));
}

void TFlushReserve::OnReserve(records::AccountRecord* account)
{
    bool shown = false;
    for (const auto& b : books_)
        if (b->Account() == account) {
            shown = true;
            // Rebuild comes before the post, so the window finds the new rows when the message
            // arrives.
            b->Rebuild();
            PostMessage(b->Window(), WM_DTP_RESERVE, 0, reinterpret_cast<LPARAM>(account));
        }
    // A watched account that no window shows has no rows to rebuild, yet its stop entries still
    // need the current quantities.
    if (!shown && std::find(watched_.begin(), watched_.end(), account) != watched_.end())
        RefreshEntriesWithoutRows(account);
}

// Brings the stop entries of an account without a book up to date. It changes entries that exist
// and creates none, and a reserve that cannot be summarised leaves its entries as they are.
void TFlushReserve::RefreshEntriesWithoutRows(records::AccountRecord* account)
{
    if (!brokerlink::ListHoldLedger)
        return;
    std::vector<const records::ReserveRecord*> reserves;
    brokerlink::ListHoldLedger(
        [](void* item, void* data) {
            static_cast<std::vector<const records::ReserveRecord*>*>(data)->push_back(
                static_cast<const records::ReserveRecord*>(item));
        },
        account, &reserves);
    for (const records::ReserveRecord* r : reserves) {
        TStockPositionSummary s{};
        if (!SummarizeStockPosition(r, &s))
            continue;
        const TOpenQuantities q = OpenQuantitiesOf(s);
        // The four open parts as side, today flag and quantity. If only 5000 carried long remain,
        // the {'B', 0} entry gets 5000 and the other three, where they exist, get 0.
        const struct {
            char side;
            std::uint8_t today;
            std::uint32_t qty;
        } parts[] = {{'B', 0, q.CarriedLong}, {'S', 0, q.CarriedShort}, {'B', 1, q.TodayLong}, {'S', 1, q.TodayShort}};
        for (const auto& p : parts)
            if (TStopEntry* e = settings_.Find(TStopKey{r, p.side, 0, p.today})) {
                // The new quantity is stored before SettleRemaining works out what is left of the
                // part after its working closes.
                e->Quantity = p.qty;
                SettleRemaining(*e);
            }
    }
}

// Handles two separate cases: a refused closing order is logged and told to the forms, and a
// failed order of a watched account makes the reserves be requested again. One report can do both.
void TFlushReserve::OnOrderReport(records::ReportEntry* report)
{
    if (!report)
        return;
    TOrderReport wrapper(report);
    TEntrust order(wrapper.GetEntrustRecord());
    records::AccountRecord* account = wrapper.GetAccountRecord();
    const bool watched = std::find(watched_.begin(), watched_.end(), account) != watched_.end();
    const char status = order.GetStatus();
    // A closing order of this module that the server or the exchange refused.
    if (order.GetFunctionCode() == 'I' && (status == 'E' || status == 'M') && order.GetOrderKindCode() == "R0") {
        // The entry is found by symbol, account and side: a long part is closed with 'S', a short
        // one with 'B'. The first entry that fits takes the report and the search ends.
        for (const auto& e : settings_.Entries()) {
            TReserveData reserve(const_cast<records::ReserveRecord*>(e->Key.Reserve));
            if (reserve.GetSymbol() == order.GetSymbol() && reserve.GetAccountNo() == order.GetAccountNo() &&
                order.GetSide() == (e->IsLong() ? 'S' : 'B')) {
                // Set before the post, so the text is in place when the forms handle the result.
                // The status note is turned from code page 950 into UTF-8.
                lastCloseError_ = Printf("%s 平倉委託失敗 (%s)", order.GetSymbol().c_str(),
                                         plat::Cp950ToUtf8(order.GetStatusNote().bytes).c_str());
                Log(FormatStopSet(5, e.get(), "<委託失敗>", "<" + lastCloseError_ + ">"));
                PostToForms(WM_DTP_CLOSERESULT, 0, 0, reinterpret_cast<LPARAM>(e.get()));
                break;
            }
        }
    }
    if (order.GetFunctionCode() == 'I' && status == 'E' && watched && brokerlink::RequestReserve)
        brokerlink::RequestReserve(account, false);
}

// Called when a book moves from old to now, either of which may be null. The rows in
// book->OpenRows() are taken for the old account's, so the call has to come before they are
// replaced.
void TFlushReserve::OnAccountChanged(TDayTradeProfit* book, records::AccountRecord* old, records::AccountRecord* now)
{
    const auto listed = [this](records::AccountRecord* a) {
        return std::find(watched_.begin(), watched_.end(), a) != watched_.end();
    };
    if (old) {
        bool watching = false;
        for (const auto& row : book->OpenRows())
            if (row->Entry->ProfitWatch || row->Entry->LossWatch || row->Entry->ForcedClose)
                watching = true;
        if (!listed(old) && watching) {
            // Both switches, for orders and for matches, go on with the entry in watched_ and off
            // with it in the branch below.
            if (brokerlink::QueryReserveWhenRecvOrder)
                brokerlink::QueryReserveWhenRecvOrder(0, old, true);
            if (brokerlink::QueryReserveWhenRecvMatch)
                brokerlink::QueryReserveWhenRecvMatch(0, old, true);
            watched_.push_back(old);
        } else if (listed(old) && !watching) {
            std::erase(watched_, old);
            if (brokerlink::QueryReserveWhenRecvOrder)
                brokerlink::QueryReserveWhenRecvOrder(0, old, false);
            if (brokerlink::QueryReserveWhenRecvMatch)
                brokerlink::QueryReserveWhenRecvMatch(0, old, false);
        }
    }
    // The new account is watched at once, even without any stop set; whether it stays so is
    // decided when the book leaves it.
    if (now) {
        if (!listed(now)) {
            if (brokerlink::QueryReserveWhenRecvOrder)
                brokerlink::QueryReserveWhenRecvOrder(0, now, true);
            if (brokerlink::QueryReserveWhenRecvMatch)
                brokerlink::QueryReserveWhenRecvMatch(0, now, true);
            watched_.push_back(now);
        }
        if (TOrderAcct(now).NeedsReportRequest() && brokerlink::RequestReserve)
            brokerlink::RequestReserve(now, false);
    }
}

// Closed rows are included because SetTradeFee recomputes the costs that go into their profit.
// Each window is told after its rows are done.
void TFlushReserve::OnTradeFeeChanged(double rate)
{
    for (const auto& b : books_) {
        for (const auto& row : b->OpenRows())
            row->SetTradeFee(rate);
        for (const auto& row : b->ClosedRows())
            row->SetTradeFee(rate);
        PostMessage(b->Window(), WM_DTP_TRADEFEE, 0, 0);
    }
    Log(StopParamText());
}

// ---- log ----

std::string TFlushReserve::LogFolder() const
{
    char buffer[260] = {};
    std::string quote;
    if (pricelink::GetQuotePath)
        if (const char* path = pricelink::GetQuotePath(1, buffer, sizeof buffer))
            quote = path;
    // A path that is reported but does not exist on disk is treated like no path.
    if (quote.empty() || !DirectoryExists(quote)) {
        // Without the quote client the log goes under the application's own Quote folder.
        const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
        quote = IncludeTrailingPathDelimiter(root ? root : ".") + "Quote";
    }
    return IncludeTrailingPathDelimiter(quote) + "Log/Routine/IntradayBook";
}

void TFlushReserve::OpenLog()
{
    const std::int32_t today = Today();
    // The stored date is compared before it is overwritten; the other way round newDay would
    // always be false and the header never written.
    const bool newDay = today != param_->LogFileDate();
    param_->SetLogFileDate(today);
    const std::string folder = LogFolder();
    ForceDirectories(folder);
    const std::string file = MakeRotatingLogName(folder, 1, "", "");
    if (!log_->SwitchFile(file, newDay)) {
        // The module goes on without a log: Log checks that the file is open and otherwise drops
        // the line.
        logFailed_ = true;
        MessageBox(0, "洗價資料紀錄檔開啟失敗，洗價資料將無法紀錄！", "庫存洗價下單 - 紀錄檔開啟",
                   MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    if (newDay) {
        const TStopPercents& p = param_->Percents();
        // The header is built in memory and goes out in one Write, without the time stamp that Log
        // puts before each line.
        std::string block;
        const auto line = [&block](const std::string& text) { block += text + "\r\n"; };
        line(kRule);
        line("== This file is written by .\\CustomLib\\IntradayBook.dll (Class TFlushReserve). ==");
        line(kRule);
        line("[System]");
        line(Printf("Version=%d", kHeaderVersion));
        line(Printf("FileDate=%d", today));
        line("");
        line("[StopSet]");
        line("1=帳號,2=商品代碼,3=昨今,4=多空,5=了結,6=買進成交均價,7=賣出成交均價,");
        line("8=原始股數,9=剩餘股數,10=停利1,11=停利2,12=執行價,13=停損1,14=停損2");
        line("");
        line("[StopParam]");
        line(Printf("手續費=%f%%", param_->TradeFee()));
        line(Printf("停利價=%d%%,%d%%", p.Profit1, p.Profit2));
        line(Printf("停利執行價=%d%%", p.Execute));
        line(Printf("停損價=%d%%,%d%%", p.Loss1, p.Loss2));
        line(kRule);
        line("");
        log_->Write(block.data(), block.size(), false);
    }
    Log("############################ BEGIN #####################################");
    ConnectLog();
}

// The stamp is hours, minutes and seconds without separators, 'nn' being minutes: 9:05:07 gives
// <090507>.
void TFlushReserve::Log(const std::string& text)
{
    if (log_ && log_->IsOpen())
        log_->WriteLine("<" + FormatDateTime("hhnnss", Now()) + ">" + text);
}

// ---- the engine of the module ----

namespace intradaybook {

namespace {
std::unique_ptr<TFlushReserve>& Slot()
{
    static std::unique_ptr<TFlushReserve> engine;
    return engine;
}
} // namespace

// Builds the engine on the first call. The slot is filled only when the constructor has returned,
// so code run from the constructor must not call Engine(), or a second engine would be built.
TFlushReserve* Engine()
{
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<TFlushReserve>();
    return slot.get();
}

// Pointers from earlier Engine() calls are dead afterwards, and the next call builds a new engine.
void FreeEngine()
{
    Slot().reset();
}

} // namespace intradaybook
