#pragma once
// The board canvas for screen readers: the canvas is a list named "ボード" whose children are
// the cards and figures of the document, each with its kind, its text, its place and size, and
// whether it is selected. The board draws them itself, so without this a screen reader found
// an empty canvas.
#include <QString>

#include <compare>

namespace pinloft {

class BoardCanvas;

// A card (figure false) or figure of the document by its number, from 1; number 0 with figure
// false: the board itself.
struct BoardObjectRef {
    bool figure = false;
    qint64 number = 0;
    friend auto operator<=>(const BoardObjectRef &, const BoardObjectRef &) = default;
};

// Installs, once per process, the factory that gives each board canvas its interface.
void installBoardAccessibility();

// What a screen reader says of a kind of card or figure ("テキスト", "矩形", ...).
QString boardObjectKindName(const QString &kind);

// Tells screen readers that what the canvas shows has changed (objects, selection, scroll),
// and, while the board has the keys, that the focus went to another object.
void boardContentChanged(BoardCanvas &canvas);

// The widget that has the keyboard focus now hands its keys to this board: screen readers are
// told that the object the keys act on (the canvas's keyObject) has the focus. Until that
// widget loses the focus, each change of that object is told as a move of the focus.
void boardTakesKeys(BoardCanvas &canvas);

} // namespace pinloft
