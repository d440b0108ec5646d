// Our stand-in for the scale-trading library TierFill, for the order form and its tests. It keeps
// the forms that opened scale notices, lists as many scale items as a test asks for (for every
// account, or for one account number), names them, and answers ScaleOrder with the code a test
// sets. TierFillControl lets a test set those answers, raise a notice to every open form (on the
// caller's thread or on a thread of its own, as the real library may) and read the calls made so
// far, one a line. Texts handed out are in the order server's code page, as the library's are.
#include "common/bindings/bindingtypes.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct TNoticeEntry {
    TComponent* Form;
    TScaleNoticeProc Callback;
    void* Data;
};

std::mutex g_mutex;
std::vector<TNoticeEntry> g_notices;
std::string g_log;
std::string g_last;
std::int32_t g_orderAnswer = 1;
std::int32_t g_itemCount = 0;
// Item counts by account number, ahead of the count for every account.
std::map<std::string, std::int32_t> g_accountItems;
// The account number the items were last listed for.
std::string g_listedAccount;
// The items handed out are addresses inside this block; they carry nothing.
char g_items[64];

void Log(const std::string& line)
{
    g_log += line + "\n";
}

// The item's place in the block, -1 for none or a foreign pointer.
int ItemIndex(const void* item)
{
    const auto* p = static_cast<const char*>(item);
    return p && p >= g_items && p < g_items + sizeof g_items ? static_cast<int>(p - g_items) : -1;
}

std::string AccountNumber(const records::AccountRecord* account)
{
    return account ? records::FieldString(account->AccountNo) : std::string();
}

} // namespace

#define TIERFILL_API extern "C" __attribute__((visibility("default")))

TIERFILL_API void OpenScaleNotice(TComponent* form, TScaleNoticeProc callback, void* data)
{
    std::lock_guard lock(g_mutex);
    g_notices.push_back({form, callback, data});
    Log("OpenScaleNotice");
}

TIERFILL_API void CloseScaleNotice(TComponent* form)
{
    std::lock_guard lock(g_mutex);
    std::erase_if(g_notices, [form](const TNoticeEntry& e) { return e.Form == form; });
    Log("CloseScaleNotice");
}

TIERFILL_API void ShowScaleSetup(TComponent*)
{
    std::lock_guard lock(g_mutex);
    Log("ShowScaleSetup");
}

TIERFILL_API bool ListScaleItem(TItemCallback collector, records::AccountRecord* account, void* list)
{
    std::int32_t count = 0;
    {
        std::lock_guard lock(g_mutex);
        g_listedAccount = AccountNumber(account);
        Log("ListScaleItem " + (account ? g_listedAccount : std::string("-")));
        const auto found = g_accountItems.find(g_listedAccount);
        count = found != g_accountItems.end() ? found->second : g_itemCount;
    }
    if (!collector)
        return false;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(sizeof g_items); ++i)
        collector(&g_items[i], list);
    return count > 0;
}

TIERFILL_API void GetScaleName(std::string* result, void* item)
{
    if (!result)
        return;
    const int index = ItemIndex(item);
    *result = index < 0 ? std::string() : plat::Utf8ToCp950("分批" + std::to_string(index + 1));
}

TIERFILL_API void GetScaleAcctString(std::string* result, void* item)
{
    if (!result)
        return;
    std::lock_guard lock(g_mutex);
    const int index = ItemIndex(item);
    *result =
        index < 0 ? std::string() : plat::Utf8ToCp950("分批" + std::to_string(index + 1) + "：" + g_listedAccount);
}

TIERFILL_API std::int32_t ScaleOrder(void* item, TOrderForm* order, WORD tradeUnit)
{
    std::lock_guard lock(g_mutex);
    std::string line = "ScaleOrder " + std::to_string(ItemIndex(item)) + " " + std::to_string(tradeUnit);
    if (order)
        line += " " + order->Symbol.bytes + " " + std::string(1, order->Side ? order->Side : '-') + " " +
            std::to_string(order->OrderQty) + " " + order->Price.bytes;
    Log(line);
    return g_orderAnswer;
}

// Test control: "answer N" sets ScaleOrder's answer, "items N" the number of items listed for
// every account, "items ACCOUNT N" for that account number only; "notice K" raises notice kind K
// to every open form on the caller's thread, "thread-notice K" on a thread of the stand-in's own
// (joined before the command returns); any command answers the call log (valid until the next
// call) and "log clear" empties it afterwards.
TIERFILL_API const char* TierFillControl(const char* command)
{
    const std::string text = command ? command : "";
    std::vector<TNoticeEntry> raise;
    std::int32_t kind = 0;
    {
        std::lock_guard lock(g_mutex);
        if (text.rfind("answer ", 0) == 0) {
            g_orderAnswer = std::stoi(text.substr(7));
        } else if (text.rfind("items ", 0) == 0) {
            const std::string rest = text.substr(6);
            const std::size_t blank = rest.find(' ');
            if (blank == std::string::npos)
                g_itemCount = std::stoi(rest);
            else
                g_accountItems[rest.substr(0, blank)] = std::stoi(rest.substr(blank + 1));
        } else if (text.rfind("notice ", 0) == 0) {
            kind = std::stoi(text.substr(7));
            raise = g_notices;
        } else if (text.rfind("thread-notice ", 0) == 0) {
            kind = std::stoi(text.substr(14));
        }
    }
    for (const TNoticeEntry& entry : raise)
        if (entry.Callback)
            entry.Callback(entry.Form, kind, entry.Data);
    if (text.rfind("thread-notice ", 0) == 0) {
        // The forms are called under the lock, so that none is called once CloseScaleNotice has
        // returned for it.
        std::thread notifier([kind] {
            std::lock_guard lock(g_mutex);
            for (const TNoticeEntry& entry : g_notices)
                if (entry.Callback)
                    entry.Callback(entry.Form, kind, entry.Data);
            Log("thread-notice " + std::to_string(kind));
        });
        notifier.join();
    }
    std::lock_guard lock(g_mutex);
    g_last = g_log;
    if (text == "log clear")
        g_log.clear();
    return g_last.c_str();
}
