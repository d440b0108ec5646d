// TReferenceData's lists (members declared in referencedata.h): keys and searches, the
// refreshes of categories and field references with their derived type tables, products and
// their links to the symbols, trade items, brokers, branches and imported tick sizes.
#include "order/brokerlink/referencedata.h"

#include "order/brokerlink/utilitykit.h"

#include "common/base/delimitedtext.h"
#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"

#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace records;

namespace {

// As a sub-exchange this value means "whichever": searches given it leave the sub-exchange out of
// the match. A sub-exchange of -1 passed to FindOrCreateSymbol becomes the same value through the
// cast to 16 bits.
constexpr std::uint16_t kAnySub = 0xFFFF;

// Turns a null pointer into an empty string, so the searches below can treat "not given" and
// "empty" alike.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

using records::FieldString;

// Fills a fixed field from a text of any length. At most N - 1 bytes are copied over a zeroed
// field, so it ends in a NUL and nothing of a longer earlier text stays behind it.
template <std::size_t N>
void PutText(char (&field)[N], std::string_view text)
{
    const std::string cut = plat::Cp950CutToWidth(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// Gives std::free the plain function shape that RetireLocked and FreeItemsOf take, for blocks that
// own nothing else.
void FreePlain(void* p)
{
    std::free(p);
}

// Releases the items first and then the list that points to them. A null list is accepted, which
// lets the callers below free records that were only half built; null items are skipped.
void FreeItemsOf(TRecordList* list, void (*release)(void*))
{
    if (!list)
        return;
    for (std::int32_t i = 0; i < list->Count; ++i)
        if (list->Items[i])
            release(list->Items[i]);
    FreeRecordList(list);
}

void FreeMemberList(void* list)
{
    FreeItemsOf(static_cast<TRecordList*>(list), FreePlain);
}

// Frees the entry and its own code text. FieldRef is only borrowed from fieldRefs_ and is left
// alone, so categories and field references can be freed in either order.
void FreeOrderType(void* p)
{
    auto* t = static_cast<TOrderTypeData*>(p);
    FreeRecordText(t->Code);
    std::free(t);
}

void FreeTrustType(void* p)
{
    auto* t = static_cast<TTrustTypeData*>(p);
    FreeRecordText(t->Code);
    FreeRecordText(t->MktFlag);
    FreeRecordText(t->LmtFlag);
    FreeRecordText(t->StpFlag);
    FreeRecordText(t->StcFlag);
    std::free(t);
}

// The broker lists are C++ objects made with make_unique in SetBrokerLine, so they need delete and
// not the std::free used for the plain records.
void FreeBrokerList(void* p)
{
    delete static_cast<TAdvStringList*>(p);
}

// Makes a text the caller owns. It either returns a filled text or throws EOutOfMemory carrying
// the label, so callers have no null to test for.
RecordText NewText(const std::string& value, const char* label)
{
    RecordText text = nullptr;
    if (!SetRecordText(text, value.data(), value.size()))
        throw EOutOfMemory(label);
    return text;
}

TRecordList* NewList(const char* label)
{
    TRecordList* list = NewRecordList();
    if (!list)
        throw EOutOfMemory(label);
    return list;
}

// When this throws, the item has not become the list's, and the caller still has to free it; the
// catch blocks below count on that.
void Append(TRecordList* list, void* item, const char* label)
{
    if (!RecordListAppend(list, item))
        throw EOutOfMemory(label);
}

// "%03d%s" of a risk hint key.
std::string HintKey(std::int32_t exchange, const char* code)
{
    // The exchange is padded to three digits so that byte order follows its number: exchange 1
    // with code "2330" gives "0012330", which sorts before any key of exchange 10, "010...". At
    // most 20 bytes of the code take part.
    char key[48];
    std::snprintf(key, sizeof key, "%03d%.*s", exchange, 20, code ? code : "");
    return key;
}

// Orders by unsigned byte value without regard to locale; when one text is the start of the other,
// the shorter comes first.
int CompareBytes(const std::string& a, const std::string& b)
{
    // Comparing just the common length keeps memcmp inside both texts; the sizes decide
    // afterwards.
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string ProductSortKey(const ProductRecord* p)
{
    char key[32];
    // Zero padding makes byte order equal number order. The "A" puts variant 0 behind the other
    // variants of its sequence: for sequence 5, "000000005" is a prefix of "000000005A" and so
    // sorts first.
    std::snprintf(key, sizeof key, "%09d%s", p->Sequence, p->Variant == 0 ? "A" : "");
    return key;
}

std::string FieldRefSortKey(const TFieldRefData* f)
{
    char key[64];
    // Sorts by field, then product type, then sequence. Field 11, type "TS", sequence 3 gives
    // "00011TS    000003". An entry with no type has six blanks there and so comes ahead of the
    // typed entries of its field.
    std::snprintf(key, sizeof key, "%05d%-6s%06d", f->FieldId, RecordTextOf(f->ProductType), f->Sequence);
    return key;
}

const std::string& UnitText(int which)
{
    // Converted from UTF-8 once, on first use, and kept for the life of the program; callers get a
    // reference and copy from it.
    static const std::string lot = plat::Utf8ToCp950("張");
    static const std::string share = plat::Utf8ToCp950("股");
    static const std::string contract = plat::Utf8ToCp950("口");
    return which == 0 ? lot : which == 1 ? share : contract;
}

// "name=value" parts of a trust-type item.
std::string PartValue(const std::vector<std::string>& parts, const char* name)
{
    // The search starts at part 1 because part 0 is the type's code. For "SLO:mkt=N" the parts are
    // "SLO" and "mkt=N", and asking for "mkt" returns "N". The size test keeps the look at the '='
    // position in range. A part "mkt=" returns the same empty text as a missing one.
    const std::size_t n = std::strlen(name);
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i].size() > n && parts[i].compare(0, n, name) == 0 && parts[i][n] == '=')
            return parts[i].substr(n + 1);
    return {};
}

} // namespace

// Frees the category with its two type lists and its texts. It also serves for a category whose
// lists were not both made yet, since the zeroed record then holds null there and FreeItemsOf
// accepts that.
void FreeCategory(void* p)
{
    auto* c = static_cast<TExchCateData*>(p);
    if (!c)
        return;
    FreeItemsOf(c->OrderTypes, FreeOrderType);
    FreeItemsOf(c->TrustTypes, FreeTrustType);
    for (RecordText* t : {&c->CommodityCode, &c->MemberCodes, &c->ProductType, &c->ClassText, &c->Name,
                          &c->OrderTypeText, &c->TrustTypeText, &c->Serial})
        FreeRecordText(*t);
    std::free(c);
}

void FreeFieldRef(void* p)
{
    auto* f = static_cast<TFieldRefData*>(p);
    if (!f)
        return;
    FreeRecordText(f->ProductType);
    FreeRecordText(f->Code);
    FreeRecordText(f->Name);
    std::free(f);
}

// Used for finished items and for one that FindOrCreateTradeItem could not complete; the item must
// not be in the group's list any more, or that list must be going away too.
void FreeTradeItem(void* p)
{
    auto* item = static_cast<TTradeItemData*>(p);
    if (!item)
        return;
    FreeRecordText(item->Name);
    FreeRecordText(item->ClassText);
    FreeMemberList(item->Members);
    std::free(item);
}

void FreeProduct(void* p)
{
    auto* product = static_cast<ProductRecord*>(p);
    if (!product)
        return;
    FreeMemberList(product->Members);
    std::free(product);
}

// The list, folder and stamp are in place before LoadTradeGroup runs. The stamp starts as NoStamp,
// which is what TradeGroupStamp returns until another one is set.
TReferenceData::TReferenceData(const std::string& symbolsFolder) : folder_(symbolsFolder)
{
    tradeGroup_.Items = NewList("TTradeGroup");
    tradeGroup_.Folder = NewText(symbolsFolder, "TTradeGroup");
    tradeGroup_.UpdateTime = NewText(NoStamp, "TTradeGroup");
    LoadTradeGroup();
}

// FreeAll leaves the trade group standing, so its items, list and two texts are freed here. Texts
// and member lists that the group replaced earlier are in retired_ and have already gone with
// FreeAll.
TReferenceData::~TReferenceData()
{
    FreeAll();
    for (std::int32_t i = 0; i < RecordListCount(tradeGroup_.Items); ++i)
        FreeTradeItem(tradeGroup_.Items->Items[i]);
    FreeRecordList(tradeGroup_.Items);
    FreeRecordText(tradeGroup_.Folder);
    FreeRecordText(tradeGroup_.UpdateTime);
}

// Without a logger_ the line goes to the debugger output. SetBrokerLine calls this with mutex_
// held, so the logger_ function runs under that lock in this case.
void TReferenceData::Log(const std::string& line) const
{
    const std::string text = "<BrokerLink><Reference>" + line;
    if (logger_)
        logger_(text);
    else
        OutputDebugString(text.c_str());
}

// Puts off freeing a block that other threads may still be reading. It stays in retired_, with the
// function that frees it, until FreeListsLocked. The caller holds mutex_ and has to unhook the
// block from its record.
void TReferenceData::RetireLocked(void* block, void (*release)(void*))
{
    if (block)
        retired_.push_back({block, release});
}

// Swaps in a new text instead of writing into the old one, because a reader may hold the old
// pointer. An equal value returns early, so a repeated refresh neither allocates nor grows
// retired_. Needs mutex_.
void TReferenceData::ReplaceTextLocked(RecordText& field, const std::string& value)
{
    if (field && value == field)
        return;
    RecordText old = field;
    // NewText may throw; the field then still points to the old text, which has not been retired
    // yet.
    field = NewText(value, "RecordText");
    RetireLocked(old, FreePlain);
}

// Frees at once, without retiring, so pointers handed out earlier to categories, field references,
// products, hints, brokers and branches end here. The caller holds mutex_ and must know that no
// reader is left.
void TReferenceData::FreeListsLocked()
{
    for (TExchCateData* c : categories_)
        FreeCategory(c);
    categories_.clear();
    for (TFieldRefData* f : fieldRefs_)
        FreeFieldRef(f);
    fieldRefs_.clear();
    for (ProductRecord* p : products_)
        FreeProduct(p);
    products_.clear();
    for (RiskHintRecord* h : riskHints_)
        std::free(h);
    riskHints_.clear();
    for (int i = 0; i < brokers_.Count(); ++i)
        FreeBrokerList(brokers_.Objects(i));
    brokers_.Clear();
    for (BranchRecord* b : branches_)
        std::free(b);
    branches_.clear();
    // Retired blocks are no longer reachable from the lists above, so nothing here is freed twice.
    for (const Retired& r : retired_)
        r.release(r.block);
    retired_.clear();
}

// Empties the lists in three separate steps, each under its own locks. mutex_ is given up before
// importLock_ is taken, and importLock_ comes before symbolsMutex_, the order used elsewhere as
// well. The trade group is not touched.
void TReferenceData::FreeAll()
{
    {
        std::lock_guard lock(mutex_);
        FreeListsLocked();
    }
    {
        TLockGuard lock(importLock_);
        std::unique_lock symbols(symbolsMutex_);
        for (auto& list : symbols_) {
            for (SymbolRecord* s : list)
                std::free(s);
            list.clear();
        }
    }
    std::lock_guard lock(importedMutex_);
    // Tick entries come from CloneTickBeat and go back through its counterpart, not through
    // std::free.
    for (TTickBeatEntry* e : importedTicks_)
        TFormat009::FreeTickBeat(e);
    importedTicks_.clear();
}

// ---------------------------------------------------------------------------------------------
// Sorted-list search and symbol keys

int TReferenceData::CompareSymbolKey(const TSymbolKey& entry, const TSymbolKey& key, bool anySub)
{
    if (entry.exc != key.exc)
        return entry.exc < key.exc ? -1 : 1;
    // "%-20s": the code padded with blanks to twenty characters.
    const std::size_t ne = strnlen(entry.sno, sizeof entry.sno);
    const std::size_t nk = strnlen(key.sno, sizeof key.sno);
    for (std::size_t i = 0; i < sizeof entry.sno; ++i) {
        // Positions past the end count as blanks, so "AB" equals "AB  " and sorts before "AB1", as
        // a blank is below '1'. The unsigned type keeps bytes from 0x80 up behind ASCII instead of
        // turning them negative.
        const unsigned char a = i < ne ? static_cast<unsigned char>(entry.sno[i]) : ' ';
        const unsigned char b = i < nk ? static_cast<unsigned char>(key.sno[i]) : ' ';
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (anySub || entry.sexc == key.sexc)
        return 0;
    return entry.sexc < key.sexc ? -1 : 1;
}

// Binary search in the list of the key's exchange; the caller holds symbolsMutex_, shared or
// exclusive. With the wildcard sub-exchange several symbols may match, and which of them the
// search lands on is not fixed.
SymbolRecord* TReferenceData::FindSymbolLocked(const TSymbolKey& key)
{
    if (!ValidExchange(key.exc))
        return nullptr;
    const std::vector<SymbolRecord*>& list = symbols_[key.exc];
    const bool any = key.sexc == kAnySub;
    int insertAt = -1;
    const int i = SortedSearch(
        static_cast<int>(list.size()),
        [&](int index) { return CompareSymbolKey(list[static_cast<std::size_t>(index)]->Key, key, any); }, insertAt);
    return i >= 0 ? list[static_cast<std::size_t>(i)] : nullptr;
}

// The lock covers just the search. The returned record stays usable after it, because the lists
// hold pointers and a record keeps its address when it is moved within its list.
SymbolRecord* TReferenceData::FindSymbol(const TSymbolKey& key)
{
    std::shared_lock lock(symbolsMutex_);
    return FindSymbolLocked(key);
}

// Looks up a symbol by the key an order uses. On exchange 16 the sub-exchange is ignored and one
// leading '2' is dropped from the code, so "2ABC" is searched as "ABC". Other exchanges are
// searched with the key as given.
SymbolRecord* TReferenceData::FindOrderSymbol(const TSymbolKey& key)
{
    TSymbolKey k = key;
    if (k.exc == 16) {
        k.sexc = kAnySub;
        if (k.sno[0] == '2') {
            // The ranges overlap, hence memmove. It shifts one byte less than the field holds, and
            // the last byte is then set to NUL. The caller's key is unchanged, as this works on
            // the copy.
            std::memmove(k.sno, k.sno + 1, sizeof k.sno - 1);
            k.sno[sizeof k.sno - 1] = '\0';
        }
    }
    return FindSymbol(k);
}

// Goes through the whole exchange one by one, since the lists are ordered by symbol key and not by
// server code. The first match is returned.
SymbolRecord* TReferenceData::FindSymbolByServerCode(std::int32_t exchange, const char* code)
{
    if (!ValidExchange(exchange) || !code)
        return nullptr;
    std::shared_lock lock(symbolsMutex_);
    // The length is bounded by the field's size, so a longer code is compared by its first bytes
    // and a missing NUL is not run past.
    const std::string wanted(code, strnlen(code, sizeof(SymbolRecord::ServerCode)));
    for (SymbolRecord* s : symbols_[exchange])
        if (FieldString(s->ServerCode) == wanted)
            return s;
    return nullptr;
}

// Index at which the symbol keeps its list sorted. If an equal key is already there, its index is
// returned and the new symbol goes in front of it. The exchange must be valid, as it indexes
// symbols_ unchecked.
int TReferenceData::SortedPlaceLocked(const SymbolRecord* symbol)
{
    const std::vector<SymbolRecord*>& list = symbols_[symbol->Key.exc];
    int insertAt = -1;
    const int found = SortedSearch(
        static_cast<int>(list.size()),
        [&](int index) { return CompareSymbolKey(list[static_cast<std::size_t>(index)]->Key, symbol->Key, false); },
        insertAt);
    if (found >= 0)
        return found;
    return insertAt < 0 ? static_cast<int>(list.size()) : insertAt;
}

void TReferenceData::InsertSymbolLocked(SymbolRecord* symbol)
{
    std::vector<SymbolRecord*>& list = symbols_[symbol->Key.exc];
    list.insert(list.begin() + SortedPlaceLocked(symbol), symbol);
}

// Takes over the record in every case: it is either in the list afterwards or freed, so the caller
// must not use it after false. It has to come from malloc or calloc. Duplicate keys are not looked
// for.
bool TReferenceData::InsertSymbol(SymbolRecord* symbol)
{
    if (!symbol)
        return false;
    if (!ValidExchange(symbol->Key.exc)) {
        std::free(symbol);
        return false;
    }
    // importLock_ is taken before symbolsMutex_, here and wherever both are needed; the reverse
    // order could deadlock against the other methods. Getting it can fail, which is why Held is
    // tested.
    TLockGuard lock(importLock_);
    if (!lock.Held()) {
        std::free(symbol);
        return false;
    }
    std::unique_lock symbols(symbolsMutex_);
    InsertSymbolLocked(symbol);
    return true;
}

// Returns the symbol for the key, making it if needed. The exact key is tried first, then the same
// code under another sub-exchange, and only then is a record created. Null comes back for a bad
// exchange, an empty code or a lock that was not obtained. The flag in created is set only for a
// new record.
SymbolRecord* TReferenceData::FindOrCreateSymbol(std::int32_t exchange, std::int32_t subExchange, const char* code,
                                                 std::int32_t tradeDate, bool* created)
{
    if (created)
        *created = false;
    if (!ValidExchange(exchange)) {
        Log("<Symbol><Exchange=" + std::to_string(exchange) + "><Dropped>");
        return nullptr;
    }
    if (!code || !*code)
        return nullptr;
    // The key starts zeroed and at most one byte less than its code field is copied, so the code
    // stays NUL-terminated and its unused bytes are zero.
    TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    const std::string cut = plat::Cp950CutToWidth(code, sizeof key.sno - 1);
    std::memcpy(key.sno, cut.data(), cut.size());

    TLockGuard lock(importLock_);
    if (!lock.Held())
        return nullptr;
    // Exclusive from the search to the insertion, so two threads asking for the same new code
    // cannot both create it.
    std::unique_lock symbols(symbolsMutex_);
    SymbolRecord* s = FindSymbolLocked(key);
    if (!s && key.sexc != kAnySub) {
        TSymbolKey any = key;
        any.sexc = kAnySub;
        s = FindSymbolLocked(any);
        if (s) {
            // A new sub-exchange moves the symbol to its sorted place (the record stays).
            std::vector<SymbolRecord*>& list = symbols_[exchange];
            // The symbol leaves the list before its key changes; otherwise the list would be out
            // of order during the search for its new place. The removal also leaves room in the
            // vector, so putting it back needs no allocation.
            list.erase(std::find(list.begin(), list.end(), s));
            s->Key.sexc = key.sexc;
            InsertSymbolLocked(s);
        }
    }
    if (s)
        return s;
    // The record starts zeroed, so fields not set below are 0, empty or null until later data
    // fills them.
    s = static_cast<SymbolRecord*>(SafeCalloc(1, sizeof(SymbolRecord), "CreateSymbol"));
    s->Key = key;
    s->PriceDate = tradeDate;
    // The code stands in as the name, so that a symbol has something to show until a real name is
    // stored.
    std::memcpy(s->Name, key.sno, sizeof key.sno);
    // A new record has no tick table number yet, so 0 is passed. LinkTickBeats asks again with the
    // record's own TickTableId.
    if (tickFinder_)
        s->TickBeat = tickFinder_(static_cast<std::int16_t>(exchange), 0, static_cast<std::uint32_t>(tradeDate));
    // A symbol of exchange 1 counts 1000 to the unit and has different texts for lots and shares;
    // on the other exchanges the unit is 1 and both texts are the same.
    if (exchange == 1) {
        s->TradeUnit = 1000;
        PutText(s->LotUnitText, UnitText(0));
        PutText(s->ShareUnitText, UnitText(1));
    } else {
        s->TradeUnit = 1;
        PutText(s->LotUnitText, UnitText(2));
        PutText(s->ShareUnitText, UnitText(2));
    }
    try {
        // The insertion may have to grow the vector and can throw; the record is in no list then
        // and is freed here.
        InsertSymbolLocked(s);
    } catch (...) {
        std::free(s);
        throw;
    }
    if (created)
        *created = true;
    return s;
}

// Returns a copy of the pointer list, so callers can go through it without the lock. Symbols added
// later are not in it, and the records themselves are shared, not copied.
std::vector<SymbolRecord*> TReferenceData::Symbols(std::int32_t exchange)
{
    if (!ValidExchange(exchange))
        return {};
    std::shared_lock lock(symbolsMutex_);
    return symbols_[exchange];
}

std::size_t TReferenceData::SymbolCount(std::int32_t exchange)
{
    if (!ValidExchange(exchange))
        return 0;
    std::shared_lock lock(symbolsMutex_);
    return symbols_[exchange].size();
}

bool TReferenceData::ListSymbols(std::int32_t exchange, const std::function<void(SymbolRecord*)>& visit)
{
    if (!ValidExchange(exchange))
        return false;
    // Walks the copy made by Symbols, so no lock is held while visit runs and it may call back
    // into this object, even to create symbols.
    for (SymbolRecord* s : Symbols(exchange))
        visit(s);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Products

ProductRecord* TReferenceData::FindProductLocked(std::uint16_t exchange, std::uint16_t subExchange, const char* code)
{
    const std::string wanted = Text(code);
    for (ProductRecord* p : products_) {
        if (p->Key.exc != exchange)
            continue;
        if (subExchange != kAnySub && p->Key.sexc != subExchange)
            continue;
        if (wanted != "-" && FieldString(p->Key.sno) != wanted)
            continue;
        return p;
    }
    return nullptr;
}

ProductRecord* TReferenceData::FindProduct(std::uint16_t exchange, std::uint16_t subExchange, const char* code)
{
    if (!code)
        return nullptr;
    std::lock_guard lock(mutex_);
    return FindProductLocked(exchange, subExchange, code);
}

// Updates the product in place or, with create set, adds it. Either way it ends with an empty
// member list, which AddProductMember fills. The Members pointer in values is ignored. Without
// create an unknown product gives null.
ProductRecord* TReferenceData::StoreProduct(const ProductRecord& values, bool create)
{
    std::lock_guard lock(mutex_);
    const std::string code = FieldString(values.Key.sno);
    ProductRecord* p = FindProductLocked(values.Key.exc, values.Key.sexc, code.c_str());
    if (p) {
        // Made before anything is changed: if memory runs out here, the stored product keeps its
        // old values and members.
        TRecordList* members = NewList("2-4 ADVSYM");
        RetireLocked(p->Members, FreeMemberList);
        // Copies just the part of the record in front of Members, so the list pointer of the
        // caller's record never gets in. The old list was retired and not freed, because a reader
        // may still be walking it.
        std::memcpy(p, &values, offsetof(ProductRecord, Members));
        p->Members = members;
        return p;
    }
    if (!create)
        return nullptr;
    p = static_cast<ProductRecord*>(SafeCalloc(1, sizeof(ProductRecord), "2-4 ADVSYM"));
    std::memcpy(p, &values, offsetof(ProductRecord, Members));
    // NewRecordList is called directly because the throwing NewList would leave here without
    // freeing p.
    p->Members = NewRecordList();
    if (!p->Members) {
        std::free(p);
        throw EOutOfMemory("2-4 ADVSYM");
    }
    try {
        products_.push_back(p);
    } catch (...) {
        FreeProduct(p);
        throw;
    }
    return p;
}

// Stores a copy, so the caller keeps its own member. The block is allocated before the lock is
// taken and freed again if the product has no list or the list cannot grow.
bool TReferenceData::AddProductMember(ProductRecord* product, const ProductMember& member)
{
    if (!product)
        return false;
    auto* m = static_cast<ProductMember*>(std::malloc(sizeof(ProductMember)));
    if (!m)
        return false;
    *m = member;
    std::lock_guard lock(mutex_);
    if (!product->Members || !RecordListAppend(product->Members, m)) {
        std::free(m);
        return false;
    }
    return true;
}

void TReferenceData::SortProducts()
{
    std::lock_guard lock(mutex_);
    // The keys are built anew for each comparison. Products with equal keys keep the order in
    // which they were stored, which also decides which of them FindProductLocked meets first.
    std::stable_sort(products_.begin(), products_.end(), [](const ProductRecord* a, const ProductRecord* b) {
        return CompareBytes(ProductSortKey(a), ProductSortKey(b)) < 0;
    });
}

std::vector<ProductRecord*> TReferenceData::Products()
{
    std::lock_guard lock(mutex_);
    return products_;
}

// Points the symbols at the products whose code they carry; a negative exchange means all. The
// caller holds mutex_, and importLock_ and symbolsMutex_ follow in that order. Without importLock_
// nothing is linked.
void TReferenceData::LinkProductsLocked(std::int32_t exchange)
{
    TLockGuard symbolsLock(importLock_);
    if (!symbolsLock.Held())
        return;
    // Shared is enough, as the list itself does not change and lookups can go on meanwhile;
    // importLock_ keeps out the methods that insert or move symbols.
    std::shared_lock symbols(symbolsMutex_);
    for (ProductRecord* p : products_) {
        if (!ValidExchange(p->Key.exc) || (exchange >= 0 && p->Key.exc != exchange))
            continue;
        const std::string code = FieldString(p->Key.sno);
        for (SymbolRecord* s : symbols_[p->Key.exc]) {
            if (s->Key.exc != p->Key.exc)
                continue;
            // A wildcard on either side is accepted, so a product without a definite sub-exchange
            // serves every one of its exchange. If several products fit a symbol, the last in
            // products_ order ends up linked.
            if (!(s->Key.sexc == kAnySub || s->Key.sexc == p->Key.sexc || p->Key.sexc == kAnySub))
                continue;
            // The windows read the link on their own threads: written whole, and only when it
            // changes (every product list linked every symbol again).
            if (FieldString(s->CommodityCode) == code && records::LoadShared(s->ProductInfo) != p)
                records::StoreShared(s->ProductInfo, p);
        }
    }
}

void TReferenceData::LinkProducts(std::int32_t exchange)
{
    std::lock_guard lock(mutex_);
    LinkProductsLocked(exchange);
}

// Looks up the tick table of each symbol again, from its table number and price date. A negative
// exchange does them all. With no tickFinder_ the present links stay.
void TReferenceData::LinkTickBeats(std::int32_t exchange)
{
    if (!tickFinder_)
        return;
    TLockGuard lock(importLock_);
    if (!lock.Held())
        return;
    std::shared_lock symbols(symbolsMutex_);
    for (int e = 0; e < Exchanges; ++e) {
        if (exchange >= 0 && e != exchange)
            continue;
        for (SymbolRecord* s : symbols_[e]) {
            // The windows' symbol objects read the link as it changes.
            auto* tick = tickFinder_(static_cast<std::int16_t>(s->Key.exc), s->TickTableId,
                                     static_cast<std::uint32_t>(s->PriceDate));
            if (records::LoadShared(s->TickBeat) != tick)
                records::StoreShared(s->TickBeat, tick);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Risk-control hints

RiskHintRecord* TReferenceData::FindRiskHintLocked(std::int32_t exchange, const char* code, int* insertAt)
{
    const std::string key = HintKey(exchange, code);
    int place = -1;
    const int i = SortedSearch(
        static_cast<int>(riskHints_.size()),
        [&](int index) {
            const RiskHintRecord* h = riskHints_[static_cast<std::size_t>(index)];
            return CompareBytes(HintKey(h->Exchange, FieldString(h->Code).c_str()), key);
        },
        place);
    if (insertAt)
        *insertAt = place < 0 ? static_cast<int>(riskHints_.size()) : place;
    return i >= 0 ? riskHints_[static_cast<std::size_t>(i)] : nullptr;
}

RiskHintRecord* TReferenceData::FindRiskHint(std::int32_t exchange, const char* code)
{
    if (!code)
        return nullptr;
    std::lock_guard lock(mutex_);
    return FindRiskHintLocked(exchange, code, nullptr);
}

// Hands back an empty hint for the key: an existing one is wiped in place and keeps its address, a
// missing one is inserted at its sorted place. Null means an empty code or no memory; growing the
// list can still throw.
RiskHintRecord* TReferenceData::ClearOrCreateRiskHint(std::int32_t exchange, const char* code)
{
    if (!code || !*code)
        return nullptr;
    std::lock_guard lock(mutex_);
    int place = 0;
    RiskHintRecord* h = FindRiskHintLocked(exchange, code, &place);
    if (!h) {
        h = static_cast<RiskHintRecord*>(std::calloc(1, sizeof(RiskHintRecord)));
        if (!h)
            return nullptr;
        try {
            riskHints_.insert(riskHints_.begin() + place, h);
        } catch (...) {
            std::free(h);
            throw;
        }
    } else {
        std::memset(h, 0, sizeof(RiskHintRecord));
    }
    // The wipe also cleared the key fields, so they are written back before the lock is released;
    // the sorted search reads them from the record.
    h->Exchange = exchange;
    PutText(h->Code, code);
    return h;
}

std::vector<RiskHintRecord*> TReferenceData::RiskHints()
{
    std::lock_guard lock(mutex_);
    return riskHints_;
}

// ---------------------------------------------------------------------------------------------
// Exchange categories and field references

TExchCateData* TReferenceData::FindCategoryLocked(std::int32_t id, std::int32_t subId, const char* commodity)
{
    const std::string code = Text(commodity);
    for (TExchCateData* c : categories_)
        if (c->CategoryId == id && c->SubCategoryId == subId &&
            (code.empty() || code == RecordTextOf(c->CommodityCode)))
            return c;
    return nullptr;
}

TExchCateData* TReferenceData::FindCategory(std::int32_t id, std::int32_t subId, const char* commodity)
{
    std::lock_guard lock(mutex_);
    return FindCategoryLocked(id, subId, commodity);
}

TFieldRefData* TReferenceData::FindFieldRefLocked(std::int32_t fieldId, const char* productType, const char* code)
{
    const std::string type = Text(productType);
    const std::string wanted = Text(code);
    for (TFieldRefData* f : fieldRefs_) {
        if (f->FieldId != fieldId)
            continue;
        const std::string own = RecordTextOf(f->ProductType);
        // A type missing on either side fits everything: an entry stored without a type serves
        // every product type, and a search without one accepts every entry. Only two different
        // non-empty types rule each other out.
        if (!type.empty() && !own.empty() && own != type)
            continue;
        // An empty code in the search accepts any code, so such a search returns the first entry
        // that fits the field and type.
        if (!wanted.empty() && wanted != RecordTextOf(f->Code))
            continue;
        return f;
    }
    return nullptr;
}

TFieldRefData* TReferenceData::FindFieldRef(std::int32_t fieldId, const char* productType, const char* code)
{
    std::lock_guard lock(mutex_);
    return FindFieldRefLocked(fieldId, productType, code);
}

// Updates the matching category or adds one. The texts are copied, so v stays the caller's. The
// type tables are not rebuilt here; FinishCategoryRefresh does that once, after the whole set has
// been stored.
TExchCateData* TReferenceData::StoreCategory(const TExchCateData& v)
{
    std::lock_guard lock(mutex_);
    TExchCateData* c = FindCategoryLocked(v.CategoryId, v.SubCategoryId, RecordTextOf(v.CommodityCode));
    const bool fresh = c == nullptr;
    if (fresh) {
        c = static_cast<TExchCateData*>(SafeCalloc(1, sizeof(TExchCateData), "TExchCateData"));
        c->Exchange = -1;
        c->SubExchange = -1;
        // The lists are attached to the zeroed record one at a time, so FreeCategory can clean up
        // if the second one fails.
        try {
            c->OrderTypes = NewList("TExchCateData");
            c->TrustTypes = NewList("TExchCateData");
        } catch (...) {
            FreeCategory(c);
            throw;
        }
    }
    // A value the server sends again (all of them at each log-in) is left as it is.
    try {
        PutIfChanged(c->CategoryId, v.CategoryId);
        PutIfChanged(c->SubCategoryId, v.SubCategoryId);
        PutIfChanged(c->Exchange, v.Exchange);
        PutIfChanged(c->SubExchange, v.SubExchange);
        ReplaceTextLocked(c->CommodityCode, RecordTextOf(v.CommodityCode));
        ReplaceTextLocked(c->MemberCodes, RecordTextOf(v.MemberCodes));
        ReplaceTextLocked(c->ProductType, RecordTextOf(v.ProductType));
        ReplaceTextLocked(c->ClassText, RecordTextOf(v.ClassText));
        ReplaceTextLocked(c->Name, RecordTextOf(v.Name));
        ReplaceTextLocked(c->OrderTypeText, RecordTextOf(v.OrderTypeText));
        ReplaceTextLocked(c->TrustTypeText, RecordTextOf(v.TrustTypeText));
        // A null Serial means "not given" and keeps the stored one; a category that has none gets
        // an empty text, so the field is not null afterwards.
        if (v.Serial)
            ReplaceTextLocked(c->Serial, v.Serial);
        else if (!c->Serial)
            ReplaceTextLocked(c->Serial, "");
        PutIfChanged(c->Sequence, v.Sequence);
        if (c->Enabled != v.Enabled)
            records::StoreShared(c->Enabled, v.Enabled);
        PutIfChanged(c->Received, v.Received);
        // Added last, when the record is complete. If anything above throws, a new category is in
        // no list and can be freed, while an existing one stays with whatever was already
        // replaced.
        if (fresh)
            categories_.push_back(c);
    } catch (...) {
        if (fresh)
            FreeCategory(c);
        throw;
    }
    return c;
}

// Closes a round of StoreCategory calls. Categories marked Received get the new serial; the others
// are switched off but stay in the list, so pointers to them remain good. The marks are then reset
// for the next round and the type tables rebuilt from the new order.
void TReferenceData::FinishCategoryRefresh(const std::string& serial)
{
    std::lock_guard lock(mutex_);
    // Sorted before the rebuild, because the search for a parent category there takes the first
    // match in list order.
    std::stable_sort(categories_.begin(), categories_.end(),
                     [](const TExchCateData* a, const TExchCateData* b) { return a->Sequence < b->Sequence; });
    for (TExchCateData* c : categories_) {
        if (c->Received == 1)
            ReplaceTextLocked(c->Serial, serial);
        else if (c->Enabled != 0)
            records::StoreShared(c->Enabled, std::uint8_t{0});
        if (c->Received != 0)
            c->Received = 0;
    }
    BuildTypeTablesLocked();
}

TFieldRefData* TReferenceData::StoreFieldRef(const TFieldRefData& v)
{
    const std::string code = RecordTextOf(v.Code);
    if (code.empty())
        return nullptr; // an entry is named by its code
    std::lock_guard lock(mutex_);
    const std::string type = RecordTextOf(v.ProductType);
    TFieldRefData* f = nullptr;
    // The type must be equal here, unlike in FindFieldRefLocked where an empty one fits all. An
    // entry without a type and one for "TS" with the same code are therefore kept side by side,
    // and storing one does not overwrite the other.
    for (TFieldRefData* e : fieldRefs_)
        if (e->FieldId == v.FieldId && type == RecordTextOf(e->ProductType) && code == RecordTextOf(e->Code)) {
            f = e;
            break;
        }
    const bool fresh = f == nullptr;
    if (fresh)
        f = static_cast<TFieldRefData*>(SafeCalloc(1, sizeof(TFieldRefData), "TFieldRefData"));
    try {
        // An existing entry is updated at its old address. The type tables recognize their entries
        // by this pointer, so it must not be replaced by a new record.
        f->FieldId = v.FieldId;
        f->LinkedFieldId = v.LinkedFieldId;
        ReplaceTextLocked(f->ProductType, type);
        ReplaceTextLocked(f->Code, code);
        ReplaceTextLocked(f->Name, RecordTextOf(v.Name));
        f->Sequence = v.Sequence;
        f->Enabled = v.Enabled;
        if (fresh)
            fieldRefs_.push_back(f);
    } catch (...) {
        if (fresh)
            FreeFieldRef(f);
        throw;
    }
    return f;
}

// Closes a round of StoreFieldRef calls. The order matters to FindFieldRefLocked, which returns
// the first fit: an entry without a type precedes the typed ones of its field and wins if the code
// is the same.
void TReferenceData::FinishFieldRefRefresh()
{
    std::lock_guard lock(mutex_);
    std::stable_sort(fieldRefs_.begin(), fieldRefs_.end(), [](const TFieldRefData* a, const TFieldRefData* b) {
        return CompareBytes(FieldRefSortKey(a), FieldRefSortKey(b)) < 0;
    });
    BuildTypeTablesLocked();
}

void TReferenceData::BuildTypeTables()
{
    std::lock_guard lock(mutex_);
    BuildTypeTablesLocked();
}

// Derives each category's order and trust types from its texts and the field references. Entries
// are added or switched on and off but not removed, so pointers to them stay good. The caller
// holds mutex_. It has to run after either source changes, which is why both refreshes end with
// it.
void TReferenceData::BuildTypeTablesLocked()
{
    for (TExchCateData* c : categories_) {
        // The windows read the types' flags on their own threads: each flag is written once, to
        // what this pass finds, and only when it changes (they were all cleared first and set
        // again one by one, so a window filling its lists meanwhile missed some).
        std::vector<const void*> listed;

        // The parent is the category with the same number and sub-number -1. Its texts stand in
        // where the category's own are empty, for order and trust types separately. A category
        // that is itself at -1 has no parent.
        const TExchCateData* top = c->SubCategoryId >= 0 ? FindCategoryLocked(c->CategoryId, -1, nullptr) : nullptr;
        std::string orderText = RecordTextOf(c->OrderTypeText);
        if (orderText.empty() && top)
            orderText = RecordTextOf(top->OrderTypeText);
        std::string trustText = RecordTextOf(c->TrustTypeText);
        if (trustText.empty() && top)
            trustText = RecordTextOf(top->TrustTypeText);
        const char* productType = RecordTextOf(c->ProductType);

        // Items are split at '|' and their parts at ':', the first part being the code. Order
        // types use just the code, looked up under field 11; an item without a field reference is
        // passed over.
        for (const std::string& item : SplitDelimitedText(orderText, '|')) {
            const std::vector<std::string> parts = SplitDelimitedText(item, ':');
            const std::string code = parts.empty() ? std::string() : parts[0];
            TFieldRefData* ref = FindFieldRefLocked(11, productType, code.c_str());
            if (!ref)
                continue;
            TOrderTypeData* entry = nullptr;
            for (std::int32_t i = 0; i < RecordListCount(c->OrderTypes); ++i)
                if (static_cast<TOrderTypeData*>(c->OrderTypes->Items[i])->FieldRef == ref)
                    entry = static_cast<TOrderTypeData*>(c->OrderTypes->Items[i]);
            // Already in the table, perhaps switched off by an earlier pass: it is only noted in
            // listed, and apply below sets its flag. A code that occurs twice in the text also
            // ends here and makes no second entry.
            if (entry) {
                listed.push_back(entry);
                continue;
            }
            entry = static_cast<TOrderTypeData*>(SafeCalloc(1, sizeof(TOrderTypeData), "TOrderTypeData"));
            listed.push_back(entry);
            // Set before the entry is appended, so that a reader who meets it in the list finds it
            // switched on.
            entry->Enabled = 1;
            entry->FieldRef = ref;
            try {
                entry->Code = NewText(code, "TOrderTypeData");
                Append(c->OrderTypes, entry, "TOrderTypeData");
            } catch (...) {
                FreeOrderType(entry);
                throw;
            }
        }

        for (const std::string& item : SplitDelimitedText(trustText, '|')) {
            const std::vector<std::string> parts = SplitDelimitedText(item, ':');
            const std::string code = parts.empty() ? std::string() : parts[0];
            // Trust types work like the order types, but under field 101 and with flags read from
            // the remaining parts.
            TFieldRefData* ref = FindFieldRefLocked(101, productType, code.c_str());
            if (!ref)
                continue;
            TTrustTypeData* entry = nullptr;
            for (std::int32_t i = 0; i < RecordListCount(c->TrustTypes); ++i)
                if (static_cast<TTrustTypeData*>(c->TrustTypes->Items[i])->FieldRef == ref)
                    entry = static_cast<TTrustTypeData*>(c->TrustTypes->Items[i]);
            const bool fresh = entry == nullptr;
            if (fresh) {
                entry = static_cast<TTrustTypeData*>(SafeCalloc(1, sizeof(TTrustTypeData), "TTrustTypeData"));
                entry->FieldRef = ref;
            }
            listed.push_back(entry);
            try {
                if (fresh) {
                    entry->Enabled = 1;
                    entry->Code = NewText(code, "TTrustTypeData");
                }
                std::string mkt = PartValue(parts, "mkt");
                std::string stp = PartValue(parts, "stp");
                std::string stc = PartValue(parts, "stc");
                std::string lmt = PartValue(parts, "lmt");
                // Flags that are not given get defaults. "SLO:mkt=N" ends as mkt N, stp N, stc Y
                // and lmt Y; any other code without an stc part gets N there. A missing mkt has no
                // default and stays empty.
                if (stp.empty())
                    stp = "N";
                if (stc.empty())
                    stc = RecordTextOf(entry->Code) == std::string("SLO") ? "Y" : "N";
                if (lmt.empty())
                    lmt = "Y";
                // The flags are refreshed for existing entries too, so a changed text takes
                // effect; the texts they replace are retired for readers that still hold them.
                ReplaceTextLocked(entry->MktFlag, mkt);
                ReplaceTextLocked(entry->StpFlag, stp);
                ReplaceTextLocked(entry->StcFlag, stc);
                ReplaceTextLocked(entry->LmtFlag, lmt);
                // A new entry joins the list after its code and flags are set, so readers do not
                // see it half filled, and the catch below can free it because it is not listed
                // yet.
                if (fresh)
                    Append(c->TrustTypes, entry, "TTrustTypeData");
            } catch (...) {
                if (fresh)
                    FreeTrustType(entry);
                throw;
            }
        }
        // Switches on the entries this pass met and off the rest. If the text goes from "A|B" to
        // "A", the entry for B stays with Enabled 0 and is switched on again when B returns.
        const auto apply = [&](records::TRecordList* list, auto* type) {
            using Entry = std::remove_pointer_t<decltype(type)>;
            for (std::int32_t i = 0; i < RecordListCount(list); ++i) {
                auto* entry = static_cast<Entry*>(list->Items[i]);
                const std::uint8_t on = std::find(listed.begin(), listed.end(), entry) != listed.end() ? 1 : 0;
                if (records::LoadShared(entry->Enabled) != on)
                    records::StoreShared(entry->Enabled, on);
            }
        };
        // The null pointers are never followed; they only tell the generic lambda which entry type
        // the untyped list holds.
        apply(c->OrderTypes, static_cast<TOrderTypeData*>(nullptr));
        apply(c->TrustTypes, static_cast<TTrustTypeData*>(nullptr));
    }
}

// Both marks go to 0 while the categories stay listed. Those that StoreCategory does not store
// again remain off through FinishCategoryRefresh.
void TReferenceData::ClearCategoryFlags()
{
    std::lock_guard lock(mutex_);
    for (TExchCateData* c : categories_)
        c->Enabled = c->Received = 0;
}

// Entries that StoreFieldRef does not store again stay at 0; they are still found by the searches,
// which do not look at Enabled.
void TReferenceData::ClearFieldRefFlags()
{
    std::lock_guard lock(mutex_);
    for (TFieldRefData* f : fieldRefs_)
        f->Enabled = 0;
}

std::vector<TExchCateData*> TReferenceData::Categories()
{
    std::lock_guard lock(mutex_);
    return categories_;
}

std::vector<TFieldRefData*> TReferenceData::FieldRefs()
{
    std::lock_guard lock(mutex_);
    return fieldRefs_;
}

// ---------------------------------------------------------------------------------------------
// Trade groups

TTradeItemData* TReferenceData::FindTradeItemLocked(std::int32_t group, std::int32_t item)
{
    for (std::int32_t i = 0; i < RecordListCount(tradeGroup_.Items); ++i) {
        auto* t = static_cast<TTradeItemData*>(tradeGroup_.Items->Items[i]);
        if (t->GroupId == group && t->ItemId == item)
            return t;
    }
    return nullptr;
}

TTradeItemData* TReferenceData::FindTradeItem(std::int32_t group, std::int32_t item)
{
    std::lock_guard lock(mutex_);
    return FindTradeItemLocked(group, item);
}

// Search and creation share one lock, so a pair of numbers gets a single item. A new item has
// empty texts and an empty member list, not null ones, and counts as complete from the start.
TTradeItemData* TReferenceData::FindOrCreateTradeItem(std::int32_t group, std::int32_t item)
{
    std::lock_guard lock(mutex_);
    if (TTradeItemData* t = FindTradeItemLocked(group, item))
        return t;
    auto* t = static_cast<TTradeItemData*>(SafeCalloc(1, sizeof(TTradeItemData), "TTradeItemData"));
    t->GroupId = group;
    t->ItemId = item;
    t->Complete = 1;
    try {
        t->Name = NewText("", "TTradeItemData");
        t->ClassText = NewText("", "TTradeItemData");
        t->Members = NewList("TTradeItemData");
        Append(tradeGroup_.Items, t, "TTradeItemData");
    } catch (...) {
        FreeTradeItem(t);
        throw;
    }
    return t;
}

// Naming an item also starts its membership over: the old list is retired and an empty one put in
// its place. Members must therefore be added after the name, or they are lost.
void TReferenceData::SetTradeItemName(TTradeItemData* item, const std::string& name)
{
    if (!item)
        return;
    std::lock_guard lock(mutex_);
    ReplaceTextLocked(item->Name, name);
    // The new list exists before the old one is retired, so running out of memory here leaves the
    // item with its members.
    TRecordList* members = NewList("TTradeItemData");
    RetireLocked(item->Members, FreeMemberList);
    item->Members = members;
}

// Keeps a copy of the member. False means no item, no list or no memory, and the item is then as
// it was.
bool TReferenceData::AddTradeItemMember(TTradeItemData* item, const TradeGroupMember& member)
{
    if (!item)
        return false;
    auto* m = static_cast<TradeGroupMember*>(std::malloc(sizeof(TradeGroupMember)));
    if (!m)
        return false;
    *m = member;
    std::lock_guard lock(mutex_);
    if (!item->Members || !RecordListAppend(item->Members, m)) {
        std::free(m);
        return false;
    }
    return true;
}

void TReferenceData::SetTradeItemClass(TTradeItemData* item, const std::string& classText)
{
    if (!item)
        return;
    std::lock_guard lock(mutex_);
    ReplaceTextLocked(item->ClassText, classText);
    item->Complete = 1;
}

std::vector<TTradeItemData*> TReferenceData::TradeItems()
{
    std::lock_guard lock(mutex_);
    std::vector<TTradeItemData*> items;
    for (std::int32_t i = 0; i < RecordListCount(tradeGroup_.Items); ++i)
        items.push_back(static_cast<TTradeItemData*>(tradeGroup_.Items->Items[i]));
    return items;
}

std::string TReferenceData::TradeGroupStamp()
{
    std::lock_guard lock(mutex_);
    return RecordTextOf(tradeGroup_.UpdateTime);
}

void TReferenceData::SetTradeGroupStamp(const std::string& stamp)
{
    std::lock_guard lock(mutex_);
    ReplaceTextLocked(tradeGroup_.UpdateTime, stamp);
}

// ---------------------------------------------------------------------------------------------
// Recommended brokers

void TReferenceData::SetBrokerLine(const std::string& key, const std::string& broker, const std::string& line)
{
    std::lock_guard lock(mutex_);
    const int index = brokers_.IndexOfName(key);
    if (index >= 0) {
        static_cast<TAdvStringList*>(brokers_.Objects(index))->SetLine(broker, line);
        return;
    }
    // The symbol list holds "key=" lines, so that its names are the keys; a key with "=" of
    // its own cannot be one.
    if (key.find('=') != std::string::npos) {
        Log("<Broker><Key=" + key + "><Dropped>");
        return;
    }
    auto list = std::make_unique<TAdvStringList>();
    list->SetLine(broker, line);
    // The key is stored with a trailing "=", so "ABC" becomes the line "ABC=" and IndexOfName
    // finds it by its name. Ownership passes to brokers_ only if the new list really sits at the
    // returned place; otherwise the unique_ptr deletes it.
    const int at = brokers_.AddObject(key + "=", list.get());
    if (brokers_.Objects(at) == list.get())
        list.release();
}

// Returns the live list, which later SetBrokerLine calls for the same key change. BrokerLines
// copies the lines under the lock instead.
TAdvStringList* TReferenceData::FindBrokers(const std::string& key)
{
    std::lock_guard lock(mutex_);
    const int index = brokers_.IndexOfName(key);
    return index < 0 ? nullptr : static_cast<TAdvStringList*>(brokers_.Objects(index));
}

std::vector<std::pair<std::string, std::vector<std::string>>> TReferenceData::BrokerLines()
{
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    for (int i = 0; i < brokers_.Count(); ++i) {
        std::vector<std::string> lines;
        if (const auto* list = static_cast<const TAdvStringList*>(brokers_.Objects(i)))
            for (int k = 0; k < list->Count(); ++k)
                lines.push_back(list->Strings(k));
        all.emplace_back(brokers_.Names(i), std::move(lines));
    }
    return all;
}

// ---------------------------------------------------------------------------------------------
// Branch table

BranchRecord* TReferenceData::StoreBranch(const BranchRecord& values)
{
    std::lock_guard lock(mutex_);
    const std::string broker = FieldString(values.BrokerName);
    const std::string code = FieldString(values.BranchCode);
    auto fresh = [&values] {
        auto* b = static_cast<BranchRecord*>(SafeCalloc(1, sizeof(BranchRecord), "2-10 ORDBRANCH"));
        *b = values;
        return b;
    };
    for (BranchRecord*& b : branches_)
        if (FieldString(b->BrokerName) == broker && FieldString(b->BranchCode) == code) {
            // The windows read the branches on their own threads: a row the server sends again
            // (the whole table at each log-in) is left as it is, and a changed row is a new
            // record, the old one kept for a reader still holding it.
            if (std::memcmp(b, &values, sizeof *b) != 0) {
                // Copied before the old record is retired, so a failed allocation leaves the row
                // in place. The loop variable is a reference to the list's slot, so assigning it
                // swaps the record without moving the row.
                BranchRecord* changed = fresh();
                RetireLocked(b, FreePlain);
                b = changed;
            }
            return b;
        }
    BranchRecord* b = fresh();
    try {
        branches_.push_back(b);
    } catch (...) {
        std::free(b);
        throw;
    }
    return b;
}

// The records are retired and not freed, so a list obtained earlier from Branches can still be
// read.
void TReferenceData::ClearBranches()
{
    std::lock_guard lock(mutex_);
    for (BranchRecord* b : branches_)
        RetireLocked(b, FreePlain);
    branches_.clear();
}

void TReferenceData::SortBranches()
{
    std::lock_guard lock(mutex_);
    std::stable_sort(branches_.begin(), branches_.end(),
                     [](const BranchRecord* a, const BranchRecord* b) { return a->Number < b->Number; });
}

std::vector<BranchRecord*> TReferenceData::Branches()
{
    std::lock_guard lock(mutex_);
    return branches_;
}

// ---------------------------------------------------------------------------------------------
// Imported tick-size entries

TTickBeatEntry* TReferenceData::FindImportedTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    std::lock_guard lock(importedMutex_);
    for (TTickBeatEntry* e : importedTicks_)
        if (e->Exchange == exchange && e->PriceType == priceType && static_cast<std::uint32_t>(e->StartDate) <= date &&
            date <= static_cast<std::uint32_t>(e->dtFinal))
            return e;
    return nullptr;
}

// Keeps a deep copy made by CloneTickBeat, so the caller's entry stays its own. An entry is
// skipped if a stored one of the same exchange and price type already covers its start: with 10 to
// 20 stored, one from 15 to 30 is not taken.
void TReferenceData::ImportTickBeat(const TTickBeatEntry* entry)
{
    if (!entry)
        return;
    // FindImportedTickBeat takes importedMutex_ itself, so it has to be called before the lock
    // below.
    if (FindImportedTickBeat(entry->Exchange, entry->PriceType, static_cast<std::uint32_t>(entry->StartDate)))
        return;
    TTickBeatEntry* copy = TFormat009::CloneTickBeat(entry);
    std::lock_guard lock(importedMutex_);
    try {
        importedTicks_.push_back(copy);
    } catch (...) {
        TFormat009::FreeTickBeat(copy);
        throw;
    }
}
