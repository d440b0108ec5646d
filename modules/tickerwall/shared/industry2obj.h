// TIndustry2Obj and TStockEditObj: the industry board (kind 20). Its category selector joins two
// sources: the industry groups the quote server publishes (a TTWoGrp content object) first, then
// the user's self-edited stock groups that PriceLink keeps as property headers (TStockEditObj,
// which reports under kind 4). Both parts report to the owner themselves.
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPropHeader;
class TTWoGrp;

class TStockEditObj : public TBasicBoardObj {
public:
    // One listed category or sub-item: its definition and the property header it stands for.
    struct Entry {
        tagQBDefineStruct Define;
        void* Header = nullptr; // the quote store's property-header record
    };

    TStockEditObj(void* owner, TContentNoticeCallback callback);
    ~TStockEditObj() override;

    void WndProc(TBoardMessage& message) override;
    bool ListCategories(TBoardDefineProc callback, void* list);
    bool ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, void* list);
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t subItemIndex, void* list);

    std::int32_t GetCategoryCount() const { return static_cast<std::int32_t>(FCategories.size()); }

private:
    void HandleQuoteMessage(const TBoardMessage& message);

    std::vector<std::unique_ptr<Entry>> FCategories;
    std::vector<std::unique_ptr<Entry>> FSubItems;
    std::vector<records::TQuoteSymbolRecord*> FSymbols;
    std::unique_ptr<TPropHeader> FHeader;
};

class TIndustry2Obj : public TBasicBoardObj {
public:
    TIndustry2Obj(void* owner, TContentNoticeCallback callback);
    ~TIndustry2Obj() override;

    void WndProc(TBoardMessage& message) override;
    bool ListCategories(TBoardDefineProc callback, void* list);
    bool ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, void* list);
    // The category index only chooses the part; the sub-item index is the last listing's.
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t categoryIndex, void* list, std::int32_t subItemIndex);

    TTWoGrp& GroupPart() { return *FGroupPart; }
    TStockEditObj& StockPart() { return *FStockPart; }

private:
    std::unique_ptr<TTWoGrp> FGroupPart;
    std::unique_ptr<TStockEditObj> FStockPart;
};
