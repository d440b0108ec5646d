#include "order/bookkeep/batchfile.h"

#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"

#include <cstring>
#include <memory>

using records::CodePageText;
using records::TAG_BULKTICKETDATA;

namespace {

// A text into a field, cut to limit bytes on a character boundary; the rest of the field stays
// zero, so the text always ends inside its field.
template <std::size_t N>
void PutText(char (&field)[N], std::size_t limit, std::string_view text)
{
    static_assert(N > 0);
    if (limit > N - 1)
        limit = N - 1;
    const std::string cut = plat::Cp950CutToWidth(text, limit);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}
template <std::size_t N>
void PutText(char (&field)[N], std::size_t limit, const CodePageText& text)
{
    PutText(field, limit, std::string_view(text.bytes));
}

// A text of a field: up to its first zero byte, never past limit bytes nor the field's end, read
// as PutText writes it (a half character at its end is no part of it), so that an entry saved
// and loaded again is the entry that was loaded.
template <std::size_t N>
CodePageText GetText(const char (&field)[N], std::size_t limit = N)
{
    if (limit > N)
        limit = N;
    return CodePageText(plat::Cp950CutToWidth(records::FieldString(field, limit), limit));
}

bool IsNameCharacter(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void DecodeCurrent(const TBatchFileRecord& r, TOrderForm& t)
{
    t.BranchCode = GetText(r.BranchCode, 7);
    t.AccountNo = GetText(r.AccountNo, 9);
    t.AccountType = r.AccountType;
    t.FunctionCode = r.FunctionCode;
    t.OrderNo = GetText(r.OrderNo, 8);
    t.SheetNo = GetText(r.SheetNo, 6);
    t.TradeType = r.TradeType;
    t.ProductClass = r.ProductClass;
    t.Exchange = r.Exchange;
    t.SubExchange = r.SubExchange;
    t.Symbol = GetText(r.Symbol, 19);
    t.OrderQty = r.OrderQty;
    t.CancelQty = r.CancelQty;
    t.Price = GetText(r.Price, 9);
    t.Side = r.Side;
    t.SpareText = GetText(r.SpareText, 19);
    t.Tag100Flag = static_cast<char>(r.Tag100Flag);
    t.TimeInForce = GetText(r.TimeInForce, 3);
    t.CompoundCode = GetText(r.CompoundCode, 10);
    t.SecondLeg = GetText(r.SecondLeg, 20);
    t.BatchCode = GetText(r.BatchCode, 8);
    t.Status = r.Status;
    t.Tag165Text = GetText(r.Tag165Text, 10);
    t.Tag166Value = r.Tag166Value;
    t.SourceCode = GetText(r.SourceCode, 2);
    t.OrderDate = r.OrderDate;
    t.TransactionNo = GetText(r.TransactionNo, 16);
    t.SecondQty = r.SecondQty;
    t.StopType = r.StopType;
    t.StopPrice = GetText(r.StopPrice, 10);
    t.PriceType = GetText(r.PriceType, 12);
    t.SpareNumber = r.SpareNumber;
}

void DecodeOld(const TBatchFileRecordOld& r, TOrderForm& t)
{
    t.BranchCode = GetText(r.BranchCode);
    t.AccountNo = GetText(r.AccountNo);
    t.AccountType = r.AccountType;
    t.FunctionCode = r.FunctionCode;
    t.OrderNo = GetText(r.OrderNo);
    t.SheetNo = GetText(r.SheetNo);
    t.TradeType = r.TradeType;
    t.ProductClass = r.ProductClass;
    t.Exchange = r.Exchange;
    t.SubExchange = r.SubExchange;
    t.Symbol = GetText(r.Symbol);
    t.OrderQty = r.OrderQty;
    t.CancelQty = r.CancelQty;
    t.Price = GetText(r.Price);
    t.Side = r.Side;
    t.SpareText = GetText(r.SpareText);
    t.Tag100Flag = static_cast<char>(r.Tag100Flag);
    t.TimeInForce = GetText(r.TimeInForce);
    t.CompoundCode = GetText(r.CompoundCode);
    t.SecondLeg = GetText(r.SecondLeg);
    t.BatchCode = GetText(r.BatchCode);
    t.Status = r.Status;
    t.Tag165Text = GetText(r.Tag165Text);
    t.Tag166Value = r.Tag166Value;
    t.SourceCode = GetText(r.SourceCode);
    t.OrderDate = r.OrderDate;
    t.TransactionNo = GetText(r.TransactionNo);
    t.SecondQty = r.SecondQty;
    t.StopType = r.StopType;
    t.StopPrice = GetText(r.StopPrice);
    // The old form knew no price type: only the market keyword tells one.
    if (t.Price == "S0")
        t.PriceType = CodePageText(kPriceTypeMarket);
}

} // namespace

std::string BatchFolder(const std::string& commonLibFolder)
{
    std::string folder = commonLibFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "BulkTicket/BatchClip/";
}

std::string BatchFileName(const std::string& folder, std::int32_t key)
{
    if (key == records::BatchRecoveryKey)
        return folder + "BatchFile_RECOVERY.dat";
    if (key == records::BatchReservesKey)
        return folder + "BatchFile_RESERVES.dat";
    const auto low = static_cast<unsigned char>(key & 0xFF);
    if (!IsNameCharacter(low))
        return {};
    return folder + "BatchFile_" + static_cast<char>(low) + ".dat";
}

void EncodeBatchRecord(const TAG_BULKTICKETDATA& entry, TBatchFileRecord& r)
{
    static const TOrderForm empty;
    const TOrderForm& t = entry.Ticket ? *entry.Ticket : empty;
    std::memset(&r, 0, sizeof r);
    r.Kind = entry.Kind;
    r.Flag = entry.Flag;
    PutText(r.Text, 19, records::FieldView(entry.Text));
    PutText(r.BranchCode, 7, t.BranchCode);
    PutText(r.AccountNo, 9, t.AccountNo);
    r.AccountType = t.AccountType;
    r.FunctionCode = t.FunctionCode;
    PutText(r.OrderNo, 8, t.OrderNo);
    PutText(r.SheetNo, 6, t.SheetNo);
    r.TradeType = t.TradeType;
    r.ProductClass = t.ProductClass;
    r.Exchange = t.Exchange;
    r.SubExchange = t.SubExchange;
    PutText(r.Symbol, 19, t.Symbol);
    r.OrderQty = t.OrderQty;
    r.CancelQty = static_cast<std::int16_t>(t.CancelQty);
    PutText(r.Price, 9, t.Price);
    r.Side = t.Side;
    PutText(r.SpareText, 19, t.SpareText);
    r.Tag100Flag = static_cast<std::uint8_t>(t.Tag100Flag);
    PutText(r.TimeInForce, 3, t.TimeInForce);
    PutText(r.CompoundCode, 10, t.CompoundCode);
    PutText(r.SecondLeg, 20, t.SecondLeg);
    PutText(r.BatchCode, 8, t.BatchCode);
    r.Status = t.Status;
    PutText(r.Tag165Text, 10, t.Tag165Text);
    r.Tag166Value = t.Tag166Value;
    PutText(r.SourceCode, 2, t.SourceCode);
    r.OrderDate = t.OrderDate;
    PutText(r.TransactionNo, 16, t.TransactionNo);
    r.SecondQty = static_cast<std::int16_t>(t.SecondQty);
    r.StopType = static_cast<std::int16_t>(t.StopType);
    PutText(r.StopPrice, 10, t.StopPrice);
    PutText(r.PriceType, 12, t.PriceType);
    r.SpareNumber = t.SpareNumber;
}

std::string EncodeBatchFile(const TList& list)
{
    std::string image;
    image.reserve(sizeof(TBatchFileRecord) * static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const auto* entry = static_cast<const TAG_BULKTICKETDATA*>(list.Items(i));
        if (!entry)
            continue;
        TBatchFileRecord record;
        EncodeBatchRecord(*entry, record);
        image.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return image;
}

bool IsOldBatchFile(std::size_t length)
{
    return length % sizeof(TBatchFileRecordOld) == 0 && length % sizeof(TBatchFileRecord) != 0;
}

int AppendBatchEntries(std::string_view bytes, TList& list, const TBatchEntryFilter& keep)
{
    const bool old = IsOldBatchFile(bytes.size());
    const std::size_t size = old ? sizeof(TBatchFileRecordOld) : sizeof(TBatchFileRecord);
    const std::size_t count = bytes.size() / size;
    int appended = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char* at = bytes.data() + i * size;
        auto entry = std::make_unique<TAG_BULKTICKETDATA>();
        auto ticket = std::make_unique<TOrderForm>();
        if (old) {
            TBatchFileRecordOld r;
            std::memcpy(&r, at, sizeof r);
            entry->Kind = r.Kind;
            entry->Flag = r.Flag;
            DecodeOld(r, *ticket);
            std::memcpy(entry->Text, r.Text, sizeof r.Text);
        } else {
            TBatchFileRecord r;
            std::memcpy(&r, at, sizeof r);
            entry->Kind = r.Kind;
            entry->Flag = r.Flag;
            DecodeCurrent(r, *ticket);
            std::memcpy(entry->Text, r.Text, 19);
        }
        // The entry text ends inside its field whatever the file held, on a whole character.
        entry->Text[19] = 0;
        PutText(entry->Text, 19, std::string(records::FieldView(entry->Text)));
        if (!old && entry->Kind > 2)
            continue;
        entry->Ticket = ticket.get();
        if (keep && !keep(*entry))
            continue;
        ticket.release();
        list.Add(entry.release());
        ++appended;
    }
    return appended;
}

void FreeBatchEntry(TAG_BULKTICKETDATA* entry)
{
    if (!entry)
        return;
    delete entry->Ticket;
    delete entry;
}
