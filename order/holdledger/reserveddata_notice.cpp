// CReservedData: the board-exchange library, board notices and their sort orders.
#include "order/holdledger/reserveddata.h"

#include "common/bindings/libraryinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/orders/reservedata.h"
#include "common/quotes/symbol.h"
#include "common/records/boardnotice.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Both operands wrap to 0..65535 before the subtraction, so -1 ranks as 65535 and sorts last:
// comparing 3 with -1 gives 3 - 65535 = -65532. The difference of two 16-bit values cannot
// overflow an int.
int Unsigned16Difference(std::int32_t a, std::int32_t b)
{
    return static_cast<int>(static_cast<std::uint16_t>(a)) - static_cast<int>(static_cast<std::uint16_t>(b));
}

// The key starts zeroed, and the code is cut to the field size with its terminator kept. A null
// code becomes an empty one.
records::TSymbolKey MakeKey(std::uint16_t exchange, std::uint16_t subExchange, const char* code)
{
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    std::snprintf(key.sno, sizeof key.sno, "%s", code ? code : "");
    return key;
}

void Put(char* field, std::size_t size, const char* text)
{
    std::snprintf(field, size, "%s", text ? text : "");
}

// The length bound keeps the comparison inside the field even when a code fills it without a
// terminator.
int CodeCompare(const records::TQuoteSymbolRecord* a, const records::TQuoteSymbolRecord* b)
{
    return std::strncmp(a->Key.sno, b->Key.sno, sizeof a->Key.sno);
}

// Categories an "ONERESERVE" board keeps for an account type letter.
bool CategoryKept(char accountType, std::uint16_t category)
{
    // An 'S' account takes category 0 and everything from 3 up, leaving 1 and 2 to 'T', 'F' and
    // 'M'. An unlisted letter keeps category 0 alone.
    switch (accountType) {
    case 'T':
        return category == 1;
    case 'F':
        return category == 2;
    case 'M':
        return category == 1 || category == 2;
    case 'S':
        return category == 0 || category >= 3;
    default:
        return category == 0;
    }
}

} // namespace

// The -1 given for markets other than 8 turns into 0xFFFF once it is cast into a symbol key.
std::int16_t ReserveSubExchange(std::int16_t market)
{
    return market == 8 ? 3 : -1;
}

// Orders by category, then sub-exchange, then symbol text. Within one category market 8 comes
// first, because its 3 is below the 65535 that -1 wraps to. The casts only satisfy the wrapper's
// constructor, which takes a non-const pointer.
int CompareReserves(const records::ReserveRecord* a, const records::ReserveRecord* b)
{
    TReserveData ra(const_cast<records::ReserveRecord*>(a));
    TReserveData rb(const_cast<records::ReserveRecord*>(b));
    if (ra.GetCategory() != rb.GetCategory())
        return Unsigned16Difference(ra.GetCategory(), rb.GetCategory());
    const std::int16_t sa = ReserveSubExchange(ra.GetMarket());
    const std::int16_t sb = ReserveSubExchange(rb.GetMarket());
    if (sa != sb)
        return Unsigned16Difference(sa, sb);
    return std::strcmp(ra.GetSymbol().c_str(), rb.GetSymbol().c_str());
}

// Orders by exchange, sub-exchange, relation position (exchange 2 only) and finally code. Callers
// must pass the same relations for a whole sort, or the order would not be consistent.
int CompareBoardSymbols(const records::TQuoteSymbolRecord* a, const records::TQuoteSymbolRecord* b,
                        const std::vector<void*>& relations)
{
    if (a->Key.exc != b->Key.exc)
        return Unsigned16Difference(a->Key.exc, b->Key.exc);
    // Exchange 1 skips this step, so its sub-exchanges are mixed and ordered by code alone.
    if (a->Key.exc != 1 && a->Key.sexc != b->Key.sexc)
        return Unsigned16Difference(a->Key.sexc, b->Key.sexc);
    // Exchange 2 follows the order of the relation list. A symbol whose relation is null or not
    // listed gets -1 and goes ahead of the rest: with relations {A, B} the result is unlisted
    // symbols, then A's, then B's.
    if (a->Key.exc == 2) {
        auto position = [&](const records::TQuoteSymbolRecord* record) -> long {
            void* data = TSymbol(const_cast<records::TQuoteSymbolRecord*>(record)).GetRelationData();
            const auto at = data ? std::find(relations.begin(), relations.end(), data) : relations.end();
            return at == relations.end() ? -1 : static_cast<long>(at - relations.begin());
        };
        const long pa = position(a);
        const long pb = position(b);
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    return CodeCompare(a, b);
}

// Each failure shows a box and returns before notifyEntry_ is assigned. SendBoardNotice tests that
// pointer, so a failed bind does not stop boards from being filled.
void CReservedData::BindTileBank()
{
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    const std::string path =
        JoinLibraryPath(IncludeTrailingPathDelimiter(root ? root : "") + "CommonLib", "TileBank.dll");
    // An absent root is reported like an absent file; the path built from an empty root is then
    // never looked up.
    if (!root || !*root || !LibraryFileExists(path)) {
        MessageBox(0, "TileBank.dll no exists!!", "ERROR", MB_OK | MB_TOPMOST);
        return;
    }
    tileBank_ = deskapi::LoadVNTRLibrary ? deskapi::LoadVNTRLibrary(path.c_str()) : 0;
    if (!tileBank_) {
        MessageBox(0, "Can Not Open TileBank.dll", "ERROR", MB_OK | MB_TOPMOST);
        return;
    }
    notifyEntry_ = reinterpret_cast<TNotifyEntry>(::GetProcAddress(tileBank_, "CustomBoardNotify"));
}

void CReservedData::SortBoardSymbols(TList& list) const
{
    if (list.Count() < 2)
        return;
    // The relations are collected once per sort, so the comparator sees one fixed order
    // throughout. If the entry point is unbound the vector stays empty, all exchange 2 symbols tie
    // at -1, and their codes decide.
    std::vector<void*> relations;
    if (pricelink::GetSymbolRelation)
        pricelink::GetSymbolRelation(
            [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); }, &relations);
    std::vector<records::TQuoteSymbolRecord*> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(static_cast<records::TQuoteSymbolRecord*>(list.Items(i)));
    std::sort(items.begin(), items.end(), [&](auto* a, auto* b) { return CompareBoardSymbols(a, b, relations) < 0; });
    // The list is refilled with the same pointers in their new order; the records themselves are
    // not copied.
    list.Clear();
    for (auto* item : items)
        list.Add(item);
}

// Returns false only for a null kindName, which suppresses the notice. An empty reserve list still
// returns true, so the receiver is told about the empty board.
bool CReservedData::FillReserveNotice(TBoardNotice& notice, const TReserveList& reserves, const char* kindName,
                                      TList& out)
{
    if (!kindName)
        return false;
    // Filtering by account type needs both a current pair and the exact name "ONERESERVE";
    // otherwise all categories pass.
    const bool filter = currentPair_ && std::strcmp(kindName, "ONERESERVE") == 0;
    const char accountType = filter ? TAcctPair(currentPair_).GetAccountType() : 0;
    Put(notice.KindName, sizeof notice.KindName, kindName);
    if (reserves.empty()) {
        Put(notice.ListSection, sizeof notice.ListSection, "NULL");
        return true;
    }
    Put(notice.ListSection, sizeof notice.ListSection, "RESLIST_1");
    Put(notice.SectionName, sizeof notice.SectionName, "RESERVE_1");
    for (records::ReserveRecord* record : reserves) {
        TReserveData reserve(record);
        const auto category = static_cast<std::uint16_t>(reserve.GetCategory());
        if (filter && !CategoryKept(accountType, category))
            continue;
        const auto subExchange = static_cast<std::uint16_t>(ReserveSubExchange(reserve.GetMarket()));
        const std::string code = reserve.GetSymbol().c_str();
        // Quote codes of category 16 carry a leading "2" that order codes lack, so code "ABC" is
        // looked up as "2ABC" among quotes and as "ABC" among order symbols.
        const records::TSymbolKey quoteKey =
            MakeKey(category, subExchange, (category == 16 ? "2" + code : code).c_str());
        const records::TSymbolKey orderKey = MakeKey(category, subExchange, code.c_str());
        records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&quoteKey) : nullptr;
        // A symbol must be known to both sides to reach the board. An unbound entry point counts
        // as not found.
        if (!quote || !brokerlink::FindOrderSymbol || !brokerlink::FindOrderSymbol(&orderKey))
            continue;
        // Several reserves can resolve to the same quote record, which is listed once.
        if (out.IndexOf(quote) < 0)
            out.Add(quote);
    }
    SortBoardSymbols(out);
    return true;
}

bool CReservedData::FillKnownSymbolNotice(TBoardNotice& notice, const TQuoteList& symbols, const char* kindName,
                                          TList& out)
{
    if (!kindName)
        return false;
    for (records::TQuoteSymbolRecord* record : symbols) {
        if (!record)
            continue;
        // The reverse of the prefixing in FillReserveNotice: for exchange 16 the first character
        // is dropped, "2ABC" becoming "ABC". The test for an empty code keeps the pointer from
        // stepping past the terminator.
        const char* code = record->Key.sno;
        if (record->Key.exc == 16 && *code)
            ++code;
        const records::TSymbolKey key = MakeKey(record->Key.exc, 0xFFFF, code);
        if (brokerlink::FindOrderSymbol && brokerlink::FindOrderSymbol(&key) && out.IndexOf(record) < 0)
            out.Add(record);
    }
    SortBoardSymbols(out);
    Put(notice.SectionName, sizeof notice.SectionName, "RESERVE_1");
    Put(notice.KindName, sizeof notice.KindName, kindName);
    return true;
}

// The kind decides what list is cast to: a TReserveList for 1, a TQuoteList for 2 and 4. Nothing
// checks the match, so the caller must pair them correctly. Kind 5 never reads the list but still
// needs a non-null pointer.
void CReservedData::SendBoardNotice(const void* list, std::uint8_t kind, const char* kindName)
{
    if (!list)
        return;
    TBoardNotice notice{};
    Put(notice.SourceTag, sizeof notice.SourceTag, "Ass");
    notice.BoardNo = 1;
    notice.Flag = 1;
    // The notice points at this local list, so its contents are valid only until the notify call
    // returns.
    TList out;
    notice.List = &out;
    bool filled = false;
    switch (kind) {
    case 1:
        filled = FillReserveNotice(notice, *static_cast<const TReserveList*>(list), kindName, out);
        break;
    case 2: {
        if (!kindName)
            break;
        TQuoteList written;
        std::string section;
        std::string listSection;
        filled = WriteBoardFile(*static_cast<const TQuoteList*>(list), kindName, 1, written, section, listSection);
        if (filled) {
            Put(notice.SectionName, sizeof notice.SectionName, section.c_str());
            Put(notice.KindName, sizeof notice.KindName, kindName);
            Put(notice.ListSection, sizeof notice.ListSection, listSection.c_str());
            for (auto* record : written)
                out.Add(record);
            SortBoardSymbols(out);
        }
        break;
    }
    case 4:
        filled = FillKnownSymbolNotice(notice, *static_cast<const TQuoteList*>(list), kindName, out);
        break;
    case 5:
        filled = true;
        break;
    default:
        return;
    }
    if (filled && notifyEntry_)
        notifyEntry_(&notice);
}
