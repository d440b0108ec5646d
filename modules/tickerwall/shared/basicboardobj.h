// TBasicBoardObj: the base of the quote board's content objects. Each object knows where one
// board kind's categories, items and symbols come from, keeps its registrations with PriceLink
// open for a hidden notice window of its own (a platform message target, no widget) and tells
// the board grid form through the owner's content notice callback when to list again.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace records {
struct TQuoteSymbolRecord;
struct CodePageText;
} // namespace records

class TSymbol;

// The owner's content notice types.
namespace boardnotice {
inline constexpr int ContentsChanged = 0; // list the symbols again
inline constexpr int CategoriesChanged = 1; // list the categories again
inline constexpr int OptionNotice = 2; // the form takes no action
inline constexpr int AccountsChanged = 3; // the account list of board kind 39
} // namespace boardnotice

// One entry of a category or item list; owned by the content object that listed it.
struct tagQBDefineStruct {
    std::int32_t Number = 0;
    std::string Name; // code page 950, as the quote store holds it
};

// callback(board kind, notice type, owner).
using TContentNoticeCallback = void (*)(std::int32_t kind, std::int32_t type, void* owner);
// Listing callbacks; list is the owner's and passes through untouched.
using TBoardSymbolProc = void (*)(records::TQuoteSymbolRecord* symbol, void* list);
using TBoardDefineProc = void (*)(tagQBDefineStruct* define, void* list);

// A window message as the notice window hands it to WndProc.
struct TBoardMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

class TBasicBoardObj {
public:
    TBasicBoardObj(void* owner, TContentNoticeCallback callback);
    virtual ~TBasicBoardObj();
    TBasicBoardObj(const TBasicBoardObj&) = delete;
    TBasicBoardObj& operator=(const TBasicBoardObj&) = delete;

    // The base gives every message the default handling (result 0).
    virtual void WndProc(TBoardMessage& message);

    HWND NoticeWindow() const { return FNoticeWindow; }
    void* Owner() const { return FOwner; }

protected:
    void Notify(std::int32_t kind, std::int32_t type) const;

    HWND FNoticeWindow = 0;
    void* FOwner = nullptr;
    std::unique_ptr<TSymbol> FReader;
    TContentNoticeCallback FCallback = nullptr;
};

// The application folder that DeskApi reports (the platform's root without DeskApi), with a
// trailing separator.
std::string BoardRootFolder();

// The value as a whole number with a "," before every group of three digits ("1,234,568" for
// 1234567.6); "--" for 0 and NaN. Every magnitude prints whole.
std::string FormatThousands(double value);

// A quote text as a widget shows it: from GBK while the quote link shows simplified Chinese
// (ConvertQuoteText has converted it), else from code page 950.
std::string ShownText(const records::CodePageText& text);
