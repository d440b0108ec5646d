// The margin trial: the "試算" button asks the broker's margin gateway what the order composed on
// the futures or options tab would tie up, and the panel shows the margin or the premium.
#include "modules/tradepad/accountform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/net/marginquery.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An integer text as the trial reads it: anything that is not a whole integer counts as 0.
long IntegerOf(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? value : 0;
}

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

double NumberOr0(const std::string& text)
{
    return IsNumber(text) ? std::strtod(text.c_str(), nullptr) : 0.0;
}

std::string Text(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// Cuts a code-page 950 text to at most limit bytes without splitting a double-byte character.
std::string CutCp950(const std::string& text, std::size_t limit)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const auto lead = static_cast<unsigned char>(text[end]);
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return text.substr(0, end);
}

TOptionLeg LegOf(records::SymbolRecord* symbol, TComboBox* side)
{
    const TOrdSym sym(symbol);
    TOptionLeg leg;
    leg.bs = side->ItemIndex() != 0 ? "S" : "B";
    leg.poc = sym.GetSide() == 1 ? "C" : "P";
    leg.eprc = Text(sym.GetStrikeText());
    leg.setm = Text(sym.GetContractMonthText());
    return leg;
}

} // namespace

void TTAccountForm::SBtnMarginClick(TComponent*)
{
    if (CheckMarginInput())
        SendMarginQuery();
}

bool TTAccountForm::CheckMarginInput()
{
    const auto say = [this](const char* text) {
        ::MessageBox(Handle(), text, "保證金試算", MB_OK);
        return false;
    };
    const int tab = ActivePageNumber();
    if (tab == 2) {
        // The quantity of the futures layout on screen, not always the second one's.
        TEdit* quantity = FutQtyEdit ? FutQtyEdit : Edit101B;
        return IntegerOf(quantity->Text()) > 0 ? true : say("請輸入正確的委託數量。");
    }
    if (tab != 3)
        return false;
    if (RadioButtonSimple->Checked()) {
        if (IntegerOf(Edit201->Text()) <= 0)
            return say("請輸入正確的委託數量。");
        const std::string price = Edit202->Text();
        if (price.empty())
            return say("請輸入正確的委託價格。");
        return IsNumber(price) || price == "市價" || price == "範圍市價";
    }
    if (RadioButtonComplex->Checked())
        return IntegerOf(Edit501->Text()) > 0 ? true : say("請輸入正確的委託數量。");
    return false;
}

void TTAccountForm::SendMarginQuery()
{
    if (!MarginQuery)
        return;
    const int tab = ActivePageNumber();
    if (tab == 2) {
        TEdit* quantity = FutQtyEdit ? FutQtyEdit : Edit101B;
        if (IntegerOf(quantity->Text()) < 1)
            return;
        // Layout A keeps its resolved contract in its contract combo's Tag; layout B lists them.
        records::SymbolRecord* contract = nullptr;
        if (FutLayoutB()) {
            if (ComboBox103->ItemIndex() < 0)
                return;
            contract = static_cast<records::SymbolRecord*>(ComboBox103->SelectedObject());
        } else {
            contract = reinterpret_cast<records::SymbolRecord*>(ComboBox102->Tag());
        }
        if (!contract)
            return;
        MarginQuery->QueryFutures(Text(TOrdSym(contract).GetCommodityCode()), quantity->Text());
        return;
    }
    if (tab != 3)
        return;
    if (RadioButtonSimple->Checked()) {
        if (IntegerOf(Edit201->Text()) < 1 || Edit202->Text().empty())
            return;
        std::string price = Edit202->Text();
        if (!IsNumber(price)) {
            if (price != "市價" && price != "範圍市價")
                return;
            price = "0";
        }
        std::string code;
        if (!ComposeOptionSymbol(ComboBox200, ComboBox212, false, code, OptionSideIndex, ComboBox213))
            return;
        auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox212->Tag());
        if (!symbol)
            return;
        static const char* const Sides[4][2] = {{"B", "C"}, {"B", "P"}, {"S", "C"}, {"S", "P"}};
        const TOrdSym sym(symbol);
        TOptionLeg leg;
        if (OptionSideIndex >= 0 && OptionSideIndex < 4) {
            leg.bs = Sides[OptionSideIndex][0];
            leg.poc = Sides[OptionSideIndex][1];
        }
        leg.eprc = Text(sym.GetStrikeText());
        leg.setm = Text(sym.GetContractMonthText());
        MarginQuery->QueryOption(Text(sym.GetCommodityCode()), Edit201->Text(), price, leg);
        return;
    }
    if (!RadioButtonComplex->Checked() || IntegerOf(Edit501->Text()) < 1)
        return;
    const auto* row = static_cast<const TCodeRow*>(ComboBox501->SelectedObject());
    if (!row)
        row = static_cast<const TCodeRow*>(ComboBox504->SelectedObject());
    if (!row)
        return;
    std::string code;
    if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, true, code, ComboBox514, ComboBox513))
        return;
    auto* first = reinterpret_cast<records::SymbolRecord*>(ComboBox512->Tag());
    if (!first)
        return;
    TComboBox* month = ComboBox512;
    TComboBox* strike = nullptr;
    TComboBox* callPut = nullptr;
    std::int16_t type = 0;
    switch (row->Code[0]) {
    case '1':
        type = 1, strike = ComboBox523, callPut = ComboBox514;
        break;
    case '2':
        type = 2, month = ComboBox522, strike = ComboBox513, callPut = ComboBox514;
        break;
    case '3':
        type = 3, strike = ComboBox513, callPut = ComboBox524;
        break;
    case '4':
        type = 4, strike = ComboBox523, callPut = ComboBox524;
        break;
    case '5':
        type = 5, strike = ComboBox513, callPut = ComboBox524;
        break;
    default:
        return;
    }
    if (row->Code[1] != '\0')
        return;
    if (!ComposeOptionLegSymbol(ComboBox500, month, true, code, callPut, strike))
        return;
    auto* second = reinterpret_cast<records::SymbolRecord*>(month->Tag());
    if (!second)
        return;
    MarginQuery->QueryOptionCombo(type, Text(TOrdSym(first).GetCommodityCode()), Edit501->Text(), Edit502->Text(),
                                  LegOf(first, ComboBox511), LegOf(second, ComboBox521));
}

void TTAccountForm::ShowMarginResult(TMarginQuery* query, bool ok)
{
    if (!ok || !query) {
        LabelMarginType->SetCaption("保證金");
        LabelMargin->SetCaption("--");
        return;
    }
    const double margin = NumberOr0(query->Cogtamt());
    const double premium = NumberOr0(query->OptPremium());
    const bool premiumOnly = margin == 0 && premium != 0;
    const double amount = margin != 0 ? margin : premium;
    LabelMarginType->SetCaption(premiumOnly ? "權利金" : "保證金");
    if (amount == 0) {
        LabelMargin->SetCaption("0");
        return;
    }
    EnsureBookKeep();
    // The order data library writes into a 64-byte buffer: the number and its currency must fit.
    char buffer[64] = {};
    std::string number;
    if (bookkeep::FormatdbValue) {
        if (const char* text = bookkeep::FormatdbValue(amount, buffer, nullptr))
            number = text;
    }
    if (number.empty()) {
        std::snprintf(buffer, sizeof buffer, "%.15g", amount);
        number = buffer;
    }
    const std::string currency = plat::Utf8ToCp950(query->Curr());
    const std::size_t room = number.size() + 1 < sizeof buffer - 1 ? sizeof buffer - 1 - number.size() - 1 : 0;
    const std::string suffix = " " + plat::Cp950ToUtf8(CutCp950(currency, room));
    std::string shown = number + suffix;
    if (bookkeep::FormatdbValue) {
        char again[64] = {};
        const std::string cpSuffix = plat::Utf8ToCp950(suffix);
        if (const char* text = bookkeep::FormatdbValue(amount, again, cpSuffix.c_str()))
            shown = plat::Cp950ToUtf8(text);
    }
    LabelMargin->SetCaption(shown);
}
