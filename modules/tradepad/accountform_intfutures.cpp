// The foreign futures panel: the exchange categories the order server sends, and from them the
// exchange, product, contract, order-method and order-type boxes, and the fraction price edits.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "modules/tradepad/composeslots.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <QtGui/QKeyEvent>

#include <cstring>
#include <string>

namespace {

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// An item's row of a code and its text, owned by the form's list of rows for that box.
TCodeRow* NewRow(std::vector<std::unique_ptr<TCodeRow>>& rows, const std::string& code, const std::string& name)
{
    auto row = std::make_unique<TCodeRow>();
    std::memset(row.get(), 0, sizeof(TCodeRow));
    std::strncpy(row->Code, code.c_str(), sizeof row->Code - 1);
    std::strncpy(row->Name, name.c_str(), sizeof row->Name - 1);
    rows.push_back(std::move(row));
    return rows.back().get();
}

std::string RowCode(TComboBox* combo, int index)
{
    const auto* row =
        index >= 0 && index < combo->ItemCount() ? static_cast<const TCodeRow*>(combo->ItemObject(index)) : nullptr;
    return row ? records::FieldString(row->Code) : std::string();
}

// Selects the item of that text, else the first; false when the box is empty.
bool SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return false;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
    return true;
}

struct TEntryCollector {
    std::vector<void*> entries;
};

void CollectEntry(void* entry, void* list)
{
    static_cast<TEntryCollector*>(list)->entries.push_back(entry);
}

// Hands the typed characters of the order-type box to its key filter; a character the filter
// clears goes no further.
class TOrderTypeKeys : public QObject {
public:
    explicit TOrderTypeKeys(TTAccountForm* form) : QObject(form), form_(form) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            const QString text = press->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                char key = text.at(0).unicode() < 0x80 ? static_cast<char>(text.at(0).unicode()) : '?';
                form_->ComboBox304KeyPress(form_->ComboBox304, key);
                if (key == 0)
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TTAccountForm* form_;
};

} // namespace

void TTAccountForm::WatchOrderTypeKeys()
{
    ComboBox304->installEventFilter(new TOrderTypeKeys(this));
}

void TTAccountForm::LoadForeignExchanges()
{
    if (!ExchangeCategories)
        ExchangeCategories = std::make_unique<TItemList>();
    void* exchange = ComboBox300->ItemIndex() >= 0 ? ComboBox300->SelectedObject() : nullptr;
    const std::string orderType = ComboBox304->Text(), linked = ComboBox305->Text(), method = ComboBox306->Text();
    ExchangeCategories->clear();
    ComboBox306->Clear();
    ComboBox304->Clear();
    ComboBox305->Clear();
    ForeignOrderTypes.reset();
    ForeignMethodRows.clear();
    ForeignTypeRows.clear();
    ForeignLinkedRows.clear();
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AddItem, ExchangeCategories.get());
    // With no categories the exchange and product boxes keep what they list.
    if (ExchangeCategories->empty())
        return;
    FillForeignExchanges(*ExchangeCategories);
    if (exchange) {
        const int index = ComboBox300->IndexOfObject(exchange);
        if (index >= 0) {
            ComboBox300->SetItemIndex(index);
            ComboBox300Change(ComboBox300);
        }
    }
    if (SelectTextOrFirst(ComboBox304, orderType))
        ComboBox304Change(ComboBox304);
    SelectTextOrFirst(ComboBox305, linked);
    SelectTextOrFirst(ComboBox306, method);
    ForeignOptionPanel().FillExchanges();
}

void TTAccountForm::FillForeignExchanges(const TItemList& categories)
{
    ComboBox300->Clear();
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() == 0 || !category.IsTopLevel() ||
            category.GetClassText().bytes.find("NAT-FUT") == std::string::npos)
            continue;
        ComboBox300->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
    }
    if (ComboBox300->ItemCount() > 0)
        ComboBox300->SetItemIndex(0);
}

bool TTAccountForm::FillForeignProducts(std::int32_t categoryId, const TItemList* categories)
{
    ComboBox302->Clear();
    ForeignProducts.clear();
    if (!categories)
        return false;
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() == 0 || category.IsTopLevel() || category.GetId() != categoryId)
            continue;
        ComboBox302->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        ForeignProducts.push_back(item);
    }
    return true;
}

void TTAccountForm::ComboBox300Change(TComponent*)
{
    if (!OrderLinkOnLine() || ComboBox300->ItemIndex() < 0)
        return;
    ForeignExchangeIndex = ComboBox300->ItemIndex();
    void* product = ComboBox302->ItemIndex() >= 0 ? ComboBox302->SelectedObject() : nullptr;
    const TExchCate exchange(static_cast<records::TExchCateData*>(ComboBox300->SelectedObject()));
    FillForeignProducts(exchange.GetId(), ExchangeCategories.get());
    if (ComboBox302->ItemCount() > 0) {
        const std::string method = ComboBox306->Text();
        std::string contract;
        const int index = product ? ComboBox302->IndexOfObject(product) : -1;
        if (index >= 0) {
            contract = ComboBox303->Text();
            ComboBox302->SetItemIndex(index);
        } else {
            ComboBox302->SetItemIndex(0);
        }
        ComboBox302Change(ComboBox302);
        if (!contract.empty()) {
            const int kept = ComboBox303->IndexOf(contract);
            if (kept >= 0) {
                ComboBox303->SetItemIndex(kept);
                ComboBox303Change(ComboBox303);
            }
        }
        if (!method.empty()) {
            const int kept = ComboBox306->IndexOf(method);
            if (kept >= 0)
                ComboBox306->SetItemIndex(kept);
        }
    } else if (ComboBox303->ItemIndex() >= 0) {
        // An exchange without products still trades the contract that stays chosen.
        std::string code;
        if (!ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
            return;
        FSync->SymbolChanged();
    }
    if (ComboBox302->ItemCount() > 0) {
        const int named = ComboBox302->IndexOf(LastForeignProductText);
        ComboBox302->SetItemIndex(named >= 0 ? named : 0);
    }
    FQuantities->KeepQuantityWhileClearing();
    FQuantities->SetDefaultQuantity(Edit301);
}

void TTAccountForm::ComboBox303Change(TComponent*)
{
    if (ComboBox303->ItemCount() == 0 || ComboBox303->ItemIndex() < 0)
        return;
    ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(ComboBox303->SelectedObject()));
    std::string code;
    if (!ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
        return;
    auto* contract = reinterpret_cast<records::SymbolRecord*>(ComboBox303->Tag());
    SetupFractionEdits(contract, false);
    if (contract && CfgCover->GetSync() && SyncDepth == 0 && SyncOut) {
        SyncOut->ClearData();
        SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
        SyncOut->Broadcast();
    }
    FQuantities->KeepQuantityWhileClearing();
    FQuantities->SetDefaultQuantity(Edit301);
    FSideButtons->NotifyOwnerCaption(4);
}

void TTAccountForm::FillForeignOrderMethods(records::TExchCateData* product)
{
    if (!product)
        return;
    ComboBox306->Clear();
    ForeignMethodRows.clear();
    TEntryCollector types;
    TExchCate(product).ForEachOrderType(&CollectEntry, &types);
    int automatic = -1;
    for (void* entry : types.entries) {
        const TOrderType type(static_cast<records::TOrderTypeData*>(entry));
        if (!type.IsEnabled())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        const std::string code = reference.GetCode().bytes;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        ComboBox306->AddItem(name, NewRow(ForeignMethodRows, code, name));
        if (code == "9" && automatic < 0)
            automatic = ComboBox306->ItemCount() - 1;
    }
    if (ComboBox306->ItemCount() > 0)
        ComboBox306->SetItemIndex(automatic >= 0 ? automatic : 0);
}

void TTAccountForm::FillForeignOrderTypes(records::TExchCateData* product)
{
    if (!product)
        return;
    // The rows are owned by the box's list, so the chosen type is remembered by its code.
    const std::string chosen = RowCode(ComboBox304, ComboBox304->ItemIndex());
    ComboBox304->Clear();
    ForeignTypeRows.clear();
    if (!ForeignOrderTypes)
        ForeignOrderTypes = std::make_unique<TItemList>();
    ForeignOrderTypes->clear();
    TEntryCollector types;
    TExchCate(product).ForEachTrustType(&CollectEntry, &types);
    for (void* entry : types.entries) {
        const TTrustType type(static_cast<records::TTrustTypeData*>(entry));
        if (!type.IsEnabled())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        const std::string code = reference.GetCode().bytes;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        ComboBox304->AddItem(name, NewRow(ForeignTypeRows, code, name));
        if (type.GetFieldRef() && reference.GetLinkedFieldId() >= 0)
            FillLinkedFieldEntries(ComboBox305, reference.GetLinkedFieldId());
        ForeignOrderTypes->push_back(entry);
    }
    if (ComboBox304->ItemCount() == 0)
        return;
    int index = 0;
    for (int i = 0; !chosen.empty() && i < ComboBox304->ItemCount(); ++i)
        if (RowCode(ComboBox304, i) == chosen) {
            index = i;
            break;
        }
    ComboBox304->SetItemIndex(index);
    ComboBox304Change(ComboBox304);
}

void TTAccountForm::FillLinkedFieldEntries(TComboBox* combo, std::int32_t fieldId)
{
    if (!combo)
        return;
    TItemList references;
    if (brokerlink::ListFieldReference)
        brokerlink::ListFieldReference(&AddItem, &references);
    combo->Clear();
    if (combo == ComboBox305)
        ForeignLinkedRows.clear();
    for (void* item : references) {
        const TFieldRef reference(static_cast<records::TFieldRefData*>(item));
        if (reference.GetFieldId() != fieldId)
            continue;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        combo->AddItem(name, NewRow(ForeignLinkedRows, reference.GetCode().bytes, name));
    }
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

void TTAccountForm::SetupFractionEdits(records::SymbolRecord* contract, bool force)
{
    if (!contract)
        return;
    // Kept per window: a second window on the same contract sets up its own edits.
    if (!force) {
        if (contract == FractionContract)
            return;
        FractionContract = contract;
    }
    const TOrdSym symbol(contract);
    const records::TTickBeatEntry* tick = symbol.GetTickBeatRecord();
    const std::uint8_t denominator = symbol.GetDenominator();
    if ((tick && tick->DisplayDP != 0) || denominator == 0) {
        for (QWidget* part : std::initializer_list<QWidget*>{Edit305, Edit306, LabelDenominator1, LabelDenominator2})
            part->setVisible(false);
        return;
    }
    if (Edit305->isHidden()) {
        Edit305->Clear();
        Edit305->SetVisible(true);
    }
    LabelDenominator1->SetVisible(true);
    if (Edit304->Visible()) {
        Edit306->SetVisible(true);
        LabelDenominator2->SetVisible(true);
        const std::int32_t product = ComboBox302->ItemIndex();
        if (product != FractionClearedItem) {
            for (TEdit* edit : {Edit303, Edit304, Edit305, Edit306})
                edit->Clear();
            FractionClearedItem = product;
        }
    } else {
        Edit306->SetVisible(false);
        LabelDenominator2->SetVisible(false);
    }
    const std::string text = "/" + std::to_string(denominator);
    LabelDenominator1->SetCaption(text);
    LabelDenominator2->SetCaption(text);
}

void TTAccountForm::ComboBox302Change(TComponent*)
{
    if (!OrderLinkOnLine() || ForeignProducts.empty() || ComboBox302->ItemIndex() < 0)
        return;
    const auto index = static_cast<std::size_t>(ComboBox302->ItemIndex());
    auto* category =
        index < ForeignProducts.size() ? static_cast<records::TExchCateData*>(ForeignProducts[index]) : nullptr;
    const std::string previous = ComboBox303->Text();
    if (category) {
        // The contract the user had stays chosen when the new product lists it too.
        FillCategoryMonths(category, ComboBox303);
        if (ComboBox303->ItemCount() > 0) {
            const int kept = ComboBox303->IndexOf(previous);
            ComboBox303->SetItemIndex(kept >= 0 ? kept : 0);
            ComboBox303Change(ComboBox303);
        }
    }
    if (ComboBox303->ItemCount() > 0 && ComboBox303->ItemIndex() >= 0) {
        std::string code;
        if (!ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
            return;
    }
    ForeignProductIndex = static_cast<std::int32_t>(index);
    // The product offers its own order methods and types; the panel's optional inputs follow them.
    FillForeignOrderMethods(category);
    FillForeignOrderTypes(category);
    UpdateCurrentExchange();
    FSync->SymbolChanged();
    FSideButtons->NotifyOwnerCaption(4);
    // A clear in progress wrote the quantity it wants; the product change must not overwrite it.
    FQuantities->KeepQuantityWhileClearing();
    FQuantities->SetDefaultQuantity(Edit301);
}

void TTAccountForm::ComboBox304Change(TComponent*)
{
    if (!OrderLinkOnLine() || ComboBox304->ItemIndex() < 0)
        return;
    const std::string code = compose::ItemCode(ComboBox304);
    if (code.empty())
        return;
    const bool stopLimit = code == "SLO";
    const bool marketToLimit = code == "MTL";
    records::TTrustTypeData* entry = nullptr;
    if (ForeignOrderTypes) {
        const auto index = static_cast<std::size_t>(ComboBox304->ItemIndex());
        if (index < ForeignOrderTypes->size())
            entry = static_cast<records::TTrustTypeData*>((*ForeignOrderTypes)[index]);
        // Only the foreign futures tab follows the type's market flag; the foreign options tab
        // keeps its market button as its own panel set it.
        if (ActivePageNumber() == 4)
            BtnOrderFast->SetVisible(Trim(TTrustType(entry).GetModeText().bytes) != "N");
    }
    ComboBox305->SetVisible(stopLimit);
    const bool needsTouchPrice = entry && Trim(TTrustType(entry).GetNeedsPriceFlag().bytes) == "Y";
    Label15->SetVisible(needsTouchPrice);
    Edit304->SetVisible(needsTouchPrice);
    if (ComboBox303->ItemIndex() >= 0)
        SetupFractionEdits(static_cast<records::SymbolRecord*>(ComboBox303->SelectedObject()), true);
    // A market-to-limit order has no price of its own to pick from the table.
    SBtnRefPriceI301->SetEnabled(!marketToLimit);
}

void TTAccountForm::ComboBox304KeyPress(TComponent*, char& key)
{
    // On line the order type changes only by mouse or the arrow keys: typed letters would jump
    // to a type the user did not mean.
    if (OrderLinkOnLine())
        key = 0;
}
