// TOrderCfgSetup, page 13 ("不可交易商品"): the futures exchange's index products of the chosen
// kind (futures or options) that may not be traded, and one switch for all stock products,
// stored in [UntouchableSymbolOfFuture] and [UntouchableSymbolOfOption] of the order
// configuration, which the order forms read.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "common/base/delimitedtext.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shows the products of one kind as a check list and moves the checks to and from the order
// configuration through typeCover_, as one text of product codes joined by "|". FillUntradable
// creates the controls on first use and reloads them from the configuration; StoreUntradable goes
// the other way. Both take the kind from ComboBox7, so the rows must be refilled when it changes.
// fillingUntradable_ mutes the row signals while code sets the checks, and untradableChanged_
// decides whether a store writes at all.
constexpr int FuturesExchange = 2;
constexpr int FuturesKind = 2;
constexpr int OptionsKind = 3;

// "%04X:%s": the market number in four upper-case hex digits and the product code.
std::string ProductText(const TAdvSymInfo& product)
{
    // Exchange 2 with the code TXF gives "0002:TXF". This text is both written and compared, so
    // another format would no longer match lists already saved.
    char market[8];
    std::snprintf(market, sizeof market, "%04X", static_cast<unsigned>(product.GetKey().exc));
    return std::string(market) + ":" + records::FieldString(product.GetKey().sno);
}

} // namespace

void TOrderCfgSetup::BuildUntradablePage()
{
    // FillUntradable calls this each time; ComboBox7 doubles as the mark that the controls exist.
    if (ComboBox7)
        return;
    QWidget* page = TabSheet14;
    ComboBox7 = new TComboBox(this, page);
    ComboBox7->setGeometry(12, 12, 160, 24);
    ComboBox7->SetStyle(csDropDownList);
    ComboBox7->AddItem("期貨", nullptr);
    ComboBox7->AddItem("選擇權", nullptr);
    ComboBox7->SetItemIndex(0);
    // Attached after the first selection, so that selection cannot reach ComboBox7Change before
    // CheckListBox2 exists.
    ComboBox7->OnChange = [this](TComponent*) { ComboBox7Change(); };
    auto* index = new TGroupBox(this, page);
    index->SetCaption("指數");
    index->setGeometry(12, 44, 330, 330);
    CheckListBox2 = new TListBox(this, index);
    CheckListBox2->setGeometry(10, 22, 310, 298);
    // Qt emits itemChanged for changes made by code too, so the flag is what tells a user's click
    // from a refill.
    QObject::connect(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!fillingUntradable_)
            CheckListBox2ClickCheck();
    });
    auto* stock = new TGroupBox(this, page);
    stock->SetCaption("股票");
    stock->setGeometry(354, 44, 250, 64);
    CheckBox21 = new TCheckBox(this, stock);
    CheckBox21->SetCaption("股票期貨");
    CheckBox21->setGeometry(12, 26, 200, 24);
    CheckBox21->OnClick = [this](TComponent*) { CheckBox21Click(); };
    auto button = [this, page](const char* caption, int top) {
        auto* b = new TBitBtn(this, page);
        b->SetCaption(caption);
        b->setGeometry(354, top, 110, 28);
        return b;
    };
    ButtonCheckAll = button("全部選取", 124);
    ButtonUnCheckAll = button("全部取消", 160);
    Button4 = button("預設值", 196);
    ButtonCheckAll->OnClick = [this](TComponent*) { ButtonCheckAllClick(); };
    ButtonUnCheckAll->OnClick = [this](TComponent*) { ButtonUnCheckAllClick(); };
    Button4->OnClick = [this](TComponent*) { Button4Click(); };
}

void TOrderCfgSetup::PrepareUntradablePage()
{
    FillUntradable();
}

void TOrderCfgSetup::FillUntradable()
{
    BuildUntradablePage();
    // Anything but index 1 counts as futures, no selection included; StoreUntradable and
    // Button4Click test it the same way.
    const bool futures = ComboBox7->ItemIndex() != 1;
    fillingUntradable_ = true;
    CheckListBox2->Clear();
    std::string index, stock;
    if (typeCover_) {
        index = futures ? typeCover_->GetUntouchableFutureIndex() : typeCover_->GetUntouchableOptionIndex();
        stock = futures ? typeCover_->GetUntouchableFutureStock() : typeCover_->GetUntouchableOptionStock();
    }
    CheckBox21->SetCaption(futures ? "股票期貨" : "股票選擇權");
    std::vector<void*> products;
    // A null ListAdvSym leaves products, and so the list, empty.
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &products);
    // The stored text ends with "|". An empty last piece would do no harm, as ProductText always
    // contains a colon and cannot equal it.
    const std::vector<std::string> stored = SplitDelimitedText(index, '|');
    const int kind = futures ? FuturesKind : OptionsKind;
    TAdvSymInfo product;
    for (void* record : products) {
        product.Attach(record);
        const records::TSymbolKey& key = product.GetKey();
        const std::int32_t variant = product.GetVariant();
        // All three tests must pass: with options chosen, a record of exchange 2 and kind 2 is
        // skipped, and so is one of variant 2.
        if (key.exc != FuturesExchange || key.sexc != kind || (variant != 1 && variant != 3))
            continue;
        // The row keeps the record's pointer, which StoreUntradable attaches again, so the records
        // must outlive the rows.
        CheckListBox2->AddItem(plat::Cp950ToUtf8(product.GetName().bytes), record);
        QListWidgetItem* row = CheckListBox2->item(CheckListBox2->Count() - 1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        const bool untradable = std::find(stored.begin(), stored.end(), ProductText(product)) != stored.end();
        row->setCheckState(untradable ? Qt::Checked : Qt::Unchecked);
    }
    CheckBox21->SetChecked(stock == "ALL");
    fillingUntradable_ = false;
}

void TOrderCfgSetup::StoreUntradable()
{
    if (!untradableChanged_)
        return;
    untradableChanged_ = false;
    std::string index;
    TAdvSymInfo product;
    for (int i = 0; i < CheckListBox2->Count(); ++i) {
        if (CheckListBox2->item(i)->checkState() != Qt::Checked)
            continue;
        product.Attach(CheckListBox2->ItemObject(i));
        // Two checked rows give "0002:TXF|0002:MXF|"; no checked row gives an empty text, which
        // clears the stored list.
        index += ProductText(product) + "|";
    }
    const std::string stock = CheckBox21->Checked() ? "ALL" : "";
    if (typeCover_) {
        if (ComboBox7->ItemIndex() != 1) {
            typeCover_->SetUntouchableFutureIndex(index.c_str());
            typeCover_->SetUntouchableFutureStock(stock.c_str());
        } else {
            typeCover_->SetUntouchableOptionIndex(index.c_str());
            typeCover_->SetUntouchableOptionStock(stock.c_str());
        }
    }
    prefs_->SaveOrderConfig();
    // Must follow the save: SetModified also drives the changed mark of TicketPrefs, and without
    // that mark the save writes nothing.
    SetModified(false);
}

// Succeeds even when nothing was changed, so the page's notice to the order forms still goes out.
bool TOrderCfgSetup::ApplyUntradable()
{
    StoreUntradable();
    return true;
}

// ItemIndex already names the new kind while the rows still show the old one, so storing here
// would file the checks under the wrong kind.
void TOrderCfgSetup::ComboBox7Change()
{
    // Checks of the other kind that were not applied are dropped.
    untradableChanged_ = false;
    FillUntradable();
}

void TOrderCfgSetup::CheckListBox2ClickCheck()
{
    untradableChanged_ = true;
    SetModified(true);
}

void TOrderCfgSetup::CheckBox21Click()
{
    untradableChanged_ = true;
    SetModified(true);
}

void TOrderCfgSetup::ButtonCheckAllClick()
{
    // Keeps CheckListBox2ClickCheck from running once per row; the change is marked once after the
    // loop.
    fillingUntradable_ = true;
    for (int i = 0; i < CheckListBox2->Count(); ++i)
        CheckListBox2->item(i)->setCheckState(Qt::Checked);
    fillingUntradable_ = false;
    untradableChanged_ = true;
    SetModified(true);
}

void TOrderCfgSetup::ButtonUnCheckAllClick()
{
    fillingUntradable_ = true;
    for (int i = 0; i < CheckListBox2->Count(); ++i)
        CheckListBox2->item(i)->setCheckState(Qt::Unchecked);
    fillingUntradable_ = false;
    untradableChanged_ = true;
    SetModified(true);
}

void TOrderCfgSetup::Button4Click()
{
    if (typeCover_) {
        if (ComboBox7->ItemIndex() != 1)
            typeCover_->RestoreUntouchableFuture();
        else
            typeCover_->RestoreUntouchableOption();
    }
    // Must come before the Apply below: StoreUntradable collects from the rows and CheckBox21, not
    // from typeCover_, and would otherwise write the old checks over the restored defaults.
    FillUntradable();
    untradableChanged_ = true;
    // The defaults are stored at once: TicketPrefs writes only what is marked changed.
    SetModified(true);
    Button3Click(Button3);
}
