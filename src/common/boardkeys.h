#pragma once
// The keys and clicks of the board that are no menu shortcuts, as this program binds them on
// this desktop (Command is Ctrl and Option is Alt here). The board, the binder and the parts
// palette act by this table and the key help window lists it, so the two cannot differ.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pinloft {

enum class BoardGesture {
    StepItems,       // select the next card
    StepFigures,     // select the next figure
    StepBoth,        // select the next card, then the next figure
    NewTextCard,     // a click on free board makes a text card
    AddToSelection,  // a click on an object adds it to the selection
    SelectLocked,    // a click on a locked card selects it
    DeleteSelection, // delete what is selected
    PutToolAway,     // the figure tool is put away and taken out again
};

struct BoardBinding {
    BoardGesture gesture;
    // Each set of modifiers that, held with the key or click, makes the gesture.
    QList<Qt::KeyboardModifiers> modifiers;
    // The keys; none: a click.
    QList<Qt::Key> keys;
    bool onObject = false; // a click on an object rather than on free board
    // The key help's right column: what the gesture does, and a note under it.
    QString action;
    QString note;
};

const QList<BoardBinding> &boardBindings();

// The gesture of a key pressed with these modifiers held: of the bindings of the key whose
// modifiers are all held, the one that asks for the most.
std::optional<BoardGesture> boardKeyGesture(Qt::Key key, Qt::KeyboardModifiers held);
// The key of a character the window's key catcher hands on (Tab, BackSpace, Delete, Escape).
Qt::Key boardKeyOfCharacter(QChar c);
// Whether a click with these modifiers held makes the gesture.
bool boardClickHeld(BoardGesture gesture, Qt::KeyboardModifiers held);

// The key help's two columns, line by line, made from the table.
struct BoardKeyHelp {
    QStringList keys;
    QStringList actions;
};
BoardKeyHelp boardKeyHelp();

} // namespace pinloft
