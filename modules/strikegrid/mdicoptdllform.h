// TMDICOptDllForm ("選擇權多功能畫面"): the option board container. It hosts, one at a time, four
// windows of other modules by form class (ticks, five-level quote, option chart, strategy
// explanation) behind a row of buttons along its bottom edge, passes quote and link messages on
// to them, keeps their states inside its own binary state (optdllstate.h) and enables the option
// buttons only while the linked symbol is an option.
#pragma once

#include "common/forms/childslot.h"
#include "mdichild/mdichild.h"
#include "modules/strikegrid/optdllstate.h"

#include <array>
#include <memory>
#include <string>

class TBitBtn;
class TMemoryStream;
class TStream;
struct TWMKey;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TMDICOptDllForm : public TMDIChild {
public:
    static constexpr const char* SlotClasses[kOptDllSlots] = {"TTickSelfForm", "TOtherQuoteForm", "TMDICOptChart",
                                                              "TMDICOptExplain"};

    explicit TMDICOptDllForm(TComponent* owner);
    ~TMDICOptDllForm() override;

    TBitBtn* ButtonTick = nullptr;
    TBitBtn* ButtonRTSQB = nullptr;
    TBitBtn* ButtonOptChart = nullptr;
    TBitBtn* ButtonOptExplain = nullptr;
    TBitBtn* ButtonOptCal = nullptr;
    TBitBtn* ButtonTa = nullptr;
    TBitBtn* ButtonETick = nullptr;

    void ButtonClick(TComponent* sender);

    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void ShortCutEvent(TWMKey* key, bool* handled);

    int ActiveSlot() const { return active_; }
    // The slot's hosted window; null until it is made, or when its module has none.
    TForm* SlotForm(int slot) const;
    const TMemoryStream* SlotStream(int slot) const;
    // Enables the option buttons for an option or no symbol, else disables them and leaves an
    // option slot for the ticks.
    void OptionCheck(records::TQuoteSymbolRecord* record);
    void LayoutButtons();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildDestroy();
    void MDIChildResize();
    void CreateSlotForm(int slot);
    // The option pages not made yet, made (hidden) for an option about to be handed to them.
    void MakeOptionPages(records::TQuoteSymbolRecord* record);
    void ShowSlot(int slot);
    void Forward(UINT msg, WPARAM wParam, LPARAM lParam);
    TBitBtn* SlotButton(int slot) const;

    std::array<std::unique_ptr<TChildSlot>, kOptDllSlots> slots_;
    std::array<std::unique_ptr<TMemoryStream>, kOptDllSlots> streams_;
    std::array<TOptDllEntry, kOptDllSlots> entries_;
    std::string settings_;
    int active_ = 0;
    // The symbol the container was last sent (the host's symbol message), for a form made later.
    records::TQuoteSymbolRecord* shown_ = nullptr;
};

extern "C" TMDICOptDllForm* MDICOptDllForm;
