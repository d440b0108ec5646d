/*
 * Runs a window that hosts four quote windows: slots 0 and 1 follow the main symbol, while slots 2
 * and 3 share the right area, one per page, and follow that symbol's underlying. FormCreate makes
 * the slots hidden, and layout, painting and the relaying of links wait until LoadState has run.
 * mainKey_ is the state the rest hangs on: links, symbol notices and the restore set it, and
 * records and underlying are looked up from it again when needed. Hosted windows get their symbol
 * as a custom notice carrying a record pointer, and SaveState gathers their bytes back into one
 * state.
 */
#include "modules/twincert/twincertform.h"

#include "modules/tickerwall/shared/warrants.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/followedsymbol.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "components/forms/formbuilder.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cstring>
#include <vector>

TTwinCertForm* _TwinCertForm = nullptr;

namespace {

constexpr const char* kLabelFont = "細明體";
// The design's colours 12763842 (0x00C2C2C2, light grey) and 53970 (0x0000D2D2: red and green
// 0xD2, a yellow), written as RGB.
constexpr QRgb kLightGrey = 0xC2C2C2;
constexpr QRgb kYellow = 0xD2D200;

using TTwinCertControlRow = formbuilder::TControlRow<TTwinCertForm, TLabel, TBitBtn>;

// The positions here hold only until the first FormResize, which puts the buttons and labels on
// the bottom row; the button sizes stay in use there. The labels start with no width because
// UpdateLabels sizes them to their text. The handler names must match those given to Build in the
// constructor.
const TTwinCertControlRow ControlRows[] = {
    {"Label1", &TTwinCertForm::Label1, "TwinCertForm", 0, 0, 0, 18, "Caption=", ""},
    {"Label2", &TTwinCertForm::Label2, "TwinCertForm", 0, 0, 0, 18, "Caption=", ""},
    {"Button1", &TTwinCertForm::Button1, "TwinCertForm", 0, 0, 75, 22, "Caption=價量走勢", "OnClick=Button1Click"},
    {"Button2", &TTwinCertForm::Button2, "TwinCertForm", 75, 0, 75, 22, "Caption=五檔報價", "OnClick=Button2Click"},
};

// Changes one role in a copy of the widget's palette, so its other colours stay as they are.
void SetColour(QWidget* w, QRgb rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(rgb));
    w->setPalette(p);
}

void SetPixelFont(QWidget* w, int pixels)
{
    QFont f(QString::fromUtf8(kLabelFont));
    f.setPixelSize(pixels);
    w->setFont(f);
}

// Reads from the start wherever the stream stands, and cuts the result to the count really read. A
// null or empty stream gives an empty string, which LoadState takes as "nothing saved".
std::string ReadAll(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

} // namespace

TTwinCertForm::TTwinCertForm(TComponent* owner, TFormStyle style) : TMDIChild(owner)
{
    // OnQuoteNotice writes this name into the marker file as its ID, so a new name here also
    // changes that entry.
    SetName("TwinCertForm");
    SetCaption("權證TICK");
    resize(800, 400);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    formbuilder::Build(this, "TwinCertForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TTwinCertForm::Button1Click),
                                             formbuilder::Handler("Button2Click", &TTwinCertForm::Button2Click)));
    // Build has to come first: it makes the labels and buttons that the fonts are set on.
    SetPixelFont(Label1, 16);
    SetPixelFont(Label2, 16);
    SetPixelFont(Button1, 13);
    SetPixelFont(Button2, 13);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { FormResize(); };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) { HandleChanged(oldHandle, newHandle); };
    // The style is set after the handlers, so a change of handle that it causes would already
    // reach HandleChanged.
    SetFormStyle(style);
}

TTwinCertForm::~TTwinCertForm()
{
    // FormDestroy is also the OnDestroy handler and so can run twice for one window; whatever is
    // added to it must bear a second run.
    FormDestroy();
}

void TTwinCertForm::FormCreate()
{
    main_ = std::make_unique<TSymbol>();
    underlying_ = std::make_unique<TSymbol>();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    firstNotice_ = true;
    // While layoutReady_ is false FormResize and paintEvent do nothing, and while importDone_ is
    // false links are noted but not relayed. LoadState sets both.
    linkArrived_ = importDone_ = layoutReady_ = false;
    mainRecord_ = nullptr;
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    std::string folder = root ? root : "";
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    // Without an application root there is no installation to mark (and no folder to write to).
    markerFile_ = folder.empty() ? std::string() : folder + "Config/TwinCert.ini";
    Label1->SetCaption("");
    Label2->SetCaption("");
    SetColour(Label1, kLightGrey);
    // The order of SlotClasses fixes the slot numbers used throughout: 0 is the left column, 1 the
    // second, 2 and 3 the right area.
    for (const char* name : SlotClasses)
        children_.push_back(std::make_unique<TChildSlot>(this, name));
    // Each hosted window shows once the state has given it its symbol.
    for (auto& slot : children_)
        if (slot->Form())
            slot->Form()->Hide();
}

void TTwinCertForm::FormDestroy()
{
    childslot::Clear(children_);
    sync_.reset();
    // Cleared only if it still points to this window, so closing one window leaves the pointer to
    // another intact.
    if (_TwinCertForm == this)
        _TwinCertForm = nullptr;
}

// Gives null for an index out of range and for a slot whose hosted window is no longer live, so
// callers test the result before each use. Code that needs only a slot's saved bytes goes to
// children_ directly, as those can be kept without a live window.
TChildSlot* TTwinCertForm::Slot(int index) const
{
    if (index < 0 || index >= static_cast<int>(children_.size()))
        return nullptr;
    TChildSlot* slot = children_[static_cast<std::size_t>(index)].get();
    return slot->Live() ? slot : nullptr;
}

records::TQuoteSymbolRecord* TTwinCertForm::Find(const records::TSymbolKey& key) const
{
    // The stock of the default key (2330 of sub-exchange 0) is filed under any kind by a quote
    // server that names no kind of its stocks: the lookup takes either.
    return TFollowedSymbol::Find(key);
}

// Gives a result only for a symbol of class OPTS: the first key in the list the host returns for
// it is taken as the underlying. An unknown symbol, a missing list, an empty list or a blank first
// code gives null, and callers then blank the labels or pass on the message they had.
records::TQuoteSymbolRecord* TTwinCertForm::FindUnderlying(const records::TSymbolKey& key) const
{
    records::TQuoteSymbolRecord* record = Find(key);
    TSymbol symbol;
    symbol.Attach(record);
    if (!record || !(symbol.GetClassCode() == std::string_view("OPTS")))
        return nullptr;
    const char* list = pricelink::GetWarrants ? pricelink::GetWarrants(&key) : nullptr;
    if (!list)
        return nullptr;
    TWarrants warrants(list);
    if (warrants.GetPartCount() <= 0)
        return nullptr;
    const records::TSymbolKey first = warrants.GetWarrantKey(0);
    return first.sno[0] ? Find(first) : nullptr;
}

void TTwinCertForm::ImportChild(int index)
{
    TChildSlot* slot = Slot(index);
    // Bytes go to a hosted window once per restore, and an empty slot gets no import at all. The
    // handedOver_ mark also tells SaveState which slots to export.
    if (!slot || handedOver_[static_cast<std::size_t>(index)] || slot->Param()->Size() == 0)
        return;
    handedOver_[static_cast<std::size_t>(index)] = true;
    if (slot->Library()->ClassName != "TFormBrowser")
        slot->Import();
}

// Needs FormCreate to have run, since it uses main_ and the slots. It fills the key, page and slot
// streams first, then hands the bytes to the hosted windows, and sends the second and right-hand
// windows their symbols last.
void TTwinCertForm::LoadState(TStream* stream)
{
    importDone_ = true;
    handedOver_.fill(false);
    const std::string bytes = ReadAll(stream);
    if (!bytes.empty()) {
        TTwinCertState state;
        const TTwinCertDecode read = DecodeTwinCertState(bytes, state);
        // A key that a link brought before the restore wins over the saved one; the page is taken
        // from the state either way.
        if (read.KeyRead && !linkArrived_)
            mainKey_ = state.Key;
        if (read.PageRead)
            page_ = state.Page;
        for (int i = 0; i < kTwinCertSlots && i < static_cast<int>(children_.size()); ++i) {
            TMemoryStream* param = children_[static_cast<std::size_t>(i)]->Param();
            const auto& saved = state.Streams[static_cast<std::size_t>(i)];
            // Only the damaged slot is emptied. Slots after it were not decoded, so they keep the
            // bytes they had: with slot 1 damaged, slot 0 is restored, 1 is cleared, and 2 and 3
            // are left alone.
            if (i == read.BadSlot)
                param->Clear();
            else if (saved) {
                param->Clear();
                param->WriteBuffer(saved->data(), static_cast<int>(saved->size()));
                param->SetPosition(0);
            }
        }
    } else {
        mainKey_ = records::TSymbolKey{};
        mainKey_.exc = 1;
        mainKey_.sexc = 0;
        // Copies the four digits only; the zeroed key supplies the end of the string.
        std::memcpy(mainKey_.sno, "2330", 4);
        page_ = 1;
    }
    mainRecord_ = Find(mainKey_);
    main_->Attach(mainRecord_);
    if (mainRecord_)
        if (TChildSlot* first = Slot(0)) {
            first->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(mainRecord_));
            first->Form()->Show();
        }
    // Must be set before the FormResize call below, which otherwise returns without placing
    // anything.
    layoutReady_ = true;
    for (int i = 0; i < kTwinCertSlots; ++i) {
        ImportChild(i);
        if (TChildSlot* slot = Slot(i)) {
            if (mainRecord_)
                if (TChildSlot* first = Slot(0))
                    first->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(mainRecord_));
            // Shows both windows of the right area for now; the button handler called at the end
            // hides the one that is not on the current page.
            slot->Form()->Show();
        }
    }
    FormResize();
    if (TChildSlot* quote = Slot(1))
        quote->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(mainRecord_));
    records::TQuoteSymbolRecord* u = FindUnderlying(mainKey_);
    for (int i : {2, 3})
        if (TChildSlot* slot = Slot(i))
            slot->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(u));
    if (children_.size() == kTwinCertSlots) {
        // Going through the button handlers also brings the page into range: a saved page of 5
        // runs Button1Click, which sets page_ to 0.
        if (page_ == 1)
            Button2Click();
        else
            Button1Click();
    }
}

void TTwinCertForm::SaveState(TStream* stream)
{
    if (!stream)
        return;
    TTwinCertState state;
    state.Key = mainKey_;
    state.Page = page_;
    for (int i = 0; i < kTwinCertSlots && i < static_cast<int>(children_.size()); ++i) {
        TChildSlot* slot = children_[static_cast<std::size_t>(i)].get();
        // Only slots that were handed bytes are asked for fresh ones. The others keep their stream
        // as it is, so a slot restored without bytes is saved without bytes.
        if (handedOver_[static_cast<std::size_t>(i)])
            slot->Export();
        const TMemoryStream* param = slot->Param();
        if (param->Size() > 0)
            state.Streams[static_cast<std::size_t>(i)] =
                std::string(static_cast<const char*>(param->Memory()), static_cast<std::size_t>(param->Size()));
    }
    const std::string bytes = EncodeTwinCertState(state);
    stream->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

// Undoes what WakeUp and HandleChanged opened for this handle, then puts the hosted windows to
// sleep. Each host entry is tested because the pointer can be null.
void TTwinCertForm::GoSleep()
{
    if (pricelink::CloseExchInfo)
        pricelink::CloseExchInfo(Handle());
    if (pricelink::CloseRelation)
        pricelink::CloseRelation(Handle());
    for (auto& slot : children_)
        slot->Sleep();
}

void TTwinCertForm::WakeUp()
{
    if (pricelink::OpenExchInfo)
        pricelink::OpenExchInfo(Handle());
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(Handle());
    for (auto& slot : children_)
        slot->Wake();
}

// The host's openings are tied to a window handle, so they are closed for the old one and opened
// for the new one, and the hosted windows are given the new parent. Either handle may be null, and
// its half is then skipped.
void TTwinCertForm::HandleChanged(HWND oldHandle, HWND newHandle)
{
    if (oldHandle) {
        if (pricelink::CloseExchInfo)
            pricelink::CloseExchInfo(oldHandle);
        if (pricelink::CloseRelation)
            pricelink::CloseRelation(oldHandle);
    }
    if (newHandle) {
        if (pricelink::OpenExchInfo)
            pricelink::OpenExchInfo(newHandle);
        if (pricelink::OpenRelation)
            pricelink::OpenRelation(newHandle);
        for (auto& slot : children_)
            if (slot->Form() && deskapi::SetDLLParent)
                deskapi::SetDLLParent(slot->Form()->Handle(), newHandle);
    }
}

void TTwinCertForm::OnSyncData(TSyncItem* item)
{
    // Takes item 0 only, and only if it is at least as long as a key; a longer item gives its
    // leading bytes. A refused item leaves mainKey_ as it was.
    if (!item || !item->Data || item->Id != 0 || item->Size < static_cast<std::int32_t>(sizeof mainKey_))
        return;
    std::memcpy(&mainKey_, item->Data, sizeof mainKey_);
}

// Slots 0 and 1 get the message unchanged. For slots 2 and 3 it is replaced by a symbol notice
// with the underlying's record, or passed on as it came if there is none. mainKey_ must already
// hold the new symbol, because the underlying is found from it.
void TTwinCertForm::RelayLink(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (int i : {0, 1})
        if (TChildSlot* slot = Slot(i))
            slot->Send(msg, wParam, lParam);
    for (int i : {2, 3}) {
        TChildSlot* slot = Slot(i);
        if (!slot)
            continue;
        if (records::TQuoteSymbolRecord* u = FindUnderlying(mainKey_)) {
            msg = deskapi::VNTR_CUSTOMNOTICE;
            wParam = 1;
            lParam = reinterpret_cast<LPARAM>(u);
        }
        slot->Send(msg, wParam, lParam);
    }
    UpdateLabels();
}

void TTwinCertForm::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    // Format 9 counts with subtype 7, 12 or 14, and format 12 with any subtype: (9, 7) and (12, 1)
    // pass, (9, 3) does not.
    const bool acted = (format == 9 && (subtype == 7 || subtype == 12 || subtype == 14)) || format == 12;
    // The file is looked for last, so other notices cost no disk access. Leaving here keeps
    // firstNotice_ set, so a dropped notice does not use up the one resend.
    if (!acted || !firstNotice_ || (!markerFile_.empty() && FileExists(markerFile_)))
        return;
    if (!markerFile_.empty()) {
        TMemIniFile marker(markerFile_);
        marker.WriteString("System", "ID", Name());
        try {
            marker.UpdateFile();
        } catch (const Exception&) {
            // A folder that cannot be written only resends the symbols at every first notice.
        }
    }
    ResendSymbols(WM_QUOTEUPDATE, wParam, lParam);
    firstNotice_ = false;
}

// Unlike RelayLink, this looks the main record up afresh and sends it to slots 0 and 1 in place of
// the message; only slots 2 and 3 can get the original notice, when no underlying is found.
void TTwinCertForm::ResendSymbols(UINT msg, WPARAM wParam, LPARAM lParam)
{
    records::TQuoteSymbolRecord* record = Find(mainKey_);
    for (int i : {0, 1})
        if (TChildSlot* slot = Slot(i))
            slot->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    records::TQuoteSymbolRecord* u = FindUnderlying(mainKey_);
    for (int i : {2, 3})
        if (TChildSlot* slot = Slot(i)) {
            if (u)
                slot->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(u));
            else
                slot->Send(msg, wParam, lParam);
        }
    UpdateLabels();
}

void TTwinCertForm::Button1Click()
{
    page_ = 0;
    if (TChildSlot* slot = Slot(2))
        slot->Form()->Hide();
    if (TChildSlot* slot = Slot(3))
        slot->Form()->Show();
    UpdateLabels();
}

void TTwinCertForm::Button2Click()
{
    page_ = 1;
    if (TChildSlot* slot = Slot(2))
        slot->Form()->Show();
    if (TChildSlot* slot = Slot(3))
        slot->Form()->Hide();
    UpdateLabels();
}

// Looks the main record up again, so one that was missing earlier is picked up here. The labels
// name the underlying and are blank on page 0 or without an underlying.
void TTwinCertForm::UpdateLabels()
{
    mainRecord_ = Find(mainKey_);
    main_->Attach(mainRecord_);
    records::TQuoteSymbolRecord* u = FindUnderlying(mainKey_);
    if (page_ != 1 || !u) {
        Label1->SetCaption("");
        Label2->SetCaption("");
        return;
    }
    underlying_->Attach(u);
    Label1->SetCaption("標的商品 : ");
    Label2->SetCaption(plat::Cp950ToUtf8(underlying_->GetText(fields::NAME).bytes));
    const QFontMetrics m1(Label1->font());
    const QFontMetrics m2(Label2->font());
    Label1->resize(m1.horizontalAdvance(QString::fromStdString(Label1->Caption())) + 5, Label1->height());
    Label2->resize(m2.horizontalAdvance(QString::fromStdString(Label2->Caption())) + 5, Label2->height());
    // Laid out from the right edge, so Label2 is placed before Label1. In a window 800 wide, a
    // Label2 of 60 goes to 735 and a Label1 of 90 to 640.
    Label2->move(width() - Label2->width() - 5, Label2->y());
    Label1->move(Label2->x() - Label1->width() - 5, Label1->y());
    SetColour(Label2, underlying_->GetKey().sexc == 1 ? kYellow : kLightGrey);
}

void TTwinCertForm::FormResize()
{
    if (!layoutReady_)
        return;
    // The two left columns take 62 percent of the width in equal halves, rounded down. At 800 wide
    // w is 248, divider_ 496 and rest 304. Slot 1 is one pixel narrower and the right area starts
    // at 497, which leaves columns 495 and 496 for the two-pixel divider.
    const int w = static_cast<int>(width() * 0.62 * 0.5);
    const int rest = width() - 2 * w;
    divider_ = 2 * w;
    const int h = height();
    for (int i = 0; i < kTwinCertSlots; ++i) {
        TChildSlot* slot = Slot(i);
        if (!slot)
            break;
        if (i == 0) {
            slot->Place(0, 0, w, h);
            slot->Form()->Show();
        } else if (i == 1) {
            slot->Place(w, 0, w - 1, h);
            slot->Form()->Show();
        } else {
            const int buttonsTop = h - Button1->height();
            Button1->move(divider_ + 1, buttonsTop);
            Button2->move(Button1->x() + Button1->width(), buttonsTop);
            Label1->move(Label1->x(), buttonsTop + 2);
            Label2->move(Label2->x(), buttonsTop + 2);
            slot->Place(divider_ + 1, 0, rest, buttonsTop);
            // This only ever shows the window of the current page; hiding the other one is left to
            // the button handlers.
            if ((i == 2 && page_ == 1) || (i == 3 && page_ == 0))
                slot->Form()->Show();
        }
    }
    // Runs after the labels got their new height on the button row, since their horizontal place
    // depends on the window's width.
    UpdateLabels();
    update();
}

void TTwinCertForm::paintEvent(QPaintEvent*)
{
    if (!layoutReady_)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(divider_, 0, divider_, height());
    if (Slot(0)) {
        // The same formula as in FormResize; the two must change together or the line leaves the
        // column edge.
        const int w = static_cast<int>(width() * 0.62 * 0.5);
        painter.drawLine(w - 1, 0, w - 1, height());
    }
}

LRESULT TTwinCertForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        // ReceiveSync comes before RelayLink because it brings the new key in through OnSyncData.
        // sync_ is null before FormCreate and after FormDestroy.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        if (importDone_)
            RelayLink(msg, wParam, lParam);
        linkArrived_ = true;
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        // The record pointer arrives in lParam and the key is taken from the record. linkArrived_
        // is not set here, so a key received this way before the restore gives way to a saved one.
        if (wParam == 1) {
            mainRecord_ = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
            main_->Attach(mainRecord_);
            mainKey_ = main_->GetKey();
            if (importDone_)
                RelayLink(msg, wParam, lParam);
        }
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
