// TStockWarrant: the warrants of one symbol, kept current while quote notices arrive. For an
// ordinary underlying they are the members of its warrant board (a board whose content codes hold
// "TWSOPT_BYSTK" and whose target names the code between colons); for a symbol of class "OPTS"
// they are what the quote store's warrant relation lists for it. A hidden message target of its
// own takes the relation and board notices. GUI thread only; the records belong to PriceLink.
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBoardContents;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TStockWarrant {
public:
    using TChangeHandler = std::function<void(TStockWarrant& sender)>;

    explicit TStockWarrant(records::TQuoteSymbolRecord* record = nullptr);
    ~TStockWarrant();
    TStockWarrant(const TStockWarrant&) = delete;
    TStockWarrant& operator=(const TStockWarrant&) = delete;

    void SetSymbol(records::TQuoteSymbolRecord* record);
    void ReloadBoards();
    void ChooseBoard();
    void Rebuild();

    // The hidden window's procedure; public so that tests can hand it notices directly.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND Window() const { return FWindow; }
    records::TQuoteSymbolRecord* Symbol() const { return FRecord; }
    const std::string& ClassCode() const { return FClassCode; }
    // The chosen board's contents entry; null without one.
    void* CurrentBoard() const;
    const std::vector<void*>& Candidates() const { return FCandidates; }
    const std::vector<records::TQuoteSymbolRecord*>& Related() const { return FRelated; }
    int RebuildCount() const { return FRebuilds; }

    TChangeHandler OnChange;

private:
    HWND FWindow = 0;
    records::TSymbolKey FKey{};
    std::string FClassCode;
    std::unique_ptr<TBoardContents> FBoard;
    std::vector<void*> FCandidates;
    records::TQuoteSymbolRecord* FRecord = nullptr;
    std::vector<records::TQuoteSymbolRecord*> FRelated;
    int FRebuilds = 0;
};
