/*
 * Translates between watch-list groups and the text the service exchanges, with no network access
 * and no state of its own. On the way out, ProductText writes one product in fixed columns,
 * ProductsPart joins them, GroupPart adds number and caption, and RequestUrl puts the result into
 * the query. On the way in, ParseReply reads the XML into a Reply and BuildBoards turns that into
 * six boards, using a lookup supplied by the caller. The parts passed to RequestUrl as groupPart
 * are already encoded and must not be encoded again.
 */
#include "transfer/skymirror/skymirrorprotocol.h"

#include "common/records/boardnotice.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/net/xmldoc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace skymirror {

namespace {

// The products are padded with blanks to fixed columns, and a blank cannot stand in a URL; "+"
// keeps the column widths.
std::string Blanks(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '+');
    return text;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is required, as toupper is undefined for negative values, which
    // bytes above 0x7F can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The text of the first descendant element of that name.
std::string ValueOf(const xmldoc::Node& node, const char* name)
{
    const xmldoc::Node* found = node.FindFirst(name);
    return found ? found->text : std::string();
}

// The whole text must be a number: "12" passes, "12a" and "" do not. An overflow makes strtol
// return its limit, which the range test refuses where long is wider than the range. On failure
// *value is left untouched, so the caller's default survives.
bool ToInt(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || v < -1000000 || v > 1000000)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// Searches depth first and passes over a dataset without children, so an empty one counts as no
// dataset at all.
const xmldoc::Node* FindDataset(const xmldoc::Node& node)
{
    for (const xmldoc::Node& child : node.children) {
        if (child.name == "dataset" && !child.children.empty())
            return &child;
        if (const xmldoc::Node* found = FindDataset(child))
            return found;
    }
    return nullptr;
}

} // namespace

// The first match wins and an unknown code comes back unchanged, so an empty table simply sends
// the codes as they are. FromServiceCode is the reverse and follows the same rules.
std::string ToServiceCode(const CodeTable& table, const std::string& code)
{
    for (const auto& [name, value] : table)
        if (name == code)
            return value;
    return code;
}

std::string FromServiceCode(const CodeTable& table, const std::string& code)
{
    for (const auto& [name, value] : table)
        if (value == code)
            return name;
    return code;
}

// Reads lines of the form name=value, split at the first "=": "A=B=C" gives the name A and the
// value "B=C". Lines without "=" or with nothing before it are skipped, and the last line needs no
// line break.
CodeTable ParseCodeTable(const std::string& text)
{
    CodeTable table;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            table.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
    return table;
}

// Number k, type and padded columns: stock 2330 as the first product gives "001S2330++++T". A TXO
// call for 202406 at 18000 as the second gives "002FTXO+++++O202406++++++++++++C0000000018000.00".
// Empty text means that the product cannot be expressed and is to be left out.
std::string ProductText(int k, const ProductSymbol& s, const CodeTable& table)
{
    char text[128];
    if (s.market == 1) {
        const std::string code = ToServiceCode(table, s.symbol);
        std::snprintf(text, sizeof text, "%03dS%-8s%1c", k, code.c_str(), s.kind == 4 ? 'E' : 'T');
        return Blanks(text);
    }
    if (s.market != 2 || s.commodity.size() > 8)
        return std::string();
    const std::string code = ToServiceCode(table, s.commodity);
    if (s.kind == 3) {
        std::snprintf(text, sizeof text, "%03dF%-8sO%-18s%1c%016.2f", k, code.c_str(), s.setmon.c_str(),
                      s.callPut == 1 ? 'C' : 'P', s.strike);
        return Blanks(text);
    }
    std::string month = s.typeCode == 243 ? std::string("NEARMM") : s.setmon;
    const auto dash = month.find('-');
    if (dash != std::string::npos)
        month[dash] = '/';
    std::snprintf(text, sizeof text, "%03dF%-8sF%-18s", k, code.c_str(), month.c_str());
    return Blanks(text);
}

// k grows only for a product that yields text, so the numbers have no gaps: if the second of three
// is left out, the third becomes 002. The separator "%5E" is an encoded "^".
std::string ProductsPart(const std::vector<ProductSymbol>& symbols, const CodeTable& table)
{
    std::string joined;
    int k = 0;
    for (const ProductSymbol& s : symbols) {
        if (k >= kMaxProducts)
            break;
        const std::string text = ProductText(k + 1, s, table);
        if (text.empty())
            continue;
        ++k;
        if (!joined.empty())
            joined += "%5E";
        joined += text;
    }
    return joined;
}

std::string PercentEncode(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Three characters and the terminator fit exactly, because an unsigned char never
            // needs more than two hex digits.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Differs from PercentEncode only in the blank: "A B" becomes "A+B" here and "A%20B" there.
std::string FormEncode(const std::string& utf8)
{
    std::string out;
    for (unsigned char c : utf8) {
        if (c == ' ') {
            out += '+';
        } else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// "&" and "=" are written as %26 and %3D so that the outer query takes everything as part of the
// one Param value; decoded, it begins "&GROUP_NO=1" for the first group.
std::string GroupPart(int n, const std::string& captionUtf8, const std::string& products)
{
    return "%26GROUP_NO%3D" + std::to_string(n) + "%26GROUP%5FNAME%3D" + FormEncode(captionUtf8) + "%26PRODUCTS%3D" +
        products;
}

// The address is used by the silent upload alone, which is also the one query sent to service2.
// Download and restore ignore groupPart.
std::string RequestUrl(Query query, const std::string& service1, const std::string& service2, const std::string& userId,
                       const std::string& address, const std::string& groupPart)
{
    const std::string user = PercentEncode(userId);
    switch (query) {
    case Query::Download:
        return service1 + "?Source=NET&Type=query_eaccount&Param=EACCOUNT%3D" + user;
    case Query::Restore:
        return service1 + "?Source=NET&Type=query_eaccount_bak&Param=EACCOUNT%3D" + user;
    case Query::Upload:
        return service1 + "?Source=NET&Type=set_group&Param=EACCOUNT%3D" + user + groupPart;
    case Query::BackupUpload:
        return service1 + "?Source=NET&Type=set_group_bak&Param=EACCOUNT%3D" + user + groupPart;
    case Query::SilentUpload:
        return service2 + "?Source=NET&Type=set_group2&Param=EACCOUNT%3D" + user + "%26CUSTINFO%3D" +
            PercentEncode(address) + groupPart;
    }
    return std::string();
}

// Refuses ids that could lead out of the folder or break a file name: separators, a colon, "..", a
// lone "." and control characters. Bytes from 0x80 upwards pass, so UTF-8 names work.
std::string FileNameUserId(const std::string& userId)
{
    if (userId.empty() || userId == "." || userId.find("..") != std::string::npos ||
        userId.find_first_of("/\\:") != std::string::npos)
        return std::string();
    for (unsigned char c : userId)
        if (c < 0x20 || c == 0x7f)
            return std::string();
    return userId;
}

// An id that begins with the first three characters of the broker code keeps its case; any other
// is raised to upper case. With code "X01", "X01ab" stays as it is and "x01ab" becomes "X01AB".
std::string NormaliseUserId(const std::string& id, const std::string& brokerCode)
{
    if (!brokerCode.empty() && id.compare(0, 3, brokerCode, 0, 3) == 0 && id.size() >= 3)
        return id;
    return Upper(id);
}

// The text is converted first, because the cut works on CP950 text, the encoding the boards hold.
std::string BoardCaption(const std::string& utf8)
{
    return plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), 39);
}

// False means unreadable XML only. A readable reply without a dataset returns true with hasDataset
// unset, so callers have to test both.
bool ParseReply(const std::string& text, Reply* reply)
{
    *reply = Reply{};
    xmldoc::Node root;
    if (!xmldoc::Parse(text, &root))
        return false;
    if (const xmldoc::Node* message = root.FindFirst("message"))
        reply->message = message->text;
    const xmldoc::Node* dataset = FindDataset(root);
    if (!dataset)
        return true;
    reply->hasDataset = true;
    ToInt(dataset->Attribute("group_count"), &reply->groupCount);
    reply->datatime = dataset->Attribute("datatime");
    for (const xmldoc::Node& g : dataset->children) {
        Group group;
        // BuildBoards uses no - 1 as an index into its six boards, so a number outside 1 to 6 must
        // not get through.
        if (!ToInt(g.Attribute("group_no"), &group.no) || group.no < 1 || group.no > 6)
            continue;
        group.hasName = g.attributes.count("group_name") != 0;
        group.name = g.Attribute("group_name");
        for (const xmldoc::Node& p : g.children) {
            if (static_cast<int>(group.products.size()) >= kMaxProducts)
                break;
            Product product;
            int no = 0;
            if (!ToInt(p.Attribute("product_no"), &no) || no < 1 || no > kMaxProducts)
                continue;
            // The service counts from 1 and the lists from 0: product_no 1 becomes position 0.
            product.position = no - 1;
            product.type = Upper(p.Attribute("product_type"));
            product.id = ValueOf(p, "id");
            product.trade = ValueOf(p, "trade");
            product.mth = ValueOf(p, "mth");
            product.cp = ValueOf(p, "cp");
            product.strike = ValueOf(p, "s_price");
            if (product.id.size() > kMaxIdBytes)
                continue;
            group.products.push_back(std::move(product));
        }
        reply->groups.push_back(std::move(group));
    }
    return true;
}

// "20240603142530" becomes "2024/06/03  14:25:30" after the prefix. Anything but 14 digits gives
// empty text; whether the digits form a real date is not checked.
std::string TimeText(const std::string& prefix, const std::string& t)
{
    if (t.size() != 14 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::string();
    return prefix + t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2) + "  " + t.substr(8, 2) + ":" +
        t.substr(10, 2) + ":" + t.substr(12, 2);
}

// The caller owns the boards and their lists and releases them with FreeBoards. All six are
// created first, in order, each with a default caption and an empty list, so group n is found at
// index n - 1.
std::vector<TBoardNotice*> BuildBoards(const Reply& reply, const Lookup& lookup)
{
    static const char* const numerals[] = {"一", "二", "三", "四", "五", "六"};
    std::vector<TBoardNotice*> boards;
    for (int i = 0; i < 6; ++i) {
        auto* b = new TBoardNotice;
        std::memset(b, 0, sizeof *b);
        std::snprintf(b->SectionName, sizeof b->SectionName, "FreeBoard_%1d", i);
        const std::string caption = BoardCaption(std::string("自選") + numerals[i]);
        // At most one byte less than the field is copied, and the zeroed struct supplies the
        // terminator.
        std::memcpy(b->SourceTag, caption.data(), std::min(caption.size(), sizeof b->SourceTag - 1));
        std::strcpy(b->KindName, "PROFILE");
        b->BoardNo = i;
        b->Flag = 1;
        b->List = new TList;
        boards.push_back(b);
    }
    if (reply.groupCount == 0)
        return boards;
    for (const Group& group : reply.groups) {
        TBoardNotice* b = boards[static_cast<std::size_t>(group.no - 1)];
        if (group.hasName && !group.name.empty()) {
            const std::string caption = BoardCaption(group.name);
            // The default caption is wiped first, or its tail would remain behind a shorter new
            // one.
            std::memset(b->SourceTag, 0, sizeof b->SourceTag);
            std::memcpy(b->SourceTag, caption.data(), std::min(caption.size(), sizeof b->SourceTag - 1));
        }
        for (const Product& p : group.products) {
            void* record = lookup ? lookup(p) : nullptr;
            if (!record)
                continue;
            // Positions are a wish, not a slot: with products 1 and 3 found and 2 missing, product
            // 3 has position 2 but the count is 1, so it is appended and the gap closes. A product
            // arriving late with a lower position is inserted ahead.
            if (p.position < b->List->Count())
                b->List->Insert(p.position, record);
            else
                b->List->Add(record);
        }
    }
    return boards;
}

// The records in the lists are not deleted, as they came from the lookup. Clearing the vector
// leaves no dangling pointers behind and makes a second call harmless.
void FreeBoards(std::vector<TBoardNotice*>& boards)
{
    for (TBoardNotice* b : boards) {
        delete b->List;
        delete b;
    }
    boards.clear();
}

} // namespace skymirror
