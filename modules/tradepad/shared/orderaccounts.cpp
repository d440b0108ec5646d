#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderacct.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "components/controls/pages.h"

#include <QtGui/QFontMetrics>

namespace orderaccounts {

std::string ItemText(const char* text)
{
    std::string s = plat::Cp950ToUtf8(text ? text : "");
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

void SortBySetAccount(TBookKeepInterface& bookKeep, std::vector<void*>& pairs)
{
    TList list;
    for (void* pair : pairs)
        list.Add(pair);
    bookKeep.SortBySetAccount(&list);
    pairs.clear();
    for (int i = 0; i < list.Count(); ++i)
        pairs.push_back(list.Items(i));
}

void RefreshAccountItemTexts(TComboBox* box, TBookKeepInterface& bookKeep, records::AccountRecord* record)
{
    if (!box || !record)
        return;
    const TOrderAcct account(record);
    const char accountType = account.GetAccountType();
    const int selected = box->ItemIndex();
    for (int i = 0; i < box->ItemCount(); ++i) {
        auto* pairRecord = static_cast<records::AccountPairRecord*>(box->ItemObject(i));
        if (!pairRecord)
            continue;
        const TAcctPair pair(pairRecord);
        const char pairType = pair.GetAccountType();
        const bool typeMatches = accountType == pairType || pairType != 'M' || accountType == 'T' || accountType == 'F';
        if (typeMatches && pair.GetBranchCode() == account.GetBranchCode() &&
            pair.GetAccountNo() == account.GetAccountNo()) {
            char text[BookKeepTextCapacity] = {};
            bookKeep.AccountPairFormatString(pairRecord, text);
            box->DeleteItem(i);
            box->InsertItem(i, ItemText(text), pairRecord);
        }
    }
    box->SetItemIndex(selected);
}

void FitTabWidths(const COrderCfgTypeCover* config, TPageControles* pages, QWidget* accounts)
{
    if (!config || config->GetTradePadUIStyle() != 1)
        return;
    const QFontMetrics metrics(pages->font());
    int total = 0;
    int last = 0;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* sheet = pages->Pages(i);
        if (!sheet->TabVisible())
            continue;
        last = metrics.horizontalAdvance(QString::fromStdString(sheet->Caption())) + metrics.horizontalAdvance("00");
        total += last;
    }
    pages->resize(total + last, pages->height());
    accounts->move(pages->x() + pages->width(), accounts->y());
}

void ShowCertificateSetup(records::AccountPairRecord* pair, WPARAM wParam)
{
    if (!pair)
        return;
    const TAcctPair acctPair(pair);
    const records::AccountHeader& key = acctPair.GetAccountKey();
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    if (account && brokerlink::ShowCertFileSetup)
        brokerlink::ShowCertFileSetup(account, wParam != 0 ? 1 : 0);
}

} // namespace orderaccounts
