// Our stand-in for the board-exchange library TileBank: CustomBoardNotify copies what a board
// notice carries (its texts, numbers and the keys of its listed quote records) into a log during
// the call and never keeps the list address; TileBankNoticeLog hands the log to tests, one notice
// a line: section|source|kind|board|flag|list section|exchange,sub-exchange,code;...
#include "common/records/boardnotice.h"
#include "common/records/quoterecords.h"

#include "platform/core/list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_log;
std::string g_last;

std::string Text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t CustomBoardNotify(TBoardNotice* notice)
{
    if (!notice)
        return 0;
    std::string line = Text(notice->SectionName, sizeof notice->SectionName) + "|" +
        Text(notice->SourceTag, sizeof notice->SourceTag) + "|" + Text(notice->KindName, sizeof notice->KindName) +
        "|" + std::to_string(notice->BoardNo) + "|" + std::to_string(notice->Flag) + "|" +
        Text(notice->ListSection, sizeof notice->ListSection) + "|";
    if (notice->List) {
        for (int i = 0; i < notice->List->Count(); ++i) {
            const auto* record = static_cast<const records::TQuoteSymbolRecord*>(notice->List->Items(i));
            if (!record)
                continue;
            char key[64];
            std::snprintf(key, sizeof key, "%s%u,%u,%s", i ? ";" : "", unsigned{record->Key.exc},
                          unsigned{record->Key.sexc}, Text(record->Key.sno, sizeof record->Key.sno).c_str());
            line += key;
        }
    }
    std::lock_guard lock(g_mutex);
    g_log += line + "\n";
    return 1;
}

// The notices logged so far, one a line (valid until the next call); with clear the log is emptied.
extern "C" __attribute__((visibility("default"))) const char* TileBankNoticeLog(bool clear)
{
    std::lock_guard lock(g_mutex);
    g_last = g_log;
    if (clear)
        g_log.clear();
    return g_last.c_str();
}
