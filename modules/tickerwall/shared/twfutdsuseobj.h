// TTwFutdsUseObj: the stock-futures board (kind 35). The user picks an underlying stock by code
// or name; the board shows it and the stock futures and options written on it, optionally of one
// contract month. The underlyings are PriceLink's board contents whose content set names the
// futures exchange's stock-futures group ("TWFX_SHFUT").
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
class TRelInfo;
class TStringList;
class TStrings;

class TTwFutdsUseObj : public TBasicBoardObj {
public:
    // An underlying: from a contents record, or synthetic for a contract that has none.
    struct Underlying {
        std::int32_t Number = -1;
        bool FromContents = false;
        records::TBoardContents* Contents = nullptr;
        records::TQuoteSymbolRecord* Symbol = nullptr;
        std::string Code; // at most 19 bytes
        std::string Name; // at most 19 bytes of code page 950, shown as UTF-8
        bool Opened = false;
        std::string FilterText() const { return Code + " " + Name + " "; }
    };

    TTwFutdsUseObj(void* owner, TContentNoticeCallback callback);
    ~TTwFutdsUseObj() override;

    void WndProc(TBoardMessage& message) override;
    bool ListUnderlyings(TBoardSymbolProc callback, void* list);
    bool SelectUnderlying(const std::string& text, records::TQuoteSymbolRecord* record, bool open);
    void SelectDefaultUnderlying();
    // "全部月份" (0), then " yyyy / mm " (yyyymm) once per futures month of the selection.
    void ListContractMonths(TStrings* strings);
    // The selected underlying first, then the contracts of the month (0: every month).
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t month, void* list);
    void RefreshContents();

    // Read by the form.
    const std::string& FilterText() const { return FFilterText; }
    records::TQuoteSymbolRecord* SelectedUnderlying() const { return FSelected; }
    TStringList& UnderlyingTexts() { return *FUnderlyingTexts; }
    const std::vector<std::unique_ptr<Underlying>>& Underlyings() const { return FUnderlyings; }
    const std::vector<Underlying*>& Selection() const { return FSelection; }
    // Written by the form.
    std::int32_t MonthValue = 0;
    std::int32_t MonthIndex = 0;
    bool UnderlyingFirst = true;

private:
    void HandleQuoteMessage(const TBoardMessage& message);
    void LoadUnderlyings();
    void FreeUnderlyings();
    void FillEntry(Underlying& entry);
    void CloseOpenedContents();
    void ClearSelection();
    void BuildContractList();

    std::unique_ptr<TBoardContents> FContentsReader;
    std::unique_ptr<TRelInfo> FRelation;
    std::unique_ptr<TSymbol> FSymbolReader;
    std::vector<std::unique_ptr<Underlying>> FUnderlyings;
    std::vector<Underlying*> FSelection;
    std::vector<std::unique_ptr<Underlying>> FSynthetic; // the selection's own entries
    std::vector<records::TQuoteSymbolRecord*> FContracts;
    std::string FFilterText;
    records::TQuoteSymbolRecord* FSelected = nullptr;
    std::unique_ptr<TStringList> FUnderlyingTexts;
};
