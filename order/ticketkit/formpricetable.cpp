/*
 * Fills and runs a small black pop-up window of reference prices beside an order form's price
 * edit; a click writes the chosen price into that edit and closes the window. OpenPriceTable
 * creates or reuses the single form held in _FormPriceTable and hands the request to ShowTable,
 * which looks up the quotes, picks the visible panels, registers for quote notices, stacks the
 * panels and paints them through RefreshTable. Later quote notices pass through WndProc and
 * OnQuoteNotice and come back as a posted RefreshMessage that repaints. Clicks end in PickText or
 * PickSplit, which set the edit's text before Close, because FormClose still inspects that text.
 * Closing frees the form, and Unregister gives up the registrations and the global pointer.
 */
#include "order/ticketkit/formpricetable.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "common/records/tradeinforecords.h"
#include "components/colorbutton.h"

#include "platform/core/messages.h"
#include "platform/core/winmessages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

namespace qf = fields;

// Milliseconds between two runs of Timer1Timer, so a table that lost the activation unnoticed
// stays up for about half a second at most.
constexpr int kTimerInterval = 500;
constexpr int kButtonHeight = 20;
constexpr int kTimeWidth = 160;
constexpr int kPriceLeft = 76;
constexpr int kPriceWidth = 80;
// Four columns of 64 pixels with a 2 pixel margin on both sides: 4 * 64 + 4 = 260. The x positions
// in BuildControls rely on the same 64.
constexpr int kBidAskWidth = 260;

// Red stands for up and green for down throughout the table, as is usual on the Taiwan market.
constexpr TColor kRed = RGB(219, 0, 0);
constexpr TColor kGrey = RGB(194, 194, 194);
constexpr TColor kGreen = RGB(0, 200, 0);
constexpr TColor kPivot = RGB(210, 210, 0);
constexpr TColor kCaption = RGB(0, 204, 221);
constexpr TColor kStrategy = RGB(0, 210, 210);
constexpr TColor kMarketBid = RGB(128, 0, 0);
constexpr TColor kMarketAsk = RGB(0, 128, 0);

// The tooltip doubles as storage for the text a click will write. It can differ from the caption:
// a stale last price shows "--" while its hint is empty.
std::string Hint(const QWidget* w)
{
    return w->toolTip().toStdString();
}
void SetHint(QWidget* w, const std::string& text)
{
    w->setToolTip(QString::fromStdString(text));
}

// Strips blanks at both ends and nothing else; tabs stay. Text made up of blanks gives an empty
// string, which has to be caught first because there is no first character to cut from.
std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A field's value, 0 for the no-value mark.
double ValueOr0(TSymbol& symbol, int id)
{
    const double v = symbol.GetValue(id);
    return std::isnan(v) ? 0 : v;
}

// The bytes come back in the record's own encoding. Digits can be used as they are, but a name has
// to go through Cp950ToUtf8 before it reaches a caption.
std::string FieldText(TSymbol& symbol, int id)
{
    return TrimBlanks(symbol.GetText(id).bytes);
}

// Text colour of a price against the reference: above red, equal grey, below green.
TColor CompareColor(double value, double reference)
{
    // A missing value on either side compares as equal and gives grey, so a quote without a
    // reference price gets no direction.
    if (std::isnan(value) || std::isnan(reference) || value == reference)
        return kGrey;
    return value > reference ? kRed : kGreen;
}

// The background defaults to black, so a call with just a font colour also wipes a limit or
// market-order background left by an earlier refresh.
void Paint(TColorBitBtn* button, TColor font, TColor back = clBlack)
{
    button->SetColor(back);
    button->SetFontColor(font);
}

} // namespace

// Decides panel visibility from the kind of price edit, whether a quote record exists, and the
// session conditions. The positions in the result are used by ShowTable as indexes into Panels, so
// they must keep the order of the column heading below. AsIs leaves a panel in whatever state it
// already has.
std::array<TFormPriceTable::TShow, TFormPriceTable::PanelCount> TFormPriceTable::PanelsFor(int kind, bool withQuote,
                                                                                           const TConditions& c)
{
    // Panels showing live prices need both an open session and an order symbol whose price date
    // has reached the trade date; the depth panel also needs the request to ask for levels.
    const TShow tc = c.Trading && c.Current ? Yes : No;
    const TShow ltc = c.Levels && c.Trading && c.Current ? Yes : No;
    auto is = [](bool b) { return b ? Yes : No; };
    //                 P0   P1   P5   P2   P3   P4   POpt PBidAsk
    if (withQuote) {
        switch (kind) {
        case 0: {
            // Example for kind 0 with exchange code 'C', an open session, current prices, market
            // mode 2 and levels requested: P0, P1, P2, P3, P4 and the depth panel show, P5 and the
            // option panel do not. With market mode 1 P1 drops out as well.
            const TShow last = is(c.Trading && c.Current && (c.ExchangeCode == 'C' || c.ExchangeCode == 'L'));
            return {tc, is(c.ExchangeCode == 'C' && c.Trading && c.MarketMode == 2), No, Yes, last, last, No, ltc};
        }
        case 1:
        case 2:
            if (c.Compound)
                return {Yes, tc, No, No, No, No, No, ltc};
            return {tc, Yes, No, No, tc, tc, No, ltc};
        case 3:
        case 4:
        case 8:
            return {Yes, is(c.MarketMode == 2), is(c.MarketMode == 1), No, tc, tc, No, ltc};
        case 5:
            return {tc, No, No, No, No, No, Yes, No};
        case 6:
            return {AsIs, No, No, No, No, No, Yes, No};
        case 7:
            return {AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, ltc};
        default:
            return {AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs};
        }
    }
    // Without a quote record the depth panel is hidden for every kind from 0 to 8, and kinds 0 to
    // 6 gain no last-price or pivot panel, since those are filled from the quote.
    switch (kind) {
    case 0:
        return {tc, is(c.ExchangeCode == 'C' && c.Trading && c.MarketMode == 2), No, Yes, No, No, No, No};
    case 1:
    case 2:
        if (c.Compound)
            return {Yes, tc, No, No, No, No, No, No};
        return {tc, Yes, No, No, No, No, No, No};
    case 3:
    case 4:
        return {Yes, is(c.MarketMode == 2), is(c.MarketMode == 1), No, No, No, No, No};
    case 5:
        return {Yes, No, No, No, No, No, Yes, No};
    case 6:
        return {AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, No};
    case 7:
    case 8:
        return {AsIs, No, No, No, Yes, Yes, No, No};
    default:
        return {AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs, AsIs};
    }
}

// Computes two resistance and two support prices, highest first, around the weighted mean of high,
// low and twice the close. For high 110, low 100 and close 105 the mean is (110 + 100 + 210) / 4 =
// 105, and the result is 115, 110, 100, 95.
std::array<double, 4> TFormPriceTable::Pivots(double high, double low, double close)
{
    if (std::isnan(high))
        high = 0;
    if (std::isnan(low))
        low = 0;
    if (std::isnan(close))
        close = 0;
    // A missing high or close has become 0 by now and ends here with four zeros, as does a day
    // whose high equals its low. The range must be positive for the four prices to keep their
    // descending order.
    if (!(high - low > 0) || !(close > 0))
        return {0, 0, 0, 0};
    const double cdp = (high + low + 2 * close) / 4;
    return {cdp + (high - low), 2 * cdp - low, 2 * cdp - high, cdp - (high - low)};
}

TFormPriceTable::TFormPriceTable(TComponent* owner) : TForm(owner)
{
    SetName("FormPriceTable");
    setObjectName("FormPriceTable");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    SetCaption("參考價");
    // Lets the form see keys before the focused button does, which FormKeyDown needs in order to
    // catch Escape.
    SetKeyPreview(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    FTick = std::make_unique<TTickBeat>();
    // Runs before the handlers below are assigned, so nothing in BuildControls may count on what
    // OnCreate sets up.
    BuildControls();

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerInterval);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    OnCreate = [this] {
        // The focus bitmap is optional: without it a focused button looks as any other.
        const std::string icons = PlatformFolder(7);
        FFocusBitmap = icons.empty() ? std::string() : (std::filesystem::path(icons) / "Checked_Aqua.bmp").string();
        std::error_code ec;
        FHasFocusBitmap = !FFocusBitmap.empty() && std::filesystem::exists(FFocusBitmap, ec);
    };
    // Posts the close instead of calling Close, so the form is not closed, and with caFree
    // released, in the middle of its own deactivation.
    OnDeactivate = [this] { PostMessage(Handle(), WM_CLOSE, 0, 0); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    OnDestroy = [this] { Unregister(); };
}

// The handlers are dropped first because their lambdas hold this; one fired later in the teardown
// would reach members that are already gone. Unregister then covers a form destroyed without
// OnDestroy having run.
TFormPriceTable::~TFormPriceTable()
{
    OnCreate = nullptr;
    OnDeactivate = nullptr;
    OnClose = nullptr;
    OnKeyDown = nullptr;
    OnShortCut = nullptr;
    OnDestroy = nullptr;
    Unregister();
}

// Stops the timer and withdraws the form and its quote records from the bookkeeping. It is reached
// from OnDestroy and again from the destructor; the second run finds FBookKeep empty and the quote
// pointers null, and does nothing more.
void TFormPriceTable::Unregister()
{
    if (Timer1)
        Timer1->stop();
    if (FBookKeep) {
        FBookKeep->RemoveFormPtr(this);
        for (records::TQuoteSymbolRecord* quote : {FQuote, FSecondQuote}) {
            if (!quote)
                continue;
            FBookKeep->UnRegistSymbol(quote);
            if (bookkeep::UnRegistBidAskSymbol)
                bookkeep::UnRegistBidAskSymbol(quote);
        }
        FBookKeep.reset();
    }
    FQuote = FSecondQuote = nullptr;
    // Cleared just when it still points here, so a table created in the meantime keeps its place.
    // With the pointer null, OpenPriceTable builds a new form.
    if (_FormPriceTable == this)
        _FormPriceTable = nullptr;
}

void TFormPriceTable::BuildControls()
{
    auto panel = [this](TPanelIndex index, const char* name, int height) {
        auto* p = new TPanel(this, this);
        p->SetName(name);
        p->setObjectName(name);
        p->SetBevelOuter(bvPanelNone);
        p->SetColor(clBlack);
        p->SetBounds(0, 0, kTimeWidth, height);
        Panels[index] = p;
        return p;
    };
    auto label = [this](TPanel* parent, const char* name, const std::string& caption, int x, int y, int w,
                        TColor color) {
        auto* l = new TLabel(this, parent);
        l->SetName(name);
        l->setObjectName(name);
        l->SetCaption(caption);
        l->SetBounds(x, y, w, kButtonHeight);
        l->SetFontColor(color);
        return l;
    };
    auto button = [this](QWidget* parent, const std::string& name, int x, int y, int w) {
        auto* b = new TColorBitBtn(this, parent);
        b->SetName(name);
        b->setObjectName(QString::fromStdString(name));
        b->setGeometry(x, y, w, kButtonHeight);
        Paint(b, kGrey);
        // The flag is tested when the focus arrives and not while building, because OnCreate looks
        // for the bitmap after the buttons already exist.
        b->OnEnter = [this](TColorBitBtn* sender) {
            if (FHasFocusBitmap)
                sender->SetGlyph(QImage(QString::fromStdString(FFocusBitmap)));
        };
        b->OnExit = [this](TColorBitBtn* sender) {
            if (FHasFocusBitmap)
                sender->SetGlyph(QImage());
        };
        return b;
    };

    TPanel* p0 = panel(P0, "Panel0", kButtonHeight + 2);
    LabelTime = label(p0, "LabelTime", "--", 4, 1, kTimeWidth - 8, kGrey);
    LabelTime->SetTag(1);

    TPanel* p1 = panel(P1Market, "Panel1", 2 * kButtonHeight + 2);
    RectButton1 = button(p1, "RectButton1", kPriceLeft, 1, kPriceWidth);
    Label1 = label(p1, "Label1", "市價", 4, 1, 70, kCaption);
    rbScopeMKT = button(p1, "rbScopeMKT", kPriceLeft, 1 + kButtonHeight, kPriceWidth);
    Label34 = label(p1, "Label34", "範圍市價", 4, 1 + kButtonHeight, 70, kCaption);
    // The market buttons write the caption of the label beside them, since RefreshTable sets the
    // button captions to "--".
    RectButton1->OnClick = [this](TColorBitBtn*) { PickText(Label1->Caption()); };
    rbScopeMKT->OnClick = [this](TColorBitBtn*) { PickText(Label34->Caption()); };

    TPanel* p5 = panel(P5Mtl, "Panel5", kButtonHeight + 2);
    RectButton12 = button(p5, "RectButton12", kPriceLeft, 1, kPriceWidth);
    Label12 = label(p5, "Label12", "MTL", 4, 1, 70, kCaption);
    RectButton12->OnClick = [this](TColorBitBtn*) { PickText(Label12->Caption()); };

    TPanel* p2 = panel(P2Limits, "Panel2", 3 * kButtonHeight + 2);
    const char* limitNames[] = {"漲停", "平盤", "跌停"};
    TColorBitBtn** limits[] = {&RectButton2, &RectButton3, &RectButton4};
    // The click writes the hint, which RefreshTable keeps equal to the caption. During the session
    // that is a price; outside it the order word, such as 漲停, goes into the edit.
    for (int i = 0; i < 3; ++i) {
        label(p2, ("LabelLimit" + std::to_string(i)).c_str(), limitNames[i], 4, 1 + i * kButtonHeight, 70, kCaption);
        *limits[i] = button(p2, "RectButton" + std::to_string(2 + i), kPriceLeft, 1 + i * kButtonHeight, kPriceWidth);
        (*limits[i])->OnClick = [this](TColorBitBtn* sender) { PickText(Hint(sender)); };
    }

    TPanel* p3 = panel(P3Last, "Panel3", 3 * kButtonHeight + 2);
    const char* lastNames[] = {"成交", "買價", "賣價"};
    TColorBitBtn** lasts[] = {&RectButton5, &RectButton6, &RectButton7};
    // The hint carries the quote field's full text. PickSplit cuts it into whole part and
    // numerator for a fraction price and falls back to the caption otherwise.
    for (int i = 0; i < 3; ++i) {
        label(p3, ("LabelLast" + std::to_string(i)).c_str(), lastNames[i], 4, 1 + i * kButtonHeight, 70, kCaption);
        *lasts[i] = button(p3, "RectButton" + std::to_string(5 + i), kPriceLeft, 1 + i * kButtonHeight, kPriceWidth);
        (*lasts[i])->OnClick = [this](TColorBitBtn* sender) { PickSplit(Hint(sender), sender); };
    }

    TPanel* p4 = panel(P4Pivots, "Panel4", 4 * kButtonHeight + 2);
    const char* pivotNames[] = {"壓力二", "壓力一", "支撐一", "支撐二"};
    TColorBitBtn** pivots[] = {&RectButton8, &RectButton9, &RectButton10, &RectButton11};
    // Pivot buttons get no hint, so the caption serves both as display and as the source for
    // PickSplit.
    for (int i = 0; i < 4; ++i) {
        label(p4, ("LabelPivot" + std::to_string(i)).c_str(), pivotNames[i], 4, 1 + i * kButtonHeight, 70, kCaption);
        *pivots[i] = button(p4, "RectButton" + std::to_string(8 + i), kPriceLeft, 1 + i * kButtonHeight, kPriceWidth);
        (*pivots[i])->OnClick = [this](TColorBitBtn* sender) { PickSplit(sender->Caption(), sender); };
    }

    TPanel* po = panel(POption, "PanelOption", kButtonHeight + 2);
    Label33 = label(po, "Label33", "價差/和", 4, 1, 70, kCaption);
    OptionSpread = button(po, "OptionSpread", kPriceLeft, 1, kPriceWidth);
    OptionSpread->SetFontColor(kStrategy);
    OptionSpread->OnClick = [this](TColorBitBtn* sender) { PickText(sender->Caption()); };

    // Room for a heading row, MaxLevels price rows and a totals row. ShowTable shrinks it to the
    // number of levels requested.
    TPanel* pb = panel(PBidAsk, "PanelBidAsk", (MaxLevels + 2) * kButtonHeight + 3);
    pb->SetWidth(kBidAskWidth);
    const char* heads[] = {"委買量", "買價", "賣價", "委賣量"};
    for (int c = 0; c < 4; ++c) {
        // The headings sit at x = 2, 66, 130 and 194, the same columns as the rows below. They are
        // plain buttons without a click action, so they are taken out of the focus chain.
        TColorBitBtn* head = button(pb, std::string("HeadButton") + std::to_string(c), c * 64 + 2, 1, 64);
        head->SetCaption(heads[c]);
        head->setFocusPolicy(Qt::NoFocus);
        Paint(head, c < 2 ? kRed : kGreen);
    }
    for (int n = 0; n < MaxLevels; ++n) {
        const int y = 1 + (n + 1) * kButtonHeight;
        BidSize[n] = button(pb, "ColorBitBtn" + std::to_string(1 + n), 2, y, 64);
        BidPrice[n] = button(pb, "RectButton" + std::to_string(13 + n), 66, y, 64);
        AskPrice[n] = button(pb, "RectButton" + std::to_string(23 + n), 130, y, 64);
        AskSize[n] = button(pb, "ColorBitBtn" + std::to_string(11 + n), 194, y, 64);
        for (TColorBitBtn* b : {BidPrice[n], AskPrice[n]})
            b->OnClick = [this](TColorBitBtn* sender) { PickSplit(Hint(sender), sender); };
        // A click on a size is passed on to the price button of the same row, so both write the
        // same price and the rule lives in one place.
        BidSize[n]->OnClick = [this, n](TColorBitBtn*) { BidPrice[n]->click(); };
        AskSize[n]->OnClick = [this, n](TColorBitBtn*) { AskPrice[n]->click(); };
    }
    const int totalsY = 1 + (MaxLevels + 1) * kButtonHeight;
    LBBidSize = label(pb, "LBBidSize", "", 2, totalsY, 64, clYellow);
    LBAskSize = label(pb, "LBAskSize", "", 194, totalsY, 64, clYellow);
    LBBidSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBAskSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Groups for the up and down arrows in FormShortCut: the single-column buttons in their
    // top-to-bottom order, then the four depth columns. The order inside a group is the order in
    // which the focus moves.
    FGroups[0] = {RectButton1, RectButton12, RectButton2, RectButton3,  RectButton4,  RectButton5, RectButton6,
                  RectButton7, RectButton8,  RectButton9, RectButton10, RectButton11, OptionSpread};
    FGroups[1].assign(BidSize.begin(), BidSize.end());
    FGroups[2].assign(BidPrice.begin(), BidPrice.end());
    FGroups[3].assign(AskPrice.begin(), AskPrice.end());
    FGroups[4].assign(AskSize.begin(), AskSize.end());
    for (TColorBitBtn* b : BidSize)
        Paint(b, clYellow);
    for (TColorBitBtn* b : AskSize)
        Paint(b, clYellow);

    // Hidden before the first stacking, as StackPanels would otherwise widen the window for the
    // depth columns.
    Panels[PBidAsk]->Hide();
    StackPanels();
}

// Lays the visible panels out from the top and fits the window to them. It has to run after
// visibility and heights are set. With just P0 (22 high) and P2 (62 high) visible, P2 moves to 22
// and the window becomes 84 high.
void TFormPriceTable::StackPanels()
{
    // Visible panels stay stacked at the top; hidden ones take no space.
    const TPanelIndex order[] = {P0, P1Market, P5Mtl, P2Limits, P3Last, P4Pivots, POption, PBidAsk};
    int top = 0;
    int width = kTimeWidth;
    for (TPanelIndex i : order) {
        TPanel* p = Panels[i];
        if (!p->Visible())
            continue;
        p->SetTop(top);
        top += p->height();
        width = std::max(width, p->width());
    }
    // The narrower panels grow to the common width so their black background fills the window;
    // with the depth panel visible that is 260.
    for (TPanel* p : Panels)
        if (p->width() < width && p != Panels[PBidAsk])
            p->SetWidth(width);
    // The lower bound keeps the window at one row's height even when no panel is visible.
    setFixedSize(width, std::max(top, kButtonHeight));
}

// Needs FTick attached, which ShowTable does before its first refresh. The value is first moved to
// the nearest tick, because a computed pivot seldom falls on the grid, and is then printed at the
// tick table's decimals. A missing value gives "--", which FormClose removes from the edit if it
// is picked.
std::string TFormPriceTable::PriceText(double value) const
{
    if (std::isnan(value))
        return "--";
    const double aligned = FTick->OffsetTicks(value, TTickBeat::AlignNearest, 0);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", FTick->GetDecimalPoint(), aligned);
    return text;
}

// Points the table at a new request and shows it. A request lacking the order symbol, exchange,
// tick table or price edit is refused before any field changes, so a table that is already open
// keeps its contents.
void TFormPriceTable::ShowTable(records::TPriceTableRequest* request)
{
    if (!request || !request->OrderSymbol || !request->Exchange || !request->TickBeat || !request->PriceEdit)
        return;
    FOrderSymbol = request->OrderSymbol;
    FSecondSymbol = request->SecondSymbol;
    FExchange = request->Exchange;
    FPriceEdit = reinterpret_cast<TEdit*>(request->PriceEdit);
    FNumeratorEdit = reinterpret_cast<TEdit*>(request->NumeratorEdit);
    FOwnerForm = request->Owner;
    // The tag of the price edit selects the row of PanelsFor, so a form using this table must set
    // it beforehand.
    FKind = static_cast<std::int32_t>(FPriceEdit->Tag());
    FSecondQuote = nullptr;
    if (!FBookKeep)
        FBookKeep = std::make_unique<TBookKeepInterface>(this, nullptr);

    TOrdSym orderSymbol(FOrderSymbol);
    records::TSymbolKey key = orderSymbol.GetKey();
    // Changed in the local copy of the key and for the main symbol alone; the second leg below is
    // looked up with its key as it stands.
    key.sexc = 0xFFFF;
    FQuote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // The second record is the other leg when the request names one, otherwise the base symbol of
    // the main quote. RefreshTable tells the two apart by comparing with GetBaseSymbolRecord.
    if (FSecondSymbol && pricelink::FindSymbol) {
        const records::TSymbolKey second = TOrdSym(FSecondSymbol).GetKey();
        FSecondQuote = pricelink::FindSymbol(&second);
    } else if (FQuote) {
        FSecondQuote = TSymbol(FQuote).GetBaseSymbolRecord();
    }

    TOrderExch exchange(FExchange);
    TConditions c;
    c.Current = orderSymbol.GetPriceDate() >= exchange.GetTradeDate();
    c.Trading = exchange.GetSessionState() == 1;
    c.Levels = request->Levels != 0;
    c.MarketMode = request->MarketMode;
    c.ExchangeCode = exchange.GetExchangeCode();
    c.Compound = request->Compound != 0;
    // Has to come before RefreshTable, whose PriceText aligns and formats with this tick table.
    FTick->Attach(request->TickBeat);

    const auto shows = PanelsFor(FKind, FQuote != nullptr, c);
    rbScopeMKT->hide();
    Label34->Hide();
    for (int i = 0; i < PanelCount; ++i)
        if (shows[i] != AsIs)
            Panels[i]->SetVisible(shows[i] == Yes);
    if (FKind == 0 && bookkeep::IsInitialPublicOffering && bookkeep::IsInitialPublicOffering(FOrderSymbol)) {
        RectButton2->hide();
        RectButton4->hide();
    }
    // The range-market row lives inside the market panel and applies to kinds 1 and 2 in market
    // mode 1; it was hidden above for every other case.
    if ((FKind == 1 || FKind == 2) && Panels[P1Market]->Visible()) {
        rbScopeMKT->setVisible(c.MarketMode == 1);
        Label34->SetVisible(c.MarketMode == 1);
    }
    if (Panels[PBidAsk]->Visible()) {
        // Clamps the request to 0 through MaxLevels. With 5 levels the panel becomes (5 + 2) * 20
        // + 3 = 143 high and the totals row lands at 1 + 6 * 20 = 121.
        FLevels = request->Levels > MaxLevels ? MaxLevels : request->Levels < 1 ? 0 : request->Levels;
        Panels[PBidAsk]->SetHeight((FLevels + 2) * kButtonHeight + 3);
        // The totals row follows the last shown level.
        LBBidSize->SetTop(1 + (FLevels + 1) * kButtonHeight);
        LBAskSize->SetTop(1 + (FLevels + 1) * kButtonHeight);
    } else {
        FLevels = 0;
    }
    // RefreshTable skips hidden panels, so without this their hints could still hold prices of an
    // earlier symbol.
    for (TColorBitBtn* b : {RectButton5, RectButton6, RectButton7})
        SetHint(b, "");
    for (int n = 0; n < MaxLevels; ++n) {
        SetHint(BidPrice[n], "");
        SetHint(AskPrice[n], "");
    }
    // Unregister gives these up through the same two fields. The registration functions are bound
    // at run time and may be absent, hence the tests.
    for (records::TQuoteSymbolRecord* quote : {FQuote, FSecondQuote}) {
        if (!quote)
            continue;
        if (bookkeep::RegistSymbol)
            bookkeep::RegistSymbol(quote);
        if (bookkeep::RegistBidAskSymbol)
            bookkeep::RegistBidAskSymbol(quote);
    }
    StackPanels();
    RefreshTable();
    if (!Visible())
        Show();
    // Posted, so the placement runs from the message loop once the window is shown at its final
    // size.
    PostMessage(Handle(), PositionMessage, 0, 0);
    Timer1->start();
    // The reference price is the starting point for the arrow keys, unless it has no value to
    // pick.
    if (Panels[P2Limits]->Visible() && RectButton3->isVisible() && RectButton3->Caption() != "--")
        RectButton3->setFocus();
}

// Reads the records anew and repaints the visible panels; ShowTable calls it once and
// RefreshMessage calls it again for later quotes. Hidden panels are passed over, so visibility
// must be settled first.
void TFormPriceTable::RefreshTable()
{
    if (!FOrderSymbol || !FExchange)
        return;
    ++FRefreshCount;
    TOrdSym orderSymbol(FOrderSymbol);
    TOrderExch exchange(FExchange);
    TFractionSymbol quote(FQuote);
    const bool withQuote = FQuote != nullptr;
    // Kept for PickSplit, which uses it when IsOrderFraction is not bound.
    FFraction = withQuote ? quote.GetDenominator() != 0 : orderSymbol.GetDenominator() != 0;
    const bool current = orderSymbol.GetPriceDate() >= exchange.GetTradeDate();
    const bool trading = exchange.GetSessionState() == 1;
    const std::uint8_t market = exchange.GetMarketKind();

    // The caption: the names of both legs, or name and code.
    const std::string code = records::FieldString(orderSymbol.GetKey().sno);
    if (withQuote) {
        const std::string name = plat::Cp950ToUtf8(FieldText(quote, qf::NAME));
        TSymbol second(FSecondQuote);
        if (FSecondQuote && FSecondQuote != quote.GetBaseSymbolRecord())
            SetCaption(name + " " + plat::Cp950ToUtf8(FieldText(second, qf::NAME)));
        else if (orderSymbol.GetKey().exc == 1 && orderSymbol.GetKey().sexc == 3)
            SetCaption(name);
        else
            SetCaption(name + " " + code);
        // For these two market kinds the prices and the time below come from the base symbol. The
        // switch has to follow the caption code, which needs the name from the original record.
        if ((market == 3 || market == 13) && quote.GetBaseSymbolRecord())
            quote.Attach(quote.GetBaseSymbolRecord());
        LabelTime->SetCaption(quote.GetTimeText(qf::TTIME, 0).bytes);
    } else {
        SetCaption(plat::Cp950ToUtf8(orderSymbol.GetName().bytes) + " " + code);
        LabelTime->SetCaption("--");
    }
    for (TColorBitBtn* b : {RectButton1, rbScopeMKT, RectButton12})
        b->SetCaption("--");

    // A quote of the symbol's own day; an older one shows no prices.
    const bool fresh = withQuote && quote.GetValue(qf::VDATE) >= orderSymbol.GetPriceDate();
    const double prev = quote.GetValue(qf::PREV);

    if (Panels[P2Limits]->Visible()) {
        TColorBitBtn* buttons[] = {RectButton2, RectButton3, RectButton4};
        if (current && trading) {
            // The order symbol's own figures are the fallback; a fresh quote replaces all three
            // together, so the rows do not mix two sources.
            double values[3] = {orderSymbol.GetCeiling(), orderSymbol.GetReferencePrice(), orderSymbol.GetFloor()};
            if (fresh) {
                values[0] = quote.GetValue(qf::CEIL);
                values[1] = prev;
                values[2] = quote.GetValue(qf::FLOOR);
            }
            Paint(RectButton2, clBlack, kRed);
            Paint(RectButton3, kGrey, clBlack);
            Paint(RectButton4, clBlack, kGreen);
            for (int i = 0; i < 3; ++i)
                buttons[i]->SetCaption(PriceText(values[i]));
        } else {
            // Outside the session the order words stand for the limits.
            const char* words[] = {"漲停", "平盤", "跌停"};
            const TColor fonts[] = {kRed, kGrey, kGreen};
            for (int i = 0; i < 3; ++i) {
                Paint(buttons[i], fonts[i]);
                buttons[i]->SetCaption(words[i]);
            }
        }
        for (TColorBitBtn* b : buttons)
            SetHint(b, b->Caption());
    }

    if (Panels[P3Last]->Visible()) {
        // The last price is coloured by its net change against 0, where a missing change counts as
        // unchanged; bid and ask are compared with the reference price.
        RectButton5->SetFontColor(CompareColor(ValueOr0(quote, qf::NET), 0));
        RectButton6->SetFontColor(CompareColor(quote.GetValue(qf::BID), prev));
        RectButton7->SetFontColor(CompareColor(quote.GetValue(qf::ASK), prev));
        const int ids[] = {qf::LAST, qf::BID, qf::ASK};
        TColorBitBtn* buttons[] = {RectButton5, RectButton6, RectButton7};
        for (int i = 0; i < 3; ++i) {
            const std::string text = fresh ? FieldText(quote, ids[i]) : std::string();
            buttons[i]->SetCaption(fresh ? text : "--");
            SetHint(buttons[i], text);
        }
    }

    if (Panels[P4Pivots]->Visible()) {
        // The field shown as the reference price also serves as the close here.
        const auto pivots = Pivots(quote.GetValue(qf::PHIGH), quote.GetValue(qf::PLOW), quote.GetValue(qf::PREV));
        TColorBitBtn* buttons[] = {RectButton8, RectButton9, RectButton10, RectButton11};
        for (int i = 0; i < 4; ++i) {
            buttons[i]->SetFontColor(kPivot);
            buttons[i]->SetCaption(fresh ? PriceText(pivots[i]) : "--");
        }
    }

    if (Panels[PBidAsk]->Visible()) {
        const double ceil = quote.GetValue(qf::CEIL);
        const double floor = quote.GetValue(qf::FLOOR);
        const bool limitRange = quote.HasPriceLimits();
        // A market-order row in the depth panel can be picked just when the market panel is
        // offered too.
        const bool marketShown = Panels[P1Market]->Visible();
        // Sums over the rows that are filled below, so the totals follow the shown levels and stay
        // 0 when the quote is stale.
        std::int64_t bidTotal = 0, askTotal = 0;
        for (int n = 0; n < MaxLevels; ++n) {
            const bool shown = n < FLevels;
            for (TColorBitBtn* b : {BidPrice[n], AskPrice[n], BidSize[n], AskSize[n]})
                b->setVisible(shown);
            if (!shown)
                continue;
            if (n >= 5) {
                // The relay carries five levels; the rows beyond stay empty.
                for (TColorBitBtn* b : {BidPrice[n], AskPrice[n]}) {
                    Paint(b, kGrey);
                    b->SetCaption("0.0");
                    SetHint(b, "");
                }
                BidSize[n]->SetCaption("");
                AskSize[n]->SetCaption("");
                continue;
            }
            if (!fresh) {
                for (TColorBitBtn* b : {BidPrice[n], AskPrice[n], BidSize[n], AskSize[n]}) {
                    Paint(b, kGrey);
                    b->SetCaption("");
                    SetHint(b, "");
                }
                continue;
            }
            // One loop serves both sides through this table. Level n is reached by adding n to the
            // first field's id, which needs the ids of the five levels to be consecutive. Market
            // orders can stand in the top row alone.
            struct TSide {
                TColorBitBtn* price;
                TColorBitBtn* size;
                int priceId;
                int sizeId;
                bool market;
                TColor marketBack;
                std::int64_t* total;
            } sides[] = {{BidPrice[n], BidSize[n], qf::BID1 + n, qf::BIDSIZE1 + n, n == 0 && quote.BidHasMarketOrders(),
                          kMarketBid, &bidTotal},
                         {AskPrice[n], AskSize[n], qf::ASK1 + n, qf::ASKSIZE1 + n, n == 0 && quote.AskHasMarketOrders(),
                          kMarketAsk, &askTotal}};
            for (TSide& s : sides) {
                // Caption and hint both hold the word 市價. It contains no blank, so PickSplit
                // writes it whole for fraction and decimal symbols alike.
                if (s.market) {
                    Paint(s.price, clWhite, s.marketBack);
                    s.price->SetCaption("市價");
                    SetHint(s.price, "市價");
                    s.price->setEnabled(marketShown);
                } else {
                    // Undoes the disabling a market order may have caused in an earlier refresh.
                    s.price->setEnabled(true);
                    const double v = quote.GetValue(s.priceId);
                    const std::string text = FieldText(quote, s.priceId);
                    s.price->SetCaption(text);
                    SetHint(s.price, text);
                    // Missing and zero prices must be sorted out first, or a 0 would pass the
                    // floor test and show as limit down. With limits 110 and 90 and reference 100,
                    // a price of 110 is black on red, 101 is red, 99 is green and 90 is black on
                    // green.
                    if (std::isnan(v) || v == 0)
                        Paint(s.price, kGrey);
                    else if (limitRange && v >= ceil)
                        Paint(s.price, clBlack, kRed);
                    else if (limitRange && v <= floor)
                        Paint(s.price, clBlack, kGreen);
                    else
                        Paint(s.price, CompareColor(v, prev));
                }
                // The size is shown as text but added up as a number; ValueOr0 keeps a missing
                // size from being converted to an integer.
                s.size->SetCaption(FieldText(quote, s.sizeId));
                *s.total += static_cast<std::int64_t>(ValueOr0(quote, s.sizeId));
            }
        }
        LBBidSize->SetCaption(std::to_string(bidTotal));
        LBAskSize->SetCaption(std::to_string(askTotal));
    }

    if (Panels[POption]->Visible())
        OptionSpread->SetCaption("");

    // Limit words need limits to stand for.
    double ceiling = 0, floor = 0;
    const bool fromOrderServer = brokerlink::LoadSymbolFromOrderServer && brokerlink::LoadSymbolFromOrderServer() != 0;
    if (fromOrderServer || !withQuote) {
        ceiling = orderSymbol.GetCeiling();
        floor = orderSymbol.GetFloor();
    } else {
        ceiling = ValueOr0(quote, qf::CEIL);
        floor = ValueOr0(quote, qf::FLOOR);
    }
    // The limit buttons need a ceiling other than 0 and a gap of at most 9000: 110 and 90 pass,
    // while 9999 and 1 give 9998 and disable both.
    const bool limitsUsable = (FOrderSymbol || withQuote) && ceiling != 0 && !(ceiling - floor > 9000);
    RectButton2->setEnabled(limitsUsable);
    RectButton4->setEnabled(limitsUsable);
    rbScopeMKT->setEnabled(true);
}

// Writes the text unchanged, be it a price or an order word. The text must be in place before
// Close, as FormClose checks it for "--".
void TFormPriceTable::PickText(const std::string& text)
{
    if (!FPriceEdit)
        return;
    FPriceEdit->SetText(text);
    FPicked = true;
    FPriceEdit->SelectAll();
    Close();
}

// Splits a fraction price over the two edits: "105 16/32" puts "105" into the price edit and "16"
// into the numerator edit. Without a blank the whole text goes into the price edit and the
// numerator edit stays as it was. For other symbols the source is ignored and the button's caption
// is written.
void TFormPriceTable::PickSplit(const std::string& source, TColorBitBtn* button)
{
    if (!FPriceEdit)
        return;
    // The bookkeeping's answer for the order symbol takes precedence over the flag from the last
    // refresh.
    const bool fraction = bookkeep::IsOrderFraction ? bookkeep::IsOrderFraction(FOrderSymbol) : FFraction;
    if (fraction) {
        const std::string text = TrimBlanks(source);
        const auto blank = text.find(' ');
        FPriceEdit->SetText(text.substr(0, blank));
        if (FNumeratorEdit && blank != std::string::npos) {
            const std::string rest = TrimBlanks(text.substr(blank + 1));
            FNumeratorEdit->SetText(rest.substr(0, rest.find('/')));
        }
        FPicked = true;
        FPriceEdit->SelectAll();
        Close();
        return;
    }
    PickText(button->Caption());
}

void TFormPriceTable::FormKeyDown(WORD& key, TShiftState)
{
    if (key == VK_ESCAPE) {
        // Zeroing the key marks it as used, so it goes no further.
        key = 0;
        Close();
    }
}

void TFormPriceTable::FormShortCut(WORD key, TShiftState, bool& handled)
{
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT)
        return;
    QWidget* focused = QApplication::focusWidget();
    // Left and right follow the form's tab order, which crosses from one depth column to the next.
    if (key == VK_LEFT || key == VK_RIGHT) {
        handled = focusNextPrevChild(key == VK_RIGHT);
        return;
    }
    for (const auto& group : FGroups) {
        const auto at = std::find(group.begin(), group.end(), focused);
        if (at == group.end())
            continue;
        const int n = static_cast<int>(group.size());
        const int from = static_cast<int>(at - group.begin());
        const int step = key == VK_UP ? -1 : 1;
        // Tries the other members of the group in turn, wrapping at the ends. The second modulo is
        // needed because % keeps the sign: from index 0 of 5, up gives -1, then 4, the last
        // button. isVisible is also false for a button in a hidden panel, so such buttons are
        // skipped.
        for (int i = 1; i < n; ++i) {
            TColorBitBtn* next = group[((from + step * i) % n + n) % n];
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus();
                handled = true;
                return;
            }
        }
        // No other button of the group can take the focus, so the tab order decides.
        handled = focusNextPrevChild(key == VK_DOWN);
        return;
    }
}

// Backs up OnDeactivate by polling. The table closes when either the application's active window
// or the screen's active form is something else.
void TFormPriceTable::Timer1Timer()
{
    if (!Visible())
        return;
    if (QApplication::activeWindow() != this || Screen->ActiveForm() != this)
        Close();
}

// Decides whether a notice is worth a repaint. Format 1 counts just when CheckRecvCountVariation
// reports a change against FUpdateCounter, while format 5 and subtypes 1, 5 and 6 of format 19
// repaint regardless. The repaint is posted, so the notice itself returns quickly.
void TFormPriceTable::OnQuoteNotice(records::TQuoteSymbolRecord* record, int format, int subtype)
{
    if (!record)
        return;
    bool refresh = false;
    if (format == 1)
        refresh = bookkeep::CheckRecvCountVariation && bookkeep::CheckRecvCountVariation(&FUpdateCounter, record);
    else if (format == 5 || (format == 19 && (subtype == 1 || subtype == 5 || subtype == 6)))
        refresh = true;
    if (refresh)
        PostMessage(Handle(), RefreshMessage, reinterpret_cast<WPARAM>(record), 0);
}

LRESULT TFormPriceTable::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_BOOKKEEPQUOTE:
        OnQuoteNotice(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam), QuoteNoticeFormat(lParam),
                      QuoteNoticeSubtype(lParam));
        return 0;
    case RefreshMessage: {
        auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
        // The table may have been hidden or given another symbol since the message was posted. The
        // record pointer is merely compared here, not read.
        if (Visible() && record && (record == FQuote || record == FSecondQuote))
            RefreshTable();
        return 0;
    }
    case PositionMessage:
        if (FPriceEdit && bookkeep::SetPosition)
            bookkeep::SetPosition(this, FPriceEdit, static_cast<HWND>(-1));
        return 0;
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}

// Hands control back to the order form. A "--" picked from a button without a price is cleared
// from the edit here, so the placeholder does not stay as an order price.
void TFormPriceTable::FormClose(TCloseAction& action)
{
    Timer1->stop();
    if (FPriceEdit) {
        if (FPriceEdit->Text().find("--") != std::string::npos) {
            FPriceEdit->Clear();
            FPicked = true;
        }
        if (FPriceEdit->isVisible())
            FPriceEdit->setFocus();
        if (FOwnerForm)
            FOwnerForm->raise();
    }
    // The form is released after closing, so the next opening starts with a new one.
    action = caFree;
}

// Reuses an open table, so at most one is tracked at a time. The result is true even when the
// request was refused.
bool OpenPriceTable(TComponent* owner, records::TPriceTableRequest* request)
{
    if (!_FormPriceTable)
        _FormPriceTable = CreateForm<TFormPriceTable>(owner);
    // ShowTable can change the activation and so lead to the form's release; the QPointer turns
    // null then, and the test below does not touch a deleted form.
    QPointer<TFormPriceTable> table(static_cast<TFormPriceTable*>(_FormPriceTable));
    table->ShowTable(request);
    // A request the table refused leaves nothing open.
    if (table && !table->Visible())
        table->Free();
    return true;
}
