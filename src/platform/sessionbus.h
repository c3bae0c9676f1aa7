#pragma once
// Where the session bus comes from. Qt's accessibility bridge connects to it when the first
// widget gets its text, long before the first window shows, and waits for the answer. The
// D-Bus library takes the address from the environment, else the bus socket in the user's
// runtime folder, else it forks the whole program to run "dbus-launch". Where that launcher
// is not installed the fork finds nothing, and copying the program for it slows the start.

namespace pinloft {

// True when the environment names a bus, the runtime folder holds one, or a launcher could
// start one.
bool sessionBusReachable();

// When no session bus can be reached, tells the D-Bus library of this program (and of the
// programs it starts) that there is none, so that connecting fails at once instead of forking
// for a launcher that is not there. Called before the first connection.
void markSessionBusAbsentUnlessReachable();

} // namespace pinloft
