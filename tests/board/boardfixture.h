#pragma once
// A board with a pane stand-in: the editor's text lives in a QTextDocument that reports its
// changes to the board as the pane's text area does, and everything the board asks of its
// pane and window is recorded. The undo journal works in a private folder.
#include "common/preffolder.h"
#include "document/undo/undofolder.h"
#include "board/board.h"
#include "board/commands/boardcommands.h"
#include "board/commands/boardmenu.h"
#include "board/boardshell.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/archive/attributedarchive.h"
#include "document/page/pagechooser.h"
#include "document/recordmaker.h"

#include <QDir>
#include <QObject>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace pinloft::test {

class FakeBoardView : public BoardView, public BoardShell
{
public:
    QTextDocument editor;
    QRect canvas{2, 22, 463, 552};
    QSize pane{685, 590};
    QPoint scroll;
    QList<qint64> paints;
    int resized = 0;
    int modeChanges = 0;
    int editorChanges = 0;
    qint64 selStart = 0, selLength = 0;
    int editorFocus = 0, keysFocus = 0;
    QHash<QString, QString> captions;
    qint64 tool = 0;
    QList<qint64> toolsChosen;
    QSize printable{559, 783};
    ListSelection items, figures;
    QList<bool> saveStates;
    QStringList renamed;
    int openHands = 0;

    QRect canvasRect() const override { return canvas; }
    QSize paneSize() const override { return pane; }
    QPoint scrollPosition() const override { return scroll; }
    void requestPaint(qint64 phase) override { paints.append(phase); }
    void documentResized() override { ++resized; }
    ScrollBars scrollBars() const override
    {
        ScrollBars now = bars;
        now.h.scroll = scroll.x();
        now.v.scroll = scroll.y();
        return now;
    }
    void setScrollBars(const std::optional<ScrollAxis> &h, const std::optional<ScrollAxis> &v, ScrollSet how) override
    {
        if (how == ScrollSet::AsUser) {
            // A bar keeps its value within its range.
            if (h)
                scroll.setX(int(qBound<qint64>(0, h->scroll, bars.h.maximum)));
            if (v)
                scroll.setY(int(qBound<qint64>(0, v->scroll, bars.v.maximum)));
            return;
        }
        barsH = h;
        barsV = v;
        if (h)
            scroll.setX(int(h->scroll));
        if (v)
            scroll.setY(int(v->scroll));
    }
    // The bars' enabled state and maximum as the mouse sees them; the last silent setting.
    ScrollBars bars;
    void setBars(bool hEnabled, bool vEnabled, qint64 hMaximum, qint64 vMaximum)
    {
        bars.h.enabled = hEnabled;
        bars.v.enabled = vEnabled;
        bars.h.maximum = hMaximum;
        bars.v.maximum = vMaximum;
    }
    std::optional<ScrollAxis> barsH, barsV;
    void viewModeChanged() override { ++modeChanges; }
    ListSelection listSelection(bool f) const override { return f ? figures : items; }
    QTextDocument &editorDocument() override { return editor; }
    void awaitEditorDocument() override {}
    // The stand-in keeps its one document: a text made elsewhere is copied into it.
    void setEditorDocument(std::unique_ptr<QTextDocument> document) override
    {
        editor.setDefaultFont(document->defaultFont());
        gAttrStringSetPtr(editor, gAttrStringGetPtr(*document));
    }
    // A copy is lent, and copied back.
    LentText lendEditorDocument() override
    {
        auto copy = std::make_unique<QTextDocument>();
        copy->setDefaultFont(editor.defaultFont());
        gAttrStringSetPtr(*copy, gAttrStringGetPtr(editor));
        return {std::move(copy), selStart + selLength, selStart};
    }
    void setEditedEditorDocument(std::unique_ptr<QTextDocument> document, qint64 anchor, qint64 position,
                                 const std::vector<ContentsChange> &) override
    {
        setEditorDocument(std::move(document));
        selStart = std::min(anchor, position), selLength = std::abs(anchor - position);
    }
    void editorReady() override {}
    void editorChanged() override { ++editorChanges; }
    void focusEditor() override { ++editorFocus; }
    void setEditorSelection(qint64 start, qint64 length) override
    {
        selStart = start;
        selLength = length;
    }
    qint64 editorSelectionStart() const override { return selStart; }
    qint64 editorSelectionLength() const override { return selLength; }
    void showEditorPosition(qint64) override {}
    void showOpenHand() override { ++openHands; }
    void groupListChanged() override { ++groupFills; }
    int groupFills = 0;
    void setPointerShape(PointerShape s) override { shape = s; }
    PointerShape shape = PointerShape::Arrow;
    void showSaveState(bool changed) override { saveStates.append(changed); }
    void focusBoardKeys() override { ++keysFocus; }
    QObject *dialogParent() const override { return nullptr; }
    void documentRenamed(const QString &path, const QString &title) override { renamed << path << title; }
    BoardShell &shell() const override { return const_cast<FakeBoardView &>(*this); }
    void setMenuCaption(const QString &name, const QString &caption) override { captions.insert(name, caption); }
    qint64 paletteTool() const override { return tool; }
    void selectPaletteTool(qint64 t) override
    {
        toolsChosen.append(t);
        tool = t;
    }
    QSize printableSize() const override { return printable; }
    void printDocument(const Page &) override { ++printed; }
    int printed = 0;
    void DocOpen2(const QString &kind, const QString &path) override { opened << kind + u' ' + path; }
    QStringList opened;
    // The board a drop onto a child card receives, the paths asked for, the boards shown again.
    Board *destBoard = nullptr;
    QStringList destPaths;
    QList<const Board *> shownBoards;
    Board *GetDestBoard(const QString &path) override
    {
        destPaths << path;
        return destBoard;
    }
    void showBoard(const Board &board) override { shownBoards << &board; }
    // The parts palette: the parts added, and the part the last press in it hit.
    QList<PartEntry> parts;
    std::optional<PartEntry> currentPart;
    void partsAdd(const PartEntry &entry) override { parts.append(entry); }
    std::optional<PartEntry> partsCurrent() const override { return currentPart; }
    std::optional<PartEntry> partsEntry(qint64 number) const override
    {
        return number >= 1 && number <= parts.size() ? std::optional<PartEntry>(parts[number - 1]) : std::nullopt;
    }
};

// A document's records and counts, compared whole before and after undo and redo.
struct RecordSnapshot {
    ItemRecords items;
    FigureRecords figures;
    GroupRecords groups;
    qint64 itemCount = 0, figureCount = 0;
    static RecordSnapshot of(const Page &p) { return {p.pCItem, p.pDItem, p.pGroup, p.pCIcnt, p.pDIcnt}; }
    friend bool operator==(const RecordSnapshot &, const RecordSnapshot &) = default;
};

// The board shown in a view mode as the tool strip switches it: the list by the switch, the
// sheet whole or at full size by the view popup.
inline void showView(Board &board, qint64 mode)
{
    if (mode == ViewList) {
        board.views().SegmentedControl1_Action(1);
        return;
    }
    board.views().SegmentedControl1_Action(0);
    board.views().PopupMenu1_Change(mode);
}

// The menu as the enabling pass leaves it.
class RecordingMenu : public BoardMenu
{
public:
    QSet<QString> enabled;
    QHash<QString, QString> captions;
    void enable(const QString &name) override { enabled.insert(name); }
    void setCaption(const QString &name, const QString &caption) override { captions.insert(name, caption); }
};

class BoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(gPrefFolderPath()));
        InitUndoFolder();
        ui = test::installScriptedUi();
        setFileChooser([this](const FileChooserRequest &request) {
            chooserRequests.append(request);
            if (chooserAnswers.empty())
                return std::optional<QString>();
            std::optional<QString> answer = chooserAnswers.front();
            chooserAnswers.pop_front();
            return answer;
        });
        QObject::connect(&view.editor, &QTextDocument::contentsChange,
                         [this](int position, int, int added) { board.editor().EditField1_ContentsChange(position, added); });
        QObject::connect(&view.editor, &QTextDocument::contentsChanged, [this] { board.editor().EditField1_TextChange(); });
    }
    void TearDown() override { setFileChooser({}); }

    // A new untitled document.
    void newDocument()
    {
        board.setOpening({.title = QStringLiteral("名称未設定")});
        ASSERT_TRUE(board.InitApp());
    }

    qint64 addCard(const AttributedString &text, qint64 x, qint64 y, qint64 w = 150, qint64 h = 60, qint64 uflg = 0,
                   const QString &kind = QStringLiteral("text"))
    {
        ItemRecord item = cardRecord(kind, x, y, w, h);
        item.uflg = uflg;
        item.selected = false;
        item.item = text.string();
        item.itemA = EncodeNSData(text, 0);
        board.page().pCItem.append(item);
        return ++board.page().pCIcnt;
    }
    qint64 addCard(const QString &text, qint64 x, qint64 y) { return addCard(AttributedString(text), x, y); }

    qint64 addFigure(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2, bool selected = false)
    {
        FigureRecord f = figureRecord(kind, x1, y1, x2, y2);
        f.selected = selected;
        board.page().pDItem.append(f);
        return ++board.page().pDIcnt;
    }

    AttributedString cardText(qint64 n) const
    {
        const auto decoded = DecodeNSData(board.page().pCItem[n].itemA.value_or(QByteArray()), 0);
        return decoded ? decoded->decoded : AttributedString();
    }

    // Types text at the end of the editor, one change per character as keys make them.
    void type(const QString &text)
    {
        QTextCursor cursor(&view.editor);
        cursor.movePosition(QTextCursor::End);
        for (QChar c : text)
            cursor.insertText(QString(c));
    }

    FakeBoardView view;
    Board board{view};
    ScriptedUserInteraction *ui = nullptr;
    std::deque<std::optional<QString>> chooserAnswers;
    QList<FileChooserRequest> chooserRequests;
};

} // namespace pinloft::test
