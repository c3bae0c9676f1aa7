/*
 * Holds the program's menus as one flat table of entries, linked to their parents by name, and the
 * changeable state that belongs to them. The table is built on first use and stays constant; the
 * model copies each entry's starting state from it and from then on works on its own copy, keyed
 * by entry name. Setters look the name up, store the new value and then tell the listeners which
 * name changed, so a listener reads the new state back through the getters. Stored shortcuts keep
 * their Mac spelling until they are translated on request.
 */
#include "common/menutable.h"

#include "common/trace.h"

namespace pinloft {

namespace {

// Titles are the roots of the table: their parent is empty, while the other kinds name theirs. The
// false is the starting enabled state.
MenuEntry title(const char *name, const QString &caption)
{
    return {QString::fromLatin1(name), caption, {}, {}, MenuKind::Title, false, true, MenuOwner::None};
}

// The parent is the name of a title or submenu, not its caption. An empty shortcut string means
// the item has none.
MenuEntry item(const char *name, const QString &caption, const char *shortcut, const char *parent,
               bool autoEnabled, MenuOwner owner = MenuOwner::Window)
{
    return {QString::fromLatin1(name), caption, QString::fromLatin1(shortcut), QString::fromLatin1(parent),
            MenuKind::Item, autoEnabled, true, owner};
}

// Separators carry names of their own because the model keys its state by name, for them as for
// the items.
MenuEntry separator(const char *name, const char *parent)
{
    return {QString::fromLatin1(name), QStringLiteral("-"), {}, QString::fromLatin1(parent),
            MenuKind::Separator, false, true, MenuOwner::None};
}

// Children point to this name as their parent, as FileRecentItem does to FileRecent.
MenuEntry submenu(const char *name, const QString &caption, const char *parent, bool autoEnabled)
{
    return {QString::fromLatin1(name), caption, {}, QString::fromLatin1(parent), MenuKind::Submenu,
            autoEnabled, true, MenuOwner::None};
}

// Entry names must be unique: findMenuEntry stops at the first match, and the model keeps one
// state per name. Each parent is listed before its children, which a reader of the table in one
// pass can rely on.
std::vector<MenuEntry> buildTable()
{
    const auto W = MenuOwner::Window;
    const auto A = MenuOwner::App;
    // The File menu's own entry name. Title and children share this variable, so the link between
    // them cannot break through a typing slip.
    const char *file = "UntitledMenu14";
    // The boolean in each item and submenu row is both its enabled state at start and the one that
    // resetEnabling brings back. FileSave, for example, starts disabled and WinZoom enabled.
    std::vector<MenuEntry> t{
        title(file, QStringLiteral("ファイル")),
        item("FileNew", QStringLiteral("新規"), "Cmd+N", file, false),
        item("FileOpen", QStringLiteral("開く..."), "Cmd+O", file, false),
        item("FileOpenBind", QStringLiteral("バインダを開く..."), "Cmd+Shift+O", file, false),
        submenu("FileRecent", QStringLiteral("最近使った項目を開く"), file, true),
        item("FileRecentItem", kRecentNone, "", "FileRecent", true),
        separator("FileRecentSeparator", "FileRecent"),
        item("FileRecentClear", QStringLiteral("メニューを消去"), "", "FileRecent", true),
        separator("UntitledSeparator3", file),
        item("FileClose", QStringLiteral("閉じる"), "Cmd+W", file, false),
        item("FileSave", QStringLiteral("保存"), "Cmd+S", file, false),
        item("FileSaveAs", QStringLiteral("別名で保存..."), "Cmd+Shift+S", file, false),
        item("FileSaveTmpl", QStringLiteral("テンプレートとして保存..."), "", file, false),
        separator("UntitledMenu17", file),
        item("FileInport", QStringLiteral("テキスト読み込み..."), "", file, false),
        item("FileExport", QStringLiteral("テキスト書き出し..."), "", file, false),
        item("FileExportPic", QStringLiteral("画像として書き出し..."), "", file, false),
        item("FileExportHTML", QStringLiteral("HTML書き出し..."), "", file, false),
        item("FileExportPDF", QStringLiteral("PDF書き出し..."), "", file, true),
        separator("UntitledMenu16", file),
        item("FilePageSetup", QStringLiteral("ページ設定..."), "Cmd+Shift+P", file, false),
        item("FilePrint", QStringLiteral("プリント..."), "Cmd+P", file, false),
        item("FileQuit", QStringLiteral("終了"), "Cmd+Q", file, false, A),

        title("Edit", QStringLiteral("編集")),
        item("EditUndo", QStringLiteral("取り消す"), "Cmd+Z", "Edit", false),
        item("EditRedo", QStringLiteral("やり直す"), "Cmd+Shift+Z", "Edit", false),
        separator("UntitledMenu13", "Edit"),
        item("EditCut", QStringLiteral("カット"), "Cmd+X", "Edit", false),
        item("EditCopy", QStringLiteral("コピー"), "Cmd+C", "Edit", false),
        item("EditPaste", QStringLiteral("ペースト"), "Cmd+V", "Edit", false),
        item("EditClear", QStringLiteral("削除"), "", "Edit", false, MenuOwner::None),
        item("EditSelectAll", QStringLiteral("すべてを選択"), "Cmd+A", "Edit", false),
        separator("UntitledMenu12", "Edit"),
        item("EditPartsCopy", QStringLiteral("拡張コピー"), "Cmd+Shift+C", "Edit", false),
        item("EditPartsPaste", QStringLiteral("拡張ペースト"), "Cmd+Shift+V", "Edit", false),
        item("EditPref", QStringLiteral("環境設定..."), "", "Edit", false, A),

        title("View", QStringLiteral("表示")),
        item("ViewAppear", QStringLiteral("ツールバーを隠す"), "Cmd+Option+T", "View", true),
        item("ViewCustomize", QStringLiteral("ツールバーをカスタマイズ..."), "", "View", true),

        title("Doc", QStringLiteral("書類")),
        item("DocNewText", QStringLiteral("新規テキスト"), "Cmd+T", "Doc", false),
        item("DocNewLink", QStringLiteral("新規リンク..."), "Cmd+L", "Doc", false),
        item("DocNewChild", QStringLiteral("新規チャイルド..."), "Cmd+H", "Doc", false),
        item("DocNewBind", QStringLiteral("新規バインダ..."), "Cmd+B", "Doc", false),
        submenu("DocNewFig", QStringLiteral("新規図形"), "Doc", false),
        item("DocNewFigNone", QStringLiteral("なし"), "Cmd+1", "DocNewFig", true),
        item("DocNewFigLine", QStringLiteral("線分"), "Cmd+2", "DocNewFig", true),
        item("DocNewFigLineTE", QStringLiteral("終矢"), "Cmd+3", "DocNewFig", true),
        item("DocNewFigLineTB", QStringLiteral("両矢"), "Cmd+4", "DocNewFig", true),
        item("DocNewFigRect", QStringLiteral("矩形"), "Cmd+5", "DocNewFig", true),
        item("DocNewFigOval", QStringLiteral("円"), "Cmd+6", "DocNewFig", true),
        separator("UntitledMenu11", "Doc"),
        item("DocLinkOpen", QStringLiteral("リンク先を開く"), "", "Doc", false),
        item("DocLinkReload", QStringLiteral("リンクの再読み込み"), "", "Doc", false),
        item("DocLinkExpand", QStringLiteral("リンクを展開..."), "", "Doc", false),
        separator("UntitledMenu10", "Doc"),
        item("DocSelectObj", QStringLiteral("全オブジェクトを選択"), "Cmd+Shift+A", "Doc", false),
        item("DocSelectItem", QStringLiteral("全アイテムを選択"), "", "Doc", false),
        item("DocSelectFig", QStringLiteral("全図形を選択"), "", "Doc", false),
        item("DocSelectGrp", QStringLiteral("グループを指定して選択..."), "", "Doc", false),
        separator("UntitledMenu9", "Doc"),
        item("DocItemPref", QStringLiteral("アイテムの設定..."), "", "Doc", false),
        item("DocItemDel", QStringLiteral("アイテムを削除..."), "Cmd+K", "Doc", false),
        item("DocFigPref", QStringLiteral("図形の設定..."), "", "Doc", false),
        item("DocFigDel", QStringLiteral("図形を削除..."), "Cmd+Shift+K", "Doc", false),
        item("DocSelDel", QStringLiteral("条件指定して削除..."), "", "Doc", false),
        separator("UntitledMenu8", "Doc"),
        item("DocGrid", QStringLiteral("グリッドを表示"), "Cmd+R", "Doc", false),
        item("DocSetGridAll", QStringLiteral("選択をグリッドに吸着"), "", "Doc", false),
        separator("UntitledMenu7", "Doc"),
        item("DocSizeFit", QStringLiteral("書類サイズを最小化..."), "", "Doc", false),
        item("DocZero", QStringLiteral("原点を移設..."), "", "Doc", false),
        separator("UntitledMenu6", "Doc"),
        item("DocPrintRect", QStringLiteral("印刷可能領域を表示"), "", "Doc", false),
        separator("UntitledSeparator4", "Doc"),
        item("DocPref", QStringLiteral("書類の設定..."), "", "Doc", false),

        title("Find", QStringLiteral("検索")),
        item("FindFind", QStringLiteral("書類内を検索..."), "Cmd+F", "Find", false),
        item("FindFindNext", QStringLiteral("次を検索"), "Cmd+G", "Find", false),
        separator("UntitledMenu5", "Find"),
        item("FindFindFile", QStringLiteral("ファイル検索"), "Cmd+Shift+F", "Find", false),

        title("Op", QStringLiteral("バインダ")),
        item("BindNew", QStringLiteral("新規書類..."), "", "Op", false),
        item("BindRenum", QStringLiteral("書類を連番化..."), "", "Op", false),
        separator("UntitledMenu4", "Op"),
        item("BindOpen", QStringLiteral("書類を開く"), "", "Op", false),
        item("BindDel", QStringLiteral("書類を削除..."), "", "Op", false),
        item("BindRen", QStringLiteral("書類の変更..."), "", "Op", false),
        separator("UntitledMenu3", "Op"),
        item("BindPref", QStringLiteral("バインダの設定..."), "", "Op", false),

        title("Win", QStringLiteral("ウィンドウ")),
        item("WinCollapse", QStringLiteral("しまう"), "Cmd+M", "Win", true),
        item("WinZoom", QStringLiteral("拡大／縮小"), "", "Win", true),
        item("WinReset", QStringLiteral("位置をリセット"), "", "Win", true),
        separator("UntitledSeparator1", "Win"),
        item("WinPrevTab", QStringLiteral("前のタブを表示"), "Shift+Control+Tab", "Win", true),
        item("WinNextTab", QStringLiteral("次のタブを表示"), "Control+Tab", "Win", true),
        separator("UntitledMenu1", "Win"),
        item("WinBringAllFront", QStringLiteral("すべてを手前に移動"), "", "Win", true, A),
        separator("UntitledSeparator2", "Win"),
        item("WinWindow1", QStringLiteral("Pinloft II"), "", "Win", true, A),
        item("WinFindF", QStringLiteral("ファイル検索"), "", "Win", true),

        title("Help", QStringLiteral("ヘルプ")),
        item("AppleAbout", QStringLiteral("Pinloft IIについて"), "", "Help", false, A),
        separator("UntitledSeparator", "Help"),
        item("HelpHome", QStringLiteral("ホームページに接続..."), "", "Help", false, A),
        item("HelpKey", QStringLiteral("キーアサインについて"), "", "Help", false, A),
        separator("UntitledSeparator0", "Help"),
        item("HelpReadme", QStringLiteral("お読み下さい"), "", "Help", true, A),
        item("HelpHelpbook", QStringLiteral("Pinloft II ヘルプ"), "", "Help", true, A),
    };
    // On this platform there is no application menu to hold Quit, so it stays in the File
    // menu where the user can see it.
    return t;
}

} // namespace

// The table lives until the program ends and is not changed after it is built, so references and
// pointers into it stay valid.
const std::vector<MenuEntry> &menuTable()
{
    static const std::vector<MenuEntry> table = buildTable();
    return table;
}

// Compares the exact entry name, not the caption, row by row through the table; titles and
// separators are found too. Callers must be ready for a null result when the name is unknown.
const MenuEntry *findMenuEntry(const QString &name)
{
    for (const MenuEntry &e : menuTable())
        if (e.name == name)
            return &e;
    return nullptr;
}

// Each row gives the entry name, the shortcut as the table stores it, and the one to use instead.
// The stored text must match the table's spelling exactly, or the substitution does not take
// effect.
const std::vector<ShortcutSubstitution> &shortcutSubstitutions()
{
    // Ctrl+Alt+T opens a terminal on the common Linux desktops.
    static const std::vector<ShortcutSubstitution> subs{
        {QStringLiteral("ViewAppear"), QStringLiteral("Cmd+Option+T"), QStringLiteral("Ctrl+Shift+T")},
    };
    return subs;
}

// Translates a stored shortcut to the names used here: "Cmd+Shift+O" becomes "Ctrl+Shift+O". Parts
// are expected to be joined by plus signs with the key last, so a shortcut whose key is itself a
// plus sign cannot be written this way.
QString platformShortcut(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    // Compared before any translation, since the substitutions are listed in the stored spelling.
    // "Cmd+Option+T" thus ends here as "Ctrl+Shift+T" and does not become "Ctrl+Alt+T".
    for (const ShortcutSubstitution &s : shortcutSubstitutions())
        if (s.stored == stored)
            return s.used;
    QStringList mods;
    QString key;
    const QStringList parts = stored.split(QLatin1Char('+'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        // The last part is the key whatever it says; only the parts before it are read as
        // modifiers.
        if (i == parts.size() - 1)
            key = p;
        else if (p == QLatin1String("Cmd") || p == QLatin1String("Control"))
            mods << QStringLiteral("Ctrl");
        else if (p == QLatin1String("Option"))
            mods << QStringLiteral("Alt");
        else
            mods << p;
    }
    // Qt's canonical order: Ctrl, Alt, Shift.
    QStringList ordered;
    // "Shift+Control+Tab" collects Shift, Ctrl and comes out as "Ctrl+Shift+Tab". Because this
    // only asks whether a modifier is present, Cmd and Control together give a single Ctrl. A
    // modifier under another name would be left out of the result.
    for (const char *m : {"Ctrl", "Alt", "Shift"})
        if (mods.contains(QLatin1String(m)))
            ordered << QString::fromLatin1(m);
    ordered << key;
    return ordered.join(QLatin1Char('+'));
}

// Titles and separators get a state as well, so the setters accept their names. The checked flag
// does not come from the table and keeps its default.
MenuModel::MenuModel()
{
    for (const MenuEntry &e : menuTable()) {
        State s;
        s.enabled = e.autoEnabled;
        s.visible = e.visible;
        s.text = e.caption;
        m_state.insert(e.name, s);
    }
}

// The lookup behind the setters. An unknown name is traced and remembered in m_unknown, and the
// null result makes the caller do nothing, so a mistyped name leaves a record instead of creating
// a new state.
MenuModel::State *MenuModel::find(const QString &name)
{
    auto it = m_state.find(name);
    if (it == m_state.end()) {
        TRACE(QStringLiteral("no menu item ") + name);
        m_unknown << name;
        return nullptr;
    }
    return &it.value();
}

// Called after the new value is stored, so listeners can query it. Listeners run in the order they
// were added. The copy also fixes who is called: one added during the round waits for the next
// change, and one removed during it is still called if its turn has not come yet.
void MenuModel::changed(const QString &name)
{
    // A listener may remove itself while being called: iterate over a copy.
    const auto listeners = m_listeners;
    for (const auto &l : listeners)
        l.second(name);
}

// An unknown name gives the value of a default State. Unlike the setters, the getters neither
// trace the name nor remember it.
bool MenuModel::isEnabled(const QString &name) const
{
    return m_state.value(name).enabled;
}

bool MenuModel::isVisible(const QString &name) const
{
    return m_state.value(name).visible;
}

bool MenuModel::isChecked(const QString &name) const
{
    return m_state.value(name).checked;
}

QString MenuModel::text(const QString &name) const
{
    return m_state.value(name).text;
}

// Listeners hear only of real changes. This also lets a listener set the same value again without
// starting an endless round of calls.
void MenuModel::setEnabled(const QString &name, bool on)
{
    if (State *s = find(name); s && s->enabled != on) {
        s->enabled = on;
        changed(name);
    }
}

void MenuModel::setVisible(const QString &name, bool on)
{
    if (State *s = find(name); s && s->visible != on) {
        s->visible = on;
        changed(name);
    }
}

void MenuModel::setChecked(const QString &name, bool on)
{
    if (State *s = find(name); s && s->checked != on) {
        s->checked = on;
        changed(name);
    }
}

// For the first recent item the caption is held twice, in its state and at the head of m_recent,
// and both are kept equal here. Index 0 needs a list that is not empty, a rule that
// setRecentCaptions keeps.
void MenuModel::setText(const QString &name, const QString &text)
{
    if (State *s = find(name); s && s->text != text) {
        s->text = text;
        changed(name);
        if (name == QLatin1String("FileRecentItem"))
            m_recent[0] = text;
    }
}

// Goes through setEnabled, so only entries whose state differs from the table's are announced, one
// call for each. Visibility, check marks and captions stay as they are.
void MenuModel::resetEnabling()
{
    for (const MenuEntry &e : menuTable())
        setEnabled(e.name, e.autoEnabled);
}

// Replaces the whole list. The table has only one entry for recent files, so its state carries the
// first caption and m_recent holds them all.
void MenuModel::setRecentCaptions(const QStringList &captions)
{
    // An empty list becomes the single placeholder caption that the table also starts with, so
    // there is always a first element to read below.
    m_recent = captions.isEmpty() ? QStringList{kRecentNone} : captions;
    // The text is stored directly because setText would announce a new first caption by itself,
    // and the call below would then announce it a second time.
    if (State *s = find(QStringLiteral("FileRecentItem")))
        s->text = m_recent.first();
    // Announced without comparing: when the list goes from a, b to a, c the first caption is the
    // same, yet listeners must learn that the rest has changed.
    changed(QStringLiteral("FileRecentItem"));
}

// The one model that callers share, created on the first call. Creating it also builds the menu
// table if nothing has asked for that yet.
MenuModel &MainMenuBar()
{
    static MenuModel model;
    return model;
}

} // namespace pinloft

namespace pinloft {

// The returned key is the only handle for taking the listener off again, so the caller has to keep
// it. Whatever the function captures must live until it is removed.
qint64 MenuModel::addListener(std::function<void(const QString &)> listener)
{
    // Keys count upward and are not reused after a removal, so an old key cannot hit a newer
    // listener.
    const qint64 key = m_nextListener++;
    m_listeners.emplace_back(key, std::move(listener));
    return key;
}

// An unknown or already removed key changes nothing. When called from inside a notification, the
// removed function may still run once in that round, so what it captures must outlast the round.
void MenuModel::removeListener(qint64 key)
{
    std::erase_if(m_listeners, [key](const auto &l) { return l.first == key; });
}

} // namespace pinloft
