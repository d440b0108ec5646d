// The option contracts both order windows compose from a product, a month and a strike (a single
// option or one leg of a complex one), and the foreign contract a combo names. Each window hands
// it its boxes, its quote registration and its rules of which contract list a side searches as
// function objects, and where the rules differ, a style.
#pragma once

#include "common/forms/moduleroutines.h"

#include <cstdint>
#include <functional>
#include <string>

class TComboBox;

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

namespace orderpanels {

// What a composing refused, for the window's own box.
enum class TSymbolFault {
    ComboMonth, // the foreign contract's month part is no number
    NoComboSymbol, // the foreign combo holds no order symbol
    ComboMarket, // the foreign combo's symbol is on a domestic market
    OptionMonth, // the option month is no number
    OptionStrike, // the option strike is no number
    NoOptionContract, // no order symbol has the composed code
};

// The listed contracts a side searches first (none: the code is composed at once) and whether
// the composed code takes the put letter.
struct TOptionContracts {
    TItemList* Contracts = nullptr;
    bool Put = false;
};

struct TSymbolComposerLinks {
    std::function<void()> EnsureBookKeep;
    // A single option's side index, a leg's call/put box.
    std::function<TOptionContracts(std::int32_t side)> SideContracts;
    std::function<TOptionContracts(TComboBox* callPut)> LegContracts;
    // The quote symbol of an order key, as the window's quote store knows a foreign contract.
    std::function<records::TQuoteSymbolRecord*(const records::TSymbolKey& orderKey)> ComboQuoteOf;
    std::function<records::TQuoteSymbolRecord*()> CurrentQuote;
    // Moves the window's quote registration on to quote (none: nothing).
    std::function<void(records::TQuoteSymbolRecord* quote)> RegisterQuote;
    // The foreign combo's order symbol taken (before its market is checked); may be empty.
    std::function<void(records::SymbolRecord* symbol)> ComboSymbolTaken;
    // The window's box for a refusal (leg: a complex option's leg).
    std::function<void(TSymbolFault fault, bool leg)> Report;
    // Whether a contract not found is the user's own choice of a product item without a product,
    // which gets no box.
    std::function<bool(TComboBox* product)> ProductlessChoice;
};

struct TSymbolComposerStyle {
    // A single option of the mini product "OTX" reads a weekly month as "TXO" does, and its weekly
    // code is led by "OTX" (every other weekly code by "TX").
    bool MiniOptionWeekly = true;
    // A leg not listed under its product's sub-kind is looked up under any sub-kind.
    bool LegUnderAnySubKind = true;
    // The strike is read in single precision.
    bool SinglePrecisionStrike = false;
    // The foreign contract's month part must be a whole number (else any number passes).
    bool WholeComboMonth = false;
};

TSymbolComposerStyle OrderFormSymbolComposerStyle();
TSymbolComposerStyle AlertFormSymbolComposerStyle();

class TSymbolComposer {
public:
    TSymbolComposer(TSymbolComposerLinks links, TSymbolComposerStyle style);
    TSymbolComposer(const TSymbolComposer&) = delete;
    TSymbolComposer& operator=(const TSymbolComposer&) = delete;

    // Each writes the order symbol code into code; on success the order symbol goes into the Tags
    // of the product and month combos (of the combo for ResolveComboSymbol). False after a box
    // unless quiet.
    bool ComposeOptionSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                             TComboBox* strike);
    bool ComposeOptionLegSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                                TComboBox* strike);
    // The foreign contract of combo, whose text leads with its month.
    bool ResolveComboSymbol(TComboBox* combo, const std::string& text, std::string& code);

private:
    bool ComposeOption(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                       const TOptionContracts& side, bool leg, TComboBox* strike);

    TSymbolComposerLinks composer_;
    TSymbolComposerStyle style_;
};

} // namespace orderpanels
