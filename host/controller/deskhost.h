// The program entry of DeskHost.
#pragma once

class TInstanceChannel;
class TSignalHandOff;

// The whole program: the application root and display checks, the single-instance rule, the
// signals, the application object, the controller and the message loop. Returns the exit code:
// 0 after a close, 1 for a second instance, 2 when the program could not start.
int DeskHostMain(int argc, char** argv);

// The part after the application object exists: the host's globals, its log, the controller, the
// start continuation and the message loop. A fatal start error (a required library missing or
// not loadable) goes to standard error and the host's log (and a box where one can be seen) and
// gives exit code 2. channel, when given, is the first instance's channel to listen on; handOff,
// when given, hands SIGTERM and SIGINT to the controller's orderly close.
int RunHost(TInstanceChannel* channel, TSignalHandOff* handOff = nullptr);
