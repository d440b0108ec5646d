// TOrderKernel's order and match reports (members declared in orderkernel.h): parsing a report
// into its record, linking an order entry to its symbols, account and exchange information,
// merging order reports, fills, replacing reports, the second report stream, request records,
// account echoes, collected reports, send failures, route code updates and condition states
// into the order entries, and their notices. All handlers run on the process thread and change
// entries under the entries lock (orderstate.h).

#include "order/brokerlink/entrustpool.h"
#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/exceptions.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

using records::AccountRecord;
using records::ConditionStatusRecord;
using records::EntrustRecord;
using records::ReportEntry;

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

// The tags of a report's account and identifiers, which the entry index hashes.
constexpr int kIdentifierTags[] = {4, 5, 9, 10, 104, 195};

// ParseEntrust applies these tags in a first pass when the caller wants index keys; its second
// pass uses this test to leave them out.
bool IdentifierTag(int tag)
{
    return std::find(std::begin(kIdentifierTags), std::end(kIdentifierTags), tag) != std::end(kIdentifierTags);
}

// A null value is written as an empty text, because a string_view must not be built from a null
// pointer. A tag that is present without a value therefore empties its field.
template <std::size_t N>
void PutValue(char (&field)[N], const char* value)
{
    records::PutField(field, value ? std::string_view(value) : std::string_view());
}

// Copies the whole array, so a field filled to its last byte without a terminator comes over
// intact. Arrays of different sizes fail to compile.
template <std::size_t N, std::size_t M>
void CopyField(char (&to)[N], const char (&from)[M])
{
    static_assert(N == M);
    std::memcpy(to, from, N);
}

// Only the first byte counts: a field that holds a single blank is still filled.
template <std::size_t N>
bool Filled(const char (&field)[N])
{
    return field[0] != '\0';
}

// A full field has no terminator, so the check runs on a copy that is one byte longer and always
// ends in zero.
template <std::size_t N>
bool ValidNo(const char (&field)[N])
{
    char copy[N + 1];
    std::memcpy(copy, field, N);
    copy[N] = '\0';
    return ValidOrderNo(copy);
}

// "hhmmss.fff" as hhmmssfff: the whole part times 1000 plus the first three decimals.
std::int32_t MilliTime(const char* value)
{
    if (!value)
        return 0;
    const char* p = value;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    std::int64_t whole = 0;
    // The bound stops the sum at twelve digits, so the multiplication by 1000 below stays well
    // inside 64 bits however long the digit run is.
    while (*p >= '0' && *p <= '9' && whole < 100000000000LL)
        whole = whole * 10 + (*p++ - '0');
    std::int64_t fraction = 0;
    int digits = 0;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9' && digits < 3) {
            fraction = fraction * 10 + (*p++ - '0');
            ++digits;
        }
    }
    // Pads the decimals to three places: "93015.5" has fraction 5 after one digit, is multiplied
    // by ten twice and gives 93015500. Without a decimal point the fraction simply stays 0.
    while (digits++ < 3)
        fraction *= 10;
    const std::int64_t v = whole * 1000 + fraction;
    return static_cast<std::int32_t>(negative ? -v : v);
}

// Brings a time in hundredths to MilliTime's scale, 9301550 to 93015500, since tags 230 to 232
// write the same fields as tags 20, 22 and 23. The product is formed in 64 bits before it is
// narrowed.
std::int32_t Times10(const char* value)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(IntValue(value, 0)) * 10);
}

// The server's sign letters in price texts: a leading 'S' turns every 'S' into a blank, then a
// leading 'M' every 'M' into '+'.
template <std::size_t N>
void FixPriceSign(char (&price)[N])
{
    // The length is bounded by the array because a full price field has no terminator. "S12.5"
    // becomes " 12.5" and "M3" becomes "+3"; a text that began with 'S' now begins with a blank,
    // so the second rule cannot also apply to it.
    const std::size_t n = strnlen(price, N);
    if (n && price[0] == 'S')
        for (std::size_t i = 0; i < n; ++i)
            if (price[i] == 'S')
                price[i] = ' ';
    if (n && price[0] == 'M')
        for (std::size_t i = 0; i < n; ++i)
            if (price[i] == 'M')
                price[i] = '+';
}

// Null stays null, which the merging code reads as "no text sent". Otherwise the caller owns the
// copy, terminator included.
char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(SafeAlloc(n + 1, "D_EMESG"));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The symbol may be null. When there is one, its exchange pair 1/4 decides before the class letter
// is looked at; an unlisted letter gives 0.
std::int32_t MarketKindOf(const records::SymbolRecord* symbol, char productClass)
{
    if (symbol && symbol->Key.exc == 1 && symbol->Key.sexc == 4)
        return 10;
    switch (productClass) {
    case 'C':
        return 1;
    case 'D':
        return 3;
    case 'F':
        return 2;
    case 'L':
        return 13;
    case 'O':
        return 8;
    case 'S':
        return 16;
    case 'T':
        return 7;
    default:
        return 0;
    }
}

// The product code of a symbol code on an exchange.
std::string ProductCode(std::int32_t exchange, std::int32_t subExchange, const std::string& code)
{
    // On exchange 1 the code itself plays no part; the sub-exchange alone picks one of two fixed
    // names.
    if (exchange == 1)
        return subExchange == 1 ? "OTC" : "TSE";
    // The last two characters are dropped. A code with nothing left in front of them gives an
    // empty text, for which AttachReferences makes no product lookup.
    if (exchange == 2 && subExchange == 2)
        return code.size() > 2 ? code.substr(0, code.size() - 2) : std::string();
    if (exchange == 2 && subExchange == 3)
        return code.substr(0, 3);
    if (exchange == 16)
        return code.size() > 3 ? code.substr(0, code.size() - 3) : std::string();
    // Walks back over the trailing digits to the last other character and cuts in front of it:
    // "TXFF4" passes '4', stops at the second 'F' and gives "TXF". The first character is not
    // tested, so a code with only digits after it stays whole.
    std::size_t cut = code.size();
    for (std::size_t i = code.size(); i > 1; --i) {
        const char c = code[i - 1];
        if (c < '0' || c > '9') {
            cut = i - 1;
            break;
        }
    }
    return code.substr(0, cut);
}

} // namespace

// Ties category and function pairs to their handlers. Several pairs share one handler, which then
// tells them apart by category_ and function_, as HandleOrderReport does.
void TOrderKernel::SetupReportHandlers()
{
    struct Row {
        int category;
        int function;
        TMessageHandler handler;
    };
    const Row rows[] = {
        {1, 1, &TOrderKernel::HandleOrderReport},      {1, 3, &TOrderKernel::HandleOrderReport},
        {12, 3, &TOrderKernel::HandleOrderReport},     {1, 2, &TOrderKernel::HandleMatchReport},
        {1, 4, &TOrderKernel::HandleMatchReport},      {1, 5, &TOrderKernel::HandleReplacingReport},
        {1, 6, &TOrderKernel::HandleReplacingReport},  {1, 20, &TOrderKernel::HandleSecondStream},
        {1, 21, &TOrderKernel::HandleSecondStream},    {2, 20, &TOrderKernel::HandleSecondStream},
        {2, 19, &TOrderKernel::StoreRequestRecord},    {2, 21, &TOrderKernel::StoreRequestRecord},
        {1, 9, &TOrderKernel::HandleAccountEcho},      {1, 24, &TOrderKernel::HandleCollectedReport},
        {2, 23, &TOrderKernel::HandleCollectedEnd},    {2, 24, &TOrderKernel::HandleCollectedAccount},
        {8, 7, &TOrderKernel::HandleSendFailure},      {8, 10, &TOrderKernel::HandleRouteUpdate},
        {12, 1, &TOrderKernel::HandleConditionStatus}, {12, 2, &TOrderKernel::HandleConditionDetails},
    };
    for (const Row& r : rows)
        SetMessageHandler(r.category, r.function, r.handler);
}

// The hook is exchanged under the entries lock because HandleOrderReport calls it while holding
// that lock, so it cannot be replaced in the middle of a call.
void TOrderKernel::SetReportHook(TReportHook hook)
{
    std::lock_guard lock(EntriesLock());
    reportHook_ = std::move(hook);
}

// Only stores the notice. Handlers queue while they hold the entries lock, and the posting is left
// to FlushNotices, so whatever lParam points to must live on after the handler returns.
void TOrderKernel::QueueNotice(const char* label, WPARAM kind, LPARAM lParam)
{
    queuedNotices_.push_back({label, kind, lParam});
}

void TOrderKernel::FlushNotices()
{
    // Posting may hold this thread back: the queue is taken first.
    std::vector<TQueuedNotice> notices;
    // A notice queued during the posting lands in the emptied member and waits for the next flush,
    // without disturbing the vector being walked here.
    notices.swap(queuedNotices_);
    for (const TQueuedNotice& n : notices)
        PostNotice(n.label, n.kind, n.lParam);
}

// An unset hook is skipped. HandleOrderReport calls this with the entries lock held, so a slow
// hook keeps other users of the entries waiting.
void TOrderKernel::CallReportHook(void* record, void* owner)
{
    if (reportHook_)
        reportHook_(kind_, record, owner);
}

// ---------------------------------------------------------------------------------------------
// Parsing

void TOrderKernel::ApplyEntrustTag(int tag, const char* v, EntrustRecord& r)
{
    // Sets the field of one tag and ignores unknown tags. Some fields have several sources, such
    // as OrderTime from 20 and 230 or ExchangeTime from 23 and 231; for these two the tag applied
    // last wins.
    switch (tag) {
    case 4:
        PutValue(r.BranchCode, v);
        break;
    case 5:
        PutValue(r.AccountNo, v);
        break;
    case 48:
        r.AccountType = CharValue(v);
        break;
    case 24:
        r.Status = CharValue(v);
        break;
    case 7:
        r.Flags7 = IntValue(v, 0);
        break;
    case 8:
        PutValue(r.SourceCode, v);
        break;
    case 881:
        PutValue(r.Text881, v);
        break;
    case 195:
        PutValue(r.ClientKey, v);
        break;
    case 239:
        PutValue(r.StatusName, v);
        break;
    case 9:
        PutValue(r.OrderNo, v);
        break;
    case 10:
        // A value that starts with a blank is no sheet number. The field then keeps what it had,
        // which is empty in a freshly cleared record.
        if (!v || v[0] != ' ')
            PutValue(r.SheetNo, v);
        break;
    case 165:
        PutValue(r.Text165, v);
        break;
    case 36:
        PutValue(r.Text36, v);
        break;
    case 104:
        PutValue(r.TransactionNo, v);
        break;
    case 166:
        r.RouteValue = IntValue(v, 0);
        break;
    case 205:
        r.ConditionNo = IntValue(v, 0);
        break;
    case 206:
        r.Value206 = IntValue(v, 0);
        break;
    case 207:
        r.Value207 = IntValue(v, 0);
        break;
    case 208:
        // A lone blank is stored as an empty code.
        PutValue(r.BatchCode, v && std::strcmp(v, " ") == 0 ? "" : v);
        break;
    case 188:
        PutValue(r.OrderKindCode, v);
        break;
    case 227:
        PutValue(r.Text227, v);
        break;
    case 226:
        PutValue(r.Text226, v);
        break;
    case 281:
        PutValue(r.Text281, v);
        break;
    case 51:
        r.Exchange = static_cast<std::int16_t>(IntValue(v, 0));
        break;
    case 52:
        r.SubExchange = static_cast<std::int16_t>(IntValue(v, 0));
        break;
    case 13:
        PutValue(r.Symbol, v);
        break;
    case 11:
        r.TradeType = CharValue(v);
        break;
    case 12:
        r.ProductClass = CharValue(v);
        break;
    case 6:
        r.FunctionCode = CharValue(v);
        break;
    case 17:
        r.Side = CharValue(v);
        break;
    case 16:
        PutValue(r.Price, v);
        break;
    case 113:
        PutValue(r.Price113, v);
        break;
    case 216:
        PutValue(r.StopPrice, v);
        break;
    case 217:
        PutValue(r.ChasePrice, v);
        break;
    case 14:
        r.OrderQty = IntValue(v, 0);
        break;
    case 15:
        r.CancelQty = IntValue(v, 0);
        break;
    case 120:
        r.EffectiveQty = IntValue(v, 0);
        break;
    case 121:
        r.CancelledQty = IntValue(v, 0);
        break;
    case 38:
        r.MatchedQty = IntValue(v, 0);
        break;
    case 112:
        r.RemainingQty = IntValue(v, 0);
        break;
    case 105:
        r.Value105 = IntValue(v, 0);
        break;
    case 106:
        r.SecondQty = IntValue(v, 0);
        break;
    case 122:
        r.Flag122 = CharValue(v);
        break;
    case 54:
        r.Decp = static_cast<std::uint8_t>(IntValue(v, 0));
        break;
    case 43:
        PutValue(r.Text43, v);
        break;
    case 45:
        PutValue(r.Text45, v);
        break;
    case 19:
        r.OrderDate = IntValue(v, 0);
        break;
    case 20:
        r.OrderTime = MilliTime(v);
        break;
    case 230:
        r.OrderTime = Times10(v);
        break;
    case 21:
        r.TradeDate = IntValue(v, 0);
        break;
    case 22:
        // Tag 22 gives way to a time already set, while 222 and 232 overwrite it, so a nonzero
        // value from either of those wins whichever order the tags come in.
        if (r.Time2 == 0)
            r.Time2 = MilliTime(v);
        break;
    case 222:
        r.Time2 = IntValue(v, 0);
        break;
    case 232:
        r.Time2 = Times10(v);
        break;
    case 23:
        r.ExchangeTime = MilliTime(v);
        break;
    case 231:
        r.ExchangeTime = Times10(v);
        break;
    case 39:
        // Tag 39 gives way to tag 391 in the same manner.
        if (r.Time4 == 0)
            r.Time4 = Times10(v);
        break;
    case 391:
        r.Time4 = IntValue(v, 0);
        break;
    case 108:
        r.Value108 = IntValue(v, 0);
        break;
    case 34:
        r.LegNo = IntValue(v, 0);
        break;
    case 37:
        r.Flag37 = CharValue(v);
        break;
    case 100:
        r.Flag100 = CharValue(v);
        break;
    case 101:
        PutValue(r.TimeInForce, v);
        break;
    case 102:
        PutValue(r.CompoundCode, v);
        break;
    case 103:
        PutValue(r.SecondLeg, v);
        break;
    case 214:
        r.StopType = IntValue(v, 0);
        break;
    case 181:
        PutValue(r.PriceType, v);
        break;
    case 111:
        r.TradeTypeMark = CharValue(v);
        break;
    case 192:
        r.PriceChange = CharValue(v);
        break;
    case 70:
        r.Amount1 = FloatValue(v, 0.0);
        break;
    case 71:
        r.Amount2 = FloatValue(v, 0.0);
        break;
    case 81:
        r.Value81 = FloatValue(v, 0.0);
        break;
    case 82:
        r.Value82 = FloatValue(v, 0.0);
        break;
    case 25:
        PutValue(r.Text25, v);
        break;
    default:
        break;
    }
}

// Fills r from the current message and also acts on it: account marks, opening and closing of
// report transfers, and status names. These effects take place even when the result is false,
// which means that the report names no symbol. r must not own a message text on entry, since it is
// cleared without freeing; afterwards the caller has to free r.Message.
bool TOrderKernel::ParseEntrust(EntrustRecord& r, AccountRecord** touched, TEntryIndex::TReportKeys* keys)
{
    std::memset(&r, 0, sizeof r);
    // -1 distinguishes a report without exchange tags from one that sent 0. MergeOrderReport
    // relies on it when it fills the pair in from the entry.
    r.Exchange = -1;
    r.SubExchange = -1;
    // The transfer thread reads the marks below when it reacts to a report notice.
    std::unique_lock marks(EntriesLock(), std::defer_lock);
    // The account and identifiers first, so that the entry index's cells for them arrive while
    // the rest is parsed (a long day's index is in memory rather than in the caches). No other
    // tag reads or writes their fields, so the record is the same.
    if (keys) {
        for (const int tag : kIdentifierTags)
            if (const char* v = body_.Value(tag))
                ApplyEntrustTag(tag, v, r);
        *keys = TEntryIndex::KeysOfReport(r);
        // The index is touched only under the lock. Once taken here, the lock is held until the
        // parse returns; without keys it is taken later, just before the marks.
        marks.lock();
        entryIndex_.Prefetch(*keys);
    }
    for (int i = 0; i < body_.SetCount; ++i) {
        const int tag = body_.SetTags[i];
        // Without keys the first pass did not run, so the identifier tags are applied here with
        // the others.
        if (!keys || !IdentifierTag(tag))
            ApplyEntrustTag(tag, body_.Value(tag), r);
    }
    FixPriceSign(r.Price);
    FixPriceSign(r.Price113);
    FixPriceSign(r.StopPrice);
    FixPriceSign(r.ChasePrice);
    // Texts of fewer than three characters are dropped. Message then stays null, and TakeMessage
    // leaves an entry's present text alone.
    if (strnlen(body_.MessageText, 3) > 2)
        r.Message = CopyText(body_.MessageText);

    const std::string branch(r.BranchCode, strnlen(r.BranchCode, sizeof r.BranchCode));
    const std::string number(r.AccountNo, strnlen(r.AccountNo, sizeof r.AccountNo));
    AccountRecord* account = FindAccount(lists_, branch.c_str(), number.c_str(), r.AccountType);
    // Tag 59 frames a transfer: for a 1-1 report a negative value opens it, a positive one closes
    // it, and 0 is an ordinary report.
    const std::int32_t end = IntValue(body_.Value(59), 0);
    bool marked = false;
    // A unique_lock throws when it is locked while already owning its mutex, hence the test for
    // the case in which the keys were prefetched.
    if (!marks.owns_lock())
        marks.lock();
    if (category_ == 1 && function_ == 1) {
        // While reportsLive_ is false, HandleOrderReport still merges reports into the entries but
        // queues no notices for them. A closing that arrives when reports are already live is
        // ignored.
        if (end < 0) {
            reportsLive_ = false;
            OpenReportTransfer(account);
        } else if (end > 0 && !reportsLive_.load()) {
            // A server may open the transfers of several accounts before it sends their reports:
            // the reports stay quiet until the last one it opened is closed.
            const bool last = CloseReportTransfer(account);
            if (last)
                reportsLive_ = true;
            // The mark is set before the notice is queued, so whoever reacts to the notice finds
            // it. This happens for each account's closing, while reportsLive_ turns true with the
            // last one only.
            if (account)
                records::StoreShared(account->ReportsReceived, std::uint8_t(1));
            QueueNotice("OrderTran_10", NoticeKind(1, 109), reinterpret_cast<LPARAM>(account));
            ResolveCarriedOrders(account, last);
        }
        marked = account != nullptr && end != 0;
    } else if (category_ == 1 && (function_ == 2 || function_ == 5 || function_ == 9 || function_ == 21)) {
        if (account) {
            records::StoreShared(account->HasReports, std::uint8_t(1));
            marked = true;
        }
    } else if (category_ == 2 && function_ == 20 && end < 0) {
        if (account) {
            records::StoreShared(account->ReportsReceived, std::uint8_t(1));
            marked = true;
        }
    }
    // An ordinary report with status 'Y' also marks the account, unless a branch above has already
    // dealt with it.
    if (!marked && account && r.Status == 'Y')
        records::StoreShared(account->HasReports, std::uint8_t(1));
    if (touched)
        *touched = account;
    // Teaches the kernel the text of a status: tag 239 names it and tag 240 carries the text. Both
    // are needed.
    if (r.StatusName[0] && body_.Value(240))
        SetReportStatus(records::FieldString(r.StatusName), body_.Value(240));
    return r.Symbol[0] != '\0';
}

// ---------------------------------------------------------------------------------------------
// Entries

void TOrderKernel::AttachReferences(ReportEntry* entry)
{
    // Rebuilds the entry's links from its Main record and can be repeated whenever Main's symbol,
    // exchange or account changes. It also writes the exchange pair back into Main.
    if (!entry || !entry->Main)
        return;
    EntrustRecord& m = *entry->Main;
    TExchangePair key = ExchangeOfReport(&m);
    const std::string code(m.Symbol, strnlen(m.Symbol, sizeof m.Symbol));
    auto lookUp = [&](std::int32_t exchange, std::int32_t subExchange, const std::string& symbolCode) {
        // The lookup creates a missing symbol, so an empty code or an invalid exchange has to be
        // turned away first or it would leave a useless record in the reference data.
        if (symbolCode.empty() || !TReferenceData::ValidExchange(exchange))
            return static_cast<records::SymbolRecord*>(nullptr);
        return reference_->FindOrCreateSymbol(exchange, subExchange, symbolCode.c_str(), m.TradeDate);
    };
    records::SymbolRecord* symbol = lookUp(key.exchange, key.subExchange, code);
    entry->SymbolRecord = symbol;
    entry->SecondSymbolRecord = nullptr;
    // The second leg's code starts after two leading characters and ends before the next
    // underscore: "XXABC123_9" gives "ABC123". Without an underscore, find returns npos and the
    // rest is taken whole; two characters or fewer give no second symbol.
    if (m.ProductClass == 'O' && IsTwoLegRecord(&m)) {
        const std::string leg(m.SecondLeg, strnlen(m.SecondLeg, sizeof m.SecondLeg));
        std::string second = leg.size() > 2 ? leg.substr(2) : std::string();
        second = second.substr(0, second.find('_'));
        entry->SecondSymbolRecord = lookUp(key.exchange, key.subExchange, second);
    }
    const std::string branch(m.BranchCode, strnlen(m.BranchCode, sizeof m.BranchCode));
    const std::string number(m.AccountNo, strnlen(m.AccountNo, sizeof m.AccountNo));
    entry->Account = FindAccount(lists_, branch.c_str(), number.c_str(), m.AccountType);
    LinkExchangeInfo(entry);
    // The pair of the symbol found takes precedence over the one derived from the report. This has
    // to come before the product lookup, which works from Main's pair.
    if (symbol) {
        m.Exchange = static_cast<std::int16_t>(symbol->Key.exc);
        m.SubExchange = static_cast<std::int16_t>(symbol->Key.sexc);
    } else {
        m.Exchange = static_cast<std::int16_t>(key.exchange);
        m.SubExchange = static_cast<std::int16_t>(key.subExchange);
    }
    const std::string product = ProductCode(m.Exchange, m.SubExchange, code);
    entry->ProductInfo = product.empty()
        ? nullptr
        : reference_->FindProduct(static_cast<std::uint16_t>(m.Exchange), static_cast<std::uint16_t>(m.SubExchange),
                                  product.c_str());
    // The condition state may arrive after the order, in which case the link stays null here and
    // MergeOrderReport tries again. A link already made is kept.
    if (m.Value207 != 0 && !entry->ConditionStatus)
        entry->ConditionStatus = FindConditionStatus(m.OrderDate, m.ConditionNo);
}

// Needs Main and both symbol links to be set, because the keys are built from them.
void TOrderKernel::LinkExchangeInfo(ReportEntry* entry)
{
    const EntrustRecord& m = *entry->Main;
    const TExchangePair key = ExchangeOfReport(&m);
    auto exchangeInfo = [&](const records::SymbolRecord* s) -> records::ExchangeInfoRecord* {
        // Key layout: bytes 0 and 1 the exchange, byte 4 the market kind, and from byte 5 the
        // commodity code. The rest stays zero, and strnlen keeps stray bytes behind the code's
        // terminator out of the key.
        unsigned char infoKey[5 + sizeof(records::ExchangeInfoRecord::TradeSection)] = {};
        const std::uint16_t exchange = s ? s->Key.exc : static_cast<std::uint16_t>(key.exchange);
        std::memcpy(infoKey, &exchange, sizeof exchange);
        infoKey[4] = static_cast<unsigned char>(MarketKindOf(s, m.ProductClass));
        if (s)
            std::memcpy(infoKey + 5, s->CommodityCode, strnlen(s->CommodityCode, sizeof s->CommodityCode));
        return OrderExchangeInfo(infoKey);
    };
    entry->ExchangeInfo = exchangeInfo(entry->SymbolRecord);
    entry->SecondExchangeInfo = entry->SecondSymbolRecord ? exchangeInfo(entry->SecondSymbolRecord) : nullptr;
}

// Gives exchange information to entries that were made before it arrived. Complete entries are
// passed over, and a missing second link counts only when the order has a second symbol.
void TOrderKernel::LinkEntriesToNewExchangeInfo()
{
    std::lock_guard lock(EntriesLock());
    lists_.ForEach(TOrderListKind::OrderEntries, [this](void* p) {
        auto* entry = static_cast<ReportEntry*>(p);
        if (entry && entry->Main && (!entry->ExchangeInfo || (entry->SecondSymbolRecord && !entry->SecondExchangeInfo)))
            LinkExchangeInfo(entry);
        return true;
    });
}

// Date and number must both match, so the same condition number on another date is not taken.
ConditionStatusRecord* TOrderKernel::FindConditionStatus(std::int32_t date, std::int32_t number)
{
    return static_cast<ConditionStatusRecord*>(lists_.Find(TOrderListKind::ConditionStates, [&](void* p) {
        const auto* c = static_cast<const ConditionStatusRecord*>(p);
        return c->Date == date && c->ConditionNo == number;
    }));
}

// Builds an entry around a copy of the report, with empty lists for fills, requests and errors. It
// is linked before it joins the list, so other threads that walk the list under the lock do not
// see it half built. With attach false the links stay null.
ReportEntry* TOrderKernel::NewEntry(const EntrustRecord& r, const char* label, bool attach)
{
    auto* entry = static_cast<ReportEntry*>(SafeCalloc(1, sizeof(ReportEntry), label));
    entry->Main = CopyEntrust(&r, entry);
    // The entry needs a text of its own, because the handler frees the report's text when it
    // leaves.
    entry->Main->Message = CopyText(r.Message);
    entry->Fills = records::NewRecordList();
    entry->Requests = records::NewRecordList();
    entry->Errors = records::NewRecordList();
    // The entry is in no list yet, so it is released here, along with whichever lists were made,
    // before the exception leaves.
    if (!entry->Fills || !entry->Requests || !entry->Errors) {
        TOrderLists::ReleaseRecord(TOrderListKind::OrderEntries, entry);
        throw EOutOfMemory(label);
    }
    if (attach)
        AttachReferences(entry);
    AddOrderEntry(entry);
    return entry;
}

// List and index change under one lock, so a lookup cannot find them disagreeing.
// HandleOrderReport already holds the lock when it gets here through NewEntry, so the mutex has to
// allow the same thread to lock it again.
void TOrderKernel::AddOrderEntry(ReportEntry* entry)
{
    if (!entry)
        return;
    std::lock_guard lock(EntriesLock());
    lists_.Append(TOrderListKind::OrderEntries, entry);
    entryIndex_.Index(entry);
}

// Call this after changing identifiers in an entry's Main record; the index would otherwise go on
// finding the entry by the old ones.
void TOrderKernel::ReindexEntry(ReportEntry* entry)
{
    std::lock_guard lock(EntriesLock());
    entryIndex_.Index(entry);
}

ReportEntry* TOrderKernel::FindEntryByReport(const EntrustRecord& r)
{
    std::lock_guard lock(EntriesLock());
    return entryIndex_.FindByReport(r);
}

void TOrderKernel::ClearEntryIndex()
{
    std::lock_guard lock(EntriesLock());
    entryIndex_.Clear();
}

// The list owns the copy and its text; the returned pointer is for further changes in place. If
// the insertion fails, nothing owns the copy, so both parts are given back before the throw.
EntrustRecord* TOrderKernel::AppendCopy(records::TRecordList* list, const EntrustRecord& r, ReportEntry* owner)
{
    EntrustRecord* copy = CopyEntrust(&r, owner);
    copy->Message = CopyText(r.Message);
    if (!records::RecordListInsert(list, -1, copy)) {
        std::free(copy->Message);
        TEntrustPool::Instance().Release(copy);
        throw EOutOfMemory("CreateEntrust");
    }
    return copy;
}

// Replaces every field, so zeros and empty texts in the source wipe what the target held. Values
// worth keeping must be put into the source first, as MergeOrderReport does for "--" entries.
void TOrderKernel::Overwrite(EntrustRecord* to, const EntrustRecord& from, ReportEntry* owner)
{
    if (!to || to == &from)
        return;
    // Readers may still hold the old text: it waits for the lists' clearing.
    char* old = to->Message;
    std::memcpy(to, &from, sizeof *to);
    // The memcpy also brought over the source's text pointer and owner. Both are set anew, or two
    // records would share one text.
    to->Message = CopyText(from.Message);
    to->Owner = owner;
    RetireText(old);
}

// No message means no news, and the present text stays. A replaced text is retired rather than
// freed, for the same readers as in Overwrite.
void TOrderKernel::TakeMessage(EntrustRecord& to, const char* message)
{
    if (!message)
        return;
    char* old = to.Message;
    to.Message = CopyText(message);
    RetireText(old);
}

// Gives a notice its own snapshot, which later merges do not alter. The NoticeCopies list holds
// it, so it outlives the handler that queued the notice.
EntrustRecord* TOrderKernel::NoticeCopy(const EntrustRecord& r, ReportEntry* owner)
{
    EntrustRecord* copy = CopyEntrust(&r, owner);
    copy->Message = CopyText(r.Message);
    lists_.Append(TOrderListKind::NoticeCopies, copy);
    return copy;
}

// Takes no lock itself: the caller must hold the entries lock. An entry that was not in the list
// is not added to it.
void TOrderKernel::MoveEntryToEnd(ReportEntry* entry)
{
    if (lists_.Remove(TOrderListKind::OrderEntries, entry))
        lists_.Append(TOrderListKind::OrderEntries, entry);
    entryIndex_.Index(entry, true);
}

// ---------------------------------------------------------------------------------------------
// Order reports (1-1, 1-3, 12-3)

namespace {

// Frees the parsed record's own message text when the handler leaves.
struct TParsedRecord {
    // Not initialised here. ParseEntrust clears it first of all, and has to run before this object
    // goes out of scope, because the destructor frees Message.
    EntrustRecord r;
    ~TParsedRecord() { std::free(r.Message); }
};

} // namespace

// Parses the report, turns away changes refused before the exchange, then finds or creates the
// entry and merges into it. The hook and the notices come last, when the entry is complete.
std::int16_t TOrderKernel::HandleOrderReport()
{
    const bool condition = category_ == 12 && function_ == 3;
    // Clears the raw length so that the test below does not turn a condition report away.
    if (condition)
        body_.RawLength = 0;
    if (body_.RawLength > 0)
        return 2;
    TParsedRecord parsed;
    EntrustRecord& r = parsed.r;
    // Condition reports are matched by a scan of the entries instead of the index, so no keys are
    // made for them.
    TEntryIndex::TReportKeys keys;
    if (!ParseEntrust(r, nullptr, condition ? nullptr : &keys))
        return 1;
    // A change refused at this stage leaves the entries untouched. For function 1 the message body
    // gets a standard text when the server sent none, converted to code page 950.
    if (r.FunctionCode == 'C' && (r.Status == 'E' || r.Status == 'M') && RefusedBeforeExchange(r)) {
        if (function_ != 1)
            return 1;
        if (!r.Message)
            records::PutField(body_.MessageText, plat::Utf8ToCp950(SysText(33765)));
        return 2;
    }

    // Held to the end of the handler, so lookup, merging, hook and queueing form one step for the
    // other threads.
    std::unique_lock lock(EntriesLock());
    ReportEntry* entry = condition ? ScanEntryByCondition(lists_.Snapshot(TOrderListKind::OrderEntries), r)
                                   : entryIndex_.FindByReport(r, keys);
    EntrustRecord* changed = nullptr;
    if (!entry) {
        entry = NewEntry(r, "OREPORT_omRpt", true);
        // A new entry's first report is also filed by kind: 'E' and 'M' under errors, a new order
        // ('I') under requests. Anything else lives in Main alone.
        if (r.Status == 'E' || r.Status == 'M') {
            changed = AppendCopy(entry->Errors, r, entry);
        } else if (r.FunctionCode == 'I') {
            changed = AppendCopy(entry->Requests, r, entry);
            if (r.Status == 'W' || r.Status == 'X') {
                entry->PendingRequest = changed;
            } else if (r.Status == 'Y') {
                // An accepted new order may carry its quantity in CancelQty: a report with
                // CancelQty 5 ends with OrderQty 5 and CancelQty 0, in the request and in Main
                // alike.
                if (changed->CancelQty != 0) {
                    changed->OrderQty = changed->CancelQty;
                    changed->CancelQty = 0;
                }
                entry->AcceptedNew = changed;
                entry->Main->OrderQty = changed->OrderQty;
                entry->Main->CancelQty = 0;
            }
        }
        if (!changed)
            changed = entry->Main;
    } else {
        FoundAwaited(entry);
        MergeOrderReport(entry, r, condition, changed);
        // Merging may have given Main an order number or sheet number it lacked, so the entry is
        // indexed again.
        entryIndex_.Index(entry);
    }
    CallReportHook(changed, entry);
    // During a transfer the entries are built up silently. Afterwards a function 1 report queues
    // two notices: first a copy of the report, since r ends with this handler, then the entry
    // itself.
    if (reportsLive_.load()) {
        if (function_ == 1) {
            EntrustRecord* copy = NoticeCopy(r, entry);
            QueueNotice("OrderTran_18", NoticeKind(category_, 101), reinterpret_cast<LPARAM>(copy));
        }
        QueueNotice("OrderTran_19", kind_, reinterpret_cast<LPARAM>(entry));
    }
    return 1;
}

// The caller holds the entries lock. The steps build on each other: they alter r as well as Main,
// and step k writes the altered r into the request or error record, which is handed back in
// changed. Most zero or empty values in r mean "not sent" and leave Main alone.
void TOrderKernel::MergeOrderReport(ReportEntry* entry, EntrustRecord& r, bool condition, EntrustRecord*& changed)
{
    EntrustRecord* m = entry->Main;
    if (r.Exchange != 0 && r.Exchange != m->Exchange) {
        m->Exchange = r.Exchange;
        m->SubExchange = r.SubExchange;
        AttachReferences(entry);
    }
    r.Owner = entry;
    if (condition) {
        // An order number of "!!" marks an entry whose contents the condition report replaces
        // outright. The links came from the old contents and are therefore made again.
        if (FieldIs(m->OrderNo, "!!")) {
            Overwrite(m, r, entry);
            AttachReferences(entry);
        }
        if (m->Value207 != 0 && !entry->ConditionStatus)
            entry->ConditionStatus = FindConditionStatus(m->OrderDate, m->ConditionNo);
    }
    // An entry numbered "--" is likewise replaced by the report, but what its fills have built up
    // must survive. Overwrite copies every field, so those values go into r first: 3 matched
    // before the report are still 3 after it.
    if (FieldIs(m->OrderNo, "--")) {
        MoveEntryToEnd(entry);
        if (m->MatchedQty != 0)
            r.MatchedQty = m->MatchedQty;
        // The amounts summed over the fills so far stay with the order as its matched quantity does.
        if (m->Amount1 != 0 || m->Amount2 != 0) {
            r.Amount1 = m->Amount1;
            r.Amount2 = m->Amount2;
        }
        if (r.Exchange == -1)
            r.Exchange = m->Exchange;
        if (r.SubExchange == -1)
            r.SubExchange = m->SubExchange;
        Overwrite(m, r, entry);
    }

    // e. state letters
    if (!(m->Status == 'Y' && r.FunctionCode == 'I') &&
        (ValidNo(r.OrderNo) || PresentText(r.SheetNo) || r.Status == 'E' || r.Status == 'T')) {
        // Reached only by reports with an order number, a sheet number or status 'E' or 'T'. A
        // new-order report for an entry already at 'Y' does not get here, so it cannot set the
        // state back.
        bool times = true;
        // A new order that stands at 'E' or 'T' is revived only by its own acceptance. Other
        // reports leave its letters, text and times as they are.
        if (m->FunctionCode == 'I' && (m->Status == 'E' || m->Status == 'T')) {
            if (r.FunctionCode == 'I' && r.Status == 'Y')
                m->Status = 'Y';
            times = false;
        } else if (m->MatchedQty == 0) {
            // An accepted delete is final for an order without fills: only the text may change.
            // Otherwise, once the new order has been accepted, a report needs a sheet number or an
            // exchange time to change the letters.
            if (m->FunctionCode == 'D' && m->Status == 'Y') {
                TakeMessage(*m, r.Message);
            } else if (!entry->AcceptedNew || PresentText(r.SheetNo) || r.ExchangeTime != 0) {
                m->FunctionCode = r.FunctionCode;
                m->Status = r.Status;
                TakeMessage(*m, r.Message);
            }
        } else {
            // With fills present the state letters stay as they are, and only the text is taken.
            TakeMessage(*m, r.Message);
        }
        if (times) {
            if (r.Time2)
                m->Time2 = r.Time2;
            if (r.TradeDate)
                m->TradeDate = r.TradeDate;
            if (r.ExchangeTime)
                m->ExchangeTime = r.ExchangeTime;
            if (r.OrderTime)
                m->OrderTime = r.OrderTime;
            if (r.OrderDate)
                m->OrderDate = r.OrderDate;
            if (Filled(r.CompoundCode))
                CopyField(m->CompoundCode, r.CompoundCode);
            if (PresentText(r.SheetNo))
                CopyField(m->SheetNo, r.SheetNo);
            if (Filled(r.Text165))
                CopyField(m->Text165, r.Text165);
        }
    }
    // f. change
    if (r.FunctionCode == 'C') {
        // A price takes effect in Main only with status 'Y' or 'X'. For "MKT" the price text
        // becomes " 0" in r too, so the request record written in step k agrees with Main.
        if (r.PriceChange == 'Y' && (r.Status == 'Y' || r.Status == 'X')) {
            if (FieldIs(r.PriceType, "MKT")) {
                records::PutField(r.Price, " 0");
                CopyField(m->PriceType, r.PriceType);
                CopyField(m->Price, r.Price);
            } else if (Filled(r.Price)) {
                if (Filled(r.PriceType))
                    CopyField(m->PriceType, r.PriceType);
                CopyField(m->Price, r.Price);
            }
        }
        // Outside the price test on purpose of order: a change report can carry a time in force
        // without changing the price.
        if (Filled(r.TimeInForce))
            CopyField(m->TimeInForce, r.TimeInForce);
    }
    // g. new
    if (r.FunctionCode == 'I') {
        if (Filled(r.Price))
            CopyField(m->Price, r.Price);
        if (Filled(r.PriceType))
            CopyField(m->PriceType, r.PriceType);
        if (Filled(r.TimeInForce))
            CopyField(m->TimeInForce, r.TimeInForce);
        if (Filled(r.CompoundCode))
            CopyField(m->CompoundCode, r.CompoundCode);
        // Taken even when it is 0. For an accepted order that carries its quantity in CancelQty,
        // step j sets it again.
        m->OrderQty = r.OrderQty;
    }
    // h. the rest
    if (r.PriceChange)
        m->PriceChange = r.PriceChange;
    // Copied without a test, so a report that lacks tag 120 sets it to 0.
    m->EffectiveQty = r.EffectiveQty;
    // The cancelled and remaining quantities a report names stand for the whole order as the
    // server holds it: kept from the first report alone, a cut then a delete (or a replay of
    // them) would leave the order with a remainder it no longer has.
    if (body_.Value(121))
        m->CancelledQty = r.CancelledQty;
    if (body_.Value(112))
        m->RemainingQty = r.RemainingQty;
    // A valid order number already in Main is kept; only a missing or placeholder number is filled
    // in.
    if (!ValidNo(m->OrderNo) && ValidNo(r.OrderNo))
        CopyField(m->OrderNo, r.OrderNo);
    if (Filled(r.SourceCode))
        CopyField(m->SourceCode, r.SourceCode);
    if (Filled(r.Text881))
        CopyField(m->Text881, r.Text881);
    if (Filled(r.Text281))
        CopyField(m->Text281, r.Text281);
    if (Filled(r.Text43))
        CopyField(m->Text43, r.Text43);
    if (Filled(r.Text45))
        CopyField(m->Text45, r.Text45);
    if (r.RouteValue)
        m->RouteValue = r.RouteValue;
    if (r.ConditionNo)
        m->ConditionNo = r.ConditionNo;
    if (r.Flag122)
        m->Flag122 = r.Flag122;
    if (r.TradeTypeMark)
        m->TradeTypeMark = r.TradeTypeMark;

    EntrustRecord* record = nullptr;
    if (r.Status == 'E') {
        // i. an error report
        record = FindError(*entry, r);
        // A repeated error report finds its earlier record and updates it in step k instead of
        // adding a second one.
        if (!record)
            record = AppendCopy(entry->Errors, r, entry);
        if (r.FunctionCode == 'D')
            TakeMessage(*m, r.Message);
        if (r.FunctionCode == 'I') {
            // The request of the failed new order is turned to 'E' as well. Clearing the exchange
            // time and sheet number in r keeps them out of the error record; Main was updated
            // before this point and is not affected.
            if (EntrustRecord* request = FindRequest(*entry, r)) {
                request->Status = 'E';
                TakeMessage(*request, r.Message);
                r.ExchangeTime = 0;
                std::memset(r.SheetNo, 0, sizeof r.SheetNo);
            }
        }
    } else {
        // j. any other status: a request
        record = FindRequest(*entry, r);
        // Remembered because a replayed report finds its record again and must not be counted
        // twice below.
        const bool fresh = record == nullptr;
        if (fresh)
            record = AppendCopy(entry->Requests, r, entry);
        if (r.FunctionCode == 'C' && (r.Status == 'W' || r.Status == 'X') && entry->PendingRequest) {
            // Changes made while the new order is still pending go into its request too. A cut of
            // 2 raises the pending CancelQty by 2 once; the same report again is not fresh and
            // adds nothing. A price change replaces the texts it carries.
            EntrustRecord* pending = entry->PendingRequest;
            if (r.PriceChange == 'Y') {
                if (Filled(r.Price))
                    CopyField(pending->Price, r.Price);
                if (Filled(r.PriceType))
                    CopyField(pending->PriceType, r.PriceType);
                if (Filled(r.TimeInForce))
                    CopyField(pending->TimeInForce, r.TimeInForce);
                if (Filled(r.CompoundCode))
                    CopyField(pending->CompoundCode, r.CompoundCode);
            } else if (fresh && pending != record) {
                pending->CancelQty += r.CancelQty;
            }
        } else if (r.FunctionCode == 'I') {
            if (r.Status == 'I') {
                // A status 'I' report for a known request must not wipe it in step k. So r becomes
                // a copy of the request with only the status changed, and step k writes that back.
                if (!fresh) {
                    // r takes the request's contents; its text stays the handler's to free.
                    std::free(r.Message);
                    std::memcpy(&r, record, sizeof r);
                    r.Message = CopyText(record->Message);
                    r.Status = 'I';
                }
            } else if (r.Status == 'W' || r.Status == 'X') {
                entry->PendingRequest = record;
            } else if (r.Status == 'Y') {
                if (r.CancelQty != 0) {
                    r.OrderQty = r.CancelQty;
                    r.CancelQty = 0;
                }
                // AcceptedNew, like PendingRequest, points at the record in the request list. Step
                // k overwrites that record in place, so the pointer stays good and sees the
                // quantity moved just above.
                entry->AcceptedNew = record;
                m->OrderQty = r.OrderQty;
                m->CancelQty = 0;
            }
        }
    }
    // k.
    Overwrite(record, r, entry);
    // Not null here, since both branches either found a record or appended one. HandleOrderReport
    // passes it to the hook.
    changed = record;
}
