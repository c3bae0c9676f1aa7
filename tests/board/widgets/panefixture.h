#pragma once
// The board pane on a real widget holding a new untitled document, with private preference and
// undo folders and scripted questions. A test adds its cards, then shows the pane.
#include "fakeshell.h"

#include "board/widgets/containerboard.h"
#include "common/attributedstring.h"
#include "common/preffolder.h"
#include "document/archive/attributedarchive.h"
#include "document/undo/undofolder.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace pinloft::test {

class BoardPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(gPrefFolderPath()));
        InitUndoFolder();
        ui = installScriptedUi();
        pane.resize(900, 640);
        Board &b = pane.board();
        b.setOpening({.title = QStringLiteral("名称未設定")});
        ASSERT_TRUE(b.InitApp());
    }

    // Lays the pane out for the document as it now stands and shows it.
    void showPane()
    {
        pane.documentResized();
        pane.show();
        QApplication::processEvents();
    }

    // A framed white text card in group 0 holding text as styled text; its number.
    qint64 textCard(const QString &text, qint64 x, qint64 y, qint64 w, qint64 h)
    {
        ItemRecord item;
        item.kind = QStringLiteral("text");
        item.gno = 0;
        item.x = x, item.y = y, item.w = w, item.h = h;
        item.frame = 1;
        item.bkclr = 0xFFFFFF;
        item.itemA = EncodeNSData(AttributedString(text), 0);
        Page &page = pane.board().page();
        page.pCItem.append(item);
        return ++page.pCIcnt;
    }
    // A framed white text card of the styled text at (40, y), 300 × 200, made as the board
    // makes one; its number.
    qint64 styledCard(const AttributedString &text, qint64 y)
    {
        UndoItemMake v;
        v.itemkind = QStringLiteral("text");
        v.x = 40, v.y = y, v.w = 300, v.h = 200;
        v.frame = 1;
        v.bkclr = 0xFFFFFF;
        v.st = text.string();
        v.attr = EncodeNSData(text, 0);
        pane.board().objects().MakeItem(v, false);
        return pane.board().page().pCIcnt;
    }
    ItemRecord &item(qint64 n) { return pane.board().page().pCItem[n]; }
    QWidget *canvas() { return pane.CanvasBack(); }

    ScriptedUserInteraction *ui = nullptr;
    FakeShell shell;
    ContainerBoard pane{shell};
};

} // namespace pinloft::test
