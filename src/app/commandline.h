#pragma once
// What a start answers before it makes its application: the usual options of a command-line
// program, and whether a window can open at all (without one, Qt would abort with a message
// in English).
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace pinloft {

// The text for "--help" / "-h" or "--version" among the arguments (the program's name first),
// to be written to the standard output before ending with success; none for a start.
std::optional<QString> commandLineAnswer(const QStringList &arguments);

// False when the window system Qt would use has no display to open a window on: "xcb"
// without DISPLAY (or -display), "wayland" without WAYLAND_DISPLAY or its default socket.
// The platform is the one "-platform" or QT_QPA_PLATFORM names (the first of a list that
// can start), else either of the two; any other platform (offscreen, eglfs, vnc ...) is taken
// as able to start.
bool graphicalSessionReachable(const QStringList &arguments, const QProcessEnvironment &environment);

// The message of a start without a graphical session, for the standard error.
QString noGraphicalSessionMessage();

} // namespace pinloft
