/*
 * Answers request targets from one table of screens: the page turns each row into a link carrying
 * its condition, and the target of that link comes back here to be matched against the same table
 * and answered with the row's symbols and filter. Nothing is kept between requests.
 */
#include "testsupport/localmarket/selectionpage.h"

#include <array>

namespace localmarket {

namespace {

struct Screen {
    // Serves as element id, query value and lookup key, written unescaped, so it must be unique
    // and plain ASCII.
    const char* Condition;
    const char* Caption;
    const char* Symbols;
    const char* Filter;
    const char* FilterCaption; // percent-escaped code page 950, as the service sends it
};

// Stocks of the local market's list.
constexpr std::array<Screen, 3> Screens = {{
    {"red", "紅K選股", "2330:2317:2454:2308", "RK", "%AC%F5K"},
    {"volume", "量增選股", "2303:2002:2603:2609", "VU", "%B6q%BCW"},
    {"strong", "強勢選股", "2382:2357:2379:2207", "ST", "%B1j%B6%D5"},
}};

// Each screen a box at a place of its own (the first at 40, 80 to 360, 130), so that a click
// can choose it.
std::string Page(int port)
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>選股</title><style>"
                       "body{background:#fff8e8;font-family:sans-serif;margin:0}"
                       "h2{position:absolute;left:40px;top:10px;margin:0;color:#803000}"
                       "a{position:absolute;left:40px;width:320px;height:50px;line-height:50px;text-align:center;"
                       "border:1px solid #c08040;background:#ffffff;color:#803000;font-size:22px;"
                       "text-decoration:none}</style></head><body><h2>選股</h2>";
    int top = 80;
    for (const Screen& s : Screens) {
        html += std::string("<a id=\"") + s.Condition + "\" style=\"top:" + std::to_string(top) +
            "px\" href=\"palvenor.appcmd:http://127.0.0.1:" + std::to_string(port) +
            "/VMQ_selection/pick?cond=" + s.Condition + "\">" + s.Caption + "</a>";
        // Boxes start at 80, 150 and 220; a step below the 52 pixels of height and borders would
        // make them overlap.
        top += 70;
    }
    return html + "</body></html>";
}

} // namespace

bool SelectionAnswer(const std::string& target, int port, std::string& body, std::string& contentType)
{
    const std::string folder = "/VMQ_selection/";
    // False leaves body and contentType untouched.
    if (target.rfind(folder, 0) != 0)
        return false;
    const std::string rest = target.substr(folder.size());
    if (rest == "A00002.phtml" || rest.rfind("A00002.phtml?", 0) == 0) {
        body = Page(port);
        contentType = "text/html; charset=utf-8";
        return true;
    }
    contentType = "text/plain; charset=big5";
    const std::string pick = "pick?cond=";
    if (rest.rfind(pick, 0) == 0) {
        // Everything after "cond=" is compared whole, so "red&x=1" matches no screen.
        const std::string condition = rest.substr(pick.size());
        for (const Screen& s : Screens)
            if (condition == s.Condition) {
                // The caption goes out still escaped, keeping the body ASCII: "red" ends in
                // "&filter=RK&filterc=%AC%F5K".
                body = std::string("run=VMQ_kchart&type=D&sno=") + s.Symbols + "&filter=" + s.Filter +
                    "&filterc=" + s.FilterCaption;
                return true;
            }
    }
    // Unknown pages and conditions under the folder still count as answered.
    body = "run=none";
    return true;
}

} // namespace localmarket
