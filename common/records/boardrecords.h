// Records of the quote store's board, hint, message and broker lists: group heads with their hint
// conditions, billboards, the board index and its contents, pop-up hints, message heads, and the
// over-the-counter symbols with their brokers' quotes. The store owns them; the exports hand them
// out by pointer and they stay where they are while the store lives (a pop-up hint slot is reused
// after 100 further hints).
#pragma once

#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace records {

// One hint condition. QuoteDef, Color and Checked mark the condition modified when they change.
struct THintCfg {
    std::string QuoteDef;
    std::int32_t Color = 0;
    bool Checked = false;
    bool Modified = false;
    std::string QuoteMin;
    std::string Operator;

    void SetQuoteDef(const std::string& value)
    {
        if (value != QuoteDef) {
            QuoteDef = value;
            Modified = true;
        }
    }
    void SetColor(std::int32_t value)
    {
        if (value != Color) {
            Color = value;
            Modified = true;
        }
    }
    void SetChecked(bool value)
    {
        if (value != Checked) {
            Checked = value;
            Modified = true;
        }
    }
};

// The server's condition and the user's own.
struct THintSettings {
    THintCfg Default;
    THintCfg UserSet;
};

// One group head; type 2 is a hint group, every other enabled one a billboard.
struct TGrpHead {
    std::int16_t exc = -1;
    std::uint32_t ctype = 0;
    std::uint32_t cid = 0;
    std::uint32_t seq = 0;
    bool enable = false;
    std::string Name;
    std::string SpecSet;
    THintSettings Hint;
};

// One billboard: the ranked symbols of an enabled group head that is not a hint group.
struct TBillbrd {
    const std::string* Folder = nullptr; // the store's billboard folder, ending in a separator
    TGrpHead* Head = nullptr;
    bool Loaded = false; // set by a module that filled the record from the data file
    std::string NextTradeTime;
    std::string UpdateTime;
    std::vector<TSymbolKey> Items;
    std::vector<HWND> Registrations;
};

// One board of the board index; copied whole when the server resends it.
struct TBoardIndexRecord {
    std::int32_t exc;
    std::int32_t grptp;
    std::int32_t sgrp;
    std::int32_t grpid;
    char SpecSet[128];
    char Name[64];
    char Comment[64];
    char RelCate[64];
    char Target[24];
    std::int32_t Enabled; // quote type; 0 not in use, 999 awaiting confirmation by a new index
    std::int32_t Seq;
};

// The contents of one board in use.
struct TBoardContents {
    TBoardIndexRecord* Index = nullptr;
    char UpdateTime[16] = {};
    bool Changed = false;
    // The link fills the list on its frame thread while the windows read it on theirs: both
    // hold SymbolsLock while they touch it, and hold no other lock inside it.
    std::vector<TQuoteSymbolRecord*> Symbols;
    mutable std::mutex SymbolsLock;
    std::vector<HWND> Registrations;
};

// One pop-up hint.
struct TPopupHint {
    std::uint32_t key = 0; // exchange named by the hint, sub-exchange 0xFFFF
    char code[20] = {};
    TGrpHead* head = nullptr;
    std::string text;
    std::string second;
};

// One message head; the body lies in its own file named by MsgId.
struct TMessageHead {
    bool Modified = false;
    bool HadRead = false;
    std::string MsgId;
    std::string Sender;
    std::string xdSend;
    std::string Subject;
    std::uint16_t mExch = 0xFFFF;
    std::uint32_t MsgType = 0;
    std::uint32_t dtExpire = 0;
    std::uint32_t SubjectID = 0;
    bool Deleted = false;

    void SetHadRead(bool value)
    {
        if (value != HadRead) {
            HadRead = value;
            Modified = true;
        }
    }
};

struct TRecommendSymbol;

// One broker's latest bid and ask for a symbol (108 bytes in BrokerQuote.dat, the owner slot 0).
struct TBrokerQuote {
    TRecommendSymbol* Owner = nullptr;
    TSymbolKey Key = {};
    char BrokerId[8] = {};
    std::int32_t BidTime = 0;
    char BidPrice[16] = {};
    char BidVolume[16] = {};
    std::int32_t AskTime = 0;
    char AskPrice[16] = {};
    char AskVolume[16] = {};
};
inline constexpr std::size_t BrokerQuoteFileSize = 108;

// One broker line of an over-the-counter symbol: "id=name,trader,telephone,date,flag".
struct TBrokerLine {
    std::string Line;
    TBrokerQuote* Quote = nullptr; // owned by the store's broker-quote list
};

// One over-the-counter symbol with its recommending brokers.
struct TRecommendSymbol {
    TSymbolKey Key = {};
    std::vector<TBrokerLine> Brokers;
};

} // namespace records
