// TOrderKernel's back-server data channels (members declared in orderkernel.h): making and
// finding a channel, sending its request text (2-29) and collecting the answer pieces. The
// exports run on their callers' threads, the answers on the process thread; Count and Received
// change only under the channel lock, and the channel list has a mutex of its own.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/listlookups.h"

#include "common/records/backserver.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstdio>
#include <cstring>
#include <string>

using records::AccountRecord;
using records::TBackServer;

namespace {

using records::FieldString;

// Channels whose current item passed its bound: its further pieces and the item are dropped
// (process thread only).
std::vector<const TBackServer*> g_overflowing;

// The mark is looked up by the channel's address, not its name. The list holds only channels whose
// item is being dropped at the moment, so a plain walk is enough.
bool Overflowing(const TBackServer* channel)
{
    for (const TBackServer* c : g_overflowing)
        if (c == channel)
            return true;
    return false;
}

// Setting a mark twice leaves one entry and clearing an absent one does nothing, so callers need
// not ask first.
void SetOverflowing(const TBackServer* channel, bool on)
{
    for (auto it = g_overflowing.begin(); it != g_overflowing.end(); ++it)
        if (*it == channel) {
            if (!on)
                g_overflowing.erase(it);
            // The loop must be left here: after the erase the iterator no longer points into the
            // list.
            return;
        }
    if (on)
        g_overflowing.push_back(channel);
}

} // namespace

TBackServer* TOrderKernel::FindBackServerData(AccountRecord* account, const char* name)
{
    if (!account || !name || !*name)
        return nullptr;
    std::lock_guard lock(backServerMutex_);
    for (TBackServer* c : backServers_)
        if (c->Account == account && c->Name == name)
            return c;
    return nullptr;
}

// The search and the insertion share one hold of the mutex, so two callers asking for the same
// account and name get the same channel and never two. The kernel owns the channel, which lives
// until FreeBackServers; callers must not delete it.
TBackServer* TOrderKernel::MakeBackServerData(AccountRecord* account, const char* name)
{
    if (!account || !name || !*name)
        return nullptr;
    std::lock_guard lock(backServerMutex_);
    for (TBackServer* c : backServers_)
        if (c->Account == account && c->Name == name)
            return c;
    auto* channel = new TBackServer;
    // The channel borrows the kernel's echoLock_, the lock that HandleBackServerData holds while
    // it changes Count and Received.
    channel->Lock = &echoLock_;
    channel->Account = account;
    channel->Name = name;
    backServers_.push_back(channel);
    return channel;
}

void TOrderKernel::FreeBackServers()
{
    std::lock_guard lock(backServerMutex_);
    for (TBackServer* c : backServers_) {
        // Marks go by address, so this one has to go before the delete. Otherwise a later channel
        // allocated at the same address would start out as overflowing and lose its pieces.
        SetOverflowing(c, false);
        delete c;
    }
    backServers_.clear();
}

// Answers 1 without a channel, 2 for text that is empty or holds a NUL, and 0 once the command was
// handed to SendCommand.
std::int32_t TOrderKernel::RequestBackServerData(TBackServer* channel)
{
    if (!channel)
        return 1;
    const std::int64_t n = channel->Outgoing.Size();
    if (n <= 0)
        return 2;
    const std::string text(static_cast<const char*>(channel->Outgoing.Memory()), static_cast<std::size_t>(n));
    // The text goes as text: one holding a NUL would be cut there while tag 261 counts it whole.
    if (text.find('\0') != std::string::npos)
        return 2;
    const AccountRecord* a = channel->Account;
    std::string body = "1=2;2=29;48=";
    // A zero type is left out because the body is passed on as a C string and would end at that
    // byte.
    if (a && a->AccountType)
        body.push_back(a->AccountType);
    // Tag 261 carries the byte length of the text in tag 26, so both must come from the same copy.
    // The text "ABC" ends the body with ";261=3;26=ABC;".
    body += ";4=" + (a ? FieldString(a->BranchCode) : std::string()) +
        ";5=" + (a ? FieldString(a->AccountNo) : std::string()) +
        ";28=" + (a ? FieldString(a->UserId) : std::string()) + ";405=" + channel->Name +
        ";406=" + channel->ContentType + ";261=" + std::to_string(n) + ";26=" + text + ";";
    SendCommand(body.c_str(), nullptr, true);
    return 0;
}

// Tag 143 numbers the pieces: 1 starts an item, higher numbers extend it, and a negative number
// adds its bytes and ends it. Pieces 1, 2, -3 therefore become one item. A piece 0, or a missing
// tag, is a whole item that first empties the channel, so it ends up as the only one there.
std::int16_t TOrderKernel::HandleBackServerData()
{
    const char* name = body_.Value(405);
    if (!name)
        return 1;
    AccountRecord* account = FindAccount(lists_, body_.Value(4) ? body_.Value(4) : "",
                                         body_.Value(5) ? body_.Value(5) : "", CharValue(body_.Value(48)));
    // Only an existing channel is looked up. An answer for a name that nobody made a channel for
    // is dropped, not given a new one.
    TBackServer* channel = account ? FindBackServerData(account, name) : nullptr;
    if (!channel)
        return 1;
    // A nonzero tag 59 ends the handling before the pieces are touched: the hook and the notice go
    // out, and Assembly and Received stay as they were.
    if (IntValue(body_.Value(59), 0) != 0) {
        CallReportHook(nullptr, channel);
        PostNotice("OrderTran_36", kind_, reinterpret_cast<LPARAM>(channel));
        return 1;
    }
    const std::int32_t piece = IntValue(body_.Value(143), 0);
    if (piece == 0) {
        TLockGuard lock(echoLock_);
        if (lock.Held()) {
            channel->Count = 0;
            channel->Received.Clear();
        }
    }
    if (piece == 0 || piece == 1) {
        channel->Assembly.Clear();
        SetOverflowing(channel, false);
    }
    channel->ContentType = TextValue(body_.Value(406));
    if (body_.RawLength > 0) {
        // The announced length is cut to the bytes the value really has and to the size of
        // MessageText, so the copy below never reads past the buffer.
        std::size_t n = static_cast<std::size_t>(body_.RawLength);
        if (n > body_.RawValueLength)
            n = body_.RawValueLength;
        if (n > TParsedBody::MessageTextSize - 1)
            n = TParsedBody::MessageTextSize - 1;
        // After the first piece beyond the bound the mark keeps the rest of the item out, even
        // pieces that would fit again. The inner test lets the log line through once per item.
        if (Overflowing(channel) || static_cast<std::size_t>(channel->Assembly.Size()) + n > MaxBackServerItem) {
            if (!Overflowing(channel))
                exceptionLog_.WriteLine("<BackServer><" + channel->Name +
                                        "><Item Beyond=" + std::to_string(MaxBackServerItem) + "><Pieces Dropped>");
            SetOverflowing(channel, true);
        } else {
            channel->Assembly.Seek(0, soFromEnd);
            channel->Assembly.Write(body_.MessageText, static_cast<int>(n));
        }
    }
    if (piece <= 0) {
        // The last piece of a dropped item clears the mark and the part gathered so far, so the
        // next item starts clean and Count does not move.
        if (Overflowing(channel)) {
            SetOverflowing(channel, false);
            channel->Assembly.Clear();
            return 1;
        }
        const std::int64_t size = channel->Assembly.Size();
        TLockGuard lock(echoLock_);
        if (!lock.Held())
            return 1;
        // The bound includes the length prefix: an item of 10 bytes takes 14 in Received.
        if (static_cast<std::size_t>(channel->Received.Size()) + sizeof(std::int32_t) + static_cast<std::size_t>(size) >
            MaxBackServerChannel) {
            exceptionLog_.WriteLine("<BackServer><" + channel->Name +
                                    "><Channel Beyond=" + std::to_string(MaxBackServerChannel) + "><Item Dropped>");
            return 1;
        }
        // Received is a row of items, each a 32-bit length followed by that many bytes. An empty
        // item still writes its zero length and raises Count, so the count and the stored prefixes
        // agree.
        const std::int32_t length = static_cast<std::int32_t>(size);
        channel->Received.Seek(0, soFromEnd);
        channel->Received.Write(&length, sizeof length);
        if (length > 0)
            channel->Received.Write(channel->Assembly.Memory(), length);
        ++channel->Count;
    }
    return 1;
}
