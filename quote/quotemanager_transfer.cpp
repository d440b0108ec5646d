// TQuoteManager's book and history-transfer formats (members declared in quotemanager.h): the
// order book (5, 19/5), the history transfer's start and end (7), its data (8, 19/7), compact
// tick runs (12/2, 12/7, 19/2), margin and institutional figures (12/8, 19/12), minute ticks
// (19/9), price tables (19/10) and the start-up mark of exchange 1's sub-exchange 4.
//
// All of them run on the kernel's frame thread; the transfer in progress (current records,
// transfer date, end counter, the buffers kept across frames) is that thread's alone.
#include "quote/quotemanager.h"

#include "common/contracts/quotenotices.h"
#include "common/records/codepagetext.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using records::TAboardDay;
using records::TBarEntry;
using records::THistRecord;
using records::TQuoteSymbolRecord;
using records::TTickEntry;

namespace {

// Puts the value of a tick field both tick forms carry (prices, sizes, match type, the trade and
// valid dates); false for any other field.
bool PutTickField(TTickEntry& t, int field, double real, std::uint32_t v, std::uint32_t& pdate, std::uint32_t& vdate)
{
    // The dates go to the caller's pdate and vdate instead of into the tick, because HistoryData
    // wipes its tick at each time field and a date read before that must survive. False leaves the
    // tick untouched, which lets CompactTicks try its own fields next.
    switch (field) {
    case 4:
        t.Last = real;
        return true;
    case 6:
        t.Bid = real;
        return true;
    case 7:
        t.Ask = real;
        return true;
    case 8:
        t.Volume = v;
        return true;
    case 10:
        t.Size = v;
        return true;
    case 11:
        t.BidSize = v;
        return true;
    case 12:
        t.AskSize = v;
        return true;
    case 37:
        pdate = v;
        return true;
    case 38:
        t.MatchType = static_cast<std::uint8_t>(v & 0xFF);
        return true;
    case 62:
        vdate = v;
        return true;
    default:
        return false;
    }
}

constexpr std::uint8_t kHistoryEnd = 242;
// Added to the decoder's field id to give the id used in BookFormat's ranges and in the real-time
// entry: field 1 becomes 256, the first bid, and field 22 becomes 277, the sixth bid.
constexpr std::int32_t kBookFieldBase = 255;
// The day record's figures after its date, in their order.
enum TMarginField {
    // The order is a layout: each name's position times four is its byte offset in
    // TAboardDay::Values, and MarginFigures maps runs of field ids onto consecutive names.
    // Inserting or moving a name shifts every later figure in day records already stored.
    mfTMB,
    mfTMA,
    mfTML,
    mfTSA,
    mfTSB,
    mfTSL,
    mfTCL,
    mfTMC,
    mfSBVOL,
    mfSSVOL,
    mfCBVOL,
    mfCSVOL,
    mfFBVOL,
    mfFSVOL,
    mfIQTY,
    mfBQTY,
    mfHQTY,
    mfCount
};
// Seventeen figures of four bytes must fill Values exactly. SetFigure and Figure do no range
// check, so this keeps every enumerator below mfCount inside the array.
static_assert(mfCount * 4 == sizeof(TAboardDay::Values));

// Copies the value in as bytes at offset field * 4, so no alignment of Values is needed; mfIQTY,
// number 14, lands at byte 56.
void SetFigure(TAboardDay& day, int field, std::uint32_t value)
{
    std::memcpy(day.Values + field * 4, &value, sizeof value);
}

std::uint32_t Figure(const TAboardDay& day, int field)
{
    std::uint32_t value = 0;
    std::memcpy(&value, day.Values + field * 4, sizeof value);
    return value;
}

bool SameCode(const char* a, std::size_t width, const char* code)
{
    // The width bounds the comparison because a code that fills its whole field may have no
    // closing NUL. Only the first width characters count, and a null code matches nothing.
    return code && std::strncmp(a, code, width) == 0;
}

// The text of a frame from byte `from` up to its end or its first NUL.
std::string TextFrom(const std::uint8_t* body, std::uint32_t n, std::uint32_t from)
{
    // Here and in all the frame methods n is the index of the last byte, so a frame holds n + 1
    // bytes. With n = 9 and from = 3 the text is the seven bytes 3 to 9; a frame ending before
    // from gives an empty string.
    if (!body || n + 1 <= from)
        return std::string();
    const char* text = reinterpret_cast<const char*>(body) + from;
    return records::FieldString(text, n + 1 - from);
}

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    // The result always holds one piece more than there are separators, empty pieces included:
    // "a,b," gives "a", "b" and "", and an empty text gives one empty piece. PriceTableText relies
    // on it never being empty.
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(separator, pos);
        out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            return out;
        pos = end + 1;
    }
}

std::uint32_t UInt(const std::string& text)
{
    // Reads leading digits and stops at the first other character, so an empty or non-numeric text
    // gives 0 and not an error.
    return static_cast<std::uint32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Debug(const char* format, ...)
{
    // Checked before formatting, so a disabled debug output costs no more than this call and the
    // evaluation of the arguments.
    if (!plat::DebugOutputEnabled())
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugString(line);
}

} // namespace

// ---- the order book --------------------------------------------------------------------------------

int TQuoteManager::BookFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    // Frames of type 19 have a subtype byte before the decimals byte, so their fields start at 3
    // instead of 2, and they use decoder scheme 1 instead of 0.
    const bool twoByte = body[0] == 19;
    const std::uint32_t start = twoByte ? 3 : 2;
    if (n + 1 < start)
        return 0;
    // A book may arrive for a code that has no record yet, so one is created on demand; the frame
    // is refused only when that fails too. The key uses 0xFFFF as sub-exchange, the value
    // HistoryControl also puts for its subtype 255.
    TQuoteSymbolRecord* r = FindSymbolUnlocked(MakeKey(exchange, 0xFFFF), code);
    if (!r)
        r = CreateSymbol(MakeKey(exchange, 0xFFFF), code);
    if (!r)
        return 0;
    TDecodeQuote& d = bookDecoder_;
    d.SetScheme(twoByte ? 1 : 0);
    d.SetDecimals(twoByte ? body[2] : body[1]);

    TRealTimeEntry entry{};
    entry.Kind = 255;
    const double nan = QuoteNoValue();
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = static_cast<std::int32_t>(start);
    // The windows' symbol objects read the book under the record fields lock; the notices go
    // once it is let go, as a real-time quote's do.
    std::optional<TLockGuard> fields;
    fields.emplace(recordFieldsLock_);
    // Next moves position on by itself, also for a step that returns 0 and yields no field; the
    // loop ends only because of that.
    while (position < length) {
        const int result = d.Next(body, position, length);
        if (result == 0)
            continue;
        const std::int32_t id = d.FieldId() + kBookFieldBase;
        if (id < 0 || id > 0x7FFF)
            continue;
        // The id list has a fixed size. Once it is full, decoding stops before the field is
        // stored, so the book never takes a value whose id the entry does not list.
        if (entry.Count >= std::size(entry.Ids))
            break;
        entry.Ids[entry.Count++] = static_cast<std::int16_t>(id);
        // Only result 2 carries a real number. For any other result a price field is overwritten
        // with the no-value mark, so an old price does not linger in the level.
        const double real = result == 2 ? d.RealValue() : nan;
        const std::uint32_t size = static_cast<std::uint32_t>(d.IntValue());
        if (id >= 256 && id <= 260)
            r->Book[id - 256].Bid = real;
        else if (id >= 261 && id <= 265)
            r->Book[id - 261].BidSize = size;
        else if (id >= 266 && id <= 270)
            r->Book[id - 266].Ask = real;
        else if (id >= 271 && id <= 275)
            r->Book[id - 271].AskSize = size;
        else if (id >= 277 && id <= 281)
            r->Book[5 + id - 277].Bid = real;
        else if (id >= 282 && id <= 286)
            r->Book[5 + id - 282].BidSize = size;
        else if (id >= 287 && id <= 291)
            r->Book[5 + id - 287].Ask = real;
        else if (id >= 292 && id <= 296)
            r->Book[5 + id - 292].AskSize = size;
        else if (id >= 306 && id <= 317) {
            // Derived levels 1 to 3, each {bid, bid size, ask, ask size} on the wire.
            records::TBookLevel& level = r->DeriBook[(id - 306) / 4];
            // Four consecutive ids make one level: id 311 is 5 past the start, so 5 / 4 picks
            // index 1, the second level, and 5 % 4 = 1 picks its bid size.
            switch ((id - 306) % 4) {
            case 0:
                level.Bid = real;
                break;
            case 1:
                level.BidSize = size;
                break;
            case 2:
                level.Ask = real;
                break;
            default:
                level.AskSize = size;
                break;
            }
        }
        // Every other id (BIDASKTIME, derived levels 4 and 5, ...) is only listed.
    }
    // Counts book frames and not a time: it goes up once per frame even if no known field was in
    // it, and still under the fields lock.
    ++r->BIDASKTIME;
    fields.reset();
    Post(r, QuoteNotice(89, 5));
    // The ids are written to the ring before the notice that carries their position goes out, so a
    // receiver can look them up at once. A failed write is passed on as 0xFFFF in place of a
    // position.
    const std::int32_t ringPosition = realTime_.Write(&entry);
    Post(r, QuoteNotice(body[0], body[1], ringPosition < 0 ? 0xFFFF : ringPosition));
    return 1;
}

// ---- the history transfer --------------------------------------------------------------------------

int TQuoteManager::HistoryControl(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    const std::uint8_t subtype = body[1];
    if (subtype == kHistoryEnd) {
        // The first end after a start finishes nothing; the one after it does.
        if (transferEnds_ > 0 && currentHistory_) {
            // Only the low 16 bits, the exchange, are compared, since the end frame's subtype byte
            // holds the end mark and names no sub-exchange. An end for another symbol therefore
            // does not mark this record complete.
            if (currentAboard_ && (currentAboard_->Exchange & 0xFFFF) == exchange &&
                SameCode(currentAboard_->Code, sizeof currentAboard_->Code, code)) {
                currentAboard_->Complete = 1;
                SaveAboard(currentAboard_);
            }
            if (currentPriceTable_)
                SavePriceTable(currentPriceTable_);
            if ((currentHistory_->Exchange & 0xFFFF) == exchange &&
                SameCode(currentHistory_->Code, sizeof currentHistory_->Code, code)) {
                {
                    // The flag is set before SaveHistory so that the record is already marked when
                    // it is saved, and the lock is released before the save and the notice.
                    TLockGuard flags(historyLock_);
                    currentHistory_->Flags |= 2;
                }
                SaveHistory(currentHistory_);
                PostNotice(reinterpret_cast<WPARAM>(currentHistory_), QuoteNotice(7, kHistoryEnd));
            }
        }
        // Counted even when nothing was finished. A start sets the counter to 0, the first end
        // makes it 1, and the next end finds it above 0 and completes the records.
        ++transferEnds_;
        return 1;
    }

    // The previous transfer's records are dropped before anything is decoded. If this start opens
    // none, the data methods find null pointers and cannot write into the old symbol's history.
    currentHistory_ = currentMatch_ = nullptr;
    currentAboard_ = nullptr;
    currentPriceTable_ = nullptr;
    const std::uint16_t subExchange = subtype == 255 ? 0xFFFF : subtype;
    const std::uint32_t key = MakeKey(exchange, subExchange);
    TDecodeQuote& d = quoteDecoder_;
    d.SetScheme(0);
    d.SetDecimals(0);
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = 4;
    while (position < length) {
        const int result = d.Next(body, position, length);
        // Only the date field matters here. It is followed by two raw bytes, kind and period,
        // which are not decoder fields and so must be taken straight from the body and stepped
        // over before Next runs again.
        if (result == 0 || d.FieldId() != 37)
            continue;
        transferDate_ = static_cast<std::uint32_t>(d.IntValue());
        transferEnds_ = 0;
        if (position + 2 > length)
            break; // kind and period cut off: no record
        // The wire value is the kind plus 10: byte 10 is kind 0, the ticks, and byte 18 is kind 8,
        // the highest accepted. A byte below 10 comes out negative and is rejected below.
        const int kind = static_cast<int>(body[position]) - 10;
        const std::uint16_t period = body[position + 1];
        position += 2;
        if (kind < 0 || kind > 8) {
            currentHistory_ = currentMatch_ = nullptr;
            currentAboard_ = nullptr;
            currentPriceTable_ = nullptr;
            Debug("<KVPLK><Fmt=07><kind=%d> no such history kind", kind);
            continue;
        }
        // A repeated start for the record already open keeps it and its side records and only
        // takes the new date and the reset end counter. Tick records are compared with period 1
        // whatever the frame's period byte says.
        if (currentHistory_ && currentHistory_->Exchange == key && currentHistory_->Kind == kind &&
            currentHistory_->Period == (kind == 0 ? 1 : period) &&
            SameCode(currentHistory_->Code, sizeof currentHistory_->Code, code))
            continue;
        THistRecord* match = nullptr;
        currentHistory_ = OpenHistory(key, code, &match, nullptr, period, static_cast<std::uint8_t>(kind));
        // The match record is kept only together with its history, so currentMatch_ is never set
        // while currentHistory_ is null.
        currentMatch_ = currentHistory_ ? match : nullptr;
        currentAboard_ = nullptr;
        currentPriceTable_ = nullptr;
        if (!currentHistory_)
            continue;
        // Both pointers are null at this point, so one whose call did not finish stays null, and
        // the margin and price-table methods then skip their frames while ticks and bars go on.
        try {
            currentAboard_ = MakeAboardData(exchange, code);
            currentPriceTable_ = MakePriceTable(exchange, code);
        } catch (const std::exception& e) {
            // An unreadable margin or price-table file leaves the transfer without it.
            Debug("<KVPLK><Fmt=07><sno=%s>%s", code, e.what());
        }
    }
    return 1;
}

void TQuoteManager::InsertTransferTick(const TTickEntry& buffered)
{
    // Works on a copy because the callers keep their buffer for later ticks. The buffers are
    // filled with 0xFF bytes, so these two members have to be cleared before the tick is stored.
    TTickEntry tick = buffered;
    tick.Repeat = 0;
    tick.Zero50 = 0;
    // A tick without a match type (the byte still at its no-value mark) is an ordinary trade.
    if (tick.MatchType != 0xFF && (tick.MatchType & 4) != 0) {
        // A tick with bit 4 of its match type set belongs in the match record alone; without such
        // a record it is dropped and not mixed into the ordinary ticks. The 0xFF test comes first
        // because that mark has bit 4 set as well.
        if (currentMatch_)
            InsertMatchTick(currentMatch_, tick);
        return;
    }
    // currentHistory_ is used without a check, so callers must have made sure it is not null, as
    // HistoryData and CompactTicks do on entry.
    InsertTick(currentHistory_, tick, true);
}

int TQuoteManager::HistoryData(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentHistory_)
        return 0;
    const bool twoByte = body[0] == 19;
    const std::uint32_t start = twoByte ? 3 : 2;
    if (n + 1 < start)
        return 0;
    TDecodeQuote& d = quoteDecoder_;
    d.SetScheme(twoByte ? 1 : 0);
    d.SetDecimals(twoByte ? body[2] : body[1]);
    const double nan = QuoteNoValue();
    // The date announced by HistoryControl holds until the frame brings its own field 37.
    std::uint32_t pdate = transferDate_;
    std::uint32_t vdate = 0;
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = static_cast<std::int32_t>(start);
    const std::uint8_t kind = currentHistory_->Kind;

    if (kind == 0) {
        // The buffer is a member, so a frame without a time field goes on from the values the
        // frame before it left.
        TTickEntry& t = transferTick_;
        while (position < length) {
            const int result = d.Next(body, position, length);
            if (result == 0)
                continue;
            const double real = result == 2 ? d.RealValue() : nan;
            const std::uint32_t v = static_cast<std::uint32_t>(d.IntValue());
            if (d.FieldId() == 15) { // each tick begins with its time
                // All bits set is the no-value mark: sizes read 0xFFFFFFFF and prices are NaN
                // until their field arrives. Fields sent ahead of the time are lost here, except
                // the dates, which are kept outside the tick.
                std::memset(&t, 0xFF, sizeof t);
                t.dtTime = v;
            } else {
                PutTickField(t, d.FieldId(), real, v, pdate, vdate);
            }
        }
        // Without a valid date of its own the tick takes the trade date, so vdDate does not stay
        // at the no-value mark.
        t.vdDate = vdate != 0 ? vdate : pdate;
        t.dtDate = pdate;
        InsertTransferTick(t);
        return 1;
    }
    if (kind > 8)
        return 1;
    TBarEntry b;
    // A bar starts empty in each frame, unlike the tick buffer above, so fields missing from the
    // frame keep the no-value mark and not the last bar's figures.
    std::memset(&b, 0xFF, sizeof b);
    while (position < length) {
        const int result = d.Next(body, position, length);
        if (result == 0)
            continue;
        const double real = result == 2 ? d.RealValue() : nan;
        const std::uint32_t v = static_cast<std::uint32_t>(d.IntValue());
        switch (d.FieldId()) {
        case 1:
            b.Open = real;
            break;
        case 2:
            b.High = real;
            break;
        case 3:
            b.Low = real;
            break;
        case 4:
            b.Close = real;
            break;
        case 5:
            b.PrevClose = real;
            break;
        case 43:
            b.LimitUp = real;
            break;
        case 44:
            b.LimitDown = real;
            break;
        case 8:
            b.Volume = v;
            break;
        case 9:
            b.OpenInterest = v;
            break;
        case 15:
            b.Time = v;
            break;
        case 37:
            pdate = v;
            break;
        case 62:
            vdate = v;
            break;
        default:
            break;
        }
    }
    b.vdDate = vdate != 0 ? vdate : pdate;
    b.Date = pdate;
    InsertBar(currentHistory_, b, transferDate_);
    return 1;
}

int TQuoteManager::CompactTicks(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentHistory_)
        return 0;
    if (n + 1 < 3)
        return 0;
    // Compact runs make sense only for a tick record. For a bar record the frame counts as handled
    // and is ignored.
    if (currentHistory_->Kind != 0)
        return 1;
    TDecodeQuote& d = quoteDecoder_;
    d.SetScheme(body[0] == 19 ? 1 : 0);
    d.SetDecimals(body[2]);
    const double nan = QuoteNoValue();
    TTickEntry t;
    // The tick, the running seconds and the volume difference live for one frame only. Within it,
    // each tick starts from the values of the one before, so the sender can leave out what has not
    // changed.
    std::memset(&t, 0xFF, sizeof t);
    std::uint32_t seconds = 0;
    std::int32_t volumeDifference = -1;
    std::uint32_t vdate = 0;
    std::uint32_t pdate = transferDate_;
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = 3;
    while (position < length) {
        const int result = d.Next(body, position, length);
        if (result == 0)
            continue;
        const double real = result == 2 ? d.RealValue() : nan;
        const std::uint32_t v = static_cast<std::uint32_t>(d.IntValue());
        if (PutTickField(t, d.FieldId(), real, v, pdate, vdate))
            continue;
        switch (d.FieldId()) {
        case 15:
            t.dtTime = v;
            break;
        case 60: // SECDIFF
            seconds += v;
            // Turns seconds since midnight into an HHMMSS number. A running total of 34205 gives 9
            // hours, 30 minutes and 5 seconds, so 93005; a following difference of 2 gives 93007.
            t.dtTime = seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
            break;
        case 61: // VOLDIFF
            volumeDifference = static_cast<std::int32_t>(v);
            break;
        case 59: // DATAEND: the tick is complete; its values stay for the next one
            // The starting -1 means no difference has come yet, and volume and size then stay as
            // sent. Otherwise the difference is both the tick's size and the step of the total: a
            // volume of 1000 with a difference of 5 gives 1005 and a size of 5.
            if (volumeDifference >= 0) {
                t.Volume += static_cast<std::uint32_t>(volumeDifference);
                t.Size = static_cast<std::uint32_t>(volumeDifference);
            }
            t.vdDate = vdate != 0 ? vdate : pdate;
            t.dtDate = pdate;
            InsertTransferTick(t);
            break;
        default:
            break;
        }
    }
    return 1;
}

// ---- margin and institutional figures --------------------------------------------------------------

int TQuoteManager::MarginFigures(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentAboard_ || n + 1 < 3)
        return 0;
    TDecodeQuote& d = quoteDecoder_;
    d.SetScheme(1);
    d.SetDecimals(body[2]);
    // The day starts at zero, so a figure the frame does not bring is stored as 0 and not as the
    // value of the day decoded before.
    std::memset(&marginDay_, 0, sizeof marginDay_);
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = 3;
    while (position < length) {
        if (d.Next(body, position, length) == 0)
            continue;
        const std::int32_t id = d.FieldId();
        const std::uint32_t v = static_cast<std::uint32_t>(d.IntValue());
        // Two id runs map straight onto the enum: 71 to 78 give mfTMB to mfTMC, and 81 to 86 give
        // mfSBVOL to mfFSVOL, so id 83 is 10, mfCBVOL. Ids outside the tests are skipped.
        if (id == 37)
            marginDay_.Key = v;
        else if (id >= 71 && id <= 78)
            SetFigure(marginDay_, mfTMB + id - 71, v);
        else if (id >= 81 && id <= 86)
            SetFigure(marginDay_, mfSBVOL + id - 81, v);
        else if (id == 90 && v != 0 && v != 0xFFFFFFFFu)
            lastingIQty_ = v;
        else if (id == 91)
            SetFigure(marginDay_, mfBQTY, v);
        else if (id == 92)
            SetFigure(marginDay_, mfHQTY, v);
    }
    // Field 90 is not sent usefully for each day: 0 and 0xFFFFFFFF are passed over, and the last
    // real value, kept across frames, is written into every day. It has to follow the loop, as the
    // field may come anywhere in the frame.
    SetFigure(marginDay_, mfIQTY, lastingIQty_);
    try {
        InsertAboardNode(currentAboard_, marginDay_);
    } catch (const std::exception&) {
        return 0;
    }
    return 1;
}

int TQuoteManager::MarginText(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentAboard_)
        return 0;
    static const std::pair<const char*, int> kFigures[] = {
        {"t_mb", mfTMB},  {"t_ma", mfTMA},  {"t_ml", mfTML},  {"t_sa", mfTSA},  {"t_sb", mfTSB},
        {"t_sl", mfTSL},  {"t_cl", mfTCL},  {"tm_c", mfTMC},  {"sbv", mfSBVOL}, {"sav", mfSSVOL},
        {"cbv", mfCBVOL}, {"cav", mfCSVOL}, {"fbv", mfFBVOL}, {"fav", mfFSVOL}};
    static const std::pair<const char*, int> kThousands[] = {{"tiss", mfIQTY}, {"cish", mfBQTY}, {"fhsh", mfHQTY}};
    static const char* const kIgnored[] = {"mx20", "t_mc", "t_sc",   "m_chg",  "s_chg", "p_ml",
                                           "p_sl", "cilr", "v_t_mb", "v_t_ma", "v_p_ml"};
    for (const std::string& item : SplitText(TextFrom(body, n, 2), ',')) {
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string name = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        bool known = false;
        if (name == "clrd") {
            // This item opens a day and clears the buffer, and the item "e" stores it. The buffer
            // is a member, so a day's items may be spread over several frames.
            std::memset(&marginDay_, 0, sizeof marginDay_);
            marginDay_.Key = UInt(value);
            known = true;
        } else if (name == "e") {
            try {
                InsertAboardNode(currentAboard_, marginDay_);
            } catch (const std::exception&) {
                return 0;
            }
            known = true;
        } else if (name == "v_t_ml") {
            // Only a stand-by for t_cl: it fills the figure while that is still 0, and a t_cl that
            // comes later overwrites it, so t_cl wins in either order unless it is 0.
            if (Figure(marginDay_, mfTCL) == 0)
                SetFigure(marginDay_, mfTCL, UInt(value));
            known = true;
        }
        for (const auto& [key, field] : kFigures)
            if (!known && name == key) {
                SetFigure(marginDay_, field, UInt(value));
                known = true;
            }
        for (const auto& [key, field] : kThousands)
            if (!known && name == key) {
                // Shares in thousands: the value without its last three digits.
                SetFigure(marginDay_, field, value.size() < 4 ? 0 : UInt(value.substr(0, value.size() - 3)));
                known = true;
            }
        // These names are known but not stored; listing them only keeps them out of the debug
        // message below.
        for (const char* key : kIgnored)
            known = known || name == key;
        if (!known)
            Debug("NOT MATCH:%s", item.c_str());
    }
    return 1;
}

// ---- minute ticks and price tables -----------------------------------------------------------------

int TQuoteManager::MinuteTick(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentHistory_)
        return 0;
    TTickEntry& t = minuteTick_;
    // The two dates are saved around the wipe because a minute tick may leave them out and then
    // belongs to the dates sent last. All other fields start at the no-value mark.
    const std::uint32_t tickDate = t.vdDate;
    const std::uint32_t tradeDate = t.dtDate;
    std::memset(&t, 0xFF, sizeof t);
    t.vdDate = tickDate;
    t.dtDate = tradeDate;
    for (const std::string& item : SplitText(TextFrom(body, n, 3), ',')) {
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        if (name == "trdd")
            t.dtDate = UInt(value);
        else if (name == "clrd")
            t.vdDate = UInt(value);
        else if (name == "tm")
            t.dtTime = UInt(value);
        else if (name == "la")
            t.Last = std::strtod(value.c_str(), nullptr);
        else if (name == "uv")
            t.Size = UInt(value);
        else if (name == "vo")
            t.Volume = UInt(value);
        else if (name == "op")
            minuteOpen_ = std::strtod(value.c_str(), nullptr);
        else if (name == "hi")
            minuteHigh_ = std::strtod(value.c_str(), nullptr);
        else if (name == "lo")
            minuteLow_ = std::strtod(value.c_str(), nullptr);
    }
    // The stored tick is a copy with its housekeeping members set, and FromMinute tells it apart
    // from the ticks of the transfer.
    TTickEntry tick = t;
    tick.Repeat = 0;
    tick.Zero50 = 0;
    tick.FromMinute = 1;
    if (!InsertTick(currentHistory_, tick, false)) {
        char line[160];
        std::snprintf(line, sizeof line, "<KVPLK><InsertTick><MinTick>dtTime=%d;Last=%.2f;Size=%d;Vol=%d;",
                      static_cast<int>(tick.dtTime), tick.Last, static_cast<int>(tick.Size),
                      static_cast<int>(tick.Volume));
        OutputDebugString(line);
    }
    return 1;
}

int TQuoteManager::PriceTableText(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || !currentPriceTable_)
        return 1;
    std::vector<std::string> items = SplitText(TextFrom(body, n, 3), ',');
    // SplitText returns at least one piece, so there is always one to remove. A last item without
    // a closing comma is dropped as well.
    items.pop_back(); // the text behind the last "," is not an item
    // The number may stand anywhere in the text, yet it decides whether old prices are cleared
    // before new ones are added. So the whole text is parsed first and applied afterwards, and the
    // lock is taken only for that second step. The value -1 means it was not sent.
    long count = -1;
    std::vector<std::pair<std::string, std::string>> named;
    std::vector<records::TPriceEntry> prices;
    for (const std::string& item : items) {
        if (item.rfind("p=", 0) == 0) {
            const std::vector<std::string> parts = SplitText(item.substr(2), ':');
            // "p=12.5:300" gives price 12.5 with volume 300. An entry with no volume, or a volume
            // of 0, is left out of the table.
            const std::uint32_t volume = parts.size() > 1 ? UInt(parts[1]) : 0;
            if (volume != 0)
                prices.push_back({std::strtod(parts[0].c_str(), nullptr), volume, 0});
            continue;
        }
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        named.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        if (named.back().first == "scnt")
            count = std::strtol(named.back().second.c_str(), nullptr, 10);
    }
    records::TPriceTableRecord* table = currentPriceTable_;
    TLockGuard lock(priceTableLock_);
    if (!table->Entries) {
        table->Entries = records::NewRecordList();
        if (!table->Entries)
            return 1;
    }
    // A count of 1 starts the table afresh: the old entries are freed and the list is reused from
    // position 0. With any other count the prices are added behind those already there.
    if (count == 1) {
        for (std::int32_t i = 0; i < table->Entries->Count; ++i)
            std::free(table->Entries->Items[i]);
        table->Entries->Count = 0;
    }
    for (const records::TPriceEntry& price : prices) {
        // Entries come from malloc because the clearing above releases them with free. The list
        // owns an entry once the append succeeds; before that it must be freed here. On failure
        // the prices already added stay in the table.
        auto* entry = static_cast<records::TPriceEntry*>(std::malloc(sizeof price));
        if (!entry || !records::RecordListAppend(table->Entries, entry)) {
            std::free(entry);
            Debug("<KVPLK>DoParsePriceTable: out of memory");
            break;
        }
        *entry = price;
    }
    // The summary values are taken only from a text whose count is 0; in other texts they are read
    // but not applied.
    if (count == 0) {
        for (const auto& [name, value] : named) {
            if (name == "clrd")
                table->ClearingDate = UInt(value);
            else if (name == "ttime")
                table->Time = UInt(value);
            else if (name == "vol")
                table->Volume = UInt(value);
        }
    }
    return 1;
}

// ---- the start-up mark -----------------------------------------------------------------------------

void TQuoteManager::MarkSubExchange4()
{
    // Once subExchange4_ is set there is nothing left to do, and neither the lock nor the table is
    // touched.
    if (subExchange4_)
        return;
    TLockGuard lock(symbolLock_);
    TSymbolTable* table = SymbolTable(1);
    if (!lock || !table)
        return;
    // Runs under the symbol lock, so the table cannot change during the walk by anyone who takes
    // that lock. Only records present now are marked; one created later is not covered by this
    // pass.
    for (TQuoteSymbolRecord* r : *table)
        if (r->Key.sexc == 4)
            r->flag = 999;
}
