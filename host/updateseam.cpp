// The program update step, the registry set-up and the file-version report are not part of
// this host yet: at start, at the close and from the tray menu they do nothing.
#include "host/hostupdate.h"

void RunRegistrySetup(TFormController&) { }
void MoveUpdatedFiles(TFormController&) { }
void ShowFileVersionInfo(TFormController&) { }
