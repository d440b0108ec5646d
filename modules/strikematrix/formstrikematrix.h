// TFormStrikeMatrix: the enhanced option board, a shell with no controls of its own that hosts
// five windows of other modules by form class: the index and futures banner, the strategy
// buttons and a strategy quote board in the left column, an option chart over the strategy
// explanation in the right. Its mode ("OptionBasic" or "OptionAdvance") chooses the strategy
// board. The shell keeps each hosted window's state inside its own (INI text, one section per
// class with the state as a hexadecimal "Param") and passes window-link notices on to its
// hosted windows, so a strategy button's template reaches the explanation beside it.
#pragma once

#include "common/forms/childslot.h"
#include "mdichild/mdichild.h"

#include <string>

class TMemIniFile;
class TStream;
class TStrings;

class TFormStrikeMatrix : public TMDIChild {
public:
    static constexpr const char* BasicMode = "OptionBasic";
    static constexpr const char* AdvanceMode = "OptionAdvance";
    static constexpr const char* DefaultCaption = "選擇權看板";

    explicit TFormStrikeMatrix(TComponent* owner);
    TFormStrikeMatrix(TComponent* owner, TFormStyle style);
    ~TFormStrikeMatrix() override;

    const std::string& Mode() const { return mode_; }
    // The hosted windows in slot order: banner, strategy buttons, strategy board, chart,
    // explanation; none for a mode that is neither of the two.
    const TChildSlots& Children() const { return children_; }

    // The hosted windows of the current mode, made anew (the old ones freed through their
    // libraries first).
    void BuildChildren();
    void LayoutChildren();
    // Without an INI the launch defaults (the first strategy button selected), else every
    // slot's state from the shell's saved state.
    void LoadChildParams(const TMemIniFile* ini);
    // Restoring hands the states first slot first, a launch last slot first.
    void ImportChildParams(bool firstToLast);
    void SaveChildParams(TMemIniFile& ini);

    // The module's Execute, the host's view restore and save.
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The strategy buttons' launch state (the first strategy selected) into their slot.
    void WriteButtonDefaults();
    void MDIChildDestroy();

    std::string mode_;
    TChildSlots children_;
    TShellLinks links_;
};

// The window Execute reuses; null until it first makes one and once that one is gone.
extern "C" TFormStrikeMatrix* _FormStrikeMatrix;
