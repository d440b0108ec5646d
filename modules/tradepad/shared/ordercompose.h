// What the order panels share while they compose an order: what they ask of the window they stand
// on (TComposeWindow), a fresh order-information record, and the entry routines every market's
// composing uses (a text into a record slot, a side's code, a quantity refused).
#pragma once

#include "common/records/orderinforecord.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class FormatArg;
class TEdit;

namespace records {
struct AccountRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

namespace orderpanels {

class TComposeWindow {
public:
    virtual ~TComposeWindow() = default;
    // A language text by number (empty when the language library has none).
    virtual std::string Text(std::int32_t number) = 0;
    // A topmost order message; a quiet one shows only while no other order message is up.
    // Returns the button chosen (0 when it was left out).
    virtual int ShowBox(const std::string& text, const std::string& caption, UINT flags, bool quiet) = 0;
    // A question that stands on its own, above every window, where the window asks one so;
    // else a box of the window. Returns the button chosen.
    virtual int AskAlone(const std::string& text, const std::string& caption, UINT flags)
    {
        return ShowBox(text, caption, flags, false);
    }
    // The order set-up's value of kind under key; empty without the order data store.
    virtual std::string SetupValues(BYTE kind, const char* key) = 0;
    // The log-in account an order is placed by, or null.
    virtual records::AccountRecord* User() = 0;
};

// What composing a stock or emerging-stock order asks of the window beside the tab's controls.
struct TStockOrderInputs {
    std::int32_t Side = -1; // 0 buy, 1 sell
    // The window's resolving of the typed symbol for the session letter: the order symbol into
    // the symbol box's Tag, its code into code; false after a refusal.
    std::function<bool(char session, std::string& code)> ResolveSymbol;
    // The order set-up's single-order amount limit; false after a refusal.
    std::function<bool()> AmountWithinLimit;
};

// What composing a futures or option order asks of the window beside the tab's controls.
struct TDerivativeOrderInputs {
    std::int32_t Side = -1; // the tab's side (futures: 0 buy, 1 sell; options: 0 to 3)
    // The window's composing of the symbol code from the tab's lists; false after a refusal.
    std::function<bool(std::string& code)> ResolveSymbol;
    // The window's quantity check of the tab's quantity edit; false after a refusal.
    std::function<bool(std::string& quantity)> CheckQuantity;
};

// An order record as every order starts: zero-filled, a single order ("00", price mark "1").
records::TOrderInfoRecord NewOrderRecord();

// A language text filled with arguments; a text that is no format for these arguments stands as
// it is.
std::string FillText(const std::string& text, std::initializer_list<FormatArg> args);

// A text into a record slot, or a refusal naming the field: a shortened text would send a
// different order.
bool PutText(TComposeWindow& window, char* slot, std::size_t size, const std::string& text, const char* field);
template <std::size_t N>
bool Put(TComposeWindow& window, char (&slot)[N], const std::string& text, const char* field)
{
    return PutText(window, slot, N, text, field);
}

// The side's code: "B" for 0, "S" for 1; refused with its message otherwise.
bool SideCode(TComposeWindow& window, std::int32_t index, std::string& code);

// An option side's code: "B" for 0 and 1, "S" for 2 and 3; refused with its message otherwise.
bool OptionSideCode(TComposeWindow& window, std::int32_t index, std::string& code);

// A day order cannot carry a market or market-to-limit price: refused with the text of number
// market or marketToLimit.
bool DayOrderPriceAllowed(TComposeWindow& window, const std::string& timeInForce, const std::string& priceType,
                          std::int32_t market, std::int32_t marketToLimit);

// What every stock and emerging-stock order starts with: the session's market letter, the side and
// the symbol code the window resolves for it; false after a refusal.
bool PutStockHead(TComposeWindow& window, const TStockOrderInputs& inputs, const std::string& session,
                  records::TOrderInfoRecord& r);
// What every futures and option order starts with after its market letter: the side (the option
// sides' codes with optionSides) into side, the symbol code, the checked quantity into quantity;
// false after a refusal.
bool PutDerivativeHead(TComposeWindow& window, const TDerivativeOrderInputs& inputs, bool optionSides,
                       records::TOrderInfoRecord& r, std::string& side, std::string& quantity);

// A quantity refused: one box at a time (its caption by number), the edit cleared when asked,
// and focused. Always false.
bool RefuseQuantity(TComposeWindow& window, TEdit* edit, long limit, std::int32_t caption, bool clear);

// The order data store's price warning of an order of symbol at the price typed into price on
// exchange, for the window's log-in account: its level into level; false when the store refuses
// the order (or is not at hand).
bool PriceWarning(TComposeWindow& window, records::ExchangeInfoRecord* exchange, records::SymbolRecord* symbol,
                  const TEdit* price, std::uint8_t& level);

// The edit's text as a whole number (blanks around it allowed); fallback for anything else.
long EditNumber(const TEdit* edit, long fallback);

// Field names of the refusal of a text too long for its slot.
inline constexpr const char* kFieldSymbol = "商品代號";
inline constexpr const char* kFieldStopPrice = "停損價格";
inline constexpr const char* kFieldLegSymbol = "第二腳商品代號";
inline constexpr const char* kFieldStopType = "停損類別";
inline constexpr const char* kFieldQuantity = "委託數量";
inline constexpr const char* kFieldPrice = "委託價格";
inline constexpr const char* kFieldSide = "買賣別";
inline constexpr const char* kFieldMarket = "交易別";
inline constexpr const char* kFieldTradeType = "委託類別";
inline constexpr const char* kFieldTimeInForce = "委託條件";
inline constexpr const char* kFieldPriceType = "價格別";
inline constexpr const char* kFieldHolder = "推薦券商代號";
inline constexpr const char* kFieldAttribute = "委託屬性";
inline constexpr const char* kFieldSecondLeg = "第二腳";

} // namespace orderpanels
