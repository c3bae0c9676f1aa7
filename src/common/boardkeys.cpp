/*
 * Holds the board's keys and clicks in one table and answers from it which gesture a key press
 * makes, whether a click makes a given gesture, and what the help window lists. A row without keys
 * is a click, which keeps the two lookups apart. Both accept extra modifiers, but a key press
 * yields at most one gesture while one click may satisfy several. A raw character has to pass
 * through boardKeyOfCharacter before boardKeyGesture can use it.
 */
#include "common/boardkeys.h"

#include <QKeySequence>

#include <algorithm>

namespace pinloft {

namespace {

// Modifiers held beyond the wanted ones do not matter, so an empty wanted set matches whatever is
// held.
bool allHeld(Qt::KeyboardModifiers wanted, Qt::KeyboardModifiers held)
{
    return (held & wanted) == wanted;
}

// Ranks a binding by how much it asks for. Other flags, such as the keypad one, are not counted.
int countOf(Qt::KeyboardModifiers modifiers)
{
    int n = 0;
    for (const Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::MetaModifier})
        n += modifiers.testFlag(m) ? 1 : 0;
    return n;
}

// "Ctrl + Alt + " in Qt's order; empty without modifiers.
QString modifierText(Qt::KeyboardModifiers modifiers)
{
    QString text;
    const std::pair<Qt::KeyboardModifier, const char *> names[] = {
        {Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"}, {Qt::ShiftModifier, "Shift"}, {Qt::MetaModifier, "Meta"}};
    for (const auto &[modifier, name] : names)
        if (modifiers.testFlag(modifier))
            text += QString::fromLatin1(name) + QStringLiteral(" + ");
    return text;
}

} // namespace

// The table is built at the first call and not changed afterwards, so references and pointers into
// it stay valid. Row order matters: it breaks ties in boardKeyGesture, and boardKeyHelp groups
// rows of one key only when they are neighbours.
const QList<BoardBinding> &boardBindings()
{
    // Option+Tab belongs to the desktops' window switchers here: Tab alone steps the cards.
    // Alt-clicks are taken for moving windows on many desktops: Ctrl-clicks make cards too.
    static const QList<BoardBinding> table{
        {BoardGesture::StepItems, {Qt::NoModifier, Qt::AltModifier}, {Qt::Key_Tab}, false,
         QStringLiteral("：アイテムの順次選択"), {}},
        {BoardGesture::StepFigures, {Qt::ShiftModifier}, {Qt::Key_Tab}, false, QStringLiteral("：図形の順次選択"), {}},
        {BoardGesture::StepBoth, {Qt::AltModifier | Qt::ShiftModifier}, {Qt::Key_Tab}, false,
         QStringLiteral("：アイテムと図形の順次選択"), {}},
        {BoardGesture::NewTextCard, {Qt::AltModifier, Qt::ControlModifier}, {}, false,
         QStringLiteral("：テキストアイテムの新規作成"), {}},
        {BoardGesture::AddToSelection, {Qt::ShiftModifier}, {}, true, QStringLiteral("：オブジェクトの複数選択"), {}},
        {BoardGesture::SelectLocked, {Qt::ControlModifier}, {}, true, QStringLiteral("：ロックされたアイテムの選択"), {}},
        {BoardGesture::DeleteSelection, {Qt::NoModifier}, {Qt::Key_Backspace, Qt::Key_Delete}, false,
         QStringLiteral("：オブジェクトの削除"), QStringLiteral("（ただしオブジェクト選択時のみ）")},
        {BoardGesture::PutToolAway, {Qt::NoModifier}, {Qt::Key_Escape}, false, QStringLiteral("：図形選択を「なし」に"), {}},
    };
    return table;
}

std::optional<BoardGesture> boardKeyGesture(Qt::Key key, Qt::KeyboardModifiers held)
{
    std::optional<BoardGesture> found;
    // Starts below zero so that a binding without modifiers, which counts 0, can still be chosen.
    int best = -1;
    for (const BoardBinding &b : boardBindings()) {
        if (!b.keys.contains(key))
            continue;
        for (const Qt::KeyboardModifiers wanted : b.modifiers) {
            // With Alt+Shift+Tab, StepItems is taken first through Alt (1), StepFigures also asks
            // for 1 and does not replace it, then StepBoth asks for 2 and wins. Ctrl+Tab meets
            // just the empty set, so it steps the cards as plain Tab does.
            if (allHeld(wanted, held) && countOf(wanted) > best) {
                best = countOf(wanted);
                found = b.gesture;
            }
        }
    }
    return found;
}

// Maps control codes to keys. Any other character gives Key_unknown, which no row lists, so
// boardKeyGesture finds nothing for it.
Qt::Key boardKeyOfCharacter(QChar c)
{
    switch (c.unicode()) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 27:
        return Qt::Key_Escape;
    case 127:
        return Qt::Key_Delete;
    default:
        return Qt::Key_unknown;
    }
}

// The row's onObject is not looked at, so the caller must know what lies under the click: with
// Ctrl held, NewTextCard and SelectLocked both answer true. A gesture bound to keys gives false.
bool boardClickHeld(BoardGesture gesture, Qt::KeyboardModifiers held)
{
    for (const BoardBinding &b : boardBindings())
        if (b.gesture == gesture && b.keys.isEmpty())
            if (std::any_of(b.modifiers.begin(), b.modifiers.end(),
                            [held](Qt::KeyboardModifiers wanted) { return allHeld(wanted, held); }))
                return true;
    return false;
}

BoardKeyHelp boardKeyHelp()
{
    BoardKeyHelp help;
    // Adds to both columns at once, so entry i of one belongs to entry i of the other.
    const auto line = [&help](const QString &keys, const QString &action) {
        help.keys << keys;
        help.actions << action;
    };
    // A click on an object takes two lines, "クリック" under "オブジェクト".
    const QString clickIndent(4, QChar(0x3000));
    const BoardBinding *previous = nullptr;
    for (const BoardBinding &b : boardBindings()) {
        // An empty line between gestures; those of one key stand together.
        if (previous && (b.keys.isEmpty() || b.keys != previous->keys))
            line({}, {});
        previous = &b;
        QStringList lefts;
        for (const Qt::KeyboardModifiers modifiers : b.modifiers) {
            if (b.keys.isEmpty()) {
                lefts << modifierText(modifiers) + (b.onObject ? QStringLiteral("オブジェクト") : QStringLiteral("クリック"));
                if (b.onObject)
                    lefts << clickIndent + QStringLiteral("クリック");
                continue;
            }
            // Qt's own English names: its Japanese catalogue misspells "Backspace".
            for (const Qt::Key key : b.keys)
                lefts << modifierText(modifiers) + QKeySequence(key).toString(QKeySequence::PortableText);
        }
        QStringList rights{b.action};
        if (!b.note.isEmpty())
            rights << b.note;
        // The shorter side is padded, as value() gives an empty string past the end. StepItems has
        // "Tab" and "Alt + Tab" on the left but one action, so its second line is empty on the
        // right.
        for (qsizetype i = 0; i < std::max(lefts.size(), rights.size()); ++i)
            line(lefts.value(i), rights.value(i));
    }
    return help;
}

} // namespace pinloft
