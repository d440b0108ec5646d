// Arbitrary risk-control texts from the order server: the input is cut at NUL bytes into a
// template, a symbol entry, option entries and an alarm term. Expanding templates, listing hints
// and answering the alarm questions must never crash, never treat a text as a format and always
// end (option texts that name each other).
#include "testsupport/fuzzfolder.h"
#include "common/orders/riskalarm.h"
#include "order/brokerlink/riskdata.h"
#include "order/brokerlink/riskmanager.h"

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

TRiskManager& Manager()
{
    static std::unique_ptr<TRiskManager> manager = [] {
        return std::make_unique<TRiskManager>(fuzzfolder::Make("risk_template_fuzz_"));
    }();
    return *manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    while (parts.size() < 4)
        parts.emplace_back();
    TRiskManager& m = Manager();
    const std::string symbol = "1:0:2330=" + parts[1];
    m.StoreItem(TRiskManager::lsSymbols, "1:0:2330", symbol);
    for (std::size_t i = 2; i + 1 < parts.size(); ++i) {
        const std::string& option = parts[i];
        m.StoreItem(TRiskManager::lsOptions, TAdvStringList::NameOf(option), option);
        m.StoreItem(TRiskManager::lsDisplays, "497", "497=" + option);
    }
    (void)m.ExpandTemplate(parts[0], TRiskSymbol(symbol));
    const unsigned char key[24] = {1, 0, 0, 0, '2', '3', '3', '0'};
    std::vector<std::string> lines;
    m.ListManageHint(key, 0, &lines);
    char buffer[64];
    m.AlarmStatus(key, parts.back().c_str(), 5);
    m.AlarmMessage(key, parts.back().c_str(), buffer, sizeof buffer);
    std::string financing, lending;
    m.FinanceSecLoanPercent(key, financing, lending);
    (void)m.FindRiskSymbol(key);
    (void)TRiskAlarmTerm(parts.back());
    (void)TRiskOptionFormat(parts[0]);
    return 0;
}
