// TOrderMsgReceiver: time texts, account texts, account authority and account checks, and the
// small account, exchange and time exports. Texts handed out are in the servers' code page;
// language texts are turned into it on the way out.
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/datetime.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using records::CodePageText;
using records::FieldText;

namespace {

// Authority bits of an order account.
constexpr std::uint32_t kOtherAccounts = 0x2;
constexpr std::uint32_t kClerk = 0x4;
constexpr std::uint32_t kReleaseClerk = 0x8;
constexpr std::uint32_t kNoOrders = 0x20;
constexpr std::uint32_t kWholeCompany = 0x40000;

// The parts of a time value hhmmssmmm.
struct TTimeParts {
    int hours, minutes, seconds, milliseconds;
};
TTimeParts SplitTime(std::int32_t value)
{
    return {value / 10000000, value / 100000 % 100, value / 1000 % 100, value % 1000};
}

std::string Printf(const char* format, auto... args)
{
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// hh:mm:ss, followed by a double quote and the milliseconds when asked.
std::string ClockText(std::int32_t value, char separator, bool milliseconds)
{
    // The order link's own record of an order it sent and the server has not answered keeps its
    // time as hhmmss, without the milliseconds of the server's reports (a report time of the
    // day's first four seconds is not told apart from it).
    if (value > 0 && value < 240000)
        value *= 1000;
    const TTimeParts t = SplitTime(value);
    std::string text = Printf("%02d%c%02d%c%02d", t.hours, separator, t.minutes, separator, t.seconds);
    if (milliseconds)
        text += Printf("\"%03d", t.milliseconds);
    return text;
}

bool YesNo(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return *s == "1" || *s == "Y" || *s == "y" || *s == "true";
    return false;
}

// A decimal text read whole as an integer; anything else is 0.
long WholeNumber(const std::string& text)
{
    if (text.empty())
        return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' ? value : 0;
}

std::uint32_t Authority(const records::AccountRecord* account)
{
    return account ? static_cast<std::uint32_t>(account->Authority) : 0;
}

// "(kind)[*]branch-0001234 name" in the servers' code page; kind comes in UTF-8.
std::string AccountText(const std::string& kindUtf8, bool starred, const std::string& branch, const std::string& number,
                        const std::string& name)
{
    return "(" + plat::Utf8ToCp950(kindUtf8) + ")" + (starred ? "*" : "") + branch +
        Printf("-%07ld ", WholeNumber(number)) + name;
}

} // namespace

// ---- set-up and texts ----

const std::string& TOrderMsgReceiver::TextById(std::int32_t id) const
{
    const auto& ids = TextIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return Text(static_cast<int>(i));
    static const std::string empty;
    return empty;
}

bool TOrderMsgReceiver::SetupShowsMilliseconds() const
{
    // Item 19 of the order set-up: whether times show their milliseconds.
    if (setupDataSource_)
        return YesNo(setupDataSource_(19, 4));
    TSetupValue value;
    GetOrderSetupData(&value, 19, 4);
    return YesNo(value);
}

// ---- time texts ----

std::string TOrderMsgReceiver::TransDateTime(std::int32_t value, char separator, char*) const
{
    if (value <= 0)
        return "--";
    if (separator == '/')
        return Printf("%04d%c%02d%c%02d", value / 10000, separator, value / 100 % 100, separator, value % 100);
    if (separator == ':')
        return ClockText(value, separator, SetupShowsMilliseconds());
    return "--";
}

std::string TOrderMsgReceiver::TransMatchTime(std::int32_t value, char*) const
{
    return value <= 0 ? std::string("--") : ClockText(value, ':', milliSecondMatchTime_);
}

std::string TOrderMsgReceiver::TransTime9(std::int32_t value, char*) const
{
    return value <= 0 ? std::string("--") : ClockText(value, ':', SetupShowsMilliseconds());
}

std::string TOrderMsgReceiver::szFormatTime(std::int32_t value, char*, BYTE style) const
{
    if (value < 1)
        return "--";
    switch (style) {
    case 0:
        return ClockText(value, ':', SetupShowsMilliseconds());
    case 1:
        return ClockText(value, ':', true);
    case 2: {
        const TTimeParts t = SplitTime(value);
        return Printf("%02d:%02d", t.minutes, t.seconds);
    }
    default:
        return "--";
    }
}

// ---- authority ----

bool TOrderMsgReceiver::CanOrderOtherAccount(records::AccountRecord* account) const
{
    return (Authority(account) & kOtherAccounts) != 0;
}
bool TOrderMsgReceiver::CanOrderAllUnderBranch(records::AccountRecord* account) const
{
    return (Authority(account) & kOtherAccounts) != 0;
}
bool TOrderMsgReceiver::CanOrderOverallCompany(records::AccountRecord* account) const
{
    return (Authority(account) & kWholeCompany) != 0;
}
bool TOrderMsgReceiver::CanOrderOthers(records::AccountRecord* account) const
{
    return (Authority(account) & (kOtherAccounts | kWholeCompany)) != 0;
}
bool TOrderMsgReceiver::IsClerkAccount(records::AccountRecord* account) const
{
    return (Authority(account) & (kOtherAccounts | kClerk | kReleaseClerk)) != 0;
}

char* TOrderMsgReceiver::AccountAuthorityString(records::AccountRecord* account, char* buffer) const
{
    if (!account)
        return buffer;
    struct TBitText {
        std::uint32_t bit;
        std::int32_t textId; // 0: the literal below
    };
    static constexpr TBitText table[] = {{0x2, 32268},  {0x4, 32269},  {0x8, 32270},   {0x20, 32271},
                                         {0x40, 32266}, {0x80, 32272}, {0x100, 32267}, {0x8000, 0}};
    const std::uint32_t authority = Authority(account);
    std::string text;
    for (const TBitText& row : table)
        if (authority & row.bit)
            text += row.textId ? TextById(row.textId) : std::string(" ◎可現股當沖先賣\n");
    return CopyOutText(plat::Utf8ToCp950(text), buffer);
}

// ---- account texts ----

std::string TOrderMsgReceiver::AccountFormatString(records::AccountRecord* account, char*) const
{
    if (!account)
        return std::string();
    const char* kind = " -- ";
    switch (account->AccountType) {
    case 'F':
        kind = "期貨";
        break;
    case 'M':
        kind = "證期";
        break;
    case 'S':
        kind = "國外";
        break;
    case 'T':
        kind = "證券";
        break;
    default:
        break;
    }
    TOrderAcct acct(account);
    return AccountText(kind, acct.HasStarMark(), acct.GetBranchCode().bytes, acct.GetAccountNo().bytes,
                       acct.GetHolderName().bytes);
}

std::string TOrderMsgReceiver::FormatLoginStatus(records::AccountRecord* account, char*) const
{
    if (!account)
        return plat::Utf8ToCp950(TextById(brokerlink::OnLine && brokerlink::OnLine() ? 3506 : 32967));
    std::int32_t id = 3626;
    switch (records::AccountLoginResult(*account)) {
    case 0:
        id = 3193;
        break;
    case 1:
        return plat::Utf8ToCp950("登入成功");
    case 2:
        id = 3506;
        break;
    case 3:
        id = 3501;
        break;
    case 4:
        id = 3549;
        break;
    case 5:
        id = 3511;
        break;
    case 16:
        id = 33349;
        break;
    default:
        break;
    }
    return plat::Utf8ToCp950(TextById(id));
}

// ---- account pairs ----

void TOrderMsgReceiver::AssignAccountPair(records::AccountRecord** own, records::AccountRecord** paired,
                                          records::AccountPairRecord* pair) const
{
    if (!pair)
        return;
    // The pair key names the paired account as branch_account_type, the order in which the
    // server sends it and the pair wrapper reads it.
    TAcctPair wrapper(pair);
    auto find = [](const records::AccountHeader& key) -> records::AccountRecord* {
        if (key.BranchCode[0] == '\0' || !brokerlink::OrderAccount)
            return nullptr;
        return brokerlink::OrderAccount(&key);
    };
    if (own)
        *own = find(wrapper.GetAccountKey());
    if (paired)
        *paired = find(wrapper.GetPairedKey());
}

void TOrderMsgReceiver::AssignBhnoCseqByLtype(char accountType, records::AccountHeader* key, void* record,
                                              TAcctPair* pair) const
{
    if (!key || !record || !pair || pair->Record() != record)
        return;
    const auto* r = static_cast<const records::AccountPairRecord*>(record);
    if (r->AccountType == accountType || r->AccountType == 'M') {
        *key = pair->GetAccountKey();
        return;
    }
    if (!FieldText(r->PairKey).bytes.empty())
        *key = pair->GetPairedKey();
}

// ---- account checks ----

bool TOrderMsgReceiver::TypeRule(char type, std::int32_t kind) const
{
    if (kind == 1)
        return type == 'T' || type == 'M';
    if (kind == 2 || kind == 12)
        return type == 'F' || type == 'M';
    return type == 'S' || (cfgTypeCover_->GetAdmitInt() && (type == 'F' || type == 'M'));
}

std::int32_t TOrderMsgReceiver::bCheckAccountValid(records::AccountRecord* account, std::int16_t kind) const
{
    return account && TypeRule(account->AccountType, kind) ? 1 : 0;
}

std::int32_t TOrderMsgReceiver::bCheckAcctPairValid(records::AccountPairRecord* pair, std::int16_t kind) const
{
    return pair && TypeRule(pair->AccountType, kind) ? 1 : 0;
}

void TOrderMsgReceiver::ShowAccountMessage(const std::string& text, const std::string& caption)
{
    TApplication* app = application_ ? application_ : ownApplication_;
    const BYTE was = errMsgStatus_;
    errMsgStatus_ = 1;
    MessageBox(app ? app->Handle() : HWND(0), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    errMsgStatus_ = was;
}

namespace {

// The message of a refused market kind.
std::int32_t KindMessage(std::int32_t kind)
{
    if (kind == 1)
        return 34012;
    if (kind == 2 || kind == 12)
        return 34011;
    return 34010;
}

// The refusal of the per-symbol account checks: 0 when allowed.
std::int32_t SymbolRefusal(char type, std::int32_t kind)
{
    if (kind == 1 && type != 'T' && type != 'M')
        return 34012;
    if ((kind == 2 || kind == 12) && type != 'F' && type != 'M')
        return 34011;
    if ((kind == 11 || kind == 16) && type != 'S')
        return 34010;
    return 0;
}

} // namespace

bool TOrderMsgReceiver::CheckAccPairTypebySymbol(records::AccountPairRecord* pair, records::TQuoteSymbolRecord* symbol)
{
    if (!pair || !symbol)
        return false;
    const std::int32_t kind = symbol->Key.exc;
    if (TypeRule(pair->AccountType, kind))
        return true;
    ShowAccountMessage(TextById(KindMessage(kind)), TextById(30928));
    return false;
}

bool TOrderMsgReceiver::CheckAccountTypebySymbolA(records::AccountRecord* account, records::TQuoteSymbolRecord* symbol)
{
    if (errMsgStatus_)
        return true;
    if (!account || !symbol)
        return false;
    const std::int32_t refusal = SymbolRefusal(account->AccountType, symbol->Key.exc);
    if (refusal == 0)
        return true;
    ShowAccountMessage(TextById(refusal), TextById(30928));
    return false;
}

bool TOrderMsgReceiver::CheckAccountTypebySymbolB(records::AccountRecord* account, std::int32_t kind)
{
    if (!account)
        return false;
    const std::int32_t refusal = SymbolRefusal(account->AccountType, kind);
    if (refusal == 0)
        return true;
    TApplication* app = application_ ? application_ : ownApplication_;
    MessageBox(app ? app->Handle() : HWND(0), TextById(refusal).c_str(), TextById(30928).c_str(),
               MB_OK | MB_ICONWARNING | MB_TOPMOST);
    return false;
}

bool TOrderMsgReceiver::CanOrderAccount(records::AccountRecord* account) const
{
    return account && (Authority(account) & kNoOrders) == 0;
}

bool TOrderMsgReceiver::CheckOrderAccount01(records::AccountRecord* first, records::AccountRecord* second, char kind)
{
    if (first && !CanOrderAccount(first)) {
        ShowAccountMessage(TextById(kind == 'M' ? 30098 : 30097), TextById(32474));
        return false;
    }
    if (second && !CanOrderAccount(second)) {
        ShowAccountMessage(TextById(kind == 'M' ? 30111 : 30110),
                           plat::Cp950ToUtf8(AccountFormatString(second, nullptr)));
        return false;
    }
    return true;
}

std::string TOrderMsgReceiver::TypeName(char type) const
{
    switch (type) {
    case 'T':
        return TextById(3843);
    case 'F':
        return TextById(30252);
    case 'M':
        return TextById(3845);
    case 'S':
        return TextById(30254);
    default:
        return " -- ";
    }
}

char* TOrderMsgReceiver::AccountPairFormatString(records::AccountPairRecord* pair, char* buffer) const
{
    if (!pair)
        return buffer;
    TAcctPair wrapper(pair);
    records::AccountRecord* account =
        brokerlink::OrderAccount ? brokerlink::OrderAccount(&wrapper.GetAccountKey()) : nullptr;
    TOrderAcct acct(account);
    std::string text = AccountText(TypeName(acct.GetAccountType()), acct.HasStarMark(), acct.GetBranchCode().bytes,
                                   acct.GetAccountNo().bytes, acct.GetHolderName().bytes);
    const std::string pairKey = FieldText(pair->PairKey).bytes;
    if (!pairKey.empty()) {
        // branch_account_type of the paired account.
        std::string parts[3];
        std::size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const std::size_t cut = i < 2 ? pairKey.find('_', start) : std::string::npos;
            parts[i] = pairKey.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            if (cut == std::string::npos)
                break;
            start = cut + 1;
        }
        const char pairedType = parts[2].empty() ? '\0' : parts[2][0];
        text +=
            " (" + plat::Utf8ToCp950(TypeName(pairedType)) + ")" + parts[0] + Printf("-%07ld", WholeNumber(parts[1]));
    }
    return CopyOutText(text, buffer);
}

records::AccountRecord* TOrderMsgReceiver::FindAccount(const char* branch, const char* account, char type,
                                                       TList* list) const
{
    if (!branch || !account || !list || !*branch || !*account)
        return nullptr;
    for (void* item : list->Items()) {
        auto* r = static_cast<records::AccountRecord*>(item);
        if (r && FieldText(r->BranchCode).bytes == branch && FieldText(r->AccountNo).bytes == account &&
            TheSameAccountType(type, r->AccountType))
            return r;
    }
    return nullptr;
}

// ---- small exports ----

void TOrderMsgReceiver::GetExchangeByLType(std::int32_t type, std::vector<std::int16_t>* list) const
{
    if (!list)
        return;
    switch (type) {
    case 'F':
        list->push_back(2);
        break;
    case 'M':
        list->insert(list->end(), {1, 2});
        break;
    case 'S':
        list->insert(list->end(), {16, 11, 19, 17});
        break;
    case 'T':
        list->push_back(1);
        break;
    default:
        break;
    }
}

char TOrderMsgReceiver::TranTypeLToC(std::int32_t kind) const
{
    switch (kind & 0xFF) {
    case 1:
        return 'C';
    case 2:
        return 'F';
    case 3:
        return 'D';
    case 7:
        return 'T';
    case 8:
        return 'O';
    case 13:
        return 'L';
    case 16:
        return 'S';
    default:
        return 0;
    }
}

std::int32_t TOrderMsgReceiver::GetNowValue() const
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return year * 10000 + month * 100 + day;
}

bool TOrderMsgReceiver::TheSameAccountType(char wanted, char found) const
{
    return wanted == 0 || wanted == found || ((wanted == 'T' || wanted == 'F') && found == 'M');
}

std::int32_t TOrderMsgReceiver::GetMatchQty(records::ReportEntry* entry) const
{
    return entry && entry->Main ? entry->Main->MatchedQty : 0;
}

bool TOrderMsgReceiver::bValidCommoditybyAcct(TList* pairs, TOrderForm* ticket) const
{
    if (!pairs || !ticket)
        return false;
    const char type = ticket->AccountType;
    for (void* item : pairs->Items()) {
        const auto* pair = static_cast<const records::AccountPairRecord*>(item);
        if (!pair || FieldText(pair->BranchCode).bytes != ticket->BranchCode.bytes ||
            FieldText(pair->AccountNo).bytes != ticket->AccountNo.bytes)
            continue;
        if (pair->AccountType == type || pair->AccountType != 'M' || type == 'T' || type == 'F' || type == 'M')
            return true;
    }
    return false;
}

std::int32_t TOrderMsgReceiver::IsValidSheet(const char* text) const
{
    if (!text || std::strlen(text) < 5)
        return 0;
    return WholeNumber(text + 2) != 0 ? 1 : 0;
}

void TOrderMsgReceiver::GetBatchLoginAcctList(TList* list)
{
    // The batch account file belongs to the order data dialogs; without them the list is only
    // emptied, as when the user has no file.
    if (list)
        list->Clear();
    dialogs_->ListStoredBatchAccounts(list);
}
