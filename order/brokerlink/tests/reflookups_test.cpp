// The reference look-up, list and risk exports of BrokerLink.so, loaded by name: their keys, their
// rules and what they answer without a record. The kernel's lists are filled here as the process
// thread would fill them.
#include "common/bindings/bindingtypes.h"
#include "common/quotes/format009.h"
#include "common/records/orderrecords.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/riskmanager.h"
#include "testsupport/testkit.h"

#include "platform/core/library.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace reflookups_test {

namespace {

struct CodeKey {
    std::uint16_t exchange;
    std::uint16_t sub;
    char code[20];
};

class ReferenceExports : public ::testing::Test {
protected:
    template <typename F, typename... Args>
    auto Call(const char* name, Args... args)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f(args...);
    }

    void SetUp() override
    {
        root_.Write("Order/Config/System.ini", "[Property]\nUseOrderSymbols=1\n");
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        lib_ = LoadLibrary("CommonLib\\BrokerLink.dll");
        ASSERT_NE(lib_, 0u);
        Call<void()>("Execute");
        kernel_ = static_cast<TOrderKernel*>(Call<void*()>("ThisPointer"));
        ASSERT_NE(kernel_, nullptr);
    }
    void TearDown() override
    {
        if (lib_) {
            Call<void()>("Terminate");
            FreeLibrary(lib_);
        }
    }

    records::AccountRecord* Account(TOrderListKind list, const char* branch, const char* number, char type)
    {
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, branch);
        std::strcpy(a->AccountNo, number);
        a->AccountType = type;
        kernel_->Lists().Append(list, a);
        return a;
    }

    static records::AccountHeader Header(const char* branch, const char* number, char type)
    {
        records::AccountHeader h{};
        std::strcpy(h.BranchCode, branch);
        std::strcpy(h.AccountNo, number);
        h.AccountType = type;
        return h;
    }

    plat::test::TempAppRoot root_;
    HMODULE lib_ = 0;
    TOrderKernel* kernel_ = nullptr;
};

TEST_F(ReferenceExports, SymbolsProductsBrokersAndTickSizes)
{
    records::SymbolRecord* stored = kernel_->Reference().FindOrCreateSymbol(16, 5, "1234", 20231201);
    ASSERT_NE(stored, nullptr);
    std::strcpy(stored->ServerCode, "X1234");
    records::TSymbolKey key{16, 0, "21234"};
    using FindSymbol = records::SymbolRecord*(const records::TSymbolKey*);
    EXPECT_EQ(Call<FindSymbol>("FindOrderSymbol", &key), stored);
    EXPECT_EQ(Call<FindSymbol>("FindOrderSymbol", nullptr), nullptr);
    CodeKey original{16, 0, "X1234"};
    EXPECT_EQ(Call<records::SymbolRecord*(const void*)>("FindOrderSymbolByOriginal", &original), stored);

    std::vector<void*> listed;
    auto collect = [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); };
    EXPECT_TRUE(Call<bool(TItemCallback, std::int32_t, void*)>("ListOrdSym", collect, 16, &listed));
    EXPECT_EQ(listed, std::vector<void*>{stored});
    EXPECT_FALSE(Call<bool(TItemCallback, std::int32_t, void*)>("ListOrdSym", collect, 31, &listed));
    EXPECT_EQ(listed.size(), 1u);

    records::ProductRecord product{};
    product.Key = {2, 0xFFFF, "TXF"};
    product.Variant = 1;
    records::ProductRecord* p = kernel_->Reference().StoreProduct(product, true);
    CodeKey any{2, 7, "-"};
    EXPECT_EQ(Call<records::ProductRecord*(const void*)>("FindRelativeInfo", &any), nullptr); // sub-exchange 7
    any.sub = 0xFFFF;
    EXPECT_EQ(Call<records::ProductRecord*(const void*)>("FindRelativeInfo", &any), p);
    listed.clear();
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListAdvSym", collect, &listed));
    EXPECT_EQ(listed, std::vector<void*>{p});

    kernel_->Reference().SetBrokerLine("001.000.2330", "9A95", "9A95=n,a,b,1,Y");
    CodeKey symbol{1, 0, "2330"};
    TStrings* brokers = Call<TStrings*(const void*)>("FindRecommendSymbol", &symbol);
    ASSERT_NE(brokers, nullptr);
    EXPECT_EQ(brokers->Values("9A95"), "n,a,b,1,Y");
    symbol.sub = 1;
    EXPECT_EQ(Call<TStrings*(const void*)>("FindRecommendSymbol", &symbol), nullptr);

    records::TTradeItemData* item = kernel_->Reference().FindOrCreateTradeItem(12, 3);
    const std::int32_t ids[2] = {12, 3};
    EXPECT_EQ(Call<records::TTradeItemData*(const void*)>("FindTradeItem", ids), item);

    // With order symbols the trade-info tables answer, their default entry at least.
    using FindTick = records::TTickBeatEntry*(std::int16_t, std::int32_t, std::int32_t);
    EXPECT_EQ(Call<FindTick>("FindTickBeat", 2, 5, 20230101), kernel_->TradeInfo().GetDefaultTick());
    EXPECT_EQ(Call<std::int32_t()>("LoadSymbolFromOrderServer"), 1);
    // Imports do nothing while the order server supplies the symbols.
    unsigned char quote[168] = {3, 0, 0, 0, 'A'};
    Call<void(std::int16_t, void*, std::int32_t)>("ImportSymbol", 3, quote, 1);
    EXPECT_EQ(kernel_->Reference().SymbolCount(3), 0u);
}

TEST_F(ReferenceExports, AccountsByTheTypeRule)
{
    records::AccountRecord* both = Account(TOrderListKind::OrderAccounts, "9A95", "1111111", 'M');
    records::AccountRecord* futures = Account(TOrderListKind::OrderAccounts, "9A95", "2222222", 'F');
    records::AccountRecord* failed = Account(TOrderListKind::ErrorAccounts, "9A95", "3333333", 'S');
    using Find = records::AccountRecord*(const records::AccountHeader*);
    const struct Case {
        records::AccountHeader key;
        records::AccountRecord* found;
    } cases[] = {
        {Header("9A95", "1111111", 'F'), both}, // 'F' and 'T' find an 'M' account
        {Header("9A95", "1111111", 'T'), both},    {Header("9A95", "1111111", 0), both},
        {Header("9A95", "2222222", 'M'), nullptr}, // 'M' does not find an 'F' account
        {Header("9A95", "2222222", 'F'), futures}, {Header("", "2222222", 0), nullptr},
        {Header("9A95", "", 0), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call<Find>("OrderAccount", &c.key), c.found) << c.key.AccountNo << " " << c.key.AccountType;
    const records::AccountHeader error = Header("9A95", "3333333", 0);
    EXPECT_EQ(Call<Find>("OrderErrorAccount", &error), failed);
    EXPECT_EQ(Call<Find>("OrderErrorAccount", nullptr), kernel_->ErrorAccount());

    auto* pair = static_cast<records::AccountPairRecord*>(std::calloc(1, sizeof(records::AccountPairRecord)));
    std::strcpy(pair->BranchCode, "9A95");
    std::strcpy(pair->AccountNo, "2222222");
    pair->AccountType = 'F';
    kernel_->Lists().Append(TOrderListKind::AccountPairs, pair);
    using FindPair = records::AccountPairRecord*(const char*);
    const records::AccountHeader pairKey = Header("9A95", "2222222", 'F');
    EXPECT_EQ(Call<FindPair>("OrderAcctPair", reinterpret_cast<const char*>(&pairKey)), pair);
    const records::AccountHeader otherType = Header("9A95", "2222222", 'M');
    EXPECT_EQ(Call<FindPair>("OrderAcctPair", reinterpret_cast<const char*>(&otherType)), nullptr); // exact type
    pair->Withdrawn = 1;
    EXPECT_EQ(Call<FindPair>("OrderAcctPair", reinterpret_cast<const char*>(&pairKey)), nullptr);
}

TEST_F(ReferenceExports, RiskExports)
{
    TRiskManager& risk = kernel_->RiskManager();
    risk.StoreItem(TRiskManager::lsSymbols, "1:0:2330", "1:0:2330=506:60%|100:5");
    risk.StoreItem(TRiskManager::lsDisplays, "497", "497=a|b");
    risk.StoreItem(TRiskManager::lsTerms, "1", "1=m|0:10:100:<:X|c|h");
    CodeKey key{1, 0, "2330"};
    double financing = -1, lending = -1;
    using Percent = bool(const void*, double*, double*);
    EXPECT_TRUE(Call<Percent>("GetFinanceSecLoanPercent", &key, &financing, &lending));
    EXPECT_DOUBLE_EQ(financing, 0.6);
    EXPECT_DOUBLE_EQ(lending, -1); // no item 507: untouched
    CodeKey unknown{1, 0, "9999"};
    EXPECT_FALSE(Call<Percent>("GetFinanceSecLoanPercent", &unknown, &financing, &lending));
    EXPECT_FALSE(Call<Percent>("GetFinanceSecLoanPercent", nullptr, &financing, &lending));

    struct Lines {
        std::vector<std::string> texts;
    } lines;
    auto hint = [](const void*, const char* text, void* data) { static_cast<Lines*>(data)->texts.push_back(text); };
    using ListHints = std::int32_t(TRiskHintCallback, const void*, BYTE, void*);
    EXPECT_EQ(Call<ListHints>("ListRiskManageHint", hint, &key, BYTE{7}, &lines), 0);
    EXPECT_EQ(lines.texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Call<ListHints>("ListRiskManageHint", nullptr, &key, BYTE{0}, &lines), 101);
    EXPECT_EQ(Call<ListHints>("ListRiskManageHint", hint, nullptr, BYTE{0}, &lines), 101);
    EXPECT_EQ(Call<ListHints>("ListRiskManageHint", hint, &key, BYTE{1}, &lines), 2);

    std::vector<std::string> terms;
    auto term = [](const char* text, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(text); };
    EXPECT_EQ(Call<std::int32_t(TTextCallback, void*)>("ListRiskAlarmTerm", term, &terms), 0);
    EXPECT_EQ(terms, std::vector<std::string>{"1=m|0:10:100:<:X|c|h"});
    EXPECT_EQ(Call<std::int32_t(TTextCallback, void*)>("ListRiskAlarmTerm", nullptr, &terms), 101);

    using Status = std::int32_t(const void*, const char*, std::int32_t);
    EXPECT_EQ(Call<Status>("GetRiskAlarmStatus", &key, "1=m|0:10:100:<:X|c|h", 6), 1);
    char buffer[8];
    using Message = std::int32_t(const void*, const char*, std::int32_t, char*);
    EXPECT_EQ(Call<Message>("GetRiskAlarmMessage", &key, "1=\"v #100#\"|0:10:100:<:X|c|h", 8, buffer), 0);
    EXPECT_STREQ(buffer, "v 5");
    auto* line = Call<records::RiskSymbolRecord*(const void*)>("FindRiskSymbol", &key);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->Line, "1:0:2330=506:60%|100:5");
}

} // namespace

} // namespace reflookups_test
