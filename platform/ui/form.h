// The form base: a QWidget with a message handle, an owner apart from its visual parent, Tag,
// ModalResult and ShowModal, and the form events (OnCreate, OnShow, OnClose ...).
//
// Rules kept from the class library the forms are written against:
// - Messages posted or sent to Handle() run WndProc on the GUI thread; an override passes what
//   it does not handle to TForm::WndProc (WM_CLOSE closes the form, anything else gives 0).
// - The owner frees the form (TComponent); the visual parent (Parent) only places it. An owned
//   form without a parent is a window of its own.
// - OnCreate fires once after construction (CreateForm, or at the first Show/ShowModal), from
//   the virtual DoCreate; Show and ShowModal make the form appear through the virtual DoShow, so
//   a derived form acts at both points however it is made or shown; OnDestroy fires before any destructor runs when the form is freed through Free, Release,
//   caFree or its owner.
// - Setting a value from code fires no change event; only the user's action does. Controls
//   built on this layer keep that rule (an index set from code raises no OnChange).
// - The form events take no sender; forms bind their handlers with lambdas.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QEventLoop;

class PLAT_API TForm : public QWidget, public TComponent {
public:
    explicit TForm(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TForm() override;

    // The form's message handle; released (DestroyWindow) when the form goes.
    HWND Handle() const { return handle_; }

    // The visual parent: nullptr makes the form a window of its own.
    QWidget* Parent() const { return parent_; }
    void SetParent(QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetName(const std::string& name) override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const;

    bool Visible() const;
    void SetVisible(bool visible);
    void Show();
    void Hide();
    // Asks OnCloseQuery, then does what OnClose decides (hide by default, free, minimise or
    // nothing). In a modal form it sets ModalResult to mrCancel. Closing the main form ends
    // the application.
    void Close();
    // Frees the form once the current event is handled (safe from its own handlers).
    void Release();

    TModalResult ModalResult() const { return modalResult_; }
    // Ends ShowModal with this result (mrNone keeps the form open).
    void SetModalResult(TModalResult result);
    // Shows the form modal and runs a nested event loop until ModalResult is set (or the form
    // is closed or freed, giving mrCancel); posted messages and timers keep running meanwhile.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }

    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);

    // With KeyPreview the form's OnKeyDown/OnKeyPress see keys meant for its controls first; a
    // handler that clears the key keeps it from the control.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on);

    // Runs the window procedure at once on the calling (GUI) thread.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // A hook sees each message of the form before WndProc, newest first; returning true ends
    // the message with result.
    using MessageHook = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    int HookWindowProc(MessageHook hook);
    void UnhookWindowProc(int id);
    // Passes a message on from hook `id` and answers what the rest of the chain made of it: the
    // hooks older than that one, newest first, then WndProc. A hook that needs the answer
    // before or after its own work (as a subclassed window procedure calls the one it
    // replaced) calls this and then ends the message itself.
    LRESULT CallNextHook(int id, UINT msg, WPARAM wParam, LPARAM lParam);

    // Runs DoCreate once.
    void AfterConstruction();
    // Fires OnDestroy once.
    void BeforeDestruction() override;

    std::function<void()> OnCreate;
    std::function<void()> OnDestroy;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    std::function<void()> OnResize;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TCloseAction& action)> OnClose;
    // Key is the virtual key; a handler that sets it to 0 swallows the key.
    std::function<void(WORD& key, TShiftState shift)> OnKeyDown;
    std::function<void(WORD& key, TShiftState shift)> OnKeyUp;
    std::function<void(char& key)> OnKeyPress;
    // Sees every key pressed in the form before anything else; handled = true swallows it.
    std::function<void(WORD key, TShiftState shift, bool& handled)> OnShortCut;

protected:
    // Fires OnCreate. A derived form adds its own creation steps around it; AfterConstruction
    // calls it once, whether from CreateForm or the first Show.
    virtual void DoCreate();
    // Makes the created form appear (Show, ShowModal, SetVisible(true)): shows it and brings a
    // window of its own to the front. A derived form makes or places its window before.
    virtual void DoShow();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& action);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class FormKeyFilter;
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    // The key handlers in order (short cut, key down, key press); true when the key was swallowed.
    bool HandleKeyPress(QKeyEvent* event, bool preview);
    bool HandleKeyRelease(QKeyEvent* event);

    HWND handle_ = 0;
    QWidget* parent_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    QEventLoop* modalLoop_ = nullptr;
    bool created_ = false;
    bool destroying_ = false;
    bool closing_ = false;
    bool keyPreview_ = false;
    TFormStyle formStyle_ = fsNormal;
    int nextHookId_ = 1;
    std::vector<std::pair<int, MessageHook>> hooks_;
};

// Makes a form and fires its OnCreate, as the class library does once construction is over.
template <class T, class... Args>
T* CreateForm(Args&&... args)
{
    T* form = new T(std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}

namespace plat {

// The live form with this handle, or nullptr.
PLAT_API TForm* FindForm(HWND handle);
// The widget a handle stands for: a form, or the main form for the application's handle.
PLAT_API QWidget* WidgetOfHandle(HWND handle);
// Every live form, oldest first.
PLAT_API std::vector<TForm*> LiveForms();
// The handle of the form a widget lies in (the nearest form up its parents), 0 when none.
PLAT_API HWND HandleOfWidget(const QWidget* widget);
// Call before a widget leaves its window (a new parent, or none): a control inside it that the
// window remembers as its focused one is let go now, while the whole chain of parents still
// leads to the window. Qt does not always clear that memory when the widget moves, and a window
// that remembers a control destroyed later crashes when it is itself destroyed.
PLAT_API void ReleaseFocusWithin(QWidget* leaving);

} // namespace plat
