// TDerivSheetForm's searches: by underlying, by warrant code and by issuer, their filters, and
// the hand-over of the result list to the linked windows.
#include "modules/derivsheet/derivsheetform.h"

#include "modules/derivsheet/twsoptcontents.h"
#include "modules/tickerwall/shared/warrantsymbol.h"

#include "common/bindings/quoteinterface.h"
#include "common/forms/synclist.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "platform/core/debugoutput.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QTimer>
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "components/message.h"

#include <QtWidgets/QApplication>

#include <QtCore/QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Callback for Finder->ListContents. The untyped list argument must point to a vector of
// TQuoteSymbolRecord pointers, because the cast cannot check it.
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

// Same job for pricelink::SymbolBoard, whose callback receives the record itself untyped as well.
void CollectItem(void* item, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(
        static_cast<records::TQuoteSymbolRecord*>(item));
}

std::string KeyCode(const records::TSymbolKey& key)
{
    return records::FieldString(key.sno);
}

// Changes only the bytes a to z, so the bytes of multi-byte UTF-8 characters pass through
// unaltered.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The number a text starts with (atoi's reading); 0 when it starts with none.
int LeadingNumber(const std::string& text)
{
    return std::atoi(text.c_str());
}

// A strike text as a number; false when it is not one.
bool ParseNumber(const std::string& text, double& value)
{
    const QString q = QString::fromStdString(text).trimmed();
    bool ok = false;
    value = q.toDouble(&ok);
    return ok;
}

// NaN fails every ordered comparison, so a missing value would drop out of every band; as 0 it
// lands in the lowest one.
double OrZero(double v)
{
    return std::isnan(v) ? 0 : v;
}

} // namespace

// Judges a warrant by the letters found anywhere in its code. Type 1 is the remainder: "070123"
// passes as type 1, while "03001P" passes as type 2 and is refused as type 1. An index outside 0
// to 6, such as -1 for no selection, accepts nothing.
bool TDerivSheetForm::TypeAccepts(int typeIndex, const std::string& code)
{
    auto holds = [&](const char* letters) { return code.find_first_of(letters) != std::string::npos; };
    switch (typeIndex) {
    case 0:
        return true;
    case 1:
        return !holds("PpQqCcBbXxYy");
    case 2:
        return holds("PpQq");
    case 3:
        return holds("Cc");
    case 4:
        return holds("Bb");
    case 5:
        return holds("Xx");
    case 6:
        return holds("Yy");
    default:
        return false;
    }
}

// Bands 1 to 3 are cumulative: 25 days passes all three, 100 days only band 3. A NaN count follows
// missingPasses, except in band 4, where the answer is reversed. So with missingPasses true, bands
// 1 to 3 keep such a record and band 4 drops it.
bool TDerivSheetForm::DaysAccept(int band, double days, bool missingPasses)
{
    if (band <= 0)
        return true;
    if (std::isnan(days))
        return band == 4 ? !missingPasses : missingPasses;
    switch (band) {
    case 1:
        return days <= 30;
    case 2:
        return days <= 90;
    case 3:
        return days <= 180;
    case 4:
        return days > 180;
    default:
        return true;
    }
}

// The bands are half-open so that no ratio falls into two of them: 0.1 belongs to band 3, not band
// 2. NaN counts as 0 and therefore sits in band 1. An index outside 1 to 6 means no ratio filter.
bool TDerivSheetForm::RatioAccepts(int band, double ratio)
{
    ratio = OrZero(ratio);
    switch (band) {
    case 1:
        return ratio < 0.01;
    case 2:
        return ratio >= 0.01 && ratio < 0.1;
    case 3:
        return ratio >= 0.1 && ratio < 0.2;
    case 4:
        return ratio >= 0.2 && ratio < 0.5;
    case 5:
        return ratio >= 0.5 && ratio < 1;
    case 6:
        return ratio >= 1;
    default:
        return true;
    }
}

// The two bounds may come in either order, so 100 and 50 select the same strikes as 50 and 100.
// Equal bounds ask for exactly that strike, unless both boxes are empty; then both bounds are 0
// and every strike passes.
bool TDerivSheetForm::StrikeAccepts(double strike) const
{
    strike = OrZero(strike);
    if (StrikeMin != StrikeMax)
        return strike >= std::min(StrikeMin, StrikeMax) && strike <= std::max(StrikeMin, StrikeMax);
    if (strike == StrikeMin)
        return true;
    return Edit3->Text().empty() && Edit4->Text().empty();
}

// Runs the box's OnChange directly after setting the text. Edit1Change and Edit2Change each clear
// the other box through here; both return at once on empty text, which keeps them from calling
// each other endlessly.
void TDerivSheetForm::SetEditText(TEdit* edit, const std::string& text)
{
    edit->SetText(text);
    if (edit->OnChange)
        edit->OnChange(edit);
}

// Applies the days, ratio and strike filters to records that already passed the type filter,
// keeping their order. missingDaysPass goes to DaysAccept and decides what happens to a record
// without a day count.
std::vector<records::TQuoteSymbolRecord*>
TDerivSheetForm::FilterRest(const std::vector<records::TQuoteSymbolRecord*>& kept, bool missingDaysPass)
{
    std::vector<records::TQuoteSymbolRecord*> out;
    out.reserve(kept.size());
    const int dayBand = ComboBox4->ItemIndex();
    const int ratioBand = ComboBox3->ItemIndex();
    std::unique_ptr<TWarrantSymbol> warrant;
    try {
        warrant = std::make_unique<TWarrantSymbol>();
    } catch (...) {
        return kept; // PriceLink without warrant terms: no band can be read
    }
    // One TWarrantSymbol is moved from record to record, so its values must be read before the
    // next Attach.
    for (records::TQuoteSymbolRecord* record : kept) {
        warrant->Attach(record);
        if (!DaysAccept(dayBand, warrant->GetValue(492), missingDaysPass))
            continue;
        if (!RatioAccepts(ratioBand, warrant->GetValue(353)))
            continue;
        if (!StrikeAccepts(warrant->GetValue(352)))
            continue;
        out.push_back(record);
    }
    return out;
}

namespace {
constexpr const char* kIssuerNotice = "請設定發行券商；\n或輸入標的商品、權證代碼!!";
} // namespace

// Runs the search the boxes call for. Text in either box wins over the issuer list, and LastEdit
// picks the box. With both boxes empty the issuer's symbols are filtered by type, then by
// FilterRest, and published. kRestoreMarker as sender keeps IssuerSymbols, suppresses the notice
// and, because it is not Button1, keeps the change handlers from publishing.
void TDerivSheetForm::Button1Click(TComponent* sender)
{
    const bool boxesEmpty = Edit1->Text().empty() && Edit2->Text().empty();
    if (IssuerIndex == 0 && boxesEmpty) {
        // There is no return here: control goes on to the issuer filter below, which also empties
        // Results once IssuerSymbols has been cleared.
        PublishResults({});
        if (sender != kRestoreMarker) {
            IssuerSymbols.clear();
            // A search the window runs by itself (new, restored, boards arrived) asks once, and
            // never from inside another box's loop: placed while the frame's set-up asks its
            // closing question, a nested box would hold that question and the frame with it.
            // It is asked from the event loop, after whatever made or placed the window is done.
            if (!AutoSearch) {
                MessageBox(Handle(), kIssuerNotice, "提示", MB_OK);
            } else if (!AutoSearchAsked) {
                AutoSearchAsked = true;
                // Passing this as context makes Qt drop the call if the form is deleted first. The
                // message box check is made when the timer fires, since another box may have
                // opened in between.
                QTimer::singleShot(0, this, [this] {
                    if (!destroyed_ && plat::OpenMessageBoxes().empty())
                        MessageBox(Handle(), kIssuerNotice, "提示", MB_OK);
                });
            }
        }
    }
    if (!boxesEmpty) {
        if (LastEdit == 1) {
            Edit1Change(sender);
            // Has to follow the call, because Edit1Change clears PendingRefresh near its start.
            if (sender == kRestoreMarker)
                PendingRefresh = true;
        } else if (LastEdit == 2) {
            Edit2Change(sender);
        }
        return;
    }
    Results.clear();
    std::vector<records::TQuoteSymbolRecord*> kept;
    const int typeIndex = ComboBox1->ItemIndex();
    for (records::TQuoteSymbolRecord* record : IssuerSymbols) {
        // Underlying is only a reader here and is left on the last issuer record, so code that
        // needs the real underlying must attach it again.
        Underlying->Attach(record);
        if (typeIndex >= 0 && TypeAccepts(typeIndex, KeyCode(Underlying->GetKey())))
            kept.push_back(record);
    }
    // An issuer search lets records without a day count through bands 1 to 3; the underlying
    // search passes false and drops them there.
    Results = FilterRest(kept, true);
    PublishResults(Results);
}

// Resolves the code in Edit1 and refilters its warrants on each change, but publishes only when
// the sender is Button1. Clearing Edit2 at the end keeps at most one of the two boxes filled.
void TDerivSheetForm::Edit1Change(TComponent* sender)
{
    // The pending flag is taken and cleared first; only the branches below set it again, so a
    // refresh that succeeds is not repeated.
    const bool waiting = PendingRefresh;
    PendingRefresh = false;
    if (Edit1->Text().empty())
        return;
    LastEdit = 1;
    const bool publish = sender == Button1;
    // Mode -1 lets ResolveUnderlying report an unknown code. Mode 2 keeps it silent while a code
    // is still half typed.
    const int mode = publish ? -1 : 2;
    if (ResolveUnderlying(UnderlyingCode(), mode) == 1) {
        records::TQuoteSymbolRecord* found = Matches.front().second;
        FilterUnderlyingWarrants(found);
        Underlying->Attach(found);
        if (publish)
            PublishResults(Results);
        LastUnderlyingText = Edit1->Text();
        // A search run before the underlying's warrants came (a restart shows the view before
        // the quote link brings the boards) runs again when they come, or its result is lost.
        if ((waiting || publish) && UnderlyingSymbols.empty())
            PendingRefresh = true;
    } else if (waiting) {
        // The code could not be resolved yet, so the waiting refresh stays pending for the next
        // attempt.
        PendingRefresh = true;
    }
    SetEditText(Edit2, "");
}

// Acts only on a unique match, and hands it over only when the sender is Button1. Edit1 is cleared
// even when nothing matched, since the code search replaces the underlying search.
void TDerivSheetForm::Edit2Change(TComponent* sender)
{
    if (Edit2->Text().empty())
        return;
    LastEdit = 2;
    const bool publish = sender == Button1;
    if (ResolveWarrantCode(Edit2->Text()) == 1)
        PublishSingle(Matches.front().second, publish);
    SetEditText(Edit1, "");
}

// Keeps StrikeMin in step with its box. Text that is not a number is replaced by "0" in the box
// too, so the user sees the bound in force.
void TDerivSheetForm::Edit3Change(TComponent*)
{
    if (Edit3->Text().empty()) {
        StrikeMin = 0;
        return;
    }
    double value = 0;
    // Qt reads the text "nan" as a valid number, hence the extra test: a NaN bound differs from
    // everything, itself included, and would upset the range check in StrikeAccepts.
    if (!ParseNumber(Edit3->Text(), value) || std::isnan(value)) {
        StrikeMin = 0;
        Edit3->SetText("0");
    } else {
        StrikeMin = value;
    }
}

// Like Edit3Change, except that unreadable text becomes 500 here, while an empty box still means
// 0.
void TDerivSheetForm::Edit4Change(TComponent*)
{
    if (Edit4->Text().empty()) {
        StrikeMax = 0;
        return;
    }
    double value = 0;
    if (!ParseNumber(Edit4->Text(), value) || std::isnan(value)) {
        StrikeMax = 500;
        Edit4->SetText("500");
    } else {
        StrikeMax = value;
    }
}

// Takes the text up to the first blank, so "2330 NAME" gives "2330". Without a blank, find returns
// npos and substr keeps the whole text.
std::string TDerivSheetForm::UnderlyingCode() const
{
    const std::string text = Edit1->Text();
    return text.substr(0, text.find(' '));
}

// Rewrites Edit1 as code, blank, name, the form UnderlyingCode can split again. The name is
// converted from code page 950 because the edit boxes hold UTF-8.
void TDerivSheetForm::ShowUnderlyingText()
{
    if (!Underlying || !Underlying->Record())
        return;
    const std::string name = plat::Cp950ToUtf8(Underlying->GetText(0).bytes);
    SetEditText(Edit1, KeyCode(Underlying->GetKey()) + " " + name);
    Edit1->SelectAll();
}

void TDerivSheetForm::FindUnderlyingBoard(const std::string& code)
{
    // The colons on both sides force a whole-code match: "233" does not find a target holding
    // ":2330:".
    const std::string pattern = ":" + code + ":";
    TBoardContents contents;
    records::TBoardContents* board = nullptr;
    for (TDefineItem* entry : Underlyings) {
        contents.Attach(entry->Record);
        const std::string target = contents.Index().GetTarget().bytes;
        if (target.find(pattern) != std::string::npos) {
            board = entry->Record;
            break;
        }
    }
    // Cleared even when no board was found, so the warrants of the previous underlying cannot
    // remain in the list.
    UnderlyingSymbols.clear();
    if (board)
        Finder->ListContents(CollectSymbol, board, &UnderlyingSymbols);
}

// The record must already be attached to symbol. Labels count from zero, so the first one reads
// "00) " and its code. The name is appended outside the fixed buffer, so its length does not
// matter.
int TDerivSheetForm::AddMatch(records::TQuoteSymbolRecord* record, TSymbol& symbol)
{
    char line[96];
    const std::string name = plat::Cp950ToUtf8(symbol.GetText(0).bytes);
    std::snprintf(line, sizeof line, "%02d) %s ", static_cast<int>(Matches.size()), KeyCode(symbol.GetKey()).c_str());
    Matches.emplace_back(line + name, record);
    return static_cast<int>(Matches.size());
}

// Looks up one exact code and returns 0 or 1, with the hit in Matches. UnderlyingSymbols is
// refilled first, whether or not the code then resolves.
int TDerivSheetForm::ResolveUnderlying(const std::string& code, int mode)
{
    Matches.clear();
    FindUnderlyingBoard(code);
    records::TSymbolKey key{1, 0xFFFF, {}};
    // At most 19 bytes are copied into the zero-filled sno; the rest of a longer code is ignored.
    std::memcpy(key.sno, code.data(), std::min<std::size_t>(code.size(), 19));
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    Lookup->Attach(record);
    if (!record) {
        // The notice needs mode -1 and more than three characters, so a shorter code fails
        // silently.
        if (mode == -1 && code.size() > 3) {
            char text[96];
            std::snprintf(text, sizeof text, "%s 商品不存在。", code.c_str());
            MessageBox(Handle(), text, "權證專區 - 商品搜尋", MB_OK);
        }
        return 0;
    }
    if (Lookup->GetListingState() != 0)
        return 0;
    const int sub = Lookup->GetKey().sexc;
    // For sexc 0 or 1 the code may have at most six characters; a seven-character one gives no
    // match. Other sexc values have no length limit.
    if ((sub != 0 && sub != 1) || code.size() <= 6)
        AddMatch(record, *Lookup);
    return static_cast<int>(Matches.size());
}

// Gathers every candidate that SymbolBoard reports for the uppercased text and keeps those that
// pass the listing, exchange and length tests. Unlike ResolveWarrantCode it does not compare the
// text with the code, so several matches are normal.
int TDerivSheetForm::ResolveTypedText(TEdit* edit)
{
    Matches.clear();
    const std::string text = Upper(edit->Text());
    std::vector<records::TQuoteSymbolRecord*> candidates;
    if (!pricelink::SymbolBoard || !pricelink::SymbolBoard(CollectItem, text.c_str(), &candidates))
        return 0;
    for (records::TQuoteSymbolRecord* record : candidates) {
        Lookup->Attach(record);
        const records::TSymbolKey& key = Lookup->GetKey();
        if (Lookup->GetListingState() != 0 || (key.exc != 1 && key.exc != 2))
            continue;
        if (key.exc == 2 && (key.sexc == 2 || key.sexc == 3 || key.sexc == 5 || key.sexc == 6))
            continue;
        if (KeyCode(key).size() <= 4)
            continue;
        AddMatch(record, *Lookup);
    }
    return static_cast<int>(Matches.size());
}

// Fills Matches with the records whose code fits the typed text. "03001p" ends in p, becomes
// "03001P", has the leading number 3001 and must equal the code. "070123" must equal it as typed.
// Text with no leading number skips that comparison unless it ends in p, when it is compared with
// the name.
int TDerivSheetForm::ResolveWarrantCode(const std::string& typed)
{
    Matches.clear();
    std::string text = typed;
    std::vector<records::TQuoteSymbolRecord*> candidates;
    if (!pricelink::SymbolBoard || !pricelink::SymbolBoard(CollectItem, Upper(text).c_str(), &candidates))
        return 0;
    for (records::TQuoteSymbolRecord* record : candidates) {
        Lookup->Attach(record);
        const records::TSymbolKey& key = Lookup->GetKey();
        const std::string code = KeyCode(key);
        const int n = LeadingNumber(text);
        if (!text.empty() && (text.back() == 'p' || text.back() == 'P')) {
            text = Upper(text);
            const std::string name = Lookup->GetText(0).bytes;
            if (n < 1 ? text != name : text != code)
                continue;
        } else if (n >= 1 && (text.size() != code.size() || text != code)) {
            continue;
        }
        // Applies to all three kinds of text: whatever was typed must be exactly as long as the
        // code.
        if (text.size() != code.size() || Lookup->GetListingState() != 0 || (key.exc != 1 && key.exc != 2))
            continue;
        if (key.exc == 2 && (key.sexc == 2 || key.sexc == 3 || key.sexc == 5 || key.sexc == 6))
            continue;
        if (code.size() <= 4)
            continue;
        AddMatch(record, *Lookup);
    }
    return static_cast<int>(Matches.size());
}

// Refills Results with the warrants of one underlying. The source is the underlying's own board
// when no issuer is selected, otherwise the issuer's symbols. The return value is the size of that
// source, not the number of warrants kept.
int TDerivSheetForm::FilterUnderlyingWarrants(records::TQuoteSymbolRecord* underlying)
{
    const std::vector<records::TQuoteSymbolRecord*> source =
        ComboBox2->ItemIndex() < 1 ? UnderlyingSymbols : IssuerSymbols;
    Underlying->Attach(underlying);
    Results.clear();
    if (source.empty())
        return 0;
    std::vector<records::TQuoteSymbolRecord*> kept;
    try {
        TWarrantSymbol warrant;
        for (records::TQuoteSymbolRecord* record : source) {
            warrant.Attach(record);
            // The issuer's symbols cover many underlyings, so each warrant must point to this
            // record. Without an issuer the board lookup has already made that choice.
            if (IssuerIndex != 0 && warrant.GetUnderlyingRecord() != underlying)
                continue;
            if (TypeAccepts(TypeIndex, KeyCode(warrant.GetKey())))
                kept.push_back(record);
        }
    } catch (...) {
        return static_cast<int>(source.size()); // no warrant terms: nothing can be kept
    }
    Results = FilterRest(kept, false);
    return static_cast<int>(source.size());
}

// Makes the chosen list entry the current underlying and refilters, without publishing. An index
// out of range is ignored. The entry's name starts with the code, and the part before the blank is
// resolved again, which refills UnderlyingSymbols through FindUnderlyingBoard.
void TDerivSheetForm::PickUnderlying(int index)
{
    if (index < 0 || index >= static_cast<int>(Underlyings.size()))
        return;
    TDefineItem* entry = Underlyings[static_cast<std::size_t>(index)];
    UnderlyingSymbols.clear();
    Finder->ListContents(CollectSymbol, entry->Record, &UnderlyingSymbols);
    const std::string name = plat::Cp950ToUtf8(entry->Define.Name);
    SetEditText(Edit1, name);
    const std::size_t blank = name.find(' ');
    if (blank != std::string::npos && ResolveUnderlying(name.substr(0, blank), -1) == 1) {
        records::TQuoteSymbolRecord* found = Matches.front().second;
        FilterUnderlyingWarrants(found);
        Underlying->Attach(found);
    }
}

// Replaces the shared data and then broadcasts it; Broadcast comes last so that the linked windows
// find the complete set.
void TDerivSheetForm::PublishResults(const std::vector<records::TQuoteSymbolRecord*>& list)
{
    if (!SyncCtrl)
        return;
    if (plat::DebugOutputEnabled()) {
        // The codes only, in the order the linked windows get them.
        std::string trace = "[TDerivSheetForm] published " + std::to_string(list.size()) + ":";
        TSymbol shown;
        for (records::TQuoteSymbolRecord* record : list) {
            shown.Attach(record);
            trace += " " + KeyCode(shown.GetKey());
        }
        OutputDebugString(trace.c_str());
    }
    SyncCtrl->ClearData();
    if (list.empty()) {
        // An empty result is sent as a single zero byte instead of being left out, and no symbol
        // key goes with it.
        const char zero = 0;
        SyncCtrl->AddData(kResultListItem, 1, &zero);
    } else {
        // The item is the raw array of record pointers, so three records take 24 bytes in a 64-bit
        // build. The pointers mean something only inside this process.
        SyncCtrl->AddData(kResultListItem, static_cast<std::int32_t>(list.size() * sizeof(void*)), list.data());
        TSymbol first;
        first.Attach(list.front());
        const records::TSymbolKey key = first.GetKey();
        SyncCtrl->AddData(0, static_cast<std::int32_t>(sizeof key), &key);
    }
    SyncCtrl->Broadcast();
}

void TDerivSheetForm::PublishSingle(records::TQuoteSymbolRecord* record, bool publish)
{
    if (publish)
        PublishResults({record});
}

void TDerivSheetForm::MDIChildShortCut(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    // Set for every key, while handled is set only for Enter.
    key->Result = 1;
    if (key->CharCode != 13)
        return;
    QWidget* focus = QApplication::focusWidget();
    // The length is counted on the QString so that a Chinese character counts once, not once for
    // each UTF-8 byte.
    if (focus == Edit1 && QString::fromStdString(Edit1->Text()).size() >= 4) {
        Button1Click(Button1);
        ShowUnderlyingText();
        // Set last, because the search just run clears the flag on its way through Edit1Change.
        PendingRefresh = true;
    } else if (focus == Edit2 && ResolveTypedText(Edit2) == 1) {
        // Combo boxes and index fields are reset together, since the filters read both:
        // FilterUnderlyingWarrants picks its source by ComboBox2 but tests IssuerIndex.
        ComboBox1->SetItemIndex(0);
        ComboBox2->SetItemIndex(0);
        TypeIndex = 0;
        IssuerIndex = 0;
        SetEditText(Edit1, "");
    }
    if (handled)
        *handled = true;
}

// In overlay mode 1, Enter drops the type and issuer filters before searching, so the typed
// underlying is matched against its whole board.
void TDerivSheetForm::Edit1KeyDown(TComponent*, WORD& key, TShiftState)
{
    if (key != 13 || OverlayMode != 1)
        return;
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    TypeIndex = 0;
    IssuerIndex = 0;
    Button1Click(Button1);
}
