// TOrderFormMessages: the order form's window procedure. The notices BookKeep relays (reference
// data, accounts, exchanges, the order link), the set-up notices of the order configuration
// dialog, the messages of linked windows (handed to TOrderFormLinks) and of a hosting container.
#pragma once

#include "platform/core/wintypes.h"

class TTAccountForm;

class TOrderFormMessages {
public:
    explicit TOrderFormMessages(TTAccountForm& form) : form_(form) { }
    TOrderFormMessages(const TOrderFormMessages&) = delete;
    TOrderFormMessages& operator=(const TOrderFormMessages&) = delete;

    // What the form's WndProc does: a message not handled here goes to the base's.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void HandleOrderDataNotice(WPARAM wParam, LPARAM lParam);
    void HandleReferenceNotice(WPARAM wParam, LPARAM lParam);
    void HandleQuoteNotice(WPARAM wParam, LPARAM lParam);
    void HandleSetupNotice(WPARAM wParam, LPARAM lParam);
    void LogoutSelectedAccount();

    TTAccountForm& form_;
};
