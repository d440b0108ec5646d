// The texts that are signed for an order, built from its escaped field table: with VellonMode off
// the body itself; with VellonMode on the field lists (names joined with "|", values with ",")
// or, with QMPTFuture on, the stock line for stock classes and the fixed-width line of futures and
// options.
#pragma once

#include <cstdint>
#include <string>

namespace orderfields {
class TOrderFieldTable;
}

struct TSigningInput {
    bool vellonMode = false;
    bool qmptFuture = false;
    bool newOrder = true;
    int spread = 0;
    // yyyymmdd of the exchange information whose class matches, or the kernel's trade date.
    std::int32_t tradeDate = 0;
};

struct TSigningTexts {
    std::string text; // what is signed
    std::string names; // tag 6004
    std::string copy; // tag 6002
};

// The price word table's row of an (escaped) price text; 9 when it has none.
int PriceWordRow(const std::string& price);

// The futures code of a product code and a month text (yyyymm, or longer for a weekly contract):
// "MTX", "202401" gives "MXFA4".
std::string FuturesCode(std::string code, const std::string& month);

// False when no text can be built (an unknown function byte).
bool BuildSigningTexts(const orderfields::TOrderFieldTable& t, const std::string& body, const TSigningInput& in,
                       TSigningTexts& out);
