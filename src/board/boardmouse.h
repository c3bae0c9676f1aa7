#pragma once
// What the pane tells the board of the mouse and what the board shows by it: the keys held
// with a mouse event and the pointer's shape. The gestures themselves live in gestures/.
#include <Qt>

namespace pinloft {

// The pointer over the canvas.
enum class PointerShape { Arrow, OpenHand, ClosedHand, AllDirections };

// Keys held and the kind of button of a mouse event. On this desktop Command is Ctrl and
// Option is Alt.
struct MouseKeys {
    bool shift = false;
    bool command = false;
    bool option = false;
    bool contextual = false; // the secondary button
    bool pan = false;        // the space bar is held: the drag moves the view

    // The modifiers as the board's key table names them.
    Qt::KeyboardModifiers held() const
    {
        Qt::KeyboardModifiers m;
        m.setFlag(Qt::ShiftModifier, shift);
        m.setFlag(Qt::ControlModifier, command);
        m.setFlag(Qt::AltModifier, option);
        return m;
    }
};

// Modifier keys held when a key arrives.
struct KeyModifiers {
    bool shift = false;
    bool option = false; // Alt
};

} // namespace pinloft
