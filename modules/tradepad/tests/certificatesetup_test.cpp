// The certificate set-up both order windows open for their selected account: nothing without a pair
// or without an order account for it (never the order link's default account), else the dialog for
// that account with the all-accounts flag of the message.
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace certificatesetup_test {

namespace {

records::AccountRecord TheAccount{};
bool AccountKnown = false;
struct TOpened {
    records::AccountRecord* Account;
    std::int32_t Mode;
};
std::vector<TOpened> Opened;

TEST(CertificateSetup, OpensOnlyForAnOrderAccountOfTheSelectedPair)
{
    const auto keptAccount = brokerlink::OrderAccount;
    const auto keptSetup = brokerlink::ShowCertFileSetup;
    brokerlink::OrderAccount = [](const records::AccountHeader*) { return AccountKnown ? &TheAccount : nullptr; };
    brokerlink::ShowCertFileSetup = [](records::AccountRecord* account, std::int32_t mode) {
        Opened.push_back({account, mode});
        return 1;
    };
    records::AccountPairRecord pair{};
    struct TCase {
        const char* Name;
        records::AccountPairRecord* Pair;
        bool Known;
        WPARAM WParam;
        bool Opens;
        std::int32_t Mode;
    };
    const TCase cases[] = {
        {"no pair", nullptr, true, 1, false, 0},
        {"no order account", &pair, false, 1, false, 0},
        {"this account", &pair, true, 0, true, 0},
        {"all accounts", &pair, true, 7, true, 1},
    };
    for (const TCase& c : cases) {
        Opened.clear();
        AccountKnown = c.Known;
        orderaccounts::ShowCertificateSetup(c.Pair, c.WParam);
        ASSERT_EQ(Opened.size(), c.Opens ? 1u : 0u) << c.Name;
        if (c.Opens) {
            EXPECT_EQ(Opened[0].Account, &TheAccount) << c.Name;
            EXPECT_EQ(Opened[0].Mode, c.Mode) << c.Name;
        }
    }
    brokerlink::OrderAccount = keptAccount;
    brokerlink::ShowCertFileSetup = keptSetup;
}

} // namespace

} // namespace certificatesetup_test
