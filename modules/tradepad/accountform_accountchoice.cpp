// The choice of an account-combo entry that suits the active tab or a symbol's category.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

namespace {

// The account kind a product tab needs: 'T' securities, 'F' futures and options, 'S' foreign.
char TabAccountKind(int page)
{
    switch (page) {
    case 0:
    case 1:
    case 6:
        return 'T';
    case 2:
    case 3:
        return 'F';
    case 4:
    case 5:
        return 'S';
    default:
        return 0;
    }
}

// An 'M' account trades on every market.
bool Suits(char type, char kind)
{
    // The test for 0 keeps an account without a type from matching a page without a kind: Suits(0,
    // 0) is false, while Suits('M', 0) is true.
    return type == 'M' || (kind != 0 && type == kind);
}

records::AccountRecord* OrderAccountOf(records::AccountPairRecord* pair)
{
    const TAcctPair wrapper(pair);
    return pair && brokerlink::OrderAccount ? brokerlink::OrderAccount(&wrapper.GetAccountKey()) : nullptr;
}

} // namespace

// Tries ever weaker matches: the current entry, an entry with the same account number, an entry of
// a suitable kind, then the futures fallback. A result of 0 also stands for no pair or no match,
// so it does not prove that entry 0 suits.
int TTAccountForm::FindAccountForActiveTab(records::AccountPairRecord* pair)
{
    if (!pair)
        return 0;
    const TOrderAcct account(OrderAccountOf(pair));
    const std::string number = account.GetAccountNo().bytes;
    const char kind = TabAccountKind(ActivePageNumber());
    const auto entry = [this](int i) {
        return TAcctPair(static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(i)));
    };
    const int chosen = ComboBox1->ItemIndex();
    // The current entry goes first so that a duplicate number higher up cannot take over: with
    // entries 1 and 3 both fitting and 3 chosen, 3 stays.
    if (chosen >= 0 && chosen < ComboBox1->ItemCount()) {
        const TAcctPair current = entry(chosen);
        if (current.GetAccountNo().bytes == number && Suits(current.GetAccountType(), kind))
            return chosen;
    }
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const TAcctPair candidate = entry(i);
        if (candidate.GetAccountNo().bytes == number && Suits(candidate.GetAccountType(), kind))
            return i;
    }
    for (int i = 0; i < ComboBox1->ItemCount(); ++i)
        if (Suits(entry(i).GetAccountType(), kind))
            return i;
    // By now no entry suits the tab, so the list holds no 'M' entry; a non-zero GetAdmitInt still
    // lets an 'F' entry stand in.
    const char own = account.GetAccountType();
    if ((own == 'F' || own == 'M') && CfgCover && CfgCover->GetAdmitInt() != 0)
        for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
            const char type = entry(i).GetAccountType();
            if (type == 'F' || type == 'M')
                return i;
        }
    return 0;
}

// Branch and number must both agree as well as the kind, with no weaker match to fall back on.
// Categories 2 and 12 are tested before the general case above 2, so 12 gives 'F' and 7 gives 'S'.
int TTAccountForm::SelectAccountForCategory(records::AccountPairRecord* pair, std::int16_t category)
{
    if (!pair)
        return 0;
    const TOrderAcct account(OrderAccountOf(pair));
    // Category 0 names no market: only an account for every market suits it.
    const char kind = category == 1 ? 'T' : (category == 2 || category == 12) ? 'F' : category > 2 ? 'S' : 0;
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const TAcctPair candidate(static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(i)));
        if (Suits(candidate.GetAccountType(), kind) && candidate.GetBranchCode() == account.GetBranchCode() &&
            candidate.GetAccountNo() == account.GetAccountNo())
            return i;
    }
    return 0;
}
