// TOrderCfgSetup, page 1 ("下單參數"): BookKeep's order set-up items as a checkable list, the
// editor box of the selected item, its sub-editors and the checks and writes of Apply.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/setuppages.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLineEdit>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Rows of the fixed choice tables. AddCategories hands the address of a row to the combo as its
// item object, and CategoryOf casts it back, so these tables must have static storage and their
// rows must not move.
struct TCategory {
    const char* Key;
    const char* Caption;
};

// Row order is part of the contract: bit i of the mask from GetExchType offers row i. A mask of 5
// (bits 0 and 2) offers C and D, and 63 offers all six rows. Insert new rows at the end.
const TCategory QuantityCategories[] = {{"C", "普"},   {"F", "定"},     {"D", "零"},
                                        {"T", "期貨"}, {"O", "選擇權"}, {"S", "國際期貨"}};
// Used for the key MaxLot, with a mask from GetExchType2. It has eight rows, so 255 offers them
// all. The bit positions differ from QuantityCategories: bit 4 is T1 here and O there.
const TCategory MaxQuantityCategories[] = {{"C", "普"},          {"F", "定"},        {"D", "零"},
                                           {"T", "期貨"},        {"T1", "個股期貨"}, {"O", "選擇權"},
                                           {"O1", "個股選擇權"}, {"S", "國際期貨"}};
const TCategory Sides[] = {{"B", "買"}, {"S", "賣"}};
// The keys are what gets stored after "B=" or "S=", and they are compared as text with the stored
// value.
const TCategory PriceSources[] = {{"0", "不帶價"}, {"14", "成交價"}, {"18", "買價"}, {"19", "賣價"}};
// Offered by the bits of the item's WT value: 7 offers all three rows, 5 offers 3 and 10.
const TCategory QuickQuantities[] = {{"3", "3"}, {"5", "5"}, {"10", "10"}};
// Both international rows share one value.
const TCategory ClearCategories[] = {
    {"STOCK", "證券"}, {"FUTURE", "期貨"}, {"OPTION", "選擇權"}, {"INTFUT", "國際期貨"}, {"INTFUT", "國際選擇權"}};

// Captions of the clearing boxes in box order (ClearBoxes), per clear category row; the fifth
// row (international options) clears what the international futures row clears.
const char* const ClearCaptions6[4][6] = {
    {"全部清除", "商品代碼清除", "交易單位(張數)清除", "輸入價格清除", "", ""},
    {"全部清除", "商品代碼\\月份回預設", "交易數量(口數)清除", "輸入價格清除", "選取倉別回預設", "委託條件回到預設ROD"},
    {"全部清除", "商品代碼\\月份\\履約價皆回預設", "交易數量(口數)清除", "輸入價格清除", "選取倉別回預設",
     "委託條件回到預設ROD"},
    {"全部清除", "商品代碼\\月份回預設", "交易數量(口數)清除", "輸入價格清除", "選取倉別回預設", "委託條件回到預設"},
};
// An empty caption hides its box for that row. The position of a caption fixes its bit through
// ClearBits, so the same wording can stand for different bits in different rows: "輸入價格清除" is box 6
// (bit 32) in the first row and box 4 (bit 8) in the last.
const char* const ClearCaptions12[4][9] = {
    {"全部清除", "買賣別", "交易別", "委託方式", "商品代碼清除", "交易單位(張數)清除", "輸入價格清除", "", ""},
    {"全部清除", "買賣別", "單式", "期貨種類", "商品代碼\\月份回預設", "交易數量(口數)清除", "輸入價格清除",
     "選取倉別回預設", "委託條件回到預設ROD"},
    {"全部清除", "買賣別", "單式", "商品代碼\\月份\\履約價皆回預設", "交易數量(口數)清除", "輸入價格清除",
     "選取倉別回預設", "委託條件回到預設ROD", ""},
    {"全部清除", "商品代碼\\月份回預設", "交易數量(口數)清除", "輸入價格清除", "選取倉別回預設", "委託條件回到預設", "",
     "", ""},
};
// The mask bit of each clearing box.
constexpr unsigned ClearBits[9] = {256, 1, 2, 4, 8, 16, 32, 64, 128};

constexpr const char* FailCaption = "下單訊息(M) - 下單設定失敗";
constexpr const char* NegativeText = "數值不可為負值或數值格式錯誤！";
// The largest nine-digit amount, in step with the nine-character limit of Edit3 and the limit
// named in the label of the amount item.
constexpr long long AmountCapLimit = 999999999;

// A non-negative decimal integer, all digits: its value, saturated rather than overflowing.
bool ReadCount(const std::string& text, long long& value)
{
    // An empty text is not a number here. Callers that accept an emptied box test for it before
    // they call.
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // Once the value is too large to take another digit, further digits are still checked but
        // no longer added. Thirty nines stop at eighteen nines, which still exceeds the quantity
        // caps it is compared with.
        if (value < std::numeric_limits<long long>::max() / 10 - 10)
            value = value * 10 + (c - '0');
    }
    return true;
}

// A signed decimal integer as a whole text.
bool ReadInteger(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus sign and no blanks, and reports overflow
    // through ec. The test of ptr refuses trailing text. "12a" returns false but leaves 12 in
    // value, so a caller must set its own fallback after a failure.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// A line with the name is replaced, otherwise the line is appended.
void WriteValue(TStringList* values, const std::string& name, const std::string& value)
{
    // Replacing in place keeps the order of the lines. An empty value is stored as a line such as
    // "C=", not removed, so the name is still found afterwards.
    const int index = values->IndexOfName(name);
    const std::string line = name + "=" + value;
    if (index >= 0)
        values->Put(index, line);
    else
        values->Add(line);
}

// A missing, malformed, negative or too large value reads as 0, that is, no box ticked. Callers
// need no error path of their own.
unsigned ReadMask(const TStringList* values, const std::string& name)
{
    long long value = 0;
    if (values->IndexOfName(name) < 0 || !ReadInteger(values->Values(name), value) || value < 0 ||
        value > std::numeric_limits<unsigned>::max())
        return 0;
    return static_cast<unsigned>(value);
}

// Gives null when no row is selected, as with typed text. Call it just for combos filled by
// AddCategories: the items that ComboBox5 gets for a quantity carry no table row.
const TCategory* CategoryOf(const TComboBox* combo)
{
    return combo->ItemIndex() >= 0 ? static_cast<const TCategory*>(combo->SelectedObject()) : nullptr;
}

// Offers the rows whose bit is set in mask. Passing -1 sets all bits and so offers the whole
// table. Items can be left out, so a combo index is not a table index; use the item object to get
// the row.
void AddCategories(TComboBox* combo, const TCategory* rows, std::size_t count, std::int32_t mask)
{
    // The test for 31 comes first so that the shift stays within the width of the mask.
    for (std::size_t i = 0; i < count; ++i)
        if (i >= 31 || (mask >> i) & 1)
            combo->AddItem(rows[i].Caption, const_cast<TCategory*>(&rows[i]));
}

// The binding may be unset and the call may return null, so callers test the result before they
// use it.
TOrderSetup* Options()
{
    return bookkeep::GetOrdSetupPtr ? bookkeep::GetOrdSetupPtr() : nullptr;
}

// Searches the whole set-up rather than the visible list, so the store methods also reach an item
// that FillOrderParamList left out. Null means there is no set-up or no such item.
TAdvOrderOption* FirstOfKind(std::uint8_t kind)
{
    if (TOrderSetup* setup = Options())
        for (int i = 0; i < setup->Count(); ++i)
            if (TAdvOrderOption* item = setup->GetItem(i); item && item->SectType() == kind)
                return item;
    return nullptr;
}

// The form becomes the component owner while the given widget becomes the visual parent.
// Coordinates are therefore relative to that parent, for example to GroupBox2.
template <class T>
T* Make(TOrderCfgSetup* owner, QWidget* parent, int left, int top, int width, int height)
{
    auto* control = new T(owner, parent);
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace

// Runs once, from the first FillOrderParamList. Many editors in GroupBox2 share the same place
// (LabelCombo4 and CheckBoxItemOne both start at 12, 24), since ShowOrderItem hides them all and
// then shows those of one item kind.
void TOrderCfgSetup::BuildOrderParamPage()
{
    QWidget* page = TabSheet2;
    CheckListBox1 = Make<TListBox>(this, page, 12, 12, 250, 310);
    GroupBox2 = Make<TGroupBox>(this, page, 274, 8, 330, 250);
    LabelCombo4 = Make<TLabel>(this, GroupBox2, 12, 24, 120, 20);
    ComboBox4 = Make<TComboBox>(this, GroupBox2, 12, 46, 140, 24);
    LabelCombo5 = Make<TLabel>(this, GroupBox2, 168, 24, 120, 20);
    ComboBox5 = Make<TComboBox>(this, GroupBox2, 168, 46, 140, 24);
    // The editable style is set before the validator because Qt returns a line edit just for an
    // editable combo.
    ComboBox5->SetStyle(csDropDown);
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ComboBox5);
    if (QLineEdit* edit = ComboBox5->lineEdit())
        edit->setValidator(digits);
    CheckBoxItemOne = Make<TCheckBox>(this, GroupBox2, 12, 24, 300, 22);
    RadioButton1 = Make<TRadioButton>(this, GroupBox2, 12, 28, 140, 22);
    RadioButton1->SetCaption("左右方式顯示");
    RadioButton2 = Make<TRadioButton>(this, GroupBox2, 168, 28, 140, 22);
    RadioButton2->SetCaption("上下方式顯示");
    // The price source and the trading kind are two groups of their own.
    auto* priceGroup = Make<TGroupBox>(this, GroupBox2, 8, 20, 314, 60);
    RadioButton3 = Make<TRadioButton>(this, priceGroup, 8, 22, 150, 22);
    RadioButton3->SetCaption("買價買進/賣價賣出");
    RadioButton4 = Make<TRadioButton>(this, priceGroup, 160, 22, 150, 22);
    RadioButton4->SetCaption("賣價買進/買價賣出");
    auto* kindGroup = Make<TGroupBox>(this, GroupBox2, 8, 86, 314, 60);
    RadioButton5 = Make<TRadioButton>(this, kindGroup, 8, 22, 96, 22);
    RadioButton5->SetCaption("維持不變");
    RadioButton6 = Make<TRadioButton>(this, kindGroup, 108, 22, 96, 22);
    RadioButton6->SetCaption("現股買賣");
    RadioButton7 = Make<TRadioButton>(this, kindGroup, 208, 22, 96, 22);
    RadioButton7->SetCaption("信用交易");
    // Box 0 stands alone at the top right; the rest fill two columns below. Box 1 lands at 12, 78,
    // box 2 at 168, 78 and box 8 at 168, 150.
    for (int i = 0; i < 9; ++i)
        ClearBoxes[i] = Make<TCheckBox>(this, GroupBox2, i == 0 ? 168 : 12 + ((i - 1) % 2) * 156,
                                        i == 0 ? 46 : 78 + ((i - 1) / 2) * 24, 156, 22);
    Edit3 = Make<TEdit>(this, GroupBox2, 12, 46, 160, 24);
    Edit3->SetMaxLength(9);
    auto* hintBox = Make<TGroupBox>(this, page, 274, 262, 330, 60);
    hintBox->SetCaption("項目說明");
    LabelHint = Make<TLabel>(this, hintBox, 10, 20, 310, 36);
    LabelHint->setWordWrap(true);
    BitBtn13 = Make<TBitBtn>(this, page, 274, 328, 130, 28);
    BitBtn13->SetCaption("全部恢復預設值");
    BitBtn6 = Make<TBitBtn>(this, page, 414, 328, 90, 28);
    BitBtn6->SetCaption("預設值");

    priceGroup->setObjectName("GroupBoxPriceSource");
    kindGroup->setObjectName("GroupBoxTradeKind");
    // Filling or selecting by code also raises this signal. The flag keeps such changes from
    // running the click path on a half-filled list.
    QObject::connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this](int) {
        if (!fillingList_)
            CheckListBox1Click();
    });
    // itemChanged also fires when code sets flags or a check state, so without the flag a refill
    // would be taken for clicks on the check boxes and write back into the items.
    QObject::connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        if (!fillingList_)
            CheckListBox1ClickCheck(CheckListBox1->row(row));
    });
    ComboBox4->OnChange = [this](TComponent* s) { ComboBox4Change(s); };
    ComboBox5->OnChange = [this](TComponent* s) { ComboBox5Change(s); };
    RadioButton1->OnClick = RadioButton2->OnClick = [this](TComponent* s) { RadioButton1Click(s); };
    RadioButton3->OnClick = RadioButton4->OnClick = [this](TComponent* s) { RadioButton3Click(s); };
    RadioButton5->OnClick = RadioButton6->OnClick =
        RadioButton7->OnClick = [this](TComponent* s) { RadioButton5Click(s); };
    // The tags are the values that RadioButton5Click stores under "p", and ShowOrderItem maps the
    // same numbers back to the buttons.
    RadioButton5->SetTag(0);
    RadioButton6->SetTag(1);
    RadioButton7->SetTag(2);
    // Box 0 has a handler of its own because it also enables or disables the other eight.
    ClearBoxes[0]->OnClick = [this](TComponent* s) { CheckBox15Click(s); };
    for (int i = 1; i < 9; ++i)
        ClearBoxes[i]->OnClick = [this](TComponent* s) { SubCheckBoxClick(s); };
    CheckBoxItemOne->OnClick = [this](TComponent* s) { CheckBoxItemOneClick(s); };
    // The amount stays in the edit box until StoreAmountCap reads it; typing just makes Button3
    // usable again.
    Edit3->OnChange = [this](TComponent*) {
        if (Button3->isVisible() && !Button3->Enabled())
            Button3->SetEnabled(true);
    };
    BitBtn13->OnClick = [this](TComponent* s) { BitBtn13Click(s); };
    BitBtn6->OnClick = [this](TComponent* s) { BitBtn6Click(s); };
    // Working copy of the price source per side. ComboBox5Change writes here, and
    // ValidateOrderParams copies it into the item, whereas most other editors write straight into
    // the item's values.
    type2Values_ = std::make_unique<TStringList>();
    GroupBox2->hide();
}

// Rebuilds the list from the set-up and selects the first row. The rows hold pointers to the
// set-up's own items, so the list must be refilled whenever those items may have been replaced.
void TOrderCfgSetup::FillOrderParamList(bool withHidden)
{
    if (!CheckListBox1)
        BuildOrderParamPage();
    TOrderSetup* setup = Options();
    fillingList_ = true;
    CheckListBox1->Clear();
    // Forgets the previous item, so the change handlers, which return when it is null, cannot
    // write into it during the refill.
    shownItem_ = nullptr;
    if (!setup) {
        fillingList_ = false;
        return;
    }
    // Bit 0 of the packet order type opens the batch items: the one at index 7 and those of type
    // 5.
    const bool packet = typeCover_ && (typeCover_->GetPacketOrderType() & 1);
    for (int i = 0; i < setup->Count(); ++i) {
        TAdvOrderOption* item = setup->GetItem(i);
        if (!item || (i == 7 && !packet))
            continue;
        // A type 5 item needs both the packet bit and its own Display flag; withHidden does not
        // bring it in. Other types appear when they are displayable or when withHidden is set.
        if (item->SectType() == 5 ? !(packet && item->Display()) : !(item->Display() || withHidden))
            continue;
        CheckListBox1->AddItem(item->ItemName(), item);
        QListWidgetItem* row = CheckListBox1->item(CheckListBox1->Count() - 1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(item->Enabled() ? Qt::Checked : Qt::Unchecked);
        if (item->SectType() == 2)
            type2Values_->Assign(item->Values());
        // Sets the tags of RadioButton1 and RadioButton2 from the stored BatchPos. StoreBatchPos
        // reads those tags even if the user never selects this row, so without this call it could
        // overwrite the stored choice.
        if (item->SectType() == 5)
            ShowOrderItem(item);
        // Apply stores the amount box into the first amount item even when it was never shown:
        // it starts with the stored cap, so an Apply elsewhere on the page keeps it.
        if (item->SectType() == 8 && item == FirstOfKind(8))
            Edit3->SetText(item->Values()->Values("X"));
    }
    fillingList_ = false;
    if (CheckListBox1->Count() > 0) {
        // The row is selected under the flag and the click handler is then called directly, so the
        // editor is filled once whether or not the selection raises a signal.
        fillingList_ = true;
        CheckListBox1->SetItemIndex(0);
        fillingList_ = false;
        CheckListBox1Click();
    }
}

void TOrderCfgSetup::CheckListBox1Click()
{
    const int row = CheckListBox1->ItemIndex();
    if (row >= 0)
        ShowOrderItem(static_cast<TAdvOrderOption*>(CheckListBox1->ItemObject(row)));
    // Selecting a row also marks the dialog as modified, including the selection made at the end
    // of a refill.
    SetModified(true);
}

void TOrderCfgSetup::CheckListBox1ClickCheck(int row)
{
    auto* item = static_cast<TAdvOrderOption*>(CheckListBox1->ItemObject(row));
    if (!item)
        return;
    const bool checked = CheckListBox1->item(row)->checkState() == Qt::Checked;
    // The item takes the new state at once, since ShowOrderItem reads Enabled() to decide whether
    // the editor box can be used.
    item->SetEnabled(checked);
    ShowOrderItem(item);
    SetModified(true);
    // For items with this flag the hint is also shown as a message, when they are being switched
    // on and not when they are switched off.
    if (item->NoSavingEnabledStatus() && checked)
        MessageBox(Handle(), item->ItemHint().c_str(), "下單訊息 - 下單設定提示", MB_OK);
}

// Fills the editor box from the item's values. It hides all editors, shows those for the item's
// SectType and loads them, mostly through ComboBox4Change. It also serves as a refresh when the
// same item is passed again.
void TOrderCfgSetup::ShowOrderItem(TAdvOrderOption* item)
{
    if (!item)
        return;
    // The selected category survives a refresh of the same item, for instance after its check mark
    // changes; another item starts at its first row. This must be read before shownItem_ is
    // replaced and ComboBox4 is cleared.
    const int keep = item == shownItem_ ? std::max(0, ComboBox4->ItemIndex()) : 0;
    shownItem_ = item;
    ComboBox4->Clear();
    ComboBox5->Clear();
    LabelHint->SetCaption(item->ItemHint());
    GroupBox2->SetCaption("");
    GroupBox2->SetEnabled(item->Enabled());
    // Just the direct children are hidden. The radio buttons of type 4 sit one level deeper and
    // disappear with their group boxes, which is why that case shows the parents again.
    for (QWidget* child : GroupBox2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    GroupBox2->show();
    TStringList* values = item->Values();
    auto showCombos = [&](const char* left, const char* right, TComboBoxStyle rightStyle) {
        LabelCombo4->SetCaption(left);
        LabelCombo4->show();
        ComboBox4->show();
        if (right) {
            LabelCombo5->SetCaption(right);
            LabelCombo5->show();
            ComboBox5->SetStyle(rightStyle);
            ComboBox5->show();
        }
    };
    // The handler is called directly because the controls that depend on ComboBox4 must be loaded
    // in any case. An index beyond the rows now offered falls back to the first.
    auto pick = [&] {
        ComboBox4->SetItemIndex(keep < ComboBox4->ItemCount() ? keep : 0);
        ComboBox4Change(ComboBox4);
    };
    // Without the cover all six quantity categories are offered: 63 has bits 0 to 5 set.
    const std::int32_t exchType = typeCover_ ? typeCover_->GetExchType() : 63;
    switch (item->SectType()) {
    case 1: {
        GroupBox2->SetCaption(item->ItemName());
        ComboBox4->SetStyle(csDropDownList);
        showCombos("交易類別", "數量", csDropDown);
        if (item->Key() == "MaxLot")
            AddCategories(ComboBox4, MaxQuantityCategories, std::size(MaxQuantityCategories),
                          typeCover_ ? typeCover_->GetExchType2() : 255);
        else
            AddCategories(ComboBox4, QuantityCategories, std::size(QuantityCategories), exchType);
        pick();
        break;
    }
    case 2:
        ComboBox4->SetStyle(csDropDownList);
        showCombos("買賣類別", "帶入", csDropDownList);
        AddCategories(ComboBox4, Sides, std::size(Sides), -1);
        AddCategories(ComboBox5, PriceSources, std::size(PriceSources), -1);
        // Must come before pick(), because ComboBox4Change looks up the price source in the
        // working copy and not in the item.
        type2Values_->Assign(values);
        pick();
        break;
    case 3: {
        if (values->IndexOfName("WT") < 0) {
            // The shipped defaults say which quick quantities are offered.
            TAdvOrderOption scratch;
            // The scratch item carries just the key, which is what RestoreDefaults gets to work
            // from. If there is no set-up, or the value it yields is unusable, 7 (all three
            // quantities) is stored.
            scratch.SetKey(item->Key());
            long long wt = 7;
            if (TOrderSetup* setup = Options(); setup && setup->RestoreDefaults(&scratch))
                if (!ReadInteger(scratch.Values()->Values("WT"), wt) || wt < 0)
                    wt = 7;
            values->Add("WT=" + std::to_string(wt));
        }
        long long wt = 7;
        // Limited to 31 bits so that the conversion to the signed mask below cannot turn negative
        // and offer unintended rows.
        if (!ReadInteger(values->Values("WT"), wt) || wt < 0 || wt > 0x7fffffff)
            wt = 7;
        ComboBox4->SetStyle(csDropDown);
        // Quick quantities are typed as digits only.
        if (QLineEdit* edit = ComboBox4->lineEdit())
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        showCombos("數量", nullptr, csDropDown);
        AddCategories(ComboBox4, QuickQuantities, std::size(QuickQuantities), static_cast<std::int32_t>(wt));
        int line = values->Count() > 0 && values->Names(0) == "WT" ? 1 : 0;
        const int index = line < values->Count() ? ComboBox4->IndexOf(values->Names(line)) : -1;
        ComboBox4->SetItemIndex(index >= 0 ? index : 0);
        // Stores the selection too: it rewrites the values as the quantity followed by WT.
        ComboBox4Change(ComboBox4);
        break;
    }
    case 4:
        RadioButton3->parentWidget()->show();
        RadioButton5->parentWidget()->show();
        RadioButton3->show();
        RadioButton4->show();
        RadioButton5->show();
        RadioButton6->show();
        RadioButton7->show();
        (values->Values("c") == "0" ? RadioButton3 : RadioButton4)->SetChecked(true);
        {
            // A missing or unknown "p" selects RadioButton5, whose tag is 0.
            const std::string p = values->Values("p");
            (p == "1" ? RadioButton6 : p == "2" ? RadioButton7 : RadioButton5)->SetChecked(true);
        }
        break;
    case 5: {
        GroupBox2->SetCaption("批次下單顯示方式選取");
        RadioButton1->show();
        RadioButton2->show();
        // "0" means side by side; a missing or other value means one above the other. Exactly one
        // of the two tags is set to 1 to match.
        const bool sideBySide = values->Values("BatchPos") == "0";
        RadioButton1->SetChecked(sideBySide);
        RadioButton2->SetChecked(!sideBySide);
        RadioButton1->SetTag(sideBySide ? 1 : 0);
        RadioButton2->SetTag(sideBySide ? 0 : 1);
        break;
    }
    case 6:
    case 12:
        ComboBox4->SetStyle(csDropDownList);
        showCombos("下單類別", nullptr, csDropDownList);
        // Without the cover the mask is 15, which offers the first four rows. The fifth row needs
        // bit 4 (16).
        AddCategories(ComboBox4, ClearCategories, std::size(ClearCategories),
                      typeCover_ ? typeCover_->GetClearTradeType() : 15);
        pick();
        break;
    case 8:
        LabelCombo4->SetCaption("金額(上限 999999999元)");
        // The longer caption needs 300 pixels instead of 120. The label is shared, so the end of
        // this method restores its size for the other types.
        LabelCombo4->setGeometry(12, 24, 300, 20);
        LabelCombo4->show();
        Edit3->SetText(values->Values("X"));
        Edit3->show();
        break;
    case 13: {
        CheckBoxItemOne->show();
        CheckBoxItemOne->SetEnabled(item->Enabled());
        // The key selects both the caption and the value name. An unknown key has no name, so its
        // box stays unticked and a click stores nothing. Keep the names equal to those in
        // CheckBoxItemOneClick.
        const char* name = item->Key() == "EasyAcctSearch" ? "AccountFirst"
            : item->Key() == "OrderCondMode2"              ? "MouseOnly"
                                                           : nullptr;
        CheckBoxItemOne->SetCaption(item->Key() == "EasyAcctSearch"       ? "下單後清除帳號"
                                        : item->Key() == "OrderCondMode2" ? "只能用滑鼠操作變更委託條件"
                                                                          : "(程式項目未定義)");
        CheckBoxItemOne->SetChecked(name && item->Enabled() && values->Values(name) == "1");
        break;
    }
    default:
        GroupBox2->hide();
        break;
    }
    if (item->SectType() != 8)
        LabelCombo4->setGeometry(12, 24, 120, 20);
}

// Loads the controls that depend on the selected category; for a quick quantity (type 3) it stores
// the text instead. It is called by the combo and directly by ShowOrderItem.
void TOrderCfgSetup::ComboBox4Change(TComponent*)
{
    TAdvOrderOption* item = shownItem_;
    if (!item)
        return;
    TStringList* values = item->Values();
    const TCategory* category = CategoryOf(ComboBox4);
    switch (item->SectType()) {
    case 1:
        ComboBox5->Clear();
        // Without a stored line for the category ComboBox5 stays empty and nothing is written.
        if (category && values->IndexOfName(category->Key) >= 0) {
            ComboBox5->AddItem(values->Values(category->Key));
            ComboBox5->SetItemIndex(0);
            // Runs the stored quantity through the same checks as a typed one, so a stored MaxLot
            // value of 150 for T is reduced to 100 as soon as it is shown.
            ComboBox5Change(ComboBox5);
        }
        break;
    case 2:
        if (category) {
            const std::string source = type2Values_->Values(category->Key);
            for (int i = 0; i < ComboBox5->ItemCount(); ++i)
                if (static_cast<const TCategory*>(ComboBox5->ItemObject(i))->Key == source)
                    ComboBox5->SetItemIndex(i);
        }
        break;
    case 3: {
        // WT must be read before the list is cleared, as it is written back after the quantity.
        // Typing 8 leaves the lines "8=8" and "WT=7" when WT was 7.
        long long wt = 7;
        if (!ReadInteger(values->Values("WT"), wt))
            wt = 7;
        const std::string text = ComboBox4->Text();
        values->Clear();
        // An empty text leaves the list empty, without WT. ShowOrderItem puts WT back from the
        // defaults the next time the item is shown.
        if (!text.empty()) {
            values->Add(text + "=" + text);
            values->Add("WT=" + std::to_string(wt));
        }
        break;
    }
    case 6:
    case 12: {
        if (!category)
            break;
        const unsigned mask = ReadMask(values, category->Key);
        // The pointer distance gives the table row. The fifth row, 4, is brought down to 3 and
        // shares the captions of the fourth, as both store under INTFUT.
        const int row = std::min<int>(static_cast<int>(category - ClearCategories), 3);
        const int boxes = item->SectType() == 6 ? 6 : 9;
        for (int i = 0; i < boxes; ++i) {
            const char* caption = item->SectType() == 6 ? ClearCaptions6[row][i] : ClearCaptions12[row][i];
            ClearBoxes[i]->SetCaption(caption);
            // Type 6 decides by row: the STOCK row has four boxes and the others six. Type 12
            // hides a box whose caption is empty.
            const bool shown = item->SectType() == 6 ? (i < 4 || row != 0) : *caption != '\0';
            ClearBoxes[i]->setVisible(shown);
        }
        ClearBoxes[0]->SetChecked(mask & 256);
        // Called directly so that the other boxes are loaded from the mask even if box 0 did not
        // change.
        CheckBox15Click(ClearBoxes[0]);
        break;
    }
    default:
        break;
    }
}

void TOrderCfgSetup::ComboBox5Change(TComponent*)
{
    TAdvOrderOption* item = shownItem_;
    if (!item)
        return;
    const TCategory* category = CategoryOf(ComboBox4);
    std::string text = ComboBox5->Text();
    if (item->SectType() == 1 && category) {
        long long value = 0;
        // Digits or an empty text are accepted. Anything else leaves the stored value as it was.
        const bool accepted = text.empty() || ReadCount(text, value);
        if (accepted) {
            if (item->Key() == "MaxLot" && !text.empty()) {
                const std::string key = category->Key;
                // These fixed limits apply to MaxLot while editing, by exact key: T 100, O 200, T1
                // and O1 499. Other keys have no limit here. ValidateOrderParams checks against
                // the configured caps later.
                const char* cap = key == "T" && value > 100       ? "100"
                    : key == "O" && value > 200                   ? "200"
                    : (key == "T1" || key == "O1") && value > 499 ? "499"
                                                                  : nullptr;
                if (cap) {
                    text = cap;
                    // The box is corrected along with the stored value, so the user sees the
                    // number that is kept.
                    ComboBox5->SetText(text);
                }
            }
            WriteValue(item->Values(), category->Key, text);
        }
    } else if (item->SectType() == 2 && category) {
        const TCategory* source = CategoryOf(ComboBox5);
        // Goes to the working copy, for example "B=14", and not to the item itself.
        if (source && !text.empty())
            WriteValue(type2Values_.get(), category->Key, source->Key);
    }
    SetModified(true);
}

void TOrderCfgSetup::RadioButton3Click(TComponent*)
{
    if (!shownItem_)
        return;
    // Both buttons of the group use this handler, so the state is read from RadioButton3 rather
    // than from the sender.
    WriteValue(shownItem_->Values(), "c", RadioButton3->Checked() ? "0" : "1");
    SetModified(true);
}

void TOrderCfgSetup::RadioButton5Click(TComponent* sender)
{
    if (!shownItem_)
        return;
    const auto* button = dynamic_cast<TRadioButton*>(sender);
    WriteValue(shownItem_->Values(), "p", std::to_string(button ? button->Tag() : 0));
    SetModified(true);
}

void TOrderCfgSetup::RadioButton1Click(TComponent* sender)
{
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (!button)
        return;
    // Keeps the tags of the pair opposite. Nothing is written to the item here; StoreBatchPos
    // turns the tag of RadioButton1 into BatchPos.
    TRadioButton* other = button == RadioButton1 ? RadioButton2 : RadioButton1;
    button->SetTag(button->Checked() ? 1 : 0);
    other->SetTag(button->Checked() ? 0 : 1);
    SetModified(true);
}

// Stores one clearing box as one bit of the category's mask. With a mask of 5, ticking box 2 gives
// 7, and then unticking box 1 gives 6.
void TOrderCfgSetup::SubCheckBoxClick(TComponent* sender)
{
    TAdvOrderOption* item = shownItem_;
    if (!item || (item->SectType() != 6 && item->SectType() != 12))
        return;
    const TCategory* category = CategoryOf(ComboBox4);
    if (!category)
        return;
    int box = -1;
    for (int i = 0; i < 9; ++i)
        if (sender == ClearBoxes[i])
            box = i;
    // Type 6 has no boxes for bits 5 to 7.
    if (box < 0 || (item->SectType() == 6 && box > 5))
        return;
    const unsigned before = ReadMask(item->Values(), category->Key);
    const unsigned after = ClearBoxes[box]->Checked() ? before | ClearBits[box] : before & ~ClearBits[box];
    WriteValue(item->Values(), category->Key, std::to_string(after));
    // Loading the boxes from the mask can also lead here; comparing the masks keeps that from
    // counting as a change.
    if (after != before)
        SetModified(true);
}

void TOrderCfgSetup::CheckBox15Click(TComponent*)
{
    TAdvOrderOption* item = shownItem_;
    if (!item || (item->SectType() != 6 && item->SectType() != 12))
        return;
    const TCategory* category = CategoryOf(ComboBox4);
    // The mask is read before box 0 is stored, and the other boxes are then set from this copy.
    const unsigned mask = category ? ReadMask(item->Values(), category->Key) : 0;
    SubCheckBoxClick(ClearBoxes[0]);
    const bool all = ClearBoxes[0]->Checked();
    const int last = item->SectType() == 6 ? 5 : 8;
    for (int i = 1; i <= last; ++i) {
        // Ticking box 0 disables the others but keeps their bits. With a mask of 257 box 1 is
        // ticked and disabled; unticking box 0 stores 1 and box 1 can be used again, still ticked.
        ClearBoxes[i]->SetEnabled(!all);
        ClearBoxes[i]->SetChecked(mask & ClearBits[i]);
    }
}

void TOrderCfgSetup::CheckBoxItemOneClick(TComponent*)
{
    TAdvOrderOption* item = shownItem_;
    if (!item || item->SectType() != 13)
        return;
    const std::string state = CheckBoxItemOne->Checked() ? "1" : "0";
    if (item->Key() == "EasyAcctSearch")
        WriteValue(item->Values(), "AccountFirst", state);
    else if (item->Key() == "OrderCondMode2")
        WriteValue(item->Values(), "MouseOnly", state);
}

bool TOrderCfgSetup::ComboBox5KeyPress(char key) const
{
    return (key >= '0' && key <= '9') || key == '\b';
}

bool TOrderCfgSetup::ComboBox4KeyPress(char key) const
{
    // Keys are filtered just for quick quantities (type 3); for other types every key passes.
    return !(shownItem_ && shownItem_->SectType() == 3) || ComboBox5KeyPress(key);
}

void TOrderCfgSetup::BitBtn13Click(TComponent*)
{
    TOrderSetup* setup = Options();
    if (!setup)
        return;
    setup->RestoreDefaults();
    // Done here because FillOrderParamList loads the working copy just when the type 2 item is
    // listed. Otherwise it would keep the choices from before the reset.
    if (TAdvOrderOption* type2 = FirstOfKind(2))
        type2Values_->Assign(type2->Values());
    FillOrderParamList(false);
    SetModified(true);
}

void TOrderCfgSetup::BitBtn6Click(TComponent*)
{
    TOrderSetup* setup = Options();
    const int row = CheckListBox1->ItemIndex();
    auto* item = row >= 0 ? static_cast<TAdvOrderOption*>(CheckListBox1->ItemObject(row)) : nullptr;
    if (!setup || !item)
        return;
    setup->RestoreDefaults(item);
    if (TAdvOrderOption* type2 = FirstOfKind(2))
        type2Values_->Assign(type2->Values());
    // The same item is passed again, so the selected category stays and its restored value is
    // shown.
    ShowOrderItem(item);
    SetModified(true);
}

// ---- Apply ----

void TOrderCfgSetup::StoreItemChecks()
{
    // With no row selected the items keep their enabled states.
    if (CheckListBox1->ItemIndex() < 0)
        return;
    for (int row = 0; row < CheckListBox1->Count(); ++row)
        if (auto* item = static_cast<TAdvOrderOption*>(CheckListBox1->ItemObject(row)))
            item->SetEnabled(CheckListBox1->item(row)->checkState() == Qt::Checked);
}

// Checks the quantity items in list order and stops at the first bad line, with that line open in
// the editor. It also copies the type 2 working copy into its item, so it writes as well as
// checks.
bool TOrderCfgSetup::ValidateOrderParams()
{
    // Without the cover both caps are 9999.
    const std::int32_t futureCap = typeCover_ ? typeCover_->GetFMaxSize() : 9999;
    const std::int32_t optionCap = typeCover_ ? typeCover_->GetOMaxSize() : 9999;
    for (int row = 0; row < CheckListBox1->Count(); ++row) {
        auto* item = static_cast<TAdvOrderOption*>(CheckListBox1->ItemObject(row));
        if (!item)
            continue;
        TStringList* values = item->Values();
        if (item->SectType() == 2) {
            values->Assign(type2Values_.get());
            continue;
        }
        if (item->SectType() != 1)
            continue;
        for (int i = 0; i < values->Count(); ++i) {
            const std::string line = values->Strings(i);
            if (line.find('=') == std::string::npos)
                return false;
            const std::string name = values->Names(i);
            const std::string value = values->ValueFromIndex(i);
            long long number = 0;
            std::string message;
            // An empty value passes, since ComboBox5Change stores one when the box is emptied.
            if (!value.empty() && !ReadCount(value, number)) {
                message = NegativeText;
            } else if (!value.empty() && !name.empty()) {
                char text[96] = {};
                // The first letter selects the cap, so O1 is checked like O, and T1 and S like T.
                // With an option cap of 200, "O1=499" is refused. C, F and D are checked for
                // digits but have no cap.
                if (name[0] == 'O' && number > optionCap)
                    std::snprintf(text, sizeof text, "最大數量(選擇權)超過設定上限(%d)", optionCap);
                else if ((name[0] == 'S' || name[0] == 'T') && number > futureCap)
                    std::snprintf(text, sizeof text, "最大數量(期貨)超過設定上限(%d)", futureCap);
                message = text;
            }
            if (message.empty())
                continue;
            MessageBox(0, message.c_str(), FailCaption, MB_OK | MB_TOPMOST);
            // The bad line in front of the user.
            fillingList_ = true;
            // Selected under the flag so that the click handler does not run; ShowOrderItem is
            // then called directly to open the item.
            CheckListBox1->SetItemIndex(row);
            fillingList_ = false;
            ShowOrderItem(item);
            for (int c = 0; c < ComboBox4->ItemCount(); ++c)
                if (static_cast<const TCategory*>(ComboBox4->ItemObject(c))->Key == name)
                    ComboBox4->SetItemIndex(c);
            // ShowOrderItem loaded the value of the category it picked, so the refused text is put
            // back as it was read and selected for retyping.
            ComboBox5->Clear();
            ComboBox5->AddItem(value);
            ComboBox5->SetItemIndex(0);
            ComboBox5->setFocus();
            if (QLineEdit* edit = ComboBox5->lineEdit())
                edit->selectAll();
            return false;
        }
    }
    return true;
}

void TOrderCfgSetup::StoreBatchPos()
{
    TAdvOrderOption* item = FirstOfKind(5);
    if (!item)
        return;
    // Inverse of the reading in ShowOrderItem: tag 1 on RadioButton1 (side by side) is stored as
    // "0", tag 0 as "1".
    WriteValue(item->Values(), "BatchPos", RadioButton1->Tag() == 0 ? "1" : "0");
    WriteValue(item->Values(), "BatchHAlignHide", "0");
    WriteValue(item->Values(), "BatchVAlignHide", "0");
}

void TOrderCfgSetup::StoreClearMasks()
{
    // Rewrites each mask in plain form, so a missing or malformed line becomes "STOCK=0" or the
    // like. INTFUT occurs twice in the table and the second pass writes the same value again.
    for (std::uint8_t kind : {std::uint8_t(6), std::uint8_t(12)})
        if (TAdvOrderOption* item = FirstOfKind(kind))
            for (const TCategory& row : ClearCategories)
                WriteValue(item->Values(), row.Key, std::to_string(ReadMask(item->Values(), row.Key)));
}

bool TOrderCfgSetup::StoreAmountCap()
{
    // Without an amount item there is nothing to store, and that counts as success.
    TAdvOrderOption* item = FirstOfKind(8);
    if (!item)
        return true;
    constexpr const char* caption = "下單訊息 - 下單設定錯誤";
    const std::string text = Edit3->Text();
    long long amount = 0;
    // An empty box counts as 0. A malformed text is replaced by the stored amount, while a
    // negative one stays in the box to be corrected.
    if (!text.empty() && !ReadInteger(text, amount)) {
        MessageBox(0, "委託金額輸入數值格式錯誤！", caption, MB_OK | MB_TOPMOST);
        Edit3->SetText(item->Values()->Values("X"));
        return false;
    }
    if (amount < 0) {
        MessageBox(0, "交易最大委託金額不得小於0", caption, MB_OK | MB_TOPMOST);
        return false;
    }
    // Writes the number rather than the text, so "00500" is stored as 500. An amount above the
    // limit becomes 999999999.
    WriteValue(item->Values(), "X", std::to_string(std::min(amount, AmountCapLimit)));
    return true;
}
