// Brings a form's Qt events to its window procedure as the window messages that the region
// components hook: WM_SIZE after a resize or a change of the window state, WM_ACTIVATE on
// activation, WM_PAINT before the form paints, WM_NCHITTEST and the mouse messages for a press
// on the form itself, the key messages for keys the form itself receives. A message that no
// hook ends goes on to the form's own window procedure and then gets the default handling a
// window would give it:
// - WM_NCHITTEST answers HTCLIENT for a point inside the form (when nothing older answered);
// - a left press on HTCAPTION starts the window system's move, a left double click there
//   maximises or restores a form with a maximise button;
// - WM_SYSCOMMAND closes, minimises, maximises or restores the form or enters What's This mode.
// A mouse or key message that a hook ends is kept from the form's widgets.
//
// One object per form, a child of the form, made by the first hooking component.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QObject>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class TForm;

// Hit-test results of WM_NCHITTEST.
inline constexpr LRESULT kHitNowhere = 0;
inline constexpr LRESULT kHitClient = 1;
inline constexpr LRESULT kHitCaption = 2;

// Mouse-message key flags.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// A point as mouse messages carry it: x in the low word, y in the high word, each signed 16-bit.
LPARAM PointToLParam(int x, int y);
int LParamX(LPARAM lParam);
int LParamY(LPARAM lParam);

class TFormMessages : public QObject {
public:
    // The form's bridge, made when it has none yet.
    static TFormMessages* Attach(TForm* form);
    // The shift state of the key message being delivered (else the keyboard's present one).
    static TShiftState KeyShiftState();

    ~TFormMessages() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TFormMessages(TForm* form);

    // Runs a message through the form's hooks; true when it reached the default handling.
    bool Deliver(TForm* form, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
    bool Mouse(TForm* form, QMouseEvent* event, bool doubleClick);
    bool Key(TForm* form, QKeyEvent* event);
    void Size(TForm* form);
    // The oldest of the region components' hooks: the default handling.
    bool Bottom(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void SysCommand(TForm* form, WPARAM command);

    TForm* form_;
    int hookId_ = 0;
    UINT pending_ = 0;
    bool reached_ = false;
};
