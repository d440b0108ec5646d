// TFuture2018 and its subclasses: the market content objects of the category-table boards of
// futures and options. Beside TContentObj's listings they build the category table (each
// category with its boards as children), list a board's contract months, find a board's
// underlying and the paired board of the other market.
#pragma once

#include "modules/tickerwall/shared/contentobj.h"

#include <memory>
#include <vector>

class TBoardTableItem;
class TStrings;

// A category's table item and one of its children; owns neither.
struct TBoardItemPair {
    TBoardTableItem* Category = nullptr;
    TBoardTableItem* SubItem = nullptr;
};

class TFuture2018 : public TContentObj {
public:
    TFuture2018(void* owner, TContentNoticeCallback callback);
    ~TFuture2018() override;

    void WndProc(TBoardMessage& message) override;

    // The quote record named by the board's Target (or, when that is too short, its relation
    // category): "exchange:second exchange:code" before the first ";"; null when none.
    records::TQuoteSymbolRecord* FindUnderlying(records::TBoardContents* contents);
    // The board of the paired market (2 and 12) with the same second and fourth keys.
    records::TBoardContents* FindPairedContent(records::TBoardContents* contents, TBoardTableItem** categoryItem,
                                               TBoardTableItem** subItem);
    // "yyyy/mm (n天)" per listed month, each with its remaining days as object, sorted by them;
    // "全部月份" (0) first where the board offers all months.
    void ListContractMonths(records::TBoardContents* contents, TStrings* strings);
    // The listed symbols of the last month listing with the given remaining days (all for 0 or
    // less; the underlying always).
    void ListSymbolsOfMonth(int days, std::vector<records::TQuoteSymbolRecord*>* list);
    void BuildBoardTable();
    void FreeCategoryTable();

    const std::vector<std::unique_ptr<TBoardTableItem>>& CategoryTable() const { return FCategoryTable; }
    const std::vector<TBoardItemPair>& Links() const { return FLinks; }
    const std::vector<records::TQuoteSymbolRecord*>& Symbols() const { return FSymbols; }
    TStrings* SelectorEntries() const { return FSelectorEntries.get(); }
    bool IsIndexChanged() const { return FIndexChanged; }

protected:
    TFuture2018(void* owner, TContentNoticeCallback callback, const char* code, std::int32_t contentsType,
                std::int32_t boardKind, bool withUnderlying, bool withAllMonths, bool withItemUnderlying);

    bool FIndexChanged = false;
    std::vector<records::TQuoteSymbolRecord*> FSymbols;
    std::vector<std::unique_ptr<TBoardTableItem>> FCategoryTable;
    std::vector<TBoardItemPair> FLinks;
    std::unique_ptr<TStrings> FSelectorEntries;
    bool FWithUnderlying = true;
    bool FWithAllMonths = true;
    bool FWithItemUnderlying = false;
};

class TFutStk2018 : public TFuture2018 {
public:
    TFutStk2018(void* owner, TContentNoticeCallback callback)
        : TFuture2018(owner, callback, "TWFX_QG_SFUT", 21, 43, true, true, true)
    {
    }
};

class TOption2018 : public TFuture2018 {
public:
    TOption2018(void* owner, TContentNoticeCallback callback)
        : TFuture2018(owner, callback, "TWFX_QG_QOPT", 22, 44, false, false, false)
    {
    }
};

class TOptStk2018 : public TFuture2018 {
public:
    TOptStk2018(void* owner, TContentNoticeCallback callback)
        : TFuture2018(owner, callback, "TWFX_QG_SOPT", 23, 45, false, false, true)
    {
    }
};
