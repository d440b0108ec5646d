// Inbound dispatch: bodies split into the parsed-body area and routed by category and function
// to the handler table; handler results become notices. Also the handlers that need no record
// of their own: progress notices, server messages, the server time and compressed transfers.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/utilitykit.h"

#include "platform/core/datetime.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handler blocks by category; their sizes bound the function numbers.
struct BlockSize {
    int category;
    int size;
};
constexpr BlockSize kBlocks[] = {{1, 25}, {2, 42}, {8, 11}, {9, 23}, {11, 10}, {12, 10}, {13, 4}, {21, 10}};
constexpr int kMaxCategory = 21;

enum class TInflated { Whole, Damaged, TooLarge };

// Inflates a gzip (or zlib) stream piece by piece into a buffer of its own, handing each piece to
// piece (when given); stops once the content passes limit bytes. Nothing but the one piece is
// ever held, whatever the content's size.
TInflated Inflate(const std::string& in, std::size_t limit,
                  const std::function<void(const char* data, std::size_t size)>& piece)
{
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        return TInflated::Damaged;
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); } // also when a piece's receiver throws
    } end{z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    constexpr std::size_t kPiece = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    std::size_t total = 0;
    TInflated result = TInflated::Damaged;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.get());
        z.avail_out = static_cast<uInt>(kPiece);
        const int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = kPiece - z.avail_out;
        total += got;
        if (total > limit) {
            result = TInflated::TooLarge;
            break;
        }
        if (got && piece)
            piece(buffer.get(), got);
        if (rc == Z_STREAM_END) {
            result = TInflated::Whole;
            break;
        }
        // A stream that ends before its end mark, or bytes that are no stream.
        if (rc != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    return result;
}

std::string ClockText()
{
    return FormatDateTime("hh:nn:ss", Now());
}

} // namespace

int TOrderKernel::HandlerBlockSize(int category)
{
    for (const BlockSize& b : kBlocks)
        if (b.category == category)
            return b.size;
    return 0;
}

bool TOrderKernel::SetMessageHandler(int category, int function, TMessageHandler handler)
{
    if (category < 0 || category > kMaxCategory)
        return false;
    std::vector<TMessageHandler>& block = handlers_[category];
    if (function < 0 || function >= static_cast<int>(block.size()))
        return false;
    block[static_cast<std::size_t>(function)] = handler;
    return true;
}

TOrderKernel::TMessageHandler TOrderKernel::MessageHandler(int category, int function) const
{
    if (category < 0 || category > kMaxCategory)
        return nullptr;
    const std::vector<TMessageHandler>& block = handlers_[category];
    if (function < 0 || function >= static_cast<int>(block.size()))
        return nullptr;
    return block[static_cast<std::size_t>(function)];
}

void TOrderKernel::SetupMessageHandlers()
{
    for (const BlockSize& b : kBlocks)
        handlers_[b.category].assign(static_cast<std::size_t>(b.size), nullptr);
    struct Row {
        int category;
        int function;
        TMessageHandler handler;
    };
    // The rows whose handling is the dispatcher's own; the rows of accounts, reports,
    // positions and reference data are installed by their units.
    const Row rows[] = {
        {1, 19, &TOrderKernel::HandleProgress},    {2, 7, &TOrderKernel::HandleIgnored},
        {2, 9, &TOrderKernel::HandleProgress},     {2, 12, &TOrderKernel::HandleIgnored},
        {2, 30, &TOrderKernel::HandleProgress},    {2, 31, &TOrderKernel::HandleProgress},
        {2, 32, &TOrderKernel::HandleProgress},    {2, 33, &TOrderKernel::HandleProgress},
        {2, 35, &TOrderKernel::HandleProgress},    {2, 36, &TOrderKernel::HandleProgress},
        {8, 1, &TOrderKernel::HandleServerNotice}, {8, 2, &TOrderKernel::HandleServerMessage},
        {8, 8, &TOrderKernel::HandleServerTime},   {8, 9, &TOrderKernel::HandleIgnored},
        {9, 7, &TOrderKernel::HandleIgnored},      {9, 8, &TOrderKernel::HandleIgnored},
        {9, 11, &TOrderKernel::HandleIgnored},     {9, 12, &TOrderKernel::HandleIgnored},
        {9, 15, &TOrderKernel::HandleProgress},    {11, 1, &TOrderKernel::HandleIgnored},
        {11, 9, &TOrderKernel::HandleIgnored},     {12, 4, &TOrderKernel::HandleProgress},
        {12, 9, &TOrderKernel::HandleIgnored},     {13, 1, &TOrderKernel::HandleZipBegin},
        {13, 2, &TOrderKernel::HandleZipChunk},    {13, 3, &TOrderKernel::HandleZipEnd},
        {21, 2, &TOrderKernel::HandleIgnored},     {21, 3, &TOrderKernel::HandleIgnored},
        {21, 9, &TOrderKernel::HandleIgnored},
    };
    for (const Row& r : rows)
        SetMessageHandler(r.category, r.function, r.handler);
    SetupAccountHandlers();
    SetupReferenceHandlers();
    SetupReportHandlers();
    SetupReserveHandlers();
    SetMessageHandler(2, 29, &TOrderKernel::HandleBackServerData);
}

void TOrderKernel::ParseData(char* body, int length)
{
    category_ = 0;
    function_ = 0;
    kind_ = 0;
    if (!body || length < 0)
        return;
    if (!SplitBody(body_, body, static_cast<std::size_t>(length)))
        return;
    const int category = IntValue(body_.Value(1), 0);
    const int function = IntValue(body_.Value(2), 0);
    // Category 11 has a block that is never chosen.
    if (category == 11)
        return;
    const TMessageHandler handler = MessageHandler(category, function);
    if (!handler)
        return;
    category_ = category;
    function_ = function;
    kind_ = NoticeKind(category, function);
    struct Reset {
        TOrderKernel* k;
        ~Reset()
        {
            k->category_ = 0;
            k->function_ = 0;
            k->kind_ = 0;
        }
    } reset{this};
    struct Flush {
        TOrderKernel* k;
        ~Flush() { k->FlushNotices(); } // also when the handler gave up on the body
    } flush{this};
    const std::int16_t result = (this->*handler)();
    FlushNotices();
    DispatchResult(result);
}

void TOrderKernel::DispatchResult(std::int16_t result)
{
    switch (result) {
    case -1:
        PostNotice("OrderTran_34", kind_, -1);
        break;
    case 0:
        PostNotice("OrderTran_34", kind_, 0);
        break;
    case 2: {
        const std::int32_t index = AddEchoMessage(body_.MessageText);
        if (index >= 0)
            PostNotice("OrderTran_35", kind_, index, WM_ORDERMESSAGE);
        break;
    }
    default:
        break;
    }
}

std::int16_t TOrderKernel::HandleIgnored()
{
    return 1;
}

std::int16_t TOrderKernel::HandleProgress()
{
    return 0;
}

std::int16_t TOrderKernel::HandleServerNotice()
{
    return body_.RawLength >= 1 ? 2 : 0;
}

std::int16_t TOrderKernel::HandleServerMessage()
{
    return body_.MessageText[0] ? 2 : 0;
}

std::int16_t TOrderKernel::HandleServerTime()
{
    if (body_.RawLength > 0)
        return 2;
    TakeServerTime(static_cast<std::uint32_t>(IntValue(body_.Value(19), 0)),
                   static_cast<std::uint32_t>(IntValue(body_.Value(20), 0)), TextValue(body_.Value(263)));
    return 0;
}

// A transfer's content is ordinary envelopes. One that carries category-13 bodies of its own
// would have them parsed again from inside this transfer's end, and so on without bound (each
// level inflating anew into the buffers the level above is still reading): nothing asks for
// transfers inside transfers, so their bodies are dropped and the content around them goes on.

std::int16_t TOrderKernel::HandleZipBegin()
{
    if (inTransfer_)
        return DropInnerTransferBody();
    ReleaseTransfer();
    return 0;
}

std::int16_t TOrderKernel::HandleZipChunk()
{
    if (inTransfer_)
        return DropInnerTransferBody();
    if (zipRefused_)
        return 0;
    const char* raw = body_.Value(26);
    const std::int32_t count = IntValue(body_.Value(261), 0);
    if (!raw && count <= 0)
        return 0; // an empty chunk
    // The count must name exactly the bytes the raw value holds: a tag 261 behind tag 26, or a
    // second one, may claim more than the body has.
    if (!raw || count <= 0 || static_cast<std::size_t>(count) != body_.RawValueLength) {
        RefuseTransfer("RawLength", count > 0 ? static_cast<std::size_t>(count) : 0);
        return 0;
    }
    if (zipChunks_.size() + static_cast<std::size_t>(count) > MaxCompressedTransfer) {
        RefuseTransfer("Compressed", zipChunks_.size() + static_cast<std::size_t>(count));
        return 0;
    }
    zipChunks_.append(raw, static_cast<std::size_t>(count));
    return 0;
}

std::int16_t TOrderKernel::HandleZipEnd()
{
    if (inTransfer_)
        return DropInnerTransferBody();
    // The compressed bytes belong to this call from here on.
    std::string compressed;
    compressed.swap(zipChunks_);
    const bool refused = zipRefused_;
    zipRefused_ = false;
    if (refused || compressed.empty())
        return 0;
    // The stream is checked whole first (a damaged or oversized one dispatches nothing), then
    // inflated again straight into the unzip scanner: its content is never held.
    const TInflated inflated = Inflate(compressed, MaxInflatedTransfer, nullptr);
    if (inflated == TInflated::TooLarge) {
        exceptionLog_.WriteLine("<" + ClockText() + "><ZipEnd : Transfer Dropped><Inflated Beyond=" +
                                std::to_string(MaxInflatedTransfer) + ">");
        return 0;
    }
    if (inflated != TInflated::Whole)
        return 0; // a damaged transfer ends without a message
    // The inner envelopes run the parser again: the outer body's kind comes back afterwards.
    const int category = category_;
    const int function = function_;
    const WPARAM kind = kind_;
    struct Scope {
        TOrderKernel* k;
        ~Scope()
        {
            // A content that ends inside an envelope leaves nothing for the next transfer.
            k->unzipScanner_.Reset();
            k->inTransfer_ = false;
        }
    } scope{this};
    inTransfer_ = true;
    innerTransferBodies_ = 0;
    unzipScanner_.Reset();
    try {
        Inflate(compressed, MaxInflatedTransfer,
                [this](const char* data, std::size_t size) { unzipScanner_.TakeOutFIX(data, size); });
    } catch (...) {
        // A failed transfer ends here; the next start of a transfer begins anew.
    }
    if (innerTransferBodies_ > 0)
        exceptionLog_.WriteLine("<" + ClockText() + "><ZipEnd : Inner Transfer Dropped><Bodies=" +
                                std::to_string(innerTransferBodies_) + ">");
    category_ = category;
    function_ = function;
    kind_ = kind;
    return 0;
}

std::int16_t TOrderKernel::DropInnerTransferBody()
{
    ++innerTransferBodies_;
    return 1;
}

void TOrderKernel::RefuseTransfer(const char* reason, std::size_t detail)
{
    std::string().swap(zipChunks_);
    if (zipRefused_)
        return; // logged once a transfer
    zipRefused_ = true;
    exceptionLog_.WriteLine("<" + ClockText() + "><ZipChunk : Transfer Dropped><" + reason + "=" +
                            std::to_string(detail) + "><Held=" + std::to_string(body_.RawValueLength) + ">");
}

void TOrderKernel::ReleaseTransfer()
{
    std::string().swap(zipChunks_);
    zipRefused_ = false;
}

void TOrderKernel::AcceptImmediateBody(const char* body, int length)
{
    if (!body || length <= 0)
        return;
    // A copy split at ';' into name=value pairs; the parsed-body area stays the process thread's.
    std::string copy(body, static_cast<std::size_t>(length));
    long category = 0, function = 0, date = 0, time = 0;
    std::string text;
    std::size_t pos = 0;
    while (pos < copy.size()) {
        std::size_t end = copy.find(';', pos);
        if (end == std::string::npos)
            end = copy.size();
        const std::string pair = copy.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = pair.substr(0, eq);
        const std::string value = pair.substr(eq + 1);
        if (name == "1")
            category = std::strtol(value.c_str(), nullptr, 10);
        else if (name == "2")
            function = std::strtol(value.c_str(), nullptr, 10);
        else if (name == "19")
            date = std::strtol(value.c_str(), nullptr, 10);
        else if (name == "20")
            time = std::strtol(value.c_str(), nullptr, 10);
        else if (name == "263")
            text = value;
    }
    if (category != 8 || function != 8)
        return;
    TakeServerTime(static_cast<std::uint32_t>(date), static_cast<std::uint32_t>(time), text.c_str());
    PostNotice("OrderTran_42", NoticeKind(8, 8), 0);
}

void TOrderKernel::TakeServerTime(std::uint32_t date, std::uint32_t time, const char* text)
{
    tradeDate_ = date;
    serverTime_ = time;
    if (text && *text) {
        std::lock_guard lock(textMutex_);
        serverName_ = text;
    }
    const int hours = static_cast<int>(time / 10000);
    const int minutes = static_cast<int>(time / 100 % 100);
    const int seconds = static_cast<int>(time % 100);
    TDateTime tod = 0;
    if (TryEncodeTime(hours, minutes, seconds, 0, tod)) {
        serverTimeOfDay_ = tod;
        clockDifference_ = Time() - tod;
    }
    char answer[96];
    std::snprintf(answer, sizeof answer, "%d=%d%s%d=%d%s%d=%d%s%d=%d%s", 1, 8, ";", 2, 8, ";", 19,
                  static_cast<int>(date), ";", 20, static_cast<int>(time), ";");
    SendCommand(answer, nullptr, true);
}

// ---------------------------------------------------------------------------------------------
// Echo messages and report status

std::int32_t TOrderKernel::AddEchoMessage(const char* text)
{
    if (!text || !*text)
        return -1;
    TLockGuard lock(echoLock_);
    if (!lock.Held())
        return -1;
    // The newest messages are kept; an index keeps its message for as long as it is kept.
    if (echoMessages_.size() >= MaxEchoMessages) {
        echoMessages_.pop_front();
        ++echoBase_;
    }
    echoMessages_.emplace_back(text);
    return static_cast<std::int32_t>(echoBase_ + echoMessages_.size() - 1);
}

std::string TOrderKernel::GetEchoMessage(std::int32_t index)
{
    TLockGuard lock(echoLock_);
    if (!lock.Held())
        return "EchoMessage : WaitForSingleObject(...) Failed.";
    if (index < 0 || static_cast<std::size_t>(index) < echoBase_ ||
        static_cast<std::size_t>(index) - echoBase_ >= echoMessages_.size())
        return "Message Index Error " + std::to_string(index);
    return echoMessages_[static_cast<std::size_t>(index) - echoBase_];
}

std::vector<std::string> TOrderKernel::EchoMessages()
{
    TLockGuard lock(echoLock_);
    if (!lock.Held())
        return {};
    return std::vector<std::string>(echoMessages_.begin(), echoMessages_.end());
}

void TOrderKernel::SetReportStatus(const std::string& name, const std::string& value)
{
    TLockGuard lock(echoLock_);
    if (lock.Held())
        reportStatus_[name] = value;
}

std::string TOrderKernel::GetReportStatus(const std::string& name)
{
    TLockGuard lock(echoLock_);
    if (!lock.Held())
        return "#E3";
    const auto it = reportStatus_.find(name);
    return it == reportStatus_.end() ? std::string("#E1") : it->second;
}
