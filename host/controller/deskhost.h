// The program entry of DeskHost.
#pragma once

class TInstanceChannel;

// The whole program: the single-instance rule, the application object, the controller and the
// message loop. Returns the exit code (1 for a second instance).
int DeskHostMain(int argc, char** argv);

// The part after the application object exists: the host's globals, the controller, the start
// continuation and the message loop. A missing required library is reported in a message box
// and gives exit code 2. channel, when given, is the first instance's channel to listen on.
int RunHost(TInstanceChannel* channel);
