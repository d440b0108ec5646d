// The one order settings dialog that OrderSetupExec shows and reuses, module-wide.
#pragma once

class TForm;
class TOrderCfgSetup;

namespace ticketsetup {

// Null until the first OrderSetupExec or Execute without a new-window request.
TOrderCfgSetup* CurrentDialog();
void SetCurrentDialog(TOrderCfgSetup* dialog);
// Forgets the current dialog when form is it; never deletes anything.
void ReleaseDialog(const TForm* form);

} // namespace ticketsetup
