#include "testsupport/localmarket/cloudlists.h"

#include "testsupport/localmarket/selectionpage.h"

#include "testsupport/connectionhub.h"
#include "testsupport/tcplistener.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace localmarket {

namespace {

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "a=b&c=d" into a map, values as they stand.
std::map<std::string, std::string> Pairs(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const auto eq = pair.find('=');
        if (eq != std::string::npos)
            out[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return out;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

std::string Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
    return text;
}

} // namespace

std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

CloudLists::CloudLists(int port, std::function<void(const std::string&)> log)
    : listener_(std::make_unique<plat::test::TcpListener>(port)), log_(std::move(log))
{
    if (!listener_->Listening())
        return;
    plat::test::ConnectionHub::Handlers handlers;
    handlers.received = [this](int id, std::string& pending) {
        const std::string reply = Reply(pending);
        if (reply.empty())
            return; // the request is not whole yet
        pending.clear();
        hub_->Send(id, reply);
        hub_->Close(id); // one request a connection, once its reply is out
    };
    hub_ = std::make_unique<plat::test::ConnectionHub>(*listener_, std::move(handlers));
    hub_->Start();
}

CloudLists::~CloudLists()
{
    if (hub_)
        hub_->Stop(); // its handler reaches hub_
}

int CloudLists::Port() const
{
    return listener_->Listening() ? listener_->Port() : 0;
}

int CloudLists::Connections() const
{
    return hub_ ? hub_->Accepted() : 0;
}

int CloudLists::ListenError() const
{
    return listener_->Error();
}

std::string CloudLists::Dataset(const Groups& groups) const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><message></message><dataset group_count=\"" +
        std::to_string(groups.size()) + "\" datatime=\"" + Now() + "\">";
    for (const auto& [no, group] : groups) {
        std::string caption = group.first;
        std::replace(caption.begin(), caption.end(), '+', ' ');
        xml += "<group group_no=\"" + std::to_string(no) + "\" group_name=\"" + Escaped(caption) + "\">";
        std::string products = group.second;
        std::replace(products.begin(), products.end(), '+', ' ');
        int k = 0;
        std::size_t start = 0;
        while (start < products.size()) {
            const std::size_t end = std::min(products.find('^', start), products.size());
            const std::string p = products.substr(start, end - start);
            start = end + 1;
            if (p.size() < 13)
                continue;
            const char kind = p[3];
            xml += "<product product_no=\"" + std::to_string(++k) + "\" product_type=\"" + std::string(1, kind) +
                "\"><id>" + Escaped(Trimmed(p.substr(4, 8))) + "</id><trade>" + p.substr(12, 1) + "</trade>";
            if (kind == 'F' && p.size() > 13)
                xml += "<mth>" + Escaped(Trimmed(p.substr(13, 18))) + "</mth>";
            if (kind == 'F' && p[12] == 'O' && p.size() >= 48)
                xml += "<cp>" + p.substr(31, 1) + "</cp><s_price>" + Trimmed(p.substr(32, 16)) + "</s_price>";
            xml += "</product>";
        }
        xml += "</group>";
    }
    return xml + "</dataset></result>";
}

std::string CloudLists::Answer(const std::string& target)
{
    const auto mark = target.find('?');
    const auto query = Pairs(mark == std::string::npos ? std::string() : target.substr(mark + 1));
    const auto type = query.find("Type");
    const auto param = query.find("Param");
    if (type == query.end() || param == query.end())
        return "<result><message>bad request</message></result>";
    auto fields = Pairs(PercentDecode(param->second));
    const std::string user = fields["EACCOUNT"];
    std::lock_guard lock(mutex_);
    if (type->second == "set_group" || type->second == "set_group2" || type->second == "set_group_bak") {
        const int no = std::atoi(fields["GROUP_NO"].c_str());
        if (user.empty() || no < 1 || no > 6)
            return "<result><message>bad group</message></result>";
        // The service's queries carry no password: only a user logged in at the market now may
        // change its lists.
        if (loggedIn_ && !loggedIn_(user)) {
            if (log_)
                log_("cloud " + type->second + " " + user + " refused: not logged in");
            return "<result><message>not logged in</message></result>";
        }
        auto& store = type->second == "set_group_bak" ? backups_ : groups_;
        store[user][no] = {fields["GROUP_NAME"], fields["PRODUCTS"]};
        if (log_)
            log_("cloud " + type->second + " " + user + " group " + std::to_string(no) + ": " + fields["PRODUCTS"]);
        return "<result><message></message><dataset group_count=\"1\" datatime=\"" + Now() + "\"><group group_no=\"" +
            std::to_string(no) + "\"/></dataset></result>";
    }
    if (type->second == "query_eaccount" || type->second == "query_eaccount_bak") {
        auto& store = type->second == "query_eaccount" ? groups_ : backups_;
        if (log_)
            log_("cloud " + type->second + " " + user + ": " + std::to_string(store[user].size()) + " groups");
        return Dataset(store[user]);
    }
    return "<result><message>unknown type</message></result>";
}

void CloudLists::SetPage(const std::string& path, Page page)
{
    std::lock_guard lock(mutex_);
    pages_[path] = std::move(page);
}

void CloudLists::SetLoggedIn(std::function<bool(const std::string& user)> loggedIn)
{
    std::lock_guard lock(mutex_);
    loggedIn_ = std::move(loggedIn);
}

std::string CloudLists::Reply(const std::string& request)
{
    constexpr std::size_t kLongestRequest = 65536;
    if (request.find("\r\n\r\n") == std::string::npos && request.size() < kLongestRequest)
        return std::string();
    const auto lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    std::string body;
    std::string status = "200 OK";
    std::string contentType = "text/xml; charset=utf-8";
    if (line.rfind("GET ", 0) == 0) {
        const auto space = line.find(' ', 4);
        const std::string target = line.substr(4, space == std::string::npos ? std::string::npos : space - 4);
        const std::string path = target.substr(0, target.find('?'));
        Page page;
        {
            std::lock_guard lock(mutex_);
            if (const auto found = pages_.find(path); found != pages_.end())
                page = found->second;
        }
        if (page) {
            std::map<std::string, std::string> query;
            const auto mark = target.find('?');
            for (const auto& [key, value] : Pairs(mark == std::string::npos ? std::string() : target.substr(mark + 1)))
                query[PercentDecode(key)] = PercentDecode(value);
            contentType = "text/html; charset=utf-8";
            body = page(query);
            if (body.empty()) {
                status = "404 Not Found";
                body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>查無資料</p></body></html>";
            }
        } else if (!SelectionAnswer(target, Port(), body, contentType)) {
            body = Answer(target);
        }
    } else {
        status = "405 Method Not Allowed";
    }
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace localmarket
