#pragma once
// What another X client offers on a selection (the clipboard), in one type, received over an
// X connection of this function's own on whatever thread calls it. Qt's clipboard receives on
// the window's thread: a photograph of several megabytes arrives in increments and holds the
// window for tens of milliseconds. The transfer follows the ICCCM: ConvertSelection to a window
// of the connection, the property read and deleted, and a large value taken in INCR increments.
#include <QByteArray>

#include <chrono>
#include <functional>

namespace pinloft {

struct SelectionBytes {
    enum class Outcome {
        Received,
        Refused,    // no owner, or the owner does not convert to that type
        NoAnswer,   // the owner fell silent for longer than allowed
        OwnerGone,  // the owner's window went away before the transfer ended
        Stopped,    // the caller asked to stop
        NoDisplay,  // the display could not be reached
    };
    Outcome outcome = Outcome::Refused;
    QByteArray bytes; // only when received
};

// The bytes of the selection (e.g. "CLIPBOARD") converted to the target type (e.g.
// "image/jpeg") on the display named (as DISPLAY names it; empty for DISPLAY itself). Gives up
// when the owner sends nothing for silence; stop is asked between waits of at most 0.1 s.
SelectionBytes fetchSelection(const QByteArray &display, const QByteArray &selection, const QByteArray &target,
                              std::chrono::milliseconds silence, const std::function<bool()> &stop = {});

} // namespace pinloft
