// TContentObj: a market content object. By its content code it selects the board contents that
// PriceLink keeps for one kind of board (exchanges, market segments, industry groups, futures and
// option series), lists them as categories and sub-items, keeps the chosen one open for its
// notice window and turns PriceLink's board notices into reload requests to the owner. The
// subclasses below only fix the code (and, for some, their row of the content-code table).
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace records {
struct TBoardContents;
} // namespace records

class TBoardContents;

// One listed category or sub-item: its definition and the board contents it stands for.
struct TDefineItem {
    tagQBDefineStruct Define;
    records::TBoardContents* Record = nullptr;
};
using TDefineItems = std::vector<std::unique_ptr<TDefineItem>>;
// Frees every item, last first, and empties the list.
void FreeDefineItems(TDefineItems& items);

using TBoardPairProc = void (*)(TDefineItem* item, void* list);

// A content code's row of the content-code table.
struct TContentCodeRow {
    const char* Code;
    std::int32_t ContentsType;
    std::int32_t BoardKind;
};
// The first row of a code; -1, -1 for a code the table lacks.
TContentCodeRow FindContentCode(const std::string& code);

class TContentObj : public TBasicBoardObj {
public:
    TContentObj(void* owner, const std::string& code, TContentNoticeCallback callback);
    ~TContentObj() override;

    void WndProc(TBoardMessage& message) override;

    bool ListCategories(TBoardDefineProc callback, void* list);
    bool ListCategoryPairs(TBoardPairProc callback, void* list);
    bool ListSubItems(TBoardDefineProc callback, std::int32_t categoryIndex, bool filtered, void* list);
    bool ListSubItemPairs(TBoardPairProc callback, std::int32_t categoryIndex, bool filtered, void* list);
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t subItemIndex, void* list);
    bool ListSymbolsOf(TBoardSymbolProc callback, records::TBoardContents* contents, void* list);
    bool ListFirstSymbols(TBoardSymbolProc callback, void* list);
    std::int32_t GetCategoryCount() const { return static_cast<std::int32_t>(FCategories.size()); }
    // Opens the record for the notice window (closing the previous one) and asks for it: in
    // full with force, else an update after a change.
    void AttachContents(records::TBoardContents* record, bool force);
    void ReloadContents();
    void RequestContents();

    std::int32_t GetContentsType() const { return FContentsType; }
    std::int32_t GetBoardKind() const { return FBoardKind; }
    const std::string& GetContentCode() const { return FCode; }
    records::TBoardContents* GetAttached() const { return FAttached; }
    bool IsReloadPending() const { return FReloadPending; }
    const TDefineItems& Categories() const { return FCategories; }
    const TDefineItems& SubItems() const { return FSubItems; }

    // Whether a record's content set names the contents type's category ("<code>|").
    bool MatchesCategory(records::TBoardContents* record);
    // Whether a record passes the sub-item filter of the contents type.
    bool PassesFilter(records::TBoardContents* record);

protected:
    // Subclasses that take a row of their own.
    TContentObj(void* owner, const std::string& code, TContentNoticeCallback callback, std::int32_t contentsType,
                std::int32_t boardKind);
    void SetRow(std::int32_t contentsType, std::int32_t boardKind);
    void OnQuoteNotice(const TBoardMessage& message);
    bool FetchContents();
    bool ListCategoryItems(TBoardDefineProc defineCallback, TBoardPairProc pairCallback, void* list);
    bool ListSubItemEntries(TBoardDefineProc defineCallback, TBoardPairProc pairCallback, std::int32_t categoryIndex,
                            bool filtered, void* list);

    records::TBoardContents* FAttached = nullptr;
    std::unique_ptr<TBoardContents> FMatch;
    bool FReloadPending = true;
    std::int32_t FContentsType = -1;
    std::int32_t FBoardKind = -1;
    std::unique_ptr<TBoardContents> FList;
    std::string FCode;
    std::vector<records::TBoardContents*> FAllContents;
    TDefineItems FCategories;
    TDefineItems FSubItems;
};

// The subclasses that fix a code.
class TCMEContent : public TContentObj {
public:
    TCMEContent(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "NAT_FUT", callback) { }
};
class TIntFutureContent : public TContentObj {
public:
    TIntFutureContent(void* owner, TContentNoticeCallback callback)
        : TContentObj(owner, "NAT_FUT", callback, 19, 38) { }
};
class TTWFX_FTCSContent : public TContentObj {
public:
    TTWFX_FTCSContent(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWFX-FUTS", callback) { }
};
class TTWFX_FUTDSContent : public TContentObj {
public:
    TTWFX_FUTDSContent(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWFX-FUTDS", callback) { }
};
class TTWoGrp : public TContentObj {
public:
    TTWoGrp(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWTGRP", callback) { }
};
class TTWOtc : public TContentObj {
public:
    TTWOtc(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "TWOTC4", callback) { }
};
class TQuorOption : public TContentObj {
public:
    TQuorOption(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "QRX_OPT_Q", callback) { }
};
class TQRX_FUT_Q : public TContentObj {
public:
    TQRX_FUT_Q(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "QRX_FUT_Q", callback) { }
};
class TEurexOption : public TContentObj {
public:
    TEurexOption(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "EUR_TXO", callback) { }
};
class TNewFuture : public TContentObj {
public:
    TNewFuture(void* owner, TContentNoticeCallback callback) : TContentObj(owner, "ZLMOX_TWFX", callback) { }
};
