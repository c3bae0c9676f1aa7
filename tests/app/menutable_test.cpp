/*
 * Checks the menu table, the command table that its items are dispatched through, and MenuModel,
 * which holds the captions and enabled states at run time. The two tables are tied together only
 * by names, so an item added or renamed in one of them fails here until the other agrees.
 * Shortcuts are stored in Mac notation and compared after their translation for this platform.
 */
#include "app/commandrouting.h"
#include "common/menutable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace pinloft;

TEST(MenuTable, EightMenusInOrder)
{
    QStringList titles;
    QStringList names;
    for (const MenuEntry &e : menuTable()) {
        if (e.kind == MenuKind::Title)
            titles << e.caption;
        // Names of every kind of entry are gathered, titles included, so the uniqueness check
        // below covers them all.
        names << e.name;
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("ファイル"), QStringLiteral("編集"), QStringLiteral("表示"),
                                   QStringLiteral("書類"), QStringLiteral("検索"), QStringLiteral("バインダ"),
                                   QStringLiteral("ウィンドウ"), QStringLiteral("ヘルプ")}));
    EXPECT_EQ(menuTable().front().name, QStringLiteral("UntitledMenu14"));
    // Names are unique in the bar.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // Every entry's parent comes before it.
    QSet<QString> seen;
    for (const MenuEntry &e : menuTable()) {
        // Titles are the roots and have no parent to look for. For the rest this order lets the
        // bar be built in one pass.
        if (e.kind != MenuKind::Title)
            EXPECT_TRUE(seen.contains(e.parent)) << e.name.toStdString();
        seen.insert(e.name);
    }
}

TEST(MenuTable, EveryDispatchedNameExistsOnceAndEveryItemHasARoute)
{
    for (const CommandInfo &c : commandTable()) {
        int count = 0;
        // Each match adds 1: a sum of 0 is a command without a menu entry, 2 a name used twice.
        for (const MenuEntry &e : menuTable())
            count += e.name == c.name;
        EXPECT_EQ(count, 1) << c.name.toStdString();
    }
    for (const MenuEntry &e : menuTable())
        if (e.kind == MenuKind::Item)
            EXPECT_NE(findCommand(e.name), nullptr) << e.name.toStdString();
    for (qint64 tag : {TagSave, TagSaveAs, TagPrint})
        EXPECT_NE(findMenuEntry(toolbarForwardedCommand(tag)), nullptr);
    // The enabling code names only items that exist.
    MenuModel menu;
    // No tab, one tab and several tabs, as the enabling may take another branch for each; the
    // model collects the names it does not know.
    for (qint64 tabs : {0, 1, 3})
        EnableMenuItemsPass(menu, WindowMenuState{true, nullptr, tabs, 1, true});
    EXPECT_TRUE(menu.unknownNames().isEmpty()) << menu.unknownNames().join(u',').toStdString();
}

TEST(MenuTable, AutomaticStatesAndDetails)
{
    MenuModel menu;
    EXPECT_EQ(menu.text(QStringLiteral("FileRecentItem")), QStringLiteral("＜なし＞"));
    EXPECT_EQ(menu.text(QStringLiteral("WinWindow1")), QStringLiteral("Pinloft II"));
    // DocNewFig starts disabled while DocNewFigNone and DocNewFigOval start enabled.
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("DocNewFig")));
    for (const char *n : {"DocNewFigNone", "DocNewFigOval", "WinPrevTab", "FileExportPDF", "HelpReadme"})
        EXPECT_TRUE(menu.isEnabled(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FileSave")));
    EXPECT_EQ(findMenuEntry(QStringLiteral("DocNewFigOval"))->shortcut, QStringLiteral("Cmd+6"));
    // The family of recent items.
    menu.setRecentCaptions({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(menu.text(QStringLiteral("FileRecentItem")), QStringLiteral("a"));
    // An empty list brings the placeholder back, so the family always has a caption to show.
    menu.setRecentCaptions({});
    EXPECT_EQ(menu.recentCaptions(), QStringList{QStringLiteral("＜なし＞")});
}

TEST(MenuTable, ShortcutsMappedToThisPlatform)
{
    // Cmd and Control both become Ctrl, with Ctrl put first: "Shift+Control+Tab" gives
    // "Ctrl+Shift+Tab". Two keys that differ on a Mac can therefore collide here, which the loop
    // over the whole table rules out.
    struct Case {
        const char *stored, *used;
    };
    for (const Case &c : {Case{"Cmd+N", "Ctrl+N"}, Case{"Cmd+Shift+O", "Ctrl+Shift+O"},
                          Case{"Control+Tab", "Ctrl+Tab"}, Case{"Shift+Control+Tab", "Ctrl+Shift+Tab"},
                          Case{"Cmd+1", "Ctrl+1"}, Case{"", ""},
                          Case{"Cmd+Option+T", "Ctrl+Shift+T"}})  // the desktop's terminal key
        EXPECT_EQ(platformShortcut(QString::fromLatin1(c.stored)), QString::fromLatin1(c.used)) << c.stored;
    // No two items share a key.
    QSet<QString> keys;
    for (const MenuEntry &e : menuTable()) {
        const QString k = platformShortcut(e.shortcut);
        // Entries without a shortcut all give "" and would otherwise count as sharing a key.
        if (k.isEmpty())
            continue;
        EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        keys.insert(k);
    }
}
