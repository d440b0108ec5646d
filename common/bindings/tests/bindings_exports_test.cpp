// What a library built as a module or service library exports: exactly its extern "C" entry
// points, read from the ELF dynamic symbol table, and for DeskApi and TongueBox exactly the
// names of their export lists.
#include "testsupport/elfsymbols.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace bindings_exports_test {

using plat::test::DefinedDynamicSymbols;

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::set<std::string> DeskApiExports()
{
    std::set<std::string> names;
#define VN_NAME(ret, name, params, args) names.insert(#name);
#define VN_LIST "common/bindings/deskapi_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
    return names;
}

std::set<std::string> TongueBoxExports()
{
    std::set<std::string> names;
#define VN_LIST "common/bindings/tonguebox_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    return names;
}

} // namespace

TEST(LibraryExports, ModuleLibraryExportsOnlyItsEntryPoints)
{
    const std::set<std::string> expected = {"SampleAttach", "SampleDetach", "SampleEntryPoint", "SampleBoundCount",
                                            "SampleHandle", "SampleCreate", "SampleDestroy",    "SampleProbe"};
    for (const char* file : {"SampleModuleA.so", "SampleModuleB.so"})
        EXPECT_EQ(expected, DefinedDynamicSymbols(Env("VANTORO_TEST_LIBS") + "/" + file)) << file;
}

TEST(LibraryExports, ServiceLibrariesExportExactlyTheirLists)
{
    const std::set<std::string> deskapi = DeskApiExports();
    EXPECT_EQ(57u, deskapi.size()); // 56 bound names and the host's registration
    EXPECT_EQ(deskapi, DefinedDynamicSymbols(Env("VANTORO_APP_ROOT") + "/CommonLib/DeskApi.so"));

    const std::set<std::string> tonguebox = TongueBoxExports();
    EXPECT_EQ(13u, tonguebox.size());
    EXPECT_EQ(tonguebox, DefinedDynamicSymbols(Env("VANTORO_APP_ROOT") + "/CommonLib/TongueBox.so"));
}

} // namespace bindings_exports_test
