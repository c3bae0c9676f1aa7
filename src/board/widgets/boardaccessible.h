#pragma once
// The board canvas for screen readers: the canvas is a list named "ボード" whose children are
// the cards and figures of the document, each with its kind, its text, its place and size, and
// whether it is selected. The board draws them itself, so without this a screen reader found
// an empty canvas.
#include <QString>

namespace pinloft {

class BoardCanvas;

// Installs, once per process, the factory that gives each board canvas its interface.
void installBoardAccessibility();

// What a screen reader says of a kind of card or figure ("テキスト", "矩形", ...).
QString boardObjectKindName(const QString &kind);

// Tells screen readers that what the canvas shows has changed (objects, selection, scroll).
void boardContentChanged(BoardCanvas &canvas);

} // namespace pinloft
