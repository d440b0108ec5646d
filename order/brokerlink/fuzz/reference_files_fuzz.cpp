// Arbitrary bytes as the order kernel's reference files: the first byte picks the file (a symbol
// file, "Relation.dat", the risk-control file, a trade-group member file with its INI, the INI
// tables of field references, categories, brokers and branches, "CertFileInfo.dat"), the rest is
// its content. Loading must never crash or read outside its buffers, whatever the file holds,
// and what was loaded must save again.
#include "testsupport/fuzzfolder.h"
#include "order/brokerlink/orderfiles.h"
#include "order/brokerlink/referencedata.h"

#include "common/records/orderrecords.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] { return fuzzfolder::Make("reference_files_fuzz_"); }();
    return folder;
}

void Put(const std::string& path, const char* data, std::size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string dir = Folder() + "/";
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;
    try {
        switch (data[0] % 9) {
        case 0: {
            Put(dir + "Exchange05.dat", bytes, count);
            TReferenceData refs(dir);
            refs.LoadSymbolFile(5, dir + "Exchange05.dat", static_cast<std::int32_t>(count));
            refs.LinkProducts(-1);
            refs.SaveSymbolFile(5, dir + "Exchange05.dat");
            break;
        }
        case 1: {
            Put(dir + "Relation.dat", bytes, count);
            TReferenceData refs(dir);
            refs.LoadRelation(dir + "Relation.dat");
            refs.SortProducts();
            refs.LinkProducts(-1);
            refs.SaveRelation(dir + "Relation.dat");
            break;
        }
        case 2: {
            Put(dir + "RskCtrl.dat", bytes, count);
            TReferenceData refs(dir);
            refs.LoadRiskHints(dir + "RskCtrl.dat");
            refs.FindRiskHint(1, "2330");
            refs.SaveRiskHints(dir + "RskCtrl.dat");
            break;
        }
        case 3: {
            Put(dir + "TradeGroup.ini", "[Common]\nUpdateTime=1\n[012]\n003=S,name\n", 40);
            Put(dir + "TradeGroup_012_003.dat", bytes, count);
            TReferenceData refs(dir); // reads the trade groups
            refs.SaveTradeGroup();
            break;
        }
        case 4: {
            Put(dir + "TradeGroup.ini", bytes, count);
            TReferenceData refs(dir);
            refs.TradeItems();
            break;
        }
        case 5: {
            Put(dir + "FieldRef.ini", bytes, count);
            Put(dir + "ExchCate.ini", bytes, count);
            TReferenceData refs(dir);
            refs.LoadFieldRefs(dir + "FieldRef.ini");
            refs.LoadCategories(dir + "ExchCate.ini", "1");
            refs.FinishCategoryRefresh("2");
            refs.SaveCategories(dir + "ExchCate.ini", "2");
            refs.SaveFieldRefs(dir + "FieldRef.ini");
            break;
        }
        case 6: {
            Put(dir + "BrokerRecmd.ini", bytes, count);
            TReferenceData refs(dir);
            refs.LoadBrokers(dir + "BrokerRecmd.ini");
            refs.SaveBrokers(dir + "BrokerRecmd.ini");
            break;
        }
        case 7: {
            Put(dir + "BranchTable.ini", bytes, count);
            TReferenceData refs(dir);
            std::string serial;
            refs.LoadBranchTable(dir + "BranchTable.ini", "KVT", serial);
            refs.SaveBranchTable(dir + "BranchTable.ini", "KVT", serial);
            break;
        }
        default: {
            Put(dir + "CertFileInfo.dat", bytes, count);
            std::vector<records::CertFileRecord> entries;
            std::string problem;
            LoadCertFileInfo(dir + "CertFileInfo.dat", entries, problem);
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        // Only running out of memory may end a load; nothing else is thrown for a bad file.
    }
    return 0;
}
