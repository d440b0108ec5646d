// The account search edit both order windows open over their account box: Enter searches, Esc
// closes it, F10 empties it; each window names its controls, its own search and what leaving the
// edit does (a style).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <functional>
#include <string>

class TComboBox;
class TComponent;
class TEdit;

namespace orderaccounts {

// The window's controls, read when used (the window makes them after the edit's owner).
struct TAccountSearchLinks {
    TEdit* const& Edit;
    TComboBox* const& Accounts; // the account box the edit is opened over
    std::function<void(const std::string& text)> Search;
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
    // The edit emptied and hidden, the account box shown again.
    void Close();

private:
    TAccountSearchLinks links_;
    TAccountSearchStyle style_;
};

} // namespace orderaccounts
