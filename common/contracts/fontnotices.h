// TypeFace, the font set-up service: its entry points by name, the records that cross into it
// and back, and the messages its font forms take and send. The callers (the order settings
// dialog's font page, the batch window's font dialog) bind the exports by name on the handle
// LoadTypeFace gives (common/bindings/typefacebinding.h) and skip a call whose export is missing.
//
// Two ways in:
// - ExeModal: the one floating dialog of the process, stay-on-top, closed as soon as it loses the
//   focus. OK writes the choice into the request's font; a non-zero tag makes OK and Default
//   report through the request's callback (TFontNotice, valid during the call only).
// - ShowExecute: a new borderless form without its button panel, filling a parent the caller
//   owns; AssignFont2MFontDlg loads a font into it, AssignFontCfg copies the choice out, FreeForm
//   ends it.
#pragma once

#include "platform/core/winmessages.h"

#include <cstddef>
#include <cstdint>

class QWidget;
class TApplication;
class TComponent;
class TFont; // components/controls/canvastools.h
class TForm;
class TStream;

// Sent by a font form to its owner on every change of name, style, size or colour, only when the
// owner is the order settings dialog (a form named "OrderCfgSetup"); wParam 1.
inline constexpr UINT WM_SETUPFONTCHOICE = WM_USER + 32; // 1056
// To a font form, lParam a TFont* or 0: a font becomes the form's target; the form shows the target.
inline constexpr UINT WM_FONTSHOWFONT = WM_USER + 33; // 1057
// To a font form, lParam a TFont* or 0: the form's choice is written into that font, or into the
// target with 0.
inline constexpr UINT WM_FONTAPPLYCHOICE = WM_USER + 34; // 1058

// The owner name that gets WM_SETUPFONTCHOICE.
inline constexpr const char* FontChoiceOwnerName = "OrderCfgSetup";

struct TFontNotice;
using TFontNoticeProc = void (*)(TFontNotice* notice);

// What ExeModal is asked to edit: 16 bytes on a 32-bit build, pointer-sized slots on ours.
struct TFontRequest {
    TFont* Font; // the caller's font; may be null
    std::intptr_t Tag; // any value of the caller's; 0 sends no notice
    std::intptr_t Reserved; // not read
    TFontNoticeProc Callback; // may be null
};
static_assert(offsetof(TFontRequest, Tag) == sizeof(void*));
static_assert(offsetof(TFontRequest, Callback) == 3 * sizeof(void*));
static_assert(sizeof(TFontRequest) == 4 * sizeof(void*));

// Actions of a notice.
inline constexpr std::uint8_t FontNoticeApplied = 0; // OK: the choice was written into the font
inline constexpr std::uint8_t FontNoticeDefault = 1; // Default: put the caller's default font into the target

// What the callback gets: 12 bytes on a 32-bit build; zero-filled before use.
struct TFontNotice {
    TFont* Font; // the target font
    std::intptr_t Tag;
    std::uint8_t Action;
    std::uint8_t Zero[sizeof(void*) - 1];
};
static_assert(offsetof(TFontNotice, Action) == 2 * sizeof(void*));
static_assert(sizeof(TFontNotice) == 3 * sizeof(void*));

namespace typeface {

using TInitialize = void (*)(TApplication* application);
using TChildCreate = TForm* (*)(TComponent* owner, std::int32_t mode);
using TChildDestroy = void (*)(TForm* form);
using TImportParam = void (*)(TForm* form, TStream* params, TStream* extra);
using TExportParam = void (*)(TForm* form, TStream* params);
using TExecute = TForm* (*)(TComponent* owner, void* item, const char* data, const char* params);
// Non-zero; request may be null (the dialog keeps its target).
using TExeModal = std::int32_t (*)(TComponent* owner, TFontRequest* request);
// parent may be null (a free form, with its buttons).
using TShowExecute = TForm* (*)(TComponent* owner, QWidget* parent);
// True when form is a font form.
using TAssignFont2MFontDlg = bool (*)(TForm* form, TFont* font);
using TAssignFontCfg = bool (*)(TForm* form, TFont* font);
// form: the address of the caller's form variable (which is never cleared).
using TRemoveMFontFormPtr = bool (*)(TForm** form);
using TFreeForm = bool (*)(TForm** form);

// The entry points by name: X(type, name). The data symbol _MFontForm (TForm*) holds the one
// dialog, null while there is none.
#define TYPEFACE_ENTRIES(X)                                                                                            \
    X(TInitialize, Initialize)                                                                                         \
    X(TChildCreate, ChildCreate)                                                                                       \
    X(TChildDestroy, ChildDestroy)                                                                                     \
    X(TImportParam, ImportParam)                                                                                       \
    X(TExportParam, ExportParam)                                                                                       \
    X(TExecute, Execute)                                                                                               \
    X(TExeModal, ExeModal)                                                                                             \
    X(TShowExecute, ShowExecute)                                                                                       \
    X(TAssignFont2MFontDlg, AssignFont2MFontDlg)                                                                       \
    X(TAssignFontCfg, AssignFontCfg)                                                                                   \
    X(TRemoveMFontFormPtr, RemoveMFontFormPtr)                                                                         \
    X(TFreeForm, FreeForm)

} // namespace typeface
