// TOrderMsgReceiver: the batch order files of the batch clip, the look-ups that decide whether a
// loaded entry still stands for a known symbol or a live order, and new batch codes.
#include "order/bookkeep/batchfile.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/atomicfile.h"
#include "platform/core/list.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

using records::TAG_BULKTICKETDATA;

namespace {

namespace fs = std::filesystem;

constexpr const char* FolderFailure = "Failed to open specify directory";

// The folder exists or was made with its parents.
bool EnsureFolder(const std::string& folder, bool& made)
{
    std::error_code ec;
    made = false;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    made = true;
    return fs::is_directory(folder, ec);
}

void AppendToList(void* item, void* list)
{
    static_cast<TList*>(list)->Add(item);
}

// The second-leg symbol: the piece after the first underscore, up to the next one.
std::string SecondLegPiece(const std::string& leg)
{
    const auto first = leg.find('_');
    if (first == std::string::npos)
        return {};
    const auto next = leg.find('_', first + 1);
    return leg.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

bool OrderSymbolKnown(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!brokerlink::FindOrderSymbol)
        return false;
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::PutField(key.sno, code);
    return brokerlink::FindOrderSymbol(&key) != nullptr;
}

constexpr const char Base36Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Seven base-36 digits are the most a code of twelve bytes leaves for the sequence.
constexpr std::uint64_t SequenceLimit = 78364164096ull; // 36^7

// A text read as a base-36 number; characters other than 0-9 and A-Z are skipped. The value
// wraps at SequenceLimit so that no code outgrows its buffer.
std::uint64_t Base36Value(const char* text)
{
    std::uint64_t value = 0;
    for (; *text; ++text) {
        const char c = *text;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        if (digit >= 0)
            value = (value * 36 + static_cast<std::uint64_t>(digit)) % SequenceLimit;
    }
    return value;
}

std::string Base36Text(std::uint64_t value, std::size_t minDigits)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), Base36Digits[value % 36]);
        value /= 36;
    } while (value);
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return digits;
}

} // namespace

void TOrderMsgReceiver::ShowBatchFolderFailure(std::int32_t captionId)
{
    TApplication* app = application_ ? application_ : ownApplication_;
    MessageBox(app ? app->Handle() : HWND(0), FolderFailure, TextById(captionId).c_str(), MB_OK | MB_TOPMOST);
}

bool TOrderMsgReceiver::SaveBatchDataToFile(std::int32_t, records::TBatchData* clip)
{
    if (!clip)
        return false;
    if (clip->Lists.empty())
        return true;
    const std::string folder = BatchFolder(commonLibFolder_);
    bool made = false;
    if (!EnsureFolder(folder, made)) {
        ShowBatchFolderFailure(32915);
        return false;
    }
    bool saved = true;
    for (const auto& [key, list] : clip->Lists) {
        if (!list)
            continue;
        const std::string name = BatchFileName(folder, key);
        if (name.empty()) {
            saved = false;
            continue;
        }
        if (list->Count() == 0) {
            // An emptied page leaves no stale file behind.
            std::error_code ec;
            fs::remove(name, ec);
            if (ec)
                saved = false;
            continue;
        }
        // Written beside the old file and renamed over it: a failure leaves the old one whole.
        if (!plat::WriteFileAtomic(name, EncodeBatchFile(*list)))
            saved = false;
    }
    return saved;
}

bool TOrderMsgReceiver::LoadBatchDataFromFile(std::int32_t, records::TBatchData* clip)
{
    if (!clip)
        return false;
    const std::string folder = BatchFolder(commonLibFolder_);
    bool made = false;
    if (!EnsureFolder(folder, made)) {
        ShowBatchFolderFailure(32483);
        return false;
    }
    if (made)
        return true; // a new folder holds no files

    TList reports;
    if (brokerlink::ListOrderReport)
        brokerlink::ListOrderReport(&AppendToList, &reports);

    bool loaded = true;
    for (auto& [key, list] : clip->Lists) {
        if (!list)
            list = std::make_unique<TList>();
        const std::string name = BatchFileName(folder, key);
        if (name.empty()) {
            loaded = false;
            continue;
        }
        std::error_code ec;
        if (!fs::is_regular_file(name, ec))
            continue;
        const auto bytes = plat::ReadWholeFile(name);
        if (!bytes)
            continue;
        AppendBatchEntries(*bytes, *list, [&](TAG_BULKTICKETDATA& entry) {
            switch (entry.Kind) {
            case 0:
                return IsCommodityExists(entry.Ticket);
            case 1:
                entry.Report = IsEntrustExists(entry.Ticket, &reports);
                return entry.Report != nullptr;
            default: // kind 2, and the other kinds of the old form
                return true;
            }
        });
    }
    return loaded;
}

bool TOrderMsgReceiver::IsCommodityExists(TOrderForm* ticket) const
{
    if (!ticket)
        return false;
    if (OrderSymbolsIn(ticket->Exchange) &&
        !OrderSymbolKnown(static_cast<std::uint16_t>(ticket->Exchange), 0xFFFF, ticket->Symbol.bytes))
        return false;
    const std::string leg = SecondLegPiece(ticket->SecondLeg.bytes);
    if (leg.empty() || !OrderSymbolsIn(2))
        return true;
    return OrderSymbolKnown(2, 3, leg);
}

bool TOrderMsgReceiver::OrderSymbolsIn(int exchange) const
{
    return exchange > 0 && exchange < 64 && (symbolExchanges_ & (std::uint64_t(1) << exchange)) != 0;
}

records::ReportEntry* TOrderMsgReceiver::IsEntrustExists(TOrderForm* ticket, TList* reports) const
{
    if (!ticket || !reports)
        return nullptr;
    for (int i = 0; i < reports->Count(); ++i) {
        auto* item = static_cast<records::ReportEntry*>(reports->Items(i));
        if (!item)
            continue;
        const records::EntrustRecord* order = TOrderReport(item).GetEntrustRecord();
        if (!order)
            continue;
        if (order->OrderDate == ticket->OrderDate && records::FieldText(order->SheetNo) == ticket->SheetNo)
            return item;
    }
    return nullptr;
}

void TOrderMsgReceiver::AssignBatchCode(const char* prefix, char* out) const
{
    if (!out)
        return;
    if (!prefix)
        prefix = "";
    const std::size_t n = std::strlen(prefix);
    std::string head;
    std::uint64_t sequence = 0;
    if (n == 0) {
        head = "#";
    } else if (n <= 4) {
        head = prefix;
        sequence = Base36Value(prefix + 1);
    } else {
        head.assign(prefix, 4);
        sequence = Base36Value(prefix + 4);
    }
    // Every live order is visited through a row wrapper, but the orders' batch codes do not take
    // part: the code follows from the prefix alone.
    TList reports;
    if (brokerlink::ListOrderReport)
        brokerlink::ListOrderReport(&AppendToList, &reports);
    TOrdRptExt row;
    for (void* item : reports.Items())
        row.Attach(item);
    sequence = (sequence + 1) % SequenceLimit;
    const std::string code =
        n <= 4 ? std::string(1, head[0]) + Base36Text(sequence, 3) + "01" : head + Base36Text(sequence, 2);
    std::memcpy(out, code.c_str(), code.size() + 1);
}
