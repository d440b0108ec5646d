// The split set-up cursors: numbers 1 to 4 are the split panel's operations (delete a split,
// split horizontally, split vertically, place a window); 0 and anything else the default arrow.
// The host registers them at start-up from its split set-up images.
#pragma once

#include <QtGui/QCursor>

void RegisterSplitCursors();
bool SplitCursorsRegistered();
QCursor SplitSetupCursor(int number);
