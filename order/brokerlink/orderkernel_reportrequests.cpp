// TOrderKernel's report and position requests (members declared in orderkernel.h): account
// reports, order and fill details, reserves and the symbols held, margin, merging and taking apart
// reserves, the offset summary, condition orders and the birthday check. Each builds one body
// (most through the category-2 body builder) and queues it with SendCommand; the exports return
// at once.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/requestbody.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstdio>
#include <cstring>
#include <string>

using records::AccountRecord;

namespace {

template <std::size_t N>
int Width(const char (&field)[N])
{
    return static_cast<int>(strnlen(field, N));
}

// A text from outside that goes into a body: one holding a pair separator would add pairs.
bool SafeBodyText(const char* text)
{
    return !text || std::strpbrk(text, ";=") == nullptr;
}

std::string SymbolText(const records::TSymbolKey& key)
{
    return records::FieldString(key.sno);
}

} // namespace

bool TOrderKernel::RequestReport(AccountRecord* account, bool flag, bool validOnly)
{
    if (!account)
        return false;
    account->QueryLetter = flag ? 'Y' : 'N';
    if (system_.ClearEntrustAsReq)
        RetireAccountReports(account);
    char body[300];
    BuildRequestBody(8, account, nullptr, validOnly ? 1 : 0, nullptr, body, sizeof body);
    SendCommand(body);
    BuildRequestBody(20, account, nullptr, validOnly ? 1 : 0, nullptr, body, sizeof body);
    const bool sent = SendCommand(body);
    if (system_.ClearEntrustAsReq) {
        records::StoreShared(account->ReportsReceived, std::uint8_t(1));
        PostNotice("OrderTran_101", NoticeKind(1, 9), -1);
    }
    return sent;
}

bool TOrderKernel::RequestReportDetail(const records::EntrustRecord* report, bool fills)
{
    if (!report)
        return false;
    char body[300];
    {
        // The report may be an entry's main record, which the process thread changes.
        std::lock_guard lock(EntriesLock());
        BuildRequestBody(fills ? 21 : 19, nullptr, report, 0, nullptr, body, sizeof body);
    }
    return SendCommand(body);
}

bool TOrderKernel::RequestMassDetail(const AccountRecord* account, const records::TSymbolKey* key, bool fills)
{
    if (!account || !key)
        return false;
    const std::string symbol = SymbolText(*key);
    if (!SafeBodyText(symbol.c_str()))
        return false;
    char body[300];
    std::snprintf(body, sizeof body, "%d=%d%s%d=%d%s%d=%.*s%s%d=%.*s%s%d=%c%s%d=%d%s%d=%d%s%d=%s%s", 1, 2, ";", 2,
                  fills ? 21 : 19, ";", 4, Width(account->BranchCode), account->BranchCode, ";", 5,
                  Width(account->AccountNo), account->AccountNo, ";", 48, account->AccountType, ";", 51,
                  static_cast<int>(key->exc), ";", 52, static_cast<int>(key->sexc), ";", 13, symbol.c_str(), ";");
    return SendCommand(body);
}

bool TOrderKernel::RequestReserve(AccountRecord* account, bool flag)
{
    if (!account || !(flag || records::LoadShared(account->HasReports)))
        return false;
    account->QueryLetter = flag ? 'Y' : 'N';
    records::StoreShared(account->HasReports, std::uint8_t(0));
    char body[512];
    BuildRequestBody(account->AccountType == 'S' ? 34 : 6, account, nullptr, 0, nullptr, body, sizeof body);
    if (system_.QueryReserveProfit && account->AccountType != 'S') {
        const std::size_t n = std::strlen(body);
        std::snprintf(body + n, sizeof body - n, "%d=PosProfit%s", 405, ";");
    }
    return SendCommand(body);
}

bool TOrderKernel::RequestReserveSymbol(AccountRecord* account, bool flag)
{
    if (!account)
        return false;
    account->QueryLetter = flag ? 'Y' : 'N';
    records::StoreShared(account->HasReports, std::uint8_t(0));
    char body[512];
    BuildRequestBody(account->AccountType == 'S' ? 34 : 6, account, nullptr, 0, nullptr, body, sizeof body);
    const std::size_t n = std::strlen(body);
    std::snprintf(body + n, sizeof body - n, "%d=PosStock%s", 405, ";");
    return SendCommand(body);
}

bool TOrderKernel::RequestMargin(AccountRecord* account, const char* text)
{
    if (!account || !SafeBodyText(text))
        return false;
    records::StoreShared(account->HasReports, std::uint8_t(0));
    char body[300];
    BuildRequestBody(3, account, nullptr, 0, text, body, sizeof body);
    return SendCommand(body);
}

bool TOrderKernel::MergeAllReserve(const records::AccountHeader* key, bool takeApart)
{
    if (!key)
        return false;
    char body[200];
    std::snprintf(body, sizeof body, "1=2;2=15;4=%.*s;5=%.*s;173=%d;", Width(key->BranchCode), key->BranchCode,
                  Width(key->AccountNo), key->AccountNo, takeApart ? 2 : 0);
    if (!SendCommand(body))
        return false;
    const std::string branch(key->BranchCode, strnlen(key->BranchCode, sizeof key->BranchCode));
    const std::string number(key->AccountNo, strnlen(key->AccountNo, sizeof key->AccountNo));
    lists_.ForEach(TOrderListKind::ReserveDetails, [&](void* p) {
        auto* d = static_cast<records::ReserveDetailRecord*>(p);
        if (records::FieldString(d->BranchCode) == branch && records::FieldString(d->AccountNo) == number)
            d->Flag417 = takeApart ? 'P' : 'M';
        return true;
    });
    return true;
}

bool TOrderKernel::MergeOrTakeApartOne(std::int32_t operation, records::ReserveDetailRecord* first,
                                       records::PositionLine* firstLine, records::ReserveDetailRecord* second,
                                       records::PositionLine* secondLine, std::int32_t quantity)
{
    const int mode = operation & 0xFF;
    char letter = 0;
    switch (mode) {
    case 1:
        letter = 'P';
        break;
    case 3:
        letter = 'M';
        break;
    case 11:
        letter = 'O';
        break;
    default:
        return false;
    }
    if (!first || !firstLine || !secondLine)
        return false;
    char body[400];
    std::snprintf(body, sizeof body,
                  "1=2;2=15;4=%.*s;5=%.*s;173=%d;14=%d;32=%d;19=%d;174=%.*s;175=%.*s;176=%d;177=%d;13=%.*s;",
                  Width(first->BranchCode), first->BranchCode, Width(first->AccountNo), first->AccountNo, mode,
                  static_cast<int>(quantity), static_cast<int>(firstLine->Market), static_cast<int>(firstLine->Date19),
                  Width(firstLine->Text10), firstLine->Text10, Width(secondLine->Text10), secondLine->Text10,
                  static_cast<int>(firstLine->Date19), static_cast<int>(secondLine->Date19), Width(firstLine->Symbol),
                  firstLine->Symbol);
    if (!SendCommand(body))
        return false;
    first->Flag417 = letter;
    if (second)
        second->Flag417 = letter;
    return true;
}

std::int32_t TOrderKernel::SummaryOffset(const records::AccountHeader* key, const records::TSymbolKey* symbol,
                                         std::int32_t quantity)
{
    if (!key)
        return 1;
    if (!symbol)
        return 2;
    if (quantity <= 0)
        return 3;
    const std::string code = SymbolText(*symbol);
    if (!SafeBodyText(code.c_str()))
        return 2;
    char body[300];
    const char type[2] = {key->AccountType, '\0'};
    int n = std::snprintf(body, sizeof body, "1=2;2=15;4=%.*s;5=%.*s;48=%s;173=12;14=%d;", Width(key->BranchCode),
                          key->BranchCode, Width(key->AccountNo), key->AccountNo, type, static_cast<int>(quantity));
    if (symbol->exc != 0xFFFF)
        n += std::snprintf(body + n, sizeof body - static_cast<std::size_t>(n), "51=%u;52=%u;",
                           static_cast<unsigned>(symbol->exc), static_cast<unsigned>(symbol->sexc));
    std::snprintf(body + n, sizeof body - static_cast<std::size_t>(n), "13=%s;", code.c_str());
    return SendCommand(body) ? 0 : 4;
}

bool TOrderKernel::RequestConditionOrder(const AccountRecord* account)
{
    if (!account)
        return false;
    char body[200];
    std::snprintf(body, sizeof body, "1=12;2=6;4=%.*s;5=%.*s;94=HCND;", Width(account->BranchCode), account->BranchCode,
                  Width(account->AccountNo), account->AccountNo);
    return SendCommand(body);
}

bool TOrderKernel::CheckBirthday(AccountRecord* account, std::int32_t number)
{
    if (!account)
        return false;
    account->LastStatus = 0;
    char extra[64];
    std::snprintf(extra, sizeof extra, "233=1;234=%d;", static_cast<int>(number));
    char body[300];
    BuildRequestBody(41, account, nullptr, 0, extra, body, sizeof body);
    return SendCommand(body);
}
