// The program update step, the registry set-up and the file-version report, as the controller
// calls them at start, at the close and from its tray menu (updateseam.cpp).
#pragma once

class TFormController;

void RunRegistrySetup(TFormController& controller);
void MoveUpdatedFiles(TFormController& controller);
void ShowFileVersionInfo(TFormController& controller);
