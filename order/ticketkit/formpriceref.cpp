/*
 * Shows a modal column of prices around a centre price beside an edit and writes the clicked one
 * back into that edit. OpenPriceRef reuses or creates the single form held in _TFormPriceRef,
 * hands it the edits, then calls ShowLadder, which finds the symbol's tick table, builds and
 * colours the rows and ends in PlaceAndShow. The edits must be set before ShowLadder, because
 * PlaceAndShow does nothing without a target and blocks in ShowModal until the form closes. A
 * click, Escape or loss of activation leads to FormClose, which returns the focus to the edit and
 * has the form freed.
 */
#include "order/ticketkit/formpriceref.h"

#include "common/base/fractionstring.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "components/colorbutton.h"

#include "platform/core/messages.h"
#include "platform/core/sysutils.h"
#include "platform/core/winmessages.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kTimerInterval = 500;

// The names of the rows, top to bottom.
std::string RowName(int row)
{
    char name[16];
    // Numbers count away from the centre, so the row just above it is ButtonA01 and row 0, the
    // highest price, carries the largest number.
    if (row < TTFormPriceRef::Side)
        std::snprintf(name, sizeof name, "ButtonA%02d", TTFormPriceRef::Side - row);
    else if (row == TTFormPriceRef::Side)
        return "ButtonNow";
    else
        std::snprintf(name, sizeof name, "ButtonB%02d", row - TTFormPriceRef::Side);
    return name;
}

// Decimal places a ladder price is printed with: the entry's, less the display shift of a scaled
// symbol.
int LadderDecimals(const records::TTickBeatEntry* entry)
{
    if (!entry)
        return 0;
    // With DecimalPoint 4 and DisplayDP 2 the price is printed with 2 decimals; the absolute value
    // keeps the precision from going negative.
    if (entry->DisplayDP != 0)
        return std::abs(entry->DecimalPoint - entry->DisplayDP);
    return entry->DecimalPoint;
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone has no first character to cut from, so it becomes empty.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

TTFormPriceRef::TTFormPriceRef(TComponent* owner) : TForm(owner)
{
    SetName("TFormPriceRef");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    SetCaption("參考價格");
    SetKeyPreview(true);
    setFixedSize(kButtonWidth + 4, RowCount * kButtonHeight + 4);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBevelOuter(bvPanelNone);
    Panel1->SetColor(clBlack);
    Panel1->SetBounds(0, 0, width(), height());
    for (int row = 0; row < RowCount; ++row) {
        auto* button = new TColorButton(this, Panel1);
        button->SetName(RowName(row));
        button->setObjectName(QString::fromStdString(RowName(row)));
        button->SetBackColor(clBlack);
        button->SetHoverColor(clNavy);
        button->SetForeColor(clWhite);
        button->setGeometry(2, 2 + row * kButtonHeight, kButtonWidth, kButtonHeight);
        // The centre row gets no click handler: it shows the current price but cannot be picked.
        if (row != Side)
            button->OnClick = [this](TColorButton* sender) { ButtonPriceClick(sender); };
        Buttons[row] = button;
    }
    ButtonNow = Buttons[Side];

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerInterval);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FTick = std::make_unique<TTickBeat>();

    // The work area is read once here; PlaceAndShow later clamps the form to these bounds.
    OnCreate = [this] {
        const TRect work = Screen->WorkAreaRect();
        FWorkTop = work.Top;
        FWorkBottom = work.Bottom;
        Timer1->start();
    };
    // Posting the message instead of calling Close lets the deactivation finish before the form
    // starts to close.
    OnDeactivate = [this] { PostMessage(Handle(), WM_CLOSE, 0, 0); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnDestroy = [this] {
        Timer1->stop();
        if (_TFormPriceRef == this)
            _TFormPriceRef = nullptr;
    };
}

TTFormPriceRef::~TTFormPriceRef()
{
    // The handlers capture this, so they are dropped before the base destructor runs and could
    // reach members that are already gone.
    OnCreate = nullptr;
    OnDeactivate = nullptr;
    OnClose = nullptr;
    OnKeyDown = nullptr;
    OnDestroy = nullptr;
    if (_TFormPriceRef == this)
        _TFormPriceRef = nullptr;
}

void TTFormPriceRef::SetTarget(TEdit* target)
{
    const bool moved = target != FTarget;
    FTarget = target;
    // The target is stored first because PlaceAndShow reads it; a ladder already on screen moves
    // to the new edit at once.
    if (moved && Visible())
        PlaceAndShow();
}

bool TTFormPriceRef::BuildLadder(records::TTickBeatEntry* entry, double centre, double& aligned,
                                 std::array<double, Side>& above, std::array<double, Side>& below)
{
    TTickBeat tick(entry);
    double low = 0, high = 0, size = 0;
    if (!entry || !tick.FindBand(low, high, 0, size, centre))
        return false;
    // A centre between two ticks is first snapped to the grid, so with a tick of 0.5 a price of
    // 100.1 gives 100.0 and the rows run 100.5, 101.0 and 99.5, 99.0.
    aligned = tick.OffsetTicks(centre, TTickBeat::AlignNearest, 0);
    // Each row is one tick of the band it steps out of: up from a band's low bound the upper
    // band's tick, down from it the lower band's, so the grid of each band holds its rows.
    double up = aligned;
    double down = aligned;
    for (int k = 0; k < Side; ++k) {
        const double nextUp = tick.OffsetTicks(up, TTickBeat::AlignNearest, 1);
        const double nextDown = tick.OffsetTicks(down, TTickBeat::AlignNearest, -1);
        // A band without a tick leaves the price where it is: nothing to show past it.
        if (!(nextUp > up) || !(nextDown < down))
            return false;
        // Index 0 is the price nearest the centre. When a later step fails, the arrays are left
        // partly filled, so a caller must ignore them on false.
        above[k] = up = nextUp;
        below[k] = down = nextDown;
    }
    return true;
}

std::string TTFormPriceRef::FormatLadderPrice(records::TTickBeatEntry* entry, records::SymbolRecord* orderSymbol,
                                              double price)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", LadderDecimals(entry), price);
    // A fresh reader: its formatter carries the symbol's fraction settings.
    TOrdSym reader(orderSymbol);
    TFractionString formatter = reader.GetFractionString();
    const bool plain = (entry && entry->DisplayDP != 0) || formatter.Denominator() == 0;
    // ButtonPriceClick splits the caption at this blank into whole part and numerator, so the two
    // must change together.
    formatter.SetSeparator(' ');
    formatter.SetStyle(plain ? 0 : 2);
    return formatter.FormatText(text);
}

bool TTFormPriceRef::ShowLadder(records::SymbolRecord* orderSymbol, double price)
{
    TOrdSym symbol(orderSymbol);
    records::TTickBeatEntry* entry = nullptr;
    if (brokerlink::FindTickBeat)
        entry = brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol.GetKey().exc), symbol.GetTickTableId(),
                                         static_cast<std::int32_t>(symbol.GetPriceDate()));
    if (!entry)
        return false;
    const double reference = symbol.GetReferencePrice();
    // A price of 0 means the caller has none, and the last price takes its place; if that is 0 or
    // NaN too, no ladder is shown.
    double centre = price != 0 ? price : symbol.GetLastPrice();
    if (centre == 0 || std::isnan(centre))
        return false;
    FTick->Attach(entry);
    std::array<double, Side> above{}, below{};
    // The centre goes in by value and comes back by reference, so from here on it holds the
    // aligned price.
    if (!BuildLadder(entry, centre, centre, above, below))
        return false;

    const std::string referenceText = FormatLadderPrice(entry, orderSymbol, reference);
    // A reference text that does not parse as a number becomes NaN, and then the rows stay white.
    const double referenceValue = StrToFloatDef(referenceText, std::nan(""));
    const int decimals = LadderDecimals(entry);
    auto put = [&](TColorButton* button, double value) {
        button->SetCaption(FormatLadderPrice(entry, orderSymbol, value));
        // Compared as printed, so that a price equal to the reference at the shown decimals is.
        const double scale = std::pow(10.0, decimals);
        // With 2 decimals, 100.004 and a reference of 100.00 both scale to 10000 and the row stays
        // white, while 100.01 gives 10001 and turns red.
        const double shown = std::round(value * scale);
        const double ref = std::round(referenceValue * scale);
        TColor color = clWhite;
        if (!std::isnan(referenceValue) && reference != 0)
            color = shown > ref ? clRed : shown < ref ? clLime : clWhite;
        button->SetForeColor(color);
    };
    put(ButtonNow, centre);
    for (int k = 0; k < Side; ++k) {
        // The ladder is filled outwards from the centre: k = 0 lands on the rows directly above
        // and below it, the last k on the two ends.
        put(Buttons[Side - 1 - k], above[k]);
        put(Buttons[Side + 1 + k], below[k]);
    }
    PlaceAndShow();
    return true;
}

void TTFormPriceRef::PlaceAndShow()
{
    if (!FTarget)
        return;
    const QPoint topRight = FTarget->mapToGlobal(QPoint(FTarget->width(), 0));
    int left = topRight.x();
    int top = topRight.y() + FTarget->height() / 2 - height() / 2;
    if (top < FWorkTop)
        top = FWorkTop;
    // The bottom limit applies only once a real work area has been recorded; with both bounds
    // still equal it would push the form off the screen.
    if (FWorkBottom > FWorkTop && top + height() > FWorkBottom)
        top = FWorkBottom - height();
    move(left, top);
    if (Visible())
        return;
    // Queued before ShowModal because that call does not return until the form closes; the event
    // then runs inside the modal loop. The QPointer covers a form destroyed before the event
    // arrives.
    QTimer::singleShot(0, this, [alive = QPointer<TTFormPriceRef>(this)] {
        if (alive)
            alive->ButtonNow->setFocus();
    });
    ShowModal();
}

void TTFormPriceRef::ButtonPriceClick(TColorButton* sender)
{
    if (!FTarget || !sender)
        return;
    const std::string text = TrimBlanks(sender->Caption());
    const auto blank = text.find(' ');
    // A caption "100 16" puts 100 into the price edit and 16 into the numerator edit, if there is
    // one. A caption without a blank leaves the numerator edit as it was.
    if (blank != std::string::npos) {
        FTarget->SetText(text.substr(0, blank));
        if (FFractionTarget)
            FFractionTarget->SetText(TrimBlanks(text.substr(blank + 1)));
    } else {
        FTarget->SetText(text);
    }
    Close();
}

void TTFormPriceRef::Timer1Timer()
{
    // The timer already runs from creation, so ticks that arrive before the form is shown must not
    // close it.
    if (!Visible())
        return;
    // Backs up OnDeactivate by polling: the ladder closes as soon as another window or form is the
    // active one.
    if (QApplication::activeWindow() != this || Screen->ActiveForm() != this)
        Close();
}

void TTFormPriceRef::FormKeyDown(WORD& key, TShiftState)
{
    if (key == VK_ESCAPE) {
        key = 0;
        Close();
        return;
    }
    if (key != VK_UP && key != VK_DOWN)
        return;
    // The arrows walk the rows and stop at the ends of the ladder.
    int row = -1;
    for (int r = 0; r < RowCount; ++r)
        if (Buttons[r]->hasFocus())
            row = r;
    // With no row focused the key is left unconsumed.
    if (row < 0)
        return;
    const int next = key == VK_UP ? row - 1 : row + 1;
    // Cleared before the range test, so an arrow pressed at either end is swallowed as well.
    key = 0;
    if (next >= 0 && next < RowCount)
        Buttons[next]->setFocus();
}

void TTFormPriceRef::FormClose(TCloseAction& action)
{
    Timer1->stop();
    if (FTarget) {
        // A target holding the "--" placeholder is emptied, so the user returns to a blank edit. A
        // clicked price is already in the edit at this point and is kept unless it contains "--".
        if (FTarget->Text().find("--") != std::string::npos)
            FTarget->Clear();
        FTarget->setFocus();
    }
    // The form is released after closing, so nothing may rely on it once ShowModal has returned.
    action = caFree;
}

bool OpenPriceRef(TComponent* owner, TEdit* target, TEdit* fractionTarget, records::SymbolRecord* orderSymbol,
                  double centre)
{
    // False means only that the target or symbol is missing; the result is true even when no
    // ladder could be built.
    if (!target || !orderSymbol)
        return false;
    if (!_TFormPriceRef)
        _TFormPriceRef = CreateForm<TTFormPriceRef>(owner);
    // ShowLadder can return after the form has been closed and freed, so the pointer must be one
    // that turns null by itself.
    QPointer<TTFormPriceRef> ladder(static_cast<TTFormPriceRef*>(_TFormPriceRef));
    ladder->SetTarget(target);
    ladder->SetFractionTarget(fractionTarget);
    const bool shown = ladder->ShowLadder(orderSymbol, centre);
    // A ladder that had nothing to show never opened: it goes now, as a closed one does.
    if (!shown && ladder && !ladder->Visible())
        ladder->Free();
    return true;
}

bool IsPriceRefShown()
{
    return _TFormPriceRef && _TFormPriceRef->Visible();
}
