// The quote log-in flow's decisions that do not need a window: the text of a log-in result, the
// captions and texts of the failure boxes, what a dropped link leads to, the tray icon's cycling
// speed, the status line's animation and the reconnect count-down. Texts from the language
// library go through the checked filler, never printf: a bad format shows its text and the code.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace logingate {

// The language text of a refused log-in's subtype (1 to 11; any other 33551); 0 for 25, the
// acceptance.
int LoginResultText(int subtype);
inline constexpr int UnknownResultText = 33551;
inline constexpr int LoginAccepted = 25;

// "title - result"; the result number itself is not shown.
std::string RefusalCaption(const std::string& title, const std::string& resultText, int subtype);

// The connect failure's text: for a code from -3 to 0 the language format (text 20368) filled
// with the code, otherwise the link error's sentence (below).
std::string ConnectErrorText(int code, const std::string& format20368);
// Why a link failed or dropped, as a sentence the trader reads: every socket error the links
// meet has its own; any other number reads as a network error. No number is shown.
std::string LinkErrorSentence(int code);
// The same sentence (the log-ins' boxes and count-downs).
std::string SystemErrorText(int code);

// The message box of a failed LoginServer call: 9256 has its own text (33550), others the code.
std::string LoginCallFailedText(int result, const std::string& text33550);

// What a dropped link (the disconnect code of PriceLink's link-state notice) leads to.
enum TDropAction { daReconnectDialog, daNothing, daReconnectPolicy };
TDropAction DropActionFor(int code);

// The reconnect policy once the address is black-listed: with the network up, reconnect after
// 3 seconds; with it down, watch the network (only once a log-in was accepted).
enum TPolicyAction { paReconnectIn3s, paWatchNetwork, paNone };
TPolicyAction PolicyFor(bool networkUp, bool loggedIn);
inline constexpr unsigned ReconnectDelayMs = 3000;

// The tray icon's cycle interval from the received bytes since the last second: level 0 without
// change, else the bit length of the difference (at most 11); 250 - 20 * level milliseconds.
int TrayCycleInterval(std::int64_t lastBytes, std::int64_t bytes);

// The status line while connecting, one step every 200 ms: the connecting text, then up to six
// dots; Next gives the text and advances.
class TStatusAnimation {
public:
    std::string Next(const std::string& connectingText);
    void Reset() { step_ = 0; }

private:
    int step_ = 0;
    std::string text_;
};

// The reconnect dialog's count-down: a random whole number of seconds from 1 to 59, from a
// generator the caller may seed (tests).
class TCountDown {
public:
    explicit TCountDown(std::uint32_t seed = std::random_device{}());
    std::uint16_t Remaining() const { return remaining_; }
    // One second passed; true when the count reached 0 (reconnect now).
    bool Tick();

private:
    std::uint16_t remaining_;
};

} // namespace logingate
