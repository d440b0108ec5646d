// What both log-in dialogs do the same way as windows: the language's texts and font, Enter, the
// password edit's Caps Lock hint with the forgotten-password link, and the reference-data list's
// grid, buttons, place and prompt-update setting.
#pragma once

#include <functional>
#include <string>

class QAbstractButton;
class QCheckBox;
class QEvent;
class QLabel;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TAdvColumnGrid;
class TCapsLockHint;
class TLoginEdit;

namespace logindialog {

// The language library's text of that number, the fallback without one (or for number 0).
std::string LanguageText(int number, const char* fallback);
// The dialog in the language's font (text 1 names it; the dialog's own without one), its
// character set in the property "FontCharset".
void ApplyLanguageFont(QWidget* dialog);

// The dialog's bottom row: the forgotten-password link (a pointing hand over blue underlined
// text) on the left, the disconnect and log-in buttons on the right, the log-in the default.
void LayOutLoginRow(QWidget* panel, QLabel* forgetLink, QPushButton* disconnect, QPushButton* login);
// A dialog that grew past the bottom of its screen's work area moves up to end there (never above
// the area's top).
void KeepInWorkArea(QWidget* dialog);

// Enter in a log-in dialog: false when the log-in button has the focus (it takes its own Enter);
// in the password it logs in as the button does; elsewhere nextControl moves the focus on, and
// reaching the enabled button logs in.
bool Enter(QWidget* dialog, QAbstractButton* login, QWidget* password, const std::function<void()>& nextControl);

// The password edit's focus and Caps Lock events update its hint (text asked of capsText only
// when it shows); a release on the forgotten-password link opens its address, when it has one,
// and is taken (true).
bool FilterEvent(QObject* watched, QEvent* event, TCapsLockHint& hint, TLoginEdit* password, QObject* forgetLink,
                 const std::string& forgetUrl, const std::function<std::string()>& capsText);

// ---- the reference-data list

// The list's grid: three columns (the row's button, the item, its state) of these widths, a
// header row over rows rows, as high as shownRows rows; no selection, focus or horizontal scroll
// bar, the header and the buttons' column centred.
TAdvColumnGrid* MakeDataGrid(QWidget* parent, int rows, int shownRows, const int (&widths)[3], int rowHeight);

// The list's bottom bar, laid out under the grid: the auto-close and prompt-update boxes (both
// ticked), then 全部更新 and 關閉 on the right. The texts are the caller's.
struct TDataBar {
    QCheckBox* AutoClose = nullptr;
    QCheckBox* PromptUpdate = nullptr;
    QPushButton* UpdateAll = nullptr;
    QPushButton* Close = nullptr;
};
TDataBar MakeDataBar(QWidget* parent, QVBoxLayout* column);

// The window whole at the bottom right of the work area of the frame's screen (the active frame's,
// else the first shown frame's, else the primary screen's; at the top left without one).
void PlaceBottomRight(QWidget* window);
// The same, and again whenever the window shows away from that area or its window frame becomes
// known, so that it stands whole on that screen.
void KeepBottomRight(QWidget* window);

// The prompt-update box's choice in the file's [Property] PromptUpdate, its folder made; a file
// that cannot be written leaves the choice for this run only.
void SavePromptUpdate(const std::string& configFile, bool on);

} // namespace logindialog
