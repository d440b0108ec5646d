#include "modules/tickerwall/shared/industry2obj.h"

#include "modules/tickerwall/shared/contentobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/propheader.h"
#include "common/records/quoterecords.h"

#include <cstring>
#include <string>

namespace {

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

void CollectText(const char* item, void* data)
{
    if (item)
        static_cast<std::vector<std::string>*>(data)->push_back(item);
}

// Every property header; false when PriceLink gives none.
bool CollectHeaders(std::vector<void*>& headers)
{
    headers.clear();
    return pricelink::GetPropertyHeader && pricelink::GetPropertyHeader(CollectItem, &headers) != 0;
}

constexpr std::size_t kMaxCode = 19;

} // namespace

// ---- TStockEditObj ----

TStockEditObj::TStockEditObj(void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback), FHeader(std::make_unique<TPropHeader>())
{
}

TStockEditObj::~TStockEditObj() = default;

void TStockEditObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TStockEditObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    const bool stocks = (message.WParam & 0xFF) == 1;
    if (format == 9 && subtype == 1 && stocks)
        Notify(4, boardnotice::ContentsChanged);
    else if (format == 9 && subtype == 7 && stocks)
        Notify(4, boardnotice::CategoriesChanged);
    else if (format == 10 || (format == 19 && subtype == 13))
        Notify(4, boardnotice::ContentsChanged);
}

bool TStockEditObj::ListCategories(TBoardDefineProc callback, void* list)
{
    FCategories.clear();
    std::vector<void*> headers;
    if (!CollectHeaders(headers))
        return true;
    for (void* header : headers) {
        FHeader->Attach(header);
        if (!header || FHeader->GetParentId() != -1)
            continue;
        auto entry = std::make_unique<Entry>();
        entry->Define.Number = static_cast<std::int32_t>(FCategories.size());
        entry->Define.Name = FHeader->GetName().bytes;
        entry->Header = header;
        if (callback)
            callback(&entry->Define, list);
        FCategories.push_back(std::move(entry));
    }
    return true;
}

bool TStockEditObj::ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, void* list)
{
    FSubItems.clear();
    if (categoryIndex < 0)
        categoryIndex = 0;
    if (categoryIndex >= GetCategoryCount())
        return true;
    FHeader->Attach(FCategories[static_cast<std::size_t>(categoryIndex)]->Header);
    const std::int32_t group = FHeader->GetGroupId();
    std::vector<void*> headers;
    CollectHeaders(headers);
    for (void* header : headers) {
        FHeader->Attach(header);
        if (!header || FHeader->GetGroupId() != group || FHeader->GetParentId() == -1)
            continue;
        auto entry = std::make_unique<Entry>();
        entry->Define.Number = static_cast<std::int32_t>(FSubItems.size());
        entry->Define.Name = FHeader->GetName().bytes;
        entry->Header = header;
        if (callback)
            callback(&entry->Define, list);
        FSubItems.push_back(std::move(entry));
    }
    return true;
}

bool TStockEditObj::ListSymbols(TBoardSymbolProc callback, std::int32_t subItemIndex, void* list)
{
    FSymbols.clear();
    if (subItemIndex < 0 || subItemIndex >= static_cast<std::int32_t>(FSubItems.size()))
        return false;
    void* header = FSubItems[static_cast<std::size_t>(subItemIndex)]->Header;
    FHeader->Attach(header);
    if (!header)
        return false;
    std::vector<std::string> texts;
    FHeader->ForEachItem(CollectText, &texts);
    for (const std::string& text : texts) {
        // A longer text would name another stock once cut to the key's width.
        if (text.size() > kMaxCode || !pricelink::FindSymbol)
            continue;
        records::TSymbolKey key{};
        key.exc = 1;
        key.sexc = 0xFFFF;
        std::memcpy(key.sno, text.data(), text.size());
        records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
        if (!record)
            continue;
        FSymbols.push_back(record);
        if (callback)
            callback(record, list);
    }
    return true;
}

// ---- TIndustry2Obj ----

TIndustry2Obj::TIndustry2Obj(void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback),
      FGroupPart(std::make_unique<TTWoGrp>(owner, callback)),
      FStockPart(std::make_unique<TStockEditObj>(owner, callback))
{
}

TIndustry2Obj::~TIndustry2Obj()
{
    FGroupPart.reset();
    FStockPart.reset();
}

void TIndustry2Obj::WndProc(TBoardMessage& message)
{
    // Each part hears its own notices.
    if (message.Msg == WM_QUOTEUPDATE)
        return;
    TBasicBoardObj::WndProc(message);
}

bool TIndustry2Obj::ListCategories(TBoardDefineProc callback, void* list)
{
    FGroupPart->ListCategories(callback, list);
    FStockPart->ListCategories(callback, list);
    return true;
}

bool TIndustry2Obj::ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, void* list)
{
    if (categoryIndex < 0)
        return false;
    const std::int32_t groups = FGroupPart->GetCategoryCount();
    if (categoryIndex < groups)
        FGroupPart->ListSubItems(callback, categoryIndex, true, list);
    else
        FStockPart->ListSubItems(callback, categoryIndex - groups, list);
    return true;
}

bool TIndustry2Obj::ListSymbols(TBoardSymbolProc callback, std::int32_t categoryIndex, void* list,
                                std::int32_t subItemIndex)
{
    if (categoryIndex < 0)
        return false;
    if (categoryIndex < FGroupPart->GetCategoryCount())
        FGroupPart->ListSymbols(callback, subItemIndex, list);
    else
        FStockPart->ListSymbols(callback, subItemIndex, list);
    return true;
}
