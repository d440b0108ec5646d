#include "modules/tickerwall/shared/positionobj.h"

#include "modules/tickerwall/shared/holdledgerinterface.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "platform/core/meminifile.h"

#include <cstring>

namespace {

// The reserve file's name with ".ini" fits HoldLedger's 64-byte buffer.
constexpr std::size_t kMaxReserveName = 59;

struct OrderNotice {
    int Category;
    int Function;
    bool NoRecord;
};

OrderNotice ReadOrderNotice(const TBoardMessage& message)
{
    return {static_cast<int>(message.WParam & 0xFFFF), static_cast<int>((message.WParam >> 16) & 0xFFFF),
            message.LParam == static_cast<LPARAM>(-1)};
}

bool IsLogIn(const OrderNotice& n)
{
    return n.Category == 9 && n.Function == 1 && n.NoRecord;
}

bool IsLogOut(const OrderNotice& n)
{
    return (n.Category == 9 && n.Function == 11) || (n.Category == 1001 && n.Function == 2);
}

bool OrderOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

} // namespace

// ---- TPostionObj ----

TPostionObj::TPostionObj(void* owner, TContentNoticeCallback callback) : TLoadFileObj(owner, 3, callback)
{
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(FNoticeWindow);
    FOldFormat = TMemIniFile(FRootFolder + "System/QuoteUseOrderSet.ini").ReadBool("Order", "OldOrderFunction", false);
    UpdateFileName();
}

TPostionObj::~TPostionObj()
{
    StopReserveNotice();
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(FNoticeWindow);
}

bool TPostionObj::IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return true;
}

void TPostionObj::UpdateFileName()
{
    std::string name;
    char buffer[64] = {};
    if (OrderOnLine() && holdledger::GetReserveFileName && holdledger::GetReserveFileName(buffer)) {
        // The name comes from server data or the typed log-in id: it must stay one file of the
        // AllBoard folder, or the board reads nothing.
        // A name that fills the buffer without its end, or leaves no room for ".ini" in it, is
        // not one HoldLedger can have meant.
        const std::size_t length = strnlen(buffer, sizeof buffer);
        const std::string text(buffer, length);
        if (length <= kMaxReserveName && IsPlainFileName(text))
            name = text + ".ini";
    }
    SetFileName(name);
}

void TPostionObj::StartNotices()
{
    if (FOldFormat) {
        if (holdledger::OldReservesNotify)
            holdledger::OldReservesNotify(0);
    } else if (holdledger::ReservesNotify) {
        holdledger::ReservesNotify(0);
    }
    SetReserveQueries(true);
}

void TPostionObj::StartReserveNotice()
{
    FActive = OrderOnLine();
    if (FActive)
        StartNotices();
}

void TPostionObj::StopReserveNotice()
{
    SetReserveQueries(false);
    if (holdledger::UnregisterReservesNotify)
        holdledger::UnregisterReservesNotify();
}

void TPostionObj::SetReserveQueries(bool on)
{
    std::vector<void*> accounts;
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(CollectItem, &accounts);
    for (void* item : accounts) {
        auto* account = static_cast<records::AccountRecord*>(item);
        if (brokerlink::QueryReserveWhenRecvOrder)
            brokerlink::QueryReserveWhenRecvOrder(0, account, on);
        if (brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, account, on);
    }
}

bool TPostionObj::ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list)
{
    return FActive && TLoadFileObj::ListSymbols(callback, index, list);
}

void TPostionObj::WndProc(TBoardMessage& message)
{
    if (message.Msg != WM_ORDERNOTICE) {
        TLoadFileObj::WndProc(message);
        return;
    }
    const OrderNotice notice = ReadOrderNotice(message);
    if (IsLogIn(notice)) {
        FActive = true;
        UpdateFileName();
        StartNotices();
    } else if (IsLogOut(notice)) {
        FActive = false;
        UpdateFileName();
        Notify(3, boardnotice::ContentsChanged);
    }
}

// ---- TNewPositionObj ----

TNewPositionObj::TNewPositionObj(void* owner, TContentNoticeCallback callback) : TLoadFileObj(owner, 39, callback)
{
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(FNoticeWindow);
    RefreshAccountPairs(true);
}

TNewPositionObj::~TNewPositionObj()
{
    FPairs.clear();
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(FNoticeWindow);
}

void TNewPositionObj::RefreshAccountPairs(bool quiet)
{
    FPairs.clear();
    std::vector<void*> pairs;
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(CollectItem, &pairs);
    for (void* pair : pairs)
        FPairs.push_back(static_cast<records::AccountPairRecord*>(pair));
    if (!quiet)
        Notify(39, boardnotice::AccountsChanged);
}

void TNewPositionObj::WndProc(TBoardMessage& message)
{
    if (message.Msg != WM_ORDERNOTICE) {
        TLoadFileObj::WndProc(message);
        return;
    }
    const OrderNotice notice = ReadOrderNotice(message);
    if (IsLogIn(notice) || IsLogOut(notice))
        RefreshAccountPairs(false);
}
