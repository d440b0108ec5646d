/*
 * Runs the dialog that edits the option pricing parameters of one product at a time. Creating the
 * form builds the controls from a table and fills the product list; choosing a product loads its
 * values from the host's preferences into the edits. A change of either day count recalculates the
 * sampled volatility, whose figure is shown in a label and held in volatilityTag_ for saving.
 * Confirming writes the product's section to the config file and then hands the same values to the
 * host. The default and cancel buttons just refill the fields.
 */
#include "modules/striketune/optsetupform.h"

#include "modules/striketune/striketunemodule.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/strikeprefsinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/strikeprefs.h"
#include "common/quotes/relinfo.h"
#include "components/forms/formbuilder.h"
#include "common/bindings/libraryinterface.h"
#include "platform/core/folders.h"
#include "platform/core/textcodec.h"
#include "platform/core/meminifile.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QValidator>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using TRow =
    formbuilder::TControlRow<TOptSetupForm, TPanel, TLabel, TComboBox, TEdit, TGroupBox, TRadioButton, TBitBtn>;

constexpr const char* kForm = "OptSetupForm";
constexpr const char* kCaption = "選擇權參數設定";
// Used by the button rows and again by Panel1Resize, which takes this height plus 12 from the
// form: 4 above the panel, 4 between panel and buttons, 4 below them.
constexpr int kButtonHeight = 28;

// Each row gives the name, the member to fill, the parent's name, the geometry, the properties and
// the event. A handler name here has to match one registered in the constructor. Cancel shares
// ComboBox1Select with the product list, and the two day edits share one change handler. The
// initial texts show only until a product's values are loaded.
const TRow ControlRows[] = {
    {"Panel1", &TOptSetupForm::Panel1, kForm, 4, 4, 611, 472, "", "OnResize=Panel1Resize"},
    {"Label1", &TOptSetupForm::Label1, "Panel1", 4, 10, 64, 22, "Caption=商品選擇", ""},
    {"ComboBox1", &TOptSetupForm::ComboBox1, "Panel1", 72, 8, 180, 26, "Style=csDropDownList",
     "OnSelect=ComboBox1Select"},
    {"LabelIR", &TOptSetupForm::LabelIR, "Panel1", 260, 10, 96, 22, "Caption=股息殖利率 %", ""},
    {"LabeledEditIR", &TOptSetupForm::LabeledEditIR, "Panel1", 356, 8, 80, 26, "Text=3", ""},
    {"GroupBox1", &TOptSetupForm::GroupBox1, "Panel1", 4, 42, 603, 96, "Caption=歷史波動率", ""},
    {"RadioButtonRD", &TOptSetupForm::RadioButtonRD, "GroupBox1", 10, 26, 170, 26, "Caption=歷史波動率取樣天數", ""},
    {"LabeledEditRD", &TOptSetupForm::LabeledEditRD, "GroupBox1", 186, 26, 70, 26, "Text=20",
     "OnChange=LabeledEditRDChange"},
    {"Label2", &TOptSetupForm::Label2, "GroupBox1", 266, 28, 200, 22, "Caption=30.00%", ""},
    {"RadioButtonSR", &TOptSetupForm::RadioButtonSR, "GroupBox1", 10, 60, 170, 26, "Caption=自訂歷史波動率%", ""},
    {"LabeledEditSR", &TOptSetupForm::LabeledEditSR, "GroupBox1", 186, 60, 70, 26, "Text=25", ""},
    {"LabelNR", &TOptSetupForm::LabelNR, "Panel1", 4, 150, 96, 22, "Caption=無風險利率 %", ""},
    {"LabeledEditNR", &TOptSetupForm::LabeledEditNR, "Panel1", 100, 148, 80, 26, "Text=5", ""},
    {"LabelTD", &TOptSetupForm::LabelTD, "Panel1", 200, 150, 96, 22, "Caption=年度交易天數", ""},
    {"LabeledEditTD", &TOptSetupForm::LabeledEditTD, "Panel1", 296, 148, 80, 26, "Text=252",
     "OnChange=LabeledEditRDChange"},
    {"BitBtnDefault", &TOptSetupForm::BitBtnDefault, kForm, 4, 484, 96, kButtonHeight, "Caption=預設值",
     "OnClick=BitBtnDefaultClick"},
    {"BitBtnCancel", &TOptSetupForm::BitBtnCancel, kForm, 415, 484, 96, kButtonHeight, "Caption=取消修改",
     "OnClick=ComboBox1Select"},
    {"BitBtnOk", &TOptSetupForm::BitBtnOk, kForm, 515, 484, 96, kButtonHeight, "Caption=確定", "OnClick=BitBtnOkClick"},
};

// The last entry is three adjacent literals that the compiler joins into one line; a comma between
// them would split the sentence over several lines.
const char* const MemoLines[] = {
    "說明：",
    "一、選擇權理論價格參數設定",
    "  輸入下列欄位之數字後，按下「確定」按鍵，即可在報價相關欄位，看到「理論價」、「IV」等相關欄位數值。",
    "",
    "  1.商品選擇：可自行選擇各類商品。",
    "",
    "  2.股息殖利率：可輸入個股之股息股利數值。",
    "",
    "  3.歷史波動率：",
    "    3-1.歷史波動率取樣天數：欄位輸入取樣天數後，系統會自動帶入已計算好的歷史波動率數值。",
    "    3-2.自訂歷史波動率%：使用者可自行輸入估計的數值。",
    "",
    "  4.無風險利率%：可輸入無風險年利率，一般可用銀行定存利率或商業本票之利率做為參考數據。",
    "",
    "  5.年度交易天數：使用者可自行輸入年度交易天數。",
    "",
    "二、IV(隱含波動率)的顯示：",
    "  "
    "使用者在無風險利率%"
    "及年度交易天數的欄位輸入條件之後，系統會加入權利金的市價，自動計算出隱含波動率，供使用者做參考。",
};

// The key filter of the five edits: only digits, "." and backspace get through; anything else
// typed or pasted is dropped.
class TNumberFilter : public QValidator {
public:
    using QValidator::QValidator;
    // Filters by rewriting the input in place and then accepting it, so a pasted "1a2" becomes
    // "12" instead of being refused whole. It checks characters, not form: an empty text or one
    // with two points passes, and Number and Integer have to cope with that.
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        // The cursor moves back one place for each character dropped before it: with "1a2" and the
        // cursor at 2, the result is "12" with the cursor at 1.
        int keptPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // isDigit is also true for digits of other scripts, which strtod and strtol don't
            // read; the second test keeps to ASCII.
            if (c.isDigit() && c.unicode() < 128)
                kept += c;
            else if (c == QLatin1Char('.'))
                kept += c;
            else if (i < pos)
                --keptPos;
        }
        input = kept;
        pos = std::max(0, keptPos);
        return Acceptable;
    }
};

// The leading numeric text (0 when there is none).
double Number(const TEdit* edit)
{
    // Parsing stops at the first character that does not fit, so "1.2.3" gives 1.2.
    return std::strtod(edit->Text().c_str(), nullptr);
}
int Integer(const TEdit* edit)
{
    // A decimal point ends the number: "12.5" gives 12.
    return static_cast<int>(std::strtol(edit->Text().c_str(), nullptr, 10));
}

// The shortest general text of a value, up to 15 significant digits.
std::string General(double value)
{
    char text[40];
    // Adds digits until the text reads back as the same value: 3.5 fails with one digit and stops
    // at two. A value that never reads back exactly keeps its 15-digit text.
    for (int digits = 1; digits <= 15; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

std::string ConfigFile()
{
    return plat::AppFolder(plat::kFolderConfig) + "StrikePrefs.ini";
}

} // namespace

TOptSetupForm::TOptSetupForm(TComponent* owner) : TForm(owner), relation_(std::make_unique<TRelInfo>())
{
    SetName(kForm);
    SetCaption(kCaption);
    resize(619, 520);
    setMinimumSize(580, 300);
    formbuilder::Build(
        this, kForm, ControlRows,
        formbuilder::Handlers(formbuilder::Handler("Panel1Resize", &TOptSetupForm::Panel1Resize),
                              formbuilder::Handler("ComboBox1Select", &TOptSetupForm::ComboBox1Select),
                              formbuilder::Handler("LabeledEditRDChange", &TOptSetupForm::LabeledEditRDChange),
                              formbuilder::Handler("BitBtnDefaultClick", &TOptSetupForm::BitBtnDefaultClick),
                              formbuilder::Handler("BitBtnOkClick", &TOptSetupForm::BitBtnOkClick)));
    // The memo is not in the table, so it is made by hand, after Build has made the panel that is
    // its parent.
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each validator is a child of its edit and is deleted with it.
    for (TEdit* edit : {LabeledEditIR, LabeledEditRD, LabeledEditSR, LabeledEditNR, LabeledEditTD})
        edit->setValidator(new TNumberFilter(edit));
    RadioButtonSR->SetChecked(true);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { Panel1Resize(this); };
}

TOptSetupForm::~TOptSetupForm() = default;

void TOptSetupForm::FormCreate()
{
    if (Screen && Screen->Height() >= 85) {
        // The smaller of the two quotients decides, then is held to 8 to 10 points. A 1366 x 768
        // screen gives 9 by height and 13 by width, so 9; 1920 x 1080 gives 12 and is cut to 10.
        int size = Screen->Height() / 85;
        if (Screen->Width() / 100 < size)
            size = Screen->Width() / 100;
        QFont f = font();
        f.setPointSize(std::clamp(size, 8, 10));
        setFont(f);
    }
    FillProducts();
    QStringList lines;
    for (const char* line : MemoLines)
        lines << QString::fromUtf8(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // Listed after the products and fields are filled; FormDestroy takes the pointer out again, so
    // the list keeps none to a destroyed form.
    striketune::Dialogs().push_back(this);
    Panel1Resize(this);
}

void TOptSetupForm::FormDestroy()
{
    auto& dialogs = striketune::Dialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    // The global is cleared only if it means this form; another instance's pointer stays.
    if (OptSetupForm == this)
        OptSetupForm = nullptr;
}

// Handles the resize of both the form and the panel. The panel's size comes from the form's alone,
// so a nested call started by setGeometry sets the same geometry again and the layout settles.
void TOptSetupForm::Panel1Resize(TComponent*)
{
    const int w = width();
    const int h = height();
    Panel1->setGeometry(4, 4, w - 8, h - (kButtonHeight + 12));
    const int pw = Panel1->width();
    const int ph = Panel1->height();
    const int buttonTop = Panel1->y() + ph + 4;
    BitBtnDefault->move(4, buttonTop);
    // Placed from right to left: the cancel button takes its position from the confirm button,
    // which must be moved first.
    BitBtnOk->move(Panel1->x() + pw - BitBtnOk->width(), buttonTop);
    BitBtnCancel->move(BitBtnOk->x() - 4 - BitBtnCancel->width(), buttonTop);
    GroupBox1->setGeometry(4, GroupBox1->y(), pw - 8, GroupBox1->height());
    LabelNR->move(4, LabelNR->y());
    // This row is chained from left to right, each control reading the new position of the one
    // before, so the order of the moves matters.
    ComboBox1->move(Label1->x() + Label1->width() + 4, ComboBox1->y());
    LabelIR->move(ComboBox1->x() + ComboBox1->width() + 8, LabelIR->y());
    LabeledEditIR->move(LabelIR->x() + LabelIR->width(), LabeledEditIR->y());
    const int memoTop = LabeledEditNR->y() + LabeledEditNR->height() + 4;
    // The memo takes the height left under the edits, but at least 20, so a low form can't give it
    // a negative height.
    Memo1->setGeometry(4, memoTop, pw - 8, std::max(20, ph - 4 - memoTop));
}

void TOptSetupForm::FillProducts()
{
    // The records are gathered first and examined afterwards. The callback has no captures, so the
    // vector travels through the data pointer. Without the host function the list stays empty.
    std::vector<records::TRelInfoRecord*> all;
    if (pricelink::GetSymbolRelation)
        pricelink::GetSymbolRelation(
            [](void* item, void* data) {
                static_cast<std::vector<records::TRelInfoRecord*>*>(data)->push_back(
                    static_cast<records::TRelInfoRecord*>(item));
            },
            &all);
    for (records::TRelInfoRecord* record : all) {
        relation_->Attach(record);
        const std::uint8_t kind = relation_->GetKind();
        if (kind != 1 && kind != 2)
            continue;
        // The record goes in as the item's object, which is where SelectedRelation gets it back;
        // the name is converted from code page 950 for display.
        const int index = ComboBox1->AddItem(plat::Cp950ToUtf8(relation_->GetNameText().bytes), record);
        if (relation_->GetCode().bytes == "TXO")
            ComboBox1->SetItemIndex(index);
    }
    // The loop leaves the shared wrapper on the last record; it is detached here, and
    // ComboBox1Select attaches it to the chosen product, if there is one.
    relation_->Attach(nullptr);
    ComboBox1Select(this);
}

records::TRelInfoRecord* TOptSetupForm::SelectedRelation() const
{
    return ComboBox1->ItemIndex() >= 0 ? static_cast<records::TRelInfoRecord*>(ComboBox1->SelectedObject()) : nullptr;
}

std::string TOptSetupForm::SectionOfSelection() const
{
    // The section is the id and the code joined by a point, such as "12.TXO", and serves both the
    // saved file and the defaults file. A local wrapper leaves relation_ alone. Callers check
    // first that a product is selected.
    TRelInfo info(SelectedRelation());
    return std::to_string(info.GetId()) + "." + info.GetCode().bytes;
}

std::string TOptSetupForm::ProductName() const
{
    return ComboBox1->ItemIndex() >= 0 ? ComboBox1->ItemText(ComboBox1->ItemIndex()) : std::string();
}

// Also the cancel button's handler: cancelling means loading the host's values again over whatever
// was typed. The dialog stays open.
void TOptSetupForm::ComboBox1Select(TComponent*)
{
    records::TRelInfoRecord* selected = SelectedRelation();
    if (!selected)
        return;
    relation_->Attach(selected);
    TStrikePrefsItem item{};
    // These values apply when the host offers no preferences function or has no entry to give for
    // the product.
    if (!strikeprefs::GetStrikePrefsByHandle || !strikeprefs::GetStrikePrefsByHandle(selected, &item)) {
        item.TradeDays = 250;
        item.RisklessInterestRatio = 3.5;
        item.CustomSwingMeter = 15.0;
        item.CustomHVSamplingDays = 30;
        item.UsedMode = 0;
        item.DividendYield = 0;
    }
    LabeledEditTD->SetText(std::to_string(item.TradeDays));
    LabeledEditNR->SetText(General(item.RisklessInterestRatio));
    LabeledEditSR->SetText(General(item.CustomSwingMeter));
    LabeledEditRD->SetText(std::to_string(item.CustomHVSamplingDays));
    RadioButtonRD->SetChecked(item.UsedMode != 0);
    LabeledEditIR->SetText(General(item.DividendYield));
    RadioButtonSR->SetChecked(!RadioButtonRD->Checked());
    // Kept as the values that LabeledEditRDChange puts back after an entry out of range.
    loadedTradeDays_ = item.TradeDays;
    loadedSamplingDays_ = item.CustomHVSamplingDays;
    LabeledEditRDChange(this);
    // In sampled mode the saved volatility comes from volatilityTag_, so when the calculation
    // gives 0 the stored figure takes its place: 22.5 becomes tag 2250.
    if (item.UsedMode != 0 && volatilityTag_ == 0)
        ShowVolatility(std::to_string(item.TradeDays), General(item.CustomSwingMeter),
                       static_cast<int>(item.CustomSwingMeter * 100));
}

// The tag is the volatility in hundredths of a percent. The text is cut, not rounded, to five
// characters: days "20" and "23.4567" show as "20SV=23.45%".
void TOptSetupForm::ShowVolatility(const std::string& days, const std::string& volatility, int tag)
{
    Label2->SetCaption(days + "SV=" + volatility.substr(0, 5) + "%");
    volatilityTag_ = tag;
}

void TOptSetupForm::RangeMessage()
{
    const std::string text = ProductName() + " 數字超過範圍 (1 ~ 366)!";
    MessageBox(Handle(), text.c_str(), kCaption, MB_OK | MB_TOPMOST);
}

// Recalculates the volatility from both day counts. The range check applies only when one of the
// two edits is the sender; the form's own calls pass the form and go straight to the calculation.
void TOptSetupForm::LabeledEditRDChange(TComponent* sender)
{
    records::TRelInfoRecord* selected = SelectedRelation();
    if (!selected || restoring_)
        return;
    int days = Integer(LabeledEditRD);
    const int tradeDays = Integer(LabeledEditTD);
    TEdit* edit = sender == LabeledEditRD ? LabeledEditRD : sender == LabeledEditTD ? LabeledEditTD : nullptr;
    if (edit) {
        const int own = edit == LabeledEditRD ? days : tradeDays;
        // An emptied edit reads as 0 and passes, so clearing it to type a new number brings up no
        // message.
        if (own < 0 || own > 366) {
            RangeMessage();
            // SetText can raise OnChange and enter this method again; the flag makes that call
            // return at once. The explicit call below then calculates once with the restored
            // number.
            restoring_ = true;
            edit->SetText(std::to_string(edit == LabeledEditRD ? loadedSamplingDays_ : loadedTradeDays_));
            restoring_ = false;
            LabeledEditRDChange(edit);
            return;
        }
    }
    relation_->Attach(selected);
    // A sampling count of 0 is calculated, and labelled, as 20 days; the edit keeps its text.
    if (days == 0)
        days = 20;
    const float v =
        strikeprefs::CalculatingSV ? static_cast<float>(strikeprefs::CalculatingSV(selected, days, tradeDays)) : 0.0f;
    // The calculation returns a fraction: 0.25 shows as 25 percent and is kept as tag 2500.
    // Without the host function it is 0, which ComboBox1Select tests for.
    ShowVolatility(std::to_string(days), General(static_cast<double>(v) * 100), static_cast<int>(v * 10000));
}

void TOptSetupForm::BitBtnOkClick(TComponent*)
{
    records::TRelInfoRecord* selected = SelectedRelation();
    if (!selected)
        return;
    TStrikePrefsItem item{};
    item.RelationHandle = selected;
    item.TradeDays = Integer(LabeledEditTD);
    item.RisklessInterestRatio = Number(LabeledEditNR);
    item.CustomHVSamplingDays = Integer(LabeledEditRD);
    item.UsedMode = RadioButtonSR->Checked() ? 0 : 1;
    // One field carries the volatility of either mode: the sampled one from the tag, 2250 giving
    // 22.5, or the number typed by the user.
    item.CustomSwingMeter = item.UsedMode == 1 ? volatilityTag_ * 0.01 : Number(LabeledEditSR);
    item.DividendYield = Number(LabeledEditIR);
    // The file comes first, but a failed write is only reported and SaveSection returns normally,
    // so the host gets the new values in either case.
    SaveSection(SectionOfSelection());
    if (strikeprefs::SetStrikePrefs)
        strikeprefs::SetStrikePrefs(&item);
}

void TOptSetupForm::SaveSection(const std::string& section)
{
    TMemIniFile ini(ConfigFile());
    ini.WriteString(section, "Name", ProductName());
    ini.WriteInteger(section, "TradeDays", Integer(LabeledEditTD));
    ini.WriteFloat(section, "RisklessInterestRatio", Number(LabeledEditNR));
    // Has to follow the same choice as the item built in BitBtnOkClick, or the file and the host
    // would hold different volatilities.
    ini.WriteFloat(section, "CustomSwingMeter",
                   RadioButtonRD->Checked() ? volatilityTag_ * 0.01 : Number(LabeledEditSR));
    ini.WriteInteger(section, "CustomHVSamplingDays", Integer(LabeledEditRD));
    ini.WriteBool(section, "UsedMode", RadioButtonRD->Checked());
    ini.WriteFloat(section, "DividendYield", Number(LabeledEditIR));
    try {
        // The writes above change only the copy in memory; this call puts them on disk, so it is
        // the one guarded for the failure message.
        ini.UpdateFile();
    } catch (...) {
        MessageBox(Handle(), (ProductName() + " 參數存檔失敗").c_str(), kCaption, MB_OK | MB_TOPMOST);
        return;
    }
    const std::string text = ProductName() + " 參數已存檔";
    MessageBox(Handle(), text.c_str(), kCaption, MB_OK | MB_TOPMOST);
}

void TOptSetupForm::BitBtnDefaultClick(TComponent*)
{
    if (!SelectedRelation())
        return;
    LoadDefaults(SectionOfSelection());
}

// Fills the fields from the system folder's file, not from the user's saved one, and stores
// nothing until the user confirms. Trading days and the riskless rate come from the common
// "Options" section, the others from the product's own; each has a fallback for a missing key.
void TOptSetupForm::LoadDefaults(const std::string& section)
{
    const TMemIniFile ini(plat::AppFolder(plat::kFolderSystem) + "StrikeTune.ini");
    LabeledEditTD->SetText(std::to_string(ini.ReadInteger("Options", "年度交易天數", 250)));
    LabeledEditNR->SetText(General(ini.ReadFloat("Options", "無風險利率", 1.5)));
    LabeledEditSR->SetText(General(ini.ReadFloat(section, "自訂歷史波動率", 15.0)));
    const int days = ini.ReadInteger(section, "歷史波動率取樣天數", 30);
    if (days != Integer(LabeledEditRD)) {
        Label2->SetCaption(General(ini.ReadFloat(section, "歷史波動率", 30.0)));
        LabeledEditRD->SetText(std::to_string(days));
        LabeledEditRDChange(LabeledEditRD);
    }
    RadioButtonSR->SetChecked(ini.ReadBool(section, "使用自訂歷史波動率", true));
    LabeledEditIR->SetText(General(ini.ReadFloat(section, "股息殖利率", 0)));
    RadioButtonRD->SetChecked(!RadioButtonSR->Checked());
}

void TOptSetupForm::ProductChanged(const TStrikePrefsItem* record)
{
    // Only a change to the product on display matters. The volatility is calculated again from the
    // day counts now in the edits; the fields are not reloaded, so unsaved typing survives.
    records::TRelInfoRecord* selected = SelectedRelation();
    if (record && selected && record->RelationHandle == selected)
        LabeledEditRDChange(this);
}
