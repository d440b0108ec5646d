/*
 * Turns a margin question about an order into one GET on a gateway and picks the answer out of the
 * reply text. A query method clears the old state, stores its values and calls Send, which builds
 * the URL with a check value and either starts the GET or parks the URL while one is running. The
 * HTTP component's events lead back here: a reply is cut into groups and matched against the
 * stored values, and the outcome goes to OnResult before a parked URL is sent. The stored values
 * thus serve both as the request and as the filter for replies.
 */
#include "common/net/marginquery.h"

#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"

#include <utility>

namespace {

constexpr const char* kTrace = "[TMarginQuery] ";
constexpr std::string_view kOpen = "((";
constexpr std::string_view kClose = "))";

using TItems = std::vector<std::pair<std::string_view, std::string_view>>;

// "k1=v1;k2=v2" as (key, value) pairs; an item without '=' is a key with an empty value.
TItems SplitItems(std::string_view group)
{
    // The views point into the text of group, so the items are usable only while that text lives.
    // "a=1;b" gives (a, 1) and (b, empty), and a ';' at the very end adds no item.
    TItems items;
    while (!group.empty()) {
        const std::size_t end = group.find(';');
        const std::string_view item = group.substr(0, end);
        // Only the first '=' splits, so "k=a=b" keeps "a=b" as its value.
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            items.emplace_back(item, std::string_view());
        else
            items.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        if (end == std::string_view::npos)
            break;
        group.remove_prefix(end + 1);
    }
    return items;
}

// The first value of key; empty when missing.
std::string Value(const TItems& items, std::string_view key)
{
    for (const auto& [k, v] : items)
        if (k == key)
            return std::string(v);
    return std::string();
}

// A number of the reply, 0 when missing or not a number.
int Number(const TItems& items, std::string_view key)
{
    // A header without gdtype therefore compares as 0, which lets it match a request whose gdtype_
    // is 0.
    return StrToIntDef(Value(items, key), 0);
}

TOptionLeg LegOf(const TItems& items, char n)
{
    // For n = '1' the keys are bs1, poc1, eprc1 and setm1, the names Send writes; the braces below
    // fill the fields in the order the struct declares them.
    const std::string suffix(1, n);
    return TOptionLeg{Value(items, "bs" + suffix), Value(items, "poc" + suffix), Value(items, "eprc" + suffix),
                      Value(items, "setm" + suffix)};
}

std::string Trimmed(const std::string& text)
{
    // Text of blanks only has no first position and must leave early, since the length computed
    // below needs a real one.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

bool TOptionLeg::Matches(const TOptionLeg& a, const TOptionLeg& b)
{
    return a.bs == b.bs && a.poc == b.poc && a.eprc == b.eprc && a.setm == b.setm;
}

// ---- gateway setting ----

std::string TMarginGateway::UrlOfSetting(const std::string& setting)
{
    std::string url = Trimmed(setting);
    if (url.empty())
        return url;
    std::size_t authority = url.find("://");
    if (authority == std::string::npos) {
        url = "http://" + url;
        authority = 4;
    }
    // A '?' or '#' after the host also counts as something given, and then no default path is
    // added.
    if (url.find_first_of("/?#", authority + 3) == std::string::npos)
        url += DefaultPath;
    return url;
}

TMarginGateway TMarginGateway::FromSystemIni()
{
    const TMemIniFile ini(plat::ResolvePath(plat::AppFolder(plat::kFolderSystem) + "System.ini"));
    TMarginGateway gateway;
    gateway.url = UrlOfSetting(ini.ReadString("MarginQuery", "Gateway", std::string()));
    // Blanks are cut first; text that is still no number falls back to 1, which leaves the plain
    // byte sum as the check value.
    gateway.factor = StrToInt64Def(Trimmed(ini.ReadString("MarginQuery", "Factor", "1")), 1);
    return gateway;
}

// ---- query ----

TMarginQuery::TMarginQuery(TNMHTTP* http) : TMarginQuery(http, TMarginGateway::FromSystemIni()) { }

TMarginQuery::TMarginQuery(TNMHTTP* http, const TMarginGateway& gateway) : http_(http), gateway_(gateway)
{
    if (http_) {
        // The old handlers are saved before the new ones replace them, so that events can be
        // passed on and the destructor can restore them. The lambdas hold this, so the object has
        // to stay at its address.
        savedSuccess_ = http_->OnSuccess;
        savedFailure_ = http_->OnFailure;
        http_->OnSuccess = [this](TNMHTTP* sender, TCmdType cmd) { OnHttpSuccess(sender, cmd); };
        http_->OnFailure = [this](TNMHTTP* sender, TCmdType cmd) { OnHttpFailure(sender, cmd); };
        if (!gateway_.url.empty())
            localAddress_ = plat::LocalAddressToward(gateway_.url);
    }
    Reset();
}

TMarginQuery::~TMarginQuery()
{
    *alive_ = false;
    if (!http_)
        return;
    // A GET of ours still running would end in a handler of this object: stop it first.
    if (busy_)
        http_->Abort();
    // Put back what was there, an empty handler too: none of ours may stay in the component.
    http_->OnSuccess = std::move(savedSuccess_);
    http_->OnFailure = std::move(savedFailure_);
}

void TMarginQuery::Reset()
{
    // Only the request and its results are cleared; busy_, pendingUrl_ and the local address
    // survive. A query refused for its arguments has already passed through here, and with ftype_
    // empty ApplyReply accepts no header until the next query fills it.
    url_.clear();
    ftype_.clear();
    commodity_.clear();
    price_.clear();
    quantity_.clear();
    cogtamt_.clear();
    cmgtamt_.clear();
    optpremium_.clear();
    curr_.clear();
    gdtype_ = 0;
    combo_ = false;
    leg1_ = TOptionLeg();
    leg2_ = TOptionLeg();
}

bool TMarginQuery::Accepts(const std::string& commodity, const std::string& quantity) const
{
    return commodity.size() > 1 && StrToIntDef(quantity, 0) > 0;
}

std::int64_t TMarginQuery::CheckSum(std::string_view text, std::int64_t factor)
{
    // Bytes from 0x80 up count as negative: 0xE9 adds -23, not 233. The text "12" with factor 3
    // gives (49 + 50) * 3 = 297.
    std::int64_t sum = 0;
    for (char c : text)
        sum += static_cast<std::int8_t>(c);
    return sum * factor;
}

std::string TMarginQuery::PercentEncode(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out += c;
        } else {
            // The high four bits come first: ';' is 0x3B, so the digits at 3 and 11 give "%3B".
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

int TMarginQuery::QueryFutures(const std::string& commodity, const std::string& quantity)
{
    Reset();
    if (!Accepts(commodity, quantity))
        return 0;
    ftype_ = "1";
    commodity_ = commodity;
    quantity_ = quantity;
    return Send();
}

int TMarginQuery::QueryOption(const std::string& commodity, const std::string& quantity, const std::string& price,
                              const TOptionLeg& leg)
{
    Reset();
    // The price is required for a single leg only; a combination goes out without this check.
    if (!Accepts(commodity, quantity) || price.empty())
        return 0;
    ftype_ = "2";
    commodity_ = commodity;
    quantity_ = quantity;
    price_ = price;
    leg1_.Assign(leg);
    return Send();
}

int TMarginQuery::QueryOptionCombo(std::int16_t gdtype, const std::string& commodity, const std::string& quantity,
                                   const std::string& price, const TOptionLeg& leg1, const TOptionLeg& leg2)
{
    Reset();
    if (!Accepts(commodity, quantity))
        return 0;
    ftype_ = "2";
    combo_ = true;
    gdtype_ = gdtype;
    commodity_ = commodity;
    quantity_ = quantity;
    price_ = price;
    leg1_.Assign(leg1);
    leg2_.Assign(leg2);
    return Send();
}

int TMarginQuery::Send()
{
    if (!http_ || gateway_.url.empty())
        return 0;
    // A gateway named by host name has no route address before the first connection.
    if (localAddress_ == "0.0.0.0" && !http_->LocalIP().empty())
        localAddress_ = http_->LocalIP();

    const bool option = ftype_ == "2";
    const bool combo = option && combo_;
    std::vector<std::pair<const char*, std::string>> values;
    values.emplace_back("ftype", ftype_);
    if (combo)
        values.emplace_back("gdtype", std::to_string(gdtype_));
    values.emplace_back("comn", commodity_);
    values.emplace_back("qty", quantity_);
    if (option) {
        values.emplace_back("price", price_);
        values.emplace_back("bs1", leg1_.bs);
        values.emplace_back("poc1", leg1_.poc);
        values.emplace_back("eprc1", leg1_.eprc);
        values.emplace_back("setm1", leg1_.setm);
        if (combo) {
            values.emplace_back("bs2", leg2_.bs);
            values.emplace_back("poc2", leg2_.poc);
            values.emplace_back("eprc2", leg2_.eprc);
            values.emplace_back("setm2", leg2_.setm);
        }
    }
    values.emplace_back("sip", localAddress_);

    // The check value covers the values themselves, in request order, before any encoding.
    std::string checked = function_;
    std::string query = PercentEncode(function_);
    for (const auto& [key, value] : values) {
        checked += value;
        query += '&';
        query += key;
        query += '=';
        query += PercentEncode(value);
    }
    query += "&chksum=" + std::to_string(CheckSum(checked, gateway_.factor));
    // The setting may already carry a query of its own; '&' then continues it in place of a second
    // '?'.
    url_ = gateway_.url + (gateway_.url.find('?') == std::string::npos ? '?' : '&') + query;

    // The stored values already describe the new request here, so the reply to the running GET no
    // longer fits unless it asked for the same.
    if (busy_) {
        pendingUrl_ = url_;
        return 1;
    }
    // Set before Get runs, because SendPending does nothing while busy_ is clear.
    busy_ = true;
    if (!Issue(url_)) {
        busy_ = false;
        return 0;
    }
    return 1;
}

bool TMarginQuery::Issue(const std::string& url)
{
    OutputDebugString((kTrace + std::string("GET ") + url).c_str());
    return http_->Get(url);
}

void TMarginQuery::OnHttpSuccess(TNMHTTP* sender, TCmdType cmd)
{
    // The handlers called below may destroy this query. The shared flag and the copied handler are
    // locals, so they outlast it, and members are touched again only while the flag is still true.
    const std::shared_ptr<bool> alive = alive_;
    const THTTPEvent saved = savedSuccess_;
    if (cmd == CmdGET) {
        const std::string& body = http_->Body();
        OutputDebugString((kTrace + std::string("reply ") + body).c_str());
        const bool ok = ParseReply(body);
        if (OnResult) {
            // Called through a copy, so a handler that assigns OnResult anew or frees the query
            // does not destroy the function while it runs.
            const TResultEvent handler = OnResult;
            handler(this, ok);
        }
    }
    if (saved)
        saved(sender, cmd);
    // busy_ is still true while the handlers run, so a query made inside one is parked and goes
    // out here.
    if (*alive)
        SendPending();
}

void TMarginQuery::OnHttpFailure(TNMHTTP* sender, TCmdType cmd)
{
    const std::shared_ptr<bool> alive = alive_;
    const THTTPEvent saved = savedFailure_;
    if (OnResult) {
        const TResultEvent handler = OnResult;
        handler(this, false);
    }
    if (saved)
        saved(sender, cmd);
    if (*alive)
        SendPending();
}

void TMarginQuery::SendPending()
{
    if (!busy_)
        return;
    while (!pendingUrl_.empty()) {
        // pendingUrl_ is emptied before Issue, so a URL parked during that call is kept and found
        // by the loop if the GET is refused. The explicit clear is needed because a moved-from
        // string has unspecified content.
        const std::string url = std::move(pendingUrl_);
        pendingUrl_.clear();
        if (Issue(url))
            return;
    }
    busy_ = false;
}

bool TMarginQuery::ParseReply(std::string_view body)
{
    std::vector<std::string> groups;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = body.find(kOpen, from);
        if (open == std::string_view::npos)
            break;
        // In "((a=1))" the opening is at 0 and the closing at 5, so 5 - 0 - 2 = 3 characters are
        // taken and the scan goes on at 7. An opening that is not closed ends the scan, and the
        // groups found until then still count.
        const std::size_t close = body.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos)
            break;
        groups.emplace_back(body.substr(open + kOpen.size(), close - open - kOpen.size()));
        from = close + kClose.size();
    }
    return ApplyReply(groups);
}

bool TMarginQuery::ApplyReply(const std::vector<std::string>& groups)
{
    int countdown = 0;
    bool ok = false;
    for (const std::string& group : groups) {
        const TItems items = SplitItems(group);
        // The groups after a matching header are its results. With count=2 the next two are read
        // without a header check, each overwriting the one before, so the texts of the second
        // remain.
        if (countdown > 0) {
            --countdown;
            cogtamt_ = Value(items, "cogtamt");
            cmgtamt_ = Value(items, "cmgtamt");
            optpremium_ = Value(items, "optpremium");
            curr_ = Value(items, "curr");
            ok = true;
            continue;
        }
        // The values are compared as text, so "2" and "02" differ. Groups that follow a header
        // that does not fit are tested here as headers themselves.
        if (Value(items, "type") != function_ || Value(items, "ftype") != ftype_ ||
            Value(items, "comn") != commodity_ || Value(items, "qty") != quantity_)
            continue;
        if (ftype_ == "2") {
            if (Value(items, "price") != price_ || Number(items, "gdtype") != gdtype_)
                continue;
            if (!TOptionLeg::Matches(LegOf(items, '1'), leg1_))
                continue;
            // The second leg is compared only for gdtype 1 to 5; with other values the first leg
            // decides.
            if (gdtype_ >= 1 && gdtype_ <= 5 && !TOptionLeg::Matches(LegOf(items, '2'), leg2_))
                continue;
        } else if (ftype_ != "1") {
            continue;
        }
        // A missing, zero or negative count announces no results, so the next group is tested as a
        // header and a matching header alone does not make ok true.
        countdown = Number(items, "count");
    }
    return ok;
}
