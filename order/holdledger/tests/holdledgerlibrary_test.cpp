// HoldLedger.so as the quote board meets it: loaded by name from ChildForms, exactly its sixteen
// entry points exported, and each answering sensibly before the order link has logged in.
#include "common/records/orderrecords.h"
#include "common/records/reservesummary.h"

#include "platform/core/library.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        const std::size_t offset = header.e_shoff + index * header.e_shentsize;
        if (offset + sizeof s <= image.size())
            std::memcpy(&s, image.data() + offset, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym))
            continue;
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            const std::size_t offset = symbols.sh_offset + k * sizeof sym;
            if (offset + sizeof sym > image.size())
                break;
            std::memcpy(&sym, image.data() + offset, sizeof sym);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            if (strings.sh_offset + sym.st_name < image.size())
                names.insert(image.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

std::string BuildRoot()
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    return root ? std::string(root) + "/" : std::string();
}

TEST(HoldLedgerLibrary, ExportsExactlyItsSixteenEntryPoints)
{
    const std::string path = BuildRoot() + "ChildForms/HoldLedger.so";
    const std::set<std::string> want{"CreateHoldLedgerPtr",      "ReservesNotify",
                                     "OldReservesNotify",        "UnregisterReservesNotify",
                                     "RequestReservebyApair",    "RequestReservebyApairViaCalc",
                                     "GetReserveFileName",       "NowActPairReserveSymbol",
                                     "ReservesNotifyByAccounts", "ClearReserves",
                                     "RemoveReserveFile",        "NowActPairReserve",
                                     "CheckReserve_T",           "CheckReserve_F",
                                     "ReservesbyReport",         "ClearNowhAcct"};
    EXPECT_EQ(DefinedDynamicSymbols(path), want);
}

TEST(HoldLedgerLibrary, AnswersBeforeTheOrderLinkIsUp)
{
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    ASSERT_TRUE(root.CopyFromBuildRoot("ChildForms/HoldLedger.so"));
    HMODULE library = ::LoadLibrary((root.Path() + "ChildForms/HoldLedger.so").c_str());
    ASSERT_NE(library, 0u) << plat::LastLoadError();
    auto create = reinterpret_cast<void* (*)()>(::GetProcAddress(library, "CreateHoldLedgerPtr"));
    auto fileName = reinterpret_cast<bool (*)(char*)>(::GetProcAddress(library, "GetReserveFileName"));
    auto pairReserve = reinterpret_cast<std::int32_t (*)()>(::GetProcAddress(library, "NowActPairReserve"));
    auto checkT = reinterpret_cast<bool (*)(records::ReserveRecord*, TRsvStockArray*, BYTE, std::int32_t)>(
        ::GetProcAddress(library, "CheckReserve_T"));
    auto clearPair = reinterpret_cast<bool (*)()>(::GetProcAddress(library, "ClearNowhAcct"));
    ASSERT_TRUE(create && fileName && pairReserve && checkT && clearPair);
    EXPECT_EQ(boxes.Count(), 0); // loading does no work
    EXPECT_NE(create(), nullptr);
    EXPECT_EQ(create(), create());
    char buffer[260] = "untouched";
    EXPECT_FALSE(fileName(buffer));
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(pairReserve(), 0);
    EXPECT_FALSE(checkT(nullptr, nullptr, 0, 0));
    EXPECT_TRUE(clearPair());
    ::FreeLibrary(library);
}

} // namespace
