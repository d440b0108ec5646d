#include "modules/pricegate/shared/loginflow.h"

#include "platform/core/exceptions.h"
#include "platform/core/syserror.h"
#include "platform/core/sysutils.h"

#include <bit>
#include <cstdlib>
#include <exception>

namespace logingate {

int LoginResultText(int subtype)
{
    static constexpr int texts[] = {3506, 3501, 3511, 33361, 33229, 3626, 33564, 33094, 33365, 32433, 33294};
    if (subtype == LoginAccepted)
        return 0;
    if (subtype >= 1 && subtype <= 11)
        return texts[subtype - 1];
    return 33551;
}

std::string RefusalCaption(const std::string& title, const std::string& resultText, int subtype)
{
    // The server's result number stays in the log: a trader reads the reason, not the code.
    (void)subtype;
    return title + " - " + resultText;
}

std::string LinkErrorSentence(int code)
{
    if (code == 0)
        return "伺服器已關閉連線。";
    if (code == -2)
        return "連線逾時。";
    // The socket errors' sentences are the platform's, one table for every link and window.
    if (code >= 10000 && code < 12000) {
        const std::string text = SysErrorMessage(static_cast<DWORD>(code));
        if (text.rfind("未知的錯誤", 0) != 0)
            return text;
    }
    return "網路連線發生錯誤。";
}

std::string SystemErrorText(int code)
{
    return LinkErrorSentence(code);
}

std::string ConnectErrorText(int code, const std::string& format20368)
{
    if (code < -3 || code > 0)
        return SystemErrorText(code);
    try {
        return Format(format20368, code);
    } catch (const std::exception&) {
        // A language text whose format does not take one number: shown as it stands.
        return format20368;
    }
}

std::string LoginCallFailedText(int result, const std::string& text33550)
{
    if (result == 9256)
        return text33550;
    (void)result; // the number is the log's, not the trader's
    return "無法向報價主機登入，請稍後再試。";
}

TDropAction DropActionFor(int code)
{
    if (code == 0)
        return daReconnectDialog;
    if (code == -1 || code == -3)
        return daNothing;
    return daReconnectPolicy;
}

TPolicyAction PolicyFor(bool networkUp, bool loggedIn)
{
    if (networkUp)
        return paReconnectIn3s;
    return loggedIn ? paWatchNetwork : paNone;
}

int TrayCycleInterval(std::int64_t lastBytes, std::int64_t bytes)
{
    const std::uint64_t diff = std::uint64_t(std::llabs(bytes - lastBytes));
    int level = diff ? int(std::bit_width(diff)) : 0;
    if (level > 11)
        level = 11;
    return 250 - 20 * level;
}

std::string TStatusAnimation::Next(const std::string& connectingText)
{
    if (step_ == 0)
        text_ = connectingText;
    else
        text_ += ".";
    step_ = step_ >= 6 ? 0 : step_ + 1;
    return text_;
}

TCountDown::TCountDown(std::uint32_t seed)
{
    std::mt19937 generator(seed);
    remaining_ = std::uint16_t(std::uniform_int_distribution<int>(1, 59)(generator));
}

bool TCountDown::Tick()
{
    if (remaining_ > 0)
        --remaining_;
    return remaining_ == 0;
}

} // namespace logingate
