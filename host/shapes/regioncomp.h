// The region components of a form (unit FormRgn): TRegionComp, the base of every component
// that owns a region script and follows the form's window messages; TFormRegion, which gives
// the form's window the script's shape; THandlingControl, the windowed control that hooks its
// form the same way; TFRManager, which unhooks and rehooks all of them around a change that
// recreates the form's window. The caption region and the window buttons are in
// captionregion.h, systembutton.h, menuhotspot.h and captiontext.h, the outside shapes in
// externalregion.h; formrgn.h brings them together.
//
// Each component hooks its owner form's window procedure while it lives (formhook.h), newest
// first; the form's Qt events reach the hooks as window messages (formmessages.h). The region
// is rebuilt when the script is set, on every WM_SIZE and when a shape the script names
// changes or is renamed. Design mode never occurs in the running program: GetXOrigin ...
// DesignHeight answer 0 and nothing is hatched.
#pragma once

#include "host/shapes/formhook.h"
#include "host/shapes/regionscript.h"

#include "components/message.h"
#include "platform/core/exceptions.h"
#include "platform/ui/component.h"

#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TExternalRegion;
class TForm;

// Sent by an outside shape to its form (lParam the shape): its region changed, or its name
// (during the message the shape still tells its previous name).
inline constexpr UINT WM_EXTREGION_CHANGED = 0x08C0;
inline constexpr UINT WM_EXTREGION_NEWNAME = 0x08C1;

class EOwnerMustBeForm : public Exception {
public:
    using Exception::Exception;
};
class EDuplicateComponent : public Exception {
public:
    using Exception::Exception;
};
class EOwnerNotAssigned : public Exception {
public:
    using Exception::Exception;
};

// The owner, when it is a form; else EOwnerMustBeForm with "The owner of <className> component
// must be the TForm descendant".
TComponent* RequireFormOwner(TComponent* owner, const char* className);
// The owner, when none of its components is a T; else EDuplicateComponent with the message.
template <class T>
TComponent* RequireNoOther(TComponent* owner, const char* message)
{
    for (int i = 0; owner && i < owner->ComponentCount(); ++i)
        if (dynamic_cast<T*>(owner->Components(i)))
            throw EDuplicateComponent(message);
    return owner;
}

// Tells the region components and shapes of an owner that a component joined or left it (the
// one concerned included), in the order of the owner's list, so that the chain of shapes stays
// whole.
void NotifyRegionComponents(TComponent* owner, TComponent* component, TOperation operation);

// The handler of a size change: may rewrite the script before the region is rebuilt.
using TSizeChangedEvent = std::function<void(TComponent* Sender, std::string& Region)>;

class TRegionComp : public TComponent {
public:
    // Unhooks; a descendant's destructor runs its DoDestroy after unhooking.
    ~TRegionComp() override;

    const std::string& Region() const { return region_; }
    // Stores the script and rebuilds the region; a script error leaves as ECannotTranslate
    // and the component without a region.
    void SetRegion(const std::string& script);
    // The last evaluation's result in window coordinates; none when the script is empty, made
    // nothing or failed.
    const std::optional<QRegion>& RegionData() const { return rgn_; }
    TExternalRegion* FirstExternalRegion() const { return firstExternal_; }
    TForm* OwnerForm() const { return hook_.Form(); }
    bool Hooked() const { return hook_.Hooked(); }

    // Builds the region once the component's settings are in place.
    virtual void Loaded();
    virtual void HookWndProc(TMessage& message);
    // Evaluates the script into the component's region; true whenever it returns.
    virtual bool CreateRegion();
    virtual void RegionCreated() = 0;
    virtual void DoDestroy() = 0;
    // Rehooks and rebuilds; unhooks.
    virtual void Activate();
    virtual void Deactivate();

    void HookOwner() { hook_.Hook(); }
    void UnhookOwner() { hook_.Unhook(); }
    void CallDefault(TMessage& message) const { hook_.CallDefault(message); }

    int GetXOrigin() const;
    int GetYOrigin() const;
    int DesignWidth() const;
    int DesignHeight() const;

    // The chain rules for a component that joined or left the form.
    void ChainNotification(TComponent* component, TOperation operation);

protected:
    TRegionComp(TComponent* owner, const char* className);
    // No form designer hosts these components.
    bool Designing() const { return false; }

private:
    // One box for the "T" lines of the last evaluation whose shapes do not exist; none while
    // such a box is open already (a resize under it evaluates again).
    void ReportMissingShapes();
    // The shape of the form a message names, or nullptr.
    TExternalRegion* FormShape(LPARAM lParam) const;
    void ExternalChanged(TExternalRegion* shape);
    void ExternalRenamed(TExternalRegion* shape);

    std::string region_;
    std::optional<QRegion> rgn_;
    TExternalRegion* firstExternal_ = nullptr;
    TFormHook hook_;
    std::vector<std::string> missing_;
    bool reporting_ = false;
};

class TFormRegion : public TRegionComp {
public:
    // A second TFormRegion on the form: EDuplicateComponent.
    explicit TFormRegion(TComponent* owner);
    ~TFormRegion() override;

    bool ClientDrag() const { return clientDrag_; }
    void SetClientDrag(bool on) { clientDrag_ = on; }
    bool DrawOnDesigning() const { return drawOnDesigning_; }
    void SetDrawOnDesigning(bool on) { drawOnDesigning_ = on; }
    TSizeChangedEvent OnSizeChanged;

    void HookWndProc(TMessage& message) override;
    // Gives the form's window the region (moved into client coordinates) as its shape. A
    // script that makes nothing leaves the window as it is.
    void RegionCreated() override;
    void DoDestroy() override;

private:
    bool drawOnDesigning_ = true;
    bool clientDrag_ = false;
};

// A windowed control that hooks its owner form as the region components do; its visual parent
// is the form unless another is given.
class THandlingControl : public QWidget, public TComponent {
public:
    ~THandlingControl() override;

    virtual void HookWndProc(TMessage& message);
    virtual void Activate();
    virtual void Deactivate();
    void HookOwner() { hook_.Hook(); }
    void UnhookOwner() { hook_.Unhook(); }
    void CallDefault(TMessage& message) const { hook_.CallDefault(message); }
    bool Hooked() const { return hook_.Hooked(); }
    TForm* OwnerForm() const { return hook_.Form(); }

protected:
    THandlingControl(TComponent* owner, QWidget* parent, const char* className);

private:
    TFormHook hook_;
};

class TFRManager : public TComponent {
public:
    // The owner must be a form, with no other TFRManager.
    explicit TFRManager(TComponent* owner);

    int Depth() const { return depth_; }
    // Unhooks every hooking component of the form, last to first; only the outermost call of
    // nested ones acts.
    virtual void Deactivate();
    // Ends a Deactivate; the outermost rehooks every one, first to last, and rebuilds the
    // regions. A script error of one is raised once all are hooked again.
    virtual void Activate();
    // Sets the form's style to stay on top (or back to normal) inside a Deactivate/Activate
    // bracket, since that makes the form's window anew.
    void StayOnTop(bool on);

private:
    int depth_ = 0;
};
