// The cloud watch-list service as SkyMirror speaks it: the GET queries of its five forms (the
// group parts, the product texts), the XML replies and the six board records built from a
// download. Everything the service sends is outside input and is checked before it is applied:
// group numbers 1 to 6, at most 50 products a group, product ids of at most 19 bytes; a reply
// that is not well-formed applies nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TBoardNotice;

namespace skymirror {

// The product-code table: name = the terminal's code, value = the service's.
using CodeTable = std::vector<std::pair<std::string, std::string>>;
std::string ToServiceCode(const CodeTable& table, const std::string& code);
std::string FromServiceCode(const CodeTable& table, const std::string& code);
CodeTable ParseCodeTable(const std::string& text);

// What a product text needs of a quote symbol.
struct ProductSymbol {
    int market = 0; // exchange of the 24-byte key: 1 stocks, 2 futures and options
    int kind = 0; // sub-exchange of the key: 4 emerging stocks, 3 options (market 2)
    std::string symbol; // SYMBOL text (field 331)
    std::string commodity; // commodity code
    std::string setmon; // SETMON text (field 333)
    int typeCode = 0; // 243: the near month
    int callPut = 0; // 1 call, 2 put
    double strike = 0;
};

// The k-th product text of a group with blanks as "+", or "" for a symbol that has none.
std::string ProductText(int k, const ProductSymbol& symbol, const CodeTable& table);
// The products' texts numbered from 1, those with none left out, joined by "%5E".
std::string ProductsPart(const std::vector<ProductSymbol>& symbols, const CodeTable& table);

// Percent-encoding of a query value (unreserved characters stay, everything else %XX).
std::string PercentEncode(const std::string& text);
// The HTML form encoding of a UTF-8 text: a blank becomes "+".
std::string FormEncode(const std::string& utf8);

// "%26GROUP_NO%3D" n "%26GROUP%5FNAME%3D" caption "%26PRODUCTS%3D" products.
std::string GroupPart(int n, const std::string& captionUtf8, const std::string& products);

enum class Query { Download, Restore, Upload, BackupUpload, SilentUpload };
// The request's address; the user id is percent-encoded. SilentUpload goes to service2 and
// carries the address; groupPart is "" for the downloads.
std::string RequestUrl(Query query, const std::string& service1, const std::string& service2, const std::string& userId,
                       const std::string& address, const std::string& groupPart);

// The user id as a file-name part, or "" when it cannot be one (empty, a separator, "..", a
// control character).
std::string FileNameUserId(const std::string& userId);
// The log-in's id as this window uses it: upper-cased unless it starts with the broker code.
std::string NormaliseUserId(const std::string& id, const std::string& brokerCode);

// A caption in code page 950 of at most 39 bytes, cut at a character boundary.
std::string BoardCaption(const std::string& utf8);

struct Product {
    int position = 0; // product_no - 1
    std::string type; // "S" or "F", upper-cased
    std::string id, trade, mth, cp, strike;
};
struct Group {
    int no = 0;
    std::string name; // UTF-8
    bool hasName = false;
    std::vector<Product> products;
};
struct Reply {
    bool hasDataset = false;
    int groupCount = 0;
    std::string datatime;
    std::string message; // the service's error text
    std::vector<Group> groups;
};
constexpr int kMaxProducts = 50;
constexpr std::size_t kMaxIdBytes = 19;

// False for text that is not well-formed XML (nothing is applied then).
bool ParseReply(const std::string& text, Reply* reply);

// prefix + "yyyy/mm/dd  hh:nn:ss" from "yyyymmddhhnnss"; "" when the stamp is not 14 digits.
std::string TimeText(const std::string& prefix, const std::string& datatime);

// The six board records of kind 6 from a reply: zero-filled, named FreeBoard_0 to 5, captions
// "自選一" to "自選六" unless the group names one, kind "PROFILE", flag 1, each with a new
// symbol list filled by lookup (a product position beyond the list appends). The caller frees
// the records and lists with FreeBoards.
using Lookup = std::function<void*(const Product&)>;
std::vector<TBoardNotice*> BuildBoards(const Reply& reply, const Lookup& lookup);
void FreeBoards(std::vector<TBoardNotice*>& boards);

} // namespace skymirror
