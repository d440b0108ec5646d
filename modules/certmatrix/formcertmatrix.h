// TFormCertMatrix: the enhanced warrant window, a shell with no controls of its own. It hosts
// two windows of other modules by form class: the warrant search window (TDerivSheetForm) on top
// and the quote board's page view (TFormCateView) below, opened on the warrant board, so that a
// search's result list, which the search window publishes through the window links, fills the
// board under it. The shell keeps each hosted window's state inside its own (INI text, one
// section per class with the state as a hexadecimal "Param") and passes window-link notices on
// to its hosted windows.
#pragma once

#include "common/forms/childslot.h"
#include "mdichild/mdichild.h"

#include <string>

class TMemIniFile;
class TStream;
class TStrings;

class TFormCertMatrix : public TMDIChild {
public:
    static constexpr const char* DefaultCaption = "權證看板";
    static constexpr int FormWidth = 870;
    static constexpr int FormHeight = 640;

    explicit TFormCertMatrix(TComponent* owner);
    TFormCertMatrix(TComponent* owner, TFormStyle style);
    ~TFormCertMatrix() override;

    // The hosted windows in creation order: 0 the warrant search, 1 the page view.
    const TChildSlots& Children() const { return children_; }

    // Creates the two slots unless the shell has them.
    void AddChildren();
    void LayoutChildren();
    // Without an INI the launch defaults (the page view opens the warrant board), else every
    // slot's state from the shell's saved state.
    void LoadChildParams(const TMemIniFile* ini);
    void ImportChildParams();
    void SaveChildParams(TMemIniFile& ini);

    // The module's Execute, the host's view restore and save.
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The page view's launch state (tab strip hidden, the warrant board) into its slot.
    void WritePageViewDefaults();
    void MDIChildCreate();
    void MDIChildDestroy();

    TChildSlots children_;
    TShellLinks links_;
};

// The window Execute reuses; null until it first makes one and once that one is gone.
extern "C" TFormCertMatrix* _FormCertMatrix;
