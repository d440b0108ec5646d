/*
 * Shows one option, or a strategy of two option legs, as a table of figures, lines of text and a
 * large premium beside each leg. A leg arrives by a notice from the host, a linked strategy or the
 * saved state, and all three end in SetLeg, which attaches the record, registers it for quotes and
 * has the figures recalculated. SetLeg takes a trade premium just where none is set, so callers
 * clear the old legs first and set sides and premiums before calling it. MDIChildResize lays out
 * the labels and the premium areas, and paintEvent draws into those areas.
 */
#include "modules/strikeguide/mdicoptexplain.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/options/option.h"
#include "common/options/optionpricing.h"
#include "common/options/optstrategy.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr TColor kTitleColour = 53970; // yellow titles
constexpr TColor kTextColour = 12763842; // light grey text lines
// Red marks a rise and the bought side, green a fall and the sold side; white is for no change and
// for a premium that isn't live.
constexpr TColor kRise = 255;
constexpr TColor kFall = 65280;
constexpr TColor kSame = 16777215;
constexpr const char* kFontName = "新細明體";
constexpr int kGridRows = 7;

// Rows are addressed by number when values are written and saved, so the order must stay. The
// margin comes last because its row is dropped when it isn't to be shown.
constexpr const char* kRowTitles[kGridRows] = {"低履約價",     "高履約價",     "低損益平衡點", "高損益平衡點",
                                               "最大可能獲利", "最大可能損失", "所需保證金"};
// In the order of labels_. Captions are saved under their index, so a change of order would put
// saved texts on the wrong lines.
constexpr const char* kDefaultLabels[TMDICOptExplain::kLabelCount] = {
    "策略:", "最大可能獲利:", "", "", "最大可能損失:", "", "", "到期損益平衡點:", "", ""};

// A TColor holds red in its lowest byte, then green, then blue: 53970 is 210 * 256 + 210, so red
// 210, green 210 and blue 0, the yellow of the titles.
QColor ColourOf(TColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

void Paint(TLabel* label, TColor colour, bool bold = false)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ColourOf(colour));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// Changes family and size but leaves the bold that Paint sets. The floor of 6 keeps the size
// positive, as QFont needs, when the window is tiny.
void SetPixelHeight(TLabel* label, int pixels)
{
    QFont f = label->font();
    f.setFamily(kFontName);
    f.setPixelSize(std::max(6, pixels));
    label->setFont(f);
}

// Reads the whole stream from its start, wherever its position was, and cuts the text to what was
// really read. A null or empty stream gives an empty string.
std::string ReadAll(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), static_cast<int>(text.size()))));
    return text;
}

// Turns "no number" into 0, which this form uses for "no premium": SetLeg then fetches one and
// PremiumTexts shows dashes.
double ValueOrZero(double v)
{
    return IsNoNumber(v) ? 0 : v;
}

} // namespace

// Finds the month letter after the three-character product code: A to L give 1, a call, and later
// letters 2, a put. For TXO22800A7 the digits from index 3 on are below 'A' and are skipped, and
// the A gives 1. A code without such a letter gives 0. The unsigned cast keeps bytes above 127
// from counting as negative.
std::uint8_t OptionRightFromCode(const std::string& code)
{
    for (std::size_t i = 3; i < code.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c >= 'A')
            return c > 'L' ? 2 : 1;
    }
    return 0;
}

// Builds the labels and the grid and connects the events. The legs, the link and the settings are
// made later by MDIChildCreate, so methods that can run earlier must cope with empty legs.
TMDICOptExplain::TMDICOptExplain(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICOptExplain");
    SetCaption("選擇權 策略文字說明");
    resize(560, 300);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    const auto make = [this](const char* name) {
        auto* label = new TLabel(this, this);
        label->SetName(name);
        label->SetTransparent(true);
        return label;
    };
    LabelSymBS00 = make("LabelSymBS00");
    LabelSymBS01 = make("LabelSymBS01");
    LabelSymbol00 = make("LabelSymbol00");
    LabelSymbol01 = make("LabelSymbol01");
    LabelSymCP00 = make("LabelSymCP00");
    LabelSymCP01 = make("LabelSymCP01");
    LabelStrategy = make("LabelStrategy");
    LabelMaxProfit = make("LabelMaxProfit");
    LabelMaxProfit00 = make("LabelMaxProfit00");
    LabelMaxProfit01 = make("LabelMaxProfit01");
    LabelMaxLose = make("LabelMaxLose");
    LabelMaxLose00 = make("LabelMaxLose00");
    LabelMaxLose01 = make("LabelMaxLose01");
    LabelDue = make("LabelDue");
    LabelDue00 = make("LabelDue00");
    LabelDue01 = make("LabelDue01");
    // The right is shown as the C or P at the end of the symbol's caption instead.
    LabelSymCP00->hide();
    LabelSymCP01->hide();
    labels_ = {LabelStrategy,  LabelMaxProfit, LabelMaxProfit00, LabelMaxProfit01, LabelMaxLose,
               LabelMaxLose00, LabelMaxLose01, LabelDue,         LabelDue00,       LabelDue01};
    for (int i = 0; i < kLabelCount; ++i)
        labels_[static_cast<std::size_t>(i)]->SetCaption(kDefaultLabels[i]);
    StringGrid1 = new TAdvStringGrid(this, this);
    StringGrid1->SetName("StringGrid1");
    StringGrid1->SetColCount(2);
    StringGrid1->SetRowCount(kGridRows);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetFixedCols(0);
    StringGrid1->setShowGrid(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->SetColor(clBlack);
    StringGrid1->setStyleSheet("QTableView { background-color: black; border: none; }");
    StringGrid1->SetFixedGradient(clBlack, clBlack, clBlack, clBlack);
    StringGrid1->OnGetAlignment = [](TAdvStringGrid*, int, int col, TAlignment& h, TVAlignment& v) {
        h = col == 0 ? taLeftJustify : taRightJustify;
        v = vtaCenter;
    };
    // Asked for each cell as it is drawn, so colours and font sizes follow the current text, row
    // height and column width without being stored.
    StringGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                         TCellFont& font) {
        brush.Color = clBlack;
        font.Color = kTextColour;
        const std::string text = Cell(col, row);
        // A value that starts with 1 to 9 gets Arial; words, empty cells and values that start
        // with 0 keep the Chinese font.
        const bool number = !text.empty() && text[0] >= '1' && text[0] <= '9';
        font.Name = col == 1 && number ? "Arial" : kFontName;
        font.Bold = col == 1;
        // As high as the row allows, but no wider than the column: a six-character figure name
        // and a four-character value still fit when the window is narrow (hosted in a board).
        // (A full-width character is as wide as the font is high; the cell keeps a few pixels
        // of margin on each side.)
        const int fit = (StringGrid1->ColWidths(col) - 10) / (col == 0 ? 6 : 4);
        // A first column 170 wide allows (170 - 10) / 6 = 26 pixels and a row 30 high allows 24,
        // so the font gets 24. It never goes below 8.
        font.PixelSize = std::max(8, std::min(StringGrid1->RowHeights(row) * 8 / 10, fit));
    };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnHandleChanged = [this](TComponent*, HWND, HWND newHandle) { MDIChildHandleChanged(newHandle); };
    SetFormStyle(fsMDIChild);
    // The form keeps one handle for its life: quotes can be registered before its window is placed.
    handle_ = Handle();
}

// OnDestroy may have run the clean-up already; destroyed_ keeps it from running twice.
TMDICOptExplain::~TMDICOptExplain()
{
    if (!destroyed_)
        MDIChildDestroy();
}

void TMDICOptExplain::MDIChildCreate()
{
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    // The host's root folder is used when the host offers one that isn't empty, otherwise the
    // application's own.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    root_ = root && *root ? IncludeTrailingPathDelimiter(root) : plat::AppRoot();
    // Both options are made once and kept until the form is destroyed. An empty leg is an option
    // without a record, while a null pointer means that the form isn't created yet or is already
    // gone.
    legs_[0] = std::make_unique<TOption>();
    legs_[1] = std::make_unique<TOption>();
    // 1 is bought and 2 is sold, so the form starts with leg A bought and leg B sold.
    sides_ = {1, 2};
    ShowSides();

    // Without the file, or without a key in it, the margin row is shown, premiums stay as they
    // were when the leg came, and the side can't be changed by a click.
    const TMemIniFile ini(plat::ResolvePath(root_ + "System/StrikeGuide.Ini"));
    showGurantee_ = ini.ReadBool("Config", "ShowGurantee", true);
    showRealTimeQuote_ = ini.ReadBool("Config", "ShowRealTimeQuote", false);
    allowBSChange_ = ini.ReadBool("Config", "AllowBSChange", false);
    StringGrid1->SetRowCount(showGurantee_ ? 7 : 6);
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        SetCell(0, r, kRowTitles[r]);

    Paint(LabelStrategy, kTitleColour);
    Paint(LabelMaxProfit, kTitleColour);
    Paint(LabelMaxLose, kTitleColour);
    Paint(LabelDue, kTitleColour);
    for (TLabel* l : {LabelMaxProfit00, LabelMaxProfit01, LabelMaxLose00, LabelMaxLose01, LabelDue00, LabelDue01})
        Paint(l, kTextColour);
    Paint(LabelSymbol00, kSame, true);
    Paint(LabelSymbol01, kSame, true);
    // The click handler is connected just when the setting allows it, so LabelSymBS00Click doesn't
    // check the setting again.
    if (allowBSChange_)
        LabelSymBS00->OnMouseUp = [this](TComponent* sender, TMouseButton button, TShiftState, int, int) {
            if (button == mbLeft)
                LabelSymBS00Click(sender);
        };
    premiumAreas_ = {QRect(), QRect()};
    ClearTexts();
    MDIChildResize();
}

void TMDICOptExplain::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The link goes first, so that no strategy can arrive while the legs are taken down. The
    // records are unregistered while the legs still hold them; afterwards the null legs make
    // SetLeg and the notices do nothing.
    sync_.reset();
    for (std::size_t i = 0; i < 2; ++i)
        if (legs_[i])
            Unregister(static_cast<records::TQuoteSymbolRecord*>(legs_[i]->Record()));
    legs_[0].reset();
    legs_[1].reset();
}

// Null both for an empty leg and for a form without legs, so callers need a single check.
records::TQuoteSymbolRecord* TMDICOptExplain::LegRecord(int index) const
{
    const auto& leg = legs_[Leg(index)];
    return leg ? static_cast<records::TQuoteSymbolRecord*>(leg->Record()) : nullptr;
}

// The quote functions are pointers that may be unset; without one, or without a handle or a
// record, nothing is registered.
void TMDICOptExplain::Register(records::TQuoteSymbolRecord* record)
{
    if (record && handle_ && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(handle_, record);
}

void TMDICOptExplain::Unregister(records::TQuoteSymbolRecord* record)
{
    if (record && handle_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(handle_, record);
}

// Quotes are registered per window handle, so a new handle needs both legs registered again. A
// zero handle means that there is no window to register for.
void TMDICOptExplain::MDIChildHandleChanged(HWND newHandle)
{
    handle_ = newHandle;
    if (!newHandle)
        return;
    Register(LegRecord(0));
    Register(LegRecord(1));
}

std::string TMDICOptExplain::Cell(int col, int row) const
{
    return StringGrid1->Cells(col, row);
}

// Rows beyond the row count are ignored, so a margin can be written without asking whether its row
// exists.
void TMDICOptExplain::SetCell(int col, int row, const std::string& text)
{
    if (row < StringGrid1->RowCount())
        StringGrid1->SetCells(col, row, text);
}

// Puts a record into a leg. The caller must have set the leg's side, and its premium if it brings
// one, because both are used here. Null or a record that isn't an option leaves the leg as it was,
// though the layout is still refreshed.
void TMDICOptExplain::SetLeg(records::TQuoteSymbolRecord* record, int index)
{
    if (!legs_[0])
        return;
    const std::size_t i = Leg(index);
    TOption probe(record);
    if (record && record->Key.exc == 2 && record->Key.sexc == 3) {
        TRelInfo relation;
        relation.Attach(probe.GetRelationData());
        std::string text = plat::Cp950ToUtf8(relation.GetNameText().bytes);
        const std::string month = plat::Cp950ToUtf8(probe.GetText(fields::SETMON).bytes);
        // An eight-character month keeps all that follows the year, so 202401W2 gives 01W2; a
        // shorter one gives the two digits of the month, so 202401 gives 01.
        if (month.size() == 8)
            text += month.substr(4, 4);
        else if (month.size() > 4)
            text += month.substr(4, 2);
        // Strike and right complete the caption: a call at 22800 ends in "-22800C", a put in
        // "-22800P".
        text += "-" + plat::Cp950ToUtf8(probe.GetStrikeText().bytes) + (probe.GetSide() == 1 ? "C" : "P");

        TOption& leg = *legs_[i];
        // The old record must be unregistered before the leg lets go of it, since the leg is the
        // one place that remembers it.
        Unregister(static_cast<records::TQuoteSymbolRecord*>(leg.Record()));
        leg.Attach(nullptr);
        leg.Attach(record);
        Register(record);
        strikes_[i] = ValueOrZero(leg.GetStrike());
        ratios_[i] = leg.GetContractMultiplier();
        rights_[i] = OptionRightFromCode(std::string(records::FieldView(record->Key.sno)));
        (i == 0 ? LabelSymbol00 : LabelSymbol01)->SetCaption(text);
        // A premium that came with a strategy or with the saved state is kept. That way the
        // figures stay at the price the position was given, even if the option has traded
        // elsewhere since.
        if (premiums_[i] == 0)
            premiums_[i] = TradePremium(static_cast<int>(i));
    }
    ShowSides();
    MDIChildResize();
    update();
    // Leg A carries the position; without it there is nothing to recalculate, whatever leg B
    // holds.
    if (LegRecord(0))
        Recalculate();
}

// The premium depends on the side of the leg, so sides_ must be set before this is called. An
// empty leg or a premium that is no number gives 0.
double TMDICOptExplain::TradePremium(int index)
{
    TOption* leg = legs_[Leg(index)].get();
    if (!leg || !leg->Record())
        return 0;
    return ValueOrZero(leg->GetTradePremium(sides_[Leg(index)] == 2 ? 2 : 1));
}

// Empties both legs and zeroes strikes and premiums, which lets the next SetLeg take a new trade
// premium. Sides, type, break-evens and balances stay, so a caller that brings another position
// must set those itself.
void TMDICOptExplain::ClearLegs()
{
    for (std::size_t i = 0; i < 2; ++i) {
        if (!legs_[i])
            continue;
        Unregister(static_cast<records::TQuoteSymbolRecord*>(legs_[i]->Record()));
        legs_[i]->Attach(nullptr);
        strikes_[i] = 0;
        premiums_[i] = 0;
    }
    LabelSymbol00->SetCaption("");
    LabelSymbol01->SetCaption("");
    LabelSymBS00->SetCaption("");
    LabelSymBS01->SetCaption("");
    // Empty areas keep paintEvent from drawing a premium until the next layout.
    premiumAreas_ = {QRect(), QRect()};
    update();
}

void TMDICOptExplain::ShowSides()
{
    TLabel* sideLabels[2] = {LabelSymBS00, LabelSymBS01};
    TLabel* symbolLabels[2] = {LabelSymbol00, LabelSymbol01};
    for (int i = 0; i < 2; ++i) {
        const bool shown = LegRecord(i) != nullptr;
        sideLabels[i]->setVisible(shown);
        symbolLabels[i]->setVisible(shown);
        const bool buy = sides_[static_cast<std::size_t>(i)] == 1;
        sideLabels[i]->SetCaption(buy ? "買" : "賣");
        Paint(sideLabels[i], buy ? kRise : kFall, true);
    }
    // The hand cursor appears just where a click has an effect: the setting allows it and there is
    // no second leg.
    const bool changeable = allowBSChange_ && !LegRecord(1);
    LabelSymBS00->setCursor(changeable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// To be called after sides_[0] has changed. The premium is taken anew, even over one already set,
// because it belongs to the side; it must be in place before the recalculation.
void TMDICOptExplain::RefreshSingleLeg()
{
    ShowSides();
    type_ = 0;
    if (legs_[0] && legs_[0]->Record())
        premiums_[0] = TradePremium(0);
    update();
    Recalculate();
}

// Switches a single leg between bought and sold; with two legs, or none, the click does nothing.
// The owner is told the new side, and if the message comes back to this form, WndProc finds the
// side unchanged and stops there.
void TMDICOptExplain::LabelSymBS00Click(TComponent*)
{
    if (LegRecord(1) || !LegRecord(0))
        return;
    sides_[0] = sides_[0] == 2 ? 1 : 2;
    RefreshSingleLeg();
    // A container passes the side on to the other forms it hosts.
    if (auto* owner = dynamic_cast<TForm*>(Owner()))
        owner->Perform(WM_OPTIONLEGSIDE, 0, sides_[0]);
}

void TMDICOptExplain::OnQuote(records::TQuoteSymbolRecord* record, int format)
{
    // Quotes matter just when live premiums are shown. They repaint the premium area alone; table
    // and text lines stay at the premium held.
    if (format != 1 || !showRealTimeQuote_ || !record)
        return;
    if (record == LegRecord(0))
        update(premiumAreas_[0]);
    // Not an else: both legs may hold the same record, and then both areas need repainting.
    if (record == LegRecord(1))
        update(premiumAreas_[1]);
}

void TMDICOptExplain::OnSyncData(TSyncItem* item)
{
    // The data must be large enough for the leading kind before that is read; each record's full
    // size is checked again before it is copied.
    if (!item || !item->Data || SyncItemKind(item->Id) != 3 ||
        item->Size < static_cast<std::int32_t>(sizeof(std::int32_t)))
        return;
    std::int32_t kind = 0;
    std::memcpy(&kind, item->Data, sizeof kind);
    if (kind == kStrategyDescriptionKind && item->Size >= static_cast<std::int32_t>(sizeof(TStrategyDescription))) {
        TStrategyDescription description;
        std::memcpy(static_cast<void*>(&description), item->Data, sizeof description);
        ApplyStrategyRecord(description);
        return;
    }
    // A strategy button's bare template re-explains a single leg held here as that strategy's side
    // when the template's leg is of the same right.
    if (kind == 1 && item->Size >= static_cast<std::int32_t>(sizeof(TStrategyTemplate)) && LegRecord(0) &&
        !LegRecord(1)) {
        TStrategyTemplate tmpl;
        std::memcpy(static_cast<void*>(&tmpl), item->Data, sizeof tmpl);
        // The right must match because the template is applied to the option already held: a
        // strategy on a call leaves a put as it is.
        if (tmpl.Type >= 1 && tmpl.Type <= 4 && tmpl.Leg1CallPut == legs_[0]->GetSide()) {
            sides_[0] = tmpl.Leg1Side;
            RefreshSingleLeg();
        }
    }
}

// Takes over a complete strategy from the link. Sides, premiums, break-evens and balances are all
// set before SetLeg, since SetLeg reads some of them and starts the recalculation.
void TMDICOptExplain::ApplyStrategyRecord(const TStrategyDescription& d)
{
    ClearLegs();
    sides_ = {d.Leg1Side, d.Leg2Side};
    // Strikes arrive in thousandths: 22800000 becomes 22800. SetLeg replaces them with the
    // record's own strike; they remain when the strategy brings no option record.
    strikes_ = {d.Leg1Strike * 0.001, d.Leg2Strike * 0.001};
    type_ = static_cast<std::int8_t>(d.Type);
    lowBreakEven_ = d.LowBreakEven;
    highBreakEven_ = d.HighBreakEven;
    balances_ = {d.Leg1Balance, d.Leg2Balance};
    descriptions_ = {d.Leg1Description, d.Leg2Description};
    lossFigure_ = d.LossFigure;
    profitFigure_ = d.ProfitFigure;
    // A premium of 0, or one that is no number, makes SetLeg fetch the trade premium for that leg.
    premiums_ = {ValueOrZero(d.Leg1Premium), ValueOrZero(d.Leg2Premium)};
    SetLeg(static_cast<records::TQuoteSymbolRecord*>(d.Leg1Record), 0);
    if (d.LegCount > 1)
        SetLeg(static_cast<records::TQuoteSymbolRecord*>(d.Leg2Record), 1);
    // Written after both SetLeg calls, so that a recalculation started there can't replace it. A
    // margin above 0 is shown as an amount, such as 25000元, 0 as 無 (none) and a negative one as
    // 未計算 (not calculated).
    if (showGurantee_) {
        if (d.Margin > 0)
            SetCell(1, 6, std::to_string(d.Margin) + "元");
        else if (d.Margin == 0) {
            if (Cell(0, 6) == "所需保證金")
                SetCell(1, 6, "無");
        } else {
            SetCell(1, 6, "未計算");
        }
    }
}

LRESULT TMDICOptExplain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_OPTIONLEGSIDE:
        // A side of 0 and the side already held are ignored. The second check also ends the round
        // trip when a container sends a click's message back to the form it came from.
        if (!LegRecord(1) && lParam != 0 && static_cast<std::uint8_t>(lParam) != sides_[0]) {
            sides_[0] = static_cast<std::uint8_t>(lParam);
            RefreshSingleLeg();
        }
        return 0;
    case WM_QUOTEUPDATE:
        OnQuote(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam), QuoteNoticeFormat(lParam));
        return 0;
    case VNTR_SYNCLINK:
        // The link is gone once the form has been destroyed; messages may still arrive after that.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE: {
        auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
        if (wParam == 1 && record && legs_[0]) {
            TOption probe(record);
            // An option already held as leg A is ignored, so its premium and figures stay as first
            // shown, also when it is part of a two-leg strategy. Another option replaces both legs
            // and keeps the current side of leg A.
            if (probe.IsOptionSymbol() && record != LegRecord(0)) {
                ClearLegs();
                type_ = -1;
                // The figures of the position held before are not this option's.
                lowBreakEven_ = highBreakEven_ = 0;
                lossFigure_ = profitFigure_ = 0;
                balances_ = {0, 0};
                SetLeg(record, 0);
            }
        }
        return 0;
    }
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- drawing and layout ------------------------------------------------------------------------

double TMDICOptExplain::PremiumValue(int index, bool* live)
{
    // Gives the last price when live quotes are on, otherwise the premium the leg was given. The
    // flag tells DrawPremium whether a comparison with the previous price makes sense.
    const std::size_t i = Leg(index);
    *live = showRealTimeQuote_;
    if (!showRealTimeQuote_)
        return premiums_[i];
    // The qualified call takes TSymbol's GetValue even if TOption has one of its own.
    return ValueOrZero(legs_[i]->TSymbol::GetValue(fields::LAST));
}

// Splits a premium into whole part and decimals so that the two can be drawn in different sizes.
// With two decimals 85.5 gives "   85" and "50", while 85 gives "   85" and nothing. The sign is
// dropped, and 0 is shown as dashes.
std::pair<std::string, std::string> TMDICOptExplain::PremiumTexts(int index)
{
    if (!LegRecord(index))
        return {};
    bool live = false;
    const double value = PremiumValue(index, &live);
    if (value == 0)
        return {"--", ""};
    char whole[32];
    std::snprintf(whole, sizeof whole, "%*d", 5, static_cast<int>(std::trunc(std::abs(value))));
    const int decimals = legs_[Leg(index)]->GetDecimalPoint();
    std::string small;
    if (decimals > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value));
        const char* point = std::strchr(text, '.');
        // Decimals that are all zeros are left out: strspn then counts as many zeros as there are
        // characters.
        if (point && std::strspn(point + 1, "0") != std::strlen(point + 1))
            small = point + 1;
    }
    return {whole, small};
}

void TMDICOptExplain::DrawPremium(QPainter& painter, int index)
{
    QRect area = premiumAreas_[Leg(index)];
    if (area.isEmpty())
        return;
    area.setRight(std::min(area.right(), width() - 1));
    // The area is blacked out first, as a quote repaints it over the old digits.
    painter.fillRect(area, Qt::black);
    if (!LegRecord(index))
        return;
    bool live = false;
    const double value = PremiumValue(index, &live);
    QColor colour = ColourOf(kSame);
    if (live) {
        const double prev = legs_[Leg(index)]->TSymbol::GetValue(fields::PREV);
        // Without a previous price the premium stays white, as it does when the two are equal.
        if (!IsNoNumber(prev) && value > prev)
            colour = ColourOf(kRise);
        else if (!IsNoNumber(prev) && value < prev)
            colour = ColourOf(kFall);
    }
    const auto [whole, small] = PremiumTexts(index);
    QFont font(kFontName);
    font.setBold(true);
    font.setPixelSize(std::max(6, area.height()));
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    // The whole part ends at this x and the decimals start there, so the premiums of two legs line
    // up at the decimal point.
    const int x = area.left() + metrics.horizontalAdvance("9999");
    const QString text = QString::fromStdString(whole);
    painter.drawText(x - metrics.horizontalAdvance(text), area.top() + metrics.ascent(), text);
    if (!small.empty()) {
        QFont smallFont = font;
        smallFont.setUnderline(true);
        smallFont.setPixelSize(std::max(5, area.height() * 5 / 6));
        painter.setFont(smallFont);
        painter.drawText(x, area.top() + metrics.ascent(), QString::fromStdString(small));
    }
    ++premiumPaints_;
}

void TMDICOptExplain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawPremium(painter, 0);
    DrawPremium(painter, 1);
    // Nothing to explain yet: the line of the legs says how to bring one.
    if (!LegRecord(0) && LabelSymBS00) {
        // LabelSymBS00 is hidden while there is no leg, but the layout still places it, so its
        // position serves for the advice line.
        const int top = LabelSymBS00->y();
        const int lineHeight = std::max(LabelSymBS00->height(), 16);
        QFont font = painter.font();
        // Six tenths of the line, kept between 11 and 18 pixels: a line of 20 gives 12.
        font.setPixelSize(std::clamp(lineHeight * 6 / 10, 11, 18));
        painter.setFont(font);
        painter.setPen(QColor(194, 194, 194));
        painter.drawText(QRect(4, top, width() - 8, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(kAdvice));
    }
}

const char* const TMDICOptExplain::kAdvice = "請輸入選擇權代碼，或以連結群組連結選擇權策略看板，即說明其策略";

// Works out all positions from the window's size. It also runs after a leg changes, since the
// premium areas depend on the width of the symbol captions.
void TMDICOptExplain::MDIChildResize()
{
    if (!StringGrid1)
        return;
    const int w = std::max(1, width());
    const int height = std::max(1, this->height());
    int h = std::max(1, height / 10);
    const int margin = std::min(h / 2, 4);
    const bool wide = w > 2 * height;
    // A window more than twice as wide as high takes 70 percent of h; a narrower one scales with
    // its width. At 560 by 300, h is 30 and 560 * 40 / 300 gives 74 percent, so 22 pixels. The
    // divisions are whole-number ones, so their order matters.
    const int symbolFont = wide ? h * 70 / 100 : w * 40 / height * h / 100;
    // The two leg rows across the top: side, symbol, and the premium right of the symbol.
    const QFontMetrics sideMetrics([&] {
        QFont f(kFontName);
        f.setPixelSize(std::max(6, symbolFont));
        return f;
    }());
    const int rowHeight = sideMetrics.height();
    TLabel* sideLabels[2] = {LabelSymBS00, LabelSymBS01};
    TLabel* symbolLabels[2] = {LabelSymbol00, LabelSymbol01};
    int symbolRight = 0;
    for (int i = 0; i < 2; ++i) {
        SetPixelHeight(sideLabels[i], symbolFont);
        SetPixelHeight(symbolLabels[i], symbolFont);
        Paint(symbolLabels[i], kSame, true);
        const int top = margin + i * rowHeight;
        sideLabels[i]->setGeometry(margin, top, sideMetrics.horizontalAdvance("賣 "), rowHeight);
        // The width comes from the caption in the font just set; the height is then made that of
        // the row.
        symbolLabels[i]->adjustSize();
        symbolLabels[i]->move(margin + sideMetrics.horizontalAdvance("賣 "), top);
        symbolLabels[i]->resize(symbolLabels[i]->width(), rowHeight);
        // Empty legs don't count. Both premiums start right of the wider symbol and so stand in
        // one column, which is why their areas are set in a second loop.
        if (LegRecord(i))
            symbolRight = std::max(symbolRight, symbolLabels[i]->geometry().right());
    }
    for (int i = 0; i < 2; ++i) {
        const int top = margin + i * rowHeight;
        premiumAreas_[static_cast<std::size_t>(i)] =
            LegRecord(i) ? QRect(symbolRight + 8, top, std::max(0, w - symbolRight - 8), rowHeight) : QRect();
    }
    const int legsBottom = margin + 2 * rowHeight;
    // Below the legs: the figure table on the left half, the ten text lines on the right.
    h = std::max(1, (height - legsBottom) / 10);
    const int textLeft = w / 2 + margin;
    const int textFont = wide ? h * 70 / 100 : std::min(h * 80 / 100, w * 45 / height * h / 100);
    for (int i = 0; i < kLabelCount; ++i) {
        TLabel* label = labels_[static_cast<std::size_t>(i)];
        SetPixelHeight(label, textFont);
        label->setGeometry(textLeft, legsBottom + i * h + h / 10, std::max(0, w - textLeft - margin), h);
    }
    const int gridTop = legsBottom + h / 10;
    const int gridWidth = std::max(0, w / 2 - 2 * margin);
    const int gridHeight = std::max(0, height - gridTop - margin);
    StringGrid1->setGeometry(margin, gridTop, gridWidth, gridHeight);
    const int rows = StringGrid1->RowCount();
    const int rowH = std::max(1, gridHeight / std::max(1, rows) - 2);
    for (int r = 0; r < rows; ++r)
        StringGrid1->SetRowHeights(r, rowH);
    // The columns share the grid about three to two. A grid 272 wide gives 163 - 4 = 159 and 272 -
    // 163 - 6 = 103, ten pixels short of the full width in all.
    StringGrid1->SetColWidths(0, std::max(0, gridWidth * 3 / 5 - 4));
    StringGrid1->SetColWidths(1, std::max(0, gridWidth - gridWidth * 3 / 5 - 6));
    update();
}

// ---- saved state -------------------------------------------------------------------------------

void TMDICOptExplain::SaveParam(TStream* params)
{
    if (!params)
        return;
    // The ini file lives in memory and serves to build the text, which goes to the stream at its
    // current position.
    TMemIniFile ini("");
    for (int i = 0; i < kLabelCount; ++i)
        ini.WriteString("Caption", "LabelList" + std::to_string(i), labels_[static_cast<std::size_t>(i)]->Caption());
    const int rows = showGurantee_ ? 7 : 6;
    ini.WriteInteger("Grid", "RowCount", rows);
    for (int r = 0; r < rows; ++r)
        ini.WriteString("Grid", "RowCell01-" + std::to_string(r), Cell(1, r));
    ini.WriteFloat("Data", "StrikePrice00", strikes_[0]);
    ini.WriteFloat("Data", "StrikePrice01", strikes_[1]);
    ini.WriteInteger("Data", "NoGainNoLose00", lowBreakEven_);
    ini.WriteInteger("Data", "NoGainNoLose01", highBreakEven_);
    ini.WriteInteger("Data", "Ratio00", ratios_[0]);
    ini.WriteInteger("Data", "Ratio01", ratios_[1]);
    ini.WriteInteger("Data", "SymBS00", sides_[0]);
    ini.WriteInteger("Data", "SymBS01", sides_[1]);
    ini.WriteInteger("Data", "SymCP00", rights_[0]);
    ini.WriteInteger("Data", "SymCP01", rights_[1]);
    ini.WriteInteger("Data", "StrikeBalance00", balances_[0]);
    ini.WriteInteger("Data", "StrikeBalance01", balances_[1]);
    ini.WriteInteger("Data", "BalanceDescription00", descriptions_[0]);
    ini.WriteInteger("Data", "BalanceDescription01", descriptions_[1]);
    // ProfitDescription00 holds the loss figure and 01 the profit figure. LoadParam reads them the
    // same way round, so both must change together or saved states come back swapped.
    ini.WriteInteger("Data", "ProfitDescription00", lossFigure_);
    ini.WriteInteger("Data", "ProfitDescription01", profitFigure_);
    ini.WriteFloat("Data", "Premium00", premiums_[0]);
    ini.WriteFloat("Data", "Premium01", premiums_[1]);
    ini.EraseSection("StockList");
    for (int i = 0; i < 2; ++i) {
        records::TQuoteSymbolRecord* record = LegRecord(i);
        if (!record)
            continue;
        const std::string n = i == 0 ? "00" : "01";
        ini.WriteString("StockList", "StockID" + n, std::string(records::FieldView(record->Key.sno)));
        std::int32_t head = 0;
        // The key's first four bytes are saved as one integer, and LoadParam copies them back in
        // front of the code to look the symbol up.
        std::memcpy(&head, &record->Key, sizeof head);
        ini.WriteInteger("StockList", "StockEXH" + n, head);
    }
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string text = lines.Text();
    params->Write(text.data(), static_cast<int>(text.size()));
}

void TMDICOptExplain::LoadParam(TStream* params)
{
    // Old legs go first: this unregisters their records and zeroes the premiums before the saved
    // ones are read.
    ClearLegs();
    TStringList lines;
    lines.SetText(ReadAll(params));
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    // Sides and premiums must be in place before SetLeg below: a saved premium is then kept, and a
    // fetched one is taken for the right side.
    sides_[0] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "SymBS00", 0));
    sides_[1] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "SymBS01", 0));
    premiums_[0] = ValueOrZero(ini.ReadFloat("Data", "Premium00", 0));
    // A missing premium is none for either leg, so that the leg takes its trade premium: 1 for
    // leg B drew a premium of one point and moved every figure by it.
    premiums_[1] = ValueOrZero(ini.ReadFloat("Data", "Premium01", 0));

    // A saved code longer than the key's code field names no symbol here.
    const auto find = [&](const char* idKey, const char* headKey) -> records::TQuoteSymbolRecord* {
        const std::string code = ini.ReadString("StockList", idKey, "");
        records::TSymbolKey key{};
        // Strictly shorter than the field, so that the zeroed key keeps a zero byte after the
        // code. Without the look-up function no symbol is found either.
        if (code.size() >= sizeof key.sno || !pricelink::FindSymbol)
            return nullptr;
        const std::int32_t head = ini.ReadInteger("StockList", headKey, 0);
        std::memcpy(&key, &head, sizeof head);
        std::memcpy(key.sno, code.data(), code.size());
        return pricelink::FindSymbol(&key);
    };
    // Leg B is looked up just when leg A was found. If A isn't found the form has no legs, but the
    // saved texts and figures below are still shown.
    if (records::TQuoteSymbolRecord* a = find("StockID00", "StockEXH00")) {
        SetLeg(a, 0);
        SetLeg(find("StockID01", "StockEXH01"), 1);
    }
    // The saved texts and figures go in after SetLeg, which sets strikes, multipliers and rights
    // from the record and recalculates; read earlier, they would be overwritten.
    for (int i = 0; i < kLabelCount; ++i)
        labels_[static_cast<std::size_t>(i)]->SetCaption(
            ini.ReadString("Caption", "LabelList" + std::to_string(i), kDefaultLabels[i]));
    StringGrid1->SetRowCount(showGurantee_ ? 7 : 6);
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        SetCell(1, r, ini.ReadString("Grid", "RowCell01-" + std::to_string(r), ""));
    strikes_[0] = ini.ReadFloat("Data", "StrikePrice00", 0);
    strikes_[1] = ini.ReadFloat("Data", "StrikePrice01", 0);
    lowBreakEven_ = ini.ReadInteger("Data", "NoGainNoLose00", 0);
    highBreakEven_ = ini.ReadInteger("Data", "NoGainNoLose01", 0);
    ratios_[0] = ini.ReadInteger("Data", "Ratio00", 0);
    ratios_[1] = ini.ReadInteger("Data", "Ratio01", 0);
    rights_[0] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "SymCP00", 0));
    rights_[1] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "SymCP01", 0));
    balances_[0] = ini.ReadInteger("Data", "StrikeBalance00", 0);
    balances_[1] = ini.ReadInteger("Data", "StrikeBalance01", 0);
    descriptions_[0] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "BalanceDescription00", 0));
    descriptions_[1] = static_cast<std::uint8_t>(ini.ReadInteger("Data", "BalanceDescription01", 0));
    lossFigure_ = ini.ReadInteger("Data", "ProfitDescription00", 0);
    profitFigure_ = ini.ReadInteger("Data", "ProfitDescription01", 0);
    // The sides were read from the state, so their labels must be brought up to date even if no
    // leg was found.
    ShowSides();
    MDIChildResize();
}
