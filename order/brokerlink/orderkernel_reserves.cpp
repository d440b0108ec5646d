// TOrderKernel's reserve and position messages (members declared in orderkernel.h): reserves
// with their position details (2-6, 2-34), composite positions (2-11), reserve details with their
// position lines (2-13) and the symbols an account holds (2-17). Process thread; records are
// updated in place and what a newer transfer leaves out is marked unused, never freed while
// listed.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using records::AccountRecord;
using records::CompositeRecord;
using records::PositionDetail;
using records::PositionLine;
using records::ReserveDetailRecord;
using records::ReserveRecord;
using records::ReserveSymbolEntry;
using records::ReserveSymbols;

namespace {

// Stands for an exchange or sub-exchange tag the message did not carry, so that a carried 0 stays
// distinct from an absent value. BuildReserve replaces it with the pair that ExchangeOfKind gives
// for the market.
constexpr std::int32_t kMissing = 65535;

// An absent tag comes back from body_.Value as null, and a string_view must not be built from
// null, so null is passed on as an empty view.
template <std::size_t N>
void PutValue(char (&field)[N], const char* value)
{
    records::PutField(field, value ? std::string_view(value) : std::string_view());
}

using records::FieldString;

// Treats markets 13 and 3 as one: 13 against 3 gives true, 13 against 1 gives false. The detail
// matching in BuildReserve relies on this when it marks and when it replaces details, and both
// places must use the same test.
bool SameMarket(std::int32_t a, std::int32_t b)
{
    auto norm = [](std::int32_t m) { return m == 13 ? 3 : m; };
    return norm(a) == norm(b);
}

// The tag=value pairs of a group text in order; a pair without a value ends the reading and
// discards the pairs (ok false).
struct TGroupPair {
    // Read with atoi, so a tag that does not start with digits becomes 0 and falls into the
    // default branch of the readers.
    int tag;
    // Never empty, because GroupPairs refuses a pair such as "17=". The readers depend on that
    // when they take value[0] without a check.
    std::string value;
};

// For example, "64=5;;17=B;" gives two pairs, since empty pieces between separators are skipped,
// while "64=5;17=" gives none and sets ok to false. Null or empty text gives no pairs with ok
// true, so only ok tells the two cases apart.
std::vector<TGroupPair> GroupPairs(const char* text, bool& ok)
{
    std::vector<TGroupPair> pairs;
    ok = true;
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view pair = rest.substr(0, end);
        // The rest moves past the separator before the pair is looked at, so the continue below
        // cannot loop on the same piece. When no separator is left, the rest becomes empty and the
        // loop ends after this pair.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t eq = pair.find('=');
        // Catches a missing '=' as well as one in last place: in "17=" it stands at 2 and the size
        // is 3, so 2 + 1 >= 3 refuses it. The first '=' splits the pair, so a value may itself
        // contain '='.
        if (eq == std::string_view::npos || eq + 1 >= pair.size()) {
            ok = false;
            return {};
        }
        pairs.push_back({std::atoi(std::string(pair.substr(0, eq)).c_str()), std::string(pair.substr(eq + 1))});
    }
    return pairs;
}

// Takes over the block: when the list cannot grow, the item is freed here before the throw, so a
// caller must neither free it nor touch it afterwards. The item must come from the malloc family,
// since std::free releases it.
void Insert(records::TRecordList* list, void* item, const char* label)
{
    if (!records::RecordListInsert(list, -1, item)) {
        std::free(item);
        throw EOutOfMemory(label);
    }
}

// The zero bytes keep the parts apart: branch "12" with account "3" and branch "1" with account
// "23" would be the same text if simply joined. The parts are C strings and cannot hold a zero
// byte themselves, so different accounts give different keys.
std::string AccountKeyText(const char* branch, const char* accountNo, char type)
{
    std::string key(branch);
    key.push_back('\0');
    key += accountNo;
    key.push_back('\0');
    key.push_back(type);
    return key;
}

} // namespace

// 2-6 and 2-34 share one handler and therefore one remembered account key. The handlers return -1
// for a message that ends a transfer and 0 for a data message.
void TOrderKernel::SetupReserveHandlers()
{
    SetMessageHandler(2, 6, &TOrderKernel::HandleReserveData);
    SetMessageHandler(2, 34, &TOrderKernel::HandleReserveData);
    SetMessageHandler(2, 11, &TOrderKernel::HandleComposite);
    SetMessageHandler(2, 13, &TOrderKernel::HandleReserveDetail);
    SetMessageHandler(2, 17, &TOrderKernel::HandleReserveSymbols);
}

// Reads the current body into a header, finds or creates the reserve in the given list, then
// merges the group text into its details. With keyed false and no combination id no search is
// made, so each such message adds a new record; HandleComposite depends on this for legs that
// nothing identifies. The returned record belongs to the list.
ReserveRecord* TOrderKernel::BuildReserve(TOrderListKind list, bool keyed)
{
    ReserveRecord header{};
    PutValue(header.BranchCode, body_.Value(4));
    PutValue(header.AccountNo, body_.Value(5));
    header.AccountType = CharValue(body_.Value(48));
    header.Exchange = IntValue(body_.Value(51), kMissing);
    header.SubExchange = IntValue(body_.Value(52), kMissing);
    header.Market = IntValue(body_.Value(32), 0);
    header.LegNo = IntValue(body_.Value(34), 0);
    PutValue(header.Symbol, body_.Value(13));
    const char* currency = body_.Value(79);
    PutValue(header.Currency, currency && *currency ? currency : "NTD");
    PutValue(header.Text125, body_.Value(125));
    header.ComboId = IntValue(body_.Value(166), 0);
    // Kept out of the header and written into each detail instead, so one reserve can hold details
    // of several trade types side by side.
    const char tradeType = CharValue(body_.Value(11));

    // Only the absent half is filled in: a message with exchange 2 and no sub-exchange keeps its 2
    // and takes just the sub-exchange of the market's pair.
    if (header.Exchange == kMissing || header.SubExchange == kMissing) {
        const TExchangePair fill = ExchangeOfKind(header.Market);
        if (header.Exchange == kMissing)
            header.Exchange = fill.exchange;
        if (header.SubExchange == kMissing)
            header.SubExchange = fill.subExchange;
    }

    // The order symbol takes the reserve's unit, status, currency and (stock market) last price,
    // under the import lock that guards every change of the symbol lists.
    if (TReferenceData::ValidExchange(header.Exchange) && header.Symbol[0]) {
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(header.Exchange);
        // This is -1 in 16 bits, used in place of header.SubExchange, so the lookup does not
        // depend on the sub-exchange that the message named or that was filled in above.
        key.sexc = 0xFFFF;
        // Copies the key's full width out of Symbol, so Symbol must never be declared shorter than
        // sno.
        std::memcpy(key.sno, header.Symbol, sizeof key.sno);
        if (records::SymbolRecord* symbol = reference_->FindSymbol(key)) {
            TLockGuard lock(impLock_);
            // Without the lock the symbol simply keeps its old values; the reserve itself is still
            // stored below.
            if (lock.Held()) {
                // A unit or status that is absent or zero leaves the symbol's value alone. The
                // currency has no such test and is always written, including the default "NTD".
                if (const std::int32_t unit = IntValue(body_.Value(189), 0))
                    symbol->TradeUnit = unit;
                if (const char status = CharValue(body_.Value(262)))
                    symbol->StatusChar = status;
                records::PutField(symbol->Currency, records::FieldView(header.Currency));
                const char* price = body_.Value(16);
                if (price && *price && header.Market == 1) {
                    char* end = nullptr;
                    // strtod leaves end at the start when it finds no number. The test below then
                    // keeps the last price, where the returned 0 would otherwise overwrite it.
                    const double value = std::strtod(price, &end);
                    if (end != price)
                        symbol->LastPrice = value;
                }
                // Market kinds 3 and 13 carry a price that no reader of the symbol takes as a
                // number: it stays out of the symbol's texts.
            }
        }
    }

    // Stays null when the search is skipped or finds nothing, and both cases lead to a new record.
    ReserveRecord* stored = nullptr;
    if (header.ComboId != 0 || keyed)
        stored = static_cast<ReserveRecord*>(
            lists_.Find(list, [&](void* p) { return ReservePasses(*static_cast<ReserveRecord*>(p), header); }));
    const AccountRecord* account = FindAccount(lists_, FieldString(header.BranchCode).c_str(),
                                               FieldString(header.AccountNo).c_str(), header.AccountType);
    // The account's generation tells which transfer last delivered a reserve. With the account at
    // 4, a transfer stamps its reserves 4 and its end moves the account to 5; the next one stamps
    // 5 and ends at 6. A reserve left out of that second transfer still shows 4 and can be told
    // from the others. An unknown account gives -1.
    const std::int32_t generation = account ? records::LoadShared(account->ReserveGeneration) : -1;
    if (!stored) {
        auto* fresh = static_cast<ReserveRecord*>(SafeCalloc(1, sizeof(ReserveRecord), "2-X RSVDATA"));
        *fresh = header;
        fresh->Details = records::NewRecordList();
        // The record is not listed yet, so nothing else would release it if its detail list cannot
        // be made.
        if (!fresh->Details) {
            std::free(fresh);
            throw EOutOfMemory("2-X RSVDATA");
        }
        fresh->Generation = generation; // listed whole: the windows read the list
        lists_.Prepend(list, fresh);
        stored = fresh;
    } else {
        // Of the header only the exchange is taken over, and the generation further down; the
        // other header fields keep what the message that created the record gave them.
        if (stored->Exchange != header.Exchange)
            stored->Exchange = header.Exchange;
        // Details of this trade type and market are marked unused first, and those in the group
        // text come back with InUse 1. If items 5 and 7 are stored and the message brings only 5,
        // item 7 stays listed with InUse 0. Details of other trade types are not touched, because
        // this message says nothing about them.
        for (std::int32_t i = 0; i < records::RecordListCount(stored->Details); ++i) {
            auto* d = static_cast<PositionDetail*>(records::RecordListItem(stored->Details, i));
            if (d && d->TradeType == tradeType && SameMarket(d->Market, header.Market))
                d->InUse = 0;
        }
        records::StoreShared(stored->Generation, generation);
    }

    bool ok = true;
    const std::vector<TGroupPair> pairs = GroupPairs(body_.GroupText, ok);
    // The pairs own copies of their values, so the buffer can be emptied here. Left filled, it
    // would still hold this message's group after the message is done.
    body_.GroupText[0] = '\0';
    body_.GroupUsed = 0;
    std::vector<PositionDetail> details;
    for (const TGroupPair& p : pairs) {
        // Tag 64 opens a detail and the tags after it fill that detail:
        // "64=5;17=B;65=100;64=7;17=S" gives item 5 with side B and value 100, then item 7 with
        // side S. Pairs ahead of the first 64 belong to no detail and are dropped.
        if (p.tag == 64) {
            // Starts from zeroes, so a value the group leaves out ends as 0 in the stored detail
            // too and does not keep the one from an earlier message.
            PositionDetail d{};
            d.Market = header.Market;
            d.TradeType = tradeType;
            d.InUse = 1;
            d.ItemCode = std::atoi(p.value.c_str());
            details.push_back(d);
            continue;
        }
        if (details.empty())
            continue;
        PositionDetail& d = details.back();
        switch (p.tag) {
        case 17:
            d.Side = p.value[0];
            break;
        case 65:
            d.Value = std::strtod(p.value.c_str(), nullptr);
            break;
        case 66:
            d.Amount = std::strtod(p.value.c_str(), nullptr);
            break;
        case 446:
            d.Value446 = std::strtod(p.value.c_str(), nullptr);
            break;
        default:
            break;
        }
    }
    // A stored detail counts as the same when trade type, item code, side and market agree, with 3
    // and 13 taken as one market. A match is overwritten whole, which also sets InUse back to 1;
    // pointers to it stay valid because the block remains in place.
    for (const PositionDetail& d : details) {
        PositionDetail* same = nullptr;
        for (std::int32_t i = 0; i < records::RecordListCount(stored->Details) && !same; ++i) {
            auto* s = static_cast<PositionDetail*>(records::RecordListItem(stored->Details, i));
            if (s && s->TradeType == d.TradeType && s->ItemCode == d.ItemCode && s->Side == d.Side &&
                SameMarket(s->Market, d.Market))
                same = s;
        }
        if (same) {
            *same = d;
        } else {
            auto* item = static_cast<PositionDetail*>(SafeAlloc(sizeof(PositionDetail), "2-X POSDATA"));
            *item = d;
            Insert(stored->Details, item, "2-X POSDATA");
        }
    }
    return stored;
}

// Data bodies store a reserve and remember their account; an end body moves that account's
// generation on and tells the windows. The remembered key in reserveKey_ is what links an end
// without an account to the data before it.
std::int16_t TOrderKernel::HandleReserveData()
{
    const char* symbol = body_.Value(13);
    const bool hasSymbol = symbol && *symbol;
    const bool endMark = body_.Value(59) != nullptr;
    // An end has two forms: tag 59 above 0, or tag 59 present with any value together with branch
    // and account but no symbol. So 59=0 with a symbol is still data, while 59=0 with only an
    // account ends that account's transfer.
    const bool ended = IntValue(body_.Value(59), 0) > 0 || (endMark && body_.Value(4) && body_.Value(5) && !hasSymbol);
    if (ended) {
        // An end that names its account ends that account's transfer: the account of the last
        // data body is another's when this account had no positions, and moving that one's
        // generation on would leave its positions behind as stale.
        if (!(IntValue(body_.Value(59), 0) > 0) || (body_.Value(4) && body_.Value(5))) {
            // The second form of end carries both tags by its own test, so it always names its
            // account. Only a 59 above 0 without them falls back on the key left by the last data
            // body.
            PutValue(reserveKey_.BranchCode, body_.Value(4));
            PutValue(reserveKey_.AccountNo, body_.Value(5));
            reserveKey_.AccountType = CharValue(body_.Value(48));
        }
        AccountRecord* account = FindAccount(lists_, FieldString(reserveKey_.BranchCode).c_str(),
                                             FieldString(reserveKey_.AccountNo).c_str(), reserveKey_.AccountType);
        // An end for an account that is not listed changes no generation and posts nothing, yet
        // still returns -1.
        if (account) {
            // The position exports read it on the callers' threads as it moves.
            records::StoreShared(account->ReserveGeneration, records::LoadShared(account->ReserveGeneration) + 1);
            // Posted after the generation has moved, so whoever handles the notice sees the new
            // value. The notice carries the account record itself, not a copy, and the record must
            // outlive the handling.
            PostNotice("OrderTran_25", NoticeKind(category_, 106), reinterpret_cast<LPARAM>(account));
        }
        return -1;
    }
    // Remembered even when the body has no symbol, so that an end without an account still finds
    // an account that reported no positions.
    PutValue(reserveKey_.BranchCode, body_.Value(4));
    PutValue(reserveKey_.AccountNo, body_.Value(5));
    reserveKey_.AccountType = CharValue(body_.Value(48));
    // The keyed search makes a repeated reserve update its record in place instead of adding a
    // second one.
    if (hasSymbol)
        BuildReserve(TOrderListKind::Reserves, true);
    return 0;
}

// Leaves every record with a combination id alone, since HandleComposite finds those again by that
// id. It walks snapshots because retiring a record takes it out of the list being read. Composites
// go before the legs they point to, so no listed composite is left holding a retired leg from this
// call.
void TOrderKernel::RetireUnkeyedLegs(const char* branch, const char* accountNo, char type)
{
    // Type 0 stands for every account type of the branch and number; any other type must match
    // exactly.
    auto ofAccount = [&](const char* b, const char* a, char t) {
        return std::strcmp(b, branch) == 0 && std::strcmp(a, accountNo) == 0 && (type == 0 || t == type);
    };
    // Composites made of legs without a combination id, and those legs, move to the retired
    // set: pointers to them stay valid until the lists are retired at the next disconnection.
    for (void* p : lists_.Snapshot(TOrderListKind::CompositePositions)) {
        auto* c = static_cast<CompositeRecord*>(p);
        if (c->ComboId == 0 &&
            ofAccount(FieldString(c->BranchCode).c_str(), FieldString(c->AccountNo).c_str(), c->AccountType))
            lists_.RetireRecord(TOrderListKind::CompositePositions, c);
    }
    for (void* p : lists_.Snapshot(TOrderListKind::CompositeData)) {
        auto* r = static_cast<ReserveRecord*>(p);
        if (r->ComboId == 0 &&
            ofAccount(FieldString(r->BranchCode).c_str(), FieldString(r->AccountNo).c_str(), r->AccountType))
            lists_.RetireRecord(TOrderListKind::CompositeData, r);
    }
    // Must be cleared together with the composite it points to. Otherwise a following leg without
    // an id would be added to a composite that is no longer listed. A current composite of another
    // account is kept.
    if (currentComposite_ && currentComposite_->ComboId == 0 &&
        ofAccount(FieldString(currentComposite_->BranchCode).c_str(), FieldString(currentComposite_->AccountNo).c_str(),
                  currentComposite_->AccountType))
        currentComposite_ = nullptr;
}

// Each data message yields one leg, which is then attached to a composite: by combination id when
// it has one, otherwise by the order in which the legs arrive. compositeTransfers_ holds the
// accounts whose transfer is under way.
std::int16_t TOrderKernel::HandleComposite()
{
    const std::string branch = TextValue(body_.Value(4));
    const std::string accountNo = TextValue(body_.Value(5));
    const char type = CharValue(body_.Value(48));
    const std::string accountKey = AccountKeyText(branch.c_str(), accountNo.c_str(), type);
    // The iterator is used only before the push_back below, which may move the vector's elements
    // and make it invalid.
    auto running = std::find(compositeTransfers_.begin(), compositeTransfers_.end(), accountKey);
    if (IntValue(body_.Value(59), 0) > 0) {
        // The account's transfer ends; its next message starts a new one. An end that names no
        // account ends every running transfer.
        if (branch.empty() || accountNo.empty())
            compositeTransfers_.clear();
        else if (running != compositeTransfers_.end())
            compositeTransfers_.erase(running);
        return -1;
    }
    // Done once per transfer and account: repeating it for each message would retire the legs that
    // the same transfer has just delivered. The key added here prevents that until the end message
    // removes it.
    if (running == compositeTransfers_.end()) {
        // A new transfer replaces the legs that have no combination id and their composites.
        RetireUnkeyedLegs(branch.c_str(), accountNo.c_str(), type);
        compositeTransfers_.push_back(accountKey);
    }
    // A leg without an id always becomes a new record here, while a leg with an id may be one that
    // already stands in a composite.
    ReserveRecord* leg = BuildReserve(TOrderListKind::CompositeData, false);
    // The composite's own account, symbol and currency are those of leg 1, and its type comes from
    // tag 408 of the same body, so this must run while that body is still the current one.
    auto fill = [&](CompositeRecord* c) {
        std::memcpy(c->BranchCode, leg->BranchCode, sizeof c->BranchCode);
        std::memcpy(c->AccountNo, leg->AccountNo, sizeof c->AccountNo);
        c->AccountType = leg->AccountType;
        c->Exchange = leg->Exchange;
        c->Market = leg->Market;
        std::memcpy(c->Symbol, leg->Symbol, sizeof c->Symbol);
        records::PutField(c->Currency, records::FieldView(leg->Currency));
        c->ComboId = leg->ComboId;
        c->ComboType = IntValue(body_.Value(408), 0);
    };
    auto newComposite = [&]() {
        auto* c = static_cast<CompositeRecord*>(SafeCalloc(1, sizeof(CompositeRecord), "2-11 COMPDATA"));
        c->Legs = records::NewRecordList();
        if (!c->Legs) {
            std::free(c);
            throw EOutOfMemory("2-11 COMPDATA");
        }
        return c;
    };
    // A new composite is listed once it holds its first leg: the windows read the list.
    auto list = [&](CompositeRecord* c) { lists_.Append(TOrderListKind::CompositePositions, c); };
    // A leg with an id is updated in place and comes back as the same pointer in a later transfer.
    // Without this comparison the composite would list it twice. The composite only refers to the
    // leg, which is owned by the CompositeData list.
    auto addLeg = [&](CompositeRecord* c) {
        for (std::int32_t i = 0; i < records::RecordListCount(c->Legs); ++i)
            if (records::RecordListItem(c->Legs, i) == leg)
                return;
        if (!records::RecordListInsert(c->Legs, -1, leg))
            throw EOutOfMemory("2-11 COMPDATA");
    };
    if (leg->ComboId != 0) {
        auto* c = static_cast<CompositeRecord*>(lists_.Find(TOrderListKind::CompositePositions, [&](void* p) {
            return CompositePasses(*static_cast<CompositeRecord*>(p), FieldString(leg->BranchCode).c_str(),
                                   FieldString(leg->AccountNo).c_str(), leg->AccountType, leg->ComboId);
        }));
        const bool isNew = c == nullptr;
        if (isNew)
            c = newComposite();
        if (leg->LegNo == 1)
            fill(c);
        addLeg(c);
        if (isNew)
            list(c);
    } else if (leg->LegNo == 1) {
        // Without an id the order of messages decides: leg 1 opens a composite and later legs join
        // it until the next leg 1. The leg numbers 1, 2, 1, 2 thus give two composites of two legs
        // each.
        CompositeRecord* c = newComposite();
        fill(c);
        addLeg(c);
        list(c);
        currentComposite_ = c;
    } else if (currentComposite_) {
        // When no leg 1 has come before, the leg stays in CompositeData but joins no composite.
        addLeg(currentComposite_);
    }
    return 0;
}

// Finds or creates the record that matches the header, then rewrites its lines by position from
// the group text. Unlike the details of a reserve, lines have no key of their own: the third line
// sent always goes into the third place.
std::int16_t TOrderKernel::HandleReserveDetail()
{
    if (IntValue(body_.Value(59), 0) > 0)
        return -1;
    ReserveDetailRecord header{};
    PutValue(header.BranchCode, body_.Value(4));
    PutValue(header.AccountNo, body_.Value(5));
    header.AccountType = CharValue(body_.Value(48));
    header.Flag417 = CharValue(body_.Value(417));
    // Combination id plus account number: id 7 with account "0012345" gives 12352. The base 10
    // keeps leading zeroes from being read as octal, and the sum is formed in 64 bits before it is
    // cut to 32.
    header.DetailKey = static_cast<std::int32_t>(static_cast<std::int64_t>(IntValue(body_.Value(166), 0)) +
                                                 std::strtol(FieldString(header.AccountNo).c_str(), nullptr, 10));
    header.Exchange = IntValue(body_.Value(51), 0);
    header.Market = IntValue(body_.Value(32), 0);
    // An absent tag gives 999, so that it differs from a combination type sent as 0.
    header.ComboType = body_.Value(408) ? IntValue(body_.Value(408), 0) : 999;
    PutValue(header.Currency, body_.Value(79));

    auto* stored = static_cast<ReserveDetailRecord*>(lists_.Find(TOrderListKind::ReserveDetails, [&](void* p) {
        return ReserveDetailPasses(*static_cast<ReserveDetailRecord*>(p), header);
    }));
    const AccountRecord* account = FindAccount(lists_, FieldString(header.BranchCode).c_str(),
                                               FieldString(header.AccountNo).c_str(), header.AccountType);
    const std::int32_t generation = account ? records::LoadShared(account->ReserveGeneration) : -1;
    if (stored) {
        stored->Flag417 = header.Flag417;
        stored->Exchange = header.Exchange;
        stored->Market = header.Market;
        stored->ComboType = header.ComboType;
        std::memcpy(stored->Currency, header.Currency, sizeof stored->Currency);
        // The lines that the group text rewrites below get InUse 1 again. With five lines stored
        // and three sent, the last two stay listed and unused.
        for (std::int32_t i = 0; i < records::RecordListCount(stored->Lines); ++i)
            if (auto* l = static_cast<PositionLine*>(records::RecordListItem(stored->Lines, i)))
                l->InUse = 0;
        records::StoreShared(stored->Generation, generation);
    } else {
        stored = static_cast<ReserveDetailRecord*>(SafeCalloc(1, sizeof(ReserveDetailRecord), "2-13 RSVDETL"));
        *stored = header;
        stored->Lines = records::NewRecordList();
        if (!stored->Lines) {
            std::free(stored);
            throw EOutOfMemory("2-13 RSVDETL");
        }
        stored->Generation = generation; // listed whole: the windows read the list
        lists_.Append(TOrderListKind::ReserveDetails, stored);
    }

    bool ok = true;
    const std::vector<TGroupPair> pairs = GroupPairs(body_.GroupText, ok);
    body_.GroupText[0] = '\0';
    body_.GroupUsed = 0;
    // A group without pairs leaves a known record with all its lines unused and a new record with
    // no lines.
    if (pairs.empty())
        return 0;
    // No fixed tag separates the lines: the tag that comes first does. "10=A;13=X;10=B;13=Y" gives
    // two lines, each opened by tag 10. The sender must therefore begin each line with the same
    // tag and not repeat it within a line.
    const int first = pairs.front().tag;
    std::int32_t next = 0;
    PositionLine* line = nullptr;
    for (const TGroupPair& p : pairs) {
        if (p.tag == first) {
            if (next < records::RecordListCount(stored->Lines)) {
                line = static_cast<PositionLine*>(records::RecordListItem(stored->Lines, next));
                // The memset wipes the pointer, so the message text has to be handed over first or
                // nothing would refer to it any more.
                RetireText(line->Message);
                std::memset(line, 0, sizeof *line);
            } else {
                line = static_cast<PositionLine*>(SafeCalloc(1, sizeof(PositionLine), "2-13 POSDETL"));
                Insert(stored->Lines, line, "2-13 POSDETL");
            }
            ++next;
            line->InUse = 1;
        }
        if (!line)
            continue;
        // The tag that opened the line passes through here as well, so its value is stored like
        // any other.
        switch (p.tag) {
        case 10:
            PutValue(line->Text10, p.value.c_str());
            break;
        case 13:
            PutValue(line->Symbol, p.value.c_str());
            break;
        case 16:
            PutValue(line->Price, p.value.c_str());
            break;
        case 17:
            line->Side = p.value[0];
            break;
        case 111:
            line->Flag111 = p.value[0];
            break;
        case 19:
            line->Date19 = std::atoi(p.value.c_str());
            break;
        case 20:
            line->Time20 = std::atoi(p.value.c_str());
            break;
        case 32:
            line->Market = std::atoi(p.value.c_str());
            break;
        case 34:
            line->LegNo = std::atoi(p.value.c_str());
            break;
        case 65:
            line->Quantity65 = std::atoi(p.value.c_str());
            break;
        case 410:
            line->Value410 = std::strtod(p.value.c_str(), nullptr);
            break;
        // The text comes from body_.MessageText and not from the pair, whose value is ignored.
        // Each line gets a copy of its own, because each line hands its text to RetireText
        // separately; a second tag 26 in one line retires the copy made by the first.
        case 26: {
            const std::size_t n = std::strlen(body_.MessageText);
            char* copy = static_cast<char*>(SafeAlloc(n + 1, "D_EMESG"));
            std::memcpy(copy, body_.MessageText, n + 1);
            RetireText(line->Message);
            line->Message = copy;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

// Collects the symbols of an account in one record and only ever adds to it: entries known from
// earlier messages stay. Both forms of end return -1 and leave the lists as they are.
std::int16_t TOrderKernel::HandleReserveSymbols()
{
    const char* symbol = body_.Value(13);
    const bool hasSymbol = symbol && *symbol;
    if (IntValue(body_.Value(59), 0) > 0 || (body_.Value(59) && body_.Value(4) && body_.Value(5) && !hasSymbol))
        return -1;
    // Entries are kept by exchange, so a message without one is passed over before any record is
    // created for the account.
    if (!body_.Value(51))
        return 0;
    const std::string branch = TextValue(body_.Value(4));
    const std::string accountNo = TextValue(body_.Value(5));
    const char type = CharValue(body_.Value(48));
    auto* symbols = static_cast<ReserveSymbols*>(lists_.Find(TOrderListKind::SymbolsInReserve, [&](void* p) {
        return ReserveSymbolsPasses(*static_cast<ReserveSymbols*>(p), branch.c_str(), accountNo.c_str(), type);
    }));
    if (!symbols) {
        symbols = static_cast<ReserveSymbols*>(SafeCalloc(1, sizeof(ReserveSymbols), "2-17 RSVSYMB"));
        PutValue(symbols->BranchCode, branch.c_str());
        PutValue(symbols->AccountNo, accountNo.c_str());
        symbols->AccountType = type;
        symbols->Symbols = records::NewRecordList();
        if (!symbols->Symbols) {
            std::free(symbols);
            throw EOutOfMemory("2-17 RSVSYMB");
        }
        lists_.Append(TOrderListKind::SymbolsInReserve, symbols);
    }
    const auto exchange = static_cast<std::int16_t>(IntValue(body_.Value(51), 0));
    std::string_view codes = TextValue(symbol);
    while (!codes.empty()) {
        const std::size_t end = codes.find(':');
        const std::string code(codes.substr(0, end));
        codes = end == std::string_view::npos ? std::string_view() : codes.substr(end + 1);
        if (code.empty())
            continue;
        // The code is looked up as the field holds it. If storing changes a long code, comparing
        // the raw text would miss its own entry and add it again with each message.
        ReserveSymbolEntry key{};
        records::PutField(key.Code, code);
        if (FindReserveSymbolEntry(*symbols, exchange, FieldString(key.Code).c_str()))
            continue;
        // The block is overwritten whole by the zeroed key, so no member is left unset. The code
        // also repeats within one message without harm: in "A:B::A" the empty piece is skipped and
        // the second A is found.
        auto* entry = static_cast<ReserveSymbolEntry*>(SafeAlloc(sizeof(ReserveSymbolEntry), "2-17 RSVSYMB"));
        *entry = key;
        entry->Exchange = exchange;
        entry->SubExchange = -1;
        Insert(symbols->Symbols, entry, "2-17 RSVSYMB");
    }
    return 0;
}

// Gives the first record that fits, or null for a null account or when none is listed. A record
// stored without an account type, as 0, serves every type of the same branch and number.
ReserveSymbols* TOrderKernel::FindReserveSymbol(const AccountRecord* account)
{
    if (!account)
        return nullptr;
    const std::string branch = FieldString(account->BranchCode);
    const std::string accountNo = FieldString(account->AccountNo);
    return static_cast<ReserveSymbols*>(lists_.Find(TOrderListKind::SymbolsInReserve, [&](void* p) {
        const auto* s = static_cast<const ReserveSymbols*>(p);
        return FieldString(s->BranchCode) == branch && FieldString(s->AccountNo) == accountNo &&
            (s->AccountType == 0 || s->AccountType == account->AccountType);
    }));
}
