// TCustomMsgSplitter takes apart the quote store's short keyed texts: "exchange.sub.code=" (the
// sub-exchange and its '.' may be missing) followed by items separated by ':' (read as delimited
// text: blanks also cut, double quotes keep an item whole). TStockInfos is the splitter of
// GetStockInfos' text, TStockProps GetStockProps' and TStockState GetStockState'. The texts belong to the quote-server client and are read in place.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <memory>

class TStringList;

// callback(item text, list) for each item.
using TMsgItemCallback = void (*)(const char* item, void* list);

class TCustomMsgSplitter : public TAttendant {
public:
    explicit TCustomMsgSplitter(const char* text = nullptr);
    ~TCustomMsgSplitter() override;

    // Stores the text and parses it.
    void Attach(void* text) override;
    // Every non-empty item in order, as the user reads it (ConvertQuoteText); false without
    // callback or text, or with no items.
    bool ForEachItem(TMsgItemCallback callback, void* list) const;

    const records::TSymbolKey& GetKey() const { return FKey; }
    std::int16_t GetExchange() const { return static_cast<std::int16_t>(FKey.exc); }
    std::int16_t GetSubExchange() const { return static_cast<std::int16_t>(FKey.sexc); }
    int GetPartCount() const;
    // The item at index as stored; empty outside the list.
    records::CodePageText GetPart(int index) const;

protected:
    void Parse();

    records::TSymbolKey FKey{};
    std::unique_ptr<TStringList> FItems;
};

class TStockInfos : public TCustomMsgSplitter {
public:
    explicit TStockInfos(const char* text = nullptr) : TCustomMsgSplitter(text) { }

    bool ForEachInfo(TMsgItemCallback callback, void* list) const { return ForEachItem(callback, list); }
};

class TStockProps : public TCustomMsgSplitter {
public:
    explicit TStockProps(const char* text = nullptr) : TCustomMsgSplitter(text) { }

    bool ForEachProp(TMsgItemCallback callback, void* list) const { return ForEachItem(callback, list); }
};

class TStockState : public TCustomMsgSplitter {
public:
    explicit TStockState(const char* text = nullptr) : TCustomMsgSplitter(text) { }

    bool ForEachState(TMsgItemCallback callback, void* list) const { return ForEachItem(callback, list); }
};
