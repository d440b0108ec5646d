// The order data dialogs' password prompt: a small modal window with one masked box that hands
// the typed text (code page 950) to the caller, who keeps it only as long as needed.
#pragma once

#include <string>

class TForm;

// Shows the prompt modally over owner; true when the user confirmed a non-empty text.
bool PromptForPassword(TForm* owner, const std::string& caption, std::string& typed);
