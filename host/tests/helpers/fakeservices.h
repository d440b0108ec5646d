// Test stand-ins for the controller and the frames list as the host's services see them.
#pragma once

#include "common/contracts/hostservices.h"
#include "host/frames/hostframes.h"
#include "host/services/controllerservices.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Answers the host services from public fields and keeps what they ask for, so a case fills the
// fields, runs a service and then reads the fields back. State set through a call is seen by the
// matching getter at once, as with the active frame, the saved frame and the hidden flag. Opening
// frames, showing band items and reloading only append a text or raise a counter. The frame
// pointers are borrowed: nothing here creates or deletes a form.
class THotkeyPreviewer;

// The controller and the frames as the services see them: every answer is a field to set.
class FakeHost : public TControllerServices, public TFrameServices {
public:
    HWND ControllerHandle() const override { return Handle; }
    std::string RootFolder() const override { return Root; }
    const tagApplicationProperty& AppProperty() const override { return Property; }
    TChildFormLib* Catalogue() const override { return Library; }
    void* PopupMenu(int) const override { return nullptr; }
    void SetTrayIconVisible(bool) override { }
    bool SymbolsReady() const override { return Symbols; }
    int SuperiorLimit() const override { return Limit; }
    bool ClosePopupWindow() const override { return CloseOldest; }
    void ShowSpeedDialog() override { ++SpeedDialogs; }
    bool FramesHidden() const override { return Hidden; }
    void SetFramesHidden(bool hidden) override { Hidden = hidden; }
    TForm* ActiveFrame() const override { return Active; }
    void SetActiveFrame(TForm* frame) override { Active = frame; }
    TForm* SavedFrame() const override { return Saved; }
    void SetSavedFrame(TForm* frame) override { Saved = frame; }
    // Returned by reference, so a caller's write lands in Idle itself.
    std::int32_t& IdleSeconds() override { return Idle; }

    int FrameCount() const override { return static_cast<int>(Frames.size()); }
    // A bad index throws std::out_of_range; -1 becomes a huge size_t and throws too.
    TForm* Frame(int index) const override { return Frames.at(static_cast<std::size_t>(index)); }
    // Points into View's own buffer, the same for whichever frame is passed and not null even when
    // View is empty. Assigning View, as SwitchView does, can leave an earlier pointer dangling.
    void* CurrentViewItem(TForm*) const override { return const_cast<char*>(View.c_str()); }
    std::string ViewSetName(TForm* frame) const override { return frame->Name(); }
    void SwitchView(TForm*, const std::string& viewName) override { View = viewName; }
    QWidget* FocusTarget(TForm*) const override { return Focus; }
    THotkeyPreviewer* HotkeyReceivers(TForm* frame) override
    {
        // find rather than operator[], so asking about an unknown frame adds no entry to the map.
        auto it = Receivers.find(frame);
        return it == Receivers.end() ? nullptr : it->second;
    }
    int BandItemCount(TForm*) const override { return static_cast<int>(Bands.size()); }
    void* BandItem(TForm*, int index) const override
    {
        // The pointer stays good only while Bands is left unchanged.
        return index >= 0 && index < static_cast<int>(Bands.size())
            ? const_cast<char*>(Bands[static_cast<std::size_t>(index)].c_str())
            : nullptr;
    }
    void ShowBandItems(TForm*, const std::string& name, bool shown) override
    {
        // Hiding "Quote" is recorded as "Quote-", showing it as "Quote+", in call order.
        Shown.push_back(name + (shown ? "+" : "-"));
    }
    void OpenFrame(const std::string& viewSet, const std::string& target, TForm* existing) override
    {
        // With a null existing frame, view set "Desk" and target "A" give "Desk|A|new".
        Opened.push_back(viewSet + "|" + target + "|" + (existing ? existing->Name() : "new"));
    }
    void ReloadFrames() override { ++Reloads; }
    int ViewGroupCount() const override { return 0; }
    void* ViewGroup(int) const override { return nullptr; }

    HWND Handle = 0;
    std::string Root;
    tagApplicationProperty Property;
    bool Symbols = true;
    int Limit = 0;
    bool CloseOldest = false;
    int SpeedDialogs = 0;
    bool Hidden = false;
    TForm* Active = nullptr;
    TForm* Saved = nullptr;
    std::int32_t Idle = 0;
    std::vector<TForm*> Frames;
    std::string View;
    std::vector<std::string> Opened;
    TChildFormLib* Library = nullptr;
    std::map<TForm*, THotkeyPreviewer*> Receivers;
    std::vector<std::string> Bands;
    std::vector<std::string> Shown;
    QWidget* Focus = nullptr;
    int Reloads = 0;
};
