// The option price-model board's content objects, one step of the selection each:
// TOptionBasicObj lists the option underlyings (PriceLink's relations of kinds 1 and 2),
// TOptionPriceObj loads the options of one underlying and its strikes, TOptPModelObj keeps the
// selection and the lists the board shows (the options at the chosen strike, its calls, puts
// and contract months). The owner fills its two selectors from ListUnderlyings and ListStrikes,
// selects with SelectUnderlying and SelectStrike and fills the grid from ListMonths, ListCalls
// and ListPuts. Nothing here follows the options' own quote updates.
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOptSym;
class TRelInfo;
namespace records {
struct TRelInfoRecord;
} // namespace records

// callback(text, first option record of the text, list): a strike or a contract month.
using TOptionTextProc = void (*)(const std::string& text, records::TQuoteSymbolRecord* option, void* list);

class TOptionBasicObj : public TBasicBoardObj {
public:
    // Every notice names the general option board.
    static constexpr std::int32_t kNoticeKind = 1;

    TOptionBasicObj(void* owner, TContentNoticeCallback callback);
    ~TOptionBasicObj() override;

    void WndProc(TBoardMessage& message) override;
    virtual void LoadUnderlyings();

    // Null out of range.
    records::TRelInfoRecord* GetUnderlying(std::int32_t index) const;
    std::int32_t GetUnderlyingCount() const { return static_cast<std::int32_t>(FUnderlyings.size()); }
    // callback(definition: number = position, name = the relation's name, list) per underlying,
    // after loading them when there are none. The definitions stay this object's until the
    // next listing. True.
    bool ListUnderlyings(TBoardDefineProc callback, void* list);

protected:
    void HandleQuoteMessage(const TBoardMessage& message);

    std::unique_ptr<TRelInfo> FRelInfo;
    std::vector<records::TRelInfoRecord*> FUnderlyings;
    std::vector<std::unique_ptr<tagQBDefineStruct>> FDefines;
};

class TOptionPriceObj : public TOptionBasicObj {
public:
    TOptionPriceObj(void* owner, TContentNoticeCallback callback);
    ~TOptionPriceObj() override;

    // The relation's options and strikes; false for null or when PriceLink does not list the
    // relation's market.
    virtual bool LoadOptions(records::TRelInfoRecord* relation);
    // callback(strike text, first option of the strike, list) per strike, ascending; false for
    // an index out of range, an underlying without record or a failed load.
    bool ListStrikes(std::int32_t underlyingIndex, TOptionTextProc callback, void* list);
    // The index-th strike's whole-number value (also kept as the selected strike); -1 out of range.
    std::int32_t SelectStrikeByIndex(std::int32_t index);

    std::int32_t GetSelectedStrike() const { return FSelectedStrike; }
    const std::string& GetSelectedStrikeText() const { return FSelectedStrikeText; }
    const std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>>& Strikes() const { return FStrikes; }
    const std::vector<records::TQuoteSymbolRecord*>& Options() const { return FOptions; }

protected:
    std::unique_ptr<TOptSym> FOptionReader;
    std::int32_t FSelectedStrike = 0;
    std::string FSelectedStrikeText;
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> FStrikes;
    std::vector<records::TQuoteSymbolRecord*> FOptions;
};

class TOptPModelObj : public TOptionPriceObj {
public:
    TOptPModelObj(void* owner, TContentNoticeCallback callback);
    ~TOptPModelObj() override;

    // Nothing (not even a reload) when the index is the one selected.
    void SelectUnderlying(std::int32_t index);
    void SelectStrike(std::int32_t index);

    // Nothing before a selection.
    void ListMonths(TOptionTextProc callback, void* list) const;
    void ListCalls(TBoardSymbolProc callback, void* list) const;
    void ListPuts(TBoardSymbolProc callback, void* list) const;

    std::int32_t GetSelectedUnderlyingIndex() const { return FUnderlyingIndex; }
    records::TRelInfoRecord* GetSelectedUnderlying() const { return FSelectedUnderlying; }
    std::int32_t GetSelectedStrikeIndex() const { return FStrikeIndex; }
    std::int32_t GetSelectedStrikeValue() const { return FStrikeValue; }
    const std::vector<records::TQuoteSymbolRecord*>& OptionsAtStrike() const { return FAtStrike; }

private:
    void RebuildLists();

    std::unique_ptr<TOptSym> FModelReader;
    std::int32_t FUnderlyingIndex = -1;
    records::TRelInfoRecord* FSelectedUnderlying = nullptr;
    std::int32_t FStrikeIndex = -1;
    std::int32_t FStrikeValue = 0;
    std::vector<records::TQuoteSymbolRecord*> FAtStrike;
    std::vector<records::TQuoteSymbolRecord*> FPuts;
    std::vector<records::TQuoteSymbolRecord*> FCalls;
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> FMonths;
};
