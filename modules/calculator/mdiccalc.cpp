/*
 * Runs a calculator window whose formula can hold braced quote fields of one symbol. Typing, the
 * keypad and the field list all change the text in Edit1 and pass through Edit1Change, which hands
 * it to engine_ and blanks the result. SBExecClick computes and shows the result; the button,
 * Enter, the decimals slider, a symbol change and quote updates lead there. record_ is the current
 * symbol, shared by option_ and the quote registration, so it is closed under the old record
 * before it changes and registered again after. MDIChildCreate builds these parts in a fixed
 * order, and MDIChildDestroy saves the settings before taking them down.
 */
#include "modules/calculator/mdiccalc.h"

#include "modules/calculator/shared/quotecalculator.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/options/option.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/vkeys.h"

#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// The launcher shows this window again while the pointer is set, so MDIChildDestroy has to null it
// when the window goes.
extern TMDICCalc* _MDICCalc;
}

namespace {

constexpr const char* kCaption = "即時計算機";
constexpr const char* kBroken = "算式有問題";

// One keypad button. Caption is what it shows and Inserts what goes into the formula, which can
// differ: "×" inserts "*".
struct TKey {
    const char* Caption;
    const char* Hint;
    const char* Inserts; // null: C and AC
};

// The order is the layout: entry i lands in column i % 5 of row i / 5, and i is also the button's
// tag.
const TKey Keys[TMDICCalc::KeypadCount] = {
    {"7", "數字 7", "7"}, {"8", "數字 8", "8"},        {"9", "數字 9", "9"},
    {"＋", "加法", "+"},  {"＞", "大於", ">"},         {"4", "數字 4", "4"},
    {"5", "數字 5", "5"}, {"6", "數字 6", "6"},        {"－", "減法", "-"},
    {"＝", "等於", "="},  {"1", "數字 1", "1"},        {"2", "數字 2", "2"},
    {"3", "數字 3", "3"}, {"×", "乘法", "*"},          {"＜", "小於", "<"},
    {"(", "左括弧", "("}, {"0", "數字 0", "0"},        {")", "右括弧", ")"},
    {"÷", "除法", "/"},   {"且", "且", "&"},           {"C", "刪除一個字", nullptr},
    {".", "小數點", "."}, {"AC", "全部刪除", nullptr}, {"非", "非為(不)", "!"},
    {"或", "或", "|"},    {"空", "空一格", " "},       {",", "逗號", ","},
    {":", "冒號", ":"},   {"?", "問號", "?"},
};
// Indexes into Keys: entry 20 is "C" and 22 is "AC". Moving entries in the table means changing
// both constants.
constexpr int kDeleteKey = 20;
constexpr int kClearKey = 22;

// One flag for every window of the library: a click that arrives while one is handled is let go.
bool g_inBtnClick = false;
// Keeps a slider change raised during the recalculation from starting another one. Like the flag
// above, it is shared by all windows of the library.
bool g_inTrackBarChange = false;

using TRow = formbuilder::TControlRow<TMDICCalc, TEdit, TSpeedButton, TTrackBar, TPanel, TListBox>;

// The handler names are plain strings that have to match those registered in the constructor. The
// positions are the 360 by 360 design; MDIChildResize replaces most of them.
const TRow ControlRows[] = {
    {"Edit4", &TMDICCalc::Edit4, "MDICCalc", 4, 4, 352, 21, "Enabled=False", ""},
    {"Edit1", &TMDICCalc::Edit1, "MDICCalc", 4, 25, 352, 21, "Text=({HIGH}+{LOW}) / 2",
     "OnChange=Edit1Change\nOnKeyDown=Edit1KeyPress\nOnMouseUp=Edit1Click"},
    {"Edit3", &TMDICCalc::Edit3, "MDICCalc", 4, 54, 88, 22, "Text=2330",
     "OnChange=Edit3Change\nOnKeyDown=Edit1KeyPress"},
    {"SSBtn", &TMDICCalc::SSBtn, "MDICCalc", 92, 54, 40, 22, "Caption=商品\nHint=選擇商品", "OnClick=SSBtnClick"},
    {"SBExec", &TMDICCalc::SBExec, "MDICCalc", 133, 54, 40, 22, "Caption=計算", "OnClick=SBExecClick"},
    {"TrackBarDecimal", &TMDICCalc::TrackBarDecimal, "MDICCalc", 174, 54, 60, 22, "Min=0\nMax=10\nPosition=2",
     "OnChange=TrackBarDecimalChange"},
    {"Edit2", &TMDICCalc::Edit2, "MDICCalc", 236, 54, 120, 22, "Hint=計算結果", "OnKeyDown=Edit1KeyPress"},
    {"Panel1", &TMDICCalc::Panel1, "MDICCalc", 0, 80, 360, 280, "BevelOuter=bvNone", ""},
    {"ListBox1", &TMDICCalc::ListBox1, "Panel1", 4, 0, 110, 280, "", "OnClick=ListBox1Click"},
};

// Rounds down to a multiple of 8 but not below 24: 46 gives 40 and 20 gives 24.
int CutToEight(int size)
{
    return std::max(24, size / 8 * 8);
}

// The span [open, close] of the braced token that holds position, counting nested braces.
bool BracedSpanAt(const QString& text, int position, int& open, int& close)
{
    // Only outermost pairs count: in "{A{B}C}", position 2 yields the span 0 to 6, not the inner
    // pair. A closing brace with nothing open is skipped, and an opening brace that is not closed
    // yields no span.
    int depth = 0;
    int start = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            if (depth++ == 0)
                start = i;
        } else if (text[i] == u'}' && depth > 0 && --depth == 0) {
            if (start <= position && position <= i) {
                open = start;
                close = i;
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Formats a result for Edit2. For example 1234.5 with 2 decimals is nudged to 1234.501, cut to
// "1234.50" and shown as "1,234.50". A kind that is neither number nor truth gives the
// broken-formula text, whatever the value.
std::string CalculatorResultText(double value, std::uint8_t kind, int decimals)
{
    if (kind != kFormulaNumber && kind != kFormulaTruth)
        return kBroken;
    const int d = std::clamp(decimals, 0, 10);
    double v = value;
    // One unit of the first dropped figure, moved away from zero. With 2 decimals it is 0.001:
    // 1.2395 becomes 1.2405 and shows 1.24, while 1.235 becomes 1.236 and shows 1.23.
    const double nudge = std::pow(10.0, -(d + 1));
    if (v > 0)
        v += nudge;
    else if (v < 0)
        v -= nudge;
    else
        v = 0; // 0, or no number
    // Stands before the truth test, so the decimals count there too: a truth value of 0.5 at 0
    // decimals is nudged to 0.6, set to 0 here and reads 否.
    if (d == 0 && v > -1 && v < 1)
        v = 0;
    if (kind == kFormulaTruth)
        return v != 0 ? "是" : "否";

    // Large enough for the longest finite double: 309 figures, a sign, the point and 18 decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.18f", v);
    std::string plain = buffer;
    const std::size_t point = plain.find('.');
    // The further figures are dropped, not rounded: the nudge did the rounding.
    plain = plain.substr(0, d == 0 ? point : point + 1 + static_cast<std::size_t>(d));
    // Catches what the cut left without a figure: -0.001 at 2 decimals is cut to "-0.00" and shows
    // as "0", without sign or decimals.
    if (std::strtod(plain.c_str(), nullptr) == 0)
        return "0";
    const std::size_t dot = plain.find('.');
    const std::string whole = plain.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : plain.substr(dot);
    return InsertThousandsCommas(whole) + rest;
}

TMDICCalc::TMDICCalc(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICCalc");
    SetCaption(kCaption);
    resize(360, 360);
    formbuilder::Build(
        this, "MDICCalc", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("Edit1Change", &TMDICCalc::Edit1Change),
                              formbuilder::Handler("Edit3Change", &TMDICCalc::Edit3Change),
                              formbuilder::Handler("Edit1KeyPress", &TMDICCalc::Edit1KeyPress),
                              formbuilder::Handler("Edit1Click", &TMDICCalc::Edit1Click),
                              formbuilder::Handler("ListBox1Click", &TMDICCalc::ListBox1Click),
                              formbuilder::Handler("SSBtnClick", &TMDICCalc::SSBtnClick),
                              formbuilder::Handler("SBExecClick", &TMDICCalc::SBExecClick),
                              formbuilder::Handler("TrackBarDecimalChange", &TMDICCalc::TrackBarDecimalChange)));
    Edit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    // A window handle can be replaced during the form's life, and quotes are registered under the
    // handle. The registration is closed while the old handle is still known, and the handler
    // below registers the new one.
    OnBeforeDestroyHandle = [this](TComponent*) { UnregisterQuotes(); };
    OnHandleChanged = [this](TComponent*, HWND, HWND handle) {
        // Skips a handle that is gone or already in use, so the same window is not registered
        // twice.
        if (handle == 0 || handle == registeredHandle_)
            return;
        registeredHandle_ = handle;
        RegisterQuotes();
    };
    SetFormStyle(fsMDIChild);
}

TMDICCalc::~TMDICCalc()
{
    // OnDestroy may have run the teardown already; destroyed_ lets it happen once.
    if (!destroyed_)
        MDIChildDestroy();
}

void TMDICCalc::MDIChildCreate()
{
    // The bindings are the module's (made when the library attached).
    if (const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr)
        appRoot_ = root;
    // Has to be set before LookUpSymbol, because RegisterQuotes does nothing while the handle is
    // 0.
    registeredHandle_ = Handle();

    // LookUpSymbol attaches the record to option_, so option_ comes first, and the engine is built
    // with the record found. Until the two exist, Edit3Change and Edit1Change return at once.
    option_ = std::make_unique<TOption>();
    LookUpSymbol(Edit3->Text());
    engine_ = std::make_unique<TQuoteCalculator>(Edit1->Text(), record_);
    Edit4->SetText(engine_->ReadingText());
    CreateKeypad();
    FillFieldList();
    // Needs the engine and option_, since it runs the change handlers. The layout after it needs
    // the keypad buttons.
    ReadSettings();
    MDIChildResize();
}

void TMDICCalc::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Saved while the boxes and the slider can still be read.
    WriteSettings();
    if (_MDICCalc == this)
        _MDICCalc = nullptr;
    // Runs before record_ is cleared, as closing the registration needs the record.
    UnregisterQuotes();
    record_ = nullptr;
    engine_.reset();
    option_.reset();
}

std::string TMDICCalc::IniFile() const
{
    // An empty name means there is no root: reading then falls back to the defaults, and writing
    // is skipped.
    return appRoot_.empty() ? std::string() : IncludeTrailingPathDelimiter(appRoot_) + "Config/Calculator.ini";
}

void TMDICCalc::ReadSettings()
{
    const std::string file = IniFile();
    // Without a file the ini is empty, so the defaults apply: 2 decimals, 360 by 360, no formula
    // and symbol 2330.
    TMemIniFile ini(file.empty() || !FileExists(file) ? std::string() : file);
    TrackBarDecimal->SetPosition(ini.ReadInteger("Config", "Decimal", 2));
    const QSize size(ini.ReadInteger("Config", "Width", 360), ini.ReadInteger("Config", "Height", 360));
    // In a frame the subwindow around the form takes the size, with its own borders on top.
    if (QMdiSubWindow* sub = MDISubWindow())
        sub->resize(sub->size() + size - this->size());
    else
        resize(size);
    // Each as if typed: the saved formula and symbol take the place of the design's.
    Edit1->SetText(ini.ReadString("Calc", "Expression", ""));
    Edit1Change(Edit1);
    Edit3->SetText(ini.ReadString("Calc", "CommodityID", "2330"));
    // Returns early if the saved symbol is the one MDIChildCreate already looked up, so 2330 is
    // not registered a second time.
    Edit3Change(Edit3);
}

void TMDICCalc::WriteSettings()
{
    const std::string file = IniFile();
    if (file.empty())
        return;
    TMemIniFile ini(file);
    ini.WriteInteger("Config", "Decimal", TrackBarDecimal->Position());
    ini.WriteInteger("Config", "Width", width());
    ini.WriteInteger("Config", "Height", height());
    ini.WriteString("Calc", "Expression", Edit1->Text());
    ini.WriteString("Calc", "CommodityID", Edit3->Text());
    // TMemIniFile holds the values in memory; nothing reaches the disk before this call.
    ini.UpdateFile();
}

void TMDICCalc::CreateKeypad()
{
    for (int i = 0; i < KeypadCount; ++i) {
        auto* button = new TSpeedButton(this, Panel1);
        button->SetName("SpeedButton" + std::to_string(i + 1));
        button->SetCaption(Keys[i].Caption);
        button->SetHint(Keys[i].Hint);
        // BtnClick finds the key's entry in Keys through this tag.
        button->SetTag(i);
        button->OnClick = [this](TComponent* sender) { BtnClick(sender); };
        button->show();
        keypad_[static_cast<std::size_t>(i)] = button;
    }
}

void TMDICCalc::FillFieldList()
{
    ListBox1->Clear();
    const records::TSymbolFieldDef* def = TSymbolFields::Definitions();
    // Skips the first definition and runs to the entry whose Id reaches kSymbolFieldSlots, so the
    // table has to end with such an entry. Fields of group 0 are not listed. The item keeps a
    // pointer to its definition, from which ListBox1Click takes the name.
    for (++def; def->Id < kSymbolFieldSlots; ++def)
        if (def->Group != 0)
            ListBox1->AddItem(plat::Cp950ToUtf8(records::FieldView(def->Caption)),
                              const_cast<records::TSymbolFieldDef*>(def));
}

void TMDICCalc::MDIChildResize()
{
    // A resize can arrive before the controls and the keypad exist.
    if (!Panel1 || !keypad_[0])
        return;
    const int width = this->width();
    const int height = this->height();
    const int top = Edit4->Top() < 0 ? 4 : 4;
    Edit4->setGeometry(Edit4->x(), top, Edit4->width(), Edit4->height());
    Edit1->setGeometry(Edit1->x(), Edit4->y() + Edit4->height(), Edit1->width(), Edit1->height());
    const int rowTop = Edit1->y() + Edit1->height() + 2 * top;
    const int panelTop = rowTop + Edit3->height() + 4;
    Panel1->setGeometry(0, panelTop, width, std::max(0, height - panelTop));

    // The left third is for the field list, the rest for five columns and six rows of keys. At 360
    // by 360 the panel is 280 high, a cell is 48 by 46 and a key is 48 by 40.
    const int d = Panel1->width() / 3;
    const int e = width - d;
    const int f = Panel1->height();
    const int cellWidth = e / 5;
    const int cellHeight = f / 6;
    const int bw = CutToEight(cellWidth);
    const int bh = CutToEight(cellHeight);
    for (int i = 0; i < KeypadCount; ++i) {
        const int c = i % 5;
        const int r = i / 5;
        const int left = d + cellWidth * c + (cellWidth - bw) / 2;
        // Multiplying before dividing spreads the remainder over the rows: at height 280 the sixth
        // row starts at 233, where five cells of 46 would give 230.
        const int cellTop = f * r / 6;
        keypad_[static_cast<std::size_t>(i)]->setGeometry(left, cellTop + (cellHeight - bh) / 2, bw, bh);
    }
    const QRect four = keypad_[4]->geometry();
    // The gap right of the fifth key becomes the margin on both sides, so the boxes line up with
    // the keypad. At width 360 the gap is 0 and the margin 1.
    const int margin = std::max(1, width - (four.x() + four.width()));
    Edit1->setGeometry(margin, Edit1->y(), std::max(0, width - 2 * margin), Edit1->height());
    Edit4->setGeometry(Edit1->x(), Edit4->y(), Edit1->width(), Edit4->height());
    const int resultWidth = Edit1->width() / 3;
    Edit2->setGeometry(Edit1->x() + Edit1->width() - resultWidth, rowTop, resultWidth, Edit2->height());
    Edit3->setGeometry(Edit1->x(), rowTop, Edit1->width() / 4, Edit3->height());
    SSBtn->setGeometry(Edit3->x() + Edit3->width(), rowTop, SSBtn->width(), Edit3->height());
    SBExec->setGeometry(SSBtn->x() + SSBtn->width() + 1, rowTop, SBExec->width(), Edit3->height());
    const int trackLeft = SBExec->x() + SBExec->width() + 1;
    // The slider takes what is left between the calculate button and the result box; a narrow
    // window leaves it width 0, not a negative one.
    TrackBarDecimal->setGeometry(trackLeft, rowTop, std::max(0, Edit2->x() - 2 - trackLeft), Edit3->height());
    const QRect first = keypad_[0]->geometry();
    const QRect last = keypad_[KeypadCount - 1]->geometry();
    ListBox1->setGeometry(Edit1->x(), first.y(), std::max(0, first.x() - margin - Edit1->x()),
                          last.y() + last.height() - first.y());
    ListBox1->show();
}

// ---- symbol and quotes ----

void TMDICCalc::LookUpSymbol(const std::string& code)
{
    // Closes the old record's registration first; once record_ has changed, nothing here knows
    // which one to close.
    UnregisterQuotes();
    records::TQuoteSymbolRecord* found = nullptr;
    // The listed stocks, futures and options; last any market of the stock exchange, so that an
    // OTC stock, or a store whose symbols came without their market, is found as well.
    const std::uint16_t pairs[][2] = {{1, 0}, {2, 2}, {2, 3}, {1, 0xFFFF}};
    // The first match wins, so the order of the pairs decides which market a code belongs to. An
    // empty code or an unbound FindSymbol finds nothing, and the window then has no symbol and
    // gets no quotes.
    for (const auto& pair : pairs) {
        if (!pricelink::FindSymbol || code.empty())
            break;
        records::TSymbolKey key{pair[0], pair[1], {}};
        // The key starts zeroed and one byte less than its size is copied, so the code stays
        // terminated.
        std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
        if ((found = pricelink::FindSymbol(&key)) != nullptr)
            break;
    }
    record_ = found;
    option_->Attach(record_);
    RegisterQuotes();
}

void TMDICCalc::TakeSymbol(records::TQuoteSymbolRecord* record)
{
    UnregisterQuotes();
    // Set before the text below, so that Edit3Change finds the code already current and does not
    // look it up again, perhaps in another market.
    record_ = record;
    option_->Attach(record_);
    Edit3->SetText(record_ ? std::string(records::FieldView(record_->Key.sno)) : std::string());
    RegisterQuotes();
    SBExecClick(nullptr);
}

void TMDICCalc::RegisterQuotes()
{
    // The same three conditions guard UnregisterQuotes, so both do nothing without a record, a
    // handle or the binding.
    if (record_ && registeredHandle_ && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(registeredHandle_, record_);
}

void TMDICCalc::UnregisterQuotes()
{
    if (record_ && registeredHandle_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(registeredHandle_, record_);
}

LRESULT TMDICCalc::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        // A quote update recalculates when the low byte of lParam is 1; others are taken without
        // action.
        if ((lParam & 0xFF) == 1)
            SBExecClick(nullptr);
        return 0;
    }
    if (msg == deskapi::VNTR_CUSTOMNOTICE && wParam == 1) {
        // A null record leaves the current symbol as it is, and the notice still counts as
        // handled.
        if (lParam)
            TakeSymbol(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TMDICCalc::Edit3Change(TComponent*)
{
    if (!option_)
        return;
    const std::string code = Edit3->Text().substr(0, 19);
    // Leaves quotes and result alone when the text names the current symbol, as after TakeSymbol
    // has filled the box.
    if (record_ && code == records::FieldView(record_->Key.sno))
        return;
    LookUpSymbol(code);
    SBExecClick(nullptr);
}

void TMDICCalc::SSBtnClick(TComponent*)
{
    // The picker answers through CustomNotice (0x87D2, wParam 1, the record), so the callback
    // slot, which a 32-bit value cannot point with here, is left empty.
    const TCollectSymbolRequest request{17, 0, static_cast<std::int32_t>(Handle()), -1};
    if (deskapi::CollectSymbol)
        deskapi::CollectSymbol(Handle(), &request);
}

// ---- formula editing ----

void TMDICCalc::Edit1Change(TComponent*)
{
    if (!engine_)
        return;
    engine_->SetFormula(Edit1->Text());
    // An empty text leaves the engine on its formula; the reading shows what the box holds.
    Edit4->SetText(Edit1->Text().empty() ? std::string() : engine_->ReadingText());
    // Blanked so that an old result does not stand beside a changed formula; the next calculation
    // fills it again.
    Edit2->Clear();
}

void TMDICCalc::InsertText(const std::string& text)
{
    Edit1->insert(QString::fromStdString(text)); // replaces the selection, leaves the caret after it
    Edit1Change(Edit1);
}

void TMDICCalc::ListBox1Click(TComponent*)
{
    const auto* def = static_cast<const records::TSymbolFieldDef*>(ListBox1->ItemObject(ListBox1->ItemIndex()));
    if (!def)
        return;
    // Inserts the definition's name in braces, not the caption the list shows. The braces let the
    // deleting and selecting code treat the field as one piece.
    InsertText("{" + std::string(records::FieldView(def->Name)) + "}");
    Edit1->SetFocus();
}

void TMDICCalc::BtnClick(TComponent* sender)
{
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    if (g_inBtnClick || !button)
        return;
    g_inBtnClick = true;
    const auto index = static_cast<int>(button->Tag());
    if (index == kDeleteKey) {
        DeleteOneCharacter();
    } else if (index == kClearKey) {
        // Edit1Change with an empty text leaves the engine on its old formula, so the engine has
        // to be cleared on its own.
        if (engine_)
            engine_->Clear();
        Edit1->Clear();
        Edit1Change(Edit1);
    } else if (index >= 0 && index < KeypadCount && Keys[index].Inserts) {
        InsertText(Keys[index].Inserts);
    }
    g_inBtnClick = false;
}

// Removes the selection or, without one, what stands before the caret. In "{HIGH}+1" with the
// caret at 6, the brace before it closes the span 0 to 5, so "+1" remains and the caret goes to 0.
// With the caret at 1 the result is the same. Beside an inner brace of a nested token just that
// one character goes.
void TMDICCalc::DeleteOneCharacter()
{
    QString text = Edit1->text();
    int start = 0;
    if (Edit1->hasSelectedText()) {
        start = Edit1->selectionStart();
        text.remove(start, Edit1->selectedText().size());
    } else {
        const int caret = Edit1->cursorPosition();
        if (caret == 0)
            return;
        start = caret - 1;
        int end = caret;
        int open = 0;
        int close = 0;
        // A braced token goes whole, from either of its braces.
        if (text[caret - 1] == u'}' && BracedSpanAt(text, caret - 1, open, close) && close == caret - 1) {
            start = open;
        } else if (text[caret - 1] == u'{' && BracedSpanAt(text, caret - 1, open, close) && open == caret - 1) {
            end = close + 1;
        }
        text.remove(start, end - start);
    }
    Edit1->setText(text);
    // setText puts the caret at the end, so it is moved back to where the text was removed.
    Edit1->setCursorPosition(start);
    Edit1Change(Edit1);
}

// Keeps a mouse selection from splitting a token. Selecting "IG" in "{HIGH}+1" widens to "{HIGH}";
// selecting "1+{H" in "1+{HIGH}" shrinks to "1+", ending before the first brace.
void TMDICCalc::Edit1Click()
{
    if (!Edit1->hasSelectedText())
        return;
    const QString text = Edit1->text();
    const int start = Edit1->selectionStart();
    const int end = start + static_cast<int>(Edit1->selectedText().size()); // one past
    int open = 0;
    int close = 0;
    if (BracedSpanAt(text, start, open, close) && end - 1 <= close) {
        Edit1->setSelection(open, close + 1 - open);
        return;
    }
    for (int i = start; i < end; ++i)
        if (text[i] == u'{' || text[i] == u'}') {
            Edit1->setSelection(start, i - start);
            return;
        }
}

void TMDICCalc::Edit1KeyPress(TComponent* sender, WORD& key, TShiftState)
{
    if (key == VK_ESCAPE) {
        if (sender == Edit1 || sender == Edit3) {
            static_cast<TEdit*>(sender)->Clear();
            if (sender == Edit1)
                Edit1Change(Edit1);
            else
                Edit3Change(Edit3);
            key = 0;
        }
    } else if (key == VK_BACK) {
        // With a selection, or in the symbol box, Backspace is left to the edit control. Otherwise
        // DeleteOneCharacter does the work, and the key is zeroed so the control does not delete a
        // second time.
        if (!Edit1->hasSelectedText() && sender != Edit3) {
            DeleteOneCharacter();
            key = 0;
        }
    } else if (key == VK_RETURN) {
        SBExecClick(nullptr);
        key = 0;
    }
    FollowCaret();
}

// The reading follows the formula's caret as far as the two texts line up.
void TMDICCalc::FollowCaret()
{
    const int reading = static_cast<int>(Edit4->text().size());
    const int caret = Edit1->cursorPosition();
    const int p = (reading - static_cast<int>(Edit1->text().size())) / 2 + caret;
    if (p >= 0 && p < reading)
        Edit4->setCursorPosition(caret);
    else if (p < 0)
        Edit4->setCursorPosition(0);
}

// ---- results ----

void TMDICCalc::SBExecClick(TComponent*)
{
    if (!engine_)
        return;
    // The engine may still hold an earlier formula while the box is empty, so the box decides, and
    // the result stays blank.
    if (Edit1->Text().empty()) {
        Edit2->Clear();
        return;
    }
    // Starts as no result, so the broken-formula text appears unless Calculate reports a number or
    // a truth.
    std::uint8_t kind = kFormulaNone;
    const double value = engine_->Calculate(option_.get(), &kind);
    Edit2->SetText(CalculatorResultText(value, kind, TrackBarDecimal->Position()));
}

// The decimals are read when a result is formatted, so moving the slider runs the calculation
// again to show the new precision.
void TMDICCalc::TrackBarDecimalChange(TComponent*)
{
    if (g_inTrackBarChange)
        return;
    g_inTrackBarChange = true;
    SBExecClick(nullptr);
    g_inTrackBarChange = false;
}
