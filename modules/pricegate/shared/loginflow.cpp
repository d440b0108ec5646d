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
    return Format("%s - %s(%d)", title, resultText, subtype);
}

std::string LinkErrorSentence(int code)
{
    switch (code) {
    case 0:
        return "伺服器已關閉連線。";
    case -2:
        return "連線逾時。";
    case WSAEWOULDBLOCK:
        return "伺服器忙碌中。";
    case WSAEADDRINUSE:
        return "本機的連線位址已在使用中。";
    case 10049: // address not available
        return "無法使用所指定的連線位址。";
    case WSAENETDOWN:
        return "網路已中斷，請檢查網路連線。";
    case WSAENETUNREACH:
        return "無法連到網路，請檢查網路連線。";
    case WSAENETRESET:
        return "網路連線逾時已中斷。";
    case WSAECONNABORTED:
        return "連線已被本機中止。";
    case WSAECONNRESET:
        return "連線已被主機中斷。";
    case WSAENOTCONN:
        return "尚未連線到主機。";
    case WSAESHUTDOWN:
        return "連線已關閉。";
    case WSAETIMEDOUT:
        return "連線逾時，主機沒有回應。";
    case WSAECONNREFUSED:
        return "主機拒絕連線，伺服器可能尚未啟動或暫停服務。";
    case 10064: // host down
    case WSAEHOSTUNREACH:
        return "無法連到主機，請檢查網路連線。";
    case WSAHOST_NOT_FOUND:
        return "找不到主機名稱。";
    case WSATRY_AGAIN:
        return "暫時無法查詢主機名稱，請稍後再試。";
    case 11003: // no recovery
    case WSANO_DATA:
        return "查不到主機的位址。";
    default:
        return "網路連線發生錯誤。";
    }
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
    return Format("Fail to call LoginServer(...). ErrorCode:%d", result);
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
