// Arbitrary text as the selection service's answer: reading it never fails, a selection always
// has a period of the table, and the decoded caption is never longer than its escaped text.
#include "modules/tickerwall/appcommand.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    const appcmd::TSelectionAnswer answer = appcmd::ReadSelectionAnswer(body);
    const int period = answer.Period;
    if (period != 4 && period != 5 && period != 8 && period != 9 && period != 10 && period != 11 && period != 12)
        std::abort();
    if (appcmd::PercentDecode(body).size() > body.size())
        std::abort();
    return 0;
}
