// The launch runner: launch lists (name=value lines whose CL_FILE names a program or a module
// library) start programs with an argument vector or run a library's Execute; menu-launched
// libraries are loaded once and kept; host functions by number; menu commands; the special
// folders a program path may start with; and the pop-up owner, which owns every pop-up module
// window and keeps their number under the configured limit.
#pragma once

#include "common/contracts/plugincontract.h"
#include "host/catalogue/libraryloader.h"
#include "platform/ui/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;

class TControllerServices;
class TFrameServices;
class THostNotices;
class TItemData;
class TStrings;

// Language texts of the runner.
inline constexpr int PopupLimitText = 20289;
inline constexpr int UnknownFunctionText = 20294;
inline constexpr int NoSymbolsText = 33880;
// The menu command that runs its parameter lines as a launch list.
inline constexpr int RunLibraryFuncCode = 99999;
// The host function that closes the program.
inline constexpr int CloseApplicationFuncCode = 2;

// One library launched from a menu or a launch list, with the entry points of the plug-in
// contract it exports (the others null).
class TCustomLibInfo {
public:
    explicit TCustomLibInfo(THostLibrary library);
    ~TCustomLibInfo();
    TCustomLibInfo(const TCustomLibInfo&) = delete;
    TCustomLibInfo& operator=(const TCustomLibInfo&) = delete;

    std::string ClassName;
    std::string FileName;
    HMODULE Handle = 0;
    TLibFunctions Functions;

private:
    THostLibrary FLibrary;
};

// The special folders a program path may start with ("%CSIDL_APPDATA%\...").
class TFolderPath {
public:
    // The folder of a name of the list (letter case ignored); empty for other names.
    static std::string GetFolderByName(const std::string& name);
    // The user's folder for a shell folder number, without a trailing delimiter; empty when
    // there is none.
    static std::string GetFolderByCsidl(int csidl);
    static const std::vector<std::pair<std::string, int>>& Names();
};

// The pop-up owner: a component that asks before a component joins its list (OnValidateInsert;
// a refused one never joins, its construction ends with EAbort) and announces what joins and
// leaves (OnNotification). A component that joins is announced once its construction is over:
// at the next Track, or when the event loop next runs, whichever comes first; one that leaves
// before that is never announced.
class TComponentWatch : public TComponent {
public:
    explicit TComponentWatch(TComponent* owner = nullptr);
    ~TComponentWatch() override;

    // Announces the components that joined since the last look.
    void Track();
    // Whether this component was the last one refused (and no other joined since).
    bool Refused(const TComponent* component) const;
    // The number of components as it stands while a newcomer is validated.
    int CountBeforeInsert() const { return ComponentCount(); }
    // The class name a watched component had when it was announced (also while its removal is
    // announced).
    std::string ClassNameOf(const TComponent* component) const;
    // Moves a component to another position in the list (no validation, nothing announced).
    bool MoveComponent(TComponent* component, int position);

    std::function<void(TComponentWatch* sender, TComponent* component, std::string& message, bool& allow)>
        OnValidateInsert;
    std::function<void(TComponent* component, TOperation operation)> OnNotification;
    // Windows that join are freed once they are closed (not merely hidden), however the close
    // came (their own button, the title bar's close): a window closed to hidden would still
    // count against the limit and stay on the bands' pop-up bars. Modal dialogs are left to
    // whoever showed them.
    bool FreeOnClose = false;

protected:
    // Throws EAbort to refuse the component (the message was shown).
    void ValidateInsert(TComponent* component) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct Known {
        TComponent* Component = nullptr;
        std::string ClassName;
    };
    void Announce(TComponent* component, TOperation operation);
    void QueueTrack();
    std::vector<Known> FKnown; // announced, still owned
    std::vector<TComponent*> FPending; // joined, not yet announced
    const TComponent* FLastRefused = nullptr; // compared only, never used
    std::shared_ptr<TComponentWatch*> FAlive; // lets a queued Track see that the watch is gone
    bool FTrackQueued = false;
    bool FMoving = false;
    std::unique_ptr<QObject> FCloseFilter;
};

// The help-file text of a form: the launch list's CL_PRODUCTID piece, when there was one.
void SetFormHelpFile(TComponent* form, const std::string& text);
std::string FormHelpFile(const TComponent* form);

class TLaunchRunner {
public:
    TLaunchRunner(TControllerServices& controller, TFrameServices& frames, THostNotices& notices);
    ~TLaunchRunner();
    TLaunchRunner(const TLaunchRunner&) = delete;
    TLaunchRunner& operator=(const TLaunchRunner&) = delete;

    TCustomLibInfo* FindMenuLibrary(const std::string& name);
    // False when nothing ran (reported in a message box); throws when the library's window was
    // refused by the pop-up owner (or the module threw).
    bool RunLibrary(TComponent* owner, TStrings* lines);
    bool RunFunction(TComponent* owner, int id, TStrings* lines);
    void RunMenuCommand(TComponent* owner, const TItemData* record);

    TComponentWatch* PopupOwner() const { return FPopupOwner; }
    int MenuLibraryCount() const { return static_cast<int>(FLibraries.size()); }
    TCustomLibInfo* MenuLibrary(int index) const;

    // The launch list's pieces: the data text and the launch text handed to Execute.
    static void SplitLaunchList(const TStrings* lines, std::string& data, std::string& launch,
                                std::string& productPiece);
    // A Windows-style parameter text split into arguments (quotes group, backslash escapes).
    static std::vector<std::string> SplitCommandLine(const std::string& text);

private:
    bool RunProgram(const std::string& source, const std::string& parameters);
    void ValidatePopupInsert(TComponentWatch* watch, TComponent* component, std::string& message, bool& allow);
    void OnPopupNotification(TComponent* component, TOperation operation);
    void CloseApplication(TStrings* lines);
    void OpenFrameFunction(TStrings* lines);
    void SwitchViewFunction(TComponent* owner, TStrings* lines);

    TControllerServices& FController;
    TFrameServices& FFrames;
    THostNotices& FNotices;
    TLibraryLoader FLoader; // the root folder
    std::vector<std::unique_ptr<TCustomLibInfo>> FLibraries;
    std::unique_ptr<TComponentWatch> FPopupHolder;
    TComponentWatch* FPopupOwner = nullptr; // owned by the holder
    bool FClosing = false;
    bool FLimitShown = false;
};

// The frame of a component: itself, its owner or its parent when that is an open frame.
TForm* FrameOfComponent(const TFrameServices& frames, TComponent* component);
bool IsOpenFrame(const TFrameServices& frames, const TComponent* component);
