// The account search edit both order windows open over their account box: Enter searches, Esc
// closes it, F10 empties it. A found account is chosen and the box takes the focus; otherwise the
// window's message and the edit shows its prompt again. Each window names its controls, its rule
// for the account a text names, its message and what leaving the edit does (a style).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <functional>
#include <string>

class TComboBox;
class TComponent;
class TEdit;

namespace orderaccounts {

// The window's controls, read when used (the window makes them after the edit's owner), and its
// steps.
struct TAccountSearchLinks {
    TEdit* const& Edit;
    TComboBox* const& Accounts; // the account box the edit is opened over
    // The account pair the typed text names by the window's rule, its group chosen first; null
    // for none. A pair the account box does not list counts as not found.
    std::function<void*(const std::string& text)> FindPair;
    // The account box's change, once the pair is selected.
    std::function<void()> AccountChosen;
    // After the account box took the focus (may be empty).
    std::function<void()> Found;
    // The window's message for a text that names no account.
    std::function<void(const std::string& text)> NotFound;
};

// What leaving the edit does: the order form empties it; the alert-order form keeps its text and
// gives the focus back to the account box.
struct TAccountSearchStyle {
    bool EmptyOnExit = true;
    bool FocusAccountsOnExit = false;
};

class TAccountSearchEdit {
public:
    TAccountSearchEdit(TAccountSearchLinks links, TAccountSearchStyle style);

    void Edit1KeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void Edit1Exit(TComponent* sender);
    // The account the text names chosen, or the message and the prompt again.
    void SearchAccount(const std::string& text);
    // The edit emptied and hidden, the account box shown again.
    void Close();

private:
    TAccountSearchLinks links_;
    TAccountSearchStyle style_;
};

} // namespace orderaccounts
