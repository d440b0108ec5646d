// The international options panel: exchange, product, month and strike from the order server's
// exchange categories, the four side buttons, the product's order methods and conditions, and
// the condition lists at set-up.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The order conditions of the panel at set-up, row i admitted by bit i of its filter.
const TCodeRow IntOptConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

// The market kind of option exchanges in the exchange-information records.
constexpr std::uint8_t kOptionMarketKind = 16;

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

void CollectEntry(void* entry, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

void SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

} // namespace

void TTAccountForm::FillForeignOptionConditions()
{
    cbx603->Clear();
    for (int bit = 0; IntOptConditionTable[bit].Code[0] != '\0'; ++bit)
        if (CfgCover->TestOptOrdConditionMode(bit))
            cbx603->AddItem(IntOptConditionTable[bit].Name, const_cast<TCodeRow*>(&IntOptConditionTable[bit]));
    if (cbx603->ItemCount() > 0)
        cbx603->SetItemIndex(0);
    FillIntComplexConditions();
}

void TTAccountForm::FillIntComplexConditions()
{
    cbx703->Clear();
    for (int bit = 0; IntOptConditionTable[bit].Code[0] != '\0'; ++bit)
        if (CfgCover->TestOptComplexOrdCndMode(bit))
            cbx703->AddItem(IntOptConditionTable[bit].Name, const_cast<TCodeRow*>(&IntOptConditionTable[bit]));
    if (cbx703->ItemCount() > 0)
        cbx703->SetItemIndex(0);
}

void TTAccountForm::FillIntOptExchanges()
{
    cbx620->Clear();
    if (ExchangeCategories)
        for (void* item : *ExchangeCategories) {
            const TExchCate category(static_cast<records::TExchCateData*>(item));
            if (category.GetKind() == 0 || !category.IsTopLevel() ||
                category.GetClassText().bytes.find("NAT-OPT") == std::string::npos)
                continue;
            cbx620->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        }
    if (cbx620->ItemCount() > 0)
        cbx620->SetItemIndex(0);
    cbx620Change(nullptr);
}

void TTAccountForm::cbx620Change(TComponent* sender)
{
    cbx600->Clear();
    if (cbx620->ItemIndex() >= 0 && ExchangeCategories) {
        const TExchCate exchange(static_cast<records::TExchCateData*>(cbx620->SelectedObject()));
        for (void* item : *ExchangeCategories) {
            const TExchCate category(static_cast<records::TExchCateData*>(item));
            if (category.GetKind() == 0 || category.IsTopLevel() || category.GetId() != exchange.GetId())
                continue;
            cbx600->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        }
    }
    if (cbx600->ItemCount() > 0)
        cbx600->SetItemIndex(0);
    cbx600Change(sender == cbx620 ? cbx600 : nullptr);
}

void TTAccountForm::cbx600Change(TComponent* sender)
{
    ForeignOptionContracts.clear();
    const std::string month = cbx612->Text();
    cbx612->Clear();
    auto* product = cbx600->ItemIndex() >= 0 ? static_cast<records::TExchCateData*>(cbx600->SelectedObject()) : nullptr;
    auto* exchange =
        cbx620->ItemIndex() >= 0 ? static_cast<records::TExchCateData*>(cbx620->SelectedObject()) : nullptr;
    if (product) {
        std::vector<std::string> months;
        ListCategoryContracts(product, kOptionMarketKind, ForeignOptionContracts, months);
        for (const std::string& text : months)
            cbx612->AddItem(text);
    }
    SelectTextOrFirst(cbx612, month);
    cbx612Change(sender == cbx600 ? cbx612 : nullptr);

    // The product's own methods and conditions, else its exchange's.
    const auto fill = [&](TComboBox* combo, bool trustTypes) {
        const std::string kept = combo->Text();
        combo->Clear();
        std::vector<void*> entries;
        if (product)
            trustTypes ? TExchCate(product).ForEachTrustType(&CollectEntry, &entries)
                       : TExchCate(product).ForEachOrderType(&CollectEntry, &entries);
        if (entries.empty() && exchange)
            trustTypes ? TExchCate(exchange).ForEachTrustType(&CollectEntry, &entries)
                       : TExchCate(exchange).ForEachOrderType(&CollectEntry, &entries);
        for (void* entry : entries) {
            const bool enabled = trustTypes ? TTrustType(static_cast<records::TTrustTypeData*>(entry)).IsEnabled()
                                            : TOrderType(static_cast<records::TOrderTypeData*>(entry)).IsEnabled();
            records::TFieldRefData* reference = trustTypes
                ? TTrustType(static_cast<records::TTrustTypeData*>(entry)).GetFieldRef()
                : TOrderType(static_cast<records::TOrderTypeData*>(entry)).GetFieldRef();
            if (enabled)
                combo->AddItem(plat::Cp950ToUtf8(TFieldRef(reference).GetDisplayName().bytes), entry);
        }
        if (combo->ItemCount() == 0)
            return false;
        SelectTextOrFirst(combo, kept);
        return true;
    };
    if (product || exchange) {
        if (fill(cbx602, false))
            cbx602Change(cbx602);
        if (fill(cbx603, true))
            cbx603Change(cbx603);
    }
}

void TTAccountForm::cbx612Change(TComponent* sender)
{
    ForeignOptionCalls.clear();
    ForeignOptionPuts.clear();
    const std::string month = cbx612->Text();
    for (void* item : ForeignOptionContracts) {
        auto* contract = static_cast<records::SymbolRecord*>(item);
        const TOrdSym symbol(contract);
        if (plat::Cp950ToUtf8(symbol.GetContractMonthText().bytes) != month)
            continue;
        if (symbol.GetSide() == 1)
            ForeignOptionCalls.push_back(contract);
        else if (symbol.GetSide() == 2)
            ForeignOptionPuts.push_back(contract);
    }
    FillIntOptStrikes(sender == cbx612);
}

void TTAccountForm::FillIntOptStrikes(bool centre)
{
    const std::string kept = cbx613->Text();
    cbx613->Clear();
    const orderpanels::TForeignOptionSide listed = orderpanels::TForeignOptionPanel::SideOf(ForeignOptionSideIndex);
    if (listed == orderpanels::TForeignOptionSide::None)
        return;
    const TItemList* side = listed == orderpanels::TForeignOptionSide::Calls ? &ForeignOptionCalls : &ForeignOptionPuts;
    std::vector<std::pair<std::string, void*>> strikes;
    for (void* item : *side)
        strikes.emplace_back(
            plat::Cp950ToUtf8(TOrdSym(static_cast<records::SymbolRecord*>(item)).GetStrikeText().bytes), item);
    orderpanels::TForeignOptionPanel::OrderStrikes(strikes);
    for (const auto& [text, item] : strikes)
        cbx613->AddItem(text, item);
    if (centre) {
        if (cbx613->ItemCount() > 0)
            cbx613->SetItemIndex(cbx613->ItemCount() / 2);
        cbx613Change(cbx613);
    } else {
        cbx613->SetItemIndex(kept.empty() ? -1 : cbx613->IndexOf(kept));
        cbx613Change(nullptr);
    }
}

void TTAccountForm::cbx613Change(TComponent* sender)
{
    auto* contract = cbx613->ItemIndex() >= 0 ? static_cast<records::SymbolRecord*>(cbx613->SelectedObject()) : nullptr;
    cbx613->SetTag(reinterpret_cast<std::intptr_t>(contract));
    KeepQuantityWhileClearing();
    if (sender != cbx613)
        return;
    if (contract && CfgCover->GetSync() && SyncDepth == 0 && SyncOut) {
        SyncOut->ClearData();
        SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
        SyncOut->Broadcast();
    }
    SetDefaultQuantity(edt601);
}

// The foreign option's order method and order condition are read when the order is built;
// choosing one changes nothing else on the panel.
void TTAccountForm::cbx602Change(TComponent*) { }

void TTAccountForm::cbx603Change(TComponent*) { }

void TTAccountForm::cbx701Change(TComponent*)
{
    // No action shows this panel; its type box lists no categories, so a type change keeps the
    // panel consistent with the strategy names and its own condition list.
    if (cbx701->ItemIndex() >= 0 && cbx701->SelectedObject())
        return;
    cbx704->Clear();
    FillStrategyNames(cbx704);
    if (cbx704->ItemCount() > 0)
        cbx704->SetItemIndex(0);
    FillIntComplexConditions();
}

// As on the single panel: the complex panel's condition and order method are read when the
// order is built, nothing follows a choice.
void TTAccountForm::cbx703Change(TComponent*) { }

void TTAccountForm::cbx704Change(TComponent*) { }

void TTAccountForm::edt602Change(TComponent*)
{
    if (OrderLinkOnLine())
        ForceIocForMarketPrice(edt602, cbx603);
}

void TTAccountForm::spbtnBCClick(TComponent* sender)
{
    if (!OrderLinkOnLine() || cbx600->ItemIndex() < 0)
        return;
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        ForeignOptionSideIndex = static_cast<std::int32_t>(button->Tag());
        if (ForeignOptionSideIndex >= 0 && ForeignOptionSideIndex <= 3) {
            // The side buttons' hooks follow the stock, futures and option pairs: slots 8 to 11.
            const TColor pressed = static_cast<TColor>(140 | (140 << 8) | (140 << 16));
            for (int i = 0; i < 4; ++i)
                if (SideButtonHooks[8 + i])
                    SideButtonHooks[8 + i]->SetColor(i == ForeignOptionSideIndex ? pressed : clBtnFace);
        }
        FillIntOptStrikes(false);
    }
    if (ActivePageNumber() == 5)
        PaintPanelsBySide(pnlINTOPT, ForeignOptionSideIndex <= 1 ? 0 : 1);
}
