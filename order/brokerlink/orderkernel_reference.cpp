// The reference-data messages (members of TOrderKernel declared in orderkernel.h): symbol
// updates and downloads, product records, the branch table, tick-size lines, risk-control texts,
// exchange categories, field references, recommended brokers, trade items and exchange
// information; and the kernel's reference look-ups that need more than one list. Every handler
// runs on the process thread.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/riskmanager.h"
#include "order/brokerlink/utilitykit.h"

#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace records;

namespace {

// Each hint field must hold at least kHintWidth + 1 bytes, because PutHint clears that many and
// then copies up to 100 bytes of text.
constexpr std::size_t kHintWidth = 100;

// A message without tag 59 counts as data, since the fallback is 0. The handlers that use this
// test it before reading any data fields.
bool EndsList(const TParsedBody& body)
{
    return IntValue(body.Value(59), 0) > 0;
}

// The windows read these records on their own threads while the link updates them: a value
// the server sends again (every symbol at each log-in) is left as it is, so that only a real
// change is written under a reader.
template <std::size_t N>
void PutText(char (&field)[N], std::string_view text, std::size_t limit = N - 1)
{
    // The new content is built in a zeroed buffer of the field's full size, so the comparison also
    // covers the bytes after the text. A longer old text therefore counts as a change and leaves
    // no tail behind. The limit is capped at N - 1, which keeps the last byte zero even when a
    // caller passes a larger limit.
    char next[N] = {};
    const std::string cut = plat::Cp950CutToWidth(text, std::min(limit, N - 1));
    std::memcpy(next, cut.data(), cut.size());
    if (std::memcmp(field, next, N) != 0)
        std::memcpy(field, next, N);
}

using records::FieldString;

// The first single-byte c of a code page 950 text; npos when none.
std::size_t FindSingle(const std::string& text, char c)
{
    // Two-byte characters are stepped over as a unit because the second byte of one can have the
    // value of an ASCII sign such as '@' or '|'. A plain find could stop in the middle of such a
    // character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lead byte at the very end has no partner, so it is compared like a single byte.
        if (plat::Cp950LeadByte(text[i]) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (text[i] == c)
            return i;
    }
    return std::string::npos;
}

// The pairs of a group text "tag=value;..."; false when a tag has no value.
bool GroupPairs(const char* text, std::vector<std::pair<int, std::string>>& pairs)
{
    // A null text counts as empty and gives true with no pairs. On false the pairs read so far
    // stay in the vector: "43=10;44" yields (43, "10") and then false, so callers can still use
    // the good part. A closing ';' is optional.
    const std::string_view all(text ? text : "");
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t eq = all.find('=', pos);
        if (eq == std::string_view::npos)
            return false;
        std::size_t end = all.find(';', eq + 1);
        if (end == std::string_view::npos)
            end = all.size();
        pairs.emplace_back(std::atoi(std::string(all.substr(pos, eq - pos)).c_str()),
                           std::string(all.substr(eq + 1, end - eq - 1)));
        pos = end + 1;
    }
    return true;
}

// The hint slot of a risk-control tag: 0 the title, 1 to 8 the hints; -1 for other tags.
int HintSlot(int tag)
{
    // Tags 434 and 498 share slot 4, and 435 and 499 share slot 5. In a download the later
    // non-empty one of a pair wins, while HandleSymbolUpdate gives 498 and 499 preference.
    switch (tag) {
    case 430:
        return 0;
    case 431:
        return 1;
    case 432:
        return 2;
    case 433:
        return 3;
    case 434:
    case 498:
        return 4;
    case 435:
    case 499:
        return 5;
    case 436:
        return 6;
    case 437:
        return 7;
    case 495:
        return 8;
    default:
        return -1;
    }
}

char* HintField(RiskHintRecord& h, int slot)
{
    // The order of this array is what gives the slot numbers of HintSlot and HandleSymbolUpdate
    // their meaning, so the three must change together. The margin and short hints alternate: slot
    // 4 is MarginHint1, slot 5 ShortHint1, slot 6 MarginHint2.
    char* fields[9] = {h.Title,      h.CashHint1,   h.CashHint2,  h.CashHint3, h.MarginHint1,
                       h.ShortHint1, h.MarginHint2, h.ShortHint2, h.ShortHint3};
    return slot >= 0 && slot < 9 ? fields[slot] : nullptr;
}

void PutHint(RiskHintRecord& h, int slot, const std::string& text)
{
    // An empty text does not erase a hint; the slot keeps what it holds.
    if (text.empty())
        return;
    if (char* field = HintField(h, slot)) {
        const std::string cut = plat::Cp950CutToWidth(text, kHintWidth);
        // Clearing the whole width first removes the rest of a longer earlier hint and leaves the
        // terminating zero in place.
        std::memset(field, 0, kHintWidth + 1);
        std::memcpy(field, cut.data(), cut.size());
    }
}

void PutUnits(SymbolRecord& s, const std::string& value)
{
    // The value has the form "lot:share", so "AA:BB" stores AA as the lot text and BB as the share
    // text, each cut to 9 bytes. Without a colon both fields keep their old content.
    const std::size_t colon = FindSingle(value, ':');
    if (colon == std::string::npos)
        return;
    PutText(s.LotUnitText, value.substr(0, colon), 9);
    PutText(s.ShareUnitText, value.substr(colon + 1), 9);
}

// A message text turned into a name=value line at its first "@".
bool AtLine(const char* text, std::string& name, std::string& line)
{
    // "AB@x@y" gives the name "AB" and the line "AB=x@y", as only the first "@" is replaced. When
    // there is none, line still receives the whole text and name is left alone, so callers must
    // check the result.
    line = text ? text : "";
    const std::size_t at = FindSingle(line, '@');
    if (at == std::string::npos)
        return false;
    name = line.substr(0, at);
    line[at] = '=';
    return true;
}

char* CopyText(const char* text, std::size_t length, const char* label)
{
    // The length comes from the caller, so zero bytes inside the text are copied too, and at least
    // that many bytes must be readable. The copy is later released with std::free, by the guard in
    // HandleExchangeInfo or by FreeRetiredTexts.
    auto* copy = static_cast<char*>(SafeAlloc(length + 1, label));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// "%03d%02d%-4s" of an exchange-information key; without a code "%03d%02d".
std::string ExchangeSortKey(int exchange, int marketKind, const char* section)
{
    // Exchange 2, kind 7 and section "ALL" give "00207ALL " with the section padded to four
    // characters; without a section the key is "00207". The zero padding makes text order agree
    // with number order as long as the numbers fit their widths.
    char key[64];
    if (section && *section)
        std::snprintf(key, sizeof key, "%03d%02d%-4s", exchange, marketKind, section);
    else
        std::snprintf(key, sizeof key, "%03d%02d", exchange, marketKind);
    return key;
}

int CompareText(const std::string& a, const std::string& b)
{
    // Bytes are compared first, and when one text is the beginning of the other the shorter one
    // sorts first. The exchange-information list is sorted and searched with this same order;
    // changing only one side would make the search miss records.
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// Ties each pair of message category and function to its handler. The handlers read the current
// message from body_. In this group -1 is returned at the end of a list, 4 for a message that
// cannot be used, and 0 or 1 otherwise.
void TOrderKernel::SetupReferenceHandlers()
{
    struct Row {
        int category;
        int function;
        TMessageHandler handler;
    };
    const Row rows[] = {
        {2, 2, &TOrderKernel::HandleSymbolUpdate},   {2, 4, &TOrderKernel::HandleProductInfo},
        {2, 5, &TOrderKernel::HandleSymbolDownload}, {2, 10, &TOrderKernel::HandleBranch},
        {2, 14, &TOrderKernel::HandleTradeInfo},     {2, 18, &TOrderKernel::HandleRiskTexts},
        {2, 25, &TOrderKernel::HandleCategories},    {2, 26, &TOrderKernel::HandleFieldRefs},
        {2, 27, &TOrderKernel::HandleBrokers},       {2, 28, &TOrderKernel::HandleTradeItems},
        {21, 1, &TOrderKernel::HandleExchangeInfo},
    };
    for (const Row& r : rows)
        SetMessageHandler(r.category, r.function, r.handler);
}

// ---------------------------------------------------------------------------------------------
// Look-ups

TTickBeatEntry* TOrderKernel::FindTickBeat(std::int16_t exchange, std::int32_t tickClass, std::uint32_t date)
{
    // The setting chooses between two separate sources. HandleTradeInfo sends its lines to
    // format009_, so that is the source searched when UseOrderSymbols is on.
    if (system_.UseOrderSymbols)
        return format009_->FindTickBeat(exchange, tickClass, date);
    return reference_->FindImportedTickBeat(exchange, tickClass, date);
}

// HandleSymbolDownload passes the one exchange whose symbols have just arrived, while
// HandleProductInfo passes -1 once the product list is complete. LinkSymbolsToTickBeats is used
// the same way after tick-size lines.
void TOrderKernel::LinkSymbolsToAdvInfo(std::int32_t exchange)
{
    reference_->LinkProducts(exchange);
}

void TOrderKernel::LinkSymbolsToTickBeats(std::int32_t exchange)
{
    reference_->LinkTickBeats(exchange);
}

// Finds the record for an exchange, market kind and trade section, trying the exact section first
// and then "ALL". The result is the live record in the list, not a copy; HandleExchangeInfo later
// overwrites it in place, so its content can change while a caller holds the pointer.
ExchangeInfoRecord* TOrderKernel::OrderExchangeInfo(const void* key)
{
    if (!key)
        return nullptr;
    // The key arrives as an untyped pointer and is copied into a local structure before use. Its
    // code may fill the whole field without a terminating zero, hence the bounded length below.
    records::ExchangeInfoKey k{};
    std::memcpy(&k, key, sizeof k);
    const std::uint16_t exchange = k.Exchange;
    const int marketKind = k.MarketKind;
    const std::string section(k.Code, strnlen(k.Code, sizeof k.Code));
    const std::vector<void*> list = lists_.Snapshot(TOrderListKind::ExchangeInfo);
    auto search = [&](const std::string& wanted) -> ExchangeInfoRecord* {
        const std::string keyText = ExchangeSortKey(exchange, marketKind, wanted.c_str());
        int insertAt = -1;
        const int i = TReferenceData::SortedSearch(
            static_cast<int>(list.size()),
            [&](int index) {
                const auto* r = static_cast<const ExchangeInfoRecord*>(list[static_cast<std::size_t>(index)]);
                // With no section wanted, the records' sections are left out of the comparison
                // too, so a record of any section can match. The list order still fits this
                // shorter key because the section is its last part.
                const std::string own = wanted.empty() ? std::string() : FieldString(r->TradeSection);
                return CompareText(ExchangeSortKey(r->Exchange, r->MarketKind, own.c_str()), keyText);
            },
            insertAt);
        return i >= 0 ? static_cast<ExchangeInfoRecord*>(list[static_cast<std::size_t>(i)]) : nullptr;
    };
    ExchangeInfoRecord* found = search(section);
    // A section without a record of its own falls back to the market-wide one. HandleExchangeInfo
    // stores an empty or "-" section as "ALL", which is what makes this second search work.
    if (!found && !section.empty())
        found = search("ALL");
    return found;
}

// Returns a copy made under the lock, because HandleBranch replaces the text on the process
// thread.
std::string TOrderKernel::BranchTableSerial() const
{
    std::lock_guard lock(serialMutex_);
    return branchSerial_;
}

// Takes over a text that was replaced but may still be read elsewhere. The caller must not free it
// or retire it twice, since FreeRetiredTexts frees each entry; null is ignored.
void TOrderKernel::RetireText(char* text)
{
    if (!text)
        return;
    std::lock_guard lock(retiredTextMutex_);
    retiredTexts_.push_back(text);
}

// Must run only when no reader can still hold one of the retired texts.
void TOrderKernel::FreeRetiredTexts()
{
    std::lock_guard lock(retiredTextMutex_);
    for (char* text : retiredTexts_)
        std::free(text);
    retiredTexts_.clear();
}

// ---------------------------------------------------------------------------------------------
// Symbols

// 2-2: one symbol a message.
std::int16_t TOrderKernel::HandleSymbolUpdate()
{
    // The exchange and a non-empty code are required, as together with the sub-exchange they
    // identify the symbol. A missing sub-exchange is passed as -1.
    const char* code = body_.Value(13);
    if (!body_.Value(51) || !code || !*code)
        return 4;
    const std::int32_t exchange = IntValue(body_.Value(51), 0);
    SymbolRecord* s = reference_->FindOrCreateSymbol(exchange, IntValue(body_.Value(52), -1), code,
                                                     static_cast<std::int32_t>(TradeDate()));
    if (!s)
        return 4;
    // An absent tag leaves its field as it was, so a message may carry only some of the values.
    if (const char* v = body_.Value(21))
        PutIfChanged(s->PriceDate, IntValue(v));
    if (const char* v = body_.Value(43))
        PutIfChanged(s->LimitUp, FloatValue(v));
    if (const char* v = body_.Value(44))
        PutIfChanged(s->ReferencePrice, FloatValue(v));
    if (const char* v = body_.Value(45))
        PutIfChanged(s->LimitDown, FloatValue(v));
    if (const char* v = body_.Value(168))
        PutIfChanged(s->TickTableId, IntValue(v));
    if (const char* v = body_.Value(189))
        PutIfChanged(s->TradeUnit, IntValue(v));
    if (const char* v = body_.Value(283))
        PutIfChanged(s->Number94, static_cast<std::int16_t>(IntValue(v)));
    if (const char* v = body_.Value(53))
        PutText(s->Name, v);
    if (const char* v = body_.Value(79))
        PutText(s->Currency, v);
    if (const char* v = body_.Value(282))
        PutText(s->ServerCode, v);
    // Unlike the fields above, these are written even when their tags are absent. An update
    // without 520, 521 or 522 sets those flags back to 0.
    PutIfChanged(s->StatusChar, CharValue(body_.Value(262)));
    PutIfChanged(s->Disposition, static_cast<std::uint8_t>(IntValue(body_.Value(520), 0)));
    PutIfChanged(s->Abnormal, static_cast<std::uint8_t>(IntValue(body_.Value(521), 0)));
    PutIfChanged(s->AbnormalRecommended, static_cast<std::uint8_t>(IntValue(body_.Value(522), 0)));
    if (const char* v = body_.Value(191))
        PutUnits(*s, v);

    if (exchange == 1) {
        std::string name, line;
        // The message may also carry a risk-control line for the symbol, stored only when tag 500
        // is 4 and the text contains an "@".
        if (IntValue(body_.Value(500), 0) == 4 && AtLine(body_.Value(488), name, line))
            riskManager_->StoreItem(TRiskManager::lsSymbols, name, line);
        // PutHint skips empty texts, so a slot the message does not fill keeps whatever
        // ClearOrCreateRiskHint left in it.
        if (RiskHintRecord* h = reference_->ClearOrCreateRiskHint(exchange, FieldString(s->Key.sno).c_str())) {
            PutHint(*h, 0, TextValue(body_.Value(430)));
            PutHint(*h, 1, TextValue(body_.Value(431)));
            PutHint(*h, 2, TextValue(body_.Value(432)));
            PutHint(*h, 3, TextValue(body_.Value(433)));
            // Tag 498 takes precedence over 434 for this slot, and 499 over 435 for the next; the
            // second tag is used only when the first is empty or absent.
            PutHint(*h, 4, TextLength(body_.Value(498)) ? TextValue(body_.Value(498)) : TextValue(body_.Value(434)));
            PutHint(*h, 5, TextLength(body_.Value(499)) ? TextValue(body_.Value(499)) : TextValue(body_.Value(435)));
            PutHint(*h, 6, TextValue(body_.Value(436)));
            PutHint(*h, 7, TextValue(body_.Value(437)));
            PutHint(*h, 8, TextValue(body_.Value(495)));
        }
    }
    // The notice carries the address of the live symbol record, so the record must stay in place
    // until the receiver has dealt with it.
    PostNotice("OrderTran_39", kind_, reinterpret_cast<LPARAM>(s));
    return 1;
}

// 2-5: the symbols of one exchange in repeated groups, ended by a message with tag 59.
std::int16_t TOrderKernel::HandleSymbolDownload()
{
    // The download state outlives a single message: exchange, sub-exchange and date stay in force
    // until a later message or group replaces them. A symbol can thus arrive without repeating
    // them.
    TSymbolDownload& d = download_;
    if (EndsList(body_)) {
        const std::string stamp = TextValue(body_.Value(62));
        // The exchange comes from the preceding messages and not from the end message. Without a
        // stamp or a valid exchange, no serial is recorded, nothing is linked and no notice is
        // sent.
        const std::int32_t exchange = d.downloading;
        if (!stamp.empty() && TReferenceData::ValidExchange(exchange)) {
            {
                std::lock_guard lock(serialMutex_);
                TExchangeSerial& e = versions_.Exchanges[exchange];
                // The old stamp is cleared first and the copy stops one byte short of the field,
                // so the stamp stays terminated even when the received text is too long.
                std::memset(e.Stamp, 0, sizeof e.Stamp);
                std::memcpy(e.Stamp, stamp.data(), std::min(stamp.size(), sizeof e.Stamp - 1));
                e.Changed = 1;
                e.Unsaved = 1;
            }
            // Linking waits until the exchange's symbols have all arrived, and it precedes the
            // notice so that receivers find the links already made. The serial lock has been
            // released by then.
            LinkSymbolsToAdvInfo(exchange);
            LinkSymbolsToTickBeats(exchange);
            PostNotice("OrderTran_41", NoticeKind(2, 105), exchange);
        }
        d.downloading = 0;
        return -1;
    }
    if (const char* v = body_.Value(51))
        d.exchange = IntValue(v);
    if (const char* v = body_.Value(52))
        d.subExchange = IntValue(v);
    // Remembers which exchange the end message will close. It is taken before the group is read,
    // from this message's tag 51 or from the value kept earlier.
    if (d.exchange > 0)
        d.downloading = d.exchange;
    if (const char* v = body_.Value(21))
        d.date = IntValue(v);
    if (!body_.GroupText[0])
        return 4;

    std::vector<std::pair<int, std::string>> pairs;
    const bool whole = GroupPairs(body_.GroupText, pairs);
    // The pairs are copies of the text, so the group buffer can be emptied before they are
    // applied.
    body_.GroupText[0] = '\0';
    body_.GroupUsed = 0;
    SymbolRecord* s = nullptr;
    RiskHintRecord* hint = nullptr;
    // The order of the pairs matters: tag 13 opens a symbol, and the fields after it belong to
    // that symbol until the next 13. "51=2;13=AB;43=10.5;13=CD;43=7" gives AB a limit-up price of
    // 10.5 and CD one of 7. Tags 51, 52 and 21 must come before the 13 they apply to.
    for (const auto& [tag, value] : pairs) {
        switch (tag) {
        case 51:
            d.exchange = std::atoi(value.c_str());
            continue;
        case 52:
            d.subExchange = std::atoi(value.c_str());
            continue;
        case 21:
            d.date = std::atoi(value.c_str());
            continue;
        case 13: {
            // A date of 0 means none was sent, and the kernel's trade date stands in.
            const std::int32_t date = d.date ? d.date : static_cast<std::int32_t>(TradeDate());
            s = reference_->FindOrCreateSymbol(d.exchange, d.subExchange, value.c_str(), date);
            hint = nullptr;
            if (!s)
                continue;
            s->PriceDate = date;
            // The flags and the status start afresh for each downloaded symbol, and later tags of
            // the group may set them again. A flag the server leaves out therefore ends as 0
            // instead of keeping an old value.
            s->Disposition = s->Abnormal = s->AbnormalRecommended = 0;
            s->StatusChar = '0';
            // Only exchange 1 has risk hints. For the others hint stays null and the hint tags
            // further down are ignored.
            if (d.exchange == 1)
                hint = reference_->ClearOrCreateRiskHint(1, FieldString(s->Key.sno).c_str());
            continue;
        }
        default:
            break;
        }
        if (!s)
            continue; // the fields of a symbol that was not taken
        switch (tag) {
        case 43:
        case 44:
        case 45:
            // An empty price leaves the old one standing, whereas a text of "0" does overwrite it.
            if (!value.empty())
                (tag == 43 ? s->LimitUp : tag == 44 ? s->ReferencePrice : s->LimitDown) = std::atof(value.c_str());
            break;
        case 178:
        case 179:
        case 180: {
            // Only a positive price replaces the stored one; zero, negative or unreadable values
            // are passed over.
            const double price = std::atof(value.c_str());
            if (price > 0)
                (tag == 178 ? s->Price128 : tag == 179 ? s->Price136 : s->Price144) = price;
            break;
        }
        case 46:
            PutText(s->ContractMonth, value, 31);
            break;
        case 260: {
            // Appends to what the field holds now, so tag 46 has to come before 260 in the group.
            // "202506" followed by the value "C100" becomes "202506-C100"; with no month the first
            // part is "999901". The parts are cut to 22 and 8 bytes, which with the dash makes 31,
            // the same limit that tag 46 uses.
            std::string month = FieldString(s->ContractMonth);
            if (month.empty())
                month = "999901";
            month = plat::Cp950CutToWidth(month, 22) + "-" + plat::Cp950CutToWidth(value, 8);
            PutText(s->ContractMonth, month);
            break;
        }
        case 53:
            PutText(s->Name, value);
            break;
        case 79:
            PutText(s->Currency, value, 7);
            break;
        case 89:
            s->LastTradeDate = std::atoi(value.c_str());
            break;
        case 109:
            PutText(s->CommodityCode, value);
            break;
        case 137:
            PutText(s->SecondShortText, value, 7);
            break;
        case 138:
            PutText(s->KindText, value);
            break;
        case 168:
            s->TickTableId = std::atoi(value.c_str());
            break;
        case 189:
            s->TradeUnit = std::atoi(value.c_str());
            break;
        case 191:
            PutUnits(*s, value);
            break;
        case 262:
            s->StatusChar = value.empty() ? '\0' : value[0];
            break;
        case 282:
            PutText(s->ServerCode, value, 19);
            break;
        case 283:
            s->Number94 = static_cast<std::int16_t>(std::atoi(value.c_str()));
            break;
        case 520:
            s->Disposition = static_cast<std::uint8_t>(std::atoi(value.c_str()));
            break;
        case 521:
            s->Abnormal = static_cast<std::uint8_t>(std::atoi(value.c_str()));
            break;
        case 522:
            s->AbnormalRecommended = static_cast<std::uint8_t>(std::atoi(value.c_str()));
            break;
        default:
            // Tags that are neither listed above nor hint tags are ignored without making the
            // message fail.
            if (hint && HintSlot(tag) >= 0)
                PutHint(*hint, HintSlot(tag), value);
            break;
        }
    }
    // The pairs before the broken one have already been applied at this point. The message is
    // reported as unusable but its good symbols are kept, and it is not counted.
    if (!whole)
        return 4;
    // Messages 101, 202 and so on return 0, the others 1. The count runs across exchanges, as the
    // end of a list does not reset it.
    return ++d.messages % 101 == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// Products, branches, tick sizes, risk texts

// 2-4: one product a message, its members in the repeated tag 57.
std::int16_t TOrderKernel::HandleProductInfo()
{
    // The end message restarts the numbering for the next list and sorts the products once, after
    // the last has been stored. The symbols are linked last, when the product table is complete.
    if (IntValue(body_.Value(59), 0) >= 1) {
        productSequence_ = 1;
        reference_->SortProducts();
        {
            std::lock_guard lock(serialMutex_);
            versions_.FutTable = IntValue(body_.Value(58), 0);
        }
        LinkSymbolsToAdvInfo(-1);
        return -1;
    }
    const std::int32_t exchange = IntValue(body_.Value(51), 0);
    if (exchange == 0)
        return 4;
    // The range is checked on the full integer, before the exchange is narrowed to 16 bits for the
    // key. A large number could otherwise wrap round to a valid exchange.
    if (!TReferenceData::ValidExchange(exchange)) {
        reference_->Log("<2-4><Exchange=" + std::to_string(exchange) + "><Dropped>");
        return 4;
    }
    ProductRecord values{};
    values.Key.exc = static_cast<std::uint16_t>(exchange);
    // A missing sub-exchange becomes 65535, the unsigned 16-bit form of -1.
    values.Key.sexc = static_cast<std::uint16_t>(IntValue(body_.Value(52), -1));
    PutText(values.Key.sno, TextValue(body_.Value(13)));
    PutText(values.Name, TextValue(body_.Value(53)));
    const std::int32_t decp = IntValue(body_.Value(54), 0);
    // A received value of 10 is stored as 0 decimals; other values are kept as they are.
    values.DecimalNumber = static_cast<std::int16_t>(decp == 10 ? 0 : decp);
    values.PriceDecimals = static_cast<std::uint8_t>(IntValue(body_.Value(55), 0));
    values.Flag47 = static_cast<std::uint8_t>(IntValue(body_.Value(169), 0));
    values.Flag48 = static_cast<std::uint8_t>(IntValue(body_.Value(183), 0));
    values.Variant = IntValue(body_.Value(56), 0);
    values.Number56 = IntValue(body_.Value(72), 0);
    values.TableDate = IntValue(body_.Value(58), 0);
    PutText(values.Text64, TextValue(body_.Value(125)));
    PutText(values.Currency, TextValue(body_.Value(79)));
    values.Sequence = IntValue(body_.Value(90), 0);
    // Products without a number of their own are numbered in order of arrival. The counter moves
    // only when it is used, so numbers sent by the server leave it untouched.
    if (values.Sequence == 0)
        values.Sequence = productSequence_++;

    ProductRecord* product = reference_->StoreProduct(values, values.Variant != 0);
    if (!product)
        return 1;
    // Members "exchange:sub-exchange:code:ratio", as tag 57 and its repetitions.
    std::vector<std::string> items;
    // The first member list comes from the tag itself and the repetitions from the group text. The
    // result of GroupPairs is not checked, so the pairs before a broken one still count.
    if (const char* v = body_.Value(57))
        items.emplace_back(v);
    std::vector<std::pair<int, std::string>> pairs;
    GroupPairs(body_.GroupText, pairs);
    for (const auto& [tag, value] : pairs)
        if (tag == 57)
            items.push_back(value);
    for (const std::string& item : items) {
        std::size_t from = 0;
        // One value may hold several members separated by ';'. The loop also visits the piece
        // after the last separator; an empty piece has no colons and is skipped.
        while (from <= item.size()) {
            std::size_t end = item.find(';', from);
            if (end == std::string::npos)
                end = item.size();
            const std::string member = item.substr(from, end - from);
            from = end + 1;
            const std::size_t a = member.find(':');
            // A colon that is not found carries through to c, so the one test on c covers all
            // three. "2:3:AB:0.5" gives exchange 2, sub-exchange 3, code AB and value 0.5.
            const std::size_t b = a == std::string::npos ? a : member.find(':', a + 1);
            const std::size_t c = b == std::string::npos ? b : member.find(':', b + 1);
            if (c == std::string::npos)
                continue;
            ProductMember m{};
            m.Exchange = static_cast<std::int16_t>(std::atoi(member.substr(0, a).c_str()));
            m.SubExchange = static_cast<std::int16_t>(std::atoi(member.substr(a + 1, b - a - 1).c_str()));
            PutText(m.Code, member.substr(b + 1, c - b - 1));
            m.Value = std::atof(member.substr(c + 1).c_str());
            // A member is added only when it has both an exchange and a code.
            if (m.Exchange != 0 && m.Code[0])
                reference_->AddProductMember(product, m);
        }
    }
    body_.GroupText[0] = '\0';
    body_.GroupUsed = 0;
    // Returns 0 for every 51st stored product and 1 for the rest.
    return ++productMessages_ % 51 == 0 ? 0 : 1;
}

// 2-10: one branch a message.
std::int16_t TOrderKernel::HandleBranch()
{
    if (EndsList(body_)) {
        std::lock_guard lock(serialMutex_);
        branchSerial_ = TextValue(body_.Value(62), "0");
        return -1;
    }
    // A message without tag 69 is skipped quietly, although the tag's value is not stored.
    if (!TextLength(body_.Value(69)))
        return 0;
    // The broker name is held as UTF-8 in the settings and converted to code page 950, the
    // encoding PutText cuts by.
    BranchRecord b{};
    // Every branch belongs to the broker this client serves.
    PutText(b.BrokerName, plat::Utf8ToCp950(system_.BrokerName));
    b.AccountType = CharValue(body_.Value(48));
    PutText(b.BranchCode, TextValue(body_.Value(4)));
    PutText(b.BranchName, TextValue(body_.Value(61)));
    b.Valid = CharValue(body_.Value(67));
    b.Number = IntValue(body_.Value(90), 0);
    reference_->StoreBranch(b);
    return 0;
}

// 2-14: tick-size lines for the trade-info table.
std::int16_t TOrderKernel::HandleTradeInfo()
{
    std::string line;
    if (EndsList(body_)) {
        char text[96];
        // The closing line gives the exchange and its time stamp, as in
        // "exc=2,xtime=00000000000000," when no stamp was sent. It starts directly with "exc",
        // while the data lines below start with two spaces.
        std::snprintf(text, sizeof text, "%s=%d,%s=%s,", "exc", IntValue(body_.Value(51), 0), "xtime",
                      TextValue(body_.Value(62), "00000000000000"));
        format009_->UpdateTickBeat(text);
        // Symbols are linked again for all exchanges once the table has its closing line, since
        // the entries they refer to may have changed.
        LinkSymbolsToTickBeats(-1);
        return -1;
    }
    if (!body_.GroupText[0])
        return 0;
    // Builds one text line of name=value parts, each closed by a comma, such as "
    // exc=2,prctp=5,dp=1,". The price formats from the group text follow unparsed, and the comment
    // comes last.
    line = "  exc=" + std::to_string(IntValue(body_.Value(51), 0)) + ",";
    const std::pair<const char*, int> keys[] = {{"prctp", 168}, {"dp", 169},    {"sd", 170},    {"ed", 171},
                                                {"decp", 54},   {"dpfmt", 183}, {"showdp", 184}};
    for (const auto& [name, tag] : keys)
        line.append(name).append("=").append(TextValue(body_.Value(tag))).append(",");
    line.append("fmtprc=").append(body_.GroupText).append(",");
    line.append("cmt=").append(body_.MessageText).append(",");
    format009_->UpdateTickBeat(line.c_str());
    return 0;
}

// 2-18: risk-control texts of the list tag 500 names.
std::int16_t TOrderKernel::HandleRiskTexts()
{
    const std::int32_t selector = IntValue(body_.Value(500), 0);
    // This list is ended by the presence of tag 62, not by tag 59. A selector that is neither of
    // the two lists still ends here, but its serial is not kept.
    if (const char* serial = body_.Value(62)) {
        if (selector == TRiskManager::lsTerms)
            riskManager_->SetSettingsSerial(serial);
        else if (selector == TRiskManager::lsSymbols)
            riskManager_->SetSymbolsSerial(serial);
        return -1;
    }
    std::string name, line;
    // A text without "@" has no name to store it under, so it is dropped and the message still
    // returns 1.
    if (AtLine(body_.Value(488), name, line))
        riskManager_->StoreItem(selector, name, line);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Categories, field references, brokers, trade items

// 2-25: one category a message; the end carries the table's serial.
std::int16_t TOrderKernel::HandleCategories()
{
    if (EndsList(body_)) {
        const std::string serial = TextValue(body_.Value(62));
        {
            std::lock_guard lock(serialMutex_);
            versions_.ExchCateSN = serial;
        }
        // Runs after the lock is released, so serialMutex_ is not held during the refresh.
        reference_->FinishCategoryRefresh(serial);
        return -1;
    }
    // The text members are pointers to the message's own text, not copies, so this structure is
    // valid only while the current message is being handled. The const_cast serves only to fit the
    // member types.
    TExchCateData v{};
    v.CategoryId = IntValue(body_.Value(126), 0);
    v.SubCategoryId = IntValue(body_.Value(127), 0);
    v.Exchange = static_cast<std::int16_t>(IntValue(body_.Value(51), -1));
    v.SubExchange = static_cast<std::int16_t>(IntValue(body_.Value(52), -1));
    v.CommodityCode = const_cast<char*>(TextValue(body_.Value(109)));
    v.MemberCodes = const_cast<char*>(TextValue(body_.Value(609)));
    v.ProductType = const_cast<char*>(TextValue(body_.Value(130)));
    v.ClassText = const_cast<char*>(TextValue(body_.Value(197)));
    v.Name = const_cast<char*>(TextValue(body_.Value(53)));
    v.OrderTypeText = const_cast<char*>(TextValue(body_.Value(128)));
    v.TrustTypeText = const_cast<char*>(TextValue(body_.Value(129)));
    v.Sequence = IntValue(body_.Value(90), 0);
    v.Enabled = IntValue(body_.Value(67), 0) != 0 ? 1 : 0;
    v.Received = 1;
    reference_->StoreCategory(v);
    return 0;
}

// 2-26: one field reference a message.
std::int16_t TOrderKernel::HandleFieldRefs()
{
    if (EndsList(body_)) {
        {
            std::lock_guard lock(serialMutex_);
            versions_.FieldRefSN = TextValue(body_.Value(62));
        }
        reference_->FinishFieldRefRefresh();
        return -1;
    }
    // As with the categories, the texts point into the current message and must not be kept beyond
    // this call.
    TFieldRefData v{};
    v.FieldId = IntValue(body_.Value(131), 0);
    v.LinkedFieldId = IntValue(body_.Value(133), -1);
    v.ProductType = const_cast<char*>(TextValue(body_.Value(130)));
    v.Code = const_cast<char*>(TextValue(body_.Value(132)));
    v.Name = const_cast<char*>(TextValue(body_.Value(53)));
    v.Enabled = IntValue(body_.Value(67), 0) != 0 ? 1 : 0;
    v.Sequence = IntValue(body_.Value(90), 0);
    return reference_->StoreFieldRef(v) ? 0 : 4;
}

// 2-27: one recommended broker of a symbol a message.
std::int16_t TOrderKernel::HandleBrokers()
{
    if (EndsList(body_)) {
        std::lock_guard lock(serialMutex_);
        versions_.RdBrokerSN = TextValue(body_.Value(62));
        return -1;
    }
    const std::string broker = TextValue(body_.Value(134));
    if (broker.empty())
        return 1;
    char key[64];
    // The numbers are converted to unsigned 16 bits, so exchange 2 without a sub-exchange and code
    // "AB" give "002.65535.AB". The code is cut to 19 bytes, which keeps the key well inside the
    // buffer.
    std::snprintf(key, sizeof key, "%03d.%03d.%.*s", static_cast<std::uint16_t>(IntValue(body_.Value(51), 0)),
                  static_cast<std::uint16_t>(IntValue(body_.Value(52), -1)), 19, TextValue(body_.Value(13)));
    const bool offered = IntValue(body_.Value(67), 0) != 0;
    // Broker B1 with the texts N, P and Q and a tag 67 of 1 gives "B1=N,P,Q,1,Y". The flag appears
    // twice, once as received and once as Y or N.
    const std::string line = broker + "=" + TextValue(body_.Value(61)) + "," + TextValue(body_.Value(135)) + "," +
        TextValue(body_.Value(136)) + "," + TextValue(body_.Value(67)) + "," + (offered ? "Y" : "N");
    reference_->SetBrokerLine(key, broker, line);
    return 1;
}

// 2-28: trade items, each a run of messages: its name, its codes, its class text last.
std::int16_t TOrderKernel::HandleTradeItems()
{
    // Any non-zero value ends this list, a negative one included, unlike EndsList, which needs a
    // positive one.
    if (IntValue(body_.Value(59), 0) != 0) {
        reference_->SetTradeGroupStamp(TextValue(body_.Value(62)));
        return -1;
    }
    const std::int32_t group = IntValue(body_.Value(126), 0);
    const std::int32_t itemId = IntValue(body_.Value(127), 0);
    const std::int32_t exchange = IntValue(body_.Value(51), -1);
    const std::int32_t sub = IntValue(body_.Value(52), -1);
    // The item is remembered between messages, so a run looks it up once. A change of group or
    // item id starts a new run even when the previous one had no class text.
    if (!tradeRun_.item || tradeRun_.group != group || tradeRun_.itemId != itemId) {
        tradeRun_.item = reference_->FindOrCreateTradeItem(group, itemId);
        tradeRun_.group = group;
        tradeRun_.itemId = itemId;
    }
    auto* item = static_cast<TTradeItemData*>(tradeRun_.item);
    if (const char* name = body_.Value(53))
        reference_->SetTradeItemName(item, name);
    // Codes are taken only when the message names their exchange, since a member needs both.
    if (const char* codes = body_.Value(13); codes && exchange != -1) {
        const std::string list = codes;
        std::size_t from = 0;
        while (from <= list.size()) {
            std::size_t end = list.find('|', from);
            if (end == std::string::npos)
                end = list.size();
            const std::string code = list.substr(from, end - from);
            from = end + 1;
            // Codes of three characters or fewer are passed over, which also drops the empty
            // pieces between separators. "ABCD|AB|EFGH" adds ABCD and EFGH.
            if (code.size() <= 3)
                continue;
            TradeGroupMember m{};
            m.Exchange = static_cast<std::int16_t>(exchange);
            m.SubExchange = static_cast<std::int16_t>(sub);
            PutText(m.Code, code);
            reference_->AddTradeItemMember(item, m);
        }
    }
    // The class text closes the run. Clearing the state makes the next message look its item up
    // again, even if the ids are the same.
    if (const char* classText = body_.Value(130)) {
        reference_->SetTradeItemClass(item, classText);
        tradeRun_ = TTradeRun{};
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Exchange information

// 21-1: one exchange, market and trade section a message; a market that starts trading asks
// for what changed.
std::int16_t TOrderKernel::HandleExchangeInfo()
{
    // The record is built on the heap because a new one goes into the list as it is. Zeroed memory
    // matters: the guard frees both text pointers, and they stay null when the message brings no
    // texts.
    auto* r = static_cast<ExchangeInfoRecord*>(SafeCalloc(1, sizeof(ExchangeInfoRecord), "21-1 ExchInfo"));
    std::unique_ptr<ExchangeInfoRecord, void (*)(ExchangeInfoRecord*)> guard(r, [](ExchangeInfoRecord* p) {
        std::free(p->StatusText);
        std::free(p->SectionText);
        std::free(p);
    });
    r->Exchange = static_cast<std::int16_t>(IntValue(body_.Value(51), 0));
    // Only sub-exchange 4 is kept; other values, or none, become -1.
    r->SubExchange = static_cast<std::int16_t>(IntValue(body_.Value(52), -1) == 4 ? 4 : -1);
    r->MarketKind = static_cast<std::uint8_t>(IntValue(body_.Value(32), 0));
    r->ProductClass = CharValue(body_.Value(12));
    r->SessionState = static_cast<std::uint8_t>(IntValue(body_.Value(42), 0));
    r->TradeDate = IntValue(body_.Value(21), 0);
    PutText(r->Text167, TextValue(body_.Value(167)));
    PutText(r->Text110, TextValue(body_.Value(110)));
    PutText(r->TradeSection, TextValue(body_.Value(109)));
    r->Value252 = IntValue(body_.Value(252), 0);
    r->Value253 = IntValue(body_.Value(253), 0);
    r->Value250 = IntValue(body_.Value(250), 0);
    r->Value251 = IntValue(body_.Value(251), 0);
    r->Value254 = IntValue(body_.Value(254), 0);
    // When either value is missing, the percentage at the start of Text167 replaces both: "30%"
    // sets each to 30. A text without '%' or with a share of 0 or less changes nothing.
    if (r->Value250 == 0 || r->Value251 == 0) {
        const std::string text = FieldString(r->Text167);
        const std::size_t percent = text.find('%');
        const int share = percent == std::string::npos ? 0 : std::atoi(text.substr(0, percent).c_str());
        if (share > 0)
            r->Value250 = r->Value251 = share;
    }
    // The received length is preferred to strlen, so a text with zero bytes inside is copied
    // whole. It is capped at the buffer size less one, so a larger reported length cannot cause a
    // read past the buffer.
    std::size_t messageLength = std::strlen(body_.MessageText);
    if (body_.RawLength > 0)
        messageLength =
            std::min<std::size_t>(static_cast<std::size_t>(body_.RawLength), TParsedBody::MessageTextSize - 1);
    if (body_.MessageText[0])
        r->StatusText = CopyText(body_.MessageText, messageLength, "21-1 Message Content");
    if (TextLength(body_.Value(194)))
        r->SectionText = CopyText(body_.Value(194), TextLength(body_.Value(194)), "21-1 Trade Section");

    // A message without an exchange gets one from its product class, and the sub-exchange is
    // replaced with it: class 'O' gives 2 and 3, an unlisted class 1 and -1. This has to happen
    // before the sort key is built.
    if (r->Exchange == 0) {
        switch (r->ProductClass) {
        case 'O':
            r->Exchange = 2;
            r->SubExchange = 3;
            break;
        case 'S':
            r->Exchange = 16;
            r->SubExchange = -1;
            break;
        case 'T':
            r->Exchange = 2;
            r->SubExchange = 2;
            break;
        default:
            r->Exchange = 1;
            r->SubExchange = -1;
            break;
        }
    }
    // An empty or "-" section stands for the whole market. It must be named "ALL" before the key
    // is built, or OrderExchangeInfo's second search would not find the record.
    const std::string section = FieldString(r->TradeSection);
    if (section.empty() || section == "-")
        PutText(r->TradeSection, "ALL");
    // Keeps the market kind as the server sent it, before a missing kind is derived from the
    // class.
    lastMarketKind_ = r->MarketKind;
    // Kind and class fill in for each other when one is missing. The kind comes first because the
    // class is derived from it and the sort key needs it.
    if (r->MarketKind == 0)
        r->MarketKind = static_cast<std::uint8_t>(LetterMarketKind(r->ProductClass));
    if (r->ProductClass == 0)
        r->ProductClass = MarketKindLetter(r->MarketKind);

    const bool all = FieldString(r->TradeSection) == "ALL";
    // Exchange 1 asks for symbols only with class 'C', and exchange 2 only with class 'T' for the
    // whole market, so the other records of these two do not repeat the request. Other exchanges
    // ask with any record.
    const bool asksSymbols = (r->Exchange == 1 && r->ProductClass == 'C') ||
        (r->Exchange == 2 && r->ProductClass == 'T' && all) || (r->Exchange != 1 && r->Exchange != 2);
    const std::string key = ExchangeSortKey(r->Exchange, r->MarketKind, FieldString(r->TradeSection).c_str());
    // The search runs on a snapshot of the list. The insertion position is not needed, because a
    // new record is appended and the list sorted again.
    const std::vector<void*> list = lists_.Snapshot(TOrderListKind::ExchangeInfo);
    int insertAt = -1;
    const int found = TReferenceData::SortedSearch(
        static_cast<int>(list.size()),
        [&](int index) {
            const auto* e = static_cast<const ExchangeInfoRecord*>(list[static_cast<std::size_t>(index)]);
            return CompareText(ExchangeSortKey(e->Exchange, e->MarketKind, FieldString(e->TradeSection).c_str()), key);
        },
        insertAt);

    ExchangeInfoRecord* stored = nullptr;
    if (found < 0) {
        // Ownership passes to the list here; the guard no longer frees the record or its texts.
        stored = guard.release();
        lists_.Append(TOrderListKind::ExchangeInfo, stored);
        // Uses the same key and comparison as the searches here and in OrderExchangeInfo, which
        // depend on this order.
        lists_.Sort(TOrderListKind::ExchangeInfo, [](const void* a, const void* b) {
            const auto* x = static_cast<const ExchangeInfoRecord*>(a);
            const auto* y = static_cast<const ExchangeInfoRecord*>(b);
            return CompareText(ExchangeSortKey(x->Exchange, x->MarketKind, FieldString(x->TradeSection).c_str()),
                               ExchangeSortKey(y->Exchange, y->MarketKind, FieldString(y->TradeSection).c_str())) < 0;
        });
        if (asksSymbols)
            RequestExchangeSymbols(r->Exchange, false);
        // Orders reported before their market's information came (the day's reports after a
        // log-in come first) are tied to it now: whether they can still be changed depends on it.
        LinkEntriesToNewExchangeInfo();
    } else {
        stored = static_cast<ExchangeInfoRecord*>(list[static_cast<std::size_t>(found)]);
        // The old state has to be read before the stored record is overwritten further down.
        r->PreviousState = stored->SessionState;
        // Only the change to state 1 triggers the requests: going from 0 to 1 asks, a repeated 1
        // does not.
        if (r->SessionState == 1 && stored->SessionState != 1) {
            // Trading starts: what changed since the last download is asked for.
            if (asksSymbols)
                RequestExchangeSymbols(r->Exchange, false);
            // The letter serves only as a yes or no: the kinds listed here request the symbol
            // relations and categories, with kind 7 doing so only for the whole market.
            char letter = 0;
            if (r->MarketKind == 1 || r->MarketKind == 10)
                letter = 'T';
            else if (r->MarketKind == 7 && all)
                letter = 'F';
            else if (r->MarketKind == 16)
                letter = 'S';
            if (r->MarketKind == 7 && r->Exchange == 12)
                ArmReserveTimer();
            if (letter) {
                RequestSymbolRelation(false);
                RequestExchCategory(false);
            }
        }
        // Readers may hold the old texts: they stay until the kernel stops.
        RetireText(stored->StatusText);
        RetireText(stored->SectionText);
        // The stored record keeps its address, so pointers from OrderExchangeInfo and from earlier
        // notices stay valid. The old texts must be retired before this copy, because it
        // overwrites the only pointers the record has to them.
        std::memcpy(stored, r, sizeof(ExchangeInfoRecord));
        // Only the outer record is freed. Letting the guard run its full clean-up would free the
        // texts that the stored record now points to.
        std::free(guard.release()); // the texts now belong to the stored record
    }
    // The trade date is taken from here only while none is known, so later messages for other
    // markets do not change it.
    if (TradeDate() == 0)
        tradeDate_ = static_cast<std::uint32_t>(stored->TradeDate);
    PostNotice("OrderTran_33", kind_, reinterpret_cast<LPARAM>(stored));
    return 1;
}
