/*
 * Supplies the symbols of the futures and the futures-spread board from the contents record that a
 * content code selects. TCodeContents finds the record, keeps it open for the notice window and
 * closes it again; both boards route quote messages through its TakeQuoteNotice and tell their
 * owner when it answers true. When no record is loaded, a listing triggers a new search; the
 * futures board then fills the gap from the code finder's symbols, while the spread board lists
 * nothing that time. The category tables are read once, in the constructors.
 */
#include "modules/tickerwall/shared/futureobj.h"

#include "modules/tickerwall/shared/boardsort.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"

#include <algorithm>

namespace {

constexpr int kSetMonthField = 333;

records::TBoardContentsEntry* Entry(records::TBoardContents* record)
{
    return reinterpret_cast<records::TBoardContentsEntry*>(record);
}

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

std::vector<TCategoryDefine> ReadCategories(const std::string& file, const char* section)
{
    TList list;
    LoadCategoryDefines(&list, file, section, TFutureObj::kMaxCategories);
    std::vector<TCategoryDefine> categories;
    // The list holds plain pointers, so each define is copied and then deleted here; the returned
    // vector owns its copies.
    for (int i = 0; i < list.Count(); ++i) {
        auto* define = static_cast<TCategoryDefine*>(list.Items(i));
        categories.push_back(*define);
        delete define;
    }
    return categories;
}

// The settings file when it exists, else the board's shipped QuoteSet.ini.
std::string CategoryFile(const std::string& root)
{
    const std::string settings = root + "System/FutureSetFile.ini";
    return FileExists(settings) ? settings : root + "ChildForms/TickerWall/QuoteSet.ini";
}

enum class FuturesAction { None, Notify, RequestFull };

FuturesAction FuturesNotice(const TBoardMessage& message, bool loaded)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    // The market is the low byte of WParam: 0x0110 gives 16.
    const int market = static_cast<int>(message.WParam & 0xFF);
    if (format == 9 && subtype == 1)
        return market == 11 || market == 16 || market == 2 ? FuturesAction::Notify : FuturesAction::None;
    // Without a loaded record there is nothing to ask for, so the notice is dropped.
    if (format == 9 && subtype == 16)
        return loaded && market == 2 ? FuturesAction::RequestFull : FuturesAction::None;
    if (format == 10 || (format == 12 && subtype == 14) || (format == 18 && subtype == 1) ||
        (format == 19 && subtype == 13))
        return FuturesAction::Notify;
    return FuturesAction::None;
}

} // namespace

// ---- TCodeContents ----

TCodeContents::TCodeContents(HWND window) : FWindow(window), FReader(std::make_unique<TBoardContents>()) { }

TCodeContents::~TCodeContents()
{
    // As a member of the board this object is destroyed before the board's base class, so the
    // record is closed while that base still exists.
    if (Loaded() && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FWindow, Entry(Loaded()));
}

records::TBoardContents* TCodeContents::Loaded() const
{
    return static_cast<records::TBoardContents*>(FReader->Record());
}

void TCodeContents::Load(const std::string& code)
{
    // The bar ends the code, so "JN640_TWFX|" does not match a set that holds only
    // "JN640_TWFX_TS|".
    const std::string key = code + "|";
    std::vector<void*> all;
    if (pricelink::GetBoardContents)
        pricelink::GetBoardContents(CollectItem, &all);
    records::TBoardContents* previous = Loaded();
    records::TBoardContents* found = nullptr;
    // A reader of its own walks the candidates, so FReader keeps the previous record until the old
    // registration has been closed.
    TBoardContents match;
    for (void* item : all) {
        match.Attach(item);
        if (item && match.Index().GetEnabled() != 0 && match.Index().GetKey4() != -1 &&
            match.Index().GetSpecSet().bytes.find(key) != std::string::npos) {
            found = static_cast<records::TBoardContents*>(item);
            break;
        }
    }
    // Close comes before open, and also runs when nothing was found. Finding the same record again
    // leaves its registration alone and only repeats the full request below.
    if (previous && previous != found && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FWindow, Entry(previous));
    FReader->Attach(found);
    if (!found)
        return;
    if (found != previous && pricelink::OpenBoardContents)
        pricelink::OpenBoardContents(FWindow, Entry(found));
    RequestFull();
}

void TCodeContents::ListSymbols(TBoardSymbolProc callback, void* list) const
{
    FReader->ForEachItem(callback, list);
}

void TCodeContents::RequestFull() const
{
    if (Loaded() && pricelink::RequestBoardContents)
        pricelink::RequestBoardContents(Entry(Loaded()), 1);
}

bool TCodeContents::TakeQuoteNotice(const TBoardMessage& message) const
{
    switch (FuturesNotice(message, Loaded() != nullptr)) {
    case FuturesAction::Notify:
        return true;
    // Only a request goes out here, so the owner is not told of a change yet.
    case FuturesAction::RequestFull:
        RequestFull();
        return false;
    case FuturesAction::None:
        break;
    }
    return false;
}

// ---- TFutureObj ----

TFutureObj::TFutureObj(void* owner, TContentNoticeCallback callback) : TBasicBoardObj(owner, callback)
{
    const std::string root = BoardRootFolder();
    const std::string settings = root + "System/FutureSetFile.ini";
    // This default holds when the settings file is missing; ReadString falls back to the same code
    // when the entry is.
    FContentCode = "JN640_TWFX";
    if (FileExists(settings))
        FContentCode = TMemIniFile(settings).ReadString("FUTURE", "FUTURE TAG", "JN640_TWFX");
    FCategories = ReadCategories(CategoryFile(root), "FUTURE_USE");
    // One list per category under the same index; BuildFromSymbolLists relies on the two sizes
    // being equal.
    FCategoryLists.resize(FCategories.size());
    FContents = std::make_unique<TCodeContents>(FNoticeWindow);
    FContents->Load(FContentCode);
}

TFutureObj::~TFutureObj() = default;

void TFutureObj::WndProc(TBoardMessage& message)
{
    // Quote messages end here and do not reach the base class.
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TFutureObj::HandleQuoteMessage(const TBoardMessage& message)
{
    if (FContents->TakeQuoteNotice(message))
        Notify(0, boardnotice::ContentsChanged);
}

void TFutureObj::SetContentCode(const std::string& code)
{
    // The code is kept even when no record matches, since ListSymbols searches with it again. No
    // notice is sent to the owner from here.
    FContentCode = code;
    FContents->Load(code);
}

bool TFutureObj::ListSymbols(TBoardSymbolProc callback, void* list)
{
    if (FContents->Loaded()) {
        FContents->ListSymbols(callback, list);
        return true;
    }
    // For the next listing: the contents may have arrived by then.
    FContents->Load(FContentCode);
    // This listing still comes from the symbol lists, even if the Load above has just found a
    // record; the next one uses it.
    BuildFromSymbolLists(callback, list);
    return true;
}

void TFutureObj::BuildFromSymbolLists(TBoardSymbolProc callback, void* list)
{
    // Only the inner lists are emptied, so the outer size keeps matching FCategories.
    for (auto& symbols : FCategoryLists)
        symbols.clear();
    std::vector<void*> found;
    for (const int market : {2, 16}) {
        found.clear();
        if (pricelink::CodeFinder)
            pricelink::CodeFinder(CollectItem, market, &found);
        for (void* item : found) {
            FReader->Attach(item);
            auto* record = static_cast<records::TQuoteSymbolRecord*>(item);
            if (!record || FReader->GetListingState() != 0)
                continue;
            // From the finder's market 2 only records with both exchange codes 2 are taken; market
            // 16 has no such test.
            if (market == 2 && (record->Key.exc != 2 || record->Key.sexc != 2))
                continue;
            const std::uint32_t type = FReader->GetTypeCode();
            // There is no break after a match: a symbol goes into each category with its market
            // and type, and may be listed more than once.
            for (std::size_t c = 0; c < FCategories.size(); ++c)
                if (FCategories[c].YmExch == market && static_cast<std::uint32_t>(FCategories[c].YCate) == type)
                    FCategoryLists[c].push_back(record);
        }
    }
    for (std::size_t c = 0; c < FCategories.size(); ++c) {
        auto& symbols = FCategoryLists[c];
        SortSymbolList(symbols, kSetMonthField, true);
        // Count caps the sorted list: with Count 2 and five symbols the first two are handed on. A
        // negative Count becomes 0, where a plain cast would give a huge limit and list them all.
        const std::size_t count = static_cast<std::size_t>(std::max(FCategories[c].Count, 0));
        for (std::size_t i = 0; i < symbols.size() && i < count; ++i)
            if (callback)
                callback(symbols[i], list);
    }
}

// ---- TFSpreadObj ----

TFSpreadObj::TFSpreadObj(void* owner, TContentNoticeCallback callback) : TBasicBoardObj(owner, callback)
{
    FCategories = ReadCategories(CategoryFile(BoardRootFolder()), "FSPREAD_USE");
    FContents = std::make_unique<TCodeContents>(FNoticeWindow);
    // FContents must exist first, because SetContentCode loads through it.
    SetContentCode("JN640_TWFX_TS");
}

TFSpreadObj::~TFSpreadObj() = default;

void TFSpreadObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TFSpreadObj::HandleQuoteMessage(const TBoardMessage& message)
{
    if (FContents->TakeQuoteNotice(message))
        Notify(9, boardnotice::ContentsChanged);
}

void TFSpreadObj::SetContentCode(const std::string& code)
{
    FContentCode = code;
    FContents->Load(code);
}

bool TFSpreadObj::ListSymbols(TBoardSymbolProc callback, void* list)
{
    // True comes back even when nothing was listed, so the result does not show whether there were
    // contents. A record found by this Load appears in the next listing.
    if (FContents->Loaded())
        FContents->ListSymbols(callback, list);
    else
        FContents->Load(FContentCode);
    return true;
}
