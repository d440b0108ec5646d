// TOrderFormLinks: what the order form takes from its linked windows. A symbol another window
// hands over is checked, its account found, its tab shown and its panel filled, then the side and
// price of the request applied (orderformlinks_symbol.cpp, orderformlinks_fill.cpp,
// orderformlinks_side.cpp); a prepared order fills its panel without being sent
// (orderformlinks_orders.cpp); link items and the link's notices are taken in
// (orderformlinks_notices.cpp).
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/wintypes.h"

#include <cstdint>

class TComboBox;
class TTAccountForm;
struct TSyncItem;
struct TSyncOrderHint;

namespace records {
struct AccountPairRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

// A symbol received from a linked window, as the link hands it over.
#pragma pack(push, 1)
struct TLinkedSymbol {
    std::uint8_t Valid;
    records::TSymbolKey Key;
    std::uint8_t Detail[16];
    char Text[20];
};
#pragma pack(pop)
static_assert(sizeof(TLinkedSymbol) == 61);

class TOrderFormLinks {
public:
    explicit TOrderFormLinks(TTAccountForm& form) : form_(form) { }
    TOrderFormLinks(const TOrderFormLinks&) = delete;
    TOrderFormLinks& operator=(const TOrderFormLinks&) = delete;

    // A symbol put into the panel of its product tab (from a quote symbol, or from an order
    // symbol: mode 1 into the conditional-order bar), and a foreign futures contract selected by
    // its exchange, product and month texts.
    bool FillPanelFromQuote(records::TQuoteSymbolRecord* record, std::int32_t flag, const TSyncOrderHint* block);
    void FillPanelFromOrderSymbol(records::SymbolRecord* record, std::int32_t mode);
    bool SelectForeignContract(std::uint16_t exchange, records::SymbolRecord* record, TComboBox* contracts,
                               TComboBox* products);
    // A symbol from another window checked, its account found (and chosen when asked), its tab
    // shown and its panel filled; the account that may trade a market.
    bool ApplyQuoteSymbol(records::TQuoteSymbolRecord* record, bool selectAccount, const TSyncOrderHint* block);
    bool ApplyOrderSymbol(records::SymbolRecord* record, bool selectAccount);
    bool FindAccountForExchange(std::int16_t exchange, int& index);
    // A linked window's symbol (a TLinkedSymbol) with its side-and-price block.
    void ApplySymbolFromMessage(void* record);
    // The side and price of a request, pressed and written into the panel its symbol went to.
    void ApplySideAndPrice(TSyncOrderHint* block);
    // A link item from a linked window: symbol parts, prepared orders and option strategies.
    void ReceiveSyncItem(TSyncItem* item);
    // The link's notice (VNTR_SYNCLINK) and the order form's symbol message.
    void HandleLinkNotice(LPARAM lParam);
    void HandleSymbolMessage(LPARAM lParam);
    // A decimal text read as the C library's atol reads it.
    static long ParseLong(const char* text);

    // The symbol the link received last.
    TLinkedSymbol LinkedSymbol{};

    // A symbol from a linked window moves the focus to the panel's next entry (off while the
    // account lists reload).
    bool FocusMovesOn = false;

private:
    void ClearSymbolEntry(records::SymbolRecord* record);
    // The account for a symbol of that exchange: the candidate (at position in the account box)
    // when it may trade there, else the first that may; refused with a message when none may.
    // Then the symbol's entry cleared, the account chosen when asked, applied and its panel shown.
    bool TakeAccountFor(records::SymbolRecord* symbol, records::AccountPairRecord* candidate, int position,
                        std::int16_t exchange, bool selectAccount, char letter);
    void ApplyLinkedStockOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                               const char* text20, records::SymbolRecord* symbol);
    void ApplyLinkedDerivativeOrder(records::SymbolRecord* symbol, const std::uint8_t* data148, const char* text196,
                                    std::uint8_t byte212);
    void ApplyLinkedEmergingOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                                  const char* text20, records::SymbolRecord* symbol);
    void ApplyLinkedComplexOrder(const void* record);

    TTAccountForm& form_;
    // The quote symbol the form had when a symbol from another window began to apply.
    records::TQuoteSymbolRecord* prevQuoteRecord_ = nullptr;
};
