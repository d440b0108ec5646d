// Our stand-in for the scale-trading library TierFill, for the order form and its tests. It keeps
// the forms that opened scale notices, lists as many scale items as a test asks for, and answers
// ScaleOrder with the code a test sets. TierFillControl lets a test set those answers, raise a
// notice to every open form and read the calls made so far, one a line.
#include "common/bindings/bindingtypes.h"

#include <cstdint>
#include <mutex>
#include <string>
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
// The items handed out are addresses inside this block; they carry nothing.
char g_items[64];

void Log(const std::string& line)
{
    g_log += line + "\n";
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

TIERFILL_API bool ListScaleItem(TItemCallback collector, records::AccountRecord*, void* list)
{
    std::int32_t count = 0;
    {
        std::lock_guard lock(g_mutex);
        Log("ListScaleItem");
        count = g_itemCount;
    }
    if (!collector)
        return false;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(sizeof g_items); ++i)
        collector(&g_items[i], list);
    return count > 0;
}

TIERFILL_API std::int32_t ScaleOrder(void* item, TOrderForm*, WORD tradeUnit)
{
    std::lock_guard lock(g_mutex);
    Log("ScaleOrder " + std::to_string(item ? static_cast<char*>(item) - g_items : -1) + " " +
        std::to_string(tradeUnit));
    return g_orderAnswer;
}

// Test control: "answer N" sets ScaleOrder's answer, "items N" the number of listed items,
// "notice K" raises notice kind K to every open form; any command answers the call log (valid
// until the next call) and "log clear" empties it afterwards.
TIERFILL_API const char* TierFillControl(const char* command)
{
    const std::string text = command ? command : "";
    std::vector<TNoticeEntry> raise;
    std::int32_t kind = 0;
    {
        std::lock_guard lock(g_mutex);
        if (text.rfind("answer ", 0) == 0)
            g_orderAnswer = std::stoi(text.substr(7));
        else if (text.rfind("items ", 0) == 0)
            g_itemCount = std::stoi(text.substr(6));
        else if (text.rfind("notice ", 0) == 0) {
            kind = std::stoi(text.substr(7));
            raise = g_notices;
        }
    }
    for (const TNoticeEntry& entry : raise)
        if (entry.Callback)
            entry.Callback(entry.Form, kind, entry.Data);
    std::lock_guard lock(g_mutex);
    g_last = g_log;
    if (text == "log clear")
        g_log.clear();
    return g_last.c_str();
}
