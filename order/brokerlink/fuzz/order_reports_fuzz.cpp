// The order kernel's report, fill, position and back-server handlers fed a sequence of bodies
// (one a line) straight into the dispatcher, with two accounts and a back-server channel in place,
// so that every rule that finds, merges, reuses or bounds a record meets the bodies a hostile
// server could send. The entries are walked and tested after each body, as the windows would.
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"

#include "common/records/backserver.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void UseTemporaryRoot()
{
    static const bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "order-reports-fuzz-XXXXXX").string();
        plat::SetAppRoot(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
        return true;
    }();
    (void)done;
}

records::AccountRecord* Account(TOrderKernel& kernel, const char* number, char type)
{
    auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
    std::strcpy(a->BranchCode, "9A95");
    std::strcpy(a->AccountNo, number);
    a->AccountType = type;
    kernel.Lists().Append(TOrderListKind::OrderAccounts, a);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseTemporaryRoot();
    TOrderKernel kernel;
    records::AccountRecord* futures = Account(kernel, "1111111", 'F');
    Account(kernel, "2222222", 'S');
    kernel.MakeBackServerData(futures, "Q");
    kernel.MutableSettings().CollectReportEnabled = size > 0 && (data[0] & 1);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos)
            end = input.size();
        std::string body = input.substr(at, end - at);
        at = end + 1;
        try {
            kernel.ParseData(body.data(), static_cast<int>(body.size()));
        } catch (...) {
        }
        kernel.Lists().ForEach(TOrderListKind::OrderEntries, [](void* p) {
            auto* e = static_cast<records::ReportEntry*>(p);
            (void)LeftQuantity(e);
            (void)ModifiableOrder(e);
            (void)AllMatched(e);
            (void)DeletedQuantity(e);
            return true;
        });
    }
    return 0;
}
