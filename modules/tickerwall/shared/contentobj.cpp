/*
 * Lists a board kind's categories, sub-items and symbols from the contents records of the quote
 * link, and turns the link's update messages into owner notices. Listing the categories fetches
 * the records into FAllContents; a category index then selects sub-items from them, and a sub-item
 * index selects the record whose symbols are listed. The calls therefore have to come in that
 * order, except for ListFirstSymbols, which fetches for itself. FMatch is a scratch wrapper moved
 * from record to record, FList stays on the listed record, and FAttached is the record held open
 * for the notice window.
 */
#include "modules/tickerwall/shared/contentobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/records/boardrecords.h"

#include <array>
#include <string_view>

namespace {

// The search by code takes the first match, so NAT_FUT yields 1 and 15; its second row is reached
// by giving the numbers to the other constructor or to SetRow.
constexpr std::array<TContentCodeRow, 22> kContentCodes{{
    {"NAT_FUT", 1, 15},       {"NAT_FUT", 19, 38},      {"SSEL", 2, -1},          {"GESK", 3, 17},
    {"TWFX-FUTS", 4, 18},     {"TWFX-FUTDS", 10, 28},   {"TWTGRP", 5, 20},        {"TaiFuture", 6, 20},
    {"TaiFutureTS", 7, 20},   {"TWSOPT_BYSTK", 8, 29},  {"TWSOPT_BYAPLY", 9, 30}, {"TWOTC4", 11, 31},
    {"QRX_OPT_Q", 12, 33},    {"QRX_FUT_Q", 14, 34},    {"MURZO_GRP", 15, 4},     {"JN640_SEL", 16, 32},
    {"EUR_TXO", 17, 36},      {"ZLMOX_TWFX", 18, 37},   {"TWFX_QG_QFUT", 20, 42}, {"TWFX_QG_SFUT", 21, 43},
    {"TWFX_QG_QOPT", 22, 44}, {"TWFX_QG_SOPT", 23, 45},
}};

// The codes a contents type's categories carry; the object's own code where the table says so.
std::vector<std::string> CategoryCodes(std::int32_t type, const std::string& own)
{
    // The codes in the records can differ from the object's own: an object made with GESK has type
    // 3 and looks for TWGESK. Type 5 accepts either of two codes.
    switch (type) {
    case 1:
    case 19:
        return {"NAT_FUT"};
    case 3:
        return {"TWGESK"};
    case 5:
        return {"TWTGRP", "TWOGRP"};
    case 6:
        return {"TAIFEX_FUT"};
    case 7:
        return {"TAIFEX_FUT_TS"};
    case 8:
        return {"TWSOPT_BYSTK"};
    case 9:
        return {"TWSOPT_BYAPLY"};
    case 18:
        return {"ZLMOX_TWFX"};
    default:
        return {own};
    }
}

// None rejects the record and All accepts it without reading its codes; with Codes one of the
// returned codes has to be found.
enum class FilterAnswer { None, All, Codes };

// The codes vector is written just for the answer Codes; for the other answers it stays as the
// caller passed it.
FilterAnswer FilterCodes(std::int32_t type, const std::string& own, std::vector<std::string>& codes)
{
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 10:
    case 12:
    case 14:
    case 17:
    case 19:
        return FilterAnswer::All;
    case 3:
        codes = {"TWGESK"};
        return FilterAnswer::Codes;
    case 5:
        codes = {"TWTGRP", "TWOGRP"};
        return FilterAnswer::Codes;
    case 6:
        codes = {"TAIFEX_FUT"};
        return FilterAnswer::Codes;
    case 7:
        codes = {"TAIFEX_FUT_TS"};
        return FilterAnswer::Codes;
    case 8:
        codes = {"TWSOPT_BYSTK"};
        return FilterAnswer::Codes;
    case 9:
        codes = {"TWSOPT_BYAPLY"};
        return FilterAnswer::Codes;
    case 11:
        codes = {"TWOTC4"};
        return FilterAnswer::Codes;
    case 15:
    case 16:
    case 20:
    case 21:
    case 22:
    case 23:
        codes = {own};
        return FilterAnswer::Codes;
    default: // 0, 13, 18 and every type outside the table
        return FilterAnswer::None;
    }
}

records::TBoardContentsEntry* Entry(records::TBoardContents* record)
{
    // Changes the pointer's type for the link's functions; the address stays the same.
    return reinterpret_cast<records::TBoardContentsEntry*>(record);
}

void CollectContents(void* item, void* data)
{
    // data has to be the vector that FetchContents passes along.
    static_cast<std::vector<records::TBoardContents*>*>(data)->push_back(static_cast<records::TBoardContents*>(item));
}

} // namespace

TContentCodeRow FindContentCode(const std::string& code)
{
    for (const TContentCodeRow& row : kContentCodes)
        if (code == row.Code)
            return row;
    // An unknown code gives -1 for both numbers, a type for which FilterCodes answers None.
    return {"", -1, -1};
}

void FreeDefineItems(TDefineItems& items)
{
    // Destroys the items from the last to the first. Pointers to them that the listing callbacks
    // received are invalid afterwards.
    while (!items.empty())
        items.pop_back();
}

TContentObj::TContentObj(void* owner, const std::string& code, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback),
      FMatch(std::make_unique<TBoardContents>()),
      FList(std::make_unique<TBoardContents>()),
      FCode(code)
{
    const TContentCodeRow row = FindContentCode(code);
    FContentsType = row.ContentsType;
    FBoardKind = row.BoardKind;
}

TContentObj::TContentObj(void* owner, const std::string& code, TContentNoticeCallback callback,
                         std::int32_t contentsType, std::int32_t boardKind)
    : TContentObj(owner, code, callback)
{
    // The delegated constructor has already filled both numbers from the table; the caller's
    // values replace them.
    SetRow(contentsType, boardKind);
}

TContentObj::~TContentObj()
{
    // The base destructor runs after this body, so the notice window is still there to be named
    // when the record is closed.
    if (FAttached && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FNoticeWindow, Entry(FAttached));
    FreeDefineItems(FCategories);
    FreeDefineItems(FSubItems);
}

void TContentObj::SetRow(std::int32_t contentsType, std::int32_t boardKind)
{
    FContentsType = contentsType;
    FBoardKind = boardKind;
}

void TContentObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        OnQuoteNotice(message);
        // A quote notice ends here; Result keeps the value it came with.
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TContentObj::OnQuoteNotice(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    if (format == 9 && subtype == 1) {
        // Just the low byte of the parameter counts: 0x0102 passes, 0x0201 does not.
        if ((message.WParam & 0xFF) == 2)
            Notify(FBoardKind, boardnotice::ContentsChanged);
    } else if (format == 9 && subtype == 14) {
        // Categories are announced before contents, so an owner that lists inside the callback has
        // its new categories before it asks for symbols.
        Notify(FBoardKind, boardnotice::CategoriesChanged);
        // Set before the contents notice, since the owner may call ListSymbols from within it.
        // Without the flag, ListSymbolsOf would keep its wrapper as it is when the record pointer
        // has not changed.
        FReloadPending = true;
        Notify(FBoardKind, boardnotice::ContentsChanged);
    } else if (format == 12 && subtype == 14) {
        FReloadPending = true;
        Notify(FBoardKind, boardnotice::ContentsChanged);
    } else if (format == 10 || (format == 18 && subtype == 1) || (format == 19 && subtype == 13)) {
        // These notices ask for a new listing but leave the flag alone, so an unchanged record is
        // walked through the existing wrapper.
        Notify(FBoardKind, boardnotice::ContentsChanged);
    }
}

bool TContentObj::MatchesCategory(records::TBoardContents* record)
{
    FMatch->Attach(record);
    const std::string specSet = FMatch->Index().GetSpecSet().bytes;
    // The bar has to follow the code directly, which tells a code from a longer one starting
    // alike: TAIFEX_FUT is not found in "TAIFEX_FUT_TS|".
    for (const std::string& code : CategoryCodes(FContentsType, FCode))
        if (!code.empty() && specSet.find(code + "|") != std::string::npos)
            return true;
    return false;
}

bool TContentObj::PassesFilter(records::TBoardContents* record)
{
    FMatch->Attach(record);
    std::vector<std::string> codes;
    switch (FilterCodes(FContentsType, FCode, codes)) {
    case FilterAnswer::None:
        return false;
    case FilterAnswer::All:
        return true;
    case FilterAnswer::Codes:
        break;
    }
    const std::string specSet = FMatch->Index().GetSpecSet().bytes;
    // The bare code is enough here, without the bar that MatchesCategory asks for, so a code at
    // the very end of the text counts too.
    for (const std::string& code : codes)
        if (!code.empty() && specSet.find(code) != std::string::npos)
            return true;
    return false;
}

bool TContentObj::FetchContents()
{
    // Cleared first, so a failed fetch leaves no pointers from an earlier one. The list holds the
    // link's own record pointers, not copies.
    FAllContents.clear();
    if (!pricelink::GetBoardContents)
        return false;
    return pricelink::GetBoardContents(CollectContents, &FAllContents) != 0;
}

bool TContentObj::ListCategoryItems(TBoardDefineProc defineCallback, TBoardPairProc pairCallback, void* list)
{
    // The old categories go before the fetch, so after a failure the category list is empty.
    FreeDefineItems(FCategories);
    if (!FetchContents())
        return false;
    // Candidates are read through the match wrapper; the list wrapper keeps the listed record.
    for (records::TBoardContents* record : FAllContents) {
        FMatch->Attach(record);
        // A fourth key of -1 marks a category record; MatchesCategory runs last because it
        // searches the record's code text. It attaches FMatch to the same record, so the name read
        // below is still the right one.
        if (!record || FMatch->Index().GetEnabled() == 0 || FMatch->Index().GetKey4() != -1 || !MatchesCategory(record))
            continue;
        auto item = std::make_unique<TDefineItem>();
        // The number equals the position in FCategories, starting at 0, and so serves as the
        // category index for the sub-item listing.
        item->Define.Number = static_cast<std::int32_t>(FCategories.size());
        item->Define.Name = FMatch->Index().GetName().bytes;
        item->Record = record;
        TDefineItem* stored = item.get();
        if (defineCallback)
            defineCallback(&stored->Define, list);
        // Moving the owner into the vector does not move the item itself, so the address handed
        // out before and after this line stays valid until the list is freed.
        FCategories.push_back(std::move(item));
        if (pairCallback)
            pairCallback(stored, list);
    }
    return true;
}

bool TContentObj::ListCategories(TBoardDefineProc callback, void* list)
{
    return ListCategoryItems(callback, nullptr, list);
}

bool TContentObj::ListCategoryPairs(TBoardPairProc callback, void* list)
{
    return ListCategoryItems(nullptr, callback, list);
}

bool TContentObj::ListSubItemEntries(TBoardDefineProc defineCallback, TBoardPairProc pairCallback,
                                     std::int32_t categoryIndex, bool filtered, void* list)
{
    // A negative index means the first category. If there are none, 0 fails the next test and the
    // call returns false.
    if (categoryIndex < 0)
        categoryIndex = 0;
    if (categoryIndex >= GetCategoryCount())
        return false;
    records::TBoardContents* category = FCategories[static_cast<std::size_t>(categoryIndex)]->Record;
    if (!category)
        return false;
    FMatch->Attach(category);
    // Copied out now, because the loop below attaches FMatch to other records.
    const std::int32_t key1 = FMatch->Index().GetKey1();
    const std::int32_t key2 = FMatch->Index().GetKey2();
    const std::int32_t key3 = FMatch->Index().GetKey3();
    // Freed after the checks above, so a call with an unusable index leaves the earlier sub-items
    // intact.
    FreeDefineItems(FSubItems);
    for (records::TBoardContents* record : FAllContents) {
        // The category carries the same three keys as its sub-items and would otherwise list
        // itself.
        if (!record || record == category)
            continue;
        FMatch->Attach(record);
        const TBoardIndex& index = FMatch->Index();
        // The fourth key is not compared: a category with keys 5, 1, 3, -1 takes in an enabled
        // record with 5, 1, 3, 7.
        if (index.GetEnabled() == 0 || index.GetKey1() != key1 || index.GetKey2() != key2 || index.GetKey3() != key3)
            continue;
        const std::string name = index.GetName().bytes;
        // Unfiltered listings take every enabled record with matching keys, whatever its codes.
        if (filtered && !PassesFilter(record))
            continue;
        auto item = std::make_unique<TDefineItem>();
        item->Define.Number = static_cast<std::int32_t>(FSubItems.size());
        item->Define.Name = name;
        item->Record = record;
        TDefineItem* stored = item.get();
        if (defineCallback)
            defineCallback(&stored->Define, list);
        FSubItems.push_back(std::move(item));
        if (pairCallback)
            pairCallback(stored, list);
    }
    // An empty result counts as failure here, whereas the category listing returns true even when
    // it found nothing.
    return !FSubItems.empty();
}

bool TContentObj::ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, bool filtered, void* list)
{
    return ListSubItemEntries(callback, nullptr, categoryIndex, filtered, list);
}

bool TContentObj::ListSubItemPairs(TBoardPairProc callback, std::int32_t categoryIndex, bool filtered, void* list)
{
    return ListSubItemEntries(nullptr, callback, categoryIndex, filtered, list);
}

bool TContentObj::ListSymbolsOf(TBoardSymbolProc callback, records::TBoardContents* contents, void* list)
{
    if (!contents)
        return false;
    // The same record is attached again just when a notice has set the flag. In that case the
    // wrapper is refreshed, while AttachContents sees no change of record and sends no request.
    if (FList->Record() != contents || FReloadPending) {
        FList->Attach(contents);
        AttachContents(contents, false);
    }
    // Cleared before the walk, so a flag set from within a callback survives until the next call.
    FReloadPending = false;
    FList->ForEachItem(callback, list);
    return true;
}

bool TContentObj::ListSymbols(TBoardSymbolProc callback, std::int32_t subItemIndex, void* list)
{
    if (subItemIndex < 0)
        subItemIndex = 0;
    // The index refers to the latest sub-item listing; before any listing the list is empty and
    // the call returns false.
    if (subItemIndex >= static_cast<std::int32_t>(FSubItems.size()))
        return false;
    return ListSymbolsOf(callback, FSubItems[static_cast<std::size_t>(subItemIndex)]->Record, list);
}

bool TContentObj::ListFirstSymbols(TBoardSymbolProc callback, void* list)
{
    FreeDefineItems(FCategories);
    if (!FetchContents())
        return false;
    for (records::TBoardContents* record : FAllContents) {
        if (!record)
            continue;
        FMatch->Attach(record);
        // The fourth key is not looked at, so the first enabled record with a matching code is
        // taken, whether it is a category or not.
        if (FMatch->Index().GetEnabled() == 0 || !MatchesCategory(record))
            continue;
        FList->Attach(record);
        AttachContents(record, false);
        FReloadPending = false;
        FList->ForEachItem(callback, list);
        return true;
    }
    // Reached when no record qualifies; the record attached earlier then stays open.
    return false;
}

// Holds at most one record open for the notice window: on a change the old one is closed before
// the new one is opened. A request goes out with 1 when forced and with 0 after a change; an
// unforced call for the record already attached sends nothing.
void TContentObj::AttachContents(records::TBoardContents* record, bool force)
{
    bool changed = false;
    if (record != FAttached) {
        if (pricelink::CloseBoardContents)
            pricelink::CloseBoardContents(FNoticeWindow, Entry(FAttached));
        // Remembered because the destructor and the next change have to close exactly this record.
        FAttached = record;
        if (pricelink::OpenBoardContents)
            pricelink::OpenBoardContents(FNoticeWindow, Entry(record));
        changed = true;
    }
    if (!FAttached || !pricelink::RequestBoardContents)
        return;
    if (force)
        pricelink::RequestBoardContents(Entry(FAttached), 1);
    else if (changed)
        pricelink::RequestBoardContents(Entry(FAttached), 0);
}

void TContentObj::ReloadContents()
{
    // Sends the same request as a forced attach, without closing or reopening the record. Nothing
    // happens before a record is attached.
    if (FAttached && pricelink::RequestBoardContents)
        pricelink::RequestBoardContents(Entry(FAttached), 1);
}

void TContentObj::RequestContents()
{
    // Repeats the request that a change of record sends, for the record already open.
    if (FAttached && pricelink::RequestBoardContents)
        pricelink::RequestBoardContents(Entry(FAttached), 0);
}
