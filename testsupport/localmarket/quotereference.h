// The local market's answers to what a quote client asks for besides subscriptions: the
// reference data after the log-in (symbol information per exchange, the trade-time and
// tick-size tables, the futures relations, the stocks' categories, and the proper ends of the
// transfers the market has nothing for) and the histories of an instrument's day so far.
// Every answer is built from the market's own data with the test server's frame builders.
#pragma once

#include "testsupport/localmarket/market.h"
#include "testsupport/quoteserver.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace localmarket {

// A category of stocks from the data file's [Categories] section: number=name,codes.
struct Category {
    int number = 0;
    std::string name; // UTF-8
    std::vector<std::string> codes;
};
// Reads the [Categories] section of the data file's text; lines that do not parse are left out.
std::vector<Category> ParseCategories(const std::string& text);

class QuoteReference {
public:
    // dataText: the data file's text, whose [Futures] and [Options] sections name the products
    // of the relations (a value after those the walk reads is the contract multiplier) and whose
    // [Warrants] section gives the warrants' terms.
    QuoteReference(const Market& market, std::vector<Category> categories, std::uint32_t tradeDate,
                   const std::string& dataText);

    // The answer to a reference-data request (format 9) or a history request (format 2);
    // empty for any other frame.
    std::string Answer(const plat::test::QuoteClientFrame& frame) const;

    // The stamp that closes each of the market's transfers: the trade date at 08:00.
    const std::string& Stamp() const { return stamp_; }

    // The single answers, by what they carry.
    std::string SymbolInfo(int exchange, int subExchange = 0) const; // 9/16 (4: the emerging stocks)
    // 9/18: the emerging stocks' recommending brokers (Recommendations, emerging.h).
    std::string TradeTimes(int exchange) const; // 9/11
    std::string TickSizes(int exchange) const; // 9/12
    std::string Relations() const; // 9/8
    std::string Categories(int exchange) const; // 9/6
    std::string Properties(int exchange) const; // 9/7
    std::string Dividends() const; // 9/2
    // 9/17 of exchange 1: each warrant's terms and underlying, each stock's information (sinf)
    // and property (scgp) texts.
    std::string AdvancedInfo() const;
    std::string BoardIndex(int exchange) const; // 9/14
    // 12/14 for the board of the request text "grptp=..,sgrp=..,grpid=..".
    std::string BoardContents(int exchange, const std::string& request) const;
    std::string History(const plat::test::QuoteHistoryRequest& request) const;

private:
    struct Product {
        std::string code;
        std::string name; // UTF-8
        char kind = 'F'; // 'F' futures, 'O' options
        std::string multiplier; // empty when the file gives none
        std::string underlying; // a stock future's stock; empty for an index product
    };
    // A stock's texts of the data file's [StockTexts] (as the file writes them, UTF-8).
    struct StockTexts {
        std::string information, properties, state;
    };

    static int PriceType(const Instrument& in);
    std::optional<int> CategoryOf(const std::string& code) const;
    std::vector<Instrument> Instruments(int exchange) const;
    // A board of the index: its four numbers, name, the codes the boards' lists find it by (each
    // followed by "|"), and its symbols.
    struct Board {
        int exchange = 0;
        int grptp = 0;
        int sgrp = 1;
        int grpid = -1; // -1: the heading that groups the boards with the same first three numbers
        std::string name; // UTF-8
        std::string set;
        std::vector<std::string> codes;
        std::string target; // the underlying it lists the warrants of (udlystk), empty for none
        std::string related; // the symbol it relates to, "exchange:sub-exchange:code" (rsno), or empty
    };
    // A warrant's terms from the data file's [Warrants] section (the walk reads the rest).
    struct Warrant {
        std::string code;
        std::string underlying;
        std::string issuer; // UTF-8
        bool put = false;
        std::string strike, ratio, issued; // as the file writes them
    };
    std::vector<Board> Boards(int exchange) const;

    const Market& market_;
    std::vector<Category> categories_;
    std::vector<Warrant> warrants_;
    std::vector<Product> products_;
    std::map<std::string, StockTexts> stockTexts_; // by code
    std::uint32_t tradeDate_;
    std::string stamp_;
};

} // namespace localmarket
