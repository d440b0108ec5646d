// The warrant window's board contents: the warrants grouped by underlying (TTwsOptBySTK,
// "TWSOPT_BYSTK") and by issuer (TTwsOptByAPLY, "TWSOPT_BYAPLY") over the quote board's content
// object, and TFindContentObj, the one board opened on demand (the searched underlying's), which
// lists its warrants and tells the owner when PriceLink updates it. Each keeps its own notice
// window with PriceLink.
#pragma once

#include "modules/tickerwall/shared/contentobj.h"

#include <cstdint>
#include <memory>

// One listed underlying or issuer: its define {index, name} and its board contents record.
using TContentEntry = TDefineItem;

class TTwsOptBySTK : public TContentObj {
public:
    TTwsOptBySTK(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWSOPT_BYSTK", callback) { }
    // One entry per enabled board whose content set holds "TWSOPT_BYSTK", in PriceLink's order;
    // true when there is one.
    bool ListUnderlyings(TBoardPairProc callback, void* list);
};

class TTwsOptByAPLY : public TContentObj {
public:
    TTwsOptByAPLY(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWSOPT_BYAPLY", callback) { }
    // "全部" (the category's own board) at 0, then the category's issuer boards; false with
    // nothing listed for a category the last ListCategories did not give.
    bool ListIssuers(TBoardDefineProc callback, std::int32_t index, void* list);
};

class TFindContentObj : public TBasicBoardObj {
public:
    // The owner hears (20, kind, owner).
    static constexpr std::int32_t kOwnerValue = 20;

    TFindContentObj(void* owner, TContentNoticeCallback callback);
    ~TFindContentObj() override;

    void WndProc(TBoardMessage& message) override;

    // Moves the notice registration to record and asks for its update; nothing for the record
    // already open.
    void OpenContents(records::TBoardContents* record);
    bool ListContents(TBoardSymbolProc callback, records::TBoardContents* record, void* list);
    bool ListCurrent(TBoardSymbolProc callback, void* list);
    records::TBoardContents* Opened() const { return opened_; }

private:
    void OnQuoteNotice(const TBoardMessage& message);

    records::TBoardContents* opened_ = nullptr;
    std::unique_ptr<TBoardContents> contents_;
};
