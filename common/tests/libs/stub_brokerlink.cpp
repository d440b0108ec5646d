// Stand-in for BrokerLink in binding tests: every export of its list, answering recognisable values.
// Loading it appends "BrokerLink" to the environment variable VANTORO_TEST_LOAD_LOG, so that a test
// can see in which order libraries were loaded.
#define VN_STUB_NAME "BrokerLink"
#define VN_LIST "common/bindings/brokerlink_exports.def"
#include "common/bindings/stubexports.inc"
#undef VN_LIST

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void LogLoad()
{
    const char* log = std::getenv("VANTORO_TEST_LOAD_LOG");
    std::string text = log ? log : "";
    text += VN_STUB_NAME ";";
    setenv("VANTORO_TEST_LOAD_LOG", text.c_str(), 1);
}

} // namespace
