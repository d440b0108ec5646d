// The frames' part of the host's close: raising standard dialogs that are still open (a close
// is refused while one is), a frame's request to close (the last frame takes the program with
// it after the user's yes), and what the close saves and deletes of the frames and the pop-up
// windows.
#pragma once

class TForm;
class TFormController;
class THostFrames;

namespace shutdowntext {
inline constexpr int DialogsOpen = 33493;
inline constexpr int CloseQuestion = 20349;
inline constexpr int CloseTitle = 34140;
inline constexpr int SavingFrames = 34027;
inline constexpr int SavingPopupViews = 34054;
} // namespace shutdowntext

// Every open standard dialog owned by the application or the controller comes to the front
// after a warning; true when there was one.
bool BringOpenDialogsForward(TFormController& controller);

// HM_FRAMECLOSE from a frame.
void FrameCloseRequest(TFormController& controller, THostFrames& frames, TForm* frame);

// The close accepted: frames saved to FrameInfo.ini (when this run opened them) and deleted
// (each saves its view), then the pop-up views saved (when this run opened them).
void SaveAndCloseFrames(TFormController& controller, THostFrames& frames, bool saveFrames, bool savePopupViews);
