// TMDIChild: the base of every module window. A module window lives in a module library but
// must appear inside the frame that owns it, and a host may have several frames at once: an
// MDI child owned by a frame is created in that frame's client area, whichever frame the
// application's main form is. Module code registers the window's handle with services, so the
// form tells it about every creation and destruction of its window.
//
// How a frame is recognised: the owner is a TForm whose FormStyle() is fsMDIForm, and its MDI
// client is the QMdiArea among its child widgets named "MDIClient" (or, when none carries that
// name, the first QMdiArea among them). A frame form creates its QMdiArea as its own descendant
// and gives it that object name.
//
// The window's life: the window is "created" when the form is placed (a subwindow of the
// frame's QMdiArea, or a top-level window) and "destroyed" when it is taken out again. That
// happens at the first show, when the style becomes fsMDIChild (so a form that sets that style
// in its constructor has its window before OnCreate), when RecreateWnd or a style change
// re-places it, and last when the form is freed. A form keeps one handle for its whole life on
// this platform, so a re-created window reports the same handle as old and new.
//
// Events, in order: OnResourceLoaded (Loaded, before OnCreate) → OnCreate → the first
// OnHandleChanged(form, 0, handle), from OnCreate's end when the window exists by then, else
// from the first window creation → per re-creation OnBeforeDestroyHandle, then
// OnHandleChanged(form, old, new) → when freed: OnHandleChanged(form, handle, 0), OnDestroy,
// then OnBeforeDestroyHandle for the last window.
//
// Make the form with CreateForm<T>(owner) (or show it, through any pointer and by Show or
// ShowModal), which runs Loaded and OnCreate in that order; a derived form may call Loaded()
// itself at the end of its constructor.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/form.h"

#include <QtCore/QPointer>

#include <functional>
#include <string>

class QMdiArea;
class QMdiSubWindow;

// The window class style the class library gives a window class shared by every module.
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// What a window is created with: its caption, place and size, and its class style.
struct TCreateParams {
    std::string Caption;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    UINT ClassStyle = 0;
};

using TBeforeDestroyHandleEvent = std::function<void(TComponent* sender)>;
using THandleChangedEvent = std::function<void(TComponent* sender, HWND oldHandle, HWND newHandle)>;
using TResourceLoadedEvent = std::function<void(TComponent* sender)>;

class TMDIChild : public TForm {
public:
    explicit TMDIChild(TComponent* owner);
    TMDIChild(TComponent* owner, TFormStyle style);
    ~TMDIChild() override;

    // The frame's MDI client when owner is a frame (see above), else null.
    static QMdiArea* MDIClientOf(TComponent* owner);

    // The client the window was created in through the owner frame; null otherwise.
    QMdiArea* MDIClient() const;
    // The subwindow that holds the form while it is an MDI child; null otherwise.
    QMdiSubWindow* MDISubWindow() const;

    bool HandleAllocated() const { return FHandleAllocated; }
    // Creates the window unless it exists.
    void HandleNeeded();
    // Destroys the window and creates it again (visible again when it was).
    void RecreateWnd();
    // Destroys the window when it exists.
    void DestroyHandle();

    // As TForm's; a change of placement re-creates an existing window, and fsMDIChild creates
    // the window at once.
    void SetFormStyle(TFormStyle style);

    TBeforeDestroyHandleEvent OnBeforeDestroyHandle;
    THandleChangedEvent OnHandleChanged;
    TResourceLoadedEvent OnResourceLoaded;

protected:
    // The form's own content has been built: raises OnResourceLoaded. Runs once.
    virtual void Loaded();
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void DestroyWindowHandle();
    // Loaded (when the form has not run it yet), then OnCreate; after it the form counts as
    // created and reports its window when it has one.
    void DoCreate() override;
    // Makes the window before the form appears; a shown MDI child comes to the front of its
    // client.
    void DoShow() override;
    // Reports that the window goes (new handle 0), then raises OnDestroy.
    virtual void DoDestroy();

    void BeforeDestruction() override;
    void setVisible(bool visible) override;
    void changeEvent(QEvent* event) override;

private:
    // The platform's own creation and destruction: an MDI child goes to the application main
    // form's client when that form is a frame; anything else is a top-level window (or stays in
    // the parent it was given).
    void CreateStandardWindow(const TCreateParams& params);
    void DestroyStandardWindow();
    // Places the form in a new subwindow of client.
    void PlaceInClient(QMdiArea* client, const TCreateParams& params);
    // Takes the form out of its subwindow (if any) and deletes the subwindow.
    void LeaveSubWindow();

    bool FCreated = false;
    HWND FPreviousHandle = 0;
    HWND FCurrentHandle = 0;
    QPointer<QMdiArea> FMDIClient;

    bool FCreatedMDIChild = false; // the window was made in FMDIClient
    bool FHandleAllocated = false;
    bool FLoaded = false;
    bool FPlacing = false; // inside a window creation or destruction
};
