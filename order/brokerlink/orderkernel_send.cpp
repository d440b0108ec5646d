// TOrderKernel's order road (members declared in orderkernel.h): a ticket or a change request
// becomes a field table, the table a body, the body is signed when the account must sign and is
// queued with SendCommand. With SerialNumberEnabled an order also leaves a local pending entry
// (status '#') that the windows see at once; an order the send thread drops unsent turns that
// record into an error record.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderfields.h"
#include "order/brokerlink/ordernoticetexts.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/serialnumber.h"
#include "order/brokerlink/signingtexts.h"

#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/debugoutput.h"
#include "platform/core/textcodec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using orderfields::TOrderFieldTable;
using ordersend::TOrderSendResult;
using records::AccountRecord;
using records::EntrustRecord;
using records::ReportEntry;
namespace of = orderfields;

namespace {

using records::FieldString;

// Copies at most N - 1 bytes into the cleared field, so the text always ends with a zero: a field
// of 8 takes 7 bytes and the rest is cut. Clearing first also removes the tail of a longer earlier
// value.
template <std::size_t N>
void Put(char (&field)[N], const std::string& value)
{
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), std::min(value.size(), N - 1));
}

// Returns a malloc block that the caller owns, or null when memory is short. MarkUnsent stores the
// result as it is, so a record may then be in error without a message.
char* HeapText(const char* text)
{
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

// A price text of the table with its first character turned back from the body's escape.
std::string Unescaped(const std::string& price)
{
    // Only the first character is looked at: "S0" becomes " 0" and "M15" becomes "+15", while any
    // other text comes back unchanged.
    std::string p = price;
    if (!p.empty() && p[0] == 'S')
        p[0] = ' ';
    else if (!p.empty() && p[0] == 'M')
        p[0] = '+';
    return p;
}

// The missing value is used for empty text only; text that is not a number gives 0, as atoi does.
// A tag left out of the table can thus be told from a 0 by passing -1.
std::int32_t Number(const std::string& text, std::int32_t missing)
{
    return text.empty() ? missing : std::atoi(text.c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Accounts and times

AccountRecord* TOrderKernel::OrderAccount(const records::AccountHeader* h)
{
    // Searches the OrderAccounts list only, by branch, number and type together, and gives null
    // when no account fits; SendNewOrder then logs the account and refuses the order.
    const std::string branch = FieldString(h->BranchCode);
    const std::string number = FieldString(h->AccountNo);
    return FindAccountIn(lists_, TOrderListKind::OrderAccounts, branch.c_str(), number.c_str(), h->AccountType);
}

// Null when there are no leaders. In both sending methods a leader takes over the signing from the
// order's own account.
AccountRecord* TOrderKernel::FirstLeader()
{
    const std::vector<void*> leaders = lists_.Snapshot(TOrderListKind::AccountLeaders);
    return leaders.empty() ? nullptr : static_cast<AccountRecord*>(leaders.front());
}

// Writes the key that was searched for and then every order account that is listed, so the log
// shows by itself which part of the key differs. snprintf cuts each line to the buffer.
void TOrderKernel::LogMissingAccount(const records::AccountHeader* h)
{
    char line[256];
    exceptionLog_.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + "><OpenNewOrder><Begin>");
    exceptionLog_.WriteLine("<ErrorCode=3><The Account doesn't exists.>");
    std::snprintf(line, sizeof line, "<ConnectStatus=%d>", OnLine() ? 1 : 0);
    exceptionLog_.WriteLine(line);
    // A type of 0 is printed as a blank, because a zero byte from %c would end the line early and
    // lose the branch and number after it.
    std::snprintf(line, sizeof line, "<OrderAccountKey=(%c)%s-%s>", h->AccountType ? h->AccountType : ' ',
                  FieldString(h->BranchCode).c_str(), FieldString(h->AccountNo).c_str());
    exceptionLog_.WriteLine(line);
    const std::vector<void*> accounts = lists_.Snapshot(TOrderListKind::OrderAccounts);
    std::snprintf(line, sizeof line, "<AccountList><Count=%d>", static_cast<int>(accounts.size()));
    exceptionLog_.WriteLine(line);
    int n = 0;
    for (void* p : accounts) {
        const auto* a = static_cast<const AccountRecord*>(p);
        std::snprintf(line, sizeof line, "<AccountItem=%d><Account=(%c)%s-%s>", ++n, a->AccountType,
                      FieldString(a->BranchCode).c_str(), FieldString(a->AccountNo).c_str());
        exceptionLog_.WriteLine(line);
    }
    exceptionLog_.WriteLine("<OpenNewOrder><End>");
}

// A set serialSource_ goes before the kernel's own counter. With neither, the serial is empty.
std::string TOrderKernel::NextSerial()
{
    if (serialSource_)
        return serialSource_();
    return serial_ ? serial_->Next() : std::string();
}

std::string TOrderKernel::ServerTimeText() const
{
    // The difference is local time minus server time: at 09:00:05 local with a difference of 5
    // seconds the text is "090000".
    return FormatDateTime("hhnnss", Now() - ClockDifference());
}

// ---------------------------------------------------------------------------------------------
// Filling the table

bool TOrderKernel::FillNewOrder(TOrderFieldTable& t, AccountRecord* account, records::TOrderRecord* order,
                                bool conditional, std::int32_t& subExchange)
{
    // Fills the table from ticket, account and symbol records, and returns false for a null
    // argument, an unknown product class, a symbol that is not found or a trade that is not open.
    // The ticket is not read-only: class F has its price replaced. A false return can leave the
    // table partly filled, so the caller must drop it.
    if (!account || !order)
        return false;
    records::TSymbolKey key{};
    std::int32_t exchange = -1;
    std::int32_t sub = -1;
    const char cls = order->ProductClass;
    const std::string symbol = FieldString(order->Symbol);
    // The product class settles where the symbol is searched. A value of -1 means the class names
    // no sub-exchange; class S takes both numbers from the ticket.
    switch (cls) {
    case 'C':
    case 'D':
    case 'L':
        exchange = 1;
        break;
    case 'E':
        exchange = 1;
        sub = 4;
        break;
    case 'F':
        exchange = 1;
        Put(order->Price, " 0"); // a class F ticket always goes at the market word
        break;
    case 'O':
        exchange = 2;
        sub = 3;
        break;
    case 'S':
        exchange = order->Exchange;
        sub = order->SubExchange;
        break;
    case 'T':
        exchange = 2;
        // A sub-exchange on the ticket wins. Otherwise a symbol with a dash, such as "AB1-AB2",
        // gets 5 and a plain "AB1" gets 2. OrderLegs later reads the 5 as a spread.
        sub = order->SubExchange != -1 ? order->SubExchange : (symbol.find('-') != std::string::npos ? 5 : 2);
        break;
    default:
        return false;
    }
    // A sub-exchange of -1 becomes 0xFFFF in the 16-bit key, the value that BuildReserve also uses
    // when it looks up a symbol without one.
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(sub);
    // The key starts zeroed and the last byte is never written, so the code stays terminated and
    // the unused bytes compare equal.
    std::memcpy(key.sno, symbol.data(), std::min(symbol.size(), sizeof key.sno - 1));
    records::SymbolRecord* sym = reference_->FindOrderSymbol(key);
    if (!sym)
        return false;
    const std::string secondCode = FieldString(order->SecondLegSymbol);
    records::SymbolRecord* second = nullptr;
    if (!secondCode.empty()) {
        // The second leg is searched on the same exchange and sub-exchange. Its code must start
        // from cleared bytes: "CD" written over "AB123" would otherwise read "CD123".
        records::TSymbolKey k2 = key;
        std::memset(k2.sno, 0, sizeof k2.sno);
        std::memcpy(k2.sno, secondCode.data(), std::min(secondCode.size(), sizeof k2.sno - 1));
        second = reference_->FindOrderSymbol(k2);
    }
    // Hands back the number chosen by class, not the one in the symbol record. It is set only when
    // the symbols were dealt with, so after an earlier refusal the caller keeps its own value.
    subExchange = sub;

    const char type = account->AccountType;
    const char tradeType = static_cast<char>(order->TradeType);
    // Category and function select the message: 12-3 for a conditional order, 1-20 for an account
    // of type S or class S, and otherwise 1-2 when the account must sign or 1-1 when not. The
    // conditional test comes first, so a conditional order of class S still goes as 12-3.
    t.Set(of::sCategory, conditional ? "12" : "1");
    if (conditional)
        t.Set(of::sFunction, "3");
    else if (type == 'S' || cls == 'S')
        t.Set(of::sFunction, "20");
    else
        t.Set(of::sFunction, AccountMustSign(account) ? "2" : "1");
    t.Set(of::sBranch, FieldString(account->BranchCode));
    t.Set(of::sAccount, FieldString(account->AccountNo));
    // An account of type M is sent under the type that fits the product: T for classes C, D, E, F
    // and L, F for O and T, and M for S. Other types go out unchanged. MakePendingEntry takes the
    // sent type from the table.
    char sentType = type;
    if (type == 'M')
        sentType = std::strchr("CDEFL", cls) ? 'T' : (cls == 'O' || cls == 'T') ? 'F' : cls == 'S' ? 'M' : type;
    t.SetChar(of::sAccountType, sentType);
    t.Set(of::sRequestFunction, "I");
    t.SetChar(of::sTradeType, tradeType);
    t.SetChar(of::sProductClass, cls);
    t.Set(of::sSymbol, symbol);
    t.SetNumber(of::sQuantity, order->OrderQty);
    t.Set(of::sPrice, FieldString(order->Price));
    t.SetChar(of::sSide, order->Side);
    // For class S the kind is read off the symbol record: a second short text gives O, a contract
    // month of six or more characters gives F, and anything else an empty kind. The second short
    // text is tested first and so decides when both are there.
    if (cls == 'O')
        t.Set(of::sProductKind, "O");
    else if (cls == 'S')
        t.Set(of::sProductKind,
              !FieldString(sym->SecondShortText).empty()        ? "O"
                  : FieldString(sym->ContractMonth).size() >= 6 ? "F"
                                                                : "");
    t.Set(of::sTimeInForce, FieldString(order->TimeInForce));
    t.Set(of::sCompound, FieldString(order->CompoundCode));
    // The parts are joined by underscores: class O with code "XYZ", side S and quantity 3 gives
    // "O_XYZ_S_3". A side without a code is enough to send the leg, and its code part is then
    // empty. OrderLegs writes the same form again after a swap.
    if (!secondCode.empty() || order->SecondLegSide) {
        t.Set(of::sSecondLeg,
              std::string(cls == 'T' ? "F" : "O") + "_" + secondCode + "_" + std::string(1, order->SecondLegSide) +
                  "_" + std::to_string(order->OrderQty));
    }
    t.Set(of::sBatchCode, FieldString(order->BatchCode));
    t.Set(of::sOrderKind, FieldString(order->OrderKind, 2));
    if (conditional)
        t.Set(of::sConditional, "C");
    t.SetNumber(of::sSecondQty, order->SecondQty);
    t.SetNumber(of::sStopType, order->StopType);
    t.Set(of::sStopPrice, FieldString(order->StopPrice));
    // The key holds unsigned 16-bit numbers; the cast turns 0xFFFF back into -1 where it would
    // otherwise go out as 65535. The numbers come from the symbol found, which can be more exact
    // than the search key.
    t.SetNumber(of::sExchange, static_cast<std::int16_t>(sym->Key.exc));
    t.SetNumber(of::sSubExchange, static_cast<std::int16_t>(sym->Key.sexc));
    t.SetChar(of::sTag111, order->TradeTypeMark);
    t.Set(of::sPriceType, FieldString(order->PriceType));
    t.SetNumber(of::sTag54, static_cast<unsigned char>(order->Tag54Flag));
    t.Set(of::sText193, FieldString(account->Text193));
    t.Set(of::sTag134, FieldString(order->SpareText));
    t.Set(of::sChasePrice, FieldString(order->ChasePrice));
    if (order->FurtherFlag)
        t.SetNumber(of::sTag255, static_cast<unsigned char>(order->FurtherFlag));
    if (order->SpareNumber)
        t.SetNumber(of::sTag7, order->SpareNumber);
    t.Set(of::sUserId, FieldString(account->UserId));
    t.Set(of::sTradingCode, FieldString(sym->ServerCode));
    t.Set(of::sText41, FieldString(account->Text41));
    // With two legs the months and the last trade dates are each joined by a dash, first leg
    // first. OrderLegs splits the date text at that dash, so the form must not change on one side
    // alone.
    std::string months = FieldString(sym->ContractMonth);
    char dates[40];
    if (second) {
        months += "-" + FieldString(second->ContractMonth);
        std::snprintf(dates, sizeof dates, "%08d-%08d", sym->LastTradeDate, second->LastTradeDate);
    } else {
        std::snprintf(dates, sizeof dates, "%08d", sym->LastTradeDate);
    }
    t.Set(of::sMonths, months);
    t.Set(of::sLastDates, dates);
    // The product may be missing. Decimals and product number then go out as 0, and the product
    // and member codes are not set.
    const records::ProductRecord* product = records::LoadShared(sym->ProductInfo);
    t.SetNumber(of::sDecimals, product ? product->PriceDecimals : 0);
    t.Set(of::sTotalQty, "0");
    if (product) {
        const std::string code = FieldString(product->Key.sno);
        t.Set(of::sProductCode, code);
        // Without a first member the product's own code stands in for the member code.
        const auto* member = static_cast<const records::ProductMember*>(records::RecordListItem(product->Members, 0));
        t.Set(of::sMemberCode, member ? FieldString(member->Code) : code);
    }
    t.SetNumber(of::sProductNo, product ? product->Number56 : 0);
    t.SetNumber(of::sTradeUnit, sym->TradeUnit);

    // Refuses a buy with trade type 7 while the system switch forbids it, and leaves a line in the
    // exception log. The refusal reaches the caller as TicketRefused, like the other failures
    // here.
    if (system_.NoDayTradeBuy && tradeType == '7' && order->Side == 'B') {
        exceptionLog_.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) +
                                "><TransNewOrderToBuffer><沒有開放【當沖買進】，上層委託下單資料有錯誤。>");
        return false;
    }
    return true;
}

// Returns the spread number for the signing texts: 1 for class T on sub-exchange 5 or 7, else 0.
// For a class O pair it also puts the legs into the order their combination kind asks for, which
// changes the caller's ticket and the table. It needs the table of FillNewOrder, whose date text
// it reads.
int TOrderKernel::OrderLegs(TOrderFieldTable& t, records::TOrderRecord* order, std::int32_t subExchange)
{
    const char cls = order->ProductClass;
    if (cls == 'T')
        return subExchange == 5 || subExchange == 7 ? 1 : 0;
    if (cls != 'O')
        return 0;
    const std::string first = FieldString(order->Symbol);
    const std::string second = FieldString(order->SecondLegSymbol);
    const std::string compound = FieldString(order->CompoundCode);
    // The seventh character of the compound code selects the rule below, so a shorter code, or a
    // ticket without a second leg, is left as it is.
    if (second.empty() || compound.size() <= 6)
        return 0;
    // Gives a zero character past the end, so a symbol shorter than nine characters can be
    // compared without a range error; it then sorts before any real character.
    auto at = [](const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; };
    bool exchange = false;
    switch (compound[6]) {
    // Compares the first eight characters, and the ninth of the first leg sets the direction. With
    // "ABC00200A" before "ABC00100A" the first is greater, but 'A' is not above 'L', so nothing is
    // swapped. With 'M' in ninth place the same pair is swapped. Equal codes never are.
    case '1': {
        const int c = first.substr(0, 8).compare(second.substr(0, 8));
        exchange = at(first, 8) > 'L' ? c > 0 : c < 0;
        break;
    }
    // The leg with the earlier last trade date has to come first. Both dates are written with
    // eight digits, so comparing them as text gives the same answer as comparing numbers.
    case '2': {
        const std::string dates = t.Ref(of::sLastDates);
        const std::size_t dash = dates.find('-');
        exchange = dash != std::string::npos && dates.substr(0, dash) > dates.substr(dash + 1);
        break;
    }
    case '3':
    case '4':
    case '5':
        // Only the ninth characters count here: the leg with the lower one goes first, and equal
        // ones leave the order alone.
        exchange = at(second, 8) < at(first, 8);
        break;
    default:
        break;
    }
    if (!exchange)
        return 0;
    // The two 28-byte leg blocks trade places in the caller's ticket.
    auto* bytes = reinterpret_cast<unsigned char*>(order);
    // The swap works on raw bytes, 0 to 27 against 80 to 107 of TOrderRecord. It depends on the
    // exact layout of that record: a member added, moved or resized before byte 108 would make it
    // exchange the wrong data without any error from the compiler.
    unsigned char block[28];
    std::memcpy(block, bytes, 28);
    std::memcpy(bytes, bytes + 80, 28);
    std::memcpy(bytes + 80, block, 28);
    // The table was filled before the swap and still holds the old legs, so side, symbol and
    // second leg are written again from the changed ticket.
    t.SetChar(of::sSide, order->Side);
    t.Set(of::sSymbol, FieldString(order->Symbol));
    t.Set(of::sSecondLeg,
          "O_" + FieldString(order->SecondLegSymbol) + "_" + std::string(1, order->SecondLegSide) + "_" +
              std::to_string(order->OrderQty));
    return 0;
}

// Builds the table for a change or cancel from two sources: what identifies the order comes from
// the entry's main record, what is to change comes from the request. It reads the record in place,
// so the caller holds EntriesLock, as SendRecover does.
bool TOrderKernel::FillRecover(TOrderFieldTable& t, ReportEntry* entry, const records::ChangeRequest* q)
{
    if (!entry || !q || !entry->Main || !entry->Account)
        return false;
    const EntrustRecord& m = *entry->Main;
    AccountRecord* account = entry->Account;
    t.Set(of::sCategory, "1");
    if (account->AccountType == 'S' || m.ProductClass == 'S')
        t.Set(of::sFunction, "20");
    else
        t.Set(of::sFunction, AccountMustSign(account) ? "2" : "1");
    t.Set(of::sBranch, FieldString(account->BranchCode));
    t.Set(of::sAccount, FieldString(account->AccountNo));
    t.SetChar(of::sAccountType, account->AccountType);
    t.SetChar(of::sRequestFunction, q->FunctionCode);
    t.Set(of::sOrderNo, FieldString(m.OrderNo));
    t.Set(of::sSheetNo, FieldString(m.SheetNo));
    t.SetChar(of::sTradeType, m.TradeType);
    t.SetChar(of::sProductClass, m.ProductClass);
    t.Set(of::sSymbol, FieldString(m.Symbol));
    t.SetNumber(of::sQuantity, q->OrderQty);
    t.SetNumber(of::sCancelQty, q->CancelQty);
    t.Set(of::sPrice, FieldString(q->Price));
    t.SetChar(of::sSide, m.Side);
    t.SetChar(of::sProductKind, m.Flag100);
    // An empty time in force in the request means no change, and the order's own value is sent
    // again. The stop price and the price type further down follow the same rule.
    t.Set(of::sTimeInForce, q->TimeInForce[0] ? FieldString(q->TimeInForce) : FieldString(m.TimeInForce));
    std::string compound = FieldString(m.CompoundCode);
    const std::string priceType = FieldString(q->PriceType);
    // For a limit price the tenth character of the compound code follows the sign of the new
    // price: -1.5 makes it '2' and 1.5 makes it '1'. A price of 0, or one that is not a number,
    // leaves it alone. The size test keeps index 9 within the text.
    if (compound.size() >= 10 && (priceType.empty() || priceType == "LMT")) {
        const std::string price = FieldString(q->Price);
        char* end = nullptr;
        const double value = std::strtod(price.c_str(), &end);
        if (end && end != price.c_str()) {
            if (value < 0)
                compound[9] = '2';
            else if (value > 0)
                compound[9] = '1';
        }
    }
    t.Set(of::sCompound, compound);
    t.Set(of::sSecondLeg, FieldString(m.SecondLeg));
    t.Set(of::sBatchCode, FieldString(m.BatchCode));
    t.Set(of::sOrderKind, FieldString(q->OrderKind));
    t.Set(of::sText165, FieldString(m.Text165));
    t.SetNumber(of::sRoute166, m.RouteValue);
    if (t.Ref(of::sFunction) == "20")
        t.Set(of::sSourceCode, FieldString(m.SourceCode));
    t.SetNumber(of::sOrderDate, m.OrderDate);
    t.Set(of::sTransaction, FieldString(m.TransactionNo));
    t.SetNumber(of::sSecondQty, q->SecondQty);
    t.SetNumber(of::sStopType, m.StopType);
    t.Set(of::sStopPrice, q->StopPrice[0] ? FieldString(q->StopPrice) : FieldString(m.StopPrice));
    // -1 means the record has no exchange number, and the tag is then left unset; the sub-exchange
    // is treated alike.
    if (m.Exchange != -1)
        t.SetNumber(of::sExchange, m.Exchange);
    if (m.SubExchange != -1)
        t.SetNumber(of::sSubExchange, m.SubExchange);
    t.SetChar(of::sTag111, m.TradeTypeMark);
    t.Set(of::sPriceType, priceType.empty() ? FieldString(m.PriceType) : priceType);
    t.SetNumber(of::sTag54, m.Decp);
    // The flag S is not a price change: it goes out below as change kind "Y", and the price change
    // tag stays unset.
    if (q->ChangeFlag != 'S')
        t.SetChar(of::sPriceChange, q->ChangeFlag);
    t.Set(of::sText193, FieldString(account->Text193));
    t.Set(of::sChasePrice, FieldString(q->ChasePrice));
    if (q->Tag255)
        t.SetChar(of::sTag255, q->Tag255);
    if (q->ChangeFlag == 'S')
        t.Set(of::sChangeKind, "Y");
    if (q->Tag7)
        t.SetNumber(of::sTag7, q->Tag7);
    t.Set(of::sUserId, FieldString(account->UserId));
    if (entry->SymbolRecord)
        t.Set(of::sTradingCode, FieldString(entry->SymbolRecord->ServerCode));
    t.Set(of::sText281, FieldString(m.Text281));
    t.SetNumber(of::sOrderedQty, m.OrderQty);
    t.SetNumber(of::sTag21, m.TradeDate);
    t.Set(of::sText41, FieldString(account->Text41));
    // The total is the requested quantity plus what has already been matched: 5 asked for with 3
    // matched gives 8. The sum is formed in the wider type so that it cannot overflow 32 bits.
    t.SetNumber(of::sTotalQty, static_cast<long long>(q->OrderQty) + m.MatchedQty);
    const records::ProductRecord* product = entry->ProductInfo;
    t.SetNumber(of::sDecimals, product ? product->PriceDecimals : 0);
    if (product) {
        const std::string code = FieldString(product->Key.sno);
        t.Set(of::sProductCode, code);
        const auto* member = static_cast<const records::ProductMember*>(records::RecordListItem(product->Members, 0));
        t.Set(of::sMemberCode, member ? FieldString(member->Code) : code);
    }
    t.SetNumber(of::sProductNo, product ? product->Number56 : 0);
    // An entry without a symbol record is sent with a trade unit of 1.
    t.SetNumber(of::sTradeUnit, entry->SymbolRecord ? entry->SymbolRecord->TradeUnit : 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Signing and sending

bool TOrderKernel::SigningTexts(TOrderFieldTable& t, const std::string& body, bool newOrder, int spread,
                                std::string& text, std::string& names, std::string& copy)
{
    // Gathers the system switches and the trade date and lets BuildSigningTexts do the work on the
    // table and the finished body. The body must therefore be complete before this call.
    TSigningInput in;
    in.vellonMode = system_.VellonMode;
    in.qmptFuture = system_.QMPTFuture;
    in.newOrder = newOrder;
    in.spread = spread;
    in.tradeDate = static_cast<std::int32_t>(TradeDate());
    // Sub-exchange 4 counts as class E whatever class the ticket names. The class is used to find
    // the exchange info record, whose trade date then replaces the kernel's own; without such a
    // record the kernel's date stays.
    const char cls = t.Ref(of::sSubExchange) == "4" ? 'E' : t.First(of::sProductClass);
    if (const auto* info =
            static_cast<const records::ExchangeInfoRecord*>(lists_.Find(TOrderListKind::ExchangeInfo, [cls](void* r) {
                return static_cast<const records::ExchangeInfoRecord*>(r)->ProductClass == cls;
            })))
        in.tradeDate = info->TradeDate;
    TSigningTexts out;
    if (!BuildSigningTexts(t, body, in, out))
        return false;
    // The caller's strings are filled only on success, so after a false return they still hold
    // what they held before.
    text = std::move(out.text);
    names = std::move(out.names);
    copy = std::move(out.copy);
    return true;
}

// Without signing the body is queued as it is. With signing, the signature is made over the text,
// and the copy, field names and certificate go along. The refusals differ for the two roads, so
// the result tells the caller whether signing or queuing failed.
TOrderSendResult TOrderKernel::SignAndSend(AccountRecord* signer, bool sign, const std::string& body,
                                           const std::string& text, const std::string& names, const std::string& copy,
                                           const std::string& clientKey)
{
    // Turns an empty text into a null pointer. The pointer leads into the string passed in, so it
    // must be given a string that lives on, never a temporary.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    // The command mostly holds plain pointers into the strings of this call. They must stay alive
    // and unchanged until QueueCommand has returned, which is why the signature and the
    // certificate text are kept in named locals.
    ordersend::TOutgoingCommand command;
    command.Body = body.c_str();
    command.ClientKey = clientKey;
    if (!sign)
        return QueueCommand(command) ? TOrderSendResult::Queued : TOrderSendResult::UnsignedRefused;
    std::string signature;
    // A signer that reports success but returns no signature counts as failed, so no command
    // leaves here marked for signing without one.
    if (!signer_->SignOrder(signer, text.c_str(), signature) || signature.empty())
        return TOrderSendResult::SigningFailed;
    const std::string cert = signer_->CertificateText();
    command.Signature = signature.c_str();
    command.SentCopy = orNull(copy);
    command.FieldNames = orNull(names);
    command.CaCode = orNull(system_.CertKindCode);
    command.CertText = orNull(cert);
    return QueueCommand(command) ? TOrderSendResult::Queued : TOrderSendResult::SignedRefused;
}

// ---------------------------------------------------------------------------------------------
// OpenNewOrder and RecoverOrder

std::int32_t TOrderKernel::OpenNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                        ReportEntry** entry, bool conditional)
{
    // The work and all refusals are in SendNewOrder; here the result is reported and turned into
    // the number the caller gets. TellNotSent receives every result, Queued included.
    const TOrderSendResult result = SendNewOrder(header, order, entry, conditional);
    TellNotSent(result, true);
    return ordersend::NewOrderCode(result);
}

TOrderSendResult TOrderKernel::SendNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                            ReportEntry** entry, bool conditional)
{
    // Cleared before the first check, so after any refusal, or when serial numbers are off, the
    // caller finds null and not an old pointer.
    if (entry)
        *entry = nullptr;
    if (!header)
        return TOrderSendResult::NoAccountKey;
    if (!order)
        return TOrderSendResult::NoTicket;
    AccountRecord* account = OrderAccount(header);
    if (!account) {
        LogMissingAccount(header);
        return TOrderSendResult::UnknownAccount;
    }
    // The signer can differ from the ordering account: a leader signs, while the table keeps the
    // branch and number of the account. With a leader present, bit 0x20 in the Authority of either
    // one stops the order.
    AccountRecord* signer = account;
    if (AccountRecord* leader = FirstLeader()) {
        if ((leader->Authority & 0x20) || (account->Authority & 0x20))
            return TOrderSendResult::AccountBarred;
        signer = leader;
    }
    TOrderFieldTable t;
    std::int32_t sub = -1;
    if (!FillNewOrder(t, account, order, conditional, sub))
        return TOrderSendResult::TicketRefused;
    // Has to follow FillNewOrder, whose dates it reads, and precede WriteBody, because a swap of
    // the legs changes what is sent.
    const int spread = OrderLegs(t, order, sub);
    // Checked after OrderLegs because that method writes to the table too.
    if (t.Overflowed() || !of::SafeValues(t))
        return TOrderSendResult::TicketRefused;
    const bool pending = system_.SerialNumberEnabled;
    // The serial has to be in the table before the body is written. It goes out both in the body
    // and as the client key of the command, and MarkUnsent uses it to find the pending record
    // again.
    if (pending)
        t.Set(of::sSerial, NextSerial());
    const std::string body = of::WriteBody(t, 0, ServerTimeText(), FormatDateTime("hhnnss", Now()));
    // A conditional order is never signed, even when the signer otherwise must.
    const bool sign = AccountMustSign(signer) && !conditional;
    std::string text, names, copy;
    if (sign && !SigningTexts(t, body, true, spread, text, names, copy))
        return TOrderSendResult::NoSigningTexts;
    // A drop by the send thread waits until the pending entry exists.
    std::unique_lock<std::recursive_mutex> hold(EntriesLock(), std::defer_lock);
    // MarkUnsent takes the same lock, so it cannot look for the serial between the queuing and the
    // creation of the entry, when it would find nothing to mark. The mutex is recursive, which
    // lets MakePendingEntry lock it again on this thread.
    if (pending)
        hold.lock();
    const TOrderSendResult sent = SignAndSend(signer, sign, body, text, names, copy, t.Ref(of::sSerial));
    if (sent != TOrderSendResult::Queued)
        return sent;
    if (pending) {
        // Made only once the command is queued, so a refused order leaves no pending entry behind.
        ReportEntry* made = MakePendingEntry(t, account, order);
        if (entry)
            *entry = made;
    }
    return TOrderSendResult::Queued;
}

std::int32_t TOrderKernel::RecoverOrder(ReportEntry* entry, const records::ChangeRequest* request)
{
    const TOrderSendResult result = SendRecover(entry, request);
    TellNotSent(result, false);
    return ordersend::RecoverOrderCode(result);
}

// Takes the same road as SendNewOrder for an order that already exists: check, fill, write, sign,
// queue, then add the local pending copy. There are no legs to arrange, so the spread passed on is
// 0.
TOrderSendResult TOrderKernel::SendRecover(ReportEntry* entry, const records::ChangeRequest* request)
{
    using clock = std::chrono::steady_clock;
    if (!entry)
        return TOrderSendResult::NoEntry;
    if (!request)
        return TOrderSendResult::NoRequest;
    // Only C and D are accepted; the code goes into the table and from there into the pending
    // copy.
    if (request->FunctionCode != 'C' && request->FunctionCode != 'D')
        return TOrderSendResult::BadFunction;
    if (!entry->Account)
        return TOrderSendResult::NoEntryAccount;
    if (!entry->Main)
        return TOrderSendResult::NoEntryRecord;
    AccountRecord* signer = entry->Account;
    if (AccountRecord* leader = FirstLeader()) {
        if ((leader->Authority & 0x20) || (entry->Account->Authority & 0x20))
            return TOrderSendResult::AccountBarred;
        signer = leader;
    }
    TOrderFieldTable t;
    {
        // The main record is updated in place under this lock, so the table is filled while it is
        // held and shows one consistent state. The lock is given back before the body and the
        // signing texts are built.
        std::lock_guard lock(EntriesLock());
        if (!FillRecover(t, entry, request))
            return TOrderSendResult::TicketRefused;
    }
    if (t.Overflowed() || !of::SafeValues(t))
        return TOrderSendResult::TicketRefused;
    const bool pending = system_.SerialNumberEnabled;
    if (pending)
        t.Set(of::sSerial, NextSerial());
    const std::string body = of::WriteBody(t, 0, ServerTimeText(), FormatDateTime("hhnnss", Now()));
    const bool sign = AccountMustSign(signer);
    // Times in milliseconds for the debug line. Only 0, 4 and 5 are measured: building the signing
    // texts, then signing with queuing, then the pending copy. The others print as 000, as does
    // step 1 when nothing is signed.
    long long steps[6] = {};
    auto mark = clock::now();
    // Each lap counts from the previous one, so lap 4 also contains the wait for the entries lock
    // just before the sending.
    auto lap = [&](int i) {
        const auto now = clock::now();
        steps[i] = std::chrono::duration_cast<std::chrono::milliseconds>(now - mark).count();
        mark = now;
    };
    std::string text, names, copy;
    if (sign) {
        if (!SigningTexts(t, body, false, 0, text, names, copy))
            return TOrderSendResult::NoSigningTexts;
        lap(0);
    }
    std::unique_lock<std::recursive_mutex> hold(EntriesLock(), std::defer_lock);
    // Held from before the queuing until the copy is in place, so a drop by the send thread finds
    // the copy. AddPendingCopy locks again on the same thread.
    if (pending)
        hold.lock();
    const TOrderSendResult sent = SignAndSend(signer, sign, body, text, names, copy, t.Ref(of::sSerial));
    lap(4);
    if (sent != TOrderSendResult::Queued)
        return sent;
    if (pending) {
        AddPendingCopy(t, entry);
        lap(5);
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "<BrokerLink.dll><RecoverOrder><Step1=%03lld><Step2=%03lld><Step3=%03lld><Step4=%03lld><Step5=%03lld>"
                  "<Step6=%03lld>",
                  steps[0], steps[1], steps[2], steps[3], steps[4], steps[5]);
    OutputDebugString(line);
    return TOrderSendResult::Queued;
}

// ---------------------------------------------------------------------------------------------
// Pending entries

ReportEntry* TOrderKernel::MakePendingEntry(TOrderFieldTable& t, AccountRecord* account,
                                            const records::TOrderRecord* order)
{
    // Most values are read back from the table and not from the ticket, so the entry shows what
    // was really sent, such as legs after a swap. The record starts zeroed; what is not set here
    // stays 0 or empty until the server reports.
    EntrustRecord r{};
    Put(r.BranchCode, FieldString(account->BranchCode));
    Put(r.AccountNo, FieldString(account->AccountNo));
    r.AccountType = t.First(of::sAccountType);
    r.Status = '#';
    Put(r.ClientKey, t.Ref(of::sSerial));
    Put(r.BatchCode, t.Ref(of::sBatchCode));
    Put(r.OrderKindCode, t.Ref(of::sOrderKind));
    // An exchange missing from the table becomes -1, the value that FillRecover takes as not set.
    r.Exchange = static_cast<std::int16_t>(Number(t.Ref(of::sExchange), -1));
    r.SubExchange = static_cast<std::int16_t>(Number(t.Ref(of::sSubExchange), -1));
    Put(r.Symbol, t.Ref(of::sSymbol));
    r.TradeType = t.First(of::sTradeType);
    r.ProductClass = t.First(of::sProductClass);
    r.FunctionCode = 'I';
    r.Side = t.First(of::sSide);
    // The table holds the prices in the form used by the body, where the first character may be an
    // escape letter. Records hold the readable form, so it is turned back here.
    Put(r.Price, Unescaped(t.Ref(of::sPrice)));
    Put(r.StopPrice, Unescaped(t.Ref(of::sStopPrice)));
    r.OrderQty = Number(t.Ref(of::sQuantity), 0);
    r.SecondQty = Number(t.Ref(of::sSecondQty), 0);
    r.Decp = static_cast<std::uint8_t>(order->Tag54Flag);
    r.OrderDate = static_cast<std::int32_t>(TradeDate());
    // The time is kept as a number of the form hhnnss, so "090005" becomes 90005.
    r.OrderTime = std::atoi(ServerTimeText().c_str());
    Put(r.TimeInForce, t.Ref(of::sTimeInForce));
    Put(r.CompoundCode, t.Ref(of::sCompound));
    Put(r.SecondLeg, t.Ref(of::sSecondLeg));
    r.StopType = Number(t.Ref(of::sStopType), 0);
    Put(r.PriceType, t.Ref(of::sPriceType));
    r.TradeTypeMark = order->TradeTypeMark;
    r.PriceChange = 'N';
    ReportEntry* entry = nullptr;
    EntrustRecord* copy = nullptr;
    {
        std::lock_guard lock(EntriesLock());
        entry = NewEntry(r, "OREPORT_omRpt", true);
        // The entry's request list gets a copy of the main record of its own. Both carry the same
        // serial, and MarkUnsent therefore has to change both.
        AppendCopy(entry->Requests, *entry->Main, entry);
        copy = NoticeCopy(*entry->Main, entry);
    }
    // The record notice is posted before the entry notice. The first carries a separate copy, so
    // it shows the order as it was at this moment even if the entry changes before the notice is
    // handled.
    PostNotice("OrderTran_05", NoticeKind(1, 101), reinterpret_cast<LPARAM>(copy));
    PostNotice("OrderTran_06", NoticeKind(1, 100), reinterpret_cast<LPARAM>(entry));
    return entry;
}

// Adds the change request to the entry as a pending record built from the main record and the
// table. By now the command is queued, so a failure here must not look like a failed send: it ends
// the method without notices and the caller still returns Queued.
void TOrderKernel::AddPendingCopy(TOrderFieldTable& t, ReportEntry* entry)
{
    EntrustRecord* notice = nullptr;
    try {
        std::lock_guard lock(EntriesLock());
        EntrustRecord r = *entry->Main;
        // The assignment above copies the pointer as well. Without this line two records would
        // hold the same message text, and each could retire it.
        r.Message = nullptr;
        r.Status = '#';
        r.FunctionCode = t.First(of::sRequestFunction);
        Put(r.Price, Unescaped(t.Ref(of::sPrice)));
        Put(r.StopPrice, t.Ref(of::sStopPrice));
        Put(r.BatchCode, t.Ref(of::sBatchCode));
        Put(r.OrderKindCode, t.Ref(of::sOrderKind));
        // The pending record shows the quantity to be cancelled as its order quantity: a request
        // to cancel 2 of 5 appears with 2. Matched quantity and exchange time are cleared because
        // they belong to the original order and not to this request.
        r.OrderQty = Number(t.Ref(of::sCancelQty), 0);
        r.CancelQty = 0;
        r.MatchedQty = 0;
        r.ExchangeTime = 0;
        r.SecondQty = Number(t.Ref(of::sSecondQty), 0);
        r.OrderDate = Number(t.Ref(of::sOrderDate), 0);
        r.OrderTime = std::atoi(ServerTimeText().c_str());
        r.TradeDate = static_cast<std::int32_t>(TradeDate());
        Put(r.TimeInForce, t.Ref(of::sTimeInForce));
        Put(r.CompoundCode, t.Ref(of::sCompound));
        Put(r.SecondLeg, t.Ref(of::sSecondLeg));
        r.StopType = Number(t.Ref(of::sStopType), 0);
        Put(r.PriceType, t.Ref(of::sPriceType));
        r.TradeTypeMark = t.First(of::sTag111);
        r.PriceChange = t.First(of::sPriceChange);
        Put(r.ClientKey, t.Ref(of::sSerial));
        AppendCopy(entry->Requests, r, entry);
        notice = NoticeCopy(r, entry);
        // The order itself turns pending only while nothing has been matched. Once there are
        // matches the main record keeps its status, and the request is visible only through its
        // own copy.
        if (entry->Main->MatchedQty == 0) {
            entry->Main->Status = '#';
            entry->Main->FunctionCode = r.FunctionCode;
        }
    } catch (...) {
        return;
    }
    PostNotice("OrderTran_07", NoticeKind(1, 101), reinterpret_cast<LPARAM>(notice));
    PostNotice("OrderTran_08", NoticeKind(1, 100), reinterpret_cast<LPARAM>(entry));
}

// Turns the pending records with this serial into error records. It goes through all order entries
// and looks at the main record and at each request, since a new order has the serial in both and a
// change request has it in its own copy.
void TOrderKernel::MarkUnsent(const std::string& key)
{
    // Collected under the lock and posted after it is released, so no notice goes out while the
    // entries are held.
    std::vector<std::pair<EntrustRecord*, ReportEntry*>> notices;
    {
        std::lock_guard lock(EntriesLock());
        for (void* p : lists_.Snapshot(TOrderListKind::OrderEntries)) {
            auto* entry = static_cast<ReportEntry*>(p);
            EntrustRecord* marked = nullptr;
            auto mark = [&](EntrustRecord* r) {
                // Requiring '#' leaves a record alone whose status has already moved on, even
                // though its serial fits.
                if (!r || r->Status != '#' || FieldString(r->ClientKey) != key)
                    return;
                r->Status = 'E';
                // The new text is put in place before the old one is retired, so the record never
                // points to a text that has been given up.
                char* old = r->Message;
                // Records carry the server's code page.
                r->Message = HeapText(plat::Utf8ToCp950(ordertexts::Unsent).c_str());
                RetireText(old);
                marked = r;
            };
            // When both the main record and a request match, marked ends on the last one, so an
            // entry gives one pair of notices and not one for each record.
            mark(entry->Main);
            for (std::int32_t i = 0; i < records::RecordListCount(entry->Requests); ++i)
                mark(static_cast<EntrustRecord*>(records::RecordListItem(entry->Requests, i)));
            if (marked)
                notices.emplace_back(NoticeCopy(*marked, entry), entry);
        }
    }
    for (const auto& [copy, entry] : notices) {
        PostNotice("OrderTran_05", NoticeKind(1, 101), reinterpret_cast<LPARAM>(copy));
        PostNotice("OrderTran_06", NoticeKind(1, 100), reinterpret_cast<LPARAM>(entry));
    }
}
