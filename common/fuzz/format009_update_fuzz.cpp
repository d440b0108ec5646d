// Arbitrary trade-info input: the first byte picks what the rest is: a tick-size line of the
// order server, "TickBeat.ini", "TradeInfo.ini", or band and session texts. Nothing may crash,
// every text stays inside its field, and the tables save again.
#include "testsupport/fuzzfolder.h"
#include "common/quotes/format009.h"
#include "common/records/recordtypes.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Made once, on the first call, and shared by every later input in the process, so files written
// for one input are still there for the next.
const std::string& Folder()
{
    static const std::string folder = [] { return fuzzfolder::Make("format009_fuzz_"); }();
    return folder;
}

void Put(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no selector byte, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: {
        // An earlier input may have left this file behind; without it the table depends on this
        // input's lines alone.
        std::remove((Folder() + "/TickBeat.ini").c_str());
        TFormat009 table(Folder(), "");
        std::size_t from = 0;
        // With <= the text after the last newline is passed too, even when empty: "a\n" gives "a"
        // and then "", and an empty text gives one empty line.
        while (from <= text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            table.UpdateTickBeat(text.substr(from, end - from).c_str());
            from = end + 1;
        }
        table.FindTickBeat(2, 5, 20230101);
        break;
    }
    case 1: {
        Put(Folder() + "/TickBeat.ini", text);
        TFormat009 table(Folder(), "");
        table.SaveTickBeat();
        break;
    }
    case 2: {
        Put(Folder() + "/TradeInfo.ini", text);
        TFormat009 table(Folder(), "");
        table.SetTradeChanged(true);
        table.SaveTradeInfo();
        break;
    }
    default: {
        // One list serves both parsers. In this branch data[0] % 4 is 3, so the number given to
        // FormatBands runs from -7 to 29 in steps of 4.
        records::TRecordList* list = records::NewRecordList();
        TFormat009::ParseBands(list, text);
        (void)TFormat009::FormatBands(list, static_cast<int>(data[0] % 40) - 10);
        for (int i = 0; i < list->Count; ++i)
            std::free(list->Items[i]);
        // The items are freed but their pointers remain; without the reset the second loop would
        // free them again.
        list->Count = 0;
        TFormat009::ParseSessions(list, text);
        (void)TFormat009::FormatSessions(list);
        for (int i = 0; i < list->Count; ++i)
            std::free(list->Items[i]);
        records::FreeRecordList(list);
        break;
    }
    }
    return 0;
}
