/*
 * Passes control from window messages and button clicks to four slots, each pairing a form class
 * with a button and a stream of saved bytes by the same index. A symbol notice sets the option
 * buttons, makes the missing option pages, is remembered in shown_ and is then forwarded to the
 * slots. A click leads through ShowSlot, which makes the form on demand and fills it from its
 * stream. ImportParam must fill entries_ and streams_ before it makes forms, because
 * CreateSlotForm reads both; ExportParam gathers the forms' states back into them.
 */
#include "modules/strikegrid/mdicoptdllform.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/plugincontract.h"
#include "common/contracts/quotenotices.h"
#include "common/options/option.h"
#include "components/forms/formbuilder.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"

#include <algorithm>
#include <vector>

namespace {

using TOptDllControlRow = formbuilder::TControlRow<TMDICOptDllForm, TBitBtn>;

// ButtonTa has no slot, so LayoutButtons leaves it where this table puts it, and CreateSlotForm
// takes its top as a new form's first height. Moving that row changes that height.
const TOptDllControlRow ControlRows[] = {
    {"ButtonTick", &TMDICOptDllForm::ButtonTick, "MDICOptDllForm", 0, 181, 90, 24, "Caption=量價走勢",
     "OnClick=ButtonClick"},
    {"ButtonRTSQB", &TMDICOptDllForm::ButtonRTSQB, "MDICOptDllForm", 0, 181, 90, 24, "Caption=五檔報價",
     "OnClick=ButtonClick"},
    {"ButtonOptChart", &TMDICOptDllForm::ButtonOptChart, "MDICOptDllForm", 0, 181, 90, 24,
     "Caption=選擇權圖型\nEnabled=0", "OnClick=ButtonClick"},
    {"ButtonOptExplain", &TMDICOptDllForm::ButtonOptExplain, "MDICOptDllForm", 0, 181, 90, 24,
     "Caption=策略說明\nEnabled=0", "OnClick=ButtonClick"},
    {"ButtonOptCal", &TMDICOptDllForm::ButtonOptCal, "MDICOptDllForm", 0, 181, 90, 24,
     "Caption=選擇權計算\nEnabled=0\nVisible=0", "OnClick=ButtonClick"},
    {"ButtonTa", &TMDICOptDllForm::ButtonTa, "MDICOptDllForm", 0, 136, 90, 24, "Caption=技術分析\nVisible=0",
     "OnClick=ButtonClick"},
    {"ButtonETick", &TMDICOptDllForm::ButtonETick, "MDICOptDllForm", 0, 136, 90, 24, "Caption=相關資訊\nVisible=0",
     "OnClick=ButtonClick"},
};

// Of the classes in SlotClasses this matches slots 2 and 3; TMDICOptCal has a button but no slot.
bool IsOptionClass(const std::string& name)
{
    return name == "TMDICOptChart" || name == "TMDICOptExplain" || name == "TMDICOptCal";
}

} // namespace

TMDICOptDllForm::TMDICOptDllForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICOptDllForm");
    SetCaption("選擇權多功能畫面");
    resize(720, 205);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    formbuilder::Build(this, "MDICOptDllForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("ButtonClick", &TMDICOptDllForm::ButtonClick)));
    // Designed disabled, whatever the builder made of the table's line.
    ButtonOptChart->setEnabled(false);
    ButtonOptExplain->setEnabled(false);
    ButtonOptCal->setEnabled(false);
    ButtonOptCal->hide();
    ButtonTa->hide();
    ButtonETick->hide();
    // The streams live as long as the container and are only cleared and refilled, so the other
    // methods use them without a null check.
    for (auto& stream : streams_)
        stream = std::make_unique<TMemoryStream>();
    LayoutButtons();
    OnDestroy = [this] { MDIChildDestroy(); };
    // Another container may have become the global one meanwhile, so the pointer is cleared only
    // while it still names this window.
    OnClose = [this](TCloseAction& action) {
        action = caFree;
        if (MDICOptDllForm == this)
            MDICOptDllForm = nullptr;
    };
    OnResize = [this] { MDIChildResize(); };
    // Hosted windows hang on the container's native handle. When that is replaced, each form
    // already made is given the new parent; a null new handle means there is nothing to attach to
    // yet.
    OnHandleChanged = [this](TComponent*, HWND, HWND newHandle) {
        if (!newHandle || !deskapi::SetDLLParent)
            return;
        for (auto& slot : slots_)
            if (slot && slot->Form())
                deskapi::SetDLLParent(slot->Form()->Handle(), newHandle);
    };
    SetFormStyle(fsMDIChild);
}

TMDICOptDllForm::~TMDICOptDllForm()
{
    MDIChildDestroy();
}

// Runs from OnDestroy and again from the destructor. Resetting an empty slot does nothing, so the
// second run has no effect. Slots go in reverse order of their index.
void TMDICOptDllForm::MDIChildDestroy()
{
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        it->reset();
    if (MDICOptDllForm == this)
        MDICOptDllForm = nullptr;
}

// The order here must match SlotClasses, since one index picks both the button and the form class.
// The calculation, Ta and ETick buttons belong to no slot.
TBitBtn* TMDICOptDllForm::SlotButton(int slot) const
{
    TBitBtn* const buttons[kOptDllSlots] = {ButtonTick, ButtonRTSQB, ButtonOptChart, ButtonOptExplain};
    return slot >= 0 && slot < kOptDllSlots ? buttons[slot] : nullptr;
}

// A slot object can exist without a live form, so callers test this result and not slots_ to learn
// whether there is a window to use.
TForm* TMDICOptDllForm::SlotForm(int slot) const
{
    if (slot < 0 || slot >= kOptDllSlots || !slots_[static_cast<std::size_t>(slot)])
        return nullptr;
    const TChildSlot& s = *slots_[static_cast<std::size_t>(slot)];
    return s.Live() ? s.Form() : nullptr;
}

const TMemoryStream* TMDICOptDllForm::SlotStream(int slot) const
{
    return slot >= 0 && slot < kOptDllSlots ? streams_[static_cast<std::size_t>(slot)].get() : nullptr;
}

void TMDICOptDllForm::LayoutButtons()
{
    std::vector<TBitBtn*> shown;
    for (int i = 0; i < kOptDllSlots; ++i)
        if (!SlotButton(i)->isHidden())
            shown.push_back(SlotButton(i));
    if (shown.empty())
        return;
    int widths = 0;
    for (TBitBtn* b : shown)
        widths += b->width();
    // Equal gaps go before, between and after the buttons. At width 720 four buttons of 90 leave
    // 360 for 5 gaps of 72, so they start at 72, 234, 396 and 558. When the buttons are wider than
    // the window the gap is 0 and they stand edge to edge.
    const int gap = std::max(0, (width() - widths) / static_cast<int>(shown.size() + 1));
    int left = gap;
    for (TBitBtn* b : shown) {
        b->move(left, height() - b->height());
        left += b->width() + gap;
    }
}

void TMDICOptDllForm::MDIChildResize()
{
    // The buttons move first because their top edge is the height left for the forms: at height
    // 205 a button 24 high sits at 181. Hidden forms are resized too.
    LayoutButtons();
    const int top = SlotButton(active_)->y();
    for (int i = 0; i < kOptDllSlots; ++i)
        if (TForm* form = SlotForm(i))
            form->SetBounds(0, 0, width(), top);
    if (TForm* form = SlotForm(active_))
        form->Show();
}

// Makes the slot's form if need be, then loads its saved state. ImportParam also calls it for
// slots already live, which reloads them.
void TMDICOptDllForm::CreateSlotForm(int i)
{
    auto& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot)
        slot = std::make_unique<TChildSlot>(this, SlotClasses[i]);
    if (!slot->Live())
        return;
    // A provisional height; ShowSlot sets the real one from the slot's own button.
    slot->Form()->SetBounds(0, 0, width(), ButtonTa->y());
    // The first directory entry of the class gives the saved data; none gives an empty state.
    int from = -1;
    // Data is matched by class name and not by position, so a state whose third entry names
    // TTickSelfForm still feeds slot 0 from stream 2. With duplicate names the first wins.
    for (int k = 0; k < kOptDllSlots; ++k)
        if (entries_[static_cast<std::size_t>(k)].Name == SlotClasses[i]) {
            from = k;
            break;
        }
    TMemoryStream* param = slot->Param();
    param->Clear();
    if (from >= 0)
        streams_[static_cast<std::size_t>(from)]->SaveToStream(param);
    // The import runs even with an empty Param, and before the symbol below is sent.
    slot->Import();
    // A form made after a symbol came (its button pressed later) shows that symbol too, as the
    // forms made before it do.
    if (shown_)
        slot->Send(deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(shown_));
}

void TMDICOptDllForm::MakeOptionPages(records::TQuoteSymbolRecord* record)
{
    if (!record || !TOption(record).IsOptionSymbol())
        return;
    // The chart and the explanation each take the option's premium when the option reaches
    // them: both are made first and then get it together, so that the page opened later shows
    // the premium (and break-even) of the one opened first, not the one the option trades at by
    // then.
    records::TQuoteSymbolRecord* const before = shown_;
    // CreateSlotForm sends shown_ to a form it makes. With it null, the new pages don't get the
    // previous symbol; WndProc forwards the new one to them right after this method. The old value
    // is put back at the end.
    shown_ = nullptr;
    for (int i = 0; i < kOptDllSlots; ++i) {
        if (!IsOptionClass(SlotClasses[i]) || SlotForm(i))
            continue;
        CreateSlotForm(i);
        // The active slot stays as it is, so making pages in the background doesn't cover the page
        // in view.
        if (TForm* form = SlotForm(i); form && i != active_)
            form->Hide();
    }
    shown_ = before;
}

// Switches pages. If the slot's module yields no form it returns before touching active_ or the
// other forms, so the current page stays.
void TMDICOptDllForm::ShowSlot(int i)
{
    if (i < 0 || i >= kOptDllSlots)
        return;
    if (!SlotForm(i))
        CreateSlotForm(i);
    TForm* form = SlotForm(i);
    if (!form)
        return;
    form->Show();
    for (int k = 0; k < kOptDllSlots; ++k)
        if (k != i)
            if (TForm* other = SlotForm(k); other && !other->isHidden())
                other->Hide();
    active_ = i;
    // Needed for a form just made, which still has the provisional height from CreateSlotForm.
    form->SetBounds(0, 0, width(), SlotButton(i)->y());
    form->Show();
}

// Passing the container itself as sender means "show the active slot again", as ImportParam does.
// A button without a slot matches nothing and is ignored.
void TMDICOptDllForm::ButtonClick(TComponent* sender)
{
    if (sender == this) {
        ShowSlot(active_);
        return;
    }
    for (int i = 0; i < kOptDllSlots; ++i)
        if (sender == SlotButton(i)) {
            ShowSlot(i);
            return;
        }
}

// Null, empty or unrecognised params clear the entries and streams, and then only the tick slot is
// shown.
void TMDICOptDllForm::ImportParam(TStream* params)
{
    std::string bytes;
    if (params && params->Size() > 0) {
        bytes.resize(static_cast<std::size_t>(params->Size()));
        params->SetPosition(0);
        // Shrinks the buffer to what was really read, so a short read leaves no padding zeros for
        // the decoder.
        bytes.resize(static_cast<std::size_t>(params->Read(bytes.data(), static_cast<int>(bytes.size()))));
    }
    const TOptDllState state = DecodeOptDllState(bytes);
    entries_ = state.Entries;
    for (int i = 0; i < kOptDllSlots; ++i) {
        TMemoryStream* stream = streams_[static_cast<std::size_t>(i)].get();
        stream->Clear();
        const auto& data = state.Data[static_cast<std::size_t>(i)];
        if (state.Valid && data)
            stream->WriteBuffer(data->data(), static_cast<int>(data->size()));
        stream->SetPosition(0);
    }
    if (state.Valid && state.Settings) {
        settings_ = *state.Settings;
        TMemoryStream text;
        text.WriteBuffer(settings_.data(), static_cast<int>(settings_.size()));
        TMemIniFile ini("");
        ini.LoadFromStream(&text);
        // A key absent from the settings text counts as enabled. Without a settings text the
        // buttons keep their present state.
        ButtonOptChart->setEnabled(ini.ReadBool("Config", "ButtonOptChart", true));
        ButtonOptCal->setEnabled(ini.ReadBool("Config", "ButtonOptCal", true));
        ButtonOptExplain->setEnabled(ini.ReadBool("Config", "ButtonOptExplain", true));
    }
    LayoutButtons();
    active_ = 0;
    // A recognised state makes all four forms at once, hidden ones included. An active class that
    // matches no slot leaves slot 0 active.
    if (state.Valid)
        for (int i = 0; i < kOptDllSlots; ++i) {
            CreateSlotForm(i);
            if (state.ActiveClass == SlotClasses[i])
                active_ = i;
        }
    ButtonClick(this);
}

void TMDICOptDllForm::ExportParam(TStream* params)
{
    if (!params)
        return;
    // The settings text is rebuilt from the buttons' current state, replacing what the last import
    // kept in settings_.
    TMemIniFile ini("");
    ini.WriteBool("Config", "ButtonOptChart", ButtonOptChart->isEnabled());
    ini.WriteBool("Config", "ButtonOptCal", ButtonOptCal->isEnabled());
    ini.WriteBool("Config", "ButtonOptExplain", ButtonOptExplain->isEnabled());
    TMemoryStream text;
    ini.SaveToStream(&text);
    settings_.assign(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
    std::array<std::string, kOptDllSlots> names;
    std::array<std::string, kOptDllSlots> data;
    for (int i = 0; i < kOptDllSlots; ++i) {
        auto& slot = slots_[static_cast<std::size_t>(i)];
        TMemoryStream* stream = streams_[static_cast<std::size_t>(i)].get();
        // A module without an ExportParam function can't supply a state, so its slot falls through
        // to the bytes already held in its stream.
        if (slot && slot->Live() && slot->Library()->GetFunctions() && slot->Library()->GetFunctions()->ExportParam) {
            slot->Export();
            stream->Clear();
            slot->Param()->SaveToStream(stream);
            entries_[static_cast<std::size_t>(i)].Name = SlotClasses[i];
        }
        // A slot never made keeps the data (and the name) of the last import.
        names[static_cast<std::size_t>(i)] = entries_[static_cast<std::size_t>(i)].Name.empty()
            ? SlotClasses[i]
            : entries_[static_cast<std::size_t>(i)].Name;
        data[static_cast<std::size_t>(i)].assign(static_cast<const char*>(stream->Memory()),
                                                 static_cast<std::size_t>(stream->Size()));
    }
    const std::string bytes = EncodeOptDllState(SlotClasses[active_], names, data, settings_);
    params->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

void TMDICOptDllForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (auto& slot = slots_[static_cast<std::size_t>(active_)])
        slot->ShortCut(key, handled);
}

// A null record counts as an option, which is how a link message turns the buttons on without a
// symbol to test.
void TMDICOptDllForm::OptionCheck(records::TQuoteSymbolRecord* record)
{
    bool option = !record;
    if (record) {
        TOption wrapper(record);
        option = wrapper.IsOptionSymbol();
    }
    ButtonOptChart->setEnabled(option);
    ButtonOptCal->setEnabled(option);
    ButtonOptExplain->setEnabled(option);
    // Leaves an option page whose button has just been disabled; other pages stay in view.
    if (!option && IsOptionClass(SlotClasses[active_]))
        ButtonClick(ButtonTick);
}

// Hidden forms get the message too, so a page is up to date when its button is pressed.
void TMDICOptDllForm::Forward(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < kOptDllSlots; ++i)
        if (auto& slot = slots_[static_cast<std::size_t>(i)])
            slot->Send(msg, wParam, lParam);
}

LRESULT TMDICOptDllForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case VNTR_SYNCLINK:
        OptionCheck(nullptr);
        Forward(msg, wParam, lParam);
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        if (wParam == 1) {
            // The order matters. OptionCheck may make the tick form, which then gets the old
            // shown_ first; the pages must exist before Forward so that the new symbol reaches
            // them there. A null record enables the buttons, makes no pages and clears shown_.
            OptionCheck(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
            MakeOptionPages(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
            shown_ = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
        }
        Forward(msg, wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE:
    case FM_CLASSNOTICE:
    case WM_OPTIONLEGSIDE:
        Forward(msg, wParam, lParam);
        return 0;
    case WM_OPTIONSHOWTICKS:
        ButtonClick(ButtonTick);
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
