// Risk-control term lines from the order server, as BrokerLink hands them to the order windows:
// parsing any bytes must never crash or read past the text, and a reparse of the same text
// must give the same fields.
#include "common/orders/riskalarm.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    TRiskAlarmTerm term(line);
    const std::string name = term.Name;
    term.SetText(line);
    if (term.Name != name)
        std::abort();
    const std::string text = line.c_str(); // BrokerLink's lines end at the first NUL
    TRiskAlarm alarm(text.c_str());
    alarm.Attach(nullptr);
    if (alarm.MinValue != RiskNoValue || !alarm.Key.empty())
        std::abort();
    return 0;
}
