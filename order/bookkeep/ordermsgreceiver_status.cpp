// TOrderMsgReceiver: the status texts of orders, reports and tickets (often two lines in a grid
// cell, joined by the caller's separator) and the trade-type texts built from an order's product
// class, trade type and side.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"
#include "common/orders/pricetexts.h"
#include "order/bookkeep/reportcolumns.h"

#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Record texts are held in code page 950, while the literals here are compared and joined as
// UTF-8, so record fields pass through this before any test. Plain ASCII such as "IOC" comes out
// of Utf8Of unchanged.
std::string U(const records::CodePageText& text)
{
    return Utf8Of(text.bytes);
}

// A text filled with one character; a character 0 fills nothing.
std::string FillInfix(const std::string& text, char infix)
{
    // The infix is handed over even when it is 0, so a 0 byte may land inside the text; it is
    // taken out afterwards because a C string would end there. "普通%c沖買" thus gives "普通/沖買" for '/'
    // and "普通沖買" for 0.
    std::string out = FillText(text, {infix});
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}

// A message of at most 8 bytes as it is; a longer one as its first 4 bytes, the separator and
// its next 4 bytes (bytes of the code-page-950 form).
std::string ShortMessage(const std::string& message, const std::string& separator)
{
    // Lengths count code-page-950 bytes, two for a Chinese character. "委託失敗" has 8 and stays
    // whole; "委託失敗退單" has 12 and becomes "委託", the separator and "失敗", with the last 4 bytes
    // dropped.
    if (Cp950Length(message) <= 8)
        return message;
    std::string rest;
    const std::string head = Cp950Head(message, 4, &rest);
    return head + separator + Cp950Head(rest, 4);
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool IocOrFok(const std::string& tif)
{
    return tif == "IOC" || tif == "FOK";
}

char* Out(const std::string& text, char* buffer)
{
    return CopyOutText(text, buffer);
}

} // namespace

// Looks in the receiver's own texts first and asks the tongue box only when that text is empty.
// With GetString unbound or returning null the result is an empty string, so callers can build a
// std::string from it without a test.
std::string TOrderMsgReceiver::LanguageText(std::int32_t id) const
{
    const std::string& held = TextById(id);
    if (!held.empty())
        return held;
    const char* text = tonguebox::GetString ? tonguebox::GetString(id, 0) : nullptr;
    return text ? std::string(text) : std::string();
}

// ---- status of an order record ----

namespace {

// Bundles the receiver and the separator for one status call: T fetches a language text by id, S
// puts the separator into a text's %s. With "\r", S("改價%s成功") becomes the two lines 改價 and 成功. It
// holds only a reference to the receiver, so it must stay local to the call.
struct TStatusRule {
    const TOrderMsgReceiver& receiver;
    std::string separator;

    std::string T(std::int32_t id) const { return receiver.LanguageText(id); }
    std::string S(const std::string& text) const { return FillText(text, {separator}); }
};

} // namespace

// Text for a request whose status is 'Y', chosen by function code: 'C' change, 'D' deletion, 'I'
// new order. Any other code is answered from the main record of the owning order. The separator
// must not be null here, as it goes straight into a std::string; TransEntrustStatus passes on the
// one it has already defaulted.
std::string TOrderMsgReceiver::SuccessText(records::EntrustRecord* report, const char* separator) const
{
    const TStatusRule rule{*this, separator};
    const TEntrust order(report);
    const char function = order.GetFunctionCode();
    auto* owner = report ? static_cast<records::ReportEntry*>(report->Owner) : nullptr;
    if (function == 'C')
        return rule.S(order.IsPriceChange() == 'Y' ? "改價%s成功" : "改量%s成功");
    if (function == 'D') {
        const std::string tif = U(order.GetTimeInForce());
        // An IOC or FOK order has its own deletion text, with two fillers whose order matters: the
        // time in force first, then the separator.
        return IocOrFok(tif) ? FillText(rule.T(20254), {tif, rule.separator}) : rule.S("刪單%s成功");
    }
    if (function == 'I') {
        // A new order with nothing filled, or whose message reports a rejection, reads simply as
        // accepted. With a fill, CanDeleteOrderA chooses between the same two texts that
        // TransStatusA uses for not fully matched (20369) and fully matched (20300).
        if (order.GetFilledQty() == 0 || Contains(U(order.GetMessage()), "委託退單: "))
            return rule.S("委託%s成功");
        return rule.S(rule.T(CanDeleteOrderA(owner) ? 20369 : 20300));
    }
    // Another request done: what its order achieved, not that order's whole present state (the
    // order's own record is its owner's main record, so this goes one level down at most).
    records::EntrustRecord* main = TOrderReport(owner).GetEntrustRecord();
    // The comparison with report ends the recursion: a main record with an unlisted function code
    // would otherwise call this method on itself forever. It gets text 20301 instead.
    if (main && main != report)
        return SuccessText(main, separator);
    return rule.S(rule.T(20301));
}

// Status text of a single request record. The status letter selects a group of texts and the
// function code one text within it; 'Y' goes on to SuccessText, and TransStatusA comes here for
// the statuses it does not word itself.
std::string TOrderMsgReceiver::TransEntrustStatus(records::EntrustRecord* report, char*, const char* separator) const
{
    // A null separator means a carriage return, which breaks the text into two lines.
    const TStatusRule rule{*this, separator ? separator : "\r"};
    const TEntrust order(report);
    const std::string message = U(order.GetMessage());
    // For product class 'S' a message takes precedence over the status, so the switch below is
    // reached only when that message is empty or the class is another one.
    if (order.GetProductClass() == 'S' && !message.empty())
        return ShortMessage(message, rule.separator);

    const char function = order.GetFunctionCode();
    const bool priceChange = order.IsPriceChange() == 'Y';
    // Argument order is new order, change, deletion, anything else; TicketStatusText's pick has a
    // different order, so calls cannot be copied between the two. Status 'E' with function 'D'
    // gives text 20314. All four texts are looked up before the choice is made.
    auto byFunction = [&](const std::string& i, const std::string& c, const std::string& d, const std::string& other) {
        return rule.S(function == 'I' ? i : function == 'C' ? c : function == 'D' ? d : other);
    };
    auto* owner = report ? static_cast<records::ReportEntry*>(report->Owner) : nullptr;
    switch (order.GetStatus()) {
    case '#':
        return byFunction("委託%s未傳", "改單%s未傳", "刪單%s未傳", rule.T(20354));
    case 'C':
        return rule.S(rule.T(20365));
    case 'E':
        return byFunction(rule.T(20334), rule.T(priceChange ? 20324 : 20321), rule.T(20314), rule.T(20334));
    case 'I':
        return byFunction(rule.T(20331), rule.T(priceChange ? 20323 : 20320), rule.T(20313), rule.T(20331));
    case 'M':
        return byFunction(rule.T(20335), rule.T(20325), rule.T(20315), rule.T(20332));
    case 'T':
        return rule.S(rule.T(20396));
    case 'U':
        return byFunction(rule.T(20333), "改單%s待傳", "刪單%s待傳", rule.T(20333));
    case 'W':
        return rule.S(rule.T(20405));
    case 'X':
        return byFunction(rule.T(20405), rule.T(20404), rule.T(20403), "預約%s成功");
    case 'Y':
        return SuccessText(report, rule.separator.c_str());
    default:
        // An unlisted status with a filled quantity still reads as a match: 20369 while
        // CanDeleteOrderA holds, otherwise text 304, which is returned without the separator being
        // filled in.
        if (order.GetFilledQty() > 0)
            return CanDeleteOrderA(owner) ? rule.S(rule.T(20369)) : rule.T(304);
        return rule.S(rule.T(20298));
    }
}

// Status text of a whole order, read from its main record. Sources are tried in order of
// precedence: the message of a class 'S' order, the status note, then the status letter. At the
// end a message of the right shape can still replace the text the letter gave.
std::string TOrderMsgReceiver::TransStatusA(records::ReportEntry* entry, char*, const char* separator) const
{
    const TStatusRule rule{*this, separator ? separator : "\r"};
    const TOrderReport item(entry);
    records::EntrustRecord* main = item.GetEntrustRecord();
    const TEntrust order(main);
    const std::string message = U(order.GetMessage());
    if (order.GetProductClass() == 'S' && !message.empty())
        return ShortMessage(message, rule.separator);

    const std::string note = order.GetStatusNote().bytes;
    if (!note.empty()) {
        char description[64] = {};
        // A result of 0 means the description was filled in; with the function unbound or any
        // other result the note itself is shown. The last byte is set to 0 so that the text ends
        // even if all 64 bytes were written.
        if (brokerlink::OrderReportStatus && brokerlink::OrderReportStatus(note.c_str(), description, 64) == 0) {
            description[63] = '\0';
            std::string rest;
            const std::string text = Utf8Of(description);
            const std::string head = Cp950Head(text, 4, &rest);
            // Unlike ShortMessage, this puts the separator in even when the description is 4 bytes
            // or shorter.
            return head + rule.separator + Cp950Head(rest, 4);
        }
        return Utf8Of(note);
    }

    const char function = order.GetFunctionCode();
    std::string out;
    switch (order.GetStatus()) {
    case '@':
        out = rule.S("全刪%s待回");
        break;
    case 'E':
        // A change has one wording here whether it concerns price or quantity, whereas
        // TransEntrustStatus tells the two apart. That is why 'C' is handled before the call, here
        // and under 'I'.
        out = function == 'C' ? rule.S("改單%s錯誤") : TransEntrustStatus(main, nullptr, rule.separator.c_str());
        break;
    case 'I':
        out = function == 'C' ? rule.S("改單%s待回") : TransEntrustStatus(main, nullptr, rule.separator.c_str());
        break;
    case 'Y':
        if (function == 'C') {
            out = rule.S("改單%s成功");
        } else if (function == 'I' && order.GetFilledQty() > 0) {
            // Part was filled and the rest rejected. The direct return matters: a message starting
            // with "委託退單: " has ':' and a blank as its ninth and tenth bytes, so the check at the
            // end of the method would replace this text with 委託 and 退單.
            if (Contains(message, "委託退單: "))
                return rule.S("部分%s退單");
            // With IsAllMatchStatus unbound the order counts as not fully matched, giving text
            // 20369.
            const bool all = brokerlink::IsAllMatchStatus && brokerlink::IsAllMatchStatus(entry);
            out = rule.S(rule.T(all ? 20300 : 20369));
        } else if (function == 'I' || function == 'D') {
            out = TransEntrustStatus(main, nullptr, rule.separator.c_str());
        } else {
            out = rule.S(rule.T(20301));
        }
        break;
    // These letters share their wording with TransEntrustStatus. Its class 'S' message check
    // cannot apply on this path, because the same record has already passed that test above.
    case '#':
    case 'C':
    case 'M':
    case 'T':
    case 'U':
    case 'W':
    case 'X':
        out = TransEntrustStatus(main, nullptr, rule.separator.c_str());
        break;
    default:
        out = rule.S(rule.T(20298));
        break;
    }
    // A message "xxxx....: ..." (": " from its ninth byte) shows its first eight bytes instead.
    const std::string cp = order.GetMessage().bytes;
    // The positions are tested on the raw bytes, since four Chinese characters take 8 bytes in
    // code page 950 but 12 in UTF-8. "委託失敗: 價格" shows 委託, the separator and 失敗. At least 10 bytes
    // are needed before index 9 may be read.
    if (cp.size() >= 10 && cp[8] == ':' && cp[9] == ' ') {
        std::string rest;
        const std::string head = Cp950Head(message, 4, &rest);
        // The second part takes whatever the first left of the eight bytes, so a head of 3 bytes
        // is followed by up to 5.
        return head + rule.separator + Cp950Head(rest, 8 - Cp950Length(head));
    }
    return out;
}

std::string TOrderMsgReceiver::TransCndlStatus(records::ReportEntry* entry, char*) const
{
    records::ConditionStatusRecord* record = TOrderReport(entry).GetCndStatusRecord();
    if (!record)
        return {};
    const TCndStatus condition(record);
    std::string text = U(condition.GetStatusText());
    const std::size_t length = Cp950Length(text);
    // The text is brought to exactly 8 bytes: longer ones are cut, shorter ones padded with
    // blanks, and 8 - length cannot wrap because length is at most 8 there. "已觸發" has 6 bytes,
    // gets two blanks, and Insert13 then breaks it after 已觸. An empty text is replaced by 20345
    // filled with the third number.
    if (length >= 9)
        text = Cp950Head(text, 8);
    else if (length >= 1)
        text += std::string(8 - length, ' ');
    else
        text = FillText(LanguageText(20345), {condition.GetThirdNumber()});
    char buffer[BookKeepTextCapacity];
    CopyOutText(text, buffer);
    return Insert13(buffer);
}

// Rewrites the buffer in place, with a carriage return after the first 4 code-page-950 bytes, so
// the buffer needs room for one more character than it holds. A text of 4 bytes or fewer stays on
// one line, and null gives null.
char* TOrderMsgReceiver::Insert13(char* text) const
{
    if (!text)
        return nullptr;
    const std::string whole = text;
    if (Cp950Length(whole) <= 4)
        return text;
    std::string rest;
    const std::string head = Cp950Head(whole, 4, &rest);
    // The part after the carriage return keeps at most 19 bytes.
    return Out(head + "\r" + Cp950Head(rest, 19), text);
}

std::string TOrderMsgReceiver::TransOrderType(char functionCode, char*) const
{
    switch (functionCode) {
    case 'I':
        return LanguageText(3681);
    case 'C':
        return LanguageText(3309);
    case 'D':
        return LanguageText(3282);
    default:
        return "--";
    }
}

// Only 1 to 6 are shown as numbers; 0, negative and larger values give "--".
std::string TOrderMsgReceiver::TransTouchType(std::int32_t number, char*) const
{
    return number >= 1 && number <= 6 ? std::to_string(number) : std::string("--");
}

// Writes a ticket's status into the buffer and returns it, or null without a ticket. There is no
// separator parameter: the literals carry "\r" themselves, and language texts are used as they
// stand except under '#' and for IOC or FOK deletions, where a filler is put in.
char* TOrderMsgReceiver::TicketStatusText(TOrderForm* ticket, char* buffer) const
{
    if (!ticket)
        return nullptr;
    const char function = ticket->FunctionCode;
    const bool priceChange = ticket->PriceChangeFlag == 'Y';
    auto T = [this](std::int32_t id) { return LanguageText(id); };
    // Argument order is change, deletion, new order, anything else, unlike byFunction in
    // TransEntrustStatus.
    auto pick = [&](const std::string& c, const std::string& d, const std::string& i, const std::string& other) {
        return function == 'C' ? c : function == 'D' ? d : function == 'I' ? i : other;
    };
    std::string text;
    switch (ticket->Status) {
    case '#':
        text = FillText(pick("改單%s未傳", "刪單%s未傳", "委託%s未傳", T(20354)), {"\r"});
        break;
    case '@':
        text = "全刪\r待回";
        break;
    case 'C':
        text = T(33390);
        break;
    case 'E':
        text = pick(T(priceChange ? 32949 : 32943), T(32880), T(33051), T(33051));
        break;
    case 'I':
        // An unlisted function code leaves the buffer as the caller passed it, so the empty fourth
        // text given to pick below is never shown.
        if (function != 'C' && function != 'D' && function != 'I')
            return buffer;
        text = pick(T(priceChange ? 32948 : 32942), T(32879), T(33046), std::string());
        break;
    case 'M':
        text = pick(T(32950), T(32885), T(33074), T(33047));
        break;
    case 'T':
        text = T(33749);
        break;
    case 'U':
        text = pick("改單\r待傳", "刪單\r待傳", T(33048), T(33048));
        break;
    case 'W':
        text = T(33763);
        break;
    case 'X':
        text = pick("委改\r成功", "委刪\r成功", "委託\r成功", "預約\r成功");
        break;
    case 'Y':
        if (function == 'C') {
            text = priceChange ? "改價\r成功" : "改量\r成功";
        } else if (function == 'D') {
            const std::string tif = U(ticket->TimeInForce);
            text = IocOrFok(tif) ? FillText(T(20260), {tif}) : std::string("刪單\r成功");
        } else if (function == 'I') {
            // An order for 10 shows 委託成功 with nothing filled, text 33467 with 3 filled and text
            // 32765 with 10 filled.
            text = ticket->FilledQty == 0              ? std::string("委託\r成功")
                : ticket->FilledQty < ticket->OrderQty ? T(33467)
                                                       : T(32765);
        } else {
            text = "成功\r(Y)";
        }
        break;
    default:
        text = T(32725);
        break;
    }
    return Out(text, buffer);
}

// ---- trade types ----

char* TOrderMsgReceiver::TransTradeTypeB(TOrderForm* ticket, char infix, char* buffer) const
{
    if (!ticket)
        return nullptr;
    const char side = ticket->Side;
    const char type = ticket->TradeType;
    auto T = [this](std::int32_t id) { return LanguageText(id); };
    // The buy or sell text filled with the infix; any other side leaves the buffer.
    auto sided = [&](const std::string& buy, const std::string& sell) -> char* {
        if (side != 'B' && side != 'S')
            return buffer;
        return Out(FillInfix(side == 'B' ? buy : sell, infix), buffer);
    };
    switch (ticket->ProductClass) {
    case 'C':
        if (type == '0')
            return sided(T(20375), T(20376));
        if (type == '1' || type == '3')
            return sided(T(20377), T(20378));
        if (type == '2' || type == '4')
            return sided(T(20372), T(20373));
        if (type == '7')
            return sided("普通%c沖買", "普通%c沖賣");
        return buffer;
    case 'D':
        return ticket->SubExchange == 4 ? sided(T(20399), T(20400)) : sided("盤後%c零買", "盤後%c零賣");
    case 'F':
        if (type == '0')
            return sided(T(20339), T(20340));
        if (type == '1' || type == '3')
            return sided(T(20341), T(20342));
        if (type == '2' || type == '4')
            return sided(T(20336), T(20337));
        return buffer;
    case 'L':
        return type == '7' ? sided("當沖%c零買", "當沖%c零賣") : sided("盤中%c零買", "盤中%c零賣");
    case 'O': {
        if (side != 'B' && side != 'S')
            return buffer;
        const std::string key = ticket->SecondLeg.bytes;
        // Without a second leg the plain buy or sell word is enough. With one, the text names the
        // ticket's own side first and the second leg's side after it.
        if (key.empty())
            return Out(T(side == 'B' ? 306 : 307), buffer);
        std::string text = FillInfix(T(side == 'B' ? 20386 : 20415), infix);
        // The key's side letter follows its second "_".
        const std::size_t first = key.find('_');
        // The test for npos is needed because npos + 1 wraps to 0 and would restart the search at
        // the beginning. In "A_12_B3" the second "_" is at index 4, so the letter is 'B' and text
        // 306 is added; with no letter found nothing is added.
        const std::size_t second = first == std::string::npos ? first : key.find('_', first + 1);
        const char letter = second != std::string::npos && second + 1 < key.size() ? key[second + 1] : 0;
        if (letter == 'B')
            text += T(306);
        else if (letter == 'S')
            text += T(307);
        return Out(text, buffer);
    }
    case 'S':
        // Any side other than 'B' reads as text 307 for this class, while class 'T' below leaves
        // the buffer alone unless the side is 'B' or 'S'.
        return Out(T(side == 'B' ? 306 : 307), buffer);
    case 'T':
        if (side != 'B' && side != 'S')
            return buffer;
        return Out(T(side == 'B' ? 306 : 307), buffer);
    default:
        return Out(T(3187), buffer);
    }
}

namespace {

// The trade-type text of TransTradeTypeExA (report) and TransTradeTypeExB (ticket).
std::string TradeTypeEx(const TOrderMsgReceiver& receiver, char productClass, char type, char dayTrade, char infix,
                        bool ticket)
{
    auto T = [&](std::int32_t id) { return receiver.LanguageText(id); };
    switch (productClass) {
    case 'C': {
        std::string text;
        if (type == '0')
            text = T(20374);
        else if (type == '1' || type == '3')
            text = T(20380);
        else if (type == '2' || type == '4')
            text = T(20379);
        else if (type == '5')
            text = T(20421);
        else if (type == '6')
            text = T(20419);
        else if (type == '7')
            text = "普通%c現沖";
        return FillInfix(text, infix);
    }
    case 'D':
    case 'L':
        return FillInfix(T(20398), infix);
    case 'F': {
        std::string text;
        if (type == '0')
            text = T(20338);
        else if (type == '1' || type == '3')
            text = T(20344);
        else if (type == '2' || type == '4')
            text = T(20343);
        else if (type == '5')
            text = T(20421);
        else if (type == '6')
            text = T(20419);
        return FillInfix(text, infix);
    }
    case 'O':
    case 'S':
    case 'T': {
        std::string text;
        if (type == '0')
            text = T(3677);
        else if (type == '1')
            text = T(30628);
        else if (type == '9')
            text = T(3262);
        const bool shortDayTrade = productClass == 'S' && type == '2';
        // A class 'S' ticket of type '2' shows the day-trade text whatever its mark says; a report
        // of the same type shows it only when the mark is 'Y'.
        if (shortDayTrade && ticket)
            return T(33658); // already the day-trade text
        if (dayTrade == 'Y') {
            // The infix goes only between two words. Type '0' with mark 'Y' and infix '/' gives
            // text 3677, "/" and text 33658; a type without a word gives 33658 alone.
            if (infix != 0 && !text.empty())
                text += infix;
            text += T(33658);
        }
        return text;
    }
    default:
        return T(3187);
    }
}

} // namespace

std::string TOrderMsgReceiver::TransTradeTypeExA(records::EntrustRecord* report, char infix, char*) const
{
    const TEntrust order(report);
    return TradeTypeEx(*this, order.GetProductClass(), order.GetTradeType(), order.GetTradeTypeMark(), infix, false);
}

char* TOrderMsgReceiver::TransTradeTypeExB(TOrderForm* ticket, char infix, char* buffer) const
{
    if (!ticket || !buffer)
        return nullptr;
    return Out(TradeTypeEx(*this, ticket->ProductClass, ticket->TradeType, ticket->TradeTypeMark, infix, true), buffer);
}

// The report counterpart of TransTradeTypeB, with more trade types and a second-leg form for class
// 'O'. It too can return the buffer unchanged, so the buffer needs valid content before the call.
char* TOrderMsgReceiver::TransTradeTypeA(records::EntrustRecord* report, char separator, char* buffer) const
{
    const TEntrust order(report);
    char productClass = order.GetProductClass();
    char type = order.GetTradeType();
    // The test for 0 must come first, as strchr would find a 0 at the end of its string and accept
    // it. Class and type are replaced together so that they match; side, sub-exchange and second
    // leg are still read from the request itself.
    if (!productClass || !std::strchr("CDFLOST", productClass)) {
        // A request record names its class through the order it belongs to.
        auto* owner = report ? static_cast<records::ReportEntry*>(report->Owner) : nullptr;
        const TEntrust main(TOrderReport(owner).GetEntrustRecord());
        productClass = main.GetProductClass();
        type = main.GetTradeType();
    }
    const char side = order.GetSide();
    if (side != 'B' && side != 'S')
        return buffer;
    const bool buy = side == 'B';
    auto T = [this](std::int32_t id) { return LanguageText(id); };
    auto sided = [&](const std::string& b, const std::string& s) {
        return Out(FillInfix(buy ? b : s, separator), buffer);
    };
    // Used only by classes 'S' and 'T' at the end of the switch; the other classes take their
    // wording from the type directly.
    std::string word;
    switch (type) {
    case '0':
        word = "新倉";
        break;
    case '1':
        word = "平倉";
        break;
    case '2':
    case 'Y':
        word = "當沖";
        break;
    case '9':
        word = "自動";
        break;
    default:
        break;
    }
    switch (productClass) {
    case 'C':
        if (type == '0')
            return sided(T(20375), T(20376));
        if (type == '1' || type == '3')
            return sided(T(20377), T(20378));
        if (type == '2' || type == '4')
            return sided(T(20372), T(20373));
        // Types '5' and '6' have a sell text only. A buy leaves the buffer alone, so the empty buy
        // text passed here is never written.
        if (type == '5')
            return buy ? buffer : sided("", T(20352));
        if (type == '6')
            return buy ? buffer : sided("", T(20440));
        if (type == '7')
            return sided("普通%c沖買", "普通%c沖賣");
        return buffer;
    case 'D':
        return order.GetSubExchange() == 4 ? sided(T(20399), T(20400)) : sided("盤後%c零買", "盤後%c零賣");
    case 'F':
        if (type == '0')
            return sided(T(20339), T(20340));
        if (type == '1' || type == '3')
            return sided(T(20341), T(20342));
        if (type == '2' || type == '4')
            return sided(T(20336), T(20337));
        return buffer;
    case 'L':
        return type == '7' ? sided("當沖%c零買", "當沖%c零賣") : sided("盤中%c零買", "盤中%c零賣");
    case 'O': {
        const std::string leg = order.GetSecondLeg().bytes;
        auto prefixOf = [&](std::int32_t zero, std::int32_t one, std::int32_t nine) {
            return type == '0' ? T(zero) : type == '1' ? T(one) : type == '9' ? T(nine) : std::string();
        };
        // A second-leg key under 11 bytes gets the short form with one side. From 11 bytes on,
        // other text ids are used and the second leg's side is added. In both, a type other than
        // '0', '1' or '9' has an empty prefix, and a 0 separator is removed after filling.
        if (leg.size() < 11) {
            const std::string prefix = prefixOf(3677, 30628, 3262);
            std::string text = FillText(T(buy ? 20251 : 20252), {prefix, separator});
            text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
            return Out(text, buffer);
        }
        const std::string prefix = prefixOf(3676, 32699, 3261);
        std::string text = FillText(T(buy ? 20456 : 20266), {prefix, separator});
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        // The third piece of the second leg names the second leg's side.
        std::size_t first = leg.find('_');
        std::size_t second = first == std::string::npos ? first : leg.find('_', first + 1);
        // The prefix is repeated for the second leg, then its side follows. In "AAA_BBBBBB_S" the
        // second "_" is at index 10, so the letter is 'S' and text 30179 is added. Without a
        // second "_" neither is added.
        if (second != std::string::npos) {
            const char letter = second + 1 < leg.size() ? leg[second + 1] : 0;
            text += prefix;
            if (letter == 'B')
                text += T(3638);
            else if (letter == 'S')
                text += T(30179);
        }
        return Out(text, buffer);
    }
    case 'S':
    case 'T': {
        const std::string sideWord = buy ? T(306) : LanguageText(3867);
        if (word.empty())
            return Out(sideWord, buffer);
        // Type '0' with separator '-' on a buy gives 新倉, "-" and text 306; a separator of 0 joins
        // the two words directly.
        std::string text = word;
        if (separator)
            text += separator;
        return Out(text + sideWord, buffer);
    }
    default:
        return Out(T(3187), buffer);
    }
}
