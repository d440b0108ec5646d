/*
 * Turns a futures or options board's contents into a two-level table of categories and boards, and
 * into a list of contract months with the symbols behind them. BuildBoardTable owns the items
 * through FCategoryTable and keeps raw pointers to them in FLinks, which FindPairedContent
 * searches, so the table must be built before a pair can be found. ListContractMonths leaves its
 * symbols in FSymbols and ListSymbolsOfMonth filters that list, so the latter answers for the
 * board listed last. A quote notice only marks the table as stale; the rebuild waits for the next
 * BuildBoardTable.
 */
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/boardtableitem.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFieldName = 0;
constexpr int kFieldLastDate = 28;
constexpr int kFieldSettleMonth = 333;
// Shorter Target and relation category texts name no underlying.
constexpr std::size_t kMinTargetText = 11;

// Gives at least one part, even for empty text, so front() on the result is valid. A trailing
// separator yields an empty last part: "2:2:" splits into "2", "2" and "".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Text that is no integer becomes 0xFFFF, which keeps it apart from a real number 0.
std::uint16_t KeyNumber(const std::string& text)
{
    int value = 0;
    return TryStrToInt(text, value) ? static_cast<std::uint16_t>(value) : 0xFFFF;
}

void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

void CollectPair(TDefineItem* item, void* list)
{
    static_cast<std::vector<TDefineItem*>*>(list)->push_back(item);
}

} // namespace

TFuture2018::TFuture2018(void* owner, TContentNoticeCallback callback)
    : TFuture2018(owner, callback, "TWFX_QG_QFUT", 20, 42, true, true, false)
{
}

TFuture2018::TFuture2018(void* owner, TContentNoticeCallback callback, const char* code, std::int32_t contentsType,
                         std::int32_t boardKind, bool withUnderlying, bool withAllMonths, bool withItemUnderlying)
    : TContentObj(owner, code, callback),
      FSelectorEntries(std::make_unique<TStringList>()),
      FWithUnderlying(withUnderlying),
      FWithAllMonths(withAllMonths),
      FWithItemUnderlying(withItemUnderlying)
{
    SetRow(contentsType, boardKind);
}

TFuture2018::~TFuture2018()
{
    // The links point into the table's items, so they go before the items they name.
    FLinks.clear();
    FreeCategoryTable();
}

void TFuture2018::WndProc(TBoardMessage& message)
{
    // Only the flag is set here, so several such notices before the next build cost one rebuild.
    // The message still goes on to the base class.
    if (message.Msg == WM_QUOTEUPDATE && QuoteNoticeFormat(message.LParam) == 9 &&
        QuoteNoticeSubtype(message.LParam) == 14)
        FIndexChanged = true;
    TContentObj::WndProc(message);
}

records::TQuoteSymbolRecord* TFuture2018::FindUnderlying(records::TBoardContents* contents)
{
    if (!contents)
        return nullptr;
    TBoardContents board(contents);
    std::string text = board.Index().GetTarget().bytes;
    if (text.size() < kMinTargetText) {
        text = board.Index().GetRelCate().bytes;
        if (text.size() < kMinTargetText)
            return nullptr;
    }
    // In "2:2:ABCDEFG;1:1:X" only "2:2:ABCDEFG" counts: exc 2, sexc 2 and sno "ABCDEFG". The
    // length test above measures the whole text, not this first entry.
    const std::vector<std::string> parts = Split(Split(text, ';').front(), ':');
    if (parts.size() < 3)
        return nullptr;
    // A code longer than the key holds would, cut, name another symbol.
    if (parts[2].size() >= sizeof(records::TSymbolKey::sno))
        return nullptr;
    // The zeroed key supplies the terminator that memcpy does not copy; the length test above
    // leaves room for at least one zero byte.
    records::TSymbolKey key{};
    key.exc = KeyNumber(parts[0]);
    key.sexc = KeyNumber(parts[1]);
    std::memcpy(key.sno, parts[2].data(), parts[2].size());
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

records::TBoardContents* TFuture2018::FindPairedContent(records::TBoardContents* contents,
                                                        TBoardTableItem** categoryItem, TBoardTableItem** subItem)
{
    if (!contents)
        return nullptr;
    TBoardContents given(contents);
    const int key1 = given.Index().GetKey1();
    // First keys 2 and 12 are each other's partner; a board with another first key has no pair.
    const int paired = key1 == 2 ? 12 : (key1 == 12 ? 2 : -1);
    if (paired < 0)
        return nullptr;
    TBoardContents candidate;
    // Searches the links from the last build. The out items are written only on a match and belong
    // to the table, so they end with its next rebuild.
    for (const TBoardItemPair& link : FLinks) {
        auto* record = link.SubItem ? static_cast<records::TBoardContents*>(link.SubItem->Record) : nullptr;
        if (!record)
            continue;
        candidate.Attach(record);
        if (candidate.Index().GetKey1() == paired && candidate.Index().GetKey2() == given.Index().GetKey2() &&
            candidate.Index().GetKey4() == given.Index().GetKey4()) {
            if (categoryItem)
                *categoryItem = link.Category;
            if (subItem)
                *subItem = link.SubItem;
            return record;
        }
    }
    return nullptr;
}

void TFuture2018::ListContractMonths(records::TBoardContents* contents, TStrings* strings)
{
    if (strings)
        strings->Clear();
    FSymbols.clear();
    if (contents)
        ListSymbolsOf(CollectSymbol, contents, &FSymbols);
    // The underlying goes in front of the contracts and then passes through the same month loop,
    // where it yields an entry only if it has a last date.
    if (FWithUnderlying)
        if (records::TQuoteSymbolRecord* underlying = FindUnderlying(contents))
            FSymbols.insert(FSymbols.begin(), underlying);
    std::vector<std::pair<std::string, int>> entries;
    if (FWithAllMonths)
        entries.emplace_back("全部月份", 0);
    TOptSym option;
    for (records::TQuoteSymbolRecord* symbol : FSymbols) {
        option.Attach(symbol);
        if (option.GetListingState() != 0)
            continue;
        std::string month = option.GetText(kFieldSettleMonth).bytes;
        // "202506-W1" is cut to "202506" here and becomes "2025/06" below.
        if (month.size() > 5) {
            const std::size_t dash = month.find('-');
            if (dash != std::string::npos)
                month.resize(dash);
        }
        const double lastDate = option.GetValue(kFieldLastDate);
        // A symbol without a last date gets no month entry but stays in FSymbols for
        // ListSymbolsOfMonth.
        if (std::isnan(lastDate) || lastDate == 0)
            continue;
        if (month.size() >= 4)
            month = month.substr(0, 4) + "/" + month.substr(4);
        const int days = static_cast<int>(option.GetRemainDays());
        char text[96];
        std::snprintf(text, sizeof text, "%s (%d天)", month.c_str(), days);
        // Symbols with the same month and days share one entry; the same month with other days
        // gets a second one.
        if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == text; }))
            entries.emplace_back(text, days);
    }
    // Stable, so the all-months entry with its 0 days stays ahead of a month that also has 0 days
    // left.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // With null strings the call has still refilled FSymbols.
    if (!strings)
        return;
    // The object slot carries the day count itself, not a pointer to memory: it must not be
    // dereferenced or freed.
    for (const auto& [text, days] : entries)
        strings->AddObject(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(days)));
}

void TFuture2018::ListSymbolsOfMonth(int days, std::vector<records::TQuoteSymbolRecord*>* list)
{
    if (!list)
        return;
    list->clear();
    TOptSym option;
    for (records::TQuoteSymbolRecord* symbol : FSymbols) {
        option.Attach(symbol);
        if (option.GetListingState() != 0)
            continue;
        // The fraction is dropped as in ListContractMonths, so 12.7 days left matches the entry
        // for 12. A symbol with no days value, or none left, passes for any month, which keeps
        // such an underlying in the list.
        const double own = option.GetRemainDays();
        if (days <= 0 || std::isnan(own) || own <= 0 || static_cast<int>(own) == days)
            list->push_back(symbol);
    }
}

// FLinks still points to the freed items afterwards, so a caller must clear it before it is read
// again; BuildBoardTable does so right after this call.
void TFuture2018::FreeCategoryTable()
{
    FCategoryTable.clear();
}

void TFuture2018::BuildBoardTable()
{
    // A table that came out empty is built again on the next call, since only a filled one counts
    // as done.
    if (FIndexChanged) {
        FIndexChanged = false;
        FreeCategoryTable();
    } else if (!FCategoryTable.empty()) {
        return;
    }
    FLinks.clear();
    std::vector<TDefineItem*> categories;
    ListCategoryPairs(CollectPair, &categories);
    TSymbol reader;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        std::vector<TDefineItem*> items;
        // The position in categories is the category number passed on, so that list must keep the
        // order it was delivered in.
        ListSubItemPairs(CollectPair, static_cast<std::int32_t>(c), false, &items);
        auto category = std::make_unique<TBoardTableItem>();
        category->Record = categories[c]->Record;
        category->Caption = ShownText(records::CodePageText(categories[c]->Define.Name));
        for (TDefineItem* item : items) {
            auto child = std::make_unique<TBoardTableItem>();
            child->Record = item->Record;
            child->Caption = ShownText(records::CodePageText(item->Define.Name));
            if (FWithItemUnderlying) {
                if (records::TQuoteSymbolRecord* underlying = FindUnderlying(item->Record)) {
                    reader.Attach(underlying);
                    child->Key = underlying->Key;
                    child->Name = ShownText(reader.GetText(kFieldName));
                }
            }
            // The raw pointers are taken before the moves below, which empty the unique_ptrs. The
            // moves hand over ownership and leave the items at their addresses, so the links stay
            // valid.
            FLinks.push_back({category.get(), child.get()});
            category->AddChild(std::move(child));
        }
        FCategoryTable.push_back(std::move(category));
    }
}
