/*
 * Builds the text of two labels under the stock entry, the risk line and the quote line, from the
 * symbol record held in the entry's Tag. RefreshStockHint picks by HintType, calling back into the
 * window's own line functions or showing the risk notes here. Risk text is gathered, padded and
 * cut in code page 950, where bytes match the width limits, and becomes UTF-8 only on its way to
 * the label. RiskHints does the lookup that both risk-control lines share. TStockEntryChange drops
 * the Tag once clearing reports an empty entry.
 */
#include "modules/tradepad/shared/stockhints.h"

#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <string>
#include <utility>

namespace orderpanels {

namespace {

// The risk notes' line holds at most this many bytes of code page 950.
constexpr std::size_t kNotesBytes = 259;

struct TNotes {
    std::string text; // code page 950
    bool padded = false;
    bool full = false;
};

// Callback for ListRiskManageHint, called with one note at a time. In padded form "ABC" becomes
// five blanks, ABC and two blanks, 10 bytes, so 25 such notes take 250 bytes and the 26th is cut
// to the 9 left, which sets full.
void AppendNote(const void*, const char* note, void* data)
{
    auto* notes = static_cast<TNotes*>(data);
    if (!note || !notes || notes->full)
        return;
    const std::string text = note;
    if (!notes->padded) {
        notes->text += text + " ";
        return;
    }
    // "%8s  ": the note right-aligned in eight places, then two blanks; the line holds what fits.
    const std::string piece = std::string(text.size() < 8 ? 8 - text.size() : 0, ' ') + text + "  ";
    // The text never grows past kNotesBytes, because each piece is cut to what is left, so this
    // unsigned subtraction can't wrap.
    const std::string fitted = plat::Cp950CutToWidth(piece, kNotesBytes - notes->text.size());
    notes->text += fitted;
    notes->full = fitted.size() != piece.size();
}

// Fills each "%s" of a wording with the next value, all code page 950; a width pads the value
// with blanks to that many bytes ("%-8s" on the right, "%8s" on the left). The wording may come
// from a file, so it is never handed to a printf: a place without a value stays empty, values
// without a place are dropped, "%%" is a percent sign and any other conversion stands as written.
std::string FillSlots(const std::string& wording, std::initializer_list<std::string> values)
{
    // No second byte of a code page 950 character is as low as "%", "-" or a digit, so the scan
    // can go byte by byte. "%-8s" with "12" gives 12 and six blanks.
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < wording.size(); ++i) {
        if (wording[i] != '%' || i + 1 >= wording.size()) {
            out += wording[i];
            continue;
        }
        if (wording[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const bool left = wording[j] == '-';
        if (left)
            ++j;
        std::size_t width = 0;
        // Reading stops once the width has reached 256, which keeps it below 2560; a digit left
        // over then fails the test for "s" and the place is copied as text.
        while (j < wording.size() && wording[j] >= '0' && wording[j] <= '9' && width < 256)
            width = width * 10 + static_cast<std::size_t>(wording[j++] - '0');
        if (j >= wording.size() || wording[j] != 's') {
            // Only the percent sign is copied and no value is used up; the loop goes on with the
            // next character, so "%5d" comes out whole.
            out += wording[i];
            continue;
        }
        std::string value = next != values.end() ? *next++ : std::string();
        if (value.size() < width)
            value =
                left ? value + std::string(width - value.size(), ' ') : std::string(width - value.size(), ' ') + value;
        out += value;
        i = j;
    }
    return out;
}

// None of these four characters can be part of a double-byte one, so no character is split. "  AB
// " keeps bytes 2 to 3 and returns "AB".
std::string TrimmedHint(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool BlankHint(const std::string& text)
{
    return TrimmedHint(text).empty();
}

} // namespace

TStockHintStyle AlertFormStockHintStyle()
{
    // Each switch is set here to the opposite of its default in TStockHintStyle; a new switch
    // needs its own line here or this form takes the order form's rule.
    TStockHintStyle style;
    style.TagFromSelectedItem = true;
    style.OddLotsTakeNoNotes = false;
    style.PaddedNotes = true;
    style.FlagNotes = false;
    style.KeepsLineWithoutNotes = true;
    style.RaisesNotes = false;
    style.OffLineKeepsQuoteLine = true;
    style.ListedQuoteKeyFirst = false;
    style.OddLotQuotesRoundLot = false;
    style.QuoteShowsNetChange = false;
    style.BoundsQuoteLine = true;
    style.DayTradeTakesCashHints = false;
    style.CreditCountsThirdShortHint = true;
    style.DetailTrimsHints = true;
    style.DetailCashEndsWithGap = true;
    style.DetailKeepsBlankFirstHint = true;
    style.DetailOtherMethodsEmptyLine = true;
    return style;
}

TStockHintLines::TStockHintLines(TStockHintLinks links, TStockHintStyle style) : links_(std::move(links)), style_(style)
{
}

void TStockHintLines::RefreshStockHint(bool prompt)
{
    TComboBox* symbol = links_.Symbol;
    // The tag is brought up to date before HintType is looked at, so it is set even when no hint
    // is configured. With nothing selected the earlier tag stays.
    if (style_.TagFromSelectedItem && symbol->ItemCount() > 0 && symbol->ItemIndex() >= 0)
        symbol->SetTag(reinterpret_cast<std::intptr_t>(symbol->SelectedObject()));
    const std::int32_t hintType = links_.HintType();
    if (hintType < 0)
        return;
    // Odd-share sessions have no risk notes to show or ask about.
    if (hintType == 4 && style_.OddLotsTakeNoNotes) {
        const std::string session = SelectedListCode(links_.Session, false);
        if (session == "D" || session == "L")
            return;
    }
    if (symbol->Tag() == 0)
        return;
    switch (hintType) {
    case 1:
        links_.ShowRiskLine(false);
        break;
    case 2:
        links_.ShowQuoteLine();
        break;
    case 3:
        if (links_.ChildStatus() == 4)
            links_.ShowRiskLine(true);
        links_.ShowQuoteLine();
        break;
    case 4:
        ShowStockRiskNotes();
        if (prompt && (!links_.PromptAllowed || links_.PromptAllowed()) && links_.AskRiskAlarms)
            links_.AskRiskAlarms();
        break;
    default:
        break;
    }
}

bool TStockHintLines::ShowStockRiskNotes()
{
    TLabel* label = links_.RiskLabel;
    if (!label)
        return false;
    auto* record = reinterpret_cast<records::SymbolRecord*>(links_.Symbol->Tag());
    std::string line; // UTF-8
    if (record) {
        TOrdSym symbol(record);
        const records::TSymbolKey key = symbol.GetKey();
        const std::string method = SelectedListCode(links_.TradeType, false);
        // The first character of the method code becomes a number: "3" gives 3, while "7", other
        // codes and an empty one give 0, the same as the cash method.
        const BYTE kind = !method.empty() && method[0] >= '0' && method[0] <= '4' ? method[0] - '0' : 0;
        TNotes notes;
        notes.padded = style_.PaddedNotes;
        // The notes live on this stack frame, so the listing must make its calls to AppendNote
        // before it returns. A binding that isn't there counts as a failed listing.
        const bool listed =
            brokerlink::ListRiskManageHint && brokerlink::ListRiskManageHint(&AppendNote, &key, kind, &notes) == 0;
        if (!listed && style_.KeepsLineWithoutNotes)
            return true;
        if (listed)
            line = plat::Cp950ToUtf8(notes.text);
        if (style_.FlagNotes && (symbol.IsDisposition() || symbol.IsAbnormal() || symbol.IsAbnormalRecommendation())) {
            line += " ";
            if (symbol.IsDisposition())
                line += "※處置有價證券。";
            if (symbol.IsAbnormal())
                line += "※特殊異常股票。";
            if (symbol.IsAbnormalRecommendation())
                line += "※抽檢理財節目之異常推介股票。";
            line += "請注意交易風險!";
        }
    } else if (style_.KeepsLineWithoutNotes) {
        return true;
    }
    label->SetVisible(true);
    if (style_.RaisesNotes)
        label->raise();
    label->SetCaption(line);
    return true;
}

bool TStockHintLines::ClearStockHints(bool force)
{
    if (!links_.Symbol->Text().empty() && !force)
        return false;
    if (links_.RiskLabel)
        links_.RiskLabel->SetCaption(std::string());
    links_.QuoteLine->SetCaption(links_.QuotePlaceholder());
    return true;
}

TStockEntryChange::TStockEntryChange(TStockEntryChangeLinks links) : links_(std::move(links)) { }

// Off line nothing changes, not even the old risk line. On line the risk line goes at each change,
// but the tag only when ClearHints reports the entry empty.
void TStockEntryChange::ComboBox004Change(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    if (links_.WindowStep)
        links_.WindowStep();
    if (links_.RiskLabel)
        links_.RiskLabel->SetCaption(std::string());
    if (links_.ClearHints())
        links_.Symbol->SetTag(0);
}

void TStockHintLines::ShowReferencePriceLine(records::SymbolRecord* symbol)
{
    TLabel* label = links_.QuoteLine;
    const bool online = brokerlink::OnLine && brokerlink::OnLine();
    if (!online && style_.OffLineKeepsQuoteLine)
        return;
    records::TQuoteSymbolRecord* quote = nullptr;
    if (online && symbol && pricelink::FindSymbol) {
        records::TSymbolKey key = TOrdSym(symbol).GetKey();
        // The key is a copy, so widening its sub-exchange leaves the symbol record alone. With
        // ListedQuoteKeyFirst a symbol whose exc isn't 1 is not looked up and gets the
        // placeholder.
        if (!style_.ListedQuoteKeyFirst) {
            key.sexc = 0xFFFF; // any sub-kind
            quote = pricelink::FindSymbol(&key);
        } else if (key.exc == 1) {
            quote = pricelink::FindSymbol(&key);
            // A quote feed that lists its stocks without a sub-exchange keys them under none: the
            // order symbol's sub-exchange then finds nothing, its code under any sub-exchange does.
            if (!quote && key.sexc != 0xFFFF) {
                key.sexc = 0xFFFF;
                quote = pricelink::FindSymbol(&key);
            }
        }
    }
    if (!quote) {
        label->SetCaption(links_.QuotePlaceholder());
        return;
    }
    TSymbol fields(quote);
    std::string prefix;
    // The odd-lot tab quotes the regular symbol's fields when the odd-lot record has one.
    if (style_.OddLotQuotesRoundLot && links_.ActivePage && links_.ActivePage() == 6 && fields.IsDerivedCode()) {
        if (auto* base = fields.GetBaseSymbolRecord()) {
            fields.Attach(base);
            prefix = "(零股)";
        }
    }
    const std::array<std::string, 5> labels = links_.QuoteLabels();
    const auto text = [&fields](int id) { return plat::Cp950ToUtf8(fields.GetText(id).bytes); };
    // Labels and fields go in pairs: bid 6, ask 7, last price 4, time 15 and, by style, net change
    // 18. The order here must match the array that QuoteLabels returns.
    std::string line = prefix + labels[0] + text(6) + labels[1] + text(7) + labels[2] + text(4) + labels[3] +
        plat::Cp950ToUtf8(fields.GetTimeText(15, 0).bytes);
    if (style_.QuoteShowsNetChange)
        line += labels[4] + text(18);
    // The limit counts code page 950 bytes, so the line is converted, cut and converted back; in
    // UTF-8 a Chinese character typically takes three bytes instead of two.
    if (style_.BoundsQuoteLine)
        line = plat::Cp950ToUtf8(plat::Cp950CutToWidth(plat::Utf8ToCp950(line), kNotesBytes));
    label->SetCaption(line);
    label->SetVisible(true);
    label->raise();
}

// Null has two meanings for the line: for want of a symbol, method or stock tab it has been
// emptied here, otherwise it is untouched. Either way the caller just returns.
records::RiskHintRecord* TStockHintLines::RiskHints(char& method)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine() || !links_.RiskLabel)
        return nullptr;
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(links_.Symbol->Tag());
    const int page = links_.ActivePage();
    if (!symbol || links_.TradeType->ItemIndex() < 0 || (page != 0 && page != 6)) {
        PutRiskLine(std::string());
        return nullptr;
    }
    const std::string code = SelectedListCode(links_.TradeType, false);
    method = code.empty() ? 0 : code[0];
    // Without a hint record for the stock the line stays as it is.
    if (!brokerlink::FindRiskControlHint)
        return nullptr;
    records::TSymbolKey key = TOrdSym(symbol).GetKey();
    return brokerlink::FindRiskControlHint(&key);
}

// Needs a risk label; the callers come through RiskHints, which has checked for one. On other tabs
// the caption is still set, but hidden.
void TStockHintLines::PutRiskLine(const std::string& cp950Line)
{
    TLabel* label = links_.RiskLabel;
    label->SetCaption(plat::Cp950ToUtf8(plat::Cp950CutToWidth(cp950Line, kNotesBytes)));
    const int page = links_.ActivePage();
    if (page != 0 && page != 6) {
        label->SetVisible(false);
        return;
    }
    label->SetVisible(true);
    label->raise();
    label->SetTag(1);
}

void TStockHintLines::ShowRiskControlHint()
{
    char method = 0;
    records::RiskHintRecord* record = RiskHints(method);
    if (!record)
        return;
    const TRiskControl hints(record);
    const std::string cash1 = hints.GetCashHint1().bytes, cash2 = hints.GetCashHint2().bytes,
                      cash3 = hints.GetCashHint3().bytes;
    const std::string margin1 = hints.GetMarginHint1().bytes, margin2 = hints.GetMarginHint2().bytes;
    const std::string short1 = hints.GetShortHint1().bytes, short2 = hints.GetShortHint2().bytes,
                      short3 = hints.GetShortHint3().bytes;
    // The wording is brought to the hints' code page first, so FillSlots counts widths and values
    // in the same bytes.
    const auto wording = [this](bool credit) {
        return plat::Utf8ToCp950(links_.RiskWording ? links_.RiskWording(credit) : std::string());
    };
    std::string line;
    if (method == '0' || (method == '7' && style_.DayTradeTakesCashHints)) {
        if (!cash1.empty() || !cash2.empty() || !cash3.empty())
            line = FillSlots(wording(false), {cash1, cash2, cash3});
    } else if (method >= '1' && method <= '4') {
        // The second place takes the first and third short hints joined: with "%s/%s/%s/%s",
        // margin1 A, short1 B, short3 C and the rest empty, the line is A/BC//. The style only
        // decides whether short3 alone is enough.
        if (!margin1.empty() || !margin2.empty() || !short1.empty() || !short2.empty() ||
            (style_.CreditCountsThirdShortHint && !short3.empty()))
            line = FillSlots(wording(true), {margin1, short1 + short3, margin2, short2});
    } else {
        return; // any other method leaves the line as it was
    }
    PutRiskLine(line);
}

void TStockHintLines::ShowRiskControlDetail()
{
    char method = 0;
    records::RiskHintRecord* record = RiskHints(method);
    if (!record)
        return;
    const TRiskControl hints(record);
    const auto hint = [this](const records::CodePageText& text) {
        return style_.DetailTrimsHints ? TrimmedHint(text.bytes) : text.bytes;
    };
    const std::string gap = "  ";
    // A first hint and its gap: when it is given, or (where the style keeps it) when the second is.
    const auto firstOf = [&](const records::CodePageText& first, const records::CodePageText& second) {
        // When the first hint is blank and the second given, a trimming style adds just the two
        // blanks of the gap; the second hint itself is not shown.
        const bool shown = !BlankHint(first.bytes) || (style_.DetailKeepsBlankFirstHint && !BlankHint(second.bytes));
        return shown ? hint(first) + gap : std::string();
    };
    std::string line;
    if (method == '0' || (method == '7' && style_.DayTradeTakesCashHints)) {
        // Each hint given brings its own gap, the second a double one: A, B and C come out as "A
        // B    C", with two more blanks at the end when the style asks for them.
        if (!BlankHint(hints.GetCashHint1().bytes))
            line += hint(hints.GetCashHint1()) + gap;
        if (!BlankHint(hints.GetCashHint2().bytes))
            line += hint(hints.GetCashHint2()) + gap + gap;
        if (!BlankHint(hints.GetCashHint3().bytes))
            line += hint(hints.GetCashHint3()) + (style_.DetailCashEndsWithGap ? gap : std::string());
    } else if (method == '1' || method == '3') {
        // The detailed line leaves the second margin hint out.
        line = firstOf(hints.GetMarginHint1(), hints.GetMarginHint2());
    } else if (method == '2' || method == '4') {
        line = firstOf(hints.GetShortHint1(), hints.GetShortHint2());
    } else if (!style_.DetailOtherMethodsEmptyLine) {
        return;
    }
    if (links_.RiskLabelB && links_.RiskLabel == *links_.RiskLabelB) {
        // On the bottom strip a clerk sees whose hints these are: the record's title first.
        if (links_.ClerkLogin && links_.ClerkLogin())
            line = hint(hints.GetTitle()) + gap + line;
    }
    PutRiskLine(line);
}

} // namespace orderpanels
