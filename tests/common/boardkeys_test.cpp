// The board's key table: what each key and click does with which modifiers held, and the key
// help made from it.
#include "common/boardkeys.h"

#include <gtest/gtest.h>

namespace pinloft {
namespace {

// A gesture fits when the modifiers it asks for are held, and among those that fit the one asking
// for more wins. With Alt and Shift held, Tab gives StepBoth and not StepFigures, which asks for
// Shift alone. The keypad modifier, which Qt sets for keys of the number pad, does not keep Delete
// from working.
TEST(BoardKeys, EachKeyFindsTheGestureThatAsksForTheMostOfWhatIsHeld)
{
    const std::optional<BoardGesture> none;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        std::optional<BoardGesture> gesture;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, BoardGesture::StepItems},
        {Qt::Key_Tab, Qt::AltModifier, BoardGesture::StepItems},
        {Qt::Key_Tab, Qt::ShiftModifier, BoardGesture::StepFigures},
        {Qt::Key_Tab, Qt::AltModifier | Qt::ShiftModifier, BoardGesture::StepBoth},
        {Qt::Key_Backspace, Qt::NoModifier, BoardGesture::DeleteSelection},
        {Qt::Key_Delete, Qt::NoModifier, BoardGesture::DeleteSelection},
        {Qt::Key_Delete, Qt::KeypadModifier, BoardGesture::DeleteSelection},
        {Qt::Key_Escape, Qt::NoModifier, BoardGesture::PutToolAway},
        {Qt::Key_A, Qt::NoModifier, none},
        {Qt::Key_Space, Qt::NoModifier, none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boardKeyGesture(c.key, c.held), c.gesture) << c.key << " " << c.held.toInt();

    // The characters of the window's key catcher.
    EXPECT_EQ(boardKeyOfCharacter(QChar(8)), Qt::Key_Backspace);
    // Backspace, Delete, Tab and Escape arrive as the ASCII control codes 8, 127, 9 and 27. Any
    // other character tried here gives Key_unknown.
    EXPECT_EQ(boardKeyOfCharacter(QChar(127)), Qt::Key_Delete);
    EXPECT_EQ(boardKeyOfCharacter(QChar(9)), Qt::Key_Tab);
    EXPECT_EQ(boardKeyOfCharacter(QChar(27)), Qt::Key_Escape);
    EXPECT_EQ(boardKeyOfCharacter(QChar(u'a')), Qt::Key_unknown);
}

TEST(BoardKeys, ClicksWithModifiers)
{
    // Alt or Ctrl alone is enough for a new text card. A further modifier does no harm: Shift with
    // Ctrl still adds to the selection, since Shift is held.
    struct Case {
        BoardGesture gesture;
        Qt::KeyboardModifiers held;
        bool made;
    } cases[] = {
        {BoardGesture::NewTextCard, Qt::AltModifier, true},
        {BoardGesture::NewTextCard, Qt::ControlModifier, true},
        {BoardGesture::NewTextCard, Qt::ShiftModifier, false},
        {BoardGesture::NewTextCard, Qt::NoModifier, false},
        {BoardGesture::AddToSelection, Qt::ShiftModifier | Qt::ControlModifier, true},
        {BoardGesture::AddToSelection, Qt::ControlModifier, false},
        {BoardGesture::SelectLocked, Qt::ControlModifier, true},
        {BoardGesture::SelectLocked, Qt::AltModifier, false},
        // Keys are no clicks.
        {BoardGesture::DeleteSelection, Qt::NoModifier, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boardClickHeld(c.gesture, c.held), c.made) << int(c.gesture) << " " << c.held.toInt();
}

TEST(BoardKeys, TheKeyHelpNamesTheKeysAsTheyAreBoundHere)
{
    const BoardKeyHelp help = boardKeyHelp();
    // Four ideographic spaces, which set off the second line of an entry too long for one.
    const QString indent(4, QChar(0x3000));
    const QStringList keys{
        "Tab", "Alt + Tab", "Shift + Tab", "Alt + Shift + Tab", "", "Alt + クリック", "Ctrl + クリック", "", "Shift + オブジェクト", indent + "クリック", "",
        "Ctrl + オブジェクト", indent + "クリック", "", "Backspace", "Del", "", "Esc"};
    // Keys and actions are read side by side, so both lists need the same 18 lines. An empty
    // action under a key belongs to the entry above, and a line empty in both separates groups.
    const QStringList actions{"：アイテムの順次選択", "", "：図形の順次選択", "：アイテムと図形の順次選択", "",
                              "：テキストアイテムの新規作成", "", "",
                              "：オブジェクトの複数選択", "", "", "：ロックされたアイテムの選択", "", "",
                              "：オブジェクトの削除", "（ただしオブジェクト選択時のみ）", "", "：図形選択を「なし」に"};
    EXPECT_EQ(help.keys, keys);
    EXPECT_EQ(help.actions, actions);
    // The search heeds case, so "Del" passes while the Mac name "delete" would not.
    for (const QString &line : help.keys)
        for (const char *mac : {"option", "cmd", "delete"})
            EXPECT_FALSE(line.contains(QLatin1String(mac))) << qPrintable(line);
}

} // namespace
} // namespace pinloft
