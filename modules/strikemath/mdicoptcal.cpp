/*
 * Lets a trader price a European call and put side by side and work a volatility back from a
 * premium. The constructor builds the controls from one table and limits typing from another.
 * MDIChildCreate then loads the saved texts, replaces unusable zeros and runs both calculations,
 * so the window opens with results, and MDIChildDestroy writes the texts back. Both buttons pass
 * through ReadInputs, which stops at the first bad field with a message. Fields hold percents and
 * days, and the click handlers convert these to fractions and years before calling the pricing
 * functions.
 */
#include "modules/strikemath/mdicoptcal.h"

#include "common/options/optionpricing.h"
#include "components/forms/formbuilder.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QRegularExpressionValidator>

#include <cstdio>
#include <cstdlib>

namespace {

using TRow = formbuilder::TControlRow<TMDICOptCal, TLabel, TEdit, TBitBtn, TAdvStringGrid, TRadioButton>;

constexpr const char* kForm = "MDICOptCal";
constexpr const char* kCaption = "選擇權計算";

// The handler names in the last column must match the names given to formbuilder::Handler in the
// constructor. The four numbers are left, top, width and height: the grid ends at 252 + 321 = 573,
// which leaves 8 of the form's 581 as a right margin.
const TRow ControlRows[] = {
    {"Label1", &TMDICOptCal::Label1, kForm, 8, 8, 230, 20, "Caption=歐式選擇權理論價格計算方式", ""},
    {"Label2", &TMDICOptCal::Label2, kForm, 8, 38, 130, 22, "Caption=標的指數現貨價格", ""},
    {"EditQuote", &TMDICOptCal::EditQuote, kForm, 142, 36, 96, 24, "", ""},
    {"Label3", &TMDICOptCal::Label3, kForm, 8, 66, 130, 22, "Caption=履約價格", ""},
    {"EditStrike", &TMDICOptCal::EditStrike, kForm, 142, 64, 96, 24, "", ""},
    {"Label4", &TMDICOptCal::Label4, kForm, 8, 94, 130, 22, "Caption=波動率%", ""},
    {"EditIv", &TMDICOptCal::EditIv, kForm, 142, 92, 96, 24, "", ""},
    {"Label5", &TMDICOptCal::Label5, kForm, 8, 122, 130, 22, "Caption=無風險利率%", ""},
    {"EditRate", &TMDICOptCal::EditRate, kForm, 142, 120, 96, 24, "", ""},
    {"Label6", &TMDICOptCal::Label6, kForm, 8, 150, 130, 22, "Caption=現金股利率%", ""},
    {"EditCRate", &TMDICOptCal::EditCRate, kForm, 142, 148, 96, 24, "", ""},
    {"Label7", &TMDICOptCal::Label7, kForm, 8, 178, 130, 22, "Caption=存續期間", ""},
    {"EditDays", &TMDICOptCal::EditDays, kForm, 142, 176, 70, 24, "", ""},
    {"Label8", &TMDICOptCal::Label8, kForm, 216, 178, 22, 22, "Caption=天", ""},
    {"Button1", &TMDICOptCal::Button1, kForm, 142, 208, 96, 28, "Caption=計算＞＞", "OnClick=Button1Click"},
    {"Label9", &TMDICOptCal::Label9, kForm, 252, 8, 200, 20, "Caption=計算理論價格", ""},
    {"StringGrid1", &TMDICOptCal::StringGrid1, kForm, 252, 36, 321, 200, "", ""},
    {"Label10", &TMDICOptCal::Label10, kForm, 8, 250, 200, 20, "Caption=計算隱含波動率", ""},
    {"RButtonCall", &TMDICOptCal::RButtonCall, kForm, 8, 278, 64, 24, "Caption=買權", ""},
    {"RButtonPut", &TMDICOptCal::RButtonPut, kForm, 74, 278, 64, 24, "Caption=賣權", ""},
    {"Label11", &TMDICOptCal::Label11, kForm, 142, 280, 56, 22, "Caption=權利金", ""},
    {"EditPrem", &TMDICOptCal::EditPrem, kForm, 200, 278, 84, 24, "", ""},
    {"Button2", &TMDICOptCal::Button2, kForm, 290, 276, 96, 28, "Caption=計算＞＞", "OnClick=Button2Click"},
    {"Label12", &TMDICOptCal::Label12, kForm, 392, 280, 84, 22, "Caption=隱含波動率", ""},
    {"EditIIV", &TMDICOptCal::EditIIV, kForm, 478, 278, 72, 24, "", ""},
    {"Label13", &TMDICOptCal::Label13, kForm, 554, 280, 18, 22, "Caption=%", ""},
};

// The inputs with their keys, their whole and decimal digits and design texts. The digits are
// a limit on what may be typed, not a picture: a value shows as a trader writes it ("7600.00",
// never "07600.00").
struct TInput {
    // A pointer to member, so one constant table serves whichever form instance applies it with
    // this->*input.edit.
    TEdit* TMDICOptCal::*edit;
    // The key under [Data] in the settings file. Renaming one makes the field fall back to its
    // design text on the next load.
    const char* key;
    int digits;
    int decimals;
    const char* text;
};
// EditIIV is absent because it holds a result: it gets no validator and is neither loaded nor
// saved.
const TInput Inputs[] = {
    {&TMDICOptCal::EditQuote, "Quote", 5, 2, "7600.00"}, {&TMDICOptCal::EditStrike, "Strike", 5, 2, "7800.00"},
    {&TMDICOptCal::EditIv, "Iv", 2, 2, "30.00"},         {&TMDICOptCal::EditRate, "Rate", 2, 2, "3.00"},
    {&TMDICOptCal::EditCRate, "CRate", 2, 2, "0.00"},    {&TMDICOptCal::EditDays, "Days", 3, 0, "15"},
    {&TMDICOptCal::EditPrem, "EditPrem", 4, 2, "0.00"},
};

// What a field may hold while it is typed: up to its whole digits, then a point and up to its
// decimals.
QString InputPattern(const TInput& input)
{
    // Quote, with 5 and 2 digits, gives \d{0,5}(\.\d{0,2})?, which accepts "7600", "7600." and an
    // empty field. Days, without decimals, gives \d{0,3}. No sign is accepted, so a negative
    // number cannot be typed.
    QString pattern = QStringLiteral("\\d{0,%1}").arg(input.digits);
    if (input.decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(input.decimals);
    return pattern;
}

// A saved value as the field shows it: its number with the field's decimals, so that a text an
// earlier version kept with leading zeros ("07600.00", "015") comes back as "7600.00", "15".
// A text that holds no number is left as it is.
std::string ShownText(const TInput& input, const std::string& saved)
{
    std::string digits;
    for (char c : saved)
        if (c != '_' && c != ' ')
            digits += c;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // The whole text must be a number: "12abc" stops strtod early and is returned untouched, as is
    // an empty or negative one. What passes is rounded to the field's decimals, so "30.456" shows
    // as "30.46" in a two-decimal field.
    if (digits.empty() || end == digits.c_str() || *end != '\0' || value < 0)
        return saved;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", input.decimals, value);
    return text;
}

// The leading numeric text of an edit (blanks skipped); 0 when there is none. Only the days are
// read this way.
double Number(const TEdit* edit)
{
    // This never raises: an empty field reads as 0, which ReadInputs refuses and MDIChildCreate
    // replaces.
    std::string text;
    for (char c : edit->Text())
        if (c != '_' && c != ' ')
            text += c;
    return std::strtod(text.c_str(), nullptr);
}

// The edit's number as it stands: a field left half typed (empty, or a point without digits) is
// no number, and raises the conversion error.
double StrictNumber(const TEdit* edit)
{
    return StrToFloat(Trim(edit->Text()));
}

// The format must consume exactly one double, as nothing else is passed to snprintf.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string TMDICOptCal::SettingsFile()
{
    // In the Config folder of the application, never relative to whatever folder the process
    // happens to run in.
    return plat::AppFolder(plat::kFolderConfig) + "StrikeMath.Ini";
}

TMDICOptCal::TMDICOptCal(TComponent* owner) : TMDIChild(owner)
{
    SetName(kForm);
    SetCaption(kCaption);
    resize(581, 318);
    // Build has to come first, because everything below reaches the controls through the member
    // pointers named in ControlRows.
    formbuilder::Build(this, kForm, ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TMDICOptCal::Button1Click),
                                             formbuilder::Handler("Button2Click", &TMDICOptCal::Button2Click)));
    for (const TInput& input : Inputs) {
        TEdit* edit = this->*input.edit;
        // The edit is the validator's parent, so Qt deletes the validator with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(InputPattern(input)), edit));
        // The extra 1 is the decimal point: 5 + 2 + 1 = 8 characters hold "12345.67", while Days
        // gets 3.
        edit->setMaxLength(input.digits + (input.decimals > 0 ? input.decimals + 1 : 0));
    }
    EditQuote->setFont(QFont(QStringLiteral("Arial")));
    EditStrike->setFont(QFont(QStringLiteral("Arial")));
    RButtonCall->SetChecked(true);

    // Row 0 and column 0 are headings. Column 1 is the call and column 2 the put, the same numbers
    // Button1Click passes as the option flag.
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(7);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetCells(1, 0, "買權");
    StringGrid1->SetCells(2, 0, "賣權");
    // The order is tied to the row numbers Button1Click writes; move a title and its figures must
    // move too.
    const char* titles[] = {"選擇權價格", "Delta", "Gamma", "Theta", "Vega", "Rho"};
    for (int row = 1; row <= 6; ++row)
        StringGrid1->SetCells(0, row, titles[row - 1]);
    const QFontMetrics metrics(QFont(QStringLiteral("新細明體")));
    // The trailing 8 adds one digit's width of margin to the longest title.
    StringGrid1->SetColWidths(0, metrics.horizontalAdvance(QStringLiteral("選擇權價格8")));
    StringGrid1->SetColWidths(1, 102);
    StringGrid1->SetColWidths(2, 88);
    setFont(QFont(QStringLiteral("Arial")));

    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // The global pointer is cleared only if it names this instance, so closing one window does not
    // drop another. MDIChildDestroy repeats the test for a form destroyed without being closed.
    OnClose = [this](TCloseAction& action) {
        action = caFree;
        if (MDICOptCal == this)
            MDICOptCal = nullptr;
    };
    SetFormStyle(fsMDIChild);
}

void TMDICOptCal::MDIChildCreate()
{
    QFont font = this->font();
    // A screen 1920 wide gives 19 points. Below 100 the integer division would give 0, which Qt
    // does not accept as a point size, so the font is left alone.
    if (Screen && Screen->Width() >= 100)
        font.setPointSize(Screen->Width() / 100);
    setFont(font);

    const TMemIniFile ini(SettingsFile());
    for (const TInput& input : Inputs)
        (this->*input.edit)->SetText(ShownText(input, ini.ReadString("Data", input.key, input.text)));
    // A zero price, strike or volatility, or no whole number of days, takes the design text again.
    for (const TInput& input : Inputs) {
        // Rate, dividend and premium are left out because 0 is a valid value for them. A saved
        // quote of "0.00" becomes "7600.00" again, which keeps the two calculations at the end
        // from greeting the trader with a refusal.
        const bool required = input.edit == &TMDICOptCal::EditQuote || input.edit == &TMDICOptCal::EditStrike ||
            input.edit == &TMDICOptCal::EditIv;
        const double value = Number(this->*input.edit);
        if ((required && value == 0) || (input.edit == &TMDICOptCal::EditDays && static_cast<int>(value) == 0))
            (this->*input.edit)->SetText(input.text);
    }
    RButtonCall->SetChecked(ini.ReadBool("Data", "RButton Call", true));
    RButtonPut->SetChecked(ini.ReadBool("Data", "RButton Put", false));
    // The current widths serve as defaults, so the constructor's 102 and 88 stay until a width has
    // been saved.
    StringGrid1->SetColWidths(1, ini.ReadInteger("Config", "ColWidth01", StringGrid1->ColWidths(1)));
    StringGrid1->SetColWidths(2, ini.ReadInteger("Config", "ColWidth02", StringGrid1->ColWidths(2)));
    Button1Click(this);
    Button2Click(this);
}

void TMDICOptCal::MDIChildDestroy()
{
    // The existing file is read in first, so keys not written here survive. Nothing reaches the
    // disk before UpdateFile.
    TMemIniFile ini(SettingsFile());
    for (const TInput& input : Inputs)
        ini.WriteString("Data", input.key, (this->*input.edit)->Text());
    ini.WriteBool("Data", "RButton Call", RButtonCall->Checked());
    ini.WriteBool("Data", "RButton Put", RButtonPut->Checked());
    ini.WriteInteger("Config", "ColWidth01", StringGrid1->ColWidths(1));
    ini.WriteInteger("Config", "ColWidth02", StringGrid1->ColWidths(2));
    try {
        ini.UpdateFile();
    } catch (...) {
        // A read-only Config folder loses the inputs, not the window's close.
    }
    if (MDICOptCal == this)
        MDICOptCal = nullptr;
}

// The box comes first and the focus after it, so that the trader lands in the offending field once
// the message is dismissed.
void TMDICOptCal::Refuse(TEdit* edit, const char* text)
{
    MessageBox(Handle(), text, kCaption, MB_OK);
    edit->setFocus();
}

// On false the value has not been assigned and the trader has already been told, so callers just
// return. Exceptions other than EConvertError pass through.
bool TMDICOptCal::ReadInput(TEdit* edit, double& value)
{
    try {
        value = StrictNumber(edit);
        return true;
    } catch (const EConvertError&) {
        // The conversion error, in the trader's words; the calculation stops.
        Refuse(edit, ("「" + edit->Text() + "」不是正確的數值").c_str());
        return false;
    }
}

// Fills the struct in the units typed. Days, price, strike and volatility must not be 0, since
// Black-Scholes takes the logarithm of S/K and divides by sigma times the root of T. On false the
// struct is only partly filled and must not be used.
bool TMDICOptCal::ReadInputs(TInputs& in)
{
    in.Days = Number(EditDays);
    if (in.Days == 0) {
        Refuse(EditDays, "存續期間 不得為 0");
        return false;
    }
    if (!ReadInput(EditQuote, in.S))
        return false;
    if (in.S == 0) {
        Refuse(EditQuote, "標的指數現貨價格 不得為 0");
        return false;
    }
    if (!ReadInput(EditStrike, in.K))
        return false;
    if (in.K == 0) {
        Refuse(EditStrike, "履約價格 不得為 0");
        return false;
    }
    if (!ReadInput(EditIv, in.Sigma))
        return false;
    if (in.Sigma == 0) {
        Refuse(EditIv, "歷史波動率 不得為 0");
        return false;
    }
    // The && stops after a bad rate, so one click shows one message at most.
    return ReadInput(EditRate, in.Rate) && ReadInput(EditCRate, in.Dividend);
}

void TMDICOptCal::Button1Click(TComponent*)
{
    TInputs in;
    if (!ReadInputs(in))
        return;
    // The factor is 1/365, turning calendar days into years: 15 days become about 0.0411.
    const double T = in.Days * 0.002739726027397260274;
    const double r = in.Rate * 0.01;
    const double q = in.Dividend * 0.01;
    const double sigma = in.Sigma * 0.01;
    const double S = in.S;
    const double K = in.K;
    for (int column = 1; column <= 2; ++column) {
        // Gamma and Vega take no flag, being equal for a call and a put on the same terms, so both
        // columns show the same figure in those rows.
        const unsigned char flag = static_cast<unsigned char>(column);
        StringGrid1->SetCells(column, 1, Format("%.2f", BlackScholesPrice(flag, S, K, T, r, q, sigma)));
        StringGrid1->SetCells(column, 2, Format("%.6f", BlackScholesDelta(flag, S, K, T, r, q, sigma)));
        StringGrid1->SetCells(column, 3, Format("%.6f", BlackScholesGamma(S, K, T, r, q, sigma)));
        StringGrid1->SetCells(column, 4, Format("%.3f", BlackScholesTheta(flag, S, K, T, r, q, sigma)));
        StringGrid1->SetCells(column, 5, Format("%.3f", BlackScholesVega(S, K, T, r, q, sigma)));
        StringGrid1->SetCells(column, 6, Format("%.2f", BlackScholesRho(flag, S, K, T, r, q, sigma)));
    }
}

// Searches for the volatility at which the model price meets the typed premium. Multiplying spot,
// strike and premium by the same factor leaves that volatility unchanged, because the price scales
// in proportion to spot and strike.
void TMDICOptCal::Button2Click(TComponent*)
{
    TInputs in;
    double premium = 0;
    if (!ReadInputs(in) || !ReadInput(EditPrem, premium))
        return;
    // A zero premium blanks the result without a message. This is the usual path on first opening,
    // when the premium still has its design text "0.00".
    if (premium == 0) {
        EditIIV->SetText("");
        return;
    }
    const double T = in.Days * 0.002739726027397260274;
    const double r = in.Rate * 0.01;
    const double q = in.Dividend * 0.01;
    const unsigned char flag = RButtonCall->Checked() ? 1 : 2;
    // Scaled by 1000 so that the search's tolerance of 0.1 is 0.0001 in the units typed.
    const double iv = ImpliedVolatility(flag, in.S * 1000, in.K * 1000, T, r, q, premium * 1000);
    // A result of 0 counts as no volatility found and shows "NA"; otherwise 0.2534 shows as
    // "25.34".
    EditIIV->SetText(iv != 0 ? Format("%.2f", iv * 100) : "NA");
}
