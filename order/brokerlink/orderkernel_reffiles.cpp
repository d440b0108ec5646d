// The reference files as the kernel uses them (members of TOrderKernel declared in orderkernel.h):
// the start-up loaders, the saves after each completed download, the broker's branch table, the
// import exports that hand quote-side symbols, tick sizes and products to the kernel, and the
// certificate files of the accounts.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/orderfiles.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/riskmanager.h"

#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace records;

namespace {

constexpr const char* kFirstStamp = "20080101000000";
// The quote side's symbol record, as ImportSymbol reads it.
constexpr std::size_t kQuoteSymbolSize = 168;

template <std::size_t N>
void PutText(char (&field)[N], const unsigned char* text, std::size_t width)
{
    const char* t = reinterpret_cast<const char*>(text);
    const std::string cut = plat::Cp950CutToWidth(std::string_view(t, strnlen(t, width)), N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

std::int32_t Int32At(const unsigned char* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint16_t Word16At(const unsigned char* p)
{
    std::uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void TOrderKernel::LoadReferenceFiles()
{
    const std::string symbols = OrderPath(root_, orderfolders::Symbols);
    const std::string config = OrderPath(root_, orderfolders::Config);
    const bool orderSymbols = system_.UseOrderSymbols;
    // A file that does not hold up is dropped, and its stamp with it, so that the server sends
    // its content again; start-up goes on.
    StateEvent(0, "Loading Field Reference");
    if (reference_->LoadFieldRefs(symbols + "/FieldRef.ini") == 0) {
        std::lock_guard lock(serialMutex_);
        versions_.FieldRefSN = kFirstStamp;
    }
    StateEvent(0, "Loading Exch-Category");
    std::string categorySerial;
    {
        std::lock_guard lock(serialMutex_);
        categorySerial = versions_.ExchCateSN;
    }
    if (reference_->LoadCategories(symbols + "/ExchCate.ini", categorySerial) == 0) {
        std::lock_guard lock(serialMutex_);
        versions_.ExchCateSN = kFirstStamp;
    }
    StateEvent(0, "Loading Future Relation Table");
    if (orderSymbols && versions_.FutSet == CurrentRelationLayout &&
        reference_->LoadRelation(symbols + "/Relation.dat") == TReferenceData::TFileResult::Damaged) {
        std::lock_guard lock(serialMutex_);
        versions_.FutTable = 0;
    }
    StateEvent(0, "Loading Symbol Information");
    const bool currentSymbols = orderSymbols && versions_.Symbol == CurrentSymbolLayout;
    if (currentSymbols) {
        for (std::int32_t e = 0; e < ExchangeSlots; ++e) {
            char name[32];
            std::snprintf(name, sizeof name, "/Exchange%02d.dat", e);
            std::int32_t serialDate = 0;
            {
                std::lock_guard lock(serialMutex_);
                const TExchangeSerial& slot = versions_.Exchanges[e];
                serialDate = static_cast<std::int32_t>(std::atol(records::FieldString(slot.Stamp, 8).c_str()));
            }
            if (reference_->LoadSymbolFile(e, symbols + name, serialDate) == TReferenceData::TFileResult::Damaged) {
                std::lock_guard lock(serialMutex_);
                std::memset(versions_.Exchanges[e].Stamp, 0, sizeof versions_.Exchanges[e].Stamp);
            }
        }
    }
    StateEvent(0, "Loading Risk-Ctrl Hint");
    if (currentSymbols) {
        const std::string path = OrderPath(root_, folders_.RiskFolder) + "/" + folders_.RiskFile;
        if (!folders_.RiskFile.empty() && reference_->LoadRiskHints(path) == TReferenceData::TFileResult::Damaged) {
            std::lock_guard lock(serialMutex_);
            std::memset(versions_.Exchanges[1].Stamp, 0, sizeof versions_.Exchanges[1].Stamp);
        }
    }
    StateEvent(0, "Loading Recommend Symbol");
    reference_->LoadBrokers(symbols + "/BrokerRecmd.ini");
    StateEvent(0, "Loading Cert-Subject");
    certSubject_.Load(config + "/CertSubject.ini", system_.BrokerName);
    StateEvent(0, "Loading Cert-File Information");
    std::string problem;
    if (!LoadCertFileInfo(config + "/CertFileInfo.dat", certFileInfo_, problem) && !problem.empty())
        reference_->Log(problem + "<Discarded>");
}

void TOrderKernel::LoadBranchTable()
{
    std::string serial = "0";
    if (system_.BrokerName.empty())
        reference_->ClearBranches();
    else
        reference_->LoadBranchTable(OrderPath(root_, orderfolders::Config) + "/BranchTable.ini", system_.BrokerName,
                                    serial);
    std::lock_guard lock(serialMutex_);
    branchSerial_ = serial;
}

// ---------------------------------------------------------------------------------------------
// Saves after a completed download (transfer thread)

void TOrderKernel::SaveReferenceDownload(int function)
{
    const std::string symbols = OrderPath(root_, orderfolders::Symbols);
    const std::string config = OrderPath(root_, orderfolders::Config);
    auto saveVersions = [this, &config] {
        TVersionsIni copy;
        {
            std::lock_guard lock(serialMutex_);
            copy = versions_;
        }
        SaveVersionsIni(config + "/Versions.ini", copy);
    };
    try {
        switch (function) {
        case 4:
            if (!system_.UseOrderSymbols)
                break;
            reference_->SaveRelation(symbols + "/Relation.dat");
            {
                std::lock_guard lock(serialMutex_);
                versions_.FutSet = CurrentRelationLayout;
            }
            saveVersions();
            break;
        case 5: {
            if (!system_.UseOrderSymbols)
                break;
            {
                std::lock_guard lock(serialMutex_);
                versions_.Symbol = CurrentSymbolLayout;
            }
            for (std::int32_t e = 0; e < ExchangeSlots; ++e) {
                {
                    std::lock_guard lock(serialMutex_);
                    TExchangeSerial& slot = versions_.Exchanges[e];
                    if (!slot.Changed || !slot.Unsaved)
                        continue;
                    slot.Unsaved = 0;
                }
                bool saved = true;
                if (e == 1 && !folders_.RiskFile.empty())
                    saved = reference_->SaveRiskHints(OrderPath(root_, folders_.RiskFolder) + "/" + folders_.RiskFile);
                char name[32];
                std::snprintf(name, sizeof name, "/Exchange%02d.dat", e);
                saved = reference_->SaveSymbolFile(e, symbols + name) && saved;
                if (!saved) {
                    // Without its file the exchange is asked for whole next time.
                    std::lock_guard lock(serialMutex_);
                    std::memset(versions_.Exchanges[e].Stamp, 0, sizeof versions_.Exchanges[e].Stamp);
                }
            }
            saveVersions();
            break;
        }
        case 6:
            if (!folders_.ReserveFolder.empty() && !folders_.ReserveFile.empty()) {
                std::vector<const ReserveRecord*> reserves;
                for (void* r : lists_.Snapshot(TOrderListKind::Reserves))
                    reserves.push_back(static_cast<const ReserveRecord*>(r));
                const std::string folder = OrderPath(root_, folders_.ReserveFolder);
                if (!folder.empty() && !SaveReserveFile(folder + "/" + folders_.ReserveFile, reserves))
                    reference_->Log("<Reserve><Write Fail>");
            }
            break;
        case 10:
            if (!system_.BrokerName.empty())
                reference_->SaveBranchTable(config + "/BranchTable.ini", system_.BrokerName, BranchTableSerial());
            break;
        case 25: {
            std::string serial;
            {
                std::lock_guard lock(serialMutex_);
                serial = versions_.ExchCateSN;
            }
            reference_->SaveCategories(symbols + "/ExchCate.ini", serial);
            saveVersions();
            break;
        }
        case 26:
            reference_->SaveFieldRefs(symbols + "/FieldRef.ini");
            saveVersions();
            break;
        case 27:
            reference_->SaveBrokers(symbols + "/BrokerRecmd.ini");
            saveVersions();
            break;
        case 28:
            reference_->SaveTradeGroup();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        reference_->Log(std::string("<Save 2-") + std::to_string(function) + "><" + e.what() + ">");
    }
}

// ---------------------------------------------------------------------------------------------
// Imports from the quote side

void TOrderKernel::ImportSymbol(std::int16_t exchange, void* symbols, std::int32_t count)
{
    if (system_.UseOrderSymbols)
        return;
    if (!symbols) {
        LinkSymbolsToAdvInfo(exchange);
        LinkSymbolsToTickBeats(exchange);
        PostNotice("OrderTran_40", NoticeKind(2, 105), exchange);
        PostNotice("OrderTran_36", NoticeKind(2, 5), -1);
        return;
    }
    auto* bytes = static_cast<unsigned char*>(symbols);
    for (std::int32_t i = 0; i < count; ++i) {
        unsigned char* r = bytes + static_cast<std::size_t>(i) * kQuoteSymbolSize;
        const std::uint16_t exc = Word16At(r);
        const std::uint16_t sub = Word16At(r + 2);
        char* code = reinterpret_cast<char*>(r + 4);
        if (exc == 16 && code[0] == '2') {
            std::memmove(code, code + 1, 19);
            code[19] = '\0';
        }
        const std::string codeText(code, strnlen(code, 20));
        SymbolRecord* s = reference_->FindOrCreateSymbol(exc, sub == 0xFFFF ? -1 : sub, codeText.c_str(),
                                                         static_cast<std::int32_t>(TradeDate()));
        if (!s)
            continue;
        s->PriceDate = Int32At(r + 24);
        s->LastTradeDate = Int32At(r + 28);
        s->TickTableId = Int32At(r + 32);
        PutText(s->Name, r + 36, 40);
        PutText(s->CommodityCode, r + 76, 10);
        PutText(s->ServerCode, r + 86, 20);
        PutText(s->ContractMonth, r + 106, 32);
        PutText(s->KindText, r + 138, 4);
        PutText(s->SecondShortText, r + 142, 8);
        PutText(s->Currency, r + 150, 10);
        std::memcpy(&s->ReferencePrice, r + 160, sizeof(double));
    }
}

void TOrderKernel::ImportTickBeat(const TTickBeatEntry* entry)
{
    if (system_.UseOrderSymbols)
        return;
    if (entry) {
        reference_->ImportTickBeat(entry);
        return;
    }
    LinkSymbolsToTickBeats(-1);
    PostNotice("OrderTran_37", NoticeKind(2, 14), -1);
}

void TOrderKernel::ImportSymbolRelation(const void* product, const void* members, std::int32_t count)
{
    if (system_.UseOrderSymbols)
        return;
    if (!product) {
        LinkSymbolsToAdvInfo(-1);
        PostNotice("OrderTran_38", NoticeKind(2, 4), -1);
        return;
    }
    const auto* p = static_cast<const unsigned char*>(product);
    ProductRecord values{};
    values.Key.exc = Word16At(p);
    values.Key.sexc = Word16At(p + 2);
    PutText(values.Key.sno, p + 4, 20);
    if (!TReferenceData::ValidExchange(values.Key.exc)) {
        reference_->Log("<ImportSymbolRelation><Exchange=" + std::to_string(values.Key.exc) + "><Dropped>");
        return;
    }
    // A product held already keeps what the import does not name.
    if (const ProductRecord* held = reference_->FindProduct(values.Key.exc, values.Key.sexc, values.Key.sno))
        std::memcpy(&values, held, offsetof(ProductRecord, Members));
    values.Key.exc = Word16At(p);
    values.Key.sexc = Word16At(p + 2);
    PutText(values.Key.sno, p + 4, 20);
    PutText(values.Name, p + 24, 20);
    values.PriceDecimals = p[44];
    values.Flag47 = p[45];
    values.Variant = Int32At(p + 48);
    values.Number56 = Int32At(p + 52);
    PutText(values.Currency, p + 56, 20);
    static const std::string noQuote = plat::Utf8ToCp950("報價資訊未提供");
    PutText(values.Text64, reinterpret_cast<const unsigned char*>(noQuote.c_str()), noQuote.size());
    values.TableDate = static_cast<std::int32_t>(TradeDate() ? TradeDate() : DecimalDate(Date()));
    ProductRecord* stored = reference_->StoreProduct(values, true);
    if (!stored || !members || count <= 0)
        return;
    const auto* m = static_cast<const unsigned char*>(members);
    for (std::int32_t i = 0; i < count; ++i) {
        ProductMember member{};
        std::memcpy(&member, m + static_cast<std::size_t>(i) * sizeof member, sizeof member);
        member.Code[sizeof member.Code - 1] = '\0';
        reference_->AddProductMember(stored, member);
    }
}

// ---------------------------------------------------------------------------------------------
// Certificate files

void TOrderKernel::TakeCertificateFiles(bool withPassword)
{
    const std::int32_t kind = system_.UseCertificate;
    if (kind == 0 || kind % 2 != 0)
        return;
    std::vector<CertFileRecord> entries;
    lists_.ForEach(TOrderListKind::OrderAccounts, [&](void* r) {
        const auto* a = static_cast<const AccountRecord*>(r);
        CertFileRecord e{};
        std::memcpy(e.BranchCode, a->BranchCode, strnlen(a->BranchCode, sizeof a->BranchCode));
        std::memcpy(e.AccountNo, a->AccountNo,
                    std::min(strnlen(a->AccountNo, sizeof a->AccountNo), sizeof e.AccountNo - 1));
        e.AccountType = a->AccountType;
        std::memcpy(e.CertFile, a->CertFile, strnlen(a->CertFile, sizeof a->CertFile));
        if (withPassword)
            std::memcpy(e.CertPassword, a->CertPassword, strnlen(a->CertPassword, sizeof a->CertPassword));
        entries.push_back(e);
        return true;
    });
    // With no account there is nothing to take: the file keeps what it holds.
    if (entries.empty())
        return;
    for (CertFileRecord& e : certFileInfo_)
        explicit_bzero(e.CertPassword, sizeof e.CertPassword);
    certFileInfo_ = entries;
    for (CertFileRecord& e : entries)
        explicit_bzero(e.CertPassword, sizeof e.CertPassword);
    if (!SaveCertFileInfo(OrderPath(root_, orderfolders::Config) + "/CertFileInfo.dat", certFileInfo_))
        reference_->Log("<CertFileInfo><Write Fail>");
}
