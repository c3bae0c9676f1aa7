#pragma once
// The in-place text area for screen readers: an editable text whose text, caret and selection
// they can read, told of each change of the text and each move of the caret. The area draws
// its text itself, so without this a screen reader found an empty element.
class QWidget;

namespace pinloft {

class VerticalTextArea;

// Installs, once per process, the factory that gives each text area its interface.
void installVerticalTextAccessibility();

// The area's document changed: removed characters at position gave way to added ones.
void tellTextChanged(VerticalTextArea &area, int position, int removed, int added);
// The area shows another document.
void tellTextReplaced(VerticalTextArea &area);
// The caret or selection may have moved.
void tellCaretMoved(VerticalTextArea &area);

} // namespace pinloft
