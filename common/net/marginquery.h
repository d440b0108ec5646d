// TMarginQuery: asks the broker's margin gateway over HTTP how much margin (and premium) an
// order would tie up, for a futures order, one option leg or a two-leg option combination. The
// order form owns one beside its HTTP component; the answer arrives later through OnResult.
//
// One request at a time: a query made while a GET runs only leaves its URL as the one pending
// request (replacing an older one), sent when the running GET ends. A reply counts only when its
// header repeats the values of the newest request, so a late answer to an older one is ignored.
//
// The gateway is a deployment setting: System.ini [MarginQuery] Gateway (a host, host:port or
// URL; a URL without a path gets /KVTAPGW/index.phtml) and Factor (the check value's factor agreed
// with the gateway's operator, 1 when missing). Without a gateway every query is refused.
#pragma once

#include "platform/net/nmhttp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One option leg of a request: side, call or put, strike (exercise price), settlement month.
struct TOptionLeg {
    std::string bs;
    std::string poc;
    std::string eprc;
    std::string setm;

    void Assign(const TOptionLeg& other) { *this = other; }
    // True when all four texts of the two legs are equal.
    static bool Matches(const TOptionLeg& a, const TOptionLeg& b);
};

// Where the gateway is and the factor of the check value.
struct TMarginGateway {
    static constexpr const char* DefaultPath = "/KVTAPGW/index.phtml";

    std::string url; // empty: no gateway
    std::int64_t factor = 1;

    // Reads [MarginQuery] of System.ini in the application's System folder.
    static TMarginGateway FromSystemIni();
    // The gateway URL of a setting: a scheme ("http://") and the default path added when missing.
    static std::string UrlOfSetting(const std::string& setting);
};

class TMarginQuery {
public:
    // The owner's handler: the query and whether a matching reply arrived.
    using TResultEvent = std::function<void(TMarginQuery* query, bool ok)>;

    // With a component, its success and failure handlers are kept and this query's put in their
    // place until it goes. The component must outlive the query.
    explicit TMarginQuery(TNMHTTP* http);
    TMarginQuery(TNMHTTP* http, const TMarginGateway& gateway);
    // Stops a GET it started (no handler of it runs afterwards) and puts back the handlers.
    ~TMarginQuery();
    TMarginQuery(const TMarginQuery&) = delete;
    TMarginQuery& operator=(const TMarginQuery&) = delete;

    void Reset();

    // 1 when the request was sent or queued, 0 when it was refused (commodity of one character
    // or less, quantity not a number above 0, empty price of a single leg, no component or no
    // gateway); a refused query sends nothing.
    int QueryFutures(const std::string& commodity, const std::string& quantity);
    int QueryOption(const std::string& commodity, const std::string& quantity, const std::string& price,
                    const TOptionLeg& leg);
    int QueryOptionCombo(std::int16_t gdtype, const std::string& commodity, const std::string& quantity,
                         const std::string& price, const TOptionLeg& leg1, const TOptionLeg& leg2);

    // Collects the texts between "((" and the next "))" and applies them; true when a group of
    // results under a header matching the request was found.
    bool ParseReply(std::string_view body);
    bool ApplyReply(const std::vector<std::string>& groups);

    // The check value of a text: the sum of its bytes as signed 8-bit values, times factor.
    static std::int64_t CheckSum(std::string_view text, std::int64_t factor);
    // Every byte outside the unreserved URL characters as %XX.
    static std::string PercentEncode(std::string_view value);

    TResultEvent OnResult;

    bool Busy() const { return busy_; }
    const std::string& PendingUrl() const { return pendingUrl_; }
    const std::string& Url() const { return url_; }
    const std::string& LocalAddress() const { return localAddress_; }
    const std::string& Function() const { return function_; }
    const std::string& Ftype() const { return ftype_; }
    const std::string& Commodity() const { return commodity_; }
    const std::string& Price() const { return price_; }
    const std::string& Quantity() const { return quantity_; }
    std::int16_t Gdtype() const { return gdtype_; }
    const TOptionLeg& Leg1() const { return leg1_; }
    const TOptionLeg& Leg2() const { return leg2_; }
    // Results of the last matching reply (empty until one arrived).
    const std::string& Cogtamt() const { return cogtamt_; }
    const std::string& Cmgtamt() const { return cmgtamt_; }
    const std::string& OptPremium() const { return optpremium_; }
    const std::string& Curr() const { return curr_; }

private:
    bool Accepts(const std::string& commodity, const std::string& quantity) const;
    // Fills in the request, builds the URL and sends it.
    int Send();
    // Writes the URL to the debug output and starts the GET; false when the component refuses.
    bool Issue(const std::string& url);
    void OnHttpSuccess(TNMHTTP* sender, TCmdType cmd);
    void OnHttpFailure(TNMHTTP* sender, TCmdType cmd);
    // After a GET ended: the pending request goes next, or the query is idle again.
    void SendPending();

    bool busy_ = false;
    std::string pendingUrl_;
    bool combo_ = false; // the request has a second leg
    // Cleared by the destructor, so a handler that freed the query stops touching it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TNMHTTP* http_ = nullptr;
    THTTPEvent savedSuccess_;
    THTTPEvent savedFailure_;
    TMarginGateway gateway_;
    std::string localAddress_ = "0.0.0.0";
    std::string function_ = "GetMargin";
    std::string url_;
    std::string ftype_;
    std::string commodity_;
    std::string price_;
    std::string quantity_;
    std::int16_t gdtype_ = 0;
    TOptionLeg leg1_;
    TOptionLeg leg2_;
    std::string cogtamt_;
    std::string cmgtamt_;
    std::string optpremium_;
    std::string curr_;
};
