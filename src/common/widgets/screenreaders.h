#pragma once
// What the program tells screen readers goes through here. Qt hands events on only while a
// screen reader's bridge is active; a listener set here hears them on any platform, which is
// how the tests hear them.
#include <functional>

class QAccessibleEvent;

namespace pinloft {

using ScreenReaderListener = std::function<void(QAccessibleEvent &event)>;

// Whether anyone hears events now: work done only to tell them can be left out otherwise.
bool screenReadersListen();
void tellScreenReaders(QAccessibleEvent &event);
// Hands every event told to listener as well; returns the listener it replaces.
ScreenReaderListener listenAsScreenReader(ScreenReaderListener listener);

} // namespace pinloft
