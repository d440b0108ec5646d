// Fuzz target of the batch order files: arbitrary bytes as a batch file, read into entries the
// way the loader reads them (a report found for every second recovery entry). What was read must
// write back and read again to the same image, every entry text must end inside its field, and
// nothing may crash or leak.
#include "order/bookkeep/batchfile.h"

#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "platform/core/list.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

records::ReportEntry* FakeReport()
{
    static char report[64];
    return reinterpret_cast<records::ReportEntry*>(report);
}

// Reads an image into a list with the loader's decisions; answers the list's image.
std::string ReadAndWrite(std::string_view bytes, TList& list)
{
    AppendBatchEntries(bytes, list, [](records::TAG_BULKTICKETDATA& entry) {
        if (!entry.Ticket || entry.Text[19] != 0)
            std::abort();
        switch (entry.Kind) {
        case 0:
            return !entry.Ticket->Symbol.empty();
        case 1:
            entry.Report = entry.Ticket->OrderDate % 2 == 0 ? FakeReport() : nullptr;
            return entry.Report != nullptr;
        default:
            return true;
        }
    });
    return EncodeBatchFile(list);
}

void Free(TList& list)
{
    for (void* entry : list.Items())
        FreeBatchEntry(static_cast<records::TAG_BULKTICKETDATA*>(entry));
    list.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TList first;
    const std::string image = ReadAndWrite(bytes, first);
    if (image.size() % sizeof(TBatchFileRecord) != 0)
        std::abort();
    // An old record of an unknown kind is kept, but written as a current record it is one the
    // next load drops: compare only images without such entries.
    bool unknownKind = false;
    for (void* entry : first.Items())
        unknownKind |= static_cast<records::TAG_BULKTICKETDATA*>(entry)->Kind > 2;
    TList second;
    const std::string again = ReadAndWrite(image, second);
    if (!unknownKind && (again != image || second.Count() != first.Count()))
        std::abort();
    Free(first);
    Free(second);
    return 0;
}
