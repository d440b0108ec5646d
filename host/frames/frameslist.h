// The host's frames list: the open MDI frames in opening order, opened at start from
// "FrameInfo.ini" and written back there at the close, with one item per frame in the tray
// menu's three frame sub-menus. It is the frames side the controller and the host's services
// talk to (THostFrames).
#pragma once

#include "host/frames/hostframes.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVantoro;
class TViewsGroup;

// The record a frame is made from.
struct TVantoroCreateInfo {
    TRect Bounds; // used only when width and height are both non-zero
    bool Report = false; // counted in PendingFrames; the frame reports HM_FRAMELOADED back
    bool ShowCaption = true;
    bool ShowBand = true;
    std::string MultiViewName; // the frame's view-set name; empty = the default view set
    std::string TargetName; // caption of a new view group
    TVantoro* Existing = nullptr;
};

// The view-set name that makes the host ask the user for a new frame's name.
inline constexpr const char* CreateNewFrameName = "Vantoro_CreateNewOne";

class TFramesList : public THostFrames {
public:
    explicit TFramesList(TFramesOwner& owner);
    ~TFramesList() override;
    TFramesList(const TFramesList&) = delete;
    TFramesList& operator=(const TFramesList&) = delete;

    // ---- THostFrames ----
    int FrameCount() const override { return Count(); }
    TForm* Frame(int index) const override;
    void* CurrentViewItem(TForm* frame) const override;
    std::string ViewSetName(TForm* frame) const override;
    void SwitchView(TForm* frame, const std::string& viewName) override;
    QWidget* FocusTarget(TForm* frame) const override;
    THotkeyPreviewer* HotkeyReceivers(TForm* frame) override;
    int BandItemCount(TForm* frame) const override;
    void* BandItem(TForm* frame, int index) const override;
    void ShowBandItems(TForm* frame, const std::string& itemName, bool shown) override;
    void OpenFrame(const std::string& viewSetName, const std::string& targetName, TForm* existing) override;
    void ReloadFrames() override;
    int ViewGroupCount() const override;
    void* ViewGroup(int index) const override;
    void LoadFrames(bool reload) override;
    void BringFirstFrameForward() override;
    void OpenDefaultFrame() override;
    void SendToFrames(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PopupMenu2Popup() override;
    void CreateMultiViewClick() override;
    void SaveFrames() override;
    bool IsFrame(TForm* form) const override;
    // Removes the frame from the list (when it is listed) and deletes it.
    void DeleteFrame(TForm* frame) override;
    void Release() override;

    // ---- the frames list itself ----
    int Count() const;
    // Opens (or shows) a frame; null when the user cancelled the name prompt.
    TVantoro* OpenFrame(TVantoroCreateInfo& info);
    void RebuildFrames();
    TVantoro* FrameAt(int index) const;
    TViewsGroup* ViewsGroup() const { return FViewsGroup.get(); }

    std::string FrameInfoFile() const;

    // Asks the user for a new frame's name (the part after "Vantoro_"); false on Cancel. The
    // host's input box by default; tests answer it themselves.
    std::function<bool(std::string& name)> AskFrameName;

private:
    TVantoro* FrameOf(TForm* form) const;
    void SyncFrameHost();
    void FrameAdded(TVantoro* frame);
    void FrameRemoved(TVantoro* frame);
    bool PromptFrameName(std::string& name);

    TFramesOwner& FOwner;
    std::vector<QPointer<TVantoro>> FFrames;
    std::unique_ptr<TViewsGroup> FViewsGroup;
};
